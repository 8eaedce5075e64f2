// Writes minimum files on a thread of their own. The fit thread hands over
// what a run's minimum file is to hold; the committing thread writes it into
// a temporary file, syncs it and renames it over the run's file, so the file
// is still replaced whole or not at all, and the fit goes on meanwhile.
// A file handed over while an earlier one of the same target still waits
// replaces it, and one being written is given up (before its sync at the
// latest): the newest minimum is always the one left in place.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/data/services/whole_file_writer.h"

namespace brunvel {

struct MinimumFileFailure {
  int32_t run = 0;
  std::string name;     // the minimum file
  int errorNumber = 0;  // the system's error number of the failed write, sync or rename
};

// Writes the file's whole text; false when a write failed. superseded turns
// true when a newer text of the same file has been handed over: a producer
// may then stop at once (and return false), since its file is dropped.
using MinimumFileProducer = std::function<bool(WholeFileWriter& file, const std::atomic<bool>& superseded)>;

// The targets of a fit's minimum files, before its first file is handed
// over: the leftover temporary files of every minimum file in their folders
// (of earlier fits too, whatever their number) are removed once, one listing
// of each folder, instead of before every file of every minimum.
void MinimumFilesSweepLater(std::vector<std::filesystem::path> targets);
void MinimumFileCommitLater(int32_t run, std::string name, MinimumFileProducer produce);
// Failures of the commits done so far, each once; does not wait.
std::vector<MinimumFileFailure> MinimumFileFailuresTake();
// Waits until every file handed over is in place or has failed, then takes
// the failures as MinimumFileFailuresTake does.
std::vector<MinimumFileFailure> MinimumFilesSettle();

}  // namespace brunvel
