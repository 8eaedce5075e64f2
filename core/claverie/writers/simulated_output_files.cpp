// Shared file handling of the simulated-data writers.
#include "core/claverie/writers/simulated_output_files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include <unistd.h>

#include "core/claverie/writers/simulated_file_ledger.h"
#include "core/data/services/prompt_services.h"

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
// The files this job wrote, each with whether it was new (no file stood at its
// name before) and the identity it had when written.
struct CreatedFile {
  bool isNew = false;
  FileIdentity identity;
};
std::map<std::string, CreatedFile>& CreatedFiles() {
  static std::map<std::string, CreatedFile> created;
  return created;
}
// The files the user agreed to have replaced, by the identity each had when
// asked (whatever path named it): the answer holds for that file alone, and
// not once it has changed.
std::vector<FileIdentity>& ReplaceAgreed() {
  static std::vector<FileIdentity> agreed;
  return agreed;
}
// Whether this job refused to replace a file: it writes nothing more.
bool gJobRefused = false;
// The files this job created: another job's are not this one's to replace.
[[maybe_unused]] const bool theCreatedFilesJoined = brunvel::RecordFamilyJoin(brunvel::kFitJob, [] {
  const std::lock_guard lock(gCreatedLock);
  CreatedFiles().clear();
  gJobRefused = false;
});

bool JobRefused() {
  std::lock_guard lock(gCreatedLock);
  return gJobRefused;
}

bool CreatedHere(const std::string& path) {
  std::lock_guard lock(gCreatedLock);
  return CreatedFiles().count(path) != 0;
}

bool AgreedHere(const std::string& path) {
  const std::optional<FileIdentity> now = FileIdentityOf(path);
  std::lock_guard lock(gCreatedLock);
  return now && std::find(ReplaceAgreed().begin(), ReplaceAgreed().end(), *now) != ReplaceAgreed().end();
}

// A refused run leaves nothing behind: every file this job made new is
// removed while it is still the file the job wrote.
void JobNewFilesRemove() {
  std::set<std::string> folders;
  {
    std::lock_guard lock(gCreatedLock);
    for (auto it = CreatedFiles().begin(); it != CreatedFiles().end();) {
      if (!it->second.isNew) {
        ++it;
        continue;
      }
      if (FileIdentityOf(it->first) == it->second.identity) ::unlink(it->first.c_str());
      folders.insert(fs::path(it->first).parent_path().string());
      it = CreatedFiles().erase(it);
    }
  }
  // Their lines go from the folders' lists too (a list left empty goes).
  for (const std::string& folder : folders) SimulatedFileLedgerPrune(folder);
}

// Whether the user lets the simulation write path over a file it did not
// write: asked in the program's box, naming the file.
bool ForeignFileReplaceAsked(const std::string& path) {
  ChoiceRequest request;
  request.caption = "Writing simulation output";
  request.texts = {"The simulation would write\n" + path +
                       "\nover a file that it did not write (a file of yours, or one changed since a simulation "
                       "wrote it). What do you want to do?",
                   "\"Overwrite\" will replace that file with the simulated one.",
                   "\n\"Stop\" will stop the simulation and remove the files it has made so far; that file "
                   "stays as it is."};
  request.buttons = {"Overwrite", "Stop"};
  if (CoreChoice(request).button != 0) return false;
  SimOutputReplaceAgree(path);
  return true;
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
  const std::set<std::string> written = SimulationWroteFilesIn(folder);
  std::vector<std::string> extensions;
  for (const std::string& name : written) {
    if (name.starts_with("XLIinfo.") && name.size() > 8) extensions.push_back(name.substr(8));
  }
  std::vector<std::string> files;
  for (const std::string& name : written) {
    const bool ofSet = std::any_of(extensions.begin(), extensions.end(), [&name](const std::string& ext) {
      return name == "XLIinfo." + ext || SimulatedScanName(name, ext);
    });
    if (ofSet) files.push_back((fs::path(folder) / name).string());
  }
  return files;
}

bool SimOutputEarlierSetsRemove(const std::string& folder) {
  if (JobRefused()) return false;
  for (const std::string& file : EarlierSimulationFiles(folder)) {
    if (CreatedHere(file)) continue;
    std::error_code ec;
    if (!fs::remove(file, ec) && ec) {
      SimOutputWriteFailed("The file " + file + " of an earlier simulation could not be removed (" + ec.message() +
                           "); its scans would be mixed with this simulation's. Nothing more was written there.");
      return false;
    }
  }
  SimulatedFileLedgerPrune(folder);
  return true;
}

void SimOutputReplaceAgree(const std::string& path) {
  const std::optional<FileIdentity> now = FileIdentityOf(path);
  std::lock_guard lock(gCreatedLock);
  if (now) ReplaceAgreed().push_back(*now);
}

bool SimOutputReplaceAgreed(const std::string& path) { return AgreedHere(path); }

bool SimOutputReplaceAllowed(const std::string& path, std::string& refusal) {
  if (JobRefused()) {
    refusal = "The simulation had stopped before " + path + "; it was not written.";
    return false;
  }
  // A folder in the way is no file to replace: the write fails and says so.
  std::error_code ec;
  const fs::file_status standing = fs::symlink_status(path, ec);
  if (!fs::exists(standing) || fs::is_directory(standing) || CreatedHere(path) || SimulationWroteFile(path) ||
      AgreedHere(path) || ForeignFileReplaceAsked(path))
    return true;
  refusal = "The simulated file " + path +
            " would replace a file that no simulation wrote; the simulation was stopped there and the files it had "
            "made were removed.";
  {
    std::lock_guard lock(gCreatedLock);
    gJobRefused = true;
  }
  JobNewFilesRemove();
  return false;
}

void SimOutputFileWritten(const std::string& path, bool isNew) {
  SimulatedFileLedgerAdd(path);
  const std::optional<FileIdentity> identity = FileIdentityOf(path);
  std::lock_guard lock(gCreatedLock);
  CreatedFile& created = CreatedFiles()[path];
  created.isNew = created.isNew || isNew;
  if (identity) created.identity = *identity;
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
  const bool refusedBefore = JobRefused();
  std::string refusal;
  if (!SimOutputReplaceAllowed(path, refusal)) {
    // One refusal is told once; the writers that follow it write nothing.
    if (!refusedBefore) SimOutputWriteFailed(refusal);
    return false;
  }
  const bool isNew = !fs::exists(fs::symlink_status(target, ec));
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const WholeFileResult result = WriteFileWhole(target, contents);
  if (!result.ok) {
    SimOutputWriteFailed("Could not write the simulated file " + path + ": " + result.error);
    return false;
  }
  SimOutputFileWritten(path, isNew);
  return true;
}

void SimOutputFileRemove(const std::string& path) {
  if (COMMON_UNCLASSIFIED::STOPWANTED.load() != 0) return;
  std::lock_guard lock(gCreatedLock);
  const auto created = CreatedFiles().find(path);
  if (created == CreatedFiles().end()) return;
  // Only while it is still the file this job wrote.
  if (FileIdentityOf(path) == created->second.identity) ::unlink(path.c_str());
  CreatedFiles().erase(created);
}

void SimOutputCreatedFilesClear() {
  std::lock_guard lock(gCreatedLock);
  CreatedFiles().clear();
  gJobRefused = false;
}

}  // namespace brunvel
