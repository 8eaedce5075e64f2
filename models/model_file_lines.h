// Line access shared by the model-file reader, scan and writer: whole lines
// of any length, quoted fields and file positions.
#pragma once

#include <array>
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

// The highest model number a file may hold: far above any model file's count,
// and low enough that a number times 100 plus an alias slot stays an int.
inline constexpr int kModelNumberMax = 20000000;

// The fields of a "*MODEL%d %s %d %d %d" header line.
struct ModelHeaderFields {
  int number = 0;
  std::string word;  // the status word, at most 19 characters
  std::array<int, 3> links{};
};

// Reads the fields of a header line in order, as that format reads them, into
// fields; returns how many were read (0 to 5). A model number outside 0 to
// kModelNumberMax, or a link value outside the int range, is not read and ends
// the reading there.
int ModelHeaderParse(const std::string& line, ModelHeaderFields& fields);

int64_t ModelFileTell(FILE* stream);
bool ModelFileSeek(FILE* stream, int64_t position);

}  // namespace brunvel
