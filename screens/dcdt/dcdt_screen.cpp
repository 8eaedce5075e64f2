// The dc/dt screen's run, its settings and its two computations' inputs and results.
#include "screens/dcdt/dcdt_screen.h"

#include <algorithm>
#include <cmath>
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

// The grid is worked out again from the three radius settings on each call instead of being
// stored. The dc/dt input, the WDA input, the control file values and the stored-choice check
// therefore index the same radii, as long as the settings do not change between them.
RadialPointList RadialGridOf(const PlotOptionsBlock& options) {
  return RadialPointsOf({options.WDARadius0, options.WDARadius1, options.WDARadiusInc});
}

}  // namespace

// The mode, logarithm base and interpolation start from the settings but live on in fields of
// their own. ModeSet and the other setters change those fields and leave options_ alone, so later
// code must read doWide_ and not options_.dcdtDoWide.
DcdtScreen::DcdtScreen(const PlotOptionsBlock& settings) {
  PlotOptionsBlock::CopyFrom(options_, settings);
  logBase10_ = options_.dcdtLogBase10;
  doWide_ = options_.dcdtDoWide ? 1 : 0;
  interpolate_ = options_.dcdtDoInterpolation;
}

void DcdtScreen::ResultsRelease() { DcdtArraysFree(); }

// Without a run, or with a run of a single wavelength, the answer is 1 and not 0, so masks and
// result lists sized by it have at least one column.
int DcdtScreen::WavelengthColumns() const {
  return run_ != nullptr && run_->IsMultiWavelength() ? run_->WavelengthCount() : 1;
}

std::vector<int> DcdtScreen::SelectedColumns() const {
  std::vector<int> columns;
  for (size_t w = 0; w < wavelengthMask_.size(); ++w)
    if (wavelengthMask_[w]) columns.push_back(static_cast<int>(w));
  return columns;
}

std::string DcdtScreen::RunTitle() const {
  if (run_ == nullptr) return {};
  const auto& descr = run_->title.descr;
  // The bounded length stops at the end of the array, so a title that fills descr without a
  // closing zero is still read within its bounds.
  return std::string(descr, strnlen(descr, sizeof descr));
}

// A read is checked before anything of the screen changes: on a refusal the former run, its mask
// and its solvent stay in use. Once the run is taken, the solvent, flotation, units and mask are
// set from it, but no scans are chosen and the analysis is not reset; DefaultScansChoose and
// AnalysisReset do that.
int DcdtScreen::RunTake(int code, std::shared_ptr<CellScanData2> read, bool keepWavelengths) {
  std::vector<ColumnPair> remembered;
  const bool remember = keepWavelengths && run_ != nullptr;
  // The choice is kept as wavelength pairs, not as column numbers, because the next run may have
  // other columns. It has to be taken here, while run_ is still the run that wavelengthMask_
  // describes.
  if (remember) run_->WavelengthsFromMask(wavelengthMask_, remembered);
  if (code != 0 || read == nullptr) return code != 0 ? code : -1;
  if ((read->cellInfo.flags & kCellEquilibrium) != 0) return kDcdtReadEquilibrium;
  run_ = std::move(read);
  const CellInfo& info = run_->cellInfo;
  // Every run is analysed with its own solvent values until the advanced
  // settings change them.
  const DcdtSolvent solvent = RunSolventValues();
  SolventSet(solvent.viscosityRatio, solvent.density, solvent.vbar, kWaterCompressibility);
  // A tick made by the user (0 or 1) outranks the run's own flag; the initial -1 lets the run
  // decide. The choice is not cleared here, so it also holds for the reads that follow.
  flotation_ = flotationChoice_ == 0 || flotationChoice_ == 1 ? flotationChoice_ : (info.flotation != 0 ? 1 : 0);
  switch (info.dataType) {
    case 'E':
    case 'P':
      concUnits_ = "fringes";
      break;
    case 'F':
      concUnits_ = "fluorescence units";
      break;
    case 'I':
    case 'R':
      concUnits_ = "A.U.";
      break;
    default:
      concUnits_.clear();
  }
  const int columns = WavelengthColumns();
  wavelengthMask_.assign(static_cast<size_t>(columns), false);
  if (remember)
    run_->WavelengthMaskFromPairs(wavelengthMask_, static_cast<int>(remembered.size()), remembered);
  else
    wavelengthMask_[static_cast<size_t>(columns / 2)] = true;
  return 0;
}

