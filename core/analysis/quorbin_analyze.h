// QUORBIN_ANALYZE, the Quorbin equilibrium analysis of one scan of one cell
// data file: point-average reduced molecular weights along the cell with
// their errors, whole-cell moments, the tables and plot files, and what the
// four plot windows of its dialog draw.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/analysis/quorbin_drawing.h"
#include "core/data/services/run_data_job.h"
#include "core/data/values/core_capacities.h"

namespace QUORBIN {

// The analysis's arguments in their order; the message, the window size,
// offset, range and factor actually used come back in the same record.
struct QuorbinAnalyzeArgs {
  int32_t read = 0;          // 1: read the cell data file anew
  int32_t writeFiles = 0;    // 1: write the tables and plot files
  std::string path;          // the cell data file
  std::string outputFolder;  // where the tables and plot file go; empty: the cell data file's folder
  std::array<uint32_t, brunvel::kScanBitWords> scanMask{};
  int32_t equilibrium = 1;
  int32_t useDeletedPoints = 0;
  int32_t offsetGiven = 0;  // use RUNINFO::YOFFSET(1) as the offset
  int32_t quadratics = 0;
  int32_t errorBars = 0;
  int32_t windowSize = 0;  // below 1: not given
  int32_t nMer = 0;        // degree of polymerisation; 0: none
  double range = 0.0;      // 0 or less: not given
  int32_t sigma1Given = 0;
  double sigma1 = 0.0;
  int32_t mask12 = 0;
  int32_t mask3 = 0;
  int32_t logPlot = 0;
  double min12 = 0.0, max12 = 0.0, min3 = 0.0, max3 = 0.0;
  std::array<uint32_t, 11> colours{};
  std::string message;         // out: empty, or why the analysis stopped
  double y0 = 0.0;             // out
  int32_t windowSizeUsed = 0;  // out
  double rangeUsed = 0.0;      // out
  double cScale = NO_VALUE;    // signal per concentration unit; NO_VALUE or 0: from the data type
  double cScaleUsed = 0.0;     // out
  QuorbinDrawing drawing;      // out: the plot windows' steps
};

inline constexpr const char* kQuorbinNotEquilibrium =
    "Quorbin can only be used to analyze sedimentation equilibrium data.";
inline constexpr const char* kQuorbinNoRange =
    "You must choose the \"range to fit\" in the preprocessor before doing a Quorbin calculation";
inline constexpr const char* kQuorbinNoMeniscus =
    "You must locate the meniscus and base in the preprocessor before doing a Quorbin calculation";
inline constexpr const char* kQuorbinNotEnoughData = "NOT ENOUGH DATA";
inline constexpr const char* kQuorbinStopped = "The Quorbin analysis was stopped.";

// The largest "Range of data": the window search lowers an unmet range by 0.1
// at a time, so a range far beyond any concentration span would keep the
// search going for ever (in single precision 0.1 no longer changes a range
// above about 2e6). Concentrations are signal units, a few OD or fringes.
inline constexpr double kQuorbinMostRange = 100.0;
inline constexpr const char* kQuorbinRangeRefusal = "The range of data must be 0 - 100 (0: chosen automatically)";

// Reads run 1 into the core's run records (RADII, SCANSEQ, NSTART, NCUTOFF,
// RM, RB, RRANGE0/1, NWAVELENGTHS, EQUILIBRIUMFIT, XF_DATATYPE and the run
// description) after the analysis has set CELLDATAFILEPATH(1), the scan mask
// and the read flags. The interface installs the reader that lists the file's
// wavelengths and calls FITDATA_READ; tests feed arrays. Returns the words
// that stop the analysis when the file cannot be read, else nothing. Empty:
// nothing is read.
using QuorbinRunReader = std::function<std::string()>;
QuorbinRunReader& QuorbinRunSource();

// The wavelength column (from 1) the analysis reads of scans holding
// `columns`: the middle one, the first of fewer than four.
int32_t QuorbinAnalysedColumn(int32_t columns);

// The run is read with the settings `job` carries.
void QUORBIN_ANALYZE(QuorbinAnalyzeArgs& args, const brunvel::RunDataJob& job);

}  // namespace QUORBIN
