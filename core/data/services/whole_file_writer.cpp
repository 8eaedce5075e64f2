// Temporary file in the target's folder (created exclusively), fsync, rename.
#include "core/data/services/whole_file_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <random>
#include <set>
#include <system_error>
#include <vector>

#include "core/data/services/regular_file_open.h"

namespace brunvel {

namespace {

constexpr size_t kBufferSize = 64 * 1024;

std::string ErrnoText(const std::string& what, const std::filesystem::path& path, int error) {
  return what + " " + path.string() + ": " + std::strerror(error);
}

// A leftover younger than this may belong to a writer that has just made it.
constexpr time_t kStaleTemporarySeconds = 60;
// The temporary's name ends in six letters or digits after a ".".
constexpr size_t kTemporarySuffixLength = 6;

// Creates "." + name + "." + six letters or digits in folder, exclusively and
// with mode, which the system narrows by the user's umask. (The umask cannot
// be read without setting it, and setting it, even for a moment, changes it
// for every thread of the process.) The descriptor, or -1 with errno set;
// path is the name made.
int TemporaryCreate(const std::filesystem::path& folder, const std::string& name, mode_t mode, std::string& path) {
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random{std::random_device{}() ^ (static_cast<uint64_t>(::getpid()) << 32)};
  std::uniform_int_distribution<size_t> letter(0, kLetters.size() - 1);
  constexpr int kTries = 100;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    std::string suffix(kTemporarySuffixLength, ' ');
    for (char& c : suffix) c = kLetters[letter(random)];
    path = (folder / ("." + name + "." + suffix)).string();
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  return -1;  // errno is EEXIST
}

// The target's file name when name is that of a temporary file of its
// writer, "." + target + "." + six letters or digits; empty otherwise.
std::string_view TargetOfTemporary(std::string_view name) {
  const size_t framing = 2 + kTemporarySuffixLength;  // the leading and the inner "."
  if (name.size() <= framing || name.front() != '.' || name[name.size() - kTemporarySuffixLength - 1] != '.')
    return {};
  for (size_t k = name.size() - kTemporarySuffixLength; k < name.size(); ++k)
    if (std::isalnum(static_cast<unsigned char>(name[k])) == 0) return {};
  return name.substr(1, name.size() - framing);
}

// Removes the entry name of folder when it is an old regular file that no
// live process holds locked. The lock is taken before the unlink and the
// name checked to still lead to the locked file, so a writer that starts in
// between loses nothing.
void StaleTemporaryRemove(int folder, const char* name, time_t now) {
  const int descriptor = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return;
  struct stat opened{}, named{};
  if (::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_mtime + kStaleTemporarySeconds < now &&
      ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      named.st_ino == opened.st_ino && named.st_dev == opened.st_dev)
    ::unlinkat(folder, name, 0);
  ::close(descriptor);
}

std::filesystem::path FolderOf(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

}  // namespace

void StaleTemporariesRemove(const std::filesystem::path& folder,
                            const std::function<bool(std::string_view targetName)>& ofTarget) {
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;
  const time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view target = TargetOfTemporary(entry->d_name);
    if (!target.empty() && ofTarget(target)) StaleTemporaryRemove(::dirfd(listing), entry->d_name, now);
  }
  ::closedir(listing);
}

void StaleTemporariesRemove(const std::filesystem::path& target) {
  StaleTemporariesRemove(std::vector<std::filesystem::path>{target});
}

void StaleTemporariesRemove(const std::vector<std::filesystem::path>& targets) {
  std::map<std::filesystem::path, std::set<std::string, std::less<>>> folders;
  for (const std::filesystem::path& target : targets) folders[FolderOf(target)].insert(target.filename().string());
  for (const auto& [folder, names] : folders)
    StaleTemporariesRemove(folder, [&names = names](std::string_view name) { return names.contains(name); });
}

WholeFileWriter::WholeFileWriter(std::filesystem::path target, std::optional<mode_t> mode, StaleTemporaries stale)
    : target_(std::move(target)), mode_(mode) {
  const auto folder = FolderOf(target_);
  if (stale == StaleTemporaries::Remove) StaleTemporariesRemove(target_);
  // The contents are never open to more readers than the finished file:
  // the temporary starts with the modes the file will have (a new file's,
  // 0666 less the umask, are the system's own).
  mode_t createMode = 0666;
  if (struct stat existing{}; mode_)
    createMode = *mode_ & 0666;
  else if (::stat(target_.c_str(), &existing) == 0)
    createMode = existing.st_mode & 0666;
  std::string temporary;
  descriptor_ = TemporaryCreate(folder, target_.filename().string(), createMode, temporary);
  if (descriptor_ < 0) {
    errorNumber_ = errno;
    error_ = ErrnoText("Cannot create a file in", folder, errorNumber_);
    return;
  }
  temporary_ = temporary;
  // The lock tells a later writer of the target that this file is in use;
  // it goes with the descriptor, so a killed process holds it no longer.
  ::flock(descriptor_, LOCK_EX | LOCK_NB);
}

WholeFileWriter::~WholeFileWriter() {
  if (!committed_) discard();
}

void WholeFileWriter::discard() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
  buffer_.clear();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

bool WholeFileWriter::write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }

