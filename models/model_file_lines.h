// Line access shared by the model-file reader, scan and writer: whole lines
// of any length, quoted fields and file positions.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace brunvel {

// Reads one line without its line end (a CR before the LF is dropped).
// False at the end of the file when nothing was read.
bool ModelLineRead(FILE* stream, std::string& line);
// The same with trailing blanks and tabs removed.
bool ModelLineReadTrimmed(FILE* stream, std::string& line);

// Field n (1-based) of the line split at double quotes, cut to width characters.
std::string QuotedFieldGet(const std::string& line, int n, size_t width);

int64_t ModelFileTell(FILE* stream);
bool ModelFileSeek(FILE* stream, int64_t position);

}  // namespace brunvel
