// File-name and path checks by the rules of the Windows file system.
#include "util/file_name_checks.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

constexpr size_t kMaxPath = 260;
constexpr size_t kMaxPart = 255;

bool NameValid(const std::string& name) {
  if (name.empty() || name.size() > kMaxPath || name == "." || name == "..") return false;
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 32 || std::strchr("<>:\"/\\|?*", c) != nullptr) return false;
  }
  return true;
}

}  // namespace

bool FileNameValid(const char* text) { return text != nullptr && NameValid(text); }

// The path splits as the C run-time's _splitpath does: a drive when the second
// character is a colon, the folder up to the last separator, the extension from
// the last dot of the rest.
bool FilePathValid(const char* text) {
  if (text == nullptr) return false;
  const std::string path = text;
  if (path.empty() || path.size() > kMaxPath) return false;

  size_t start = 0;
  if (path.size() >= 2 && path[1] == ':') {
    if (!std::isalpha(static_cast<unsigned char>(path[0]))) return false;
    start = 2;
  }
  const size_t lastSeparator = path.find_last_of("/\\");
  const size_t nameStart = lastSeparator == std::string::npos || lastSeparator < start ? start : lastSeparator + 1;
  const std::string folder = path.substr(start, nameStart - start);
  const std::string file = path.substr(nameStart);
  const size_t dot = file.rfind('.');
  const std::string name = dot == std::string::npos ? file : file.substr(0, dot);
  const std::string extension = dot == std::string::npos ? std::string() : file.substr(dot);
  if (folder.size() > kMaxPart || name.size() > kMaxPart || extension.size() > kMaxPart) return false;

  size_t position = 0;
  while (position < folder.size()) {
    size_t end = folder.find_first_of("/\\", position);
    if (end == std::string::npos) end = folder.size();
    if (end > position && !NameValid(folder.substr(position, end - position))) return false;
    position = end + 1;
  }
  if (name.empty() || file.size() > 256) return false;
  return NameValid(file);
}
