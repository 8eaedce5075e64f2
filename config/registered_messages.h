// Window messages known by name: the first registration of a name gives it a
// number of its own, and every later registration of that name gives the same
// number, so windows that never see each other's code agree on it.
#pragma once

#include <cstdint>
#include <string>

namespace brunvel {

// Registered numbers are handed out downward from the top of the private
// message range (the last number PrivateMessageEvent carries), where the
// program's fixed message numbers never reach.
inline constexpr uint32_t kRegisteredMessageTop = 0xBFFF;
inline constexpr uint32_t kRegisteredMessageLimit = 0xB000;  // lowest number handed out

// The number of the message registered under `name` (registering it on first
// use); 0 when the names have used up their range. Safe from any thread and
// during static initialisation.
uint32_t RegisteredMessageNumber(const std::string& name);

}  // namespace brunvel
