// Sessions: every run of the program with a complete configuration gets a
// number that grows over all sessions of the user data directory and one of
// fifty slots, whose log file "BrunvelSessionFile%02d.txt" records what the
// user did. All running copies share SessionID.txt (last number and the queue
// of free slots) and SessionList.txt (one line per opening and closing) under
// a lock file in the user data directory. A session holds a lock on its own
// log while it runs, so no other copy can take its slot.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

namespace brunvel {

// Set by SessionOpen on the interface thread before any worker starts; read anywhere afterwards.
inline int32_t SessionId = 0;
inline int32_t SessionSlot = 0;
inline std::string SessionProcessText;  // "2024-10-22 14:03:59 0000A1B2": opening time and process id
inline std::time_t SessionStartTime = 0;
inline int32_t SessionYear = 0;  // local year of the opening (of the closing after SessionClose); 0 if unknown

// The user data directory at start-up, changed whenever the user picks a
// control or data file; packages and relative script paths resolve below it.
// Interface thread only.
inline std::string CurrentDataDir;

// Receives the start-up progress texts ("Brunvel has reached 5.4" ...) that
// the "/D" switch shows.
using SessionProgress = std::function<void(const std::string& text)>;

// Opens the session in userDataDirectory: takes the next number and a free
// slot, records the opening, creates the slot's log with its three head lines
// and makes it the session log (SessionLogWrite). A file that cannot be
// opened skips the steps that need it; without a log the session runs
// unrecorded and SessionClose does nothing.
void SessionOpen(const std::string& userDataDirectory, const SessionProgress& progress = {});

// Closes the log, records the closing and gives the slot back to the queue.
// Nothing when no session log is open.
void SessionClose();

bool SessionLogIsOpen();
// The path of the open session log; empty when none is open.
std::string SessionLogPath();

// The file names, in the user data directory.
inline constexpr char kSessionIdFileName[] = "SessionID.txt";
inline constexpr char kSessionListFileName[] = "SessionList.txt";
inline constexpr char kSessionLockFileName[] = "BrunvelMutex.lock";
std::string SessionLogFileName(int32_t slot);  // "BrunvelSessionFile07.txt"

}  // namespace brunvel
