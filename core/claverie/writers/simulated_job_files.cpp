// The files one simulation job wrote, and their removal when it refuses.
#include "core/claverie/writers/simulated_job_files.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>

#include "core/claverie/writers/simulated_file_ledger.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/services/record_families.h"

namespace brunvel {

namespace {

namespace fs = std::filesystem;

// Remembers which files the running job wrote and how each came about, so that a refused job can
// take back those it created. SimOutputFileWritten records a path once the file is finished;
// SimOutputJobRefuse removes the new ones and reports those written over agreed files. All of it
// lives in one JobFiles behind its mutex. An agreed replacement must be noted before its write is
// recorded, since that record uses up the note.
struct WrittenFile {
  bool isNew = false;
  bool agreedReplace = false;  // written over a file the user let it replace
  FileIdentity identity;
};

struct JobFiles {
  std::mutex lock;
  std::map<std::string, WrittenFile> written;
  std::set<std::string> agreedReplaces;  // noted before their write
  bool refused = false;

  // The caller must already hold the lock; taking it here again would deadlock.
  void Clear() {
    written.clear();
    agreedReplaces.clear();
    refused = false;
  }
};

JobFiles& TheJobFiles() {
  // Built at first use, so it exists whenever the reset callback runs, whatever the order of
  // static initialisation.
  static JobFiles files;
  return files;
}

// Another job's files are not this one's to replace or remove.
[[maybe_unused]] const bool theJobFilesJoined = RecordFamilyJoin(kFitJob, [] {
  JobFiles& files = TheJobFiles();
  const std::lock_guard guard(files.lock);
  files.Clear();
});

}  // namespace

void SimOutputFileWritten(const std::string& path, bool isNew) {
  SimulatedFileLedgerAdd(path);
  const std::optional<FileIdentity> identity = FileIdentityOf(path);
  JobFiles& files = TheJobFiles();
  const std::lock_guard guard(files.lock);
  WrittenFile& file = files.written[path];
  // Once new, a file stays new: if the job creates it and later writes it again with isNew false,
  // a refusal still removes it.
  file.isNew = file.isNew || isNew;
  file.agreedReplace = file.agreedReplace || files.agreedReplaces.erase(path) != 0;
  if (identity) file.identity = *identity;
}

bool SimOutputWrittenByThisJob(const std::string& path) {
  JobFiles& files = TheJobFiles();
  const std::lock_guard guard(files.lock);
  return files.written.count(path) != 0;
}

void SimOutputAgreedReplaceNote(const std::string& path) {
  JobFiles& files = TheJobFiles();
  const std::lock_guard guard(files.lock);
  files.agreedReplaces.insert(path);
}

bool SimOutputJobRefused() {
  JobFiles& files = TheJobFiles();
  const std::lock_guard guard(files.lock);
  return files.refused;
}

SimOutputRollBack SimOutputJobRefuse() {
  SimOutputRollBack rollBack;
  std::set<std::string> folders;
  {
    JobFiles& files = TheJobFiles();
    const std::lock_guard guard(files.lock);
    files.refused = true;
    for (auto it = files.written.begin(); it != files.written.end();) {
      const std::string& path = it->first;
      // A file that stood there before the job is not deleted, and its record stays in the list.
      if (!it->second.isNew) {
        if (it->second.agreedReplace) rollBack.replaced.push_back(path);
        ++it;
        continue;
      }
      if (FileIdentityOf(path) != it->second.identity)
        rollBack.kept.emplace_back(path, "changed since the simulation wrote it");
      else if (::unlink(path.c_str()) != 0)
        rollBack.kept.emplace_back(path, std::error_code(errno, std::generic_category()).message());
      else
        rollBack.removed.push_back(path);
      // The path refers to the key inside the entry, so it must be used before the erase below
      // destroys it.
      folders.insert(fs::path(path).parent_path().string());
      it = files.written.erase(it);
    }
  }
  // Their lines go from the folders' lists too (a list left empty goes).
  for (const std::string& folder : folders) SimulatedFileLedgerPrune(folder);
  return rollBack;
}

void SimOutputFileRemove(const std::string& path) {
  // While a stop is wanted nothing is deleted, and the record stays, so a later refusal can still
  // act on the file.
  if (COMMON_UNCLASSIFIED::STOPWANTED.load() != 0) return;
  JobFiles& files = TheJobFiles();
  const std::lock_guard guard(files.lock);
  const auto file = files.written.find(path);
  if (file == files.written.end()) return;
  // Only while it is still the file this job wrote.
  if (FileIdentityOf(path) == file->second.identity) ::unlink(path.c_str());
  // The record goes even if the file had changed and was left in place; from then on the job no
  // longer counts it as its own.
  files.written.erase(file);
}

// Forgets the records without touching the files, and resets the refused mark and the noted
// agreements too.
void SimOutputCreatedFilesClear() {
  JobFiles& files = TheJobFiles();
  const std::lock_guard guard(files.lock);
  files.Clear();
}

}  // namespace brunvel
