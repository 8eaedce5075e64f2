// The input of a fuzz entry as a file, for readers that open a path: the
// bytes are written to a scratch folder of this process under the system's
// temporary folder, which goes when the process ends normally.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace brunvel
