// Temporary file in the target's folder (mkstemp), fsync, rename.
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
#include <set>
#include <system_error>
#include <vector>

namespace brunvel {

namespace {

constexpr size_t kBufferSize = 64 * 1024;

std::string ErrnoText(const std::string& what, const std::filesystem::path& path, int error) {
  return what + " " + path.string() + ": " + std::strerror(error);
}

mode_t DefaultMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A leftover younger than this may belong to a writer that has just made it.
constexpr time_t kStaleTemporarySeconds = 60;
// mkstemp replaces the six X of the pattern with letters and digits.
constexpr size_t kTemporarySuffixLength = 6;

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
  std::string pattern = (folder / ("." + target_.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  descriptor_ = ::mkstemp(name.data());
  if (descriptor_ < 0) {
    errorNumber_ = errno;
    error_ = ErrnoText("Cannot create a file in", folder, errorNumber_);
    return;
  }
  temporary_ = name.data();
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
  mode_t mode = 0;
  if (mode_) {
    mode = *mode_;
  } else {
    struct stat existing{};
    mode = ::stat(target_.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : DefaultMode();
  }
  // The descriptor stays open, and with it the lock, until the file is
  // renamed into place or discarded.
  if (::fchmod(descriptor_, mode) != 0 || ::fsync(descriptor_) != 0) {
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
  const int input = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (input < 0) {
    const int error = errno;
    return {false, ErrnoText("Cannot open", source, error), error};
  }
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