DcdtSolvent DcdtScreen::RunSolventValues() const {
  if (run_ == nullptr) return {};
  const CellInfo& info = run_->cellInfo;
  return {info.viscRatio, info.density, info.psv};
}

void DcdtScreen::SolventSet(double viscosity, double solventDensity, double partialSpecificVolume,
                            double compressibilityValue) {
  viscosityRatio_ = viscosity;
  density_ = solventDensity;
  vbar_ = partialSpecificVolume;
  compressibility_ = compressibilityValue;
  // The s* correction depends on viscosity, vbar and density, so it is renewed whenever they are
  // set here. Both job inputs copy the factor, which means a changed solvent reaches results when
  // a new job is built.
  sStarFactor_ = SStarCorrectionFactor(viscosityRatio_, vbar_, density_);
}

bool DcdtScreen::MultiSpeedQuestion() const {
  return doWide_ == 0 && run_ != nullptr && CellInfoStageCount(run_->cellInfo) >= 2;
}

// Needs a loaded run. The stage is remembered in WDA mode too, because AnalysedStage and the
// fallback in ScanChoiceApply read it later, possibly after the mode has changed.
void DcdtScreen::DefaultScansChoose(int stage) {
  defaultStage_ = stage;
  const int scanCount = run_->ScanCount();
  const std::vector<bool> bad = BadScans();
  if (doWide_ != 0) {
    // Selecting the whole run first and then dropping the bad scans leaves exactly the good ones.
    // In the dc/dt branch the selection is cleared after MiddleScans has given a choice, so a run
    // too short for one keeps the selection it has.
    run_->SelectionClear();
    run_->ScanRangeSelect(0, scanCount - 1);
    for (int s = 0; s < scanCount; ++s)
      if (bad[static_cast<size_t>(s)]) run_->ScanDeselect(s);
  } else if (const auto chosen = MiddleScans(StageScansForDcdt(run_->cellInfo, stage, scanCount), bad)) {
    run_->SelectionClear();
    for (const int s : *chosen) run_->ScanRangeSelect(s, s);
  }
}

void DcdtScreen::AnalysisReset() {
  // The s* step is the automatic one for every file: a step the user typed
  // belonged to the run it was typed for.
  nPoints_ = options_.nDcdtRGridPoints;
  avgGrid_ = {0, options_.nDcdtSGridPoints - 1};
  ds_ = 0;
  userChoseDeltaS_ = false;
  AvgRangeClear();
  // This range is what ControlValuesOf stores while the current range is incomplete. Left in
  // place, it would carry the averages' limits of the former file into the control file of the new
  // one.
  averagedRange_ = {NO_VALUE, NO_VALUE};
  dcdt0_ = 0;
}

double DcdtScreen::SmoothPctDefault() const {
  // The configured percent applies to the WDA alone. In dc/dt mode, or when the setting holds
  // NO_VALUE, the default is 0.
  return doWide_ != 0 && options_.dcdtSmoothingPercent != NO_VALUE ? options_.dcdtSmoothingPercent : 0.0;
}

double DcdtScreen::SmoothPctReset() {
  smoothPct_ = SmoothPctDefault();
  return smoothPct_;
}

void DcdtScreen::AveragingPointsSet(int minus, int plus) {
  options_.avgPointsMinus = minus;
  options_.avgPointsPlus = plus;
}

