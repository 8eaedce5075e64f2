// The advanced-parameter sheet and the hand-over between its pages and the
// working control record.
#include "ui/control/advanced_parameters.h"

#include <algorithm>
#include <utility>

#include "config/preference_set.h"
#include "core/data/values/core_capacities.h"
#include "files/control/control_file_record.h"
#include "models/model_record.h"
#include "ui/control/base_adj_dlg.h"
#include "ui/control/clav_params.h"
#include "ui/control/error_est_params.h"
#include "ui/control/kin_int_params.h"
#include "ui/preferences/preference_fitting.h"
#include "ui/preferences/preference_non_ideality.h"
#include "ui/preferences/preference_simulating.h"

namespace brunvel {

namespace {

// The page lists Ks2 before BM1; the record keeps BM1 first.
constexpr int RecordIncrement(int pageIndex) {
  // Page row 11 maps to record slot 12 and row 12 to slot 11; any other index maps to itself. The
  // swap is its own inverse, which is why loading and storing can both call it with the page's
  // index.
  return pageIndex == 11 ? 12 : pageIndex == 12 ? 11 : pageIndex;
}

void ErrorEstimationLoad(const ControlFileRecord& c, ErrorEstPageData& d) {
  d.errEstMethod = c.ErrEstMeth;
  d.fStatistics = c.FStatistics;
  d.fFormula = c.FFormula;
  d.noiseStdDev = c.monteCarloStdDev;
  d.confidenceLevel = c.confidenceLevel;
  d.nSubsets = c.nSubsets;
  d.triesMax = c.triesMax;
  d.errInConf = c.FStatErrInConf;
  for (int i = 0; i < kFStatIncrements; ++i) {
    const FStatIncrementSpec& increment = c.FInc[RecordIncrement(i)];
    // The pair is filled by position, so it depends on the order in which the page's increment
    // struct declares its members. ErrorEstimationStore builds the record's pair the same way;
    // reordering either struct means changing both functions.
    d.increments[i] = {increment.value, increment.flag};
  }
}

void ErrorEstimationStore(const ErrorEstPageData& d, ControlFileRecord& c) {
  c.ErrEstMeth = d.errEstMethod;
  c.FStatistics = d.fStatistics;
  c.FFormula = d.fFormula;
  c.monteCarloStdDev = d.noiseStdDev;
  c.confidenceLevel = d.confidenceLevel;
  c.nSubsets = d.nSubsets;
  c.triesMax = d.triesMax;
  c.FStatErrInConf = d.errInConf;
  // The loop runs over page rows and converts only the record's index, mirroring the load: what
  // row 11 shows came from slot 12 and returns there.
  for (int i = 0; i < kFStatIncrements; ++i) c.FInc[RecordIncrement(i)] = {d.increments[i].absolute, d.increments[i].value};
}

void ClaverieLoad(const ControlFileRecord& c, CClavParams& page) {
  // The whole struct is copied first because the next lines replace its spacing count and grid
  // arrays with those of data set 0. Copying it later would undo them.
  page.data = c.claverie;
  page.data.nSpacings = c.nSpacings[0];
  std::copy(c.fractDist[0].begin(), c.fractDist[0].end(), page.data.fractDist);
  std::copy(c.gridDens[0].begin(), c.gridDens[0].end(), page.data.gridDens);
  // Handed to the page only: ClaverieStore receives just the page's data, so this count is not
  // written back.
  page.totalPoints = c.ptsMenToBase;
  page.preferenceUse = false;
}

// Every data set takes the page's grid regions.
void ClaverieStore(const ClaverieParams& d, ControlFileRecord& c) {
  c.claverie = d;
  for (int set = 0; set < kControlDataSets; ++set) {
    // The page was filled from set 0 alone, so after OK any grid regions that differed in the
    // other sets are replaced by the ones shown. The arrays are copied in full, whatever the
    // spacing count.
    c.nSpacings[set] = d.nSpacings;
    std::copy(std::begin(d.fractDist), std::end(d.fractDist), c.fractDist[set].begin());
    std::copy(std::begin(d.gridDens), std::end(d.gridDens), c.gridDens[set].begin());
  }
}

// Gives the record's three method arrays in the order of the page's groups 0, 1 and 2, so load and
// store share one mapping. The pointers are writable and lead into the record, which is why
// KineticsLoad takes a non-const record although it only reads it.
std::array<std::array<int32_t, 2>*, 3> KineticMethods(ControlFileRecord& c) {
  return {&c.initialEquilKinMeth, &c.runEquilKinMeth, &c.equilibFitEquilKinMeth};
}

void KineticsLoad(ControlFileRecord& c, KinIntPageData& d) {
  d.maxKIntSteps = c.maxKIntSteps;
  d.NRfChgMin = c.NRfChgMin;
  d.NRChgMin = c.NRChgMin;
  d.kIntAccuracy = c.kIntAccuracy;
  d.minKIntStep = c.minKIntStep;
  d.krEquilibrium = c.krEquilibrium;
  d.equilMaxChg = c.equilMaxChg;
  d.stepChgLimit = c.stepChgLimit;
  d.stepSizeHalved = c.stepSizeHalved;
  d.numSteps = c.numSteps;
  const auto methods = KineticMethods(c);
  for (int g = 0; g < 3; ++g) d.methods[g] = *methods[g];
}

void KineticsStore(const KinIntPageData& d, ControlFileRecord& c) {
  c.maxKIntSteps = d.maxKIntSteps;
  c.NRfChgMin = d.NRfChgMin;
  c.NRChgMin = d.NRChgMin;
  c.kIntAccuracy = d.kIntAccuracy;
  c.minKIntStep = d.minKIntStep;
  c.krEquilibrium = d.krEquilibrium;
  c.equilMaxChg = d.equilMaxChg;
  c.stepChgLimit = d.stepChgLimit;
  c.stepSizeHalved = d.stepSizeHalved;
  c.numSteps = d.numSteps;
  const auto methods = KineticMethods(c);
  for (int g = 0; g < 3; ++g) *methods[g] = d.methods[g];
}

// The minimiser exit tests of one analysis type: the velocity or the
// equilibrium column of the fitting page.
struct ExitColumn {
  // These point into a PreferenceValues and hold no copies: writing through them changes that
  // object, which must outlive the column.
  double *relStdDevToExit, *relParToExit, *relErrorInFunc, *relStdSSQ, *orthogToExit, *LMStepBound;
  bool* LMScale;
};

// The first of the pair is the column in use, the second the other one. With equilibrium true the
// first points at the Eq members and the second at the plain ones; with false they change places.
std::pair<ExitColumn, ExitColumn> ExitColumns(PreferenceValues& p, bool equilibrium) {
  ExitColumn velocity{&p.relStdDevToExit, &p.relParToExit, &p.relErrorInFunc, &p.relStdSSQ,
                      &p.orthogToExit,    &p.LMStepBound,  &p.LMScale};
  ExitColumn equilibriumColumn{&p.relStdDevToExitEq, &p.relParToExitEq, &p.relErrorInFuncEq, &p.relStdSSQEq,
                               &p.orthogToExitEq,    &p.LMStepBoundEq,  &p.LMScaleEq};
  return equilibrium ? std::pair{equilibriumColumn, velocity} : std::pair{velocity, equilibriumColumn};
}

// The page starts from the preferences (the default criterion among them)
// and shows the record's values over them.
void FittingLoad(const ControlFileRecord& c, CPreferenceFitting& page) {
  // Loading the preferences has to come first, since it would otherwise overwrite the record's
  // values set below. Settings not assigned afterwards, such as minimize, keep the preference's
  // value.
  page.Load(thePreferences);
  page.preferenceMode = false;
  page.equilibriumFit = c.fitType;
  page.paramFmt = c.paramFmt;
  PreferenceValues& p = page.settings();
  p.fitMethod = c.fitMethod;
  p.maxIterations = c.maxIter;
  p.perturbMin = c.perturbMin;
  p.perturbMax = c.perturbMax;
  p.perturbFractChg = c.perturbFractChg;
  p.perturbAll = c.perturbAll;
  p.maxRunsToPlot = c.maxRunsToPlot;
  p.maximizeFitWindow = c.maximizeFitWindow;
  p.labelPlots = c.labelPlots;
  p.gridTypeX = c.gridTypeX;
  p.gridTypeY = c.gridTypeY;
  p.obsColor = c.plotColors[0];
  p.calc0Color = c.plotColors[1];
  p.calc1Color = c.plotColors[2];
  p.resColor = c.plotColors[3];
  p.fitExpScreenPointSize = c.pointSize[0];
  p.fitResidScreenPointSize = c.pointSize[2];
  p.calc0Width = c.calcCurveWidth[0];
  p.calc1Width = c.calcCurveWidth[1];
  p.cellNumPos = c.labelPositions[1];
  p.fitStatPos = c.labelPositions[2];
  p.simplexInitMethod = c.simplexInitMethod;

  // The record holds a single set of exit tests, and its fitType decides which column they belong
  // to.
  const auto [used, other] = ExitColumns(p, c.fitType);
  *used.relStdDevToExit = c.relStdDevToExit;
  *used.relParToExit = c.relParToExit;
  *used.relErrorInFunc = c.relErrorInFunc;
  *used.relStdSSQ = c.relStdSSQ;
  *used.orthogToExit = c.orthogToExit;
  *used.LMStepBound = c.LMStepBound;
  *used.LMScale = c.LMScale;
  // The record has nothing for the other analysis type, so its numbers are marked NO_VALUE instead
  // of showing the preferences' figures. The flag has no such marker and is set to true.
  for (double* value : {other.relStdDevToExit, other.relParToExit, other.relErrorInFunc, other.relStdSSQ,
                        other.orthogToExit, other.LMStepBound})
    *value = NO_VALUE;
  *other.LMScale = true;
}

void FittingStore(CPreferenceFitting& page, ControlFileRecord& c) {
  PreferenceValues& p = page.settings();
  // The one setting here that goes to the program's preferences and not to the record, so OK on
  // this sheet changes it beyond the record being edited.
  thePreferences.minimize = p.minimize;
  c.fitMethod = p.fitMethod;
  c.maxIter = p.maxIterations;
  c.perturbMin = p.perturbMin;
  c.perturbMax = p.perturbMax;
  c.perturbFractChg = p.perturbFractChg;
  c.perturbAll = p.perturbAll;
  c.maxRunsToPlot = p.maxRunsToPlot;
  c.maximizeFitWindow = p.maximizeFitWindow;
  c.labelPlots = p.labelPlots;
  c.gridTypeX = p.gridTypeX;
  c.gridTypeY = p.gridTypeY;
  c.plotColors[0] = p.obsColor;
  c.plotColors[1] = p.calc0Color;
  c.plotColors[2] = p.calc1Color;
  c.plotColors[3] = p.resColor;
  // Only slots 0 and 2 have a counterpart on the page; slot 1 keeps its value. The label positions
  // below likewise leave slot 0 alone.
  c.pointSize[0] = p.fitExpScreenPointSize;
  c.pointSize[2] = p.fitResidScreenPointSize;
  c.calcCurveWidth = {p.calc0Width, p.calc1Width};
  c.paramFmt = page.paramFmt;
  c.labelPositions[1] = p.cellNumPos;
  c.labelPositions[2] = p.fitStatPos;
  c.simplexInitMethod = p.simplexInitMethod;

  // Picks the same column as FittingLoad as long as fitType has not changed in between. The other
  // column is dropped, so the NO_VALUE marks put there on loading do not reach the record.
  const ExitColumn used = ExitColumns(p, c.fitType).first;
  c.relStdDevToExit = *used.relStdDevToExit;
  c.relParToExit = *used.relParToExit;
  c.relErrorInFunc = *used.relErrorInFunc;
  c.relStdSSQ = *used.relStdSSQ;
  c.orthogToExit = *used.orthogToExit;
  c.LMStepBound = *used.LMStepBound;
  c.LMScale = *used.LMScale;
}

// The simulation page edits preference values; it is given a copy of the
// preferences holding the record's three switches.
void SimulatingLoad(const ControlFileRecord& c, CPreferenceSimulating& page) {
  // Working on a copy keeps the record's switches out of thePreferences.
  PreferenceSet values(thePreferences);
  values.simulationWritesAbr = c.simulationWritesAbr;
  values.simulationWritesScans = c.simulationWritesScans;
  values.simulationWritesControl = c.simulationWritesControl;
  page.readOnlyDefaults = true;
  page.Load(values);
}

void SimulatingStore(const CPreferenceSimulating& page, ControlFileRecord& c) {
  // The page stores into a whole preference set, so a scratch copy receives it and only the three
  // switches are taken from there. Anything else the page wrote is discarded with the copy.
  PreferenceSet values(thePreferences);
  page.Store(values);
  c.simulationWritesAbr = values.simulationWritesAbr;
  c.simulationWritesScans = values.simulationWritesScans;
  c.simulationWritesControl = values.simulationWritesControl;
}

int ModelSpecies(const ModelRecord& model) {
  // A negative count becomes 0 and one above kMaxSpecies is cut to it, which bounds the loops over
  // the page's limits in both load and store.
  return std::clamp(model.speciesCount, 0, CPreferenceNonIdeality::kMaxSpecies);
}

void NonIdealityLoad(const ControlFileRecord& c, const ModelRecord& model, CPreferenceNonIdeality& page) {
  const int species = ModelSpecies(model);
  // The model must hold at least as many names as the clamped count, because the range is taken
  // without a check.
  page.speciesNames.assign(model.speciesNames.begin(), model.speciesNames.begin() + species);
  for (int i = 0; i < species; ++i) {
    page.minSRatio[i] = c.sRatioLimit[i];
    page.maxDRatio[i] = c.DRatioLimit[i];
  }
}

void NonIdealityStore(const CPreferenceNonIdeality& page, const ModelRecord& model, ControlFileRecord& c) {
  // Only the model's own species are written; limits the record keeps for higher indices stay as
  // they were. The model has to be the one the page was loaded with, or rows and species no longer
  // correspond.
  for (int i = 0; i < ModelSpecies(model); ++i) {
    c.sRatioLimit[i] = page.minSRatio[i];
    c.DRatioLimit[i] = page.maxDRatio[i];
  }
}

}  // namespace

CAdvancedParameters::CAdvancedParameters(QWidget* parent) : CPropertySheet("Advanced parameters", parent) {
  errorEstimation = new CErrorEstParams;
  claverie = new CClavParams;
  kinetics = new CKinIntParams;
  fitting = new CPreferenceFitting;
  simulating = new CPreferenceSimulating;
  nonIdeality = new CPreferenceNonIdeality;
  for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{errorEstimation, claverie, kinetics, fitting,
                                                                    simulating, nonIdeality})
    AddPage(page);
}

