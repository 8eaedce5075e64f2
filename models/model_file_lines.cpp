// Line access for the model file.
#include "models/model_file_lines.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "util/text_helpers.h"

namespace brunvel {

namespace {

// The cast matters because isspace is undefined for negative char values.
bool Blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// An optionally signed decimal integer after blanks, within low..high; on
// success at moves past it.
bool IntegerRead(const char*& at, long low, long high, int& value) {
  const char* start = at;
  while (Blank(*start)) ++start;
  const char* digits = *start == '+' || *start == '-' ? start + 1 : start;
  if (std::isdigit(static_cast<unsigned char>(*digits)) == 0) return false;
  // strtol sets errno on overflow but does not clear it, so an old value would be mistaken for a
  // failure here.
  errno = 0;
  char* end = nullptr;
  const long number = std::strtol(start, &end, 10);
  if (errno == ERANGE || number < low || number > high) return false;
  value = static_cast<int>(number);
  at = end;
  return true;
}

}  // namespace

// Stops at the first field that fails, and the fields after it keep the values the caller put in.
// "*MODEL12 X 3" returns 3: the number, the word and one link. A word longer than 19 characters is
// cut, and its remainder is read as the first link.
int ModelHeaderParse(const std::string& line, ModelHeaderFields& fields) {
  if (line.rfind("*MODEL", 0) != 0) return 0;
  const char* at = line.c_str() + 6;
  if (!IntegerRead(at, 0, kModelNumberMax, fields.number)) return 0;
  while (Blank(*at)) ++at;
  const char* word = at;
  while (*at != '\0' && !Blank(*at) && at - word < 19) ++at;
  if (at == word) return 1;
  fields.word.assign(word, at);
  for (int k = 0; k < 3; ++k)
    if (!IntegerRead(at, INT_MIN, INT_MAX, fields.links[k])) return 2 + k;
  return 5;
}

bool ModelLineRead(FILE* stream, std::string& line) {
  line.clear();
  int c = 0;
  // Tells an empty line, which returns true with no text, from the end of the file. A last line
  // without a line end is still returned as a line.
  bool any = false;
  while ((c = std::fgetc(stream)) != EOF) {
    any = true;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

bool ModelLineReadTrimmed(FILE* stream, std::string& line) {
  if (!ModelLineRead(stream, line)) return false;
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
  return true;
}

std::string QuotedFieldGet(const std::string& line, int n, size_t width) {
  return StringFieldGet(line, '"', n).substr(0, width);
}

int64_t ModelFileTell(FILE* stream) { return static_cast<int64_t>(ftello(stream)); }

bool ModelFileSeek(FILE* stream, int64_t position) {
  return fseeko(stream, static_cast<off_t>(position), SEEK_SET) == 0;
}

}  // namespace brunvel
