// The control data of one fitting set-up (fit, simulation, equilibrium or
// kinetic calculation) and its sub-records: everything a fitting control file
// holds except the model itself, plus the screen state that belongs to it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/numerics/fraction.h"
#include "core/data/records/core_capacities.h"
#include "core/data/records/data_transfer_control.h"
#include "files/cell_scan_data.h"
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
// The output-file switches: the core's 48-byte hand-over layout.
using OutputFileSpec = OUTPUTSWITCHTYPE;

// Claverie integrator settings (the preference set's defaults at construction).
struct ClaverieParams {
  double clavDtInitial = 0.01;       // initial time interval of a simulation, s
  double clavConcChange = 0.02;      // max fractional concentration change to increase dt
  double clavConcFracLimit = 1e-6;   // max absolute concentration to increase dt
  double clavDtChange0 = 1.02;       // fractional time-step increase at t = 0
  double clavDtChange1 = 1.02;       // at t > 0
  bool negativeContinue = false;     // go on after the halvings despite negative concentrations
  int32_t nSpacings = 1;             // grid-density regions a new data set gets
  double fractDist[kGridRegions] = {1.0, NO_VALUE, NO_VALUE};
  int32_t gridDens[kGridRegions] = {1, -1, -1};
  int32_t nTimeStepTries = 4;        // max halvings of the time step
  int32_t nPointsDefFitSE = 500;     // default radial points: equilibrium fit
  int32_t nPointsDefFitSV = 500;     // velocity fit
  int32_t nPointsDefSimSE = 500;     // equilibrium simulation
  int32_t nPointsDefSimSV = 1500;    // velocity simulation
  int32_t nConcCheck0 = 2;           // meniscus points ignored by the dt check
  int32_t nConcCheck1 = 5;           // base points ignored
  int32_t nAllowedBad = 0;           // base points allowed to be bad before a smaller step

  bool Differs(const ClaverieParams& other) const;
};

// What a file read without baseAdjReal gets, and a record gets at construction.
struct BaseAdjParams {
  bool useCount = false;       // last N points rather than a fraction
  double concLimitLo = 0.0;
  double concLimitHi = 100.0;
  bool flags[5] = {false, false, false, false, false};  // exponential, polynomial, low limit, high limit, smooth
  double pointFraction = 0.05;
  int32_t nPoints = -1;
  int32_t polyDegree = -1;
  int32_t nSmooth = -1;
  int32_t smoothCoeffs[21] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
};

// Weighting of one data set.
struct WeightSpec {
  int32_t weightingChoice = 0;  // 0 none, 1 by cell type, 2 plateau, 3 stdDevUser
  double stdDevUser = 0.0;      // the point standard deviation of choice 3
  bool weightUseError = false;  // use the scan files' error estimates
  std::string stdDevPath;       // standard deviation by wavelength (multi-wavelength data)
};

// One addendum block: a matrix for the type-80 (kind 1) or type-81 (kind 2) parameter.
struct AddendumEntry {
  std::string title;
  int32_t kind = 0;  // 0 empty
  int32_t second = 0;
  int32_t values[5] = {0, 0, 0, 0, 0};
  std::string matrix;  // lines joined by '\n'

  static void Copy(AddendumEntry& destination, const AddendumEntry& source) { destination = source; }
  static bool Differs(const AddendumEntry& a, const AddendumEntry& b);
};

// One bit per scan or wavelength of a run.
struct ControlBitSet {
  std::vector<uint32_t> words;
  int32_t bitCount = 0;
  void Clear() {
    words.clear();
    bitCount = 0;
  }
};

// The F-statistics increment of one parameter type; the flag is the line's second word.
struct FStatIncrementSpec {
  bool flag = false;
  double value = 0.0;
};

// The schedule of a self-associating reaction's n-mers.
struct SelfAssociationSpec {
  FRACTION expCoeffsS[4] = {{0, 1}, {2, 3}, {0, 1}, {0, 1}};
  int32_t maxNMers = 123;
  int32_t polyMeth = 1;
};

struct ControlFileRecord {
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
  int32_t maxRunsToPlot = 0;
  bool maximizeFitWindow = false;
  bool labelPlots = false;
  int32_t gridTypeX = 0, gridTypeY = 0;
  std::array<int32_t, 7> plotColors{};
  std::array<int32_t, 6> labelColors{};
  std::array<int32_t, 4> pointSize{};
  std::array<int32_t, 2> calcCurveWidth{};
  std::string paramFmt = "%15.8E";
  std::array<int32_t, 3> labelPositions{};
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

// Member-wise copy (a self-copy does nothing) and comparison of simulation settings.
void SimSettingsCopy(SimSettings& destination, const SimSettings& source);
bool SimSettingsIsEqual(const SimSettings& a, const SimSettings& b);

// Two doubles are equal only when neither is a NaN and neither is less than the other.
inline bool ControlDoubleEqual(double a, double b) { return !(a < b) && !(b < a) && a == a && b == b; }

}  // namespace brunvel
