// Line access for the model file.
#include "models/model_file_lines.h"

#include "util/text_helpers.h"

namespace brunvel {

bool ModelLineRead(FILE* stream, std::string& line) {
  line.clear();
  int c = 0;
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