bool WholeFileWriter::write(const void* data, size_t size) {
  if (!ok()) return false;
  const char* bytes = static_cast<const char*>(data);
  if (buffer_.size() + size > kBufferSize && !flush()) return false;
  if (size >= kBufferSize) return writeThrough(bytes, size);
  buffer_.append(bytes, size);
  return true;
}

bool WholeFileWriter::flush() {
  const bool written = writeThrough(buffer_.data(), buffer_.size());
  buffer_.clear();
  return written;
}

bool WholeFileWriter::writeThrough(const char* next, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(descriptor_, next, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      recordFailure("Cannot write");
      return false;
    }
    next += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

void WholeFileWriter::recordFailure(const std::string& what) {
  errorNumber_ = errno;
  error_ = ErrnoText(what, target_, errorNumber_);
}

void WholeFileWriter::fail(std::string reason) {
  if (ok()) error_ = reason.empty() ? "Writing " + target_.string() + " failed" : std::move(reason);
}

bool WholeFileWriter::startWriteOut() {
  if (!ok() || committed_ || finished_ || !flush()) return false;
  ::sync_file_range(descriptor_, 0, 0, SYNC_FILE_RANGE_WRITE);  // a hint: the sync at finish decides
  return true;
}

bool WholeFileWriter::commit() { return finish() && replace(); }

bool WholeFileWriter::finish() {
  if (!ok() || committed_ || finished_) return false;
  if (!flush()) {
    discard();
    return false;
  }
  // A new target keeps the modes its temporary was created with.
  std::optional<mode_t> mode = mode_;
  if (struct stat existing{}; !mode && ::stat(target_.c_str(), &existing) == 0) mode = existing.st_mode & 07777;
  // The descriptor stays open, and with it the lock, until the file is
  // renamed into place or discarded.
  if ((mode && ::fchmod(descriptor_, *mode) != 0) || ::fsync(descriptor_) != 0) {
    recordFailure("Cannot finish");
    discard();
    return false;
  }
  finished_ = true;
  std::string().swap(buffer_);  // a finished writer waiting for its replace keeps no buffer
  return true;
}

bool WholeFileWriter::replace() {
  if (!ok() || !finished_ || committed_) return false;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    recordFailure("Cannot replace");
    discard();
    return false;
  }
  temporary_.clear();
  committed_ = true;
  ::close(descriptor_);  // the contents were synced: nothing is left to fail
  descriptor_ = -1;
  return true;
}

WholeFileResult WriteFileWhole(const std::filesystem::path& target, std::string_view contents,
                               std::optional<mode_t> mode) {
  return WriteFileWhole(target, [contents](WholeFileWriter& writer) { return writer.write(contents); }, mode);
}

WholeFileResult WriteFileWhole(const std::filesystem::path& target,
                               const std::function<bool(WholeFileWriter&)>& produce, std::optional<mode_t> mode) {
  WholeFileWriter writer(target, mode);
  if (writer.ok() && !produce(writer)) writer.fail({});
  const bool committed = writer.ok() && writer.commit();
  return {committed, writer.error(), writer.errorNumber()};
}

WholeFileResult CopyFileWhole(const std::filesystem::path& source, const std::filesystem::path& target,
                              std::optional<mode_t> mode) {
  int openError = 0;
  const int input = RegularFileOpen(source, openError);
  if (input < 0) return {false, "Cannot open " + source.string() + ": " + OpenFailureReason(openError), openError};
  int readError = 0;
  WholeFileResult result = WriteFileWhole(
      target,
      [input, &source, &readError](WholeFileWriter& writer) {
        std::vector<char> block(kBufferSize);
        while (true) {
          const ssize_t count = ::read(input, block.data(), block.size());
          if (count == 0) return true;
          if (count < 0 && errno == EINTR) continue;
          if (count < 0) {
            readError = errno;
            writer.fail(ErrnoText("Cannot read", source, readError));
            return false;
          }
          if (!writer.write(block.data(), static_cast<size_t>(count))) return false;
        }
      },
      mode);
  ::close(input);
  if (readError != 0) result.errorNumber = readError;
  return result;
}

std::string WriteFailureReason(int errorNumber) {
  switch (errorNumber) {
    case ENOSPC:
      return "no space is left on its disk";
    case EDQUOT:
      return "your disk quota is used up";
    case EFBIG:
      return "it would exceed the file-size limit (set for this session, or of its disk)";
    case EROFS:
      return "its folder is on a read-only disk";
    case EACCES:
    case EPERM:
      return "its folder is read-only for you (no permission to write there)";
    case ENOENT:
      return "its folder does not exist";
    case 0:
      return "the write failed";
    default:
      return std::generic_category().message(errorNumber);
  }
}

std::string WriteFailureText(const std::string& path, int errorNumber) {
  return "The file " + path + " could not be written: " + WriteFailureReason(errorNumber) + ".";
}

}  // namespace brunvel
