// The per-folder list of the files a simulation wrote, checked by identity.
//
// Each line is "device inode size seconds nanoseconds name", appended in one
// write as each file is finished; a later line for a name replaces an earlier
// one. A line that does not read whole (cut short, edited) names nothing.
#include "core/claverie/writers/simulated_file_ledger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <system_error>

#include "core/data/services/whole_file_writer.h"

namespace brunvel {

namespace {

namespace fs = std::filesystem;

// More than any folder of simulated files needs; a larger list is not read.
constexpr off_t kLedgerMostBytes = 64 << 20;

using Ledger = std::map<std::string, FileIdentity>;

// Keeps a text list in each folder and answers from it whether a file is still the one a
// simulation wrote. An add records the file's identity as it stands at that moment, so it has to
// come after the last write to the file. The checks read the list anew, look up the name and
// compare the recorded identity with the present one. Pruning reads it the same way and writes
// back the entries that still match. No list is held in memory between calls.
std::string LedgerPath(const fs::path& folder) { return (folder / kSimulatedFileLedgerName).string(); }

// The name comes last so that it may contain blanks; only a line end closes it.
std::string LineOf(const std::string& name, const FileIdentity& id) {
  char numbers[160];
  std::snprintf(numbers, sizeof numbers, "%llu %llu %lld %lld %ld ", static_cast<unsigned long long>(id.device),
                static_cast<unsigned long long>(id.inode), static_cast<long long>(id.size), id.modifiedSeconds,
                id.modifiedNanoseconds);
  return numbers + name + "\n";
}

// The list of folder, read without following a link or waiting on a pipe.
Ledger LedgerRead(const fs::path& folder) {
  Ledger ledger;
  const int descriptor = ::open(LedgerPath(folder).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return ledger;
  struct stat info{};
  std::string text;
  // A list that fails these tests leaves the text empty, so its folder's files all count as not
  // written by a simulation.
  if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kLedgerMostBytes) {
    text.resize(static_cast<size_t>(info.st_size));
    size_t got = 0;
    // A read may deliver less than asked for, so it is repeated until the size is reached; if the
    // file has shrunk meanwhile, the text is cut to what arrived.
    for (ssize_t n; got < text.size() && (n = ::read(descriptor, text.data() + got, text.size() - got)) > 0;)
      got += static_cast<size_t>(n);
    text.resize(got);
  }
  ::close(descriptor);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // A complete last line ends at its line end without reaching the end of the text; getline
    // meets that end only when the line end is absent.
    if (lines.eof()) break;  // the last line was cut short
    std::istringstream fields(line);
    unsigned long long device = 0, inode = 0;
    FileIdentity id;
    long long size = 0;
    // Exactly one blank is consumed after the numbers, so a name that itself begins with blanks is
    // kept intact.
    if (!(fields >> device >> inode >> size >> id.modifiedSeconds >> id.modifiedNanoseconds) || fields.get() != ' ')
      continue;
    std::string name;
    std::getline(fields, name);
    // A name with a slash could point outside the folder, so it is never looked up.
    if (name.empty() || name.find('/') != std::string::npos) continue;
    id.device = static_cast<dev_t>(device);
    id.inode = static_cast<ino_t>(inode);
    id.size = static_cast<off_t>(size);
    ledger[name] = id;
  }
  return ledger;
}

}  // namespace

std::optional<FileIdentity> FileIdentityOf(const std::string& path) {
  struct stat info{};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino, info.st_size, static_cast<long long>(info.st_mtim.tv_sec),
                      info.st_mtim.tv_nsec};
}

bool SimulationWroteFile(const std::string& path) {
  const fs::path file(path);
  const std::optional<FileIdentity> now = FileIdentityOf(path);
  if (!now) return false;
  const Ledger ledger = LedgerRead(file.parent_path());
  const auto entry = ledger.find(file.filename().string());
  return entry != ledger.end() && entry->second == *now;
}

bool SimulationMayWriteAt(const std::string& path) {
  std::error_code ec;
  // The status is that of the link itself, so a link, even one to a folder, counts neither as a
  // folder nor as a simulated file, and the answer is false.
  const fs::file_status standing = fs::symlink_status(path, ec);
  return !fs::exists(standing) || fs::is_directory(standing) || SimulationWroteFile(path);
}

bool SimulatedFileLedgerAdd(const std::string& path) {
  const fs::path file(path);
  const std::string name = file.filename().string();
  const std::optional<FileIdentity> id = FileIdentityOf(path);
  // A line end inside the name would split its entry into two lines.
  if (!id || name.empty() || name.find('\n') != std::string::npos) return false;
  const std::string line = LineOf(name, *id);
  const int descriptor = ::open(LedgerPath(file.parent_path()).c_str(),
                                O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (descriptor < 0) return false;
  struct stat info{};
  const bool regular = ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode);
  const bool written = regular && ::write(descriptor, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  ::close(descriptor);
  return written;
}

std::set<std::string> SimulationWroteFilesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& [name, id] : LedgerRead(folder)) {
    // A missing file has no identity, and an empty optional never equals a recorded one, so its
    // name is left out.
    if (FileIdentityOf((fs::path(folder) / name).string()) == id) names.insert(name);
  }
  return names;
}

void SimulatedFileLedgerPrune(const std::string& folder) {
  const Ledger ledger = LedgerRead(folder);
  // Built from the map, the new list has one line per name, even where the old one had several.
  std::string kept;
  for (const auto& [name, id] : ledger) {
    if (FileIdentityOf((fs::path(folder) / name).string()) == id) kept += LineOf(name, id);
  }
  const std::string path = LedgerPath(folder);
  if (kept.empty()) {
    // Only a regular file is deleted; a link standing under the list's name is left alone.
    if (FileIdentityOf(path)) ::unlink(path.c_str());
    return;
  }
  WriteFileWhole(path, kept);
}

}  // namespace brunvel
