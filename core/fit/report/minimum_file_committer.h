// Finishes minimum files on a thread of their own. The fit thread writes a
// run's minimum file into its temporary file and hands it over; the
// committing thread syncs it and renames it over the run's file, so the file
// is still replaced whole or not at all, and the fit goes on meanwhile.
// A file handed over while an earlier one of the same target still waits
// replaces it: the newest minimum is always the one written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/services/whole_file_writer.h"

namespace brunvel {

struct MinimumFileFailure {
  int32_t run = 0;
  std::string name;     // the minimum file
  int errorNumber = 0;  // the system's error number of the failed sync or rename
};

// file: a writer that holds the file's whole text and has not failed.
void MinimumFileCommitLater(int32_t run, std::string name, std::unique_ptr<WholeFileWriter> file);
// Failures of the commits done so far, each once; does not wait.
std::vector<MinimumFileFailure> MinimumFileFailuresTake();
// Waits until every file handed over is in place or has failed, then takes
// the failures as MinimumFileFailuresTake does.
std::vector<MinimumFileFailure> MinimumFilesSettle();

}  // namespace brunvel