void DcdtScreen::SStarStepSet(double seconds) {
  ds_ = seconds;
  // A step of 0 means automatic, so entering 0 also withdraws a step typed earlier. DcdtJobInputOf
  // goes by this flag when it decides whether to pass the step on.
  userChoseDeltaS_ = seconds != 0;
}

// The lists may differ in length. With computed = 1,0,1 and plotted = 1,1, the plot bits become
// 1,0,0: the second point is not computed and the third has no plot entry. The compute bits do not
// shrink, so points beyond the end of computed keep their former bits.
void DcdtScreen::RadialPointsSet(const std::vector<bool>& computed, const std::vector<bool>& plotted) {
  RadialPointBits& compute = options_.computeBits[0];
  RadialPointBits& plot = options_.plotBits[0];
  compute.resize(std::max(compute.size(), computed.size()));
  plot.resize(compute.size());
  for (size_t i = 0; i < computed.size(); ++i) {
    compute[i] = computed[i];
    plot[i] = computed[i] && i < plotted.size() && plotted[i];
  }
}

int DcdtScreen::SmoothingApply(double percent) {
  smoothPct_ = SmoothingPercentBounded(percent);
  const int n = SmoothingWindow(percent, doWide_ != 0, options_.nDcdtSGridPoints);
  // The window counts scans in dc/dt mode and grid points in WDA mode, so a WDA window must not
  // overwrite the scan count. The WDA input carries the percent instead.
  if (doWide_ == 0) smoothScans_ = n;
  return n;
}

// Gathers the input from the present selection and settings, so both must be final before the
// call. It also refills scanNumbers_, which WdaJobInputOf later hands to the WDA; that order keeps
// the two jobs on the same scan numbers.
DcdtJobInput DcdtScreen::DcdtJobInputOf(const std::string& cellDataPath) {
  const int scanCount = std::min(run_->ScanCount(), kDcdtScanRows);
  scanNumbers_.clear();
  // The walk goes over scan indices, starting from -1 to find the first selected one, while the
  // list stores the scans' own numbers. Scans at or beyond the kDcdtScanRows limit are left out.
  for (int s = run_->NextSelectedScan(-1); s >= 0 && s < scanCount; s = run_->NextSelectedScan(s))
    scanNumbers_.push_back(static_cast<int16_t>(run_->ScanNumber(s)));
  DcdtJobInput input;
  input.records.cellDataPath = cellDataPath;
  input.records.runDescription = RunTitle();
  input.records.doWide = doWide_;
  input.records.flotation = flotation_;
  input.records.nSGridPoints = options_.nDcdtSGridPoints;
  input.records.nRadialPoints = static_cast<int32_t>(RadialGridOf(options_).radii.size());
  input.records.listingSwitches = options_.dumpDcdtData;
  input.records.sStarFactor = sStarFactor_;
  input.run = run_;
  input.wavelengths = wavelengthMask_;
  input.nPoints = nPoints_;
  // 0 asks for the automatic step.
  input.ds = userChoseDeltaS_ ? ds_ : 0;
  // A new set of tables is made for each input, so this job does not share the tables held by the
  // last result. Their size follows the wavelength columns and nPoints_.
  input.tables = std::make_shared<DcdtTables>(WavelengthColumns(), nPoints_);
  return input;
}

