// The control data of one fitting set-up (fit, simulation, equilibrium or
// kinetic calculation): everything a fitting control file holds except the
// model itself, plus the screen state that belongs to it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/values/core_capacities.h"
#include "config/preference_record.h"
#include "core/data/records/data_transfer_control.h"
#include "files/cell_scan_data.h"
#include "files/control/control_display_settings.h"
#include "files/control/control_sub_records.h"
#include "files/file_info.h"
#include "files/scan_range_validation.h"

namespace brunvel {

inline constexpr int kControlDataSets = kMaxRuns;            // 32
inline constexpr int kControlReactions = kMaxReactions;      // 95
inline constexpr int kControlSpecies = kMaxSpecies;          // 96
inline constexpr int kControlComponents = kMaxComponents;    // 12
inline constexpr int kControlParams = kMaxSpeciesParameters; // 8
inline constexpr int kControlFIncrements = 20;
// Bytes the user equations may take as NUL-ended texts plus the closing empty text.
inline constexpr size_t kUserEquationBytes = 9000;

// The simulation conditions of the control data and of the preferences.
using SimSettings = SimulationSettings;

// The display settings (maxRunsToPlot .. labelPositions) are the base.
struct ControlFileRecord : ControlDisplaySettings {
  template <class T>
  using PerReaction = std::array<T, kControlReactions>;
  template <class T>
  using PerSpecies = std::array<T, kControlSpecies>;
  template <class T>
  using PerComponent = std::array<T, kControlComponents>;
  template <class T>
  using PerDataSet = std::array<T, kControlDataSets>;
  template <class T>
  using PerParam = std::array<PerSpecies<T>, kControlParams>;                // [parameter][species]
  template <class T>
  using PerSpeciesAndSet = std::array<PerDataSet<T>, kControlSpecies>;       // [species][data set]
  template <class T>
  using PerSetAndComponent = std::array<PerComponent<T>, kControlDataSets>;  // [data set][component]

  // Fit settings.
  int32_t useDeletedPoints = 0;
  std::array<bool, kDeveloperOptions> developerOptions{};
  std::array<bool, kDebugOutputs> debugOutputs{};
  std::array<double, 6> developerParams{};
  std::array<std::string, 3> developerPaths;
  bool equilibriumCalculator = false;
  bool kineticCalculator = false;
  bool simulation = false;
  bool simulationWritesAbr = false;
  std::string simulationAbrPath;
  bool simulationWritesScans = false;
  bool simulationWritesControl = false;
  bool controlFileCopy = false;
  int32_t maxIter = 0;
  PerDataSet<WeightSpec> weighting;
  int32_t ptsMenToBase = 0;
  PerDataSet<int32_t> nSpacings{};
  PerDataSet<std::array<double, kGridRegions>> fractDist{};
  PerDataSet<std::array<int32_t, kGridRegions>> gridDens{};
  int32_t minimize = 0;  // 1 standard deviation, 2 absolute deviations, 3 variance, 4 chi2
  bool fitType = false;  // true: equilibrium data

  // View state: first reaction, species, component and data row shown.
  int32_t firstReaction = 0;
  int32_t firstSpecies = 0;
  int32_t firstComponent = 0;
  int32_t firstRow = 0;

  // Kinetic constants.
  PerReaction<double> Keq{}, KeqLo{}, KeqHi{}, kf{}, kfLo{}, kfHi{}, kr{}, krLo{}, krHi{};
  PerReaction<bool> KeqHeld{}, kfHeld{}, krHeld{}, KeqLog{}, kfLog{}, krLog{};
  PerReaction<bool> KeqDerived{}, kfDerived{}, krDerived{}, KeqFromFit{}, kfFromFit{}, krFromFit{};
  PerReaction<double> KeqFStatConfLev{}, kfFStatConfLev{}, krFStatConfLev{};
  PerReaction<std::string> rxnName;

  // Molecular parameters of the current table, and the extinction coefficient per data set.
  PerParam<double> molPar{}, molParLo{}, molParHi{}, molParFStatConfLev{};
  PerParam<bool> molParHeld{}, molParLog{}, molParDerived{}, molParFromFit{};
  int32_t extCoeffPar = -1;
  int32_t extCoeffShownCell = 32;  // 32: the global values
  PerSpeciesAndSet<double> molParCell{}, molParCellLo{}, molParCellHi{}, molParCellFStatConfLev{};
  PerSpeciesAndSet<bool> molParCellHeld{}, molParCellLog{}, molParCellDerived{}, molParCellFromFit{};
  PerSpecies<std::string> speciesName;
  PerSpecies<double> initConc{};

  // Rows of the current table holding a parameter type; -1 when absent.
  int32_t paramRowM = -1, paramRowS = -1, paramRowD = -1, paramRowDensInc = -1, paramRowPSV = -1, paramRowF = -1,
          paramRowKs = -1, paramRowBM1 = -1, paramRowKs2 = -1, paramRowCM1 = -1, paramRowTheta = -1;

