// The ranges of the numeric preferences. A page's own check comes first;
// the others bound what a count, a size or a digit count may reach so that
// no value typed into the preferences file can exhaust memory or time: grids
// and scan counts stay within what the screens allocate, point sizes and line
// widths within a screen, choices within their codes.
#include "config/preference_ranges.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <iterator>
#include <limits>

#include "config/control_screen_preferences.h"
#include "core/data/values/core_capacities.h"
#include "core/analysis/quorbin_analyze.h"
#include "core/claverie/writers/scan_files_write.h"

namespace brunvel {

namespace {

struct KeyRange {
  std::string_view key;
  PreferenceRange range;
};

constexpr double kColourHigh = 0xFFFFFF;  // a colour's RGB bytes
constexpr double kMostInt = std::numeric_limits<int32_t>::max();
constexpr double kMostPoints = 100000;   // points of a grid or a scan
constexpr double kMostScans = 100000;    // scans of a run
constexpr double kMostPixels = 1000;     // a point's size or a line's width on the screen or paper
constexpr double kUnset = -1;            // an integer shown blank on its page
constexpr double kMostSignal = 1e6;      // a signal of any optical system: absorbance to fluorescence counts
constexpr double kMostFactor = 1e6;      // a step bound or a step in the numerical methods

PreferenceRange R(double low, double high) { return PreferenceRange{low, high, false, std::nullopt}; }
PreferenceRange Off(double low, double high) { return PreferenceRange{low, high, true, std::nullopt}; }
// A value the page leaves unset (NO_VALUE) is kept beside the range.
PreferenceRange OrUnset(double low, double high) { return PreferenceRange{low, high, false, NO_VALUE}; }
// Every value its storage holds is sound; the entry says why where it stands.
PreferenceRange AnyInteger() {
  return R(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

const KeyRange* Table(size_t& count) {
  static const KeyRange table[] = {
      // The General page. The file's copies of the user list are for reading
      // only (the profile holds the list); the key is only compared with the
      // developers' code, and the database key only names and enciphers the
      // experiment database, so any number serves.
      {"nPreferenceUsers", R(0, 5)},
      {"preferenceUserCurrent", R(0, 4)},
      {"key", AnyInteger()},
      {"databaseKey", AnyInteger()},
      // The Control page.
      {"recentControlFilesMax", R(1, 999)},
      {"controlScreenNSigDig", R(3, 23)},
      {"controlScreenSizeX", PreferenceRange{1, 5, false, kControlScreenMaximised}},
      {"controlScreenSizeY", PreferenceRange{1, 5, false, kControlScreenMaximised}},
      {"weightingChoice", R(0, 3)},
      // Standard deviations weight the data by their inverse square.
      {"stdDevAbsorbanceScans", R(1e-12, kMostSignal)},
      {"stdDevInterferenceScans", R(1e-12, kMostSignal)},
      {"stdDevIntensityScans", R(1e-12, kMostSignal)},
      {"stdDevFluorescenceScans", R(1e-12, kMostSignal)},
      {"stdDevOtherScans", R(1e-12, kMostSignal)},
      // Weights of files before standard deviations (read, never written):
      // a weight becomes the standard deviation 1/sqrt(weight), which the
      // range above bounds; none given (or 0) gives 1.
      {"wtAbsorbanceScans", OrUnset(0, 1e24)},
      {"wtInterferenceScans", OrUnset(0, 1e24)},
      {"wtIntensityScans", OrUnset(0, 1e24)},
      {"wtFluorescenceScans", OrUnset(0, 1e24)},
      {"wtOtherScans", OrUnset(0, 1e24)},
      {"sRatioDefaultLimit", OrUnset(0, 1e6)},
      {"DRatioDefaultLimit", OrUnset(0, 1e6)},
      {"loadConcInputType", R(0, 3)},
      // The Preprocessor page; a tolerance below its range is switched off.
      {"sameWavelengthTolerance", Off(0, 10)},
      {"speedTolerance", Off(1, 1000)},
      {"plotInitMax", R(1, 9801)},
      {"compressionRunFilesLevel", R(0, 22)},
      {"imageFormat", R(0, 2)},
      {"rescaleAfterScanSelect", R(0, 2)},
      {"showScaleX", R(0, 2)},
      {"showScaleY", R(0, 2)},
      {"preprocPlotPointSize", R(0, kMostPixels)},
      {"scanSelectChoice", R(0, 2)},
      {"nameAbrChoice", R(0, 2)},
      {"simulationAbrExists", R(0, 2)},
      // Simulation defaults.
      {"simDefNGrid", R(1, kMostPoints)},
      {"simDefTotScans", R(1, kMostScans)},
      {"simDefOptics", R(0, 1)},
      {"simDefMen", R(0, 100)},
      {"simDefBase", R(0, 100)},
      {"simDefInterval", R(0, 1e7)},
      {"simDefSpeed", R(0, kScanFileMostRpm)},
      {"simDefNoiseSignal", R(0, kMostSignal)},
      {"simDefNoiseRadius", R(0, 1)},  // cm, against a cell a few centimetres long
      {"simDefLimit0", OrUnset(-kMostSignal, kMostSignal)},
      {"simDefLimit1", OrUnset(-kMostSignal, kMostSignal)},
      // Approach to equilibrium.
      {"apprEqDScan0", R(0, kMostScans)},
      {"apprEqDScan1", R(0, kMostScans)},
      {"apprEqDr0", R(0, 10)},
      {"apprEqDr1", R(0, 10)},
      {"apprEqDr", R(1e-6, 10)},
      {"apprEqPlotType", R(0, 100)},
      {"apprEqPlotType2", R(0, 100)},
      {"apprEqPlotWhich", R(0, 3)},
      // Quorbin.
      {"QuorbinFitDegree", R(2, 3)},
      {"QuorbinNPoints", R(kUnset, kMostPoints)},
      {"QuorbinRange", R(0, QUORBIN::kQuorbinMostRange)},
      {"QuorbinButtons12", R(0, 111111)},  // six check boxes as decimal digits
      {"QuorbinButtons3", R(0, 1111)},     // four
      {"QuorbinMin", R(-1e6, 1e6)},
      {"QuorbinMax", R(-1e6, 1e6)},
      // The dc/dt page.
      {"nDcdtSGridPoints", R(100, 1000)},
      {"nDcdtRGridPoints", R(100, 3200)},
      {"nPlateauIterations", R(0, 99)},
      {"dcdtSmoothingPercent", R(0, 100)},
      // In S; 0 lets dc/dt choose the spacing. A grid of 100 to 1000 points
      // spaced from 0.001 S reaches at least 0.1 S, and one spaced 1000 S
      // reaches 10^5 S, beyond anything that sediments; a spacing outside
      // leaves the whole run in the grid's first point or beyond its last.
      {"dcdtSSpacing", PreferenceRange{0.001, 1000, false, 0.0}},
      // Members of the dc/dt block that the file does not hold: the points
      // averaged below and above each WDA radius.
      {"wdaAveragePointsMinus", R(0, 1000)},
      {"wdaAveragePointsPlus", R(0, 1000)},
      {"dcdtPlotShow", R(0, 3)},
      // Each bit switches one listing of the analysis on; no bit does harm.
      {"dumpDcdtData", AnyInteger()},
      {"WDAPlotShow", R(0, 3)},
      {"gPlotShow", R(0, 3)},
      {"dcdtAvgLineWidth", R(0, kMostPixels)},
      {"dcdtReportColSeparator", R(1, 127)},
      {"WDARadius0", R(0, 100)},
      {"WDARadius1", R(0, 100)},
      {"WDARadiusInc", R(0, 100)},
      {"rFractDcdt0", R(0, 1)},
      {"rFractDcdt1", R(0, 1)},
      {"rFractWDA0", R(0, 1)},
      {"rFractWDA1", R(0, 1)},
      // Fitting.
      {"maxNMers", R(kUnset, 10000)},
      {"maxIterations", R(kUnset, kMostInt)},
      {"perturbMin", R(0, kMostInt)},
      {"perturbMax", R(kUnset, kMostInt)},
      {"maxRunsToPlot", R(kUnset, 1000)},
      {"fitMethod", R(1, 2)},
      {"descrPos", R(0, 10)},
      {"cellNumPos", R(0, 10)},
      {"fitStatPos", R(0, 10)},
      {"fitExpScreenPointSize", R(0, kMostPixels)},
      {"fitExpPrintPointSize", R(0, kMostPixels)},
      {"fitResidScreenPointSize", R(0, kMostPixels)},
      {"fitResidPrintPointSize", R(0, kMostPixels)},
      {"calc0Width", R(0, kMostPixels)},
      {"calc1Width", R(0, kMostPixels)},
      {"minimize", R(0, 10)},
      {"simplexInitMethod", R(0, 10)},
      {"stepSizeHalved", R(0, 100)},
      {"numSteps", R(0, 10000)},
      // A perturbation switched off on its page holds the largest double.
      {"perturbFractChg", PreferenceRange{0, 1, false, std::numeric_limits<double>::max()}},
      // The ends of a fit and of the numerical methods: relative changes and
      // accuracies are fractions, step bounds and steps positive numbers.
      {"relStdDevToExit", R(0, 1)},
      {"relStdDevToExitEq", R(0, 1)},
      {"relParToExit", R(0, 1)},
      {"relParToExitEq", R(0, 1)},
      {"relErrorInFunc", R(0, 1)},
      {"relErrorInFuncEq", R(0, 1)},
      {"relStdSSQ", R(0, 1)},
      {"relStdSSQEq", R(0, 1)},
      {"orthogToExit", R(0, 1)},
      {"orthogToExitEq", R(0, 1)},
      {"LMStepBound", R(0, kMostFactor)},
      {"LMStepBoundEq", R(0, kMostFactor)},
      // The kinetic integrator's step limit; its step counts are 32-bit.
      {"maxKIntSteps", R(1, kMostInt)},
      {"kIntAccuracy", R(0, 1)},
      {"minKIntStep", R(0, kMostFactor)},
      {"krEquilibrium", R(0, kMostFactor)},
      {"equilMaxChg", R(0, 1)},
      {"stepChgLimit", R(0, 1)},
      {"NRfChgMin", R(0, 1)},
      {"NRChgMin", R(0, 1)},
      {"FStatErrInConf", R(0, 1)},
      // The first step of the F-statistics bracket of each parameter type, a
      // fraction of the best value or an absolute step: 0 leaves the type's
      // limits unsearched, a negative step would search the wrong side, and
      // the bracket is clipped to the parameter's limits however far it goes.
      {"FIncM", R(0, kMostFactor)},
      {"FIncS", R(0, kMostFactor)},
      {"FIncD", R(0, kMostFactor)},
      {"FIncDensIncr", R(0, kMostFactor)},
      {"FIncExtCoeff", R(0, kMostFactor)},
      {"FIncK", R(0, kMostFactor)},
      {"FIncLoadConc", R(0, kMostFactor)},
      {"FIncMb", R(0, kMostFactor)},
      {"FIncYOff", R(0, kMostFactor)},
      {"FIncF", R(0, kMostFactor)},
      {"FIncKs", R(0, kMostFactor)},
      {"FIncKs2", R(0, kMostFactor)},
      {"FIncBM1", R(0, kMostFactor)},
      {"FIncCM1", R(0, kMostFactor)},
      {"FIncTheta", R(0, kMostFactor)},
      {"FIncTemp", R(0, kMostFactor)},
      {"FIncDens", R(0, kMostFactor)},
      {"FIncViscR", R(0, kMostFactor)},
      {"FIncUserAux1", R(0, kMostFactor)},
      {"FIncUserAux2", R(0, kMostFactor)},
      // Claverie simulation.
      {"nTimeStepTries", R(0, 1000)},
      {"clavDtInitial", R(0, kMostFactor)},
      {"clavConcChange", R(0, 1)},
      {"clavConcFracLimit", R(0, 1)},
      // Factors a time step is changed by: never zero, never an overflow.
      {"clavDtChange0", R(1e-3, 1e3)},
      {"clavDtChange1", R(1e-3, 1e3)},
      {"nPointsDefFitSE", R(1, kMostPoints)},
      {"nPointsDefFitSV", R(1, kMostPoints)},
      {"nPointsDefSimSE", R(1, kMostPoints)},
      {"nPointsDefSimSV", R(1, kMostPoints)},
      {"nSpacings", R(1, 3)},
      {"gridDens", R(1, 1000)},
      {"fractDist", R(0, 1)},
      // Error estimation and compressibility.
      {"nSubsets", R(0, 1000)},
      {"errEstMethod", R(0, 3)},
      {"FFormula", R(0, 3)},
      {"confidenceLevel", R(0, 1)},
      {"FS_maxAddlFits", R(0, 10000)},
      {"ComprChoiceDcdt", R(0, 2)},
      {"ComprChoiceWDA", R(0, 2)},
      {"ComprChoiceSE", R(0, 2)},
      {"ComprChoiceSV", R(0, 2)},
      {"ComprValueDcdt", R(0, 1e-3)},  // the default, water's, is 4.591e-11
      {"ComprValueWDA", R(0, 1e-3)},
      {"ComprValueSE", R(0, 1e-3)},
      {"ComprValueSV", R(0, 1e-3)},
      // Colours.
      {"apprEqPlotColor", R(0, kColourHigh)},
      {"apprEqPlotColor2", R(0, kColourHigh)},
      {"obsColor", R(0, kColourHigh)},
      {"calc0Color", R(0, kColourHigh)},
      {"calc1Color", R(0, kColourHigh)},
      {"resColor", R(0, kColourHigh)},
      {"eqCalcColor", R(0, kColourHigh)},
      {"axisColor", R(0, kColourHigh)},
      {"ticksColor", R(0, kColourHigh)},
      {"descrColor", R(0, kColourHigh)},
      {"descrBkgndColor", R(0, kColourHigh)},
      {"cellNumColor", R(0, kColourHigh)},
      {"cellNumBkgndColor", R(0, kColourHigh)},
      {"fitStatColor", R(0, kColourHigh)},
      {"fitStatBkgndColor", R(0, kColourHigh)},
      {"optColor", R(0, kColourHigh)},
      {"plotErrorBarColor", R(0, kColourHigh)},
  };
  count = std::size(table);
  return table;
}

}  // namespace

std::optional<PreferenceRange> PreferenceRangeFind(std::string_view key) {
  const size_t paren = key.find('(');
  if (paren != std::string_view::npos) key = key.substr(0, paren);
  size_t count = 0;
  const KeyRange* table = Table(count);
  const KeyRange* end = table + count;
  const KeyRange* found = std::find_if(table, end, [key](const KeyRange& entry) { return entry.key == key; });
  if (found == end) return std::nullopt;
  return found->range;
}

PreferenceRange PreferenceRangeOf(std::string_view key) {
  const std::optional<PreferenceRange> range = PreferenceRangeFind(key);
  assert(range.has_value());
  return range.value_or(PreferenceRange{});
}

}  // namespace brunvel