DcdtDoneView DcdtScreen::DcdtResultTake(const DcdtJobResult& result) {
  dcdtResult_ = result;
  numScansTaken_ = result.scansUsed;
  // A result without grid scans leaves the earlier ones in place, and WdaJobInputOf passes on
  // whatever is held here.
  if (result.gridScans != nullptr) gridScans_ = result.gridScans;
  DcdtDoneView view;
  // The grid step is in seconds and is shown in Svedberg: 1e-14 s becomes 0.1.
  const double step = result.sStarGridStep * kSvedbergsPerSecond;
  view.sStarStep = fmt::sprintf("%g", step);
  view.maxSStar = MaxSStarText(result.sGridPoints, step);
  int first = 0, last = 0;
  // The bounds come from the run's current selection, not from the result. The texts describe the
  // computation only if the selection has not changed since its input was built.
  run_->SelectedScanBounds(first, last);
  const float w1 = run_->ScanAt(first)->params.w2t, w2 = run_->ScanAt(last)->params.w2t;
  view.firstScanSpan = fmt::sprintf("Scan %d  %.4e", run_->ScanNumber(first), static_cast<double>(w1));
  view.lastScanSpan = fmt::sprintf("Scan %d  %.4e", run_->ScanNumber(last), static_cast<double>(w2));
  view.maxMolarMass = MaxMolarMassText(w1, w2, run_->ScanAt(first)->params.speedRpm);
  // The old weight averages belong to the former curves, so they are replaced by empty records,
  // one for each wavelength column. WtAvgCp and WtAvgCo index these lists with a bounds check and
  // would throw on a list that is too short.
  wtAvgCp_.assign(static_cast<size_t>(WavelengthColumns()), {});
  wtAvgCo_ = wtAvgCp_;
  return view;
}

void DcdtScreen::DcdtFailureTake(const DcdtJobResult& result) {
  dcdtResult_ = result;
  numScansTaken_ = result.scansUsed;
}

// Needs a dc/dt result with tables. The count of taken scans is held between 0 and the length of
// the speed table, so the copied range stays inside it. The first stage's speed is passed for a
// run that has a single stage.
void DcdtScreen::SpeedGroupsSet(int32_t speedTolerance) {
  const auto& rpms = dcdtResult_.tables->rpms;
  const std::vector<int32_t> speeds(
      rpms.begin(),
      rpms.begin() + std::clamp<std::ptrdiff_t>(numScansTaken_, 0, static_cast<std::ptrdiff_t>(rpms.size())));
  const CellInfo& info = run_->cellInfo;
  speedGroups_ = SpeedGroupsOf(speeds, CellInfoStageCount(info), info.speedForScans[0], speedTolerance);
}

