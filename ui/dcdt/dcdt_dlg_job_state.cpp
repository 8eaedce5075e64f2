// The dc/dt window's state as its jobs' set-ups take it.
#include <algorithm>
#include <cstddef>

#include "screens/dcdt/wda_radial_points.h"
#include "ui/dcdt/dcdt_dlg.h"

namespace brunvel {

namespace {

// Both set-ups below derive their radii here from the same three options, so the count handed to
// dc/dt and the list handed to WDA agree as long as those options stay unchanged.
RadialPointList RadialGridOf(const PlotOptionsBlock& options) {
  return RadialPointsOf({options.WDARadius0, options.WDARadius1, options.WDARadiusInc});
}

}  // namespace

DcdtRunState CdcdtDlg::DcdtRunStateOf() const {
  DcdtRunState state;
  state.cellDataPath = cellDataPath_;
  state.runDescription = RunTitle();
  state.doWide = doWide_;
  state.flotation = flotation_;
  state.nSGridPoints = radialOptions_.nDcdtSGridPoints;
  state.nRadialPoints = static_cast<int32_t>(RadialGridOf(radialOptions_).radii.size());
  state.listingSwitches = radialOptions_.dumpDcdtData;
  state.sStarFactor = sStarFactor_;
  return state;
}

// Needs cellData_ and tables_ to be set, as both are dereferenced here. The state keeps only the
// address of run, so that object must outlive every use of the state.
WdaRunState CdcdtDlg::WdaRunStateOf(const std::vector<double>& validRadii, const CellDataSource& run) const {
  WdaRunState state;
  state.cellDataPath = cellDataPath_;
  state.runDescription = RunTitle();
  state.run = &run;
  state.wavelengthColumns = WavelengthColumnsForCore();
  state.flotation = flotation_ != 0;
  state.interpolate = interpolate_;
  state.sStarFactor = sStarFactor_;
  state.viscosityRatio = viscosityRatio_;
  state.density = density_;
  state.vbar = vbar_;
  state.semUnsmoothed = radialOptions_.dcdtUseUnsmoothed;
  state.plateauIterations = radialOptions_.nPlateauIterations;
  state.smoothPct = smoothPct_;
  state.dump = wdaDump_;
  state.radialGrid = RadialGridOf(radialOptions_).radii;
  state.validRadii = validRadii;
  const auto& plotBits = radialOptions_.plotBits[0];
  // One entry per grid radius: with 5 radii and 3 plot bits, the last two count as not plotted.
  for (size_t j = 0; j < state.radialGrid.size(); ++j) state.plotted.push_back(j < plotBits.size() && plotBits[j]);
  state.speeds = speedGroups_;
  // The search starts before scan 0 and ends at a negative index, giving one value per selected
  // scan.
  for (int s = cellData_->NextSelectedScan(-1); s >= 0; s = cellData_->NextSelectedScan(s))
    state.omegaSqTs.push_back(cellData_->ScanAt(s)->params.w2t);
  state.scansTaken = numScansTaken_;
  // A negative count becomes 0 before the cast, which would otherwise make it huge. With nPoints_
  // 500 and 400 grid values, 400 are copied.
  const auto gridPoints = std::min(tables_->rGrid.size(), static_cast<size_t>(std::max(nPoints_, 0)));
  state.rGrid.assign(tables_->rGrid.begin(), tables_->rGrid.begin() + static_cast<std::ptrdiff_t>(gridPoints));
  state.gridScans = gridScans_;
  state.avgPointsMinus = radialOptions_.avgPointsMinus;
  state.avgPointsPlus = radialOptions_.avgPointsPlus;
  return state;
}

}  // namespace brunvel
