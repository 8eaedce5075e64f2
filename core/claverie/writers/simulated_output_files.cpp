// Shared file handling of the simulated-data writers.
#include "core/claverie/writers/simulated_output_files.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/run_info.h"
#include "core/data/records/simulated_output_records.h"
#include "core/data/services/record_families.h"
#include "core/data/services/unit_table.h"
#include "core/data/services/whole_file_writer.h"

namespace brunvel {

namespace {

namespace fs = std::filesystem;

std::mutex gCreatedLock;
std::set<std::string>& CreatedFiles() {
  static std::set<std::string> created;
  return created;
}
// Each folder this job wrote into, and whether it held a simulation's
// information file before this job's first file there: this job's own
// information file does not make a folder of measured scans a simulation's.
std::map<std::string, bool>& FoldersFound() {
  static std::map<std::string, bool> found;
  return found;
}
void JobRecordsClear() {
  CreatedFiles().clear();
  FoldersFound().clear();
}
// The files this job created: another job's are not this one's to replace.
[[maybe_unused]] const bool theCreatedFilesJoined = brunvel::RecordFamilyJoin(brunvel::kFitJob, [] {
  const std::lock_guard lock(gCreatedLock);
  JobRecordsClear();
});

bool CreatedHere(const std::string& path) {
  std::lock_guard lock(gCreatedLock);
  return CreatedFiles().count(path) != 0;
}

bool FolderHoldsSimulationInfo(const fs::path& folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename().string().starts_with("XLIinfo.")) return true;
  }
  return false;
}

// Looked at once per job and folder, before the job's first file there.
bool FolderHeldSimulationInfo(const fs::path& folder) {
  std::lock_guard lock(gCreatedLock);
  const auto [entry, first] = FoldersFound().try_emplace(folder.string(), false);
  if (first) entry->second = FolderHoldsSimulationInfo(folder);
  return entry->second;
}

}  // namespace

void SimOutputWriteFailed(const std::string& text) {
  FITSTATUS::FITFAILURESET(text);
  UNITTABLE::OUTPUTFAILURE_ADD(text);
}

std::mutex& SimulatedOutputLock() {
  static std::mutex lock;
  return lock;
}

std::string SimOutputPath(std::string_view name, int32_t run) {
  std::string path = SIMULATEDOUTPUT::SIMOUTPUTPREFIX.trimmed();
  const auto separate = [&path] {
    if (!path.empty() && path.back() != '/') path += '/';
  };
  if (RUNINFO::NRUNS.load() > 1) {
    char folder[16];
    std::snprintf(folder, sizeof folder, "run%02d", static_cast<int>(run));
    separate();
    path += folder;
  }
  separate();
  path += name;
  return path;
}

std::string SimFileNamePart(std::string_view name) {
  std::string part(name);
  for (char& c : part) {
    const bool kept =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
    if (!kept) c = '_';
  }
  if (!part.empty() && part.front() == '.') part.front() = '_';
  return part;
}

bool SimOutputFileWrite(const std::string& path, std::string_view contents) {
  const fs::path target(path);
  std::error_code ec;
  // Without a chosen folder the file would land wherever the program was started.
  if (SIMULATEDOUTPUT::SIMOUTPUTPREFIX.trimmed().empty()) {
    SimOutputWriteFailed("No folder is set for the simulated file " + path + "; nothing was written.");
    return false;
  }
  const bool earlierSimulation = FolderHeldSimulationInfo(target.parent_path());
  if (fs::exists(target, ec) && !CreatedHere(path) && !earlierSimulation) {
    SimOutputWriteFailed("The simulated file " + path +
                         " would replace a file that is not known to be a simulation's: its folder held no "
                         "simulation information file (XLIinfo) before this run. Nothing was written.");
    return false;
  }
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const WholeFileResult result = WriteFileWhole(target, contents);
  if (!result.ok) {
    SimOutputWriteFailed("Could not write the simulated file " + path + ": " + result.error);
    return false;
  }
  std::lock_guard lock(gCreatedLock);
  CreatedFiles().insert(path);
  return true;
}

void SimOutputFileRemove(const std::string& path) {
  if (COMMON_UNCLASSIFIED::STOPWANTED.load() != 0) return;
  std::lock_guard lock(gCreatedLock);
  if (CreatedFiles().erase(path) == 0) return;
  std::error_code ec;
  fs::remove(path, ec);
}

void SimOutputCreatedFilesClear() {
  std::lock_guard lock(gCreatedLock);
  JobRecordsClear();
}

}  // namespace brunvel
