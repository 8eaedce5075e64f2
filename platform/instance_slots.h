// The limit on running copies of the program: one lock file per allowed copy
// in a folder of the per-user configuration, the first free one taken and
// held for the life of the process. The kernel frees a slot when its holder
// ends, also after a crash, so no count can leak.
#pragma once

#include <filesystem>

#include "platform/file_lock.h"

namespace brunvel {

inline constexpr int kMaxRunningCopies = 50;

class InstanceSlot {
 public:
  enum class Result { Taken, AllHeld, Unavailable };  // Unavailable: the folder or its files cannot be used

  // Takes the first free slot among "instance-00.lock" .. of folder (created
  // with mode 0700 when missing).
  Result Acquire(const std::filesystem::path& folder, int count = kMaxRunningCopies);
  // Gives the slot back; nothing when none is held.
  void Release();
  // The slot held, -1 for none.
  int slot() const { return slot_; }

 private:
  FileLock lock_;
  int slot_ = -1;
};

// The folder of the slots: "instances" in the per-user configuration folder.
std::filesystem::path InstanceSlotFolder(const std::filesystem::path& configurationFolder);

}  // namespace brunvel
