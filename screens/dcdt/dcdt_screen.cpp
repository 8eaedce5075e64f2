// The dc/dt screen's run, its settings and its two computations' inputs and results.
#include "screens/dcdt/dcdt_screen.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include <fmt/printf.h>

#include "core/dcdt/dcdt_arrays.h"
#include "core/dcdt/dcdt_compute.h"
#include "core/dcdt/sstar_interpolation.h"
#include "files/cell_data_file_format.h"
#include "files/control/bit_set_text.h"
#include "screens/dcdt/sstar_grid_texts.h"
#include "screens/dcdt/wda_radial_points.h"
#include "screens/preprocessor/scan_selection.h"

namespace brunvel {

namespace {

RadialPointList RadialGridOf(const PlotOptionsBlock& options) {
  return RadialPointsOf({options.WDARadius0, options.WDARadius1, options.WDARadiusInc});
}

}  // namespace

DcdtScreen::DcdtScreen(const PlotOptionsBlock& settings) {
  PlotOptionsBlock::CopyFrom(options, settings);
  logBase10 = options.dcdtLogBase10;
  doWide = options.dcdtDoWide ? 1 : 0;
  interpolate = options.dcdtDoInterpolation;
}

void DcdtScreen::ResultsRelease() { DcdtArraysFree(); }

int DcdtScreen::WavelengthColumns() const {
  return run != nullptr && run->IsMultiWavelength() ? run->WavelengthCount() : 1;
}

std::vector<int> DcdtScreen::SelectedColumns() const {
  std::vector<int> columns;
  for (size_t w = 0; w < wavelengthMask.size(); ++w)
    if (wavelengthMask[w]) columns.push_back(static_cast<int>(w));
  return columns;
}

std::string DcdtScreen::RunTitle() const {
  if (run == nullptr) return {};
  const auto& descr = run->title.descr;
  return std::string(descr, strnlen(descr, sizeof descr));
}

int DcdtScreen::RunTake(int code, std::shared_ptr<CellScanData2> read, bool keepWavelengths) {
  std::vector<ColumnPair> remembered;
  const bool remember = keepWavelengths && run != nullptr;
  if (remember) run->WavelengthsFromMask(wavelengthMask, remembered);
  if (code != 0 || read == nullptr) return code != 0 ? code : -1;
  if ((read->cellInfo.flags & kCellEquilibrium) != 0) return kDcdtReadEquilibrium;
  run = std::move(read);
  const CellInfo& info = run->cellInfo;
  // Every run is analysed with its own solvent values until the advanced
  // settings change them.
  SolventSet(info.viscRatio, info.density, info.psv, kWaterCompressibility);
  flotation = flotationChoice == 0 || flotationChoice == 1 ? flotationChoice : (info.flotation != 0 ? 1 : 0);
  switch (info.dataType) {
    case 'E':
    case 'P':
      concUnits = "fringes";
      break;
    case 'F':
      concUnits = "fluorescence units";
      break;
    case 'I':
    case 'R':
      concUnits = "A.U.";
      break;
    default:
      concUnits.clear();
  }
  const int columns = WavelengthColumns();
  wavelengthMask.assign(static_cast<size_t>(columns), false);
  if (remember)
    run->WavelengthMaskFromPairs(wavelengthMask, static_cast<int>(remembered.size()), remembered);
  else
    wavelengthMask[static_cast<size_t>(columns / 2)] = true;
  return 0;
}

void DcdtScreen::SolventSet(double viscosity, double solventDensity, double partialSpecificVolume,
                            double compressibilityValue) {
  viscosityRatio = viscosity;
  density = solventDensity;
  vbar = partialSpecificVolume;
  compressibility = compressibilityValue;
  sStarFactor = SStarCorrectionFactor(viscosityRatio, vbar, density);
}

bool DcdtScreen::MultiSpeedQuestion() const {
  return doWide == 0 && run != nullptr && CellInfoStageCount(run->cellInfo) >= 2;
}

void DcdtScreen::DefaultScansChoose(int stage) {
  defaultStage_ = stage;
  const int scanCount = run->ScanCount();
  std::vector<bool> bad(static_cast<size_t>(scanCount));
  for (int s = 0; s < scanCount; ++s) bad[static_cast<size_t>(s)] = run->ScanAt(s)->badScan;
  if (doWide != 0) {
    run->SelectionClear();
    run->ScanRangeSelect(0, scanCount - 1);
    for (int s = 0; s < scanCount; ++s)
      if (bad[static_cast<size_t>(s)]) run->ScanDeselect(s);
  } else if (const auto chosen = MiddleScans(StageScansForDcdt(run->cellInfo, stage, scanCount), bad)) {
    run->SelectionClear();
    for (const int s : *chosen) run->ScanRangeSelect(s, s);
  }
}

void DcdtScreen::AnalysisReset() {
  // The s* step is the automatic one for every file: a step the user typed
  // belonged to the run it was typed for.
  nPoints = options.nDcdtRGridPoints;
  avgGrid = {0, options.nDcdtSGridPoints - 1};
  ds = 0;
  userChoseDeltaS = false;
  xAvgRange = {NO_VALUE, NO_VALUE};
  averagedRange_ = {NO_VALUE, NO_VALUE};
  dcdt0 = 0;
}

double DcdtScreen::SmoothPctDefault() const {
  return doWide != 0 && options.dcdtSmoothingPercent != NO_VALUE ? options.dcdtSmoothingPercent : 0.0;
}

int DcdtScreen::SmoothingApply(double percent) {
  smoothPct = SmoothingPercentBounded(percent);
  const int n = SmoothingWindow(percent, doWide != 0, options.nDcdtSGridPoints);
  if (doWide == 0) smoothScans = n;
  return n;
}

DcdtJobInput DcdtScreen::DcdtJobInputOf(const std::string& cellDataPath) {
  const int scanCount = std::min(run->ScanCount(), kDcdtScanRows);
  scanNumbers.clear();
  for (int s = run->NextSelectedScan(-1); s >= 0 && s < scanCount; s = run->NextSelectedScan(s))
    scanNumbers.push_back(static_cast<int16_t>(run->ScanNumber(s)));
  DcdtJobInput input;
  input.records.cellDataPath = cellDataPath;
  input.records.runDescription = RunTitle();
  input.records.doWide = doWide;
  input.records.flotation = flotation;
  input.records.nSGridPoints = options.nDcdtSGridPoints;
  input.records.nRadialPoints = static_cast<int32_t>(RadialGridOf(options).radii.size());
  input.records.listingSwitches = options.dumpDcdtData;
  input.records.sStarFactor = sStarFactor;
  input.run = run;
  input.wavelengths = wavelengthMask;
  input.doWide = doWide;
  input.flotation = flotation;
  input.nPoints = nPoints;
  input.ds = userChoseDeltaS ? ds : 0;
  input.sStarFactor = sStarFactor;
  input.tables = std::make_shared<DcdtTables>(WavelengthColumns(), nPoints);
  return input;
}

DcdtDoneView DcdtScreen::DcdtResultTake(const DcdtJobResult& result) {
  dcdtResult = result;
  numScansTaken = result.scansUsed;
  if (result.gridScans != nullptr) gridScans_ = result.gridScans;
  DcdtDoneView view;
  const double step = result.sStarGridStep * kSvedbergsPerSecond;
  view.sStarStep = fmt::sprintf("%g", step);
  view.maxSStar = MaxSStarText(result.sGridPoints, step);
  int first = 0, last = 0;
  run->SelectedScanBounds(first, last);
  const float w1 = run->ScanAt(first)->params.w2t, w2 = run->ScanAt(last)->params.w2t;
  view.firstScanSpan = fmt::sprintf("Scan %d  %.4e", run->ScanNumber(first), static_cast<double>(w1));
  view.lastScanSpan = fmt::sprintf("Scan %d  %.4e", run->ScanNumber(last), static_cast<double>(w2));
  view.maxMolarMass = MaxMolarMassText(w1, w2, run->ScanAt(first)->params.speedRpm);
  wtAvgCp_.assign(static_cast<size_t>(WavelengthColumns()), {});
  wtAvgCo_ = wtAvgCp_;
  return view;
}

void DcdtScreen::SpeedGroupsSet(int32_t speedTolerance) {
  const auto& rpms = dcdtResult.tables->rpms;
  const std::vector<int32_t> speeds(
      rpms.begin(),
      rpms.begin() + std::clamp<std::ptrdiff_t>(numScansTaken, 0, static_cast<std::ptrdiff_t>(rpms.size())));
  const CellInfo& info = run->cellInfo;
  speedGroups = SpeedGroupsOf(speeds, CellInfoStageCount(info), info.speedForScans[0], speedTolerance);
}

WdaJobPlan DcdtScreen::WdaJobInputOf(const std::string& cellDataPath, int32_t speedTolerance) {
  WdaJobPlan plan;
  if (speedGroups.empty()) SpeedGroupsSet(speedTolerance);
  const RadialPointList points = RadialGridOf(options);
  if (points.overLimit)
    plan.notes.push_back({"The WDA radial grid has more than 200 points; only the first 200 are analyzed.", true});
  const CellInfo& info = run->cellInfo;
  std::vector<double> menisci, bases;
  for (size_t i = 0; i < speedGroups.size() && i < static_cast<size_t>(CellInfo::kMaxSpeeds); ++i) {
    menisci.push_back(info.xMeniscus[i]);
    bases.push_back(info.xCellBase[i]);
  }
  const RadialPointValidity validity = RadialPointsValidate(menisci, bases, points.radii, options.wdaMarginMeniscus,
                                                            options.wdaMarginBase, options.WDARadius1);
  if (validity.count >= 0) {
    radialInvalid.assign(validity.coreRadii.size(), false);
    for (size_t j = 0; j < validity.coreRadii.size(); ++j) radialInvalid[j] = validity.coreRadii[j] < 0;
  }
  if (validity.count < 0) {
    const size_t group = static_cast<size_t>(validity.groupWithoutMeniscus);
    plan.refusal = fmt::sprintf(
        "For multi-speed data, you must select a meniscus for every speed.\nThe meniscus at speed %d (%d rpm) has "
        "not been located.",
        validity.groupWithoutMeniscus + 1, speedGroups[group].rpm);
    return plan;
  }
  if (validity.count == 0) {
    plan.refusal = fmt::sprintf(
        "There were no valid radial points to analyze.\nValid radial points are between meniscus + %.2f and base - "
        "%.2f",
        options.wdaMarginMeniscus, options.wdaMarginBase);
    return plan;
  }
  if (flotation != 0 && std::any_of(bases.begin(), bases.end(), [](double b) { return b < 0; })) {
    plan.refusal = "For a flotation experiment, you need to select the cell base for every speed";
    return plan;
  }
  if (dcdtResult.tables != nullptr && dcdtResult.tables->omegaSqTs[0] == 0)
    plan.notes.push_back(
        {"Warning: scan 1 has w^2t = 0.\n\nThis scan should be removed from the .abr file for the Wide Distribution "
         "Analysis",
         false});
  WdaJobInput input;
  WdaRunState& state = input.records;
  state.cellDataPath = cellDataPath;
  state.runDescription = RunTitle();
  state.wavelengthColumns = WavelengthColumns();
  state.flotation = flotation != 0;
  state.interpolate = interpolate;
  state.sStarFactor = sStarFactor;
  state.viscosityRatio = viscosityRatio;
  state.density = density;
  state.vbar = vbar;
  state.semUnsmoothed = options.dcdtUseUnsmoothed;
  state.plateauIterations = options.nPlateauIterations;
  state.smoothPct = smoothPct;
  state.dump = wdaDump;
  state.radialGrid = points.radii;
  state.validRadii = validity.coreRadii;
  const auto& plotBits = options.plotBits[0];
  for (size_t j = 0; j < state.radialGrid.size(); ++j) state.plotted.push_back(j < plotBits.size() && plotBits[j]);
  state.speeds = speedGroups;
  for (int s = run->NextSelectedScan(-1); s >= 0; s = run->NextSelectedScan(s))
    state.omegaSqTs.push_back(run->ScanAt(s)->params.w2t);
  state.scansTaken = numScansTaken;
  if (dcdtResult.tables != nullptr) {
    const auto& rGrid = dcdtResult.tables->rGrid;
    const auto gridPoints = std::min(rGrid.size(), static_cast<size_t>(std::max(nPoints, 0)));
    state.rGrid.assign(rGrid.begin(), rGrid.begin() + static_cast<std::ptrdiff_t>(gridPoints));
  }
  state.gridScans = gridScans_;
  state.avgPointsMinus = options.avgPointsMinus;
  state.avgPointsPlus = options.avgPointsPlus;
  input.run = run;
  input.wavelengths = wavelengthMask;
  input.menisci = std::move(menisci);
  input.bases = std::move(bases);
  input.scanNumbers = scanNumbers;
  plan.input = std::move(input);
  return plan;
}

DcdtControlValues DcdtScreen::ControlValuesOf(const std::string& experimentPath, const std::string& cellDataPath,
                                              double typedSmoothPct, bool logPlot) const {
  DcdtControlValues v;
  v.experimentPath = experimentPath;
  v.cellDataFile = cellDataPath;
  v.smoothPct = typedSmoothPct;
  v.doWide = doWide != 0;
  v.interpolate = interpolate;
  v.flotation = flotation != 0;
  v.logPlot = logPlot;
  v.logBase10 = logBase10;
  v.ds = ds;
  v.userChoseDeltaS = userChoseDeltaS;
  v.dcdt0 = dcdt0;
  v.xAvgRange0 = xAvgRange[0];
  v.xAvgRange1 = xAvgRange[1];
  const RadialPointList points = RadialGridOf(options);
  v.nRadialPoints = static_cast<int32_t>(std::min<size_t>(points.radii.size(), kDcdtControlRadii));
  const auto& plotBits = options.plotBits[0];
  for (size_t i = 0; i < static_cast<size_t>(kDcdtControlRadii); ++i) {
    const bool inGrid = i < static_cast<size_t>(v.nRadialPoints);
    v.radialPoints[i] = inGrid ? points.radii[i] : 0;
    v.radialPlotOn[i] = inGrid && i < plotBits.size() && plotBits[i];
  }
  v.numScansTaken = numScansTaken;
  std::vector<uint32_t> mask;
  if (run != nullptr) run->SelectionToMask(mask);
  v.scansToFit = BitSetToText(numScansTaken, mask);
  return v;
}

bool DcdtScreen::ScanChoiceApply(const ScanSelection& selection) {
  CellInfo& info = run->cellInfo;
  const int count = run->ScanCount();
  std::vector<bool> chosen(static_cast<size_t>(count)), badBefore(static_cast<size_t>(count)),
      bad(static_cast<size_t>(count));
  for (int s = 0; s < count; ++s) {
    chosen[static_cast<size_t>(s)] = selection.IsSelected(s);
    badBefore[static_cast<size_t>(s)] = info.badScanSet.contains(static_cast<int16_t>(s));
    bad[static_cast<size_t>(s)] = selection.badScans.contains(static_cast<int16_t>(s));
  }
  const auto taken = ScanChoiceTake(std::move(chosen), badBefore, doWide == 0);
  if (taken) {
    run->SelectionSet(*taken);
  } else if (const auto middle = MiddleScans(StageScansForDcdt(info, defaultStage_, count), bad)) {
    run->SelectionClear();
    for (const int s : *middle) run->ScanRangeSelect(s, s);
  }
  // The marks hold while the screen has the run; the file keeps its own.
  info.badScanSet = selection.badScans;
  run->BadScanFlagsUpdate();
  return taken.has_value();
}

}  // namespace brunvel