// Builds either an input or a refusal. The checks run in order: a missing meniscus, no valid
// radius, then a missing cell base for flotation. Notes do not stop the job and may accompany a
// refusal. Speed groups already held are reused; with none held, they are made here, which needs
// the tables of a dc/dt result.
WdaJobPlan DcdtScreen::WdaJobInputOf(const std::string& cellDataPath, int32_t speedTolerance) {
  WdaJobPlan plan;
  if (speedGroups_.empty()) SpeedGroupsSet(speedTolerance);
  const RadialPointList points = RadialGridOf(options_);
  if (points.overLimit)
    plan.notes.push_back({"The WDA radial grid has more than 200 points; only the first 200 are analyzed.", true});
  const CellInfo& info = run_->cellInfo;
  std::vector<double> menisci, bases;
  // Group i takes meniscus i and base i of the run. There can be more groups than the run has
  // places for them, so the limit keeps the index inside both arrays.
  for (size_t i = 0; i < speedGroups_.size() && i < static_cast<size_t>(CellInfo::kMaxSpeeds); ++i) {
    menisci.push_back(info.xMeniscus[i]);
    bases.push_back(info.xCellBase[i]);
  }
  const RadialPointValidity validity = RadialPointsValidate(menisci, bases, points.radii, options_.wdaMarginMeniscus,
                                                            options_.wdaMarginBase, options_.WDARadius1);
  // A negative count reports a speed without a meniscus, and the former marks then stay. With a
  // count of 0 the marks are still renewed before the refusal below, so the radial point panel can
  // show which points lie outside. A negative core radius stands for an invalid point.
  if (validity.count >= 0) {
    radialInvalid_.assign(validity.coreRadii.size(), false);
    for (size_t j = 0; j < validity.coreRadii.size(); ++j) radialInvalid_[j] = validity.coreRadii[j] < 0;
  }
  if (validity.count < 0) {
    const size_t group = static_cast<size_t>(validity.groupWithoutMeniscus);
    plan.refusal = fmt::sprintf(
        "For multi-speed data, you must select a meniscus for every speed.\nThe meniscus at speed %d (%d rpm) has "
        "not been located.",
        validity.groupWithoutMeniscus + 1, speedGroups_[group].rpm);
    return plan;
  }
  if (validity.count == 0) {
    plan.refusal = fmt::sprintf(
        "There were no valid radial points to analyze.\nValid radial points are between meniscus + %.2f and base - "
        "%.2f",
        options_.wdaMarginMeniscus, options_.wdaMarginBase);
    return plan;
  }
  // A negative base means that none was selected for that speed. This blocks a flotation run only;
  // a sedimentation run goes ahead without it.
  if (flotation_ != 0 && std::any_of(bases.begin(), bases.end(), [](double b) { return b < 0; })) {
    plan.refusal = "For a flotation experiment, you need to select the cell base for every speed";
    return plan;
  }
  // Apparent s* is ln(r / meniscus) divided by w^2t, so a scan with w^2t = 0 has no finite s*. The
  // job is still offered, with this message.
  if (dcdtResult_.tables != nullptr && dcdtResult_.tables->omegaSqTs[0] == 0)
    plan.notes.push_back(
        {"Warning: scan 1 has w^2t = 0.\n\nThis scan should be removed from the .abr file for the Wide Distribution "
         "Analysis",
         false});
  WdaJobInput input;
  WdaRunState& state = input.records;
  state.cellDataPath = cellDataPath;
  state.runDescription = RunTitle();
  state.wavelengthColumns = WavelengthColumns();
  state.flotation = flotation_ != 0;
  state.interpolate = interpolate_;
  state.sStarFactor = sStarFactor_;
  state.viscosityRatio = viscosityRatio_;
  state.density = density_;
  state.vbar = vbar_;
  state.semUnsmoothed = options_.dcdtUseUnsmoothed;
  state.plateauIterations = options_.nPlateauIterations;
  state.smoothPct = smoothPct_;
  state.dump = wdaDump_;
  state.radialGrid = points.radii;
  // This list runs parallel to radialGrid, with negative entries for the points outside, so an
  // index means the same radial point in both.
  state.validRadii = validity.coreRadii;
  const auto& plotBits = options_.plotBits[0];
  // The plot bits may be shorter than the grid; points beyond their end count as not plotted,
  // which gives one flag per grid radius.
  for (size_t j = 0; j < state.radialGrid.size(); ++j) state.plotted.push_back(j < plotBits.size() && plotBits[j]);
  state.speeds = speedGroups_;
  for (int s = run_->NextSelectedScan(-1); s >= 0; s = run_->NextSelectedScan(s))
    state.omegaSqTs.push_back(run_->ScanAt(s)->params.w2t);
  state.scansTaken = numScansTaken_;
  if (dcdtResult_.tables != nullptr) {
    const auto& rGrid = dcdtResult_.tables->rGrid;
    // Only the first nPoints_ radii are copied, or fewer if the table is shorter. The inner max
    // matters because a negative count cast to size_t would turn into a huge number and let the
    // whole table through.
    const auto gridPoints = std::min(rGrid.size(), static_cast<size_t>(std::max(nPoints_, 0)));
    state.rGrid.assign(rGrid.begin(), rGrid.begin() + static_cast<std::ptrdiff_t>(gridPoints));
  }
  state.gridScans = gridScans_;
  state.avgPointsMinus = options_.avgPointsMinus;
  state.avgPointsPlus = options_.avgPointsPlus;
  input.run = run_;
  input.wavelengths = wavelengthMask_;
  input.menisci = std::move(menisci);
  input.bases = std::move(bases);
  input.scanNumbers = scanNumbers_;
  // The input is set here, after the last refusal, so its presence tells the caller that the job
  // can start.
  plan.input = std::move(input);
  return plan;
}

