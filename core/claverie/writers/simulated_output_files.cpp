// Shared file handling of the simulated-data writers.
#include "core/claverie/writers/simulated_output_files.h"

#include <algorithm>
#include <cctype>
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

// digits decimal digits at text[at...], no more no less.
bool DigitsAt(std::string_view text, size_t at, size_t digits) {
  if (at + digits > text.size()) return false;
  return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at),
                     text.begin() + static_cast<std::ptrdiff_t>(at + digits),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// "RunId" digits, then "-s", "-c", "-s", "-w", "-n" each followed by digits:
// the multi-wavelength scan files a simulation names after the instrument's.
bool RunIdStem(std::string_view stem) {
  if (!stem.starts_with("RunId")) return false;
  size_t at = 5;
  const auto number = [&] {
    const size_t start = at;
    while (at < stem.size() && std::isdigit(static_cast<unsigned char>(stem[at])) != 0) ++at;
    return at > start;
  };
  if (!number()) return false;
  for (const char letter : {'s', 'c', 's', 'w', 'n'}) {
    if (at + 2 > stem.size() || stem[at] != '-' || stem[at + 1] != letter) return false;
    at += 2;
    if (!number()) return false;
  }
  return at == stem.size();
}

// Whether name is a scan file of the simulated set whose extension is ext.
bool SimulatedScanName(std::string_view name, std::string_view ext) {
  if (name.size() <= ext.size() + 1 || !name.ends_with(ext) || name[name.size() - ext.size() - 1] != '.') return false;
  const std::string_view stem = name.substr(0, name.size() - ext.size() - 1);
  if (ext == "mws") return stem.size() == 6 && (stem[0] == 'A' || stem[0] == 'B') && DigitsAt(stem, 1, 5);
  return (stem.size() == 5 && DigitsAt(stem, 0, 5)) || RunIdStem(stem);
}

}  // namespace

std::vector<std::string> EarlierSimulationFiles(const std::string& folder) {
  std::vector<std::string> names, extensions;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const std::string name = it->path().filename().string();
    names.push_back(name);
    if (name.starts_with("XLIinfo.") && name.size() > 8) extensions.push_back(name.substr(8));
  }
  std::vector<std::string> files;
  for (const std::string& name : names) {
    const bool ofSet = std::any_of(extensions.begin(), extensions.end(), [&name](const std::string& ext) {
      return name == "XLIinfo." + ext || SimulatedScanName(name, ext);
    });
    if (ofSet) files.push_back((fs::path(folder) / name).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool SimOutputEarlierSetsRemove(const std::string& folder) {
  if (!FolderHeldSimulationInfo(fs::path(folder))) return true;
  for (const std::string& file : EarlierSimulationFiles(folder)) {
    if (CreatedHere(file)) continue;
    std::error_code ec;
    if (!fs::remove(file, ec) && ec) {
      SimOutputWriteFailed("The file " + file + " of an earlier simulation could not be removed (" + ec.message() +
                           "); its scans would be mixed with this simulation's. Nothing more was written there.");
      return false;
    }
  }
  return true;
}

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
