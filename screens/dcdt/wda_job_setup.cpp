// Writes the core's WDA inputs from the window's state.
#include "screens/dcdt/wda_job_setup.h"

#include <algorithm>

#include "core/dcdt/dcdt_arrays.h"
#include "core/dcdt/dcdt_report_name.h"
#include "core/dcdt/report_inputs.h"
#include "core/wda/wda_settings.h"
#include "screens/dcdt/wda_cavg.h"

namespace brunvel {

namespace {

// Copies the window's state into the core's global WDA inputs, which the analysis reads instead of
// taking arguments. WdaJobSetUp runs the steps in order: report fields, settings, scan tables and
// finally the averaged signals. The core's accessors count from 1 while the state's vectors count
// from 0, hence the j + 1 in the loops.
void WdaSettingsWrite(const WdaRunState& state) {
  using namespace WDA_ANALYSIS;
  flotation = state.flotation;
  wdaSemUnsmoothed = state.semUnsmoothed;
  sCorr = state.sStarFactor;
  wdaViscosityRatio = state.viscosityRatio;
  wdaPsv = state.vbar;
  wdaDensity = state.density;
  // This and the number of passes are fixed here rather than taken from the state.
  speedChangeSplit = true;
  nPasses = 3;
  nPlateauIterations = state.plateauIterations;
  smoothPct = state.smoothPct;
  wdaDumpFlags = state.dump.flags;
  wdaDumpWavelength = state.dump.wavelength;
  wdaDumpRadius = state.dump.radius;
  wdaDumpSelectedOnly = state.dump.selectedOnly;
  // Speeds beyond the core's fixed capacity are dropped, so the loop cannot write past its table;
  // the radii below are cut in the same way.
  nSpeeds = static_cast<int32_t>(std::min<size_t>(state.speeds.size(), kMaxSpeeds));
  for (int32_t i = 0; i < nSpeeds; ++i) rpmOfSpeed(i + 1) = state.speeds[static_cast<size_t>(i)].rpm;
  const auto points = static_cast<int32_t>(std::min<size_t>(state.validRadii.size(), kMaxRadialPoints));
  for (int32_t j = 0; j < points; ++j) radialPoints(j + 1) = state.validRadii[static_cast<size_t>(j)];
  WdaPlottedRadiiWrite(state.plotted);
}

// The scan counts and times the analysis reads beside the averaged signals.
void ScanTablesWrite(const WdaRunState& state) {
  // Each table is filled only when its allocation returns 0, and a failure in one does not stop
  // the others. Every radial point gets the same count, the number of selected scans.
  const auto nR = static_cast<int32_t>(state.radialGrid.size());
  const auto selected = static_cast<int32_t>(state.omegaSqTs.size());
  int32_t* counts = nullptr;
  if (nR > 0 && NScansAllocate(nR, counts) == 0) std::fill_n(counts, nR, selected);
  double* omSqT = nullptr;
  if (OmSqTAllocate(selected, omSqT) == 0) OmSqTSet(selected, state.omegaSqTs.data());
  int32_t* perSpeed = nullptr;
  const auto speeds = static_cast<int32_t>(state.speeds.size());
  if (NScansAtSpeedAllocate(speeds, perSpeed) == 0)
    for (int32_t i = 0; i < speeds; ++i) perSpeed[i] = state.speeds[static_cast<size_t>(i)].scans;
}

}  // namespace

// Kept apart from the other settings so that the plotted choice can be written on its own. Entries
// beyond the length of plotted keep their former values.
void WdaPlottedRadiiWrite(const std::vector<bool>& plotted) {
  const auto points = static_cast<int32_t>(std::min<size_t>(plotted.size(), WDA_ANALYSIS::kMaxRadialPoints));
  for (int32_t j = 0; j < points; ++j) WDA_ANALYSIS::wdaRadiusSelected(j + 1) = plotted[static_cast<size_t>(j)] ? 1 : 0;
}

std::vector<double> WdaJobSetUp(const WdaRunState& state) {
  // The length passed includes the terminating null character.
  DCDT_REPORTNAMESET(state.cellDataPath.c_str(), static_cast<int32_t>(state.cellDataPath.size()) + 1);
  DCDT::RunDescriptionText = state.runDescription;
  DCDT::reportFlotation = static_cast<uint8_t>(state.flotation);
  DCDT::reportSCorrection = state.sStarFactor;
  DCDT::WdaInterpolationSetting = state.interpolate ? 1 : 0;
  DCDT::wdaChosen = 1;
  DCDT::nRadialPoints = static_cast<int32_t>(state.radialGrid.size());
  WdaSettingsWrite(state);
  ScanTablesWrite(state);
  // Without a run or its grid scans the settings and tables above are still written; only the
  // averages are left out, and the empty result tells the caller so.
  if (state.run == nullptr || state.gridScans == nullptr) return {};
  return CAvgFill(*state.run, state.wavelengthColumns, state.scansTaken, state.radialGrid, state.rGrid,
                  *state.gridScans, state.avgPointsMinus, state.avgPointsPlus);
}

}  // namespace brunvel
