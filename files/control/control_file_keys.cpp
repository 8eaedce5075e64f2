// The control-file reader's key table, in the order that decides which record
// a line reaches first, and the prefill that runs before the defaults pass.
#include "files/control/control_file_keys.h"

#include <algorithm>

#include "core/data/numerics/physical_constants.h"
#include "files/control/control_file_services.h"

namespace brunvel {

// Ties each key of a control file to the place its value goes, with its type, defaults and
// subscript ranges. ControlKeyTableBuild runs the group functions in a fixed order; they append
// through TableBuilder, which keeps records and ranges in step. The records hold raw pointers into
// the control record and the staging, so both must outlive the table, and the staged vectors,
// sized here, must not be resized after the build. ControlReadPrefill writes starting values
// straight into many of the same fields, and records whose default is KEEP_VALUE rely on them.
ControlReadStaging::ControlReadStaging()
    : molPar(kStagedMolParCount), molParLo(kStagedMolParCount), molParHi(kStagedMolParCount),
      molParFStat(kStagedMolParCount), molParCode(kStagedMolParCount) {}

namespace {

constexpr int kSets = kControlDataSets;
constexpr int kSpecies = kControlSpecies;
constexpr int kReactions = kControlReactions;
constexpr int kComponents = kControlComponents;

// Appends records with their subscript ranges.
class TableBuilder {
 public:
  // Emptying both vectors lets one table be built again for another control record. Without it the
  // new records would follow the old end record, and the old ones would still point into the
  // former control record.
  explicit TableBuilder(ControlKeyTable& table) : table_(table) {
    table_.records.clear();
    table_.ranges.clear();
  }

  // A single value.
  void Scalar(const char* name, int32_t type, void* variable, int32_t intDefault, double doubleDefault,
              bool boolDefault = false, void* companion = nullptr, int32_t size = 0) {
    // The int and the double default travel side by side, and a call fills the one that fits its
    // type: 10000 in the int slot for maxKIntSteps, 1e-06 in the double slot for kIntAccuracy.
    // Zero elements, capacity and ranges go with a key that has no subscripts.
    Add(name, type, variable, companion, 0, 0, 0, intDefault, doubleDefault, boolDefault, false, size, 0, {0, 0, 0});
  }
  // An array with one subscript over n elements; `declared` elements take the default.
  void Array1(const char* name, int32_t type, void* variable, int32_t n, int32_t intDefault, double doubleDefault,
              bool boolDefault = false, void* companion = nullptr, int32_t size = 0, int32_t declared = -1,
              bool subscriptRequired = false) {
    // A negative `declared` means that all n elements take the default. Zero is a real choice:
    // initConc() passes it, so its subscript still ranges over the species while no element is
    // given a default.
    Add(name, type, variable, companion, 0, 0, declared < 0 ? n : declared, intDefault, doubleDefault, boolDefault,
        subscriptRequired, size, n, {n, 0, 0});
  }
  // An array with two subscripts, the last of range n2.
  void Array2(const char* name, int32_t type, void* variable, int32_t n1, int32_t n2, int32_t intDefault,
              double doubleDefault, bool boolDefault = false, void* companion = nullptr, int32_t size = 0) {
    // Both subscripts address one block of n1 * n2 elements. In an array of arrays passed through
    // Flat, element (i, j), counted from 0, lies i * n2 + j places from the start, so a wrong n2
    // would misplace every row after the first.
    Add(name, type, variable, companion, 0, n2, n1 * n2, intDefault, doubleDefault, boolDefault, false, size, n1 * n2,
        {n1, n2, 0});
  }
  // An array with three subscripts.
  void Array3(const char* name, int32_t type, void* variable, void* companion, int32_t n1, int32_t n2, int32_t n3,
              double doubleDefault) {
    // With three subscripts the middle range goes into the record as well as the last one. The int
    // and flag defaults are fixed at 0 and false, so a caller can choose only the double default.
    Add(name, type, variable, companion, n2, n3, n1 * n2 * n3, 0, doubleDefault, false, false, 0, n1 * n2 * n3,
        {n1, n2, n3});
  }
  // A counted list: the count goes to `count`, up to `capacity` values to `values`.
  void List(const char* name, int32_t type, void* count, void* values, int32_t declared, int32_t capacity) {
    // The count takes the slot of the variable and the values that of the companion. The capacity
    // must not exceed the room behind `values`, since the bare pointer carries no length.
    Add(name, type, count, values, 0, 0, declared, 0, 0.0, false, false, 0, capacity, {0, 0, 0});
  }
  void Close() {
    // The end record gets zero ranges of its own, so the two vectors stay equally long. Call this
    // once, after the last key; a key appended later would lie behind the end.
    PreferenceRecord end;
    ControlKeyRecordInit(end);
    table_.records.push_back(end);
    table_.ranges.push_back({0, 0, 0});
  }

