// Numbers of window messages registered by name.
#include "config/registered_messages.h"

#include <map>
#include <mutex>

namespace brunvel {

uint32_t RegisteredMessageNumber(const std::string& name) {
  // Function statics, so that registering from a static constructor (the
  // global preference set's) finds them built.
  static std::mutex mutex;
  static std::map<std::string, uint32_t> numbers;
  const std::lock_guard lock(mutex);
  const auto found = numbers.find(name);
  if (found != numbers.end()) return found->second;
  const uint32_t next = kRegisteredMessageTop - static_cast<uint32_t>(numbers.size());
  if (next < kRegisteredMessageLimit) return 0;
  numbers.emplace(name, next);
  return next;
}

}  // namespace brunvel
