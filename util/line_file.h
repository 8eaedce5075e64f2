// Line by line reading of the program's own text files, and writing of lines
// that carry a value and an optional "//" comment aligned at a column.
//
// Lines are read through a stream the caller opened (normally with FileOpen).
// A line ends with a line feed; carriage returns just before it count as part
// of the line end. A line longer than the buffer arrives in pieces, buffer
// size - 1 characters at a time. Written lines end with a line feed only.
#pragma once

#include <cstdio>

// Reads one line, keeping its line feed; CRs before the line feed are removed.
// Returns buffer, or null when nothing could be read.
char* FileLineRead(char* buffer, int bufferSize, FILE* stream);

// Reads one line without its line end (and, with trimBlanks, without trailing
// blanks; tabs stay). Returns its length, or -1 when nothing could be read.
int FileLineReadTrimmed(FILE* stream, char* buffer, int bufferSize, bool trimBlanks);

// Reads one line and strips its line end, a "//" comment outside double quotes
// and the blanks and tabs before them. Returns 0 when a line was delivered,
// non-zero at the end of the file or on a read error.
int FileLineReadUncommented(FILE* stream, char* buffer, int bufferSize);

// Writes text and, when comment is not empty, "// " and the comment starting at
// character position column (or one blank after a text that reaches it).
// Returns the stream's error indicator (0 when no write error occurred on it).
int CommentedLineWrite(const char* text, const char* comment, FILE* stream, int column);

// Value texts written at column 40: "a"; "a" "b" "c"; "a" and two integers in
// five characters each. No escaping: a double quote inside a text is written as is.
int QuotedLineWrite(const char* a, const char* comment, FILE* stream);
int QuotedTripleLineWrite(const char* a, const char* b, const char* c, const char* comment, FILE* stream);
int QuotedIntPairLineWrite(const char* a, int i, int j, const char* comment, FILE* stream);