// Works without a loaded run too: the scan count is then 0 and the scan mask empty. The smoothing
// percent is stored as typed, not as the bounded value in smoothPct_.
DcdtControlValues DcdtScreen::ControlValuesOf(const std::string& experimentPath, const std::string& cellDataPath,
                                              double typedSmoothPct, bool logPlot) const {
  DcdtControlValues v;
  v.experimentPath = experimentPath;
  v.cellDataFile = cellDataPath;
  v.smoothPct = typedSmoothPct;
  v.doWide = doWide_ != 0;
  v.interpolate = interpolate_;
  v.flotation = flotation_ != 0;
  v.logPlot = logPlot;
  v.logBase10 = logBase10_;
  v.ds = ds_;
  v.userChoseDeltaS = userChoseDeltaS_;
  v.dcdt0 = dcdt0_;
  // While "Averages" waits for a new band, the averages on the screen are
  // still those of the range they were computed over: that range is stored.
  const std::array<double, 2>& range = AvgRangeComplete(xAvgRange_) ? xAvgRange_ : averagedRange_;
  v.xAvgRange0 = range[0];
  v.xAvgRange1 = range[1];
  const RadialPointList points = RadialGridOf(options_);
  v.nRadialPoints = static_cast<int32_t>(std::min<size_t>(points.radii.size(), kDcdtControlRadii));
  const auto& plotBits = options_.plotBits[0];
  // The whole fixed array is written. With a grid of 3 radii, entries 0 to 2 hold them and the
  // rest become 0 and not plotted; a longer grid is cut at kDcdtControlRadii.
  for (size_t i = 0; i < static_cast<size_t>(kDcdtControlRadii); ++i) {
    const bool inGrid = i < static_cast<size_t>(v.nRadialPoints);
    v.radialPoints[i] = inGrid ? points.radii[i] : 0;
    v.radialPlotOn[i] = inGrid && i < plotBits.size() && plotBits[i];
  }
  // The choice over every scan of the run, so that a read can put it back.
  v.numScansTaken = run_ != nullptr ? run_->ScanCount() : 0;
  std::vector<uint32_t> mask;
  if (run_ != nullptr) run_->SelectionToMask(mask);
  v.scansToFit = BitSetToText(v.numScansTaken, mask);
  return v;
}

int DcdtScreen::AnalysedStage() const {
  if (doWide_ != 0 || run_ == nullptr) return -1;
  const int stages = CellInfoStageCount(run_->cellInfo);
  // A default stage that is not a stage of the run gives -1. With 3 stages, stage 1 is returned as
  // 1, while 20, which stands for the whole run, becomes -1 and lifts the one-speed restriction.
  return stages >= 2 && defaultStage_ >= 0 && defaultStage_ < stages ? defaultStage_ : -1;
}

void DcdtScreen::ScanChoiceOpen(ScanSelection& selection, std::vector<uint32_t>& words, int32_t speedTolerance) {
  CellInfo& info = run_->cellInfo;
  // The words are filled before the span over them is made, because filling may resize the vector.
  // The caller must keep the vector alive and at this size while the selection works on it.
  run_->SelectionToMask(words);
  selection.Init(*run_, doWide_ != 0 ? ScanSelection::kAllSets : 0, std::span<uint32_t>(words), info.badScanSet,
                 (info.flags & kCellEquilibrium) != 0, &run_->blankInfo, speedTolerance);
  const int stage = AnalysedStage();
  if (stage < 0) return;
  // The dialog finds its speed sets from the scans' speeds; the stage's first
  // scan tells which of them is the stage.
  const int first = StageScansForDcdt(info, stage, run_->ScanCount()).first;
  // The speed set whose index range holds the stage's first scan becomes the active one. If none
  // holds it, the set chosen by Init stays active.
  for (int set = 0; set < selection.setCount; ++set) {
    const auto k = static_cast<size_t>(set);
    if (selection.firstIndex[k] <= first && first <= selection.lastIndex[k]) selection.activeSet = set;
  }
}

