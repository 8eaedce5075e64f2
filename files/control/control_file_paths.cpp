// Rewriting the quoted paths of a control file's lines in place.
#include "files/control/control_file_paths.h"

#include <algorithm>
#include <string_view>

namespace brunvel {

namespace {

constexpr char kNotCarried[] = "\"\t\r\n";

enum class PathKind { None, File, Folder };

// What the key of a "key<TAB>"value"" line names.
PathKind KindOfKey(std::string_view key) {
  if (key == "experimentPath") return PathKind::Folder;
  if (key == "cellDataFile" || key == "syntheticBoundaryInit" || key.starts_with("extCoeffPath("))
    return PathKind::File;
  return PathKind::None;
}

// Replaces the text between the first two double quotes of line at or after
// from with value, when value can be carried.
void QuotedReplace(std::string& line, size_t from, const std::optional<std::string>& value) {
  if (!value || value->find_first_of(kNotCarried) != std::string::npos) return;
  const size_t open = line.find('"', from);
  const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
  if (close == std::string::npos) return;
  line.replace(open + 1, close - open - 1, *value);
}

std::string QuotedValue(const std::string& line, size_t open) {
  const size_t close = line.find('"', open + 1);
  return close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
}

}  // namespace

std::string ControlFilePathsReplace(const std::string& text, const std::string& self,
                                    const ControlPathReplace& replace) {
  std::string out;
  out.reserve(text.size() + 256);
  size_t start = 0;
  bool first = true;
  while (start < text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    std::string line = text.substr(start, end - start);
    const std::string ending = text.substr(end, end < text.size() ? 1 : 0);
    if (first) {
      QuotedReplace(line, 0, self);
    } else {
      // "key", blanks or TABs, then the quoted value.
      const size_t keyEnd = line.find_first_of(" \t");
      const size_t open = keyEnd == std::string::npos ? keyEnd : line.find_first_not_of(" \t", keyEnd);
      const PathKind kind =
          open == std::string::npos ? PathKind::None : KindOfKey(std::string_view(line).substr(0, keyEnd));
      if (kind != PathKind::None && line[open] == '"')
        QuotedReplace(line, open, replace(QuotedValue(line, open), kind == PathKind::Folder));
    }
    out += line;
    out += ending;
    first = false;
    start = end + 1;
  }
  return out;
}

}  // namespace brunvel
