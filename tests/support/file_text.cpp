/*
 * Gives tests plain access to files and text, with FileLines built from FileText and TextLines,
 * while FileColumn parses numbers by its own stream.
 */
#include "tests/support/file_text.h"

#include <fstream>
#include <sstream>

#include "core/data/services/whole_file_read.h"

namespace brunvel::testing {

std::string FileText(const std::filesystem::path& path) { return ReadFileWhole(path).value_or(std::string()); }

std::vector<std::string> FileLines(const std::filesystem::path& path) { return TextLines(FileText(path)); }

std::vector<double> FileColumn(const std::filesystem::path& path, int column) {
  std::vector<double> values;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::vector<double> row;
    for (double value; fields >> value;) row.push_back(value);
    // eof() holds only if parsing stopped at the line's end, so "1 2 abc" is dropped. A trailing
    // CR counts as white space and does no harm.
    if (static_cast<int>(row.size()) >= column && fields.eof()) values.push_back(row[column - 1]);
  }
  return values;
}

std::vector<std::string> TextLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    // The last line may lack its LF. A text ending in LF gives no extra empty line: "a\nb\n"
    // yields two.
    const size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

void FileLinesWrite(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << "\r\n";
}

FILE* StreamWith(const std::string& text) {
  // The system deletes the temporary file when the stream is closed.
  FILE* stream = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), stream);
  std::rewind(stream);
  return stream;
}

}  // namespace brunvel::testing
