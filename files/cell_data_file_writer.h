// Storing a run of one cell (CellScanData2) as a cell data file of the
// current format version: the sections in file order, the index and the scan
// table filled in at the end, each scan one zstd frame when compressing. The
// file is written whole or not at all: any failure leaves an earlier file of
// that name as it was and is told to the user. The writer refuses a run that
// its own reader would reject or read back differently.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/cell_scan_data.h"
#include "files/experiment_database.h"
#include "files/file_job_settings.h"

namespace brunvel {

// The message number of the writer's progress to the main window.
inline constexpr int kCellFileWriteProgressMessage = 33072;
// Progress words: before the first section (with the scan count), after each
// scan its index (with the scan count), and at the end (with 0).
inline constexpr int kCellFileWriteStarting = -1;
inline constexpr int kCellFileWriteDone = -2;

// The values of one deconvolution species at one scan and, when the core kept
// radii per scan, their radii (empty: the scan's own radii of column 0).
using SpeciesScanValues = std::function<void(int scan, std::vector<float>& values, std::vector<float>& radii)>;

// What the preprocessor screen contributes to a stored run.
struct CellDataWriteRequest {
  std::string description;             // cut to 85 characters
  std::optional<std::time_t> runTime;  // the run's date and time; unset keeps the run's title digits
  float plotScaleXmin = 0.0f, plotScaleXmax = 0.0f, plotScaleYmin = 0.0f, plotScaleYmax = 0.0f;
  int32_t xGridType = 0, yGridType = 0;
  bool compress = false;            // each scan one zstd frame at settings.compressionLevel
  bool simulated = false;           // the run was simulated: its simulation information is stored
  int speciesIndex = -1;            // 0 or more: the file of one deconvolution species
  SpeciesScanValues speciesValues;  // the species' values, for a species file
  std::function<void(int word, int scanCount)> progress;
  CellDataWriteSettings settings;  // taken from the preferences when the job starts
};

// Writes the run as the file at path. deletedPointsRun holds the deleted
// points to store (normally the run itself); at most 255 are kept, and the
// user is told which are not. The run's CellInfo gets the plot settings, the
// first scan's values and its counts, and its title the description; its
// experiment information is stored in the fields of database (a worker passes
// its job's copy). Returns false, with the reason in error (already shown to
// the user), when the run cannot be stored as it is or the file cannot be
// written.
bool CellDataFileWrite(const CellDataWriteRequest& request, CellScanData2& run, const CellScanData2& deletedPointsRun,
                       const std::string& path, std::string& error,
                       const ExperimentDatabase& database = theExperimentDatabase);

}  // namespace brunvel
