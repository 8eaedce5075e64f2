#include "core/data/services/regular_file_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace brunvel {

int RegularFileOpen(const std::filesystem::path& path, int& error) {
  error = 0;
  // O_NONBLOCK: the open of a pipe with no writer returns at once instead of
  // waiting for one; the mode is put back once the file is known to be regular.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) {
    error = errno;
    return -1;
  }
  struct stat opened{};
  if (::fstat(descriptor, &opened) != 0) {
    error = errno;
  } else if (S_ISDIR(opened.st_mode)) {
    error = EISDIR;
  } else if (!S_ISREG(opened.st_mode)) {
    error = kNotRegularFileError;
  } else if (const int flags = ::fcntl(descriptor, F_GETFL); flags < 0 ||
                                                               ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    error = errno;
  }
  if (error == 0) return descriptor;
  ::close(descriptor);
  return -1;
}

bool RegularFileOpen(std::ifstream& stream, const std::filesystem::path& path, int& error) {
  const int descriptor = RegularFileOpen(path, error);
  if (descriptor < 0) return false;
  // The descriptor's own entry reopens the very file that was checked, even
  // when the name is given to something else meanwhile.
  stream.open("/proc/self/fd/" + std::to_string(descriptor), std::ios::in | std::ios::binary);
  ::close(descriptor);
  if (stream.is_open()) return true;
  error = EIO;
  return false;
}

std::FILE* RegularFileStream(const std::filesystem::path& path, const char* mode, int& error) {
  const int descriptor = RegularFileOpen(path, error);
  if (descriptor < 0) return nullptr;
  std::FILE* stream = ::fdopen(descriptor, mode);
  if (stream == nullptr) {
    error = errno != 0 ? errno : EIO;
    ::close(descriptor);
  }
  return stream;
}

std::FILE* RegularFileStream(const std::filesystem::path& path, const char* mode) {
  int error = 0;
  return RegularFileStream(path, mode, error);
}

int RegularFileOpenError(const std::filesystem::path& path) {
  int error = 0;
  if (const int descriptor = RegularFileOpen(path, error); descriptor >= 0) ::close(descriptor);
  return error;
}

std::string OpenFailureReason(int error) {
  switch (error) {
    case kNotRegularFileError:
      return "it is a named pipe, a device or a socket, not a file";
    case EISDIR:
      return "it is a folder, not a file";
    default:
      return std::generic_category().message(error);
  }
}

std::string RefusalSentence(int error) {
  if (error != kNotRegularFileError && error != EISDIR) return {};
  std::string sentence = OpenFailureReason(error);
  sentence.front() = 'I';
  return sentence + ".";
}

}  // namespace brunvel
