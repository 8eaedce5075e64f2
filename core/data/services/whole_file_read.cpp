#include "core/data/services/whole_file_read.h"

#include <fstream>
#include <sstream>

namespace brunvel {

std::optional<std::string> ReadFileWhole(const std::filesystem::path& path) {
  // A folder opens as a stream that reads nothing; it is no file.
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream contents;
  contents << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(contents).str();
}

}  // namespace brunvel
