// flock on a descriptor of our own, opened close-on-exec so that a started
// program never inherits a lock.
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace brunvel {

FileLock::FileLock(const std::filesystem::path& path, Wait wait) {
  descriptor_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (descriptor_ < 0) {
    state_ = State::Failed;
    return;
  }
  const int operation = LOCK_EX | (wait == Wait::NoWait ? LOCK_NB : 0);
  int result;
  do {
    result = ::flock(descriptor_, operation);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    state_ = State::Locked;
    return;
  }
  state_ = errno == EWOULDBLOCK ? State::Held : State::Failed;
  ::close(descriptor_);
  descriptor_ = -1;
}

FileLock::~FileLock() { Release(); }

FileLock::FileLock(FileLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), state_(std::exchange(other.state_, State::None)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    descriptor_ = std::exchange(other.descriptor_, -1);
    state_ = std::exchange(other.state_, State::None);
  }
  return *this;
}

void FileLock::Release() {
  if (descriptor_ >= 0) {
    ::flock(descriptor_, LOCK_UN);
    ::close(descriptor_);
  }
  descriptor_ = -1;
  state_ = State::None;
}

}  // namespace brunvel