  // Data sets.
  int32_t numDataSets = 0;
  PerDataSet<CFileInfo> cellFile;
  PerDataSet<int32_t> masterCell{};
  PerDataSet<std::string> runDescription;
  PerDataSet<double> fitRangeStart{}, fitRangeEnd{};
  PerDataSet<std::shared_ptr<CellScanData2>> cellRun;
  PerDataSet<double> avgTemperature{};
  PerDataSet<ControlBitSet> scansToFit, wavelengthsToFit;
  PerSpecies<PerDataSet<std::string>> extCoeffPath;  // [species][data set]
  PerDataSet<double> meniscus{}, meniscusLo{}, meniscusHi{}, base{}, baseLo{}, baseHi{};
  PerDataSet<bool> meniscusGiven{}, baseGiven{}, meniscusHeld{}, meniscusLog{}, baseHeld{}, baseLog{};
  PerDataSet<double> meniscusFStatConfLev{}, baseFStatConfLev{};
  PerDataSet<double> yOffset{}, yOffsetLo{}, yOffsetHi{}, yOffsetFStatConfLev{};
  PerDataSet<bool> yOffsetHeld{}, yOffsetLog{};
  PerDataSet<bool> meniscusReadOnly{}, baseReadOnly{}, yOffsetReadOnly{};
  PerDataSet<bool> meniscusFromFit{}, baseFromFit{}, yOffsetFromFit{};
  PerDataSet<int32_t> syntheticBoundary{};  // -1 none, -2 scan file, -3 concentration file, >= 0 scan index
  PerDataSet<std::string> syntheticBoundaryInit;
  bool SBPerCell = false;
  PerSetAndComponent<double> synBndyFrac{}, synBndyFracLo{}, synBndyFracHi{}, synBndyFracFStatCL{};
  PerSetAndComponent<bool> synBndyFracHeld{}, synBndyFracFromFit{};

  // Components.
  PerComponent<int32_t> component{};
  PerSpecies<int32_t> componentOfSpecies{};
  PerComponent<bool> constantRatio{};
  PerSetAndComponent<int32_t> loadConcType{};   // 0 value, 3 ratio to component 1
  PerSetAndComponent<int32_t> loadConcUnits{};  // 1 mol/L, 0 g/L
  PerSetAndComponent<double> loadConc{}, loadConcLo{}, loadConcHi{}, loadConcFStatConfLev{};
  PerSetAndComponent<bool> loadConcHeld{}, loadConcLog{}, loadConcReadOnly{}, loadConcDerived{}, loadConcFromFit{};

  // Equations: the kinetic relations (one per line) and the user equations in order.
  std::string eqn;
  std::vector<std::string> eqnU;

  // Simulation conditions.
  SimSettings simSettings;
  std::string noiseSpectrumPath;

  // Self-association.
  std::array<SelfAssociationSpec, kMaxSelfAssociations> selfAssociation;

  // Kinetic integration.
  int64_t maxKIntSteps = 10000;
  double NRfChgMin = 1e-10;
  double NRChgMin = 1e-8;
  double kIntAccuracy = 1e-6;
  double minKIntStep = 1e-10;
  double krEquilibrium = 0.01;
  double equilMaxChg = 1e-13;
  double stepChgLimit = 0.01;
  int32_t stepSizeHalved = 6;
  int32_t numSteps = 6;
  std::array<int32_t, 2> initialEquilKinMeth{}, runEquilKinMeth{}, equilibFitEquilKinMeth{};

  // Fitting method and display.
  int32_t fitMethod = 0;  // 1 simplex, 2 Levenberg-Marquardt
  int32_t perturbMin = 0, perturbMax = 0;
  double perturbFractChg = 0.0;
  bool perturbAll = false;
  int32_t simplexInitMethod = 0;
  double relStdDevToExit = 0.0;
  bool LMScale = false;
  double relParToExit = 0.0, relErrorInFunc = 0.0, relStdSSQ = 0.0, orthogToExit = 0.0, LMStepBound = 0.0;

  ClaverieParams claverie;

  // Error estimation.
  int32_t ErrEstMeth = 0;  // 0 none, 1 bootstrap, 2 Monte Carlo, 3 F-statistics
  int32_t nSubsets = 0;
  double monteCarloMean = NO_VALUE, monteCarloStdDev = NO_VALUE;
  bool FStatistics = false;
  int32_t FFormula = 0;
  int32_t triesMax = 0;
  double confidenceLevel = 0.0;
  double FStatErrInConf = 0.0;
  // FIncM, FIncS, FIncD, FIncDensIncr, FIncExtCoeff, FIncK, FIncLoadConc, FIncMb, FIncYOff, FIncF, FIncKs,
  // FIncBM1, FIncKs2, FIncCM1, FIncTheta, FIncTemp, FIncDens, FIncViscR, FIncUserAux1, FIncUserAux2.
  std::array<FStatIncrementSpec, kControlFIncrements> FInc{};

  // Output files.
  OutputFileSpec reportOutput{}, minOutput{}, concROutput{}, concTOutput{}, logsOutput{};
  std::array<int32_t, 16> minScanPairPrint{};
  int32_t dcdtInMinCount = 0;
  std::array<int32_t, 6> dcdtInMin{};

  PerSpecies<double> sRatioLimit{}, DRatioLimit{};
  BaseAdjParams baseAdj;

  int32_t addendumCount = 0;
  std::array<AddendumEntry, 2> addendum;

  // File and analysis identity.
  std::string controlFilePath;
  std::string controlFileDir;
  char analysisLetter = 'F';
  int32_t pathPrefixLength = 0;
  int32_t editCaret = -1;
  std::string rebaseFrom, rebaseTo;
  int32_t exitAction = 0;  // 0 stored or cancelled, 1 store and run, 2 back to the preprocessor
};

// The data set whose synthetic-boundary fractions data set d uses: its own, or
// data set 1's when the data sets share them (the file holds them once).
inline size_t SynBndyFracSource(const ControlFileRecord& c, size_t d) { return c.SBPerCell ? d : 0; }

// Member-wise copy (a self-copy does nothing) and comparison of simulation settings.
void SimSettingsCopy(SimSettings& destination, const SimSettings& source);
bool SimSettingsIsEqual(const SimSettings& a, const SimSettings& b);

}  // namespace brunvel
