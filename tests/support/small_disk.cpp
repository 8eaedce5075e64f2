#include "tests/support/small_disk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace brunvel::testing {

SmallDisk::SmallDisk(const std::filesystem::path& folder, size_t bytes) : folder_(folder) {
  std::filesystem::create_directories(folder);
  // A namespace of the thread's own, its mounts private, keeps the small disk
  // out of every other process's view.
  if (::unshare(CLONE_NEWNS) != 0) {
    unavailable_ = std::string("this process may not have a mount namespace of its own: ") + std::strerror(errno);
    return;
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("brunvel-small-disk", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
              ("size=" + std::to_string(bytes) + ",mode=0755").c_str()) != 0) {
    unavailable_ = std::string("this process may not mount a small disk: ") + std::strerror(errno);
    return;
  }
  mounted_ = true;
}

SmallDisk::~SmallDisk() {
  if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

void SmallDisk::Fill(const std::string& name) const {
  const int file = ::open((folder_ / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (file < 0) return;
  const std::vector<char> block(4096, 'x');
  while (::write(file, block.data(), block.size()) > 0) {
  }
  // The last partial block too, so that not one byte is left.
  while (::write(file, block.data(), 1) > 0) {
  }
  ::close(file);
}

}  // namespace brunvel::testing
