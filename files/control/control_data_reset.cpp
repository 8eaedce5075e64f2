// Construction of control data and the resets of it: the whole record, the
// molecular parameters, one data set, every F-statistics level at once and
// the best-fit marks.
#include <algorithm>
#include <cstdio>

#include "files/control/control_data.h"
#include "files/control/control_preference_records.h"

namespace brunvel {

// Gives control data its starting values and takes them back there later, mixing fixed defaults
// with those of the preferences. Construction runs ControlDataReset, which goes through
// CellRowsReset for each data set and ControlDataClear for the molecular parameters, then adds the
// settings these two leave alone. Both can also be called alone to clear just their part.
// FStatConfLevelsSet and FlagTablesClear stand apart from the reset: they change only the levels
// or the best-fit marks and keep the parameter values.
ControlData::ControlData(const PreferenceValues& preferences)
    : ControlData(preferences, std::make_shared<ModelSlots>(kModelSlots + 1)) {}

// slots must not be null and must reach kWorkingSlot, because the reset writes default species
// names into that slot, also when the table is shared. While this constructor runs, the virtual
// ControlDataReset resolves to ControlData's own, so a derived class's override does not run here.
ControlData::ControlData(const PreferenceValues& preferences, std::shared_ptr<ModelSlots> slots)
    : prefs_(preferences), slots_(std::move(slots)), record_(std::make_unique<ControlFileRecord>()) {
  // Set only at construction: ControlDataReset leaves maxIter alone, so a value chosen later
  // outlives a reset.
  record_->maxIter = prefs_.maxIterations;
  ControlDataReset();
}

ControlData::~ControlData() = default;

// With F-statistics off the level is 0.0; the control file's own notes count only a value above 0
// as a confidence level.
double ControlData::DefaultConfidenceLevel() const { return prefs_.FStatistics ? prefs_.confidenceLevel : 0.0; }

void ControlData::ControlDataReset() {
  ControlFileRecord& c = *record_;
  const PreferenceValues& p = prefs_;
  c.addendumCount = 0;
  c.addendum[0].kind = 0;
  c.addendum[1].kind = 0;
  c.dcdtInMinCount = 0;
  c.component[0] = 0;
  c.componentOfSpecies.fill(-1);  // the working model names no components yet
  c.eqnU.clear();
  c.eqn.clear();
  c.firstComponent = 0;
  c.firstRow = 0;

  // The second loop over the data sets, further down, fills what CellRowsReset leaves alone: the
  // run, the grid, the initial guesses of the boundary fractions and the weighting. Clearing one
  // data set through CellRowsReset therefore keeps these.
  for (int d = 0; d < kControlDataSets; ++d) CellRowsReset(d);

  c.simSettings.multiWavelength = false;
  c.simulation = false;
  c.fitType = false;
  // kineticCalculator is read here but not reset, so the record stays with the kind of analysis it
  // had.
  c.analysisLetter = c.kineticCalculator ? 'K' : 'F';
  c.useDeletedPoints = 0;

  c.monteCarloMean = NO_VALUE;
  c.monteCarloStdDev = p.monteCarloStdDev;
  c.FFormula = p.FFormula;
  c.confidenceLevel = p.confidenceLevel;
  c.triesMax = p.FS_maxAddlFits;
  c.numDataSets = 0;
  c.ptsMenToBase = c.claverie.nPointsDefFitSV;
  c.claverie.clavDtInitial = p.claverie.clavDtInitial;
  c.minimize = p.minimize;
  // Only the selection returns to the working slot; the models in the other slots and modelCount
  // stay.
  currentSlot = kWorkingSlot;

  ModelRecord& working = (*slots_)[kWorkingSlot];
  working.SetDefaultSpeciesNames();
  c.speciesName = working.speciesNames;

  const double level = DefaultConfidenceLevel();
  for (int i = 0; i < kControlReactions; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Reaction %d", i + 1);
    c.rxnName[i] = name;
    c.Keq[i] = c.KeqLo[i] = c.KeqHi[i] = NO_VALUE;
    c.kf[i] = c.kfLo[i] = c.kfHi[i] = NO_VALUE;
    c.kr[i] = c.krLo[i] = c.krHi[i] = NO_VALUE;
    c.KeqHeld[i] = c.kfHeld[i] = c.krHeld[i] = true;
    c.KeqLog[i] = c.kfLog[i] = c.krLog[i] = false;
    c.KeqFStatConfLev[i] = c.kfFStatConfLev[i] = c.krFStatConfLev[i] = level;
  }
  ControlDataClear(level);
  c.extCoeffShownCell = 32;

  c.simulationWritesAbr = p.simulationWritesAbr;
  c.simulationWritesScans = p.simulationWritesScans;
  c.simulationWritesControl = p.simulationWritesControl;
  c.controlFileCopy = p.controlFileCopy;
  // Replaces simSettings as a whole, so the compressibility derived from the preferences has to be
  // set after it.
  c.simSettings = p.simDefaults;
  c.simSettings.compressibility = CompressibilityFromPreferences(p.ComprChoiceSV, p.ComprValueSV);

  for (SelfAssociationSpec& s : c.selfAssociation) {
    std::copy(std::begin(p.expCoeffsS), std::end(p.expCoeffsS), s.expCoeffsS);
    s.maxNMers = p.maxNMers;
    s.polyMeth = p.polyMeth;
  }
  c.sRatioLimit.fill(p.sRatioDefaultLimit);
  c.DRatioLimit.fill(p.DRatioDefaultLimit);

  c.maxKIntSteps = p.maxKIntSteps, c.NRfChgMin = p.NRfChgMin, c.NRChgMin = p.NRChgMin;
  c.kIntAccuracy = p.kIntAccuracy, c.minKIntStep = p.minKIntStep, c.krEquilibrium = p.krEquilibrium;
  c.equilMaxChg = p.equilMaxChg, c.stepChgLimit = p.stepChgLimit, c.stepSizeHalved = p.stepSizeHalved;
  c.numSteps = p.numSteps;
  std::copy(std::begin(p.initialEquilKinMeth), std::end(p.initialEquilKinMeth), c.initialEquilKinMeth.begin());
  std::copy(std::begin(p.runEquilKinMeth), std::end(p.runEquilKinMeth), c.runEquilKinMeth.begin());
  std::copy(std::begin(p.equilibFitEquilKinMeth), std::end(p.equilibFitEquilKinMeth),
            c.equilibFitEquilKinMeth.begin());
  c.fitMethod = p.fitMethod;
  // Assigns only the ControlDisplaySettings base part of the record; its other fields are not
  // touched.
  static_cast<ControlDisplaySettings&>(c) = ControlDisplayFromStyle(p);
  c.perturbMin = p.perturbMin, c.perturbMax = p.perturbMax, c.perturbFractChg = p.perturbFractChg;
  c.perturbAll = p.perturbAll;
  c.simplexInitMethod = p.simplexInitMethod, c.relStdDevToExit = p.relStdDevToExit, c.LMScale = p.LMScale;
  c.relParToExit = p.relParToExit, c.relErrorInFunc = p.relErrorInFunc, c.relStdSSQ = p.relStdSSQ;
  c.orthogToExit = p.orthogToExit, c.LMStepBound = p.LMStepBound;
  c.claverie = p.claverie;
  // Has to follow the copy of the whole claverie settings, which would overwrite it.
  c.claverie.nAllowedBad = kAllowedBadDefault;

  for (int d = 0; d < kControlDataSets; ++d) {
    c.cellRun[d].reset();
    c.nSpacings[d] = p.claverie.nSpacings;
    // nSpacings keeps the preference's count as it is, while this copy stops at kGridRegions
    // entries; a count of 0 or less copies nothing.
    for (int g = 0; g < std::clamp(p.claverie.nSpacings, 0, kGridRegions); ++g) {
      c.fractDist[d][g] = p.claverie.fractDist[g];
      c.gridDens[d][g] = p.claverie.gridDens[g];
    }
    c.syntheticBoundary[d] = -1;
    c.syntheticBoundaryInit[d].clear();
    c.synBndyFrac[d].fill(NO_VALUE);
    c.weighting[d] = WeightSpecFromPreferences(p);
  }

  c.nSubsets = p.nSubsets;
  c.ErrEstMeth = p.errEstMethod;
  c.FFormula = p.FFormula;
  c.FStatistics = p.FStatistics;
  c.FStatErrInConf = p.FStatErrInConf;
  c.FInc = FIncrementsFromPreferences(p);
  c.simSettings.meniscus = p.simDefaults.meniscus;
  c.simSettings.base = p.simDefaults.base;
  c.reportOutput = p.reportOutput;
  c.minOutput = p.minOutput;
  c.concROutput = p.concROutput;
  c.concTOutput = p.concTOutput;
  c.logsOutput = p.logsOutput;
  c.dcdtInMin.fill(0);
  std::copy(std::begin(p.minScanPairPrint), std::end(p.minScanPairPrint), c.minScanPairPrint.begin());

  c.developerOptions.fill(false);
  c.debugOutputs.fill(false);
}

// Clears the molecular parameters, both the general ones and those per data set, and the initial
// concentrations; kinetic constants and loading concentrations are not touched. The index order
// differs: molPar is [parameter][species], molParCell is [species][data set].
void ControlData::ControlDataClear(double level) {
  ControlFileRecord& c = *record_;
  for (int p = 0; p < kControlParams; ++p)
    for (int j = 0; j < kControlSpecies; ++j) {
      c.molPar[p][j] = c.molParLo[p][j] = c.molParHi[p][j] = NO_VALUE;
      c.molParHeld[p][j] = true;
      c.molParLog[p][j] = false;
      c.molParFStatConfLev[p][j] = level;
    }
  for (int j = 0; j < kControlSpecies; ++j) {
    c.initConc[j] = NO_VALUE;
    for (int d = 0; d < kControlDataSets; ++d) {
      c.molParCell[j][d] = c.molParCellLo[j][d] = c.molParCellHi[j][d] = NO_VALUE;
      c.molParCellHeld[j][d] = true;
      c.molParCellLog[j][d] = false;
      c.molParCellFStatConfLev[j][d] = level;
    }
  }
}

// Resets the rows of one data set; an index outside the range is ignored. Loading concentrations
// and the y offset start free, while the meniscus, base and synthetic boundary fractions start
// held.
void ControlData::CellRowsReset(int d) {
  if (d < 0 || d >= kControlDataSets) return;
  ControlFileRecord& c = *record_;
  const double level = DefaultConfidenceLevel();
  for (int k = 0; k < kControlComponents; ++k) {
    // The first component is entered directly (0, written as "input"); the preference, which may
    // be a ratio, applies from the second on.
    c.loadConcType[d][k] = k == 0 ? 0 : prefs_.loadConcInputType;
    c.loadConcUnits[d][k] = prefs_.concUnitsControl;
    c.loadConcReadOnly[d][k] = false;
    c.loadConcDerived[d][k] = false;
    c.constantRatio[k] = false;
  }
  c.masterCell[d] = -1;
  c.cellFile[d].Clear();
  c.fitRangeStart[d] = c.fitRangeEnd[d] = NO_VALUE;
  for (int k = 0; k < kControlComponents; ++k) {
    c.loadConc[d][k] = c.loadConcLo[d][k] = c.loadConcHi[d][k] = NO_VALUE;
    c.loadConcHeld[d][k] = false;
    c.loadConcLog[d][k] = false;
    c.loadConcFStatConfLev[d][k] = level;
    c.synBndyFracHeld[d][k] = true;
    c.synBndyFracFStatCL[d][k] = level;
    // Component 1 is the reference of these ratios, so its limits pin it to 1; the others may run
    // from 0 to 10.
    c.synBndyFracLo[d][k] = k == 0 ? 1.0 : 0.0;
    c.synBndyFracHi[d][k] = k == 0 ? 1.0 : 10.0;
  }
  c.meniscus[d] = c.meniscusLo[d] = c.meniscusHi[d] = NO_VALUE;
  c.base[d] = c.baseLo[d] = c.baseHi[d] = NO_VALUE;
  c.meniscusHeld[d] = c.baseHeld[d] = true;
  c.meniscusLog[d] = c.baseLog[d] = false;
  c.meniscusGiven[d] = c.baseGiven[d] = false;
  c.meniscusFStatConfLev[d] = c.baseFStatConfLev[d] = level;
  c.yOffset[d] = c.yOffsetLo[d] = c.yOffsetHi[d] = NO_VALUE;
  c.yOffsetHeld[d] = false;
  c.yOffsetLog[d] = false;
  c.yOffsetFStatConfLev[d] = level;
  for (int j = 0; j < kControlSpecies; ++j) c.extCoeffPath[j][d].clear();
  c.syntheticBoundary[d] = -1;
  c.syntheticBoundaryInit[d].clear();
  c.scansToFit[d].Clear();
  c.wavelengthsToFit[d].Clear();
}

// Changes the levels for all reactions, species and data sets at once and nothing else. The levels
// of the synthetic boundary fractions, synBndyFracFStatCL, keep their values.
void FStatConfLevelsSet(ControlFileRecord& c, double level) {
  c.KeqFStatConfLev.fill(level);
  c.kfFStatConfLev.fill(level);
  c.krFStatConfLev.fill(level);
  for (auto& row : c.molParFStatConfLev) row.fill(level);
  for (auto& row : c.molParCellFStatConfLev) row.fill(level);
  for (auto& row : c.loadConcFStatConfLev) row.fill(level);
  c.meniscusFStatConfLev.fill(level);
  c.baseFStatConfLev.fill(level);
  c.yOffsetFStatConfLev.fill(level);
}

void ControlData::FlagTablesClear() {
  ControlFileRecord& c = *record_;
  c.KeqFromFit.fill(false);
  c.kfFromFit.fill(false);
  c.krFromFit.fill(false);
  for (auto& row : c.molParFromFit) row.fill(false);
  for (auto& row : c.molParCellFromFit) row.fill(false);
  c.meniscusFromFit.fill(false);
  c.baseFromFit.fill(false);
  c.yOffsetFromFit.fill(false);
  for (auto& row : c.synBndyFracFromFit) row.fill(false);
  for (auto& row : c.loadConcFromFit) row.fill(false);
}

}  // namespace brunvel
