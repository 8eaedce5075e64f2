// Temporary file in the target's folder (mkstemp), fsync, rename.
#include "core/data/services/whole_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

}  // namespace

WholeFileWriter::WholeFileWriter(std::filesystem::path target, std::optional<mode_t> mode)
    : target_(std::move(target)), mode_(mode) {
  const auto folder = target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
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
  if (::fchmod(descriptor_, mode) != 0 || ::fsync(descriptor_) != 0) {
    recordFailure("Cannot finish");
  } else if (::close(descriptor_) != 0) {
    descriptor_ = -1;
    recordFailure("Cannot finish");
  } else {
    descriptor_ = -1;
  }
  if (!ok()) {
    discard();
    return false;
  }
  finished_ = true;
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
  return {committed, writer.error()};
}

}  // namespace brunvel