// Fills the six pages from the record, runs the sheet modally and copies the pages back only on
// OK. The return value tells whether the record was stored to.
bool AdvancedParametersEdit(ControlFileRecord& record, const ModelRecord& model, QWidget* parent,
                            std::function<void(const ErrorEstPageData&)> testGrid) {
  CAdvancedParameters sheet(parent);
  // The near-base settings are kept like every page's: stored only on the sheet's OK.
  BaseAdjParams baseAdj = record.baseAdj;
  // The callback holds references to two locals. That works because the sheet is modal and both
  // outlive DoModal.
  sheet.claverie->baseConcEdit = [&baseAdj, &sheet] { BaseAdjEdit(baseAdj, &sheet); };
  sheet.errorEstimation->testGrid = std::move(testGrid);
  ErrorEstimationLoad(record, sheet.errorEstimation->data);
  ClaverieLoad(record, *sheet.claverie);
  KineticsLoad(record, sheet.kinetics->data);
  FittingLoad(record, *sheet.fitting);
  SimulatingLoad(record, *sheet.simulating);
  NonIdealityLoad(record, model, *sheet.nonIdeality);
  // Any result but OK leaves before the first store, and the edited near-base copy is dropped with
  // the pages.
  if (sheet.DoModal() != CPropertySheet::kResultOk) return false;
  record.baseAdj = baseAdj;

  KineticsStore(sheet.kinetics->data, record);
  FittingStore(*sheet.fitting, record);
  SimulatingStore(*sheet.simulating, record);
  ClaverieStore(sheet.claverie->data, record);
  ErrorEstimationStore(sheet.errorEstimation->data, record);
  // Called after the error estimation page is stored, so that it receives the record with the new
  // confidence level and method already in it.
  ConfidenceLevelsOffer(record);
  NonIdealityStore(*sheet.nonIdeality, model, record);
  return true;
}

}  // namespace brunvel