 private:
  // The one place where a key is appended, so records[i] and ranges[i] describe the same key. A
  // push to one vector alone would pair every later key with the ranges of its neighbour.
  void Add(const char* name, int32_t type, void* variable, void* companion, int32_t middle, int32_t last,
           int32_t elements, int32_t intDefault, double doubleDefault, bool boolDefault, bool subscriptRequired,
           int32_t size, int32_t capacity, std::array<int32_t, 3> ranges) {
    PreferenceRecord record;
    PreferenceRecordInit(record, name, type, variable, companion, middle, last, elements, intDefault, doubleDefault,
                         boolDefault, subscriptRequired, false, size, 0, nullptr, capacity);
    table_.records.push_back(record);
    table_.ranges.push_back(ranges);
  }

  ControlKeyTable& table_;
};

// Drops the element type, so the compiler no longer checks that a key's type constant fits its
// field. A kPrefInt32Array record over an array of doubles would compile; compare the two by hand
// when adding a key.
template <class A>
void* Data(A& array) {
  return static_cast<void*>(array.data());
}

// The first element of an array of arrays, whose elements lie one after another.
template <class A>
void* Flat(A& arrayOfArrays) {
  // Element 0 is taken without a test, so the outer array must not be empty. The inner arrays must
  // hold their elements in place: with vectors inside, the pointer would cover the first row only.
  return static_cast<void*>(arrayOfArrays[0].data());
}

// Adds four keys for each of three constants, twelve records in all: the value, its two limits and
// its F-statistic level. Names and value pointers are matched by position, so names[2] and
// values[2] must both belong to the upper limit.
void KineticKeys(TableBuilder& b, ControlFileRecord& c, ControlReadStaging& s) {
  struct Constant {
    const char* names[4];
    ControlFileRecord::PerReaction<double>* values[4];
    uint8_t* codes;
    // Becomes the flag default of the value key, so it applies when the file has no line for that
    // key: true for Keq and kf, false for kr.
    bool heldWhenAbsent;
  };
  const Constant constants[] = {
      {{"Keq()", "KeqLo()", "KeqHi()", "KeqFStatConfLev()"}, {&c.Keq, &c.KeqLo, &c.KeqHi, &c.KeqFStatConfLev},
       s.KeqCode.data(), true},
      {{"kf()", "kfLo()", "kfHi()", "kfFStatConfLev()"}, {&c.kf, &c.kfLo, &c.kfHi, &c.kfFStatConfLev},
       s.kfCode.data(), true},
      {{"kr()", "krLo()", "krHi()", "krFStatConfLev()"}, {&c.kr, &c.krLo, &c.krHi, &c.krFStatConfLev},
       s.krCode.data(), false},
  };
  for (const Constant& k : constants) {
    // Only the value key has a companion, the staged fit codes; the other three are plain reals. A
    // missing limit becomes NO_VALUE, a missing level 0.
    b.Array1(k.names[0], kPrefDoubleFitModeArray, Data(*k.values[0]), kReactions, 0, NO_VALUE, k.heldWhenAbsent,
             k.codes);
    b.Array1(k.names[1], kPrefDoubleArray, Data(*k.values[1]), kReactions, 0, NO_VALUE);
    b.Array1(k.names[2], kPrefDoubleArray, Data(*k.values[2]), kReactions, 0, NO_VALUE);
    b.Array1(k.names[3], kPrefDoubleArray, Data(*k.values[3]), kReactions, 0, 0.0);
  }
}

void DataSetKeys(TableBuilder& b, ControlFileRecord& c, ControlReadStaging& s, const PreferenceValues& p) {
  // Data sets count from 0 here, so the default -1 keeps a set with no line distinct from one that
  // names set 0. ControlReadPrefill fills in the same -1.
  b.Array1("masterCell()", kPrefInt32ArrayFrom0, Data(c.masterCell), kSets, -1, 0.0);
  b.Array1("cellDataFile()", kPrefTextArray, Data(s.cellDataFile), kSets, 0, 0.0);
  b.Array2("extCoeffPath(,)", kPrefTextArray, Data(s.extCoeffPath), kSets, kSpecies, 0, 0.0);
  b.Array1("syntheticBoundary()", kPrefInt32Array, Data(s.syntheticBoundary), kSets, 0, 0.0);
  b.Array1("syntheticBoundaryScans()", kPrefTextArray, Data(s.syntheticBoundaryScans), kSets, 0, 0.0);
  b.Array1("syntheticBoundaryInit()", kPrefTextArray, Data(c.syntheticBoundaryInit), kSets, 0, 0.0);
  b.Scalar("SBPerCell", kPrefBool, &c.SBPerCell, 0, 0.0);
  b.Array2("synBndyFrac(,)", kPrefDoubleFitModeArray, Flat(c.synBndyFrac), kSets, kComponents, 0, NO_VALUE, false,
           Data(s.synBndyFracCode));
  // Unlike loadConcLo and loadConcHi, these limits have numeric defaults: without limit lines a
  // fraction gets 0 and 10000 instead of NO_VALUE at both ends.
  b.Array2("synBndyFracLo(,)", kPrefDoubleArray, Flat(c.synBndyFracLo), kSets, kComponents, 0, 0.0);
  b.Array2("synBndyFracHi(,)", kPrefDoubleArray, Flat(c.synBndyFracHi), kSets, kComponents, 0, 10000.0);
  b.Array2("synBndyFracFStatCL(,)", kPrefDoubleArray, Flat(c.synBndyFracFStatCL), kSets, kComponents, 0, 0.0);
  b.Array1("scansToFit()", kPrefTextArray, Data(s.scansToFit), kSets, 0, 0.0);
  b.Array1("wavelengthsToFit()", kPrefTextArray, Data(s.wavelengthsToFit), kSets, 0, 0.0);
  // The equation lines are collected by the reader itself.
  b.Scalar("eqn", kPrefTextList, nullptr, 0, 0.0);
  b.Scalar("eqnU", kPrefTextList, nullptr, 0, 0.0);
  b.Array1("writeDiffFiles()", kPrefBoolArray, Data(s.writeDiffFiles), kSets, 0, 0.0);
  b.Array2("loadConcType(,)", kPrefConcRatio, Flat(c.loadConcType), kSets, kComponents, 0, 0.0, false,
           Flat(c.loadConcUnits));
  b.Array2("loadConc(,)", kPrefDoubleFitModeArray, Flat(c.loadConc), kSets, kComponents, 0, NO_VALUE, false,
           Data(s.loadConcCode));
  b.Array2("loadConcLo(,)", kPrefDoubleArray, Flat(c.loadConcLo), kSets, kComponents, 0, NO_VALUE);
  b.Array2("loadConcHi(,)", kPrefDoubleArray, Flat(c.loadConcHi), kSets, kComponents, 0, NO_VALUE);
  b.Array2("loadConcFStatConfLev(,)", kPrefDoubleArray, Flat(c.loadConcFStatConfLev), kSets, kComponents, 0, 0.0);
  b.Array1("nSpacings()", kPrefInt32Array, Data(c.nSpacings), kSets, p.claverie.nSpacings, 0.0, false, nullptr, 0,
           kGridRegions);
  // A record holds a single default, so the first entry of the preferences serves for each region
  // of each data set. The same goes for gridDens(,) below.
  b.Array2("fractDist(,)", kPrefDoubleArray, Flat(c.fractDist), kSets, kGridRegions, 0, p.claverie.fractDist[0]);
  b.Array2("gridDens(,)", kPrefInt32Array, Flat(c.gridDens), kSets, kGridRegions, p.claverie.gridDens[0], 0.0);

  // Older names of the meniscus and base keys come first and reach the same fields.
  b.Array1("eqMeniscus()", kPrefDoubleFitModeArray, Data(c.meniscus), kSets, 0, NO_VALUE, true, Data(s.meniscusCode));
  b.Array1("eqMeniscusLo()", kPrefDoubleArray, Data(c.meniscusLo), kSets, 0, NO_VALUE);
  b.Array1("eqMeniscusHi()", kPrefDoubleArray, Data(c.meniscusHi), kSets, 0, NO_VALUE);
  b.Array1("eqBase()", kPrefDoubleFitModeArray, Data(c.base), kSets, 0, NO_VALUE, true, Data(s.baseCode));
  b.Array1("eqBaseLo()", kPrefDoubleArray, Data(c.baseLo), kSets, 0, NO_VALUE);
  b.Array1("eqBaseHi()", kPrefDoubleArray, Data(c.baseHi), kSets, 0, NO_VALUE);
  // Without a subscript "meniscus" and "base" are the simulation's own (further down).
  b.Array1("meniscus()", kPrefDoubleFitModeArray, Data(c.meniscus), kSets, 0, NO_VALUE, true, Data(s.meniscusCode), 0,
           -1, true);
  b.Array1("base()", kPrefDoubleFitModeArray, Data(c.base), kSets, 0, NO_VALUE, true, Data(s.baseCode), 0, -1, true);
  b.Array1("meniscusLo()", kPrefDoubleArray, Data(c.meniscusLo), kSets, 0, NO_VALUE);
  b.Array1("meniscusHi()", kPrefDoubleArray, Data(c.meniscusHi), kSets, 0, NO_VALUE);
  b.Array1("meniscusFStatConfLev()", kPrefDoubleArray, Data(c.meniscusFStatConfLev), kSets, 0, 0.0);
  b.Array1("baseLo()", kPrefDoubleArray, Data(c.baseLo), kSets, 0, NO_VALUE);
  b.Array1("baseHi()", kPrefDoubleArray, Data(c.baseHi), kSets, 0, NO_VALUE);
  b.Array1("baseFStatConfLev()", kPrefDoubleArray, Data(c.baseFStatConfLev), kSets, 0, 0.0);
  b.Array1("yOffset()", kPrefDoubleFitModeArray, Data(c.yOffset), kSets, 0, NO_VALUE, true, Data(s.yOffsetCode));
  b.Array1("yOffsetLo()", kPrefDoubleArray, Data(c.yOffsetLo), kSets, 0, NO_VALUE);
  b.Array1("yOffsetHi()", kPrefDoubleArray, Data(c.yOffsetHi), kSets, 0, NO_VALUE);
  b.Array1("yOffsetFStatConfLev()", kPrefDoubleArray, Data(c.yOffsetFStatConfLev), kSets, 0, 0.0);
  b.Array1("weightingChoice()", kPrefInt32Array, Data(s.weightingChoice), kSets, 0, 0.0);
  b.Array1("weightUseError()", kPrefBoolArray, Data(s.weightUseError), kSets, 0, 0.0);
  b.Array1("weightUser()", kPrefDoubleArray, Data(s.weightUser), kSets, 0, NO_VALUE);
  b.Array1("stdDevUser()", kPrefDoubleArray, Data(s.stdDevUser), kSets, 0, NO_VALUE);
  b.Array1("stdDevPath()", kPrefTextArray, Data(s.stdDevPath), kSets, 0, 0.0, false, nullptr, 260);
}

void IntegrationAndFitKeys(TableBuilder& b, ControlFileRecord& c, ControlReadStaging& s) {
  b.Scalar("maxKIntSteps", kPrefInt64, &c.maxKIntSteps, 10000, 0.0);
  b.Scalar("kIntAccuracy", kPrefDouble, &c.kIntAccuracy, 0, 1e-06);
  b.Scalar("minKIntStep", kPrefDouble, &c.minKIntStep, 0, 1e-10);
  b.Scalar("krEquilibrium", kPrefDouble, &c.krEquilibrium, 0, 0.01);
  b.Scalar("NRfChgMin", kPrefDouble, &c.NRfChgMin, 0, 1e-10);
  b.Scalar("NRChgMin", kPrefDouble, &c.NRChgMin, 0, 1e-08);
  b.Scalar("useNREquilibration", kPrefBool, &s.useNREquilibration, 0, 0.0);
  // The fixed-length lists all use s.listCount as their count, so it tells only about the list
  // stored last. Code that needs the length of one particular list must give that list a counter
  // of its own, as dcdtInMin has.
  b.List("initialEquilKinMeth", kPrefIntList, &s.listCount, Data(c.initialEquilKinMeth), 2, 2);
  b.List("runEquilKinMeth", kPrefIntList, &s.listCount, Data(c.runEquilKinMeth), 2, 2);
  b.List("equilibFitEquilKinMeth", kPrefIntList, &s.listCount, Data(c.equilibFitEquilKinMeth), 2, 2);
  b.Scalar("equilMaxChg", kPrefDouble, &c.equilMaxChg, 0, 1e-13);
  b.Scalar("stepChgLimit", kPrefDouble, &c.stepChgLimit, 0, 0.01);
  b.Scalar("stepSizeHalved", kPrefInt32, &c.stepSizeHalved, 6, 0.0);
  b.Scalar("numSteps", kPrefInt32, &c.numSteps, 6, 0.0);
  b.Scalar("controlFileCopy", kPrefBool, &c.controlFileCopy, 0, 0.0);
  b.Scalar("simplexInitMethod", kPrefInt32, &c.simplexInitMethod, -1, 0.0);
  b.Scalar("relStdDevToExit", kPrefDouble, &c.relStdDevToExit, 0, 1e-09);
  b.Scalar("fitMethod", kPrefInt32, &c.fitMethod, 1, 0.0);
  b.Scalar("perturbMin", kPrefInt32, &c.perturbMin, 0, 0.0);
  b.Scalar("perturbMax", kPrefInt32, &c.perturbMax, 0, 0.0);
  b.Scalar("perturbFractChg", kPrefDouble, &c.perturbFractChg, 0, 0.01);
  b.Scalar("perturbAll", kPrefBool, &c.perturbAll, 0, 0.0);
  // The display settings keep the prefilled preference values when absent.
  b.Scalar("maxRunsToPlot", kPrefInt32, &c.maxRunsToPlot, 0, KEEP_VALUE);
  b.Scalar("maximizeFitWindow", kPrefBool, &c.maximizeFitWindow, 0, KEEP_VALUE);
  b.Scalar("paramFmt", kPrefText, &c.paramFmt, 0, KEEP_VALUE, false, nullptr, 9);
  b.Scalar("gridTypeX", kPrefGridType, &c.gridTypeX, 0, KEEP_VALUE);
  b.Scalar("gridTypeY", kPrefGridType, &c.gridTypeY, 0, KEEP_VALUE);
  b.Scalar("plotTicks", kPrefBool, &s.plotTicks, 0, 0.0);
  b.Scalar("labelPlots", kPrefBool, &c.labelPlots, 0, KEEP_VALUE);
  // A flag that is on when its line is missing needs the boolean argument after the two numeric
  // defaults; left out, it is false. negativeContinue and simulationWritesScans use it in the same
  // way.
  b.Scalar("LMScale", kPrefBool, &c.LMScale, 0, 0.0, true);
  b.Scalar("relParToExit", kPrefDouble, &c.relParToExit, 0, 1e-15);
  b.Scalar("relErrorInFunc", kPrefDouble, &c.relErrorInFunc, 0, 0.0);
  b.Scalar("relStdSSQ", kPrefDouble, &c.relStdSSQ, 0, 1e-15);
  b.Scalar("orthogToExit", kPrefDouble, &c.orthogToExit, 0, 1e-15);
  b.Scalar("LMStepBound", kPrefDouble, &c.LMStepBound, 0, 100.0);
  b.Scalar("plotColors", kPrefString, &s.plotColors, 0, 0.0);
  b.Scalar("pointSize", kPrefString, &s.pointSize, 0, 0.0);
  b.Scalar("calcCurveWidth", kPrefString, &s.calcCurveWidth, 0, 0.0);

  ClaverieParams& v = c.claverie;
  // "dt" and "clavDtInitial" are two names for one field, so a file may use either. Their defaults
  // must stay equal.
  b.Scalar("dt", kPrefDouble, &v.clavDtInitial, 0, NO_VALUE);
  b.Scalar("clavDtInitial", kPrefDouble, &v.clavDtInitial, 0, NO_VALUE);
  b.Scalar("clavConcChange", kPrefDouble, &v.clavConcChange, 0, NO_VALUE);
  b.Scalar("clavConcFracLimit", kPrefDouble, &v.clavConcFracLimit, 0, NO_VALUE);
  b.Scalar("clavDtChange0", kPrefDouble, &v.clavDtChange0, 0, NO_VALUE);
  b.Scalar("clavDtChange1", kPrefDouble, &v.clavDtChange1, 0, NO_VALUE);
  b.Scalar("nTimeStepTries", kPrefInt32, &v.nTimeStepTries, 4, 0.0);
  b.Scalar("negativeContinue", kPrefBool, &v.negativeContinue, 0, 0.0, true);
  b.Scalar("nConcCheck0", kPrefInt32, &v.nConcCheck0, 2, 0.0);
  b.Scalar("nConcCheck1", kPrefInt32, &v.nConcCheck1, 5, 0.0);
  b.Scalar("nAllowedBad", kPrefInt32, &v.nAllowedBad, 5, 0.0);
  b.Scalar("nPointsDefFitSE", kPrefInt32, &v.nPointsDefFitSE, 500, 0.0);
  b.Scalar("nPointsDefFitSV", kPrefInt32, &v.nPointsDefFitSV, 500, 0.0);
  b.Scalar("nPointsDefSimSE", kPrefInt32, &v.nPointsDefSimSE, 500, 0.0);
  b.Scalar("nPointsDefSimSV", kPrefInt32, &v.nPointsDefSimSV, 1500, 0.0);
}

void ErrorEstimationKeys(TableBuilder& b, ControlFileRecord& c, ControlReadStaging& s) {
  // The default -1 can be told apart from a 0 written in the file. The separate monteCarlo flag
  // goes to the staging and does not touch this field.
  b.Scalar("ErrEstMeth", kPrefErrorEstimation, &c.ErrEstMeth, -1, 0.0);
  b.Scalar("nSubsets", kPrefInt32, &c.nSubsets, 0, 0.0);
  b.Scalar("monteCarlo", kPrefBool, &s.monteCarlo, 0, 0.0);
  b.Scalar("monteCarloMean", kPrefDouble, &c.monteCarloMean, 0, NO_VALUE);
  b.Scalar("monteCarloStdDev", kPrefDouble, &c.monteCarloStdDev, 0, NO_VALUE);
  b.Scalar("confidenceLevel", kPrefDouble, &c.confidenceLevel, 0, 0.95);
  b.Scalar("FStatErrInConf", kPrefDouble, &c.FStatErrInConf, 0, 0.01);
  b.Scalar("triesMax", kPrefInt32, &c.triesMax, 16, 0.0);
  b.Scalar("FStatistics", kPrefBool, &c.FStatistics, 0, 0.0);
  b.Scalar("FFormula", kPrefInt32, &c.FFormula, 0, 0.0);
  // In the order the control data holds them; the last word is whether the increment is absolute.
  struct Increment {
    const char* name;
    double value;
    bool absolute;
  };
  // The position in this list is the index into c.FInc: FIncMb is entry 7, so it fills c.FInc[7]
  // with 0.01 and an absolute flag. Inserting a name in the middle would shift all later
  // increments. If kControlFIncrements grew without a new entry here, the extra entry would have a
  // null name.
  static const Increment kIncrements[kControlFIncrements] = {
      {"FIncM", 0.03, false},        {"FIncS", 0.01, false},       {"FIncD", 0.01, false},
      {"FIncDensIncr", 0.01, false}, {"FIncExtCoeff", 0.01, false}, {"FIncK", 0.1, false},
      {"FIncLoadConc", 0.05, false}, {"FIncMb", 0.01, true},       {"FIncYOff", 0.005, true},
      {"FIncF", 0.005, true},        {"FIncKs", 0.01, false},      {"FIncBM1", 0.01, false},
      {"FIncKs2", 0.01, false},      {"FIncCM1", 0.01, false},     {"FIncTheta", 0.01, false},
      {"FIncTemp", 0.01, false},     {"FIncDens", 0.01, false},    {"FIncViscR", 0.01, false},
      {"FIncUserAux1", 0.01, false}, {"FIncUserAux2", 0.01, false},
  };
  for (int i = 0; i < kControlFIncrements; ++i) {
    // One key fills two fields: the increment goes to the variable, the absolute flag to the
    // companion, each with its own default from the list.
    b.Scalar(kIncrements[i].name, kPrefDoubleFlag, &c.FInc[i].value, 0, kIncrements[i].value, kIncrements[i].absolute,
             &c.FInc[i].flag);
  }
}

void SimulationKeys(TableBuilder& b, ControlFileRecord& c, ControlReadStaging& s) {
  SimSettings& m = c.simSettings;
  b.Scalar("simulation", kPrefBool, &c.simulation, 0, 0.0);
  // The default of a character key travels in the int slot as its character code.
  b.Scalar("simType", kPrefChar, &m.type, 'V', 0.0);
  b.Scalar("isFlotation", kPrefBool, &m.isFlotation, 0, 0.0);
  b.Scalar("multiWavelength", kPrefBool, &m.multiWavelength, 0, 0.0);
  b.Scalar("MWLScanFormat", kPrefInt8, &m.mwlScanFormat, 3, 0.0);
  b.Scalar("time0", kPrefDouble, &m.time0, 0, 0.0);
  b.Scalar("timeInterval", kPrefDouble, &m.timeInterval, 0, NO_VALUE);
  b.Scalar("totalScans", kPrefInt32, &m.totalScans, -1, 0.0);
  b.Scalar("optics", kPrefOptics, &m.optics, -1, 0.0);
  // The description typed on the simulation page: that of data set 0.
  b.Scalar("description", kPrefString, &c.runDescription[0], 0, 0.0);
  b.Scalar("meniscus", kPrefDouble, &m.meniscus, 0, NO_VALUE);
  b.Scalar("base", kPrefDouble, &m.base, 0, NO_VALUE);
  b.Scalar("speed", kPrefDouble, &m.speed, 0, NO_VALUE);
  b.Scalar("nOutputGridPts", kPrefInt32, &m.nOutputGridPts, -1, 0.0);
  b.Scalar("outputGridError", kPrefDouble, &m.outputGridError, 0, 0.0);
  b.Scalar("noiseStdDev", kPrefDouble, &m.noiseStdDev, 0, 0.0);
  b.Scalar("noiseSpectrumPath", kPrefText, &c.noiseSpectrumPath, 0, 0.0);
  b.Scalar("temperature", kPrefDouble, &m.temperature, 0, 20.0);
  b.Scalar("simDensity", kPrefDouble, &m.density, 0, kWaterDensity);
  b.Scalar("simViscRatio", kPrefDouble, &m.viscRatio, 0, 1.0);
  b.Scalar("simpH", kPrefDouble, &m.pH, 0, 1.0);
  b.Scalar("simCompressibility", kPrefDouble, &m.compressibility, 0, 1.0);
  b.Scalar("simPSV", kPrefDouble, &m.psv, 0, 1.0);
  b.Scalar("simulationWritesAbr", kPrefBool, &c.simulationWritesAbr, 0, 0.0);
  b.Scalar("simulationAbrCompressed", kPrefBool, &m.abrCompressed, 0, 0.0);
  b.Scalar("simulationAbrPath", kPrefString, &c.simulationAbrPath, 0, 0.0);
  b.Scalar("simulationWritesScans", kPrefBool, &c.simulationWritesScans, 0, 0.0, true);
  b.Scalar("simulationWritesControl", kPrefBool, &c.simulationWritesControl, 0, 0.0);
  b.Scalar("simSignalLimit0", kPrefDouble, &m.signalLimit0, 0, NO_VALUE);
  b.Scalar("simSignalLimit1", kPrefDouble, &m.signalLimit1, 0, NO_VALUE);
  b.Scalar("simDataLength", kPrefInt8, &m.dataLength, 4, 0.0);
  b.Scalar("simDataType", kPrefInt8, &m.dataType, 3, 0.0);
  // Both name the one reference-intensity field; the reader stores the later line's value there.
  b.Scalar("simIRefInt", kPrefInt32, &s.iRefInt, 10000, 0.0);
  b.Scalar("simIRefFloat", kPrefFloat, &s.iRefFloat, 0, 10000.0);
  // The schedule is read by the reader itself.
  b.Scalar("simSched", kPrefQuadrupleList, nullptr, 0, 0.0);
}

void OutputAndClosingKeys(TableBuilder& b, ControlFileRecord& c, ControlReadStaging& s) {
  // The prefill gives both self-associations their settings; a 0/0 fraction is never a default.
  b.Array1("expCoeffsS()", kPrefFractionsArray, Data(s.expCoeffsS), kMaxSelfAssociations, 0, KEEP_VALUE);
  // The defaults 123 and 1 repeat what ControlReadPrefill stores for these two arrays. Change both
  // places together.
  b.Array1("maxNMers()", kPrefInt32Array, Data(s.maxNMers), kMaxSelfAssociations, 123, 0.0);
  b.Array1("polyMeth()", kPrefIsodesmicArray, Data(s.polyMeth), kMaxSelfAssociations, 1, 0.0);
  b.Scalar("reportOutput", kPrefOutputFile, &c.reportOutput, 0, 0.0);
  b.Scalar("minOutput", kPrefOutputFile, &c.minOutput, 0, 0.0);
  b.List("minScanPairPrint", kPrefIntList, &s.listCount, Data(c.minScanPairPrint), 16, 16);
  b.Scalar("concROutput", kPrefOutputFile, &c.concROutput, 0, 0.0);
  b.Scalar("concTOutput", kPrefOutputFile, &c.concTOutput, 0, 0.0);
  b.Scalar("logsOutput", kPrefOutputFile, &c.logsOutput, 0, 0.0);
  // Zero declared elements give this list no default values, while the capacity follows the size
  // of the array itself. Its count goes to the control record, not to the shared s.listCount.
  b.List("dcdtInMin", kPrefIntListFrom0, &c.dcdtInMinCount, Data(c.dcdtInMin), 0,
         static_cast<int32_t>(c.dcdtInMin.size()));
  b.Array1("initConc()", kPrefDoubleArray, Data(c.initConc), kSpecies, 0, NO_VALUE, false, nullptr, 0, 0);
  b.Scalar("AddendumBegin", kPrefAddendum, s.addenda, 0, 0.0);
  b.List("sRatioLimit", kPrefDoubleList, &s.listCount, Data(c.sRatioLimit), kSpecies, kSpecies);
  b.List("DRatioLimit", kPrefDoubleList, &s.listCount, Data(c.DRatioLimit), kSpecies, kSpecies);
  b.List("baseAdjLogical", kPrefBoolList, &s.listCount, Data(s.baseAdjLogical), 6, 6);
  b.List("baseAdjInteger", kPrefIntList, &s.listCount, Data(s.baseAdjInteger), 24, 24);
  b.List("baseAdjReal", kPrefDoubleList, &s.listCount, Data(s.baseAdjReal), 3, 3);
}

}  // namespace

// Adds the general keys first, then the groups. Moving a group can change which record a line
// reaches, as with the two forms of "meniscus". The preferences supply a few defaults that are
// passed by value, so the builder keeps no pointer to them. Close must stay last.
void ControlKeyTableBuild(ControlFileRecord& c, ControlReadStaging& s, const PreferenceValues& p,
                          ControlKeyTable& table) {
  TableBuilder b(table);
  b.Scalar("fitType", kPrefAnalysisKind, &c.fitType, 0, 0.0);
  b.Scalar("useDeletedPoints", kPrefBool, &s.useDeletedPoints, 0, 0.0);
  b.Scalar("minimize", kPrefFitCriterion, &c.minimize, 4, 0.0);
  b.Scalar("maxIter", kPrefInt32, &c.maxIter, -1, 0.0);
  b.Scalar("modelName", kPrefText, &s.modelName, 0, 0.0);
  b.Array1("speciesName()", kPrefTextArray, Data(c.speciesName), kSpecies, 0, 0.0);
  b.Array1("rxnName()", kPrefTextArray, Data(c.rxnName), kReactions, 0, 0.0);
  KineticKeys(b, c, s);
  const char* molNames[] = {"molPar(,,)", "molParLo(,,)", "molParHi(,,)", "molParFStatConfLev(,,)"};
  std::vector<double>* molValues[] = {&s.molPar, &s.molParLo, &s.molParHi, &s.molParFStat};
  for (int k = 0; k < 4; ++k) {
    // Only the first of the four keys, the value itself, has fit codes beside it. KEEP_VALUE
    // leaves the NO_VALUE filling of ControlReadPrefill in place for elements without a line. Each
    // staged vector must hold at least kControlParams * kSpecies * kStagedCellColumns elements.
    b.Array3(molNames[k], k == 0 ? kPrefDoubleFitModeArray : kPrefDoubleArray, molValues[k]->data(),
             k == 0 ? s.molParCode.data() : nullptr, kControlParams, kSpecies, kStagedCellColumns, KEEP_VALUE);
  }
  b.Scalar("ptsMenToBase", kPrefInt32, &c.ptsMenToBase, -1, 0.0);
  b.Array1("developerOptions()", kPrefBoolArray, Data(c.developerOptions), kDeveloperOptions, 0, 0.0);
  b.Array1("debugOutputs()", kPrefBoolArray, Data(c.debugOutputs), kDebugOutputs, 0, 0.0);
  b.Array1("developerPaths()", kPrefTextArray, Data(c.developerPaths), 3, 0, 0.0, false, nullptr, 259);
  b.Array1("developerParams()", kPrefDoubleArray, Data(c.developerParams), 6, 0, NO_VALUE);
  static const char* const kDebugOutputNames[] = {"debugOutput1", "debugOutput2", "debugOutput3", "debugOutput4",
                                                  "debugOutput5", "debugOutput6", "debugOutput7", "debugOutput8",
                                                  "debugOutput9", "debugOutput10"};
  // These names reach developerOptions, not debugOutputs: "debugOutput3" sets developerOptions[2],
  // the element that developerOptions() also covers. The array must therefore have at least ten
  // elements.
  for (int i = 0; i < 10; ++i) b.Scalar(kDebugOutputNames[i], kPrefBool, &c.developerOptions[i], 0, 0.0);
  b.Scalar("numDataSets", kPrefInt32, &c.numDataSets, -1, 0.0);
  b.Array1("component()", kPrefInt32ArrayFrom0, Data(c.component), kComponents, -1, 0.0);
  b.Array1("constantRatio()", kPrefBoolArray, Data(c.constantRatio), kComponents, 0, 0.0);
  b.Scalar("sample#", kPrefInt32, &s.sampleNumber, -1, 0.0);
  DataSetKeys(b, c, s, p);
  IntegrationAndFitKeys(b, c, s);
  ErrorEstimationKeys(b, c, s);
  SimulationKeys(b, c, s);
  OutputAndClosingKeys(b, c, s);
  b.Close();
}

// Gives the control record and the staging their state before any line is read. It matters most
// for KEEP_VALUE keys, which have no default of their own: skip this step and they would show
// whatever an earlier read left behind. It needs no key table, since it writes the fields
// directly.
void ControlReadPrefill(ControlFileRecord& c, ControlReadStaging& s, const PreferenceValues& p) {
  std::fill(s.molPar.begin(), s.molPar.end(), NO_VALUE);
  std::fill(s.molParLo.begin(), s.molParLo.end(), NO_VALUE);
  std::fill(s.molParHi.begin(), s.molParHi.end(), NO_VALUE);
  std::fill(s.molParFStat.begin(), s.molParFStat.end(), NO_VALUE);
  // Marks each parameter as having had no line, so an element that was read can be told from one
  // that only holds the filling.
  std::fill(s.molParCode.begin(), s.molParCode.end(), kFitCodeNotRead);
  c.masterCell.fill(-1);
  s.syntheticBoundary.fill(0);
  for (int a = 0; a < kMaxSelfAssociations; ++a) {
    // Each self-association owns four consecutive fractions, so association 1 starts at element 4
    // of expCoeffsS. The zero coefficients are written as 0/1 so that none of them is 0/0.
    const FRACTION coefficients[4] = {{0, 1}, {2, 3}, {0, 1}, {0, 1}};
    std::copy(std::begin(coefficients), std::end(coefficients), s.expCoeffsS.begin() + 4 * a);
    s.maxNMers[a] = 123;
    s.polyMeth[a] = 1;
  }
  for (int d = 0; d < kControlDataSets; ++d) {
    c.meniscus[d] = c.meniscusLo[d] = c.meniscusHi[d] = NO_VALUE;
    c.base[d] = c.baseLo[d] = c.baseHi[d] = NO_VALUE;
    // Held matches the true flag default of the meniscus and base keys.
    c.meniscusHeld[d] = c.baseHeld[d] = true;
    c.meniscusLog[d] = c.baseLog[d] = false;
    for (int k = 0; k < kControlComponents; ++k) {
      // Component 0 gets type 0 whatever the preference says; the others follow it. With a
      // preference of 2 the types run 0, 2, 2 and so on.
      c.loadConcType[d][k] = k == 0 ? 0 : p.loadConcInputType;
      c.loadConcUnits[d][k] = 1;
    }
  }
  c.reportOutput = p.reportOutput;
  c.minOutput = p.minOutput;
  c.concROutput = p.concROutput;
  c.concTOutput = p.concTOutput;
  c.logsOutput = p.logsOutput;
  // The copy length comes from the preferences alone, so the array in the control record must be
  // at least as long.
  std::copy(std::begin(p.minScanPairPrint), std::end(p.minScanPairPrint), c.minScanPairPrint.begin());
  // The cast to a reference assigns only the display part of the control record and leaves the
  // fields set above as they are.
  static_cast<ControlDisplaySettings&>(c) = ControlDisplayFromStyle(p);
  // Must follow the display settings, whose copy could otherwise replace it. The 3 lies outside
  // the grid types 0 to 2 that GridTypeName knows, so it cannot be mistaken for a grid type given
  // in the file.
  c.gridTypeX = 3;  // not read
  // Only the first of the three reals is set here; the other two keep what the staging held.
  s.baseAdjReal[0] = NO_VALUE;
  // Count and blocks are cleared together, so addenda of an earlier read cannot appear in this one
  // when the control record or the staging is used again.
  c.addendumCount = 0;
  s.addenda[0] = AddendumBlock{};
  s.addenda[1] = AddendumBlock{};
}

}  // namespace brunvel
