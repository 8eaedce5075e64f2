#include "core/output/output_number_claim.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "core/output/output_names.h"

namespace brunvel {

namespace {

// The claim's name: one that OUTPUTNAMES_SET looks at when it chooses a number.
std::string ClaimPath() { return OUTPUTFILEPATH("_Report", true, ".rtf"); }

}  // namespace

OutputNumberClaim::OutputNumberClaim() {
  // Each name taken meanwhile by another run moves the number on by one;
  // the bound only ends a folder that answers EEXIST for every name.
  constexpr int kTries = 1000;
  for (int attempt = 0; attempt < kTries && OUTPUTNAMES::OUTPUTNUMBER < INT32_MAX; ++attempt) {
    const std::string path = ClaimPath();
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
      struct stat made{};
      if (::fstat(descriptor, &made) == 0) {
        path_ = path;
        device_ = made.st_dev;
        inode_ = made.st_ino;
      }
      ::close(descriptor);
      return;
    }
    if (errno != EEXIST) return;
    ++OUTPUTNAMES::OUTPUTNUMBER;
  }
}

OutputNumberClaim::~OutputNumberClaim() {
  if (path_.empty()) return;
  struct stat now{};
  if (::lstat(path_.c_str(), &now) == 0 && S_ISREG(now.st_mode) && now.st_dev == device_ && now.st_ino == inode_ &&
      now.st_size == 0)
    ::unlink(path_.c_str());
}

}  // namespace brunvel
