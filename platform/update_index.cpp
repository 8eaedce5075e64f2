// The version index's form and its storing. Nothing downloaded is trusted: a
// body becomes the index only when every line has the index's form.
#include "platform/update_index.h"

#include <regex>

#include "core/data/services/whole_file_writer.h"

namespace brunvel {

bool UpdateVersionTextValid(std::string_view version) {
  static const std::regex pattern("[0-9]{1,3}\\.[0-9]{2}[A-Za-z0-9]{0,8}");
  return std::regex_match(version.begin(), version.end(), pattern);
}

bool UpdateIndexValid(std::string_view body) {
  if (body.size() > kUpdateIndexMaxBytes) return false;
  int lines = 0;
  size_t start = 0;
  while (start < body.size()) {
    size_t end = body.find('\n', start);
    if (end == std::string_view::npos) end = body.size();
    std::string_view line = body.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos || !UpdateVersionTextValid(line.substr(0, blank))) return false;
    const size_t date = line.find_first_not_of(' ', blank);
    if (date == std::string_view::npos) return false;
    for (const char c : line.substr(date))
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) return false;
    ++lines;
  }
  return lines > 0;
}

int UpdateIndexStore(const std::string& path, bool received, std::string_view body) {
  const bool index = received && UpdateIndexValid(body);
  if (!WriteFileWhole(path, index ? body : std::string_view()).ok) return kUpdateIndexOpenFailed;
  return index ? kUpdateIndexWritten : kUpdateNothingReceived;
}

}  // namespace brunvel
