// Mapping a control file's paths through a package's moves.
#include "files/package/package_control_paths.h"

#include <optional>

#include "files/control/control_file_paths.h"

namespace brunvel {

namespace {

// The folder part of a path with "/" or "\" separators; empty for a bare name.
std::string FolderOf(const std::string& path) {
  const size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

}  // namespace

std::string PackageControlText(const std::string& text, const std::string& self,
                               const std::vector<PackagePathMove>& moves,
                               const std::function<std::string(const std::string&)>& key) {
  return ControlFilePathsReplace(text, self, [&](const std::string& path, bool folder) -> std::optional<std::string> {
    if (path.empty() && !folder) return std::nullopt;
    const std::string found = key(path);
    for (const auto& [from, to] : moves) {
      if (!folder && from == found) return to;
      if (folder && FolderOf(from) == found) return FolderOf(to);
    }
    return std::nullopt;
  });
}

}  // namespace brunvel
