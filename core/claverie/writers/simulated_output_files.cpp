// Shared file handling of the simulated-data writers.
#include "core/claverie/writers/simulated_output_files.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/claverie/writers/simulated_job_files.h"
#include "core/claverie/writers/simulated_output_refusal.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/run_info.h"
#include "core/data/records/simulated_output_records.h"
#include "core/data/services/unit_table.h"
#include "core/data/services/whole_file_writer.h"

namespace brunvel {

namespace fs = std::filesystem;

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
  const bool refusedBefore = SimOutputJobRefused();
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

}  // namespace brunvel
