// A disk that fills up: a small in-memory file system mounted on a folder in
// a mount namespace of the test's own, so that writes there fail with "no
// space left", as on a full disk, without touching any real disk or the
// mounts other processes see.
#pragma once

#include <filesystem>
#include <string>

namespace brunvel::testing {

class SmallDisk {
 public:
  // Mounts a file system of `bytes` on `folder` (created when missing). The
  // calling thread, and every thread it starts afterwards, sees it.
  SmallDisk(const std::filesystem::path& folder, size_t bytes);
  // Unmounts it, and with it everything written there.
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  // Empty when mounted; otherwise why not (the test skips with it).
  const std::string& unavailable() const { return unavailable_; }
  // Fills what space is left with one file of that name in the folder.
  void Fill(const std::string& name) const;

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
  std::string unavailable_;
};

}  // namespace brunvel::testing
