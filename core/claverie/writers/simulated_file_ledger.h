// The list a simulation keeps in each folder it writes into: every file it
// wrote there with that file's identity (device, inode, size, modification
// time). A later run replaces or removes a file only while it is still the one
// the list names, so a user's file put in its place, a simulated file the user
// has changed since, or a folder copied elsewhere is never taken for the
// program's own. The name of a file proves nothing.
//
//   SimulatedFileLedgerAdd(path);          // right after the simulation wrote path
//   if (SimulationWroteFile(path)) ...     // a later run may replace or remove it
#pragma once

#include <sys/types.h>

#include <optional>
#include <set>
#include <string>

namespace brunvel {

// The list's own name in each folder (hidden: it is no scan and no output).
inline constexpr const char* kSimulatedFileLedgerName = ".brunvel-simulated-files";

// What makes a file the same file: a file replaced, rewritten or touched
// since has another identity.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modifiedSeconds = 0;
  long modifiedNanoseconds = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of path when it is a regular file (a link is not followed).
std::optional<FileIdentity> FileIdentityOf(const std::string& path);

// Whether path is a regular file that a simulation wrote and that nobody
// changed since, by its folder's list.
bool SimulationWroteFile(const std::string& path);

// Whether a simulation may write at path without asking anyone: nothing
// stands there, a folder does (the write then fails and says so), or a file
// that a simulation wrote and nobody changed since.
bool SimulationMayWriteAt(const std::string& path);

// The names of the files in folder that a simulation wrote and that nobody
// changed since, by the folder's list.
std::set<std::string> SimulationWroteFilesIn(const std::string& folder);

// Adds path, just written by a simulation, to its folder's list; false when
// the list could not be written (the file then counts as not the program's).
bool SimulatedFileLedgerAdd(const std::string& path);

// Rewrites folder's list with only the files that are still the ones it names.
void SimulatedFileLedgerPrune(const std::string& folder);

}  // namespace brunvel
