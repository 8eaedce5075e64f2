// The Quorbin analysis's inputs from its window's state, without widgets:
// the window takes the job gate, then hands its state here, which writes
// everything the analysis reads (the job settings, the offset, the run to
// read) and gives the arguments of QUORBIN_ANALYZE.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/analysis/quorbin_analyze.h"
#include "core/data/records/core_capacities.h"
#include "files/file_job_settings.h"
#include "screens/analysis/quorbin_dialog_model.h"

namespace brunvel {

// What the Quorbin window holds when it asks for an analysis.
struct QuorbinWindowState {
  std::string cellDataPath;  // the chosen cell data file
  std::array<uint32_t, kScanBitWords> scanMask{};
  QuorbinBoxTexts boxes;  // the edit boxes as typed
  bool quadratics = false;
  bool errorBars = false;
  bool logPlot = false;
  std::array<bool, 6> curves12{};  // the latched curve buttons of plots 1 and 2
  std::array<bool, 4> curves3{};   // and of plot 3
  QuorbinPlotHandles windows{};    // plot windows 1..4
  bool writeFiles = false;
  CellDataJobSettings settings;  // the preferences and experiment database as the job starts
};

// Writes the analysis's inputs into the core and returns its arguments. Call
// it while holding the job gate: the gate has put the run records back to
// their initial values, so every analysis reads its run from the file.
QUORBIN::QuorbinAnalyzeArgs QuorbinJobBuild(const QuorbinWindowState& state);

}  // namespace brunvel
