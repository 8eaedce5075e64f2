// Writes a file whole or not at all: everything goes to a unique temporary file
// beside the target, which replaces the target only when every write, the flush
// and the sync succeeded. A failure leaves any old file untouched. This is the
// one whole-file writer of the program (POSIX only, so the core uses it too).
//
// The temporary file is named ".<name>.XXXXXX" and locked (flock) while its
// writer lives. A process killed while writing leaves it behind; the next
// writer of the same target removes such leftovers once they are older than a
// minute and no live process holds their lock (a writer of many files may
// have removed them for all its targets at once, and then says so).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brunvel {

// Whether a writer looks for its target's leftover temporary files first.
enum class StaleTemporaries { Remove, RemovedAlready };

class WholeFileWriter {
 public:
  // mode: permission bits of the finished file; without it an existing target
  // keeps its own, and a new one gets 0666 less the umask.
  explicit WholeFileWriter(std::filesystem::path target, std::optional<mode_t> mode = std::nullopt,
                           StaleTemporaries stale = StaleTemporaries::Remove);
  ~WholeFileWriter();  // discards the temporary file unless committed
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;

  bool ok() const { return error_.empty(); }
  // What went wrong first, for a message to the user, and the system's error
  // number of that failure (0 when the failure was not the system's).
  const std::string& error() const { return error_; }
  int errorNumber() const { return errorNumber_; }
  // The temporary file the contents go to until they replace the target.
  const std::filesystem::path& temporaryPath() const { return temporary_; }

  // Writes are collected in a buffer and reach the file in large pieces, so
  // producers may hand over one line at a time; a failure may therefore show
  // at a later write or at commit.
  bool write(std::string_view bytes);
  bool write(const void* data, size_t size);
  // Marks the write as failed (for example when the producer found bad data).
  void fail(std::string reason);
  // Flushes what has been collected and asks the system to start writing the
  // file out to its disk without waiting for it: a writer of many files
  // starts each before it finishes any, so that their syncs overlap instead
  // of following one another. Only a failed write is a failure.
  bool startWriteOut();
  // Flushes, syncs and renames over the target; false (and the old file kept) on any failure.
  bool commit();
  // The two steps of commit, for a caller that must act between them (a
  // backup of the old file): finish flushes and syncs the temporary file
  // (which stays open and locked); replace renames it over the target. After
  // a failure of either the temporary file is gone and the old file is
  // untouched.
  bool finish();
  bool replace();

 private:
  void discard();
  // Records a failed system call (errno) as the writer's error.
  void recordFailure(const std::string& what);
  bool writeThrough(const char* data, size_t size);
  bool flush();

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::optional<mode_t> mode_;
  int descriptor_ = -1;
  bool committed_ = false;
  bool finished_ = false;
  std::string error_;
  int errorNumber_ = 0;
  std::string buffer_;
};

struct WholeFileResult {
  bool ok = false;
  std::string error;
  int errorNumber = 0;  // the system's error number of the failure, 0 when none
};

// One-call forms: the contents at once, or produced through the writer.
WholeFileResult WriteFileWhole(const std::filesystem::path& target, std::string_view contents,
                               std::optional<mode_t> mode = std::nullopt);
WholeFileResult WriteFileWhole(const std::filesystem::path& target,
                               const std::function<bool(WholeFileWriter&)>& produce,
                               std::optional<mode_t> mode = std::nullopt);
// The bytes of source written whole to target (a backup copy that a killed
// copy never leaves half made).
WholeFileResult CopyFileWhole(const std::filesystem::path& source, const std::filesystem::path& target,
                              std::optional<mode_t> mode = std::nullopt);

// Removes the leftover temporary files of target's writers (see above); the
// writer calls it before it makes its own.
void StaleTemporariesRemove(const std::filesystem::path& target);
// The same for many targets, each of their folders listed once.
void StaleTemporariesRemove(const std::vector<std::filesystem::path>& targets);
// The same for every target in folder whose file name ofTarget accepts: a
// writer of numbered files, whose names are never written again, removes
// the leftovers of every number, its own pattern of names.
void StaleTemporariesRemove(const std::filesystem::path& folder,
                            const std::function<bool(std::string_view targetName)>& ofTarget);

// Why a file could not be written, in words a user can act on (no space
// left, a read-only folder) instead of a bare system status: the cause of the
// system's error number as the end of a sentence ("no space is left on its
// disk"), and "The file PATH could not be written: CAUSE.".
std::string WriteFailureReason(int errorNumber);
std::string WriteFailureText(const std::string& path, int errorNumber);

}  // namespace brunvel
