// Slot files taken with a lock that does not wait.
#include "platform/instance_slots.h"

#include <sys/stat.h>

#include <cstdio>
#include <system_error>

namespace brunvel {

std::filesystem::path InstanceSlotFolder(const std::filesystem::path& configurationFolder) {
  return configurationFolder / "instances";
}

InstanceSlot::Result InstanceSlot::Acquire(const std::filesystem::path& folder, int count) {
  Release();
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error) && ::mkdir(folder.c_str(), 0700) != 0 &&
      !std::filesystem::is_directory(folder, error)) {
    return Result::Unavailable;
  }
  bool anyHeld = false;
  for (int slot = 0; slot < count; ++slot) {
    char name[32];
    std::snprintf(name, sizeof name, "instance-%02d.lock", slot);
    FileLock lock(folder / name, FileLock::Wait::NoWait);
    if (lock.locked()) {
      lock_ = std::move(lock);
      slot_ = slot;
      return Result::Taken;
    }
    anyHeld = anyHeld || lock.state() == FileLock::State::Held;
  }
  return anyHeld ? Result::AllHeld : Result::Unavailable;
}

void InstanceSlot::Release() {
  lock_.Release();
  slot_ = -1;
}

}  // namespace brunvel
