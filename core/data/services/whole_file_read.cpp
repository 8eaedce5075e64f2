/*
 * Opens the path as a regular file and appends blocks of up to 64 KiB until a read reports the
 * end; the form with an error argument does the work, the other drops the number.
 */
#include "core/data/services/whole_file_read.h"

#include <unistd.h>

#include <cerrno>

#include "core/data/services/regular_file_open.h"

namespace brunvel {

std::optional<std::string> ReadFileWhole(const std::filesystem::path& path) {
  int error = 0;
  return ReadFileWhole(path, error);
}

std::optional<std::string> ReadFileWhole(const std::filesystem::path& path, int& error) {
  const int descriptor = RegularFileOpen(path, error);
  if (descriptor < 0) return std::nullopt;
  std::string contents;
  char block[65536];
  while (true) {
    const ssize_t count = ::read(descriptor, block, sizeof block);
    if (count > 0) {
      contents.append(block, static_cast<size_t>(count));
    } else if (count == 0) {
      break;
    } else if (errno != EINTR) {
      // Copied at once, since the close below may change errno.
      error = errno;
      break;
    }
  }
  ::close(descriptor);
  if (error != 0) return std::nullopt;
  return contents;
}

}  // namespace brunvel
