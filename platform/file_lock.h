// An exclusive advisory lock on a file (flock), held while the object lives.
// The kernel drops it when the process ends in any way, so a crash never
// leaves a lock behind. Two locks on one file conflict also inside one
// process, because each object opens the file anew.
#pragma once

#include <filesystem>

namespace brunvel {

class FileLock {
 public:
  enum class Wait { Block, NoWait };
  // None: not asked or released; Held: another holder has it (NoWait only);
  // Failed: the file could not be opened or locked.
  enum class State { None, Locked, Held, Failed };

  FileLock() = default;
  // Opens path (created with mode 0600 when missing) and locks it.
  FileLock(const std::filesystem::path& path, Wait wait);
  ~FileLock();
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  State state() const { return state_; }
  bool locked() const { return state_ == State::Locked; }
  // Unlocks and closes; nothing when not locked.
  void Release();

 private:
  int descriptor_ = -1;
  State state_ = State::None;
};

}  // namespace brunvel
