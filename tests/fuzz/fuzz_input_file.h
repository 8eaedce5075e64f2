// The input of a fuzz entry as a file, for readers that open a path (the
// bytes are written to a scratch folder of this process under the system's
// temporary folder, which goes when the process ends normally), or as lines.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace brunvel {

class FuzzScratch {
 public:
  static const std::filesystem::path& Folder() {
    static FuzzScratch scratch;
    return scratch.folder_;
  }

 private:
  FuzzScratch() {
    folder_ = std::filesystem::temp_directory_path() / ("brunvel-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  ~FuzzScratch() {
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }
  std::filesystem::path folder_;
};

// Writes the bytes to name in the scratch folder; returns its path.
inline std::string FuzzInputFile(const uint8_t* data, size_t size, const std::string& name) {
  const std::filesystem::path path = FuzzScratch::Folder() / name;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path.string();
}

// The bytes split at each LF (line ends otherwise kept as they are); bytes
// without any give one line.
inline std::vector<std::string> FuzzLines(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  size_t start = 0;
  do {
    const size_t end = std::min(text.find('\n', start), text.size());
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  } while (start < text.size());
  return lines;
}

}  // namespace brunvel
