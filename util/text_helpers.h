// Small stateless text routines that every text-file reader and writer of the
// interface shares: case, escapes, delimited fields, the blank-separated
// tokeniser with double-quoted tokens, "//" comments, trimming and replacing.
//
// Three forms of text appear: zero-terminated 8-bit buffers owned by the caller
// (changed in place, never grown beyond the size the caller states), and
// std::string. Letters are ASCII only; other bytes are never changed by case
// conversion, and comparisons are of unsigned byte values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// -1, 0 or 1 comparing lower-cased copies; on a common prefix the shorter is smaller.
int StringCompareNoCase(const std::string& a, const std::string& b);

void TextToLower(char* text);
void StringToLower(std::string& text);
void StringToUpper(std::string& text);
// An upper-cased copy.
std::string StringUpper(std::string text);
// The decimal number of the digits at position start of text (0 when no digit
// stands there; INT32_MAX when it would not fit).
int32_t LeadingNumber(const std::string& text, size_t start = 0);
std::string& StringReverse(std::string& text);

// The last n characters of text, or all of it when n is at least its length
// (n must not be negative).
std::string StringRight(const std::string& text, int n);

// Escapes CR, LF, TAB and backslash in place as \r, \n, \t and \\. Returns the
// new length, or -1 when the next pair (and the terminator) would not fit in
// bufferSize bytes; what was escaped before that point stays escaped.
int TextEscape(char* text, int bufferSize);

// Undoes TextEscape in place: \r, \n, \t become CR, LF, TAB; a backslash before
// any other character becomes one backslash (that character is lost). A lone
// backslash at the very end stays as it is.
void TextUnescape(char* text);

// Fields first..last (numbered from 1, delimiters between them kept) of text
// split at delimiter, into out (at most outSize - 1 characters and a zero;
// outSize at least 1). Returns the length of the fields, negated when they were
// cut; the empty text and 0 when the fields do not exist.
int TextFieldsGet(char* out, int outSize, const char* text, char delimiter, int first, int last);
int TextFieldGet(char* out, int outSize, const char* text, char delimiter, int n);

// The same on std::string, never cut. StringFieldGet also serves wherever a
// single field of a framework string is wanted.
std::string CStringFieldsGet(const std::string& text, char delimiter, int first, int last);
std::string StringFieldGet(const std::string& text, char delimiter, int n);

// The non-empty fields of text split at delimiter, in order.
std::vector<std::string> StringSplit(const std::string& text, char delimiter);

// Replaces every occurrence of search (not searching inside the inserted
// replacements); an empty search replaces nothing. Returns the count.
int64_t StringReplaceAll(std::string& subject, const std::string& search, const std::string& replacement);

// Removes the characters listed in chars from both ends.
std::string& StringTrimChars(std::string& text, const char* chars);

// Removes blanks, tabs and line feeds from both ends / from the end only; a
// text of nothing else becomes empty.
std::string& StringTrim(std::string& text);
std::string& StringTrimRight(std::string& text);

// Remove leading / trailing blanks and tabs in place; return the new length.
int TextTrimLeft(char* text);
int TextTrimRight(char* text);

// Splits line into tokens stored in slotCount consecutive slots of slotWidth
// bytes each (token k in slot k, at most slotWidth - 1 characters and a zero).
// With the blank separator tokens are separated by blanks and tabs and a token
// may be enclosed in double quotes; with another separator, tokens end at that
// separator. Returns the number of tokens found, negated when a token was cut,
// a quote was never closed or there were more tokens than slots.
int TextTokenise(const char* line, char* slots, int slotCount, int slotWidth, char separator);

// Copies source to destination (which may be source itself) without its line
// end and without a "//" comment outside double quotes; with trim, trailing
// blanks and tabs go too. With checkEscapes, a backslash inside a quoted part
// escapes the next character, which must be \, ", n, r or t (else -2), and a
// backslash among the last two characters gives -1; on those errors the
// destination holds the copy without its line end, otherwise unchanged.
// Returns the length of the result.
int TextCommentStripCopy(const char* source, char* destination, bool trim, bool checkEscapes);

// TextCommentStripCopy in place, with trim and without escape checks.
int TextCommentStrip(char* text);
int CStringCommentStrip(std::string& text);
