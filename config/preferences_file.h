// A preference user's preferences file: its identification line, the
// preferences table read and written through the key-and-value engine, the
// upgrades of older versions and the values the file holds in other forms.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/data/services/whole_file_writer.h"
#include "platform/file_lock.h"

namespace brunvel {

class AppProfile;

inline constexpr int32_t kPreferencesFileVersion = 10;

// Opens path and reads its first line as a word of at most 7 characters and a
// decimal; true when both were read and the word is exactly "Brunvel". The
// file stays open at its second line.
bool FileHeaderCheck(const std::string& path, std::ifstream& file, int32_t& version, int32_t& itemsRead);

// Reads the preferences file of user userIndex into the global preference
// set. baseDirectory is where relative data and model directories lie; the
// absolute data and model directories come back. False when the file could
// not be opened or has no good identification line (nothing is read then).
bool PreferenceFileRead(int32_t userIndex, const std::string& baseDirectory, std::string& dataDirectory,
                        std::string& modelDirectory, const AppProfile& profile);

// The text of the current user's preferences file as the set would be
// written now. Relative data and model directories are taken against the
// preference set's preferencesDirectory.
std::string PreferenceFileText();

// Writes the current user's preferences file whole (or leaves the old one).
WholeFileResult PreferenceFileWrite(const AppProfile& profile);

// True when the current user's preferences file no longer holds what this
// process last read from it or wrote to it: another copy of the program
// saved its preferences since.
bool PreferenceFileChangedElsewhere();

// Reads the current user's file into the set again, with its data and model
// directories; false (the set unchanged) when it could not be read.
bool PreferenceFileReadAgain(const AppProfile& profile);

// Writes the current user's file after an edit that began when the set would
// have written `opened` (PreferenceFileText then). When another copy changed
// the file since, only the keys that differ from `opened` are written onto
// the file as it is now (every key the file lacks with this set's value),
// and the set reads the result, so that both copies' changes are kept. A
// file that no longer has a preferences file's identification line gets the
// whole set. Copies saving at once take turns: each holds an exclusive lock
// on PreferenceFileLockPath from its read of the file to its write. With
// FileLock::Wait::NoWait (the interface, which must not wait on another
// copy), a lock held by another copy gives a failure with errorNumber
// EWOULDBLOCK and an error that names the file, and nothing is written.
WholeFileResult PreferenceFileWriteChanges(const std::string& opened, const AppProfile& profile,
                                           FileLock::Wait wait);
std::filesystem::path PreferenceFileLockPath(const std::string& preferencesPath);

// A parameter display format by the rule the core's number format applies:
// "%", an optional sign, a width of at least 7, ".", decimals with
// width >= decimals + 3, and one of e E f F g G; nine characters at most.
bool ParamFormatValid(const char* format);

}  // namespace brunvel
