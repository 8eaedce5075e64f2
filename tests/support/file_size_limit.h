// A file-size limit for the process while an object of this class lives:
// every file may grow to `bytes`, then the system refuses the write with
// EFBIG, its signal ignored. A writer meets the error a full disk gives it
// (the write fails, the bytes before it stay) without filling any disk.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace brunvel::testing {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    set_ = sigaction(SIGXFSZ, &ignore, &savedSignal_) == 0 && getrlimit(RLIMIT_FSIZE, &before_) == 0;
    rlimit limit = before_;
    limit.rlim_cur = bytes;
    set_ = set_ && setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before_);
    sigaction(SIGXFSZ, &savedSignal_, nullptr);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  // False when the limit could not be set (the test cannot go on).
  bool set() const { return set_; }

 private:
  struct sigaction savedSignal_ {};
  rlimit before_{};
  bool set_ = false;
};

}  // namespace brunvel::testing
