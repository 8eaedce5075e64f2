// The Quorbin analysis's one input, made from its window's state without
// widgets, and the work that runs it: the window takes the job gate, builds
// the input here and hands it to a worker, which writes what the analysis
// reads (the offset, the run to read) and runs QUORBIN_ANALYZE as the job of
// the settings the input carries.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/analysis/quorbin_analyze.h"
#include "core/data/values/core_capacities.h"
#include "files/file_job_settings.h"
#include "screens/analysis/quorbin_dialog_model.h"

namespace brunvel {

// What the Quorbin window holds when it asks for an analysis.
struct QuorbinWindowState {
  std::string cellDataPath;  // the chosen cell data file
  QuorbinScanBits scanMask{};
  QuorbinBoxTexts boxes;  // the edit boxes as typed
  bool quadratics = false;
  bool errorBars = false;
  bool logPlot = false;
  std::array<bool, 6> curves12{};  // the latched curve buttons of plots 1 and 2
  std::array<bool, 4> curves3{};   // and of plot 3
  bool writeFiles = false;
  CellDataJobSettings settings;  // the preferences and experiment database as the job starts
};

// The analysis's arguments, the offset it takes when one is given, and the
// settings its reads use.
struct QuorbinJobInput {
  QUORBIN::QuorbinAnalyzeArgs args;
  double offset = 0.0;
  std::shared_ptr<const CellDataJobSettings> settings;
};

QuorbinJobInput QuorbinJobBuild(const QuorbinWindowState& state);

// Runs the analysis of the input on the calling thread, which holds the job
// gate (the gate has put the run records back to their initial values, so
// every analysis reads its run from the file); returns its arguments with
// the outcome, the values used and the drawing.
QUORBIN::QuorbinAnalyzeArgs QuorbinJobRun(const QuorbinJobInput& input);

}  // namespace brunvel
