// The comment header of the program's text files.
#include "config/file_header.h"

#include <ctime>

#include <fmt/printf.h>

#include "config/run_dates.h"
#include "util/line_file.h"
#include "util/program_texts.h"
#include "util/text_helpers.h"

namespace brunvel {

void FileHeaderWrite(const std::string& fileName, const std::string& description, int32_t formatVersion,
                     FILE* stream, std::vector<std::string>* lines) {
  if (stream == nullptr && lines != nullptr) lines->clear();
  const std::string first = "// File " + fileName + " contains " + description + " for Brunvel. Last modified " +
                            LocalTimeText(std::time(nullptr), "%F  %T");
  std::string identification = DateStampText();
  StringTrimChars(identification, " \t\r\n");
  const std::string second =
      fmt::sprintf("// Written by %s; do not attempt to edit this file unless you know what you are doing",
                   "Brunvel " + identification);
  const std::string version = std::to_string(formatVersion);
  if (stream != nullptr) {
    std::fprintf(stream, "%s\n%s\n", first.c_str(), second.c_str());
    CommentedLineWrite(version.c_str(), "version number of this file format", stream, 40);
  } else if (lines != nullptr) {
    lines->push_back(first);
    lines->push_back(second);
    lines->push_back(version);
  }
}

}  // namespace brunvel