std::string DcdtScreen::OtherSpeedsRefusal(const std::vector<bool>& chosen) const {
  // In WDA mode, or for a run of one stage, this is -1. No other stages are then reported and the
  // choice passes, so the speed table below is not read with index -1.
  const int stage = AnalysedStage();
  const std::vector<int> others = OtherStagesChosen(run_->cellInfo, stage, chosen);
  if (others.empty()) return {};
  std::vector<int32_t> rpms;
  for (const int k : others) rpms.push_back(run_->cellInfo.speedForScans[k]);
  return OtherSpeedsRefusalText(run_->cellInfo.speedForScans[stage], rpms);
}

// The refusal is tested before the run is touched, so a refused choice leaves both the selection
// and the bad marks as they were. After that the selection is set first and the new marks are
// stored last.
DcdtScreen::ScanChoiceOutcome DcdtScreen::ScanChoiceApply(const ScanSelection& selection) {
  CellInfo& info = run_->cellInfo;
  const int count = run_->ScanCount();
  std::vector<bool> chosen(static_cast<size_t>(count)), badBefore(static_cast<size_t>(count)),
      bad(static_cast<size_t>(count)), chosenGood(static_cast<size_t>(count));
  for (int s = 0; s < count; ++s) {
    const auto k = static_cast<size_t>(s);
    chosen[k] = selection.IsSelected(s);
    badBefore[k] = info.badScanSet.contains(static_cast<int16_t>(s));
    bad[k] = selection.badScans.contains(static_cast<int16_t>(s));
    // Scans of another speed count against the choice only if they are good under the dialog's new
    // marks. Marking such a scan bad is therefore enough to avoid the refusal.
    chosenGood[k] = chosen[k] && !bad[k];
  }
  if (std::string refusal = OtherSpeedsRefusal(chosenGood); !refusal.empty()) return {false, std::move(refusal)};
  ScanChoiceOutcome outcome;
  if (const auto taken = ScanChoiceTake(std::move(chosen), badBefore, doWide_ == 0)) {
    run_->SelectionSet(*taken);
  } else {
    outcome.message =
        "You must choose at least 2 scans which are not marked bad.\n\nDefault choice of scans is being restored.";
    // The default is made with the marks just given in the dialog and in the stage chosen on the
    // read, so a scan newly marked bad is not picked again.
    if (const auto middle = MiddleScans(StageScansForDcdt(info, defaultStage_, count), bad)) {
      run_->SelectionClear();
      for (const int s : *middle) run_->ScanRangeSelect(s, s);
    }
  }
  // The marks hold while the screen has the run; the file keeps its own.
  info.badScanSet = selection.badScans;
  // The set has just been replaced, while BadScans reads the flag held by each scan. Without this
  // update later default and stored choices would go by the old marks.
  run_->BadScanFlagsUpdate();
  return outcome;
}

std::vector<bool> DcdtScreen::BadScans() const {
  std::vector<bool> bad(static_cast<size_t>(run_->ScanCount()));
  for (size_t s = 0; s < bad.size(); ++s) bad[s] = run_->ScanAt(static_cast<int>(s))->badScan;
  return bad;
}

// No value means the text does not belong to this run. A stored choice whose scans are all bad
// still gives a list, with nothing set, so callers must look for a good scan themselves. Stored
// 1,1,0 with scan 1 bad gives 1,0,0.
std::optional<std::vector<bool>> DcdtScreen::StoredGoodScans(int count, const std::string& text) const {
  if (count != run_->ScanCount() || text.empty()) return std::nullopt;
  const std::vector<bool> bad = BadScans();
  const std::vector<bool> stored = BitVectorDecode(count, text);
  std::vector<bool> storedGood(stored.size());
  for (size_t s = 0; s < stored.size() && s < bad.size(); ++s) storedGood[s] = stored[s] && !bad[s];
  return storedGood;
}

// Does not use defaultStage_, so it can be asked before a stage is chosen and its answer given to
// DefaultScansChoose.
std::optional<int> DcdtScreen::StoredScansStage(int count, const std::string& text) const {
  const CellInfo& info = run_->cellInfo;
  const int stages = CellInfoStageCount(info);
  const std::optional<std::vector<bool>> good = StoredGoodScans(count, text);
  if (stages < 2 || !good) return std::nullopt;
  for (int k = 0; k < stages; ++k) {
    // With good scans only in stage 1 of 3, stage 0 is passed over because stage 1 holds scans,
    // and stage 1 is returned. Good scans in two stages rule out every stage. The search below is
    // still needed, since a choice without good scans passes this test for each stage.
    if (!OtherStagesChosen(info, k, *good).empty()) continue;
    const StageScans scans = StageScansForDcdt(info, k, count);
    for (int s = std::max(scans.first, 0); s < std::min(scans.end, count); ++s)
      if ((*good)[static_cast<size_t>(s)]) return k;
  }
  return std::nullopt;
}

// The check uses the stage set by DefaultScansChoose, so that has to run first. When the choice is
// not taken, the selection is left untouched.
bool DcdtScreen::StoredScansApply(int count, const std::string& text) {
  const std::optional<std::vector<bool>> storedGood = StoredGoodScans(count, text);
  if (!storedGood || !OtherSpeedsRefusal(*storedGood).empty()) return false;
  const std::vector<bool> bad = BadScans();
  const std::vector<bool> stored = BitVectorDecode(count, text);
  const auto taken = ScanChoiceTake(stored, bad, doWide_ == 0);
  if (taken) run_->SelectionSet(*taken);
  return taken.has_value();
}

bool DcdtScreen::StoredRadiiApply(int count, std::span<const double> radii, const std::vector<bool>& plotted) {
  const std::vector<double> grid = RadialGridOf(options_).radii;
  const size_t n = grid.size();
  // The sign is tested before the cast, which would turn a negative count into a large one. The
  // lengths are tested because the loops below index both lists up to n.
  if (count < 0 || static_cast<size_t>(count) != n || radii.size() < n || plotted.size() < n) return false;
  // Radii agree to the micrometre, as choices carried over to a new grid do.
  const auto micrometres = [](double cm) { return std::llround(cm * 10000.0); };
  // 6.50004 cm and 6.5 cm both round to 65000 and agree, while 6.5001 cm rounds to 65001 and the
  // stored choice is turned down.
  for (size_t j = 0; j < n; ++j)
    if (micrometres(radii[j]) != micrometres(grid[j])) return false;
  const CellInfo& info = run_->cellInfo;
  // Here the cell limits come from the run's stages, not from speed groups, so no dc/dt has to
  // have run. At least one stage is assumed, and the upper bound keeps the copies inside the
  // arrays.
  const int stages = std::clamp(CellInfoStageCount(info), 1, CellInfo::kMaxSpeeds);
  const std::vector<double> menisci(info.xMeniscus, info.xMeniscus + stages),
      bases(info.xCellBase, info.xCellBase + stages);
  const RadialPointValidity validity = RadialPointsValidate(menisci, bases, grid, options_.wdaMarginMeniscus,
                                                            options_.wdaMarginBase, options_.WDARadius1);
  bool anyInside = false;
  for (size_t j = 0; j < validity.coreRadii.size(); ++j)
    anyInside = anyInside || (plotted[j] && validity.coreRadii[j] >= 0);
  if (!anyInside) return false;
  const RadialPointBits& computedBefore = options_.computeBits[0];
  std::vector<bool> computed(n), chosen(plotted.begin(), plotted.begin() + static_cast<std::ptrdiff_t>(n));
  // A point stays computed if it was before, and a plotted one is added: computed before 1,0,0
  // with plotted 0,1,0 gives 1,1,0. The list is completed first because computedBefore refers to
  // the very bits that RadialPointsSet overwrites.
  for (size_t j = 0; j < n; ++j) computed[j] = chosen[j] || (j < computedBefore.size() && computedBefore[j]);
  RadialPointsSet(computed, chosen);
  return true;
}

}  // namespace brunvel
