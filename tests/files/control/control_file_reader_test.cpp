// The fitting control-file reader: what the writer writes comes back field by
// field and writes the same bytes again, for every analysis type; a file of
// hand-known contents reads as written; damaged files load all they can and
// name each refused line; moved files rebase their data paths.
#include "files/control/control_file_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "files/control/control_file_format.h"
#include "files/control/control_file_writer.h"
#include "tests/files/control/control_test_support.h"
#include "tests/support/file_text.h"
#include "tests/support/files/cell_data_file_test_runs.h"
#include "tests/support/temp_dir.h"

using brunvel::testing::FileText;

namespace brunvel {
namespace {

using testing::ControlTestModel;

// A fixed time stamp makes two writings of the same set-up equal to the last byte, header
// included, which the round trips rely on.
constexpr std::time_t kWhen = 1700000000;

void FileSave(const std::string& path, const std::string& text) {
  // Binary mode keeps CR LF and LF as given on every platform, and the tests compare whole files
  // byte by byte.
  std::ofstream(path, std::ios::binary) << text;
}

// The 1-based line of a text (LF or CR LF) that begins with prefix; 0 when none.
int LineOf(const std::string& text, const std::string& prefix) {
  std::istringstream in(text);
  int n = 0;
  // getline cuts at LF, so a CR LF line keeps its CR at the end, where it does not disturb a
  // comparison of the beginning.
  for (std::string line; std::getline(in, line);) {
    ++n;
    if (line.starts_with(prefix)) return n;
  }
  return 0;
}

// Replaces the line that begins with prefix by `replacement` (nothing: the line goes).
std::string LineReplaced(const std::string& text, const std::string& prefix, const std::string& replacement) {
  // The line break before the line belongs to the search, so a prefix in the middle of a line is
  // not found, and the identification line at the very start cannot be replaced this way.
  const size_t at = text.find("\r\n" + prefix);
  EXPECT_NE(at, std::string::npos) << prefix;
  const size_t end = text.find("\r\n", at + 2);
  // With an empty replacement the text goes on after the line's own CR LF, so no blank line stays
  // behind; otherwise that CR LF is kept and the replacement needs none of its own.
  return text.substr(0, at + 2) + replacement + (replacement.empty() ? text.substr(end + 2) : text.substr(end));
}

// Holds what a round trip needs: Screen builds a set-up with known models, Text writes it, and
// Read loads a file into another new screen, so nothing of the original can leak into the copy.
// The message boxes land in prompts_ and the reader's warnings in warnings_, both of which the
// tests inspect.
class ControlFileReaderTest : public ::testing::Test {
 protected:
  ControlFileReaderTest() : prefs_(testing::ControlTestPreferences()) {}

  // Both the written and the reading screen come from here, so they know the same models. The
  // tested model sits in slot 1 behind a plain monomer, so a reader that merely took the first
  // model would fail.
  std::unique_ptr<ControlScreenModel> Screen(bool kinetic = false) {
    auto screen = std::make_unique<ControlScreenModel>(prefs_);
    ModelRecord model = ControlTestModel("Dimer", {"A", "B", "C"}, {{{0, -1}, {1, -1}, {2, 1}}}, {0, 2},
                                         {{4, "M"}, {30, "s"}, {6, "E"}});
    model.alternateNames = {"A + B = C", ""};
    model.packageName = "Hetero Dimer";  // imported from a package under a new name
    model.velocityParams.names = {"Molar mass", "Sed coeff", "Ext coeff"};
    model.equilibriumParams = model.velocityParams;
    model.reactionNames[0] = "#A + #B <-> #C";
    model.selfAssociationCount = 1;
    model.selfAssociationReaction[0] = 0;
    screen->slots()[0] = ControlTestModel("Monomer", {"A"}, {}, {0}, {{4, "M"}});
    screen->slots()[1] = model;
    screen->modelCount = 2;
    screen->record().kineticCalculator = kinetic;
    return screen;
  }

  static std::string Text(ControlScreenModel& screen, const std::string& path) {
    std::string text;
    std::string refused;
    EXPECT_TRUE(ControlFileTextBuild(screen, path, kWhen, text, refused)) << refused;
    return text;
  }

  // Reads path into a fresh screen; the warnings go to warnings_.
  std::unique_ptr<ControlScreenModel> Read(const std::string& path, bool kinetic = false, bool* result = nullptr) {
    auto screen = Screen(kinetic);
    // Cleared so that Warned speaks about this reading alone; a test that calls ControlFileRead
    // directly with warnings_ adds to what is already there.
    warnings_.clear();
    const bool read = ControlFileRead(*screen, path, false, &warnings_);
    if (result != nullptr) *result = read;
    return screen;
  }

  bool Warned(const std::string& part) const {
    for (const std::string& w : warnings_)
      if (w.find(part) != std::string::npos) return true;
    return false;
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  PreferenceValues prefs_;
  testing::TempDir dir_;
  testing::PromptCatcher prompts_;
  std::vector<std::string> warnings_;
};

// A set-up that fills every section the writer has for the analysis letter.
void Fill(ControlScreenModel& screen, char letter) {
  ControlFileRecord& c = screen.record();
  screen.currentSlot = 1;
  // The two flags encode the letter: E is equilibrium alone, S simulation alone, R both, F and K
  // neither. K differs from F by the kineticCalculator flag, which Screen has already set.
  c.fitType = letter == 'E' || letter == 'R';
  c.simulation = letter == 'R' || letter == 'S';
  const ModelParamTable& table = screen.CurrentRecordGet();
  screen.ParamRowsFind(table.paramCount, table);
  c.useDeletedPoints = 1;
  c.ptsMenToBase = 800;
  c.minimize = 2;
  c.maxIter = 77;
  c.speciesName[0] = "A", c.speciesName[1] = "B", c.speciesName[2] = "A:B";
  c.rxnName[0] = "assoc";
  // The three constants cover the three fit words of the file: Keq is fitted on a log scale
  // (FITLOG), kf is held (CONST) and kr is fitted linearly (FIT).
  c.Keq[0] = 2e5, c.KeqLo[0] = 1.0, c.KeqHi[0] = 1e9, c.KeqFStatConfLev[0] = 0.95;
  c.KeqHeld[0] = false, c.KeqLog[0] = true;
  c.kf[0] = 1e3, c.kfLo[0] = 1.0, c.kfHi[0] = 1e6, c.kfHeld[0] = true;
  c.kr[0] = 5e-3, c.krLo[0] = 1e-6, c.krHi[0] = 1.0, c.krHeld[0] = false, c.krLog[0] = false;
  for (int p = 0; p < 3; ++p)
    for (int s = 0; s < 3; ++s) {
      // Every parameter and species pair gets its own value, for example 3001.25 for the third
      // parameter of the second species, so a swap of the two subscripts shows.
      c.molPar[p][s] = 1000.0 * (p + 1) + s + 0.25;
      c.molParLo[p][s] = 1.0;
      c.molParHi[p][s] = 1e7;
      c.molParFStatConfLev[p][s] = 0.5;
      c.molParHeld[p][s] = (p + s) % 2 == 0;
      c.molParLog[p][s] = p == 1 && !c.molParHeld[p][s];  // a held value is written CONST
      // The third parameter also has values per data set, indexed species first and data set
      // second. They start as copies of the value for all cells, so that the few changed below are
      // the only departures from it.
      for (int d = 0; d < kControlDataSets; ++d) {
        c.molParCell[s][d] = c.molPar[2][s], c.molParCellLo[s][d] = c.molParLo[2][s];
        c.molParCellHi[s][d] = c.molParHi[2][s], c.molParCellFStatConfLev[s][d] = c.molParFStatConfLev[2][s];
        c.molParCellHeld[s][d] = c.molParHeld[2][s], c.molParCellLog[s][d] = c.molParLog[2][s];
      }
    }
  // Three cells depart from the common value in different fields: one in value, scale and lower
  // limit, one in its upper limit alone and one in its confidence level alone. A writer that
  // looked at the values alone would lose the last two.
  c.molParCell[1][1] = 7.5, c.molParCellHeld[1][1] = false, c.molParCellLog[1][1] = true;
  c.molParCellLo[1][1] = 2.0, c.molParCellHi[1][2] = 9.0, c.molParCellFStatConfLev[0][3] = 0.75;
  c.developerOptions[4] = true;
  c.debugOutputs[2] = true;
  c.developerParams.fill(NO_VALUE);
  // 0.1 + 0.2 is 0.30000000000000004 as a double, so a text rounded to fewer than 17 digits would
  // read back as another number.
  c.developerParams[0] = 1e5, c.developerParams[5] = 0.1 + 0.2;
  c.developerPaths[1] = "/dev/paths/x.txt";
  // Components count from 0 in the record and from 1 in the file, so the 2 is written as 3.
  c.component[0] = 0, c.component[1] = 2;
  c.constantRatio[1] = true;
  c.numDataSets = 4;
  // The third data set has no file on purpose: its other settings must still survive the round
  // trip.
  const char* files[] = {"/data/exp1/run1.abr", "/data/exp1/run2.abr", "", "/data/exp2/run9.abr"};
  for (int d = 0; d < 4; ++d) {
    if (files[d][0] != '\0') {
      c.cellFile[d].PathSplit(files[d]);
      c.cellFile[d].TypeSet(8);
    }
    // The exclusive or changes the two lowest flags, so the four data sets have different
    // selections. Twelve flags fill exactly two characters of the file, which carry six each, so
    // the count comes back as 12.
    c.scansToFit[d].words = {0xA5FU ^ static_cast<uint32_t>(d)};
    c.scansToFit[d].bitCount = 12;
    // 2500 flags need 79 words of 32 bits, since 78 words hold only 2496.
    c.wavelengthsToFit[d].words.assign(79, 0U);
    c.wavelengthsToFit[d].words[0] = 1U;
    c.wavelengthsToFit[d].bitCount = 2500;
    for (int k = 0; k < 2; ++k) {
      // Type 3 is the file's "ratio" and unit 1 its "mol/L"; the two share one line of the file,
      // so both are varied here, in different data sets.
      c.loadConcType[d][k] = k == 1 && d == 0 ? 3 : 0;
      c.loadConcUnits[d][k] = d == 2 ? 1 : 0;
      c.loadConc[d][k] = 0.5 + d + k, c.loadConcLo[d][k] = 0.01, c.loadConcHi[d][k] = 50.0 + k;
      c.loadConcFStatConfLev[d][k] = 0.9;
      c.loadConcHeld[d][k] = k == 1, c.loadConcLog[d][k] = d == 3 && k == 0;
    }
    c.nSpacings[d] = 2;
    c.fractDist[d] = {0.25, 0.75, NO_VALUE};
    c.gridDens[d] = {3, 1, -1};
    // Steps of 1/64 are exact in binary: 5.875, 5.90625 and 5.921875 for data sets 1, 3 and 4.
    // Data set 2 has no meniscus, so its value is taken away again below and its given flag is
    // false.
    c.meniscus[d] = 5.875 + d / 64.0, c.meniscusGiven[d] = d != 1, c.meniscusHeld[d] = false;
    if (d == 1) c.meniscus[d] = NO_VALUE;
    c.meniscusLo[d] = 5.8, c.meniscusHi[d] = 6.0, c.meniscusFStatConfLev[d] = 0.1;
    c.base[d] = 7.1, c.baseGiven[d] = true, c.baseHeld[d] = true, c.baseLog[d] = false;
    c.baseLo[d] = 7.0, c.baseHi[d] = 7.2, c.baseFStatConfLev[d] = 0.2;
    // The minus applies to the integer d, so data set 1 gets a plain 0 and not a negative zero,
    // which could be written as "-0".
    c.yOffset[d] = -d / 128.0, c.yOffsetHeld[d] = d % 2 == 0, c.yOffsetLog[d] = false;
    c.yOffsetLo[d] = -1.0, c.yOffsetHi[d] = 1.0, c.yOffsetFStatConfLev[d] = 0.3;
    // Each source of the weights occurs once: the error flag in data set 1, a file of standard
    // deviations in data set 2 and another weighting choice in data set 4.
    c.weighting[d] = WeightSpec{d == 3 ? 2 : 3, (d + 1) / 256.0, d == 0, d == 1 ? "/data/sd.txt" : ""};
  }
  c.masterCell.fill(-1);
  c.masterCell[1] = 0;
  c.syntheticBoundary.fill(-1);
  // An entry from 0 up is the index of a scan of the data set, -2 stands for a scan file and -3
  // for a concentration file, whose paths follow. Data set 2 keeps -1 and has no boundary.
  c.syntheticBoundary[0] = 2, c.syntheticBoundary[2] = -2, c.syntheticBoundary[3] = -3;
  c.syntheticBoundaryInit[2] = "/data/init.scan", c.syntheticBoundaryInit[3] = "/data/conc.txt";
  // Data sets without a boundary of their own write no fractions: they read the defaults.
  for (int d = 0; d < kControlDataSets; ++d) {
    c.synBndyFrac[d].fill(NO_VALUE), c.synBndyFracLo[d].fill(0.0), c.synBndyFracHi[d].fill(10000.0);
    c.synBndyFracFStatCL[d].fill(0.0), c.synBndyFracHeld[d].fill(false);
  }
  // Data set 3 shares data set 1's fractions, as the screen stores them.
  for (const int d : {0, 2}) {
    c.synBndyFrac[d] = {0.2, 0.8}, c.synBndyFracHeld[d][1] = true;
    c.synBndyFracLo[d] = {0.0, 0.1}, c.synBndyFracHi[d] = {1.0, 2.0}, c.synBndyFracFStatCL[d] = {0.0, 0.5};
  }
  c.claverie.clavDtInitial = 0.02, c.claverie.nTimeStepTries = 9, c.claverie.negativeContinue = true;
  // Five thousand million steps exceed the 2,147,483,647 of a 32-bit integer, so a narrower type
  // anywhere between record, text and reader would change the number.
  c.maxKIntSteps = 5000000000LL, c.kIntAccuracy = 2e-6, c.NRChgMin = 3e-9;
  c.initialEquilKinMeth = {3, 1}, c.runEquilKinMeth = {2, 1}, c.equilibFitEquilKinMeth = {3, 0};
  c.fitMethod = 2, c.perturbMin = 1, c.perturbMax = 4, c.perturbFractChg = 0.02, c.perturbAll = true;
  c.maxRunsToPlot = 6, c.maximizeFitWindow = true, c.gridTypeX = 2, c.gridTypeY = 1, c.labelPlots = true;
  c.plotColors = {0xFF, 0xFF00, 0xFF0000, 0x123456, 0xABCDEF, 0, 0x808080};
  c.pointSize = {-2, 3, 0, 1};
  c.calcCurveWidth = {2, 3};
  c.paramFmt = "%12.5g";
  c.simplexInitMethod = 2, c.relStdDevToExit = 1e-8, c.LMScale = false, c.LMStepBound = 50.0;
  c.ErrEstMeth = 3, c.nSubsets = 10, c.monteCarloMean = 0.5, c.monteCarloStdDev = 0.1;
  c.FStatistics = true, c.FFormula = 1, c.triesMax = 9, c.confidenceLevel = 0.9, c.FStatErrInConf = 0.02;
  // Increments 8 to 10 (meniscus and base, y offset, f/fo) are absolute: the file names them so.
  for (int i = 0; i < kControlFIncrements; ++i) c.FInc[i] = {i >= 7 && i <= 9, (i + 1) / 1024.0};
  c.eqnU = {"K(1)=2*kf(1)", "L(1, 1)=0.5"};
  c.simulationWritesAbr = true, c.simulationAbrPath = "/out/sim.abr", c.simulationWritesScans = false;
  c.simulationWritesControl = true, c.controlFileCopy = true, c.noiseSpectrumPath = "/noise/n.txt";
  SimSettings& m = c.simSettings;
  m.type = c.fitType ? 'E' : 'V', m.isFlotation = true, m.multiWavelength = c.simulation;
  m.mwlScanFormat = c.simulation ? 4 : 0, c.runDescription[0] = "simulated run", m.time0 = 10.0, m.timeInterval = 300.0;
  m.totalScans = 12, m.optics = 1, m.meniscus = 6.0, m.base = 7.2, m.speed = 50000.0, m.nOutputGridPts = 500;
  m.outputGridError = 1e-4, m.noiseStdDev = 0.005, m.temperature = 25.0, m.density = 1.01, m.viscRatio = 1.02;
  m.pH = 7.4, m.compressibility = 4e-11, m.psv = 0.73, m.abrCompressed = true, m.signalLimit0 = -0.1;
  m.signalLimit1 = 3.0, m.dataLength = 2, m.dataType = 1;
  const int32_t intensity = 20000;
  // The bytes of the integer go into the float member as they are. A plain assignment would store
  // 20000.0f, which has a different bit pattern.
  std::memcpy(&m.iRefFloat, &intensity, sizeof intensity);
  m.schedule.clear();
  // The second value is the wavelength in tenths, 2600 to 2645 here, which the file shows as 260.0
  // to 264.5. Ten entries also make the schedule long enough to test more than a single line's
  // worth.
  for (int i = 0; i < 10; ++i) m.schedule.push_back({{double(i), 2600.0 + 5 * i, 10.0 + i, 20.0}});
  for (int i = 0; i < 16; ++i) c.minScanPairPrint[i] = i;
  c.dcdtInMinCount = 2, c.dcdtInMin[0] = 4, c.dcdtInMin[1] = -2;
  c.sRatioLimit[0] = 2.0, c.sRatioLimit[1] = 3.0, c.DRatioLimit[2] = 4.0;
  BaseAdjParams& b = c.baseAdj;
  b.useCount = true, b.flags[1] = true, b.flags[4] = true, b.nPoints = 30, b.polyDegree = 2, b.nSmooth = 5;
  // The coefficients run from -3 to 17, so they include negative numbers and zero, and a shift by
  // one place shows.
  for (int i = 0; i < 21; ++i) b.smoothCoeffs[i] = i - 3;
  b.concLimitLo = 0.1, b.concLimitHi = 1.5, b.pointFraction = 0.1;
  c.selfAssociation[0] = SelfAssociationSpec{{{1, 2}, {2, 3}, {-1, 4}, {0, 1}}, 50, 3};
  c.addendum[0] = AddendumEntry{"first note", 1, 2, {3, 4, 5, 6, 7}, "1 2 3\n4 5 6"};
  c.addendum[1] = AddendumEntry{"second", 2, 0, {0, 0, 0, 0, 9}, "free text"};
  c.addendumCount = 2;
  c.initConc[0] = 0.1, c.initConc[1] = 0.2, c.initConc[2] = NO_VALUE;
  screen.LimitsFromModel(true);
}

// Comparing the second writing with the first covers whatever the writer puts in the file without
// naming the fields. It cannot show a field that the writer leaves out, so selected fields and
// CompareControlData are checked against the original as well.
TEST_F(ControlFileReaderTest, EveryAnalysisTypeRoundTrips) {
  for (const char letter : {'F', 'E', 'S', 'R', 'K'}) {
    SCOPED_TRACE(letter);
    const bool kinetic = letter == 'K';
    auto original = Screen(kinetic);
    Fill(*original, letter);
    const std::string path = Path("fit.abc");
    const std::string first = Text(*original, path);
    // Fill sets the flags and not the letter, so this makes sure that the set-up really produced
    // the file type under test.
    ASSERT_EQ(original->record().analysisLetter, letter);
    FileSave(path, first);
    bool result = false;
    auto copy = Read(path, kinetic, &result);
    ASSERT_TRUE(result);
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
    const ControlFileRecord& a = original->record();
    const ControlFileRecord& b = copy->record();
    EXPECT_EQ(copy->currentSlot, 1);
    EXPECT_EQ(b.analysisLetter, letter);
    // The copy is written under the same path as the original because the path is part of the
    // first line.
    EXPECT_EQ(Text(*copy, path), first);  // the same bytes, time stamp included
    // Read again into the same screen: equations and schedule are the file's, not added to.
    ASSERT_TRUE(ControlFileRead(*copy, path, false, &warnings_));
    EXPECT_EQ(Text(*copy, path), first);
    EXPECT_EQ(b.eqnU, a.eqnU);
    EXPECT_EQ(b.plotColors, a.plotColors);
    EXPECT_EQ(b.pointSize, a.pointSize);
    EXPECT_EQ(b.calcCurveWidth, a.calcCurveWidth);
    EXPECT_EQ(b.paramFmt, a.paramFmt);
    EXPECT_EQ(b.addendum[0].matrix, "1 2 3\n4 5 6");
    EXPECT_EQ(b.selfAssociation[0].polyMeth, 3);
    // A kinetic file is checked by its concentrations, constants and species parameters; the
    // comparisons after this block are for the four other letters.
    if (kinetic) {
      EXPECT_EQ(b.initConc[1], 0.2);
      EXPECT_EQ(b.Keq[0], 2e5);
      EXPECT_EQ(b.molPar[0][2], a.molPar[0][2]);
      continue;
    }
    // The path is made equal first so that it cannot count as a difference between the two
    // set-ups.
    copy->record().controlFilePath = a.controlFilePath;
    EXPECT_EQ(ControlScreenModel::CompareControlData(*original, *copy), 0);
    EXPECT_EQ(b.SBPerCell, a.SBPerCell);
    EXPECT_EQ(b.noiseSpectrumPath, a.noiseSpectrumPath);
    EXPECT_EQ(b.weighting[0].weightUseError, true);
    EXPECT_EQ(b.weighting[1].stdDevPath, "/data/sd.txt");
    EXPECT_EQ(b.baseAdj.smoothCoeffs[20], 17);
    EXPECT_EQ(b.baseAdj.pointFraction, 0.1);
    EXPECT_EQ(b.labelPlots, true);
    EXPECT_EQ(b.useDeletedPoints, 1);
    EXPECT_EQ(b.maxKIntSteps, 5000000000LL);
    // The relation lines come back as the set-up's equation lines.
    EXPECT_NE(b.eqn.find("L(2, 3)=L(1, 3)\n"), std::string::npos);
  }
}

// A loaded run's selections are written over its own five scans and one
// wavelength; the file reads them back six flags a character, and the two
// still compare as the same control data.
TEST_F(ControlFileReaderTest, SelectionsOfALoadedRunCompareEqualAfterReadingBack) {
  auto original = Screen();
  Fill(*original, 'F');
  ControlFileRecord& a = original->record();
  a.cellRun[0] = std::make_shared<CellScanData2>(testruns::SingleWavelengthRun());
  // 0x1B is binary 11011, flags 0, 1, 3 and 4, or 27. Characters start at "#" with code 35, so 35
  // + 27 = 62 gives the ">" expected below.
  a.scansToFit[0] = {{0x1Bu}, 5};
  // This selection holds no flags at all, yet the run's one wavelength must be written as
  // selected: "$" is "#" plus 1, the lowest flag.
  a.wavelengthsToFit[0] = {{0u}, 0};
  const std::string path = Path("run.abc");
  const std::string text = Text(*original, path);
  EXPECT_NE(text.find("wavelengthsToFit\t\"$\""), std::string::npos) << "a single wavelength, selected";
  EXPECT_NE(text.find("scansToFit\t\">\""), std::string::npos) << "flags 0, 1, 3 and 4 of five";
  FileSave(path, text);
  bool result = false;
  auto copy = Read(path, false, &result);
  ASSERT_TRUE(result);
  const ControlFileRecord& b = copy->record();
  // Five flags fill one character, which always reads back as six, so the counts differ by one and
  // the comparison must not take the unused sixth flag for a change.
  EXPECT_EQ(b.scansToFit[0].bitCount, 6);
  EXPECT_EQ(b.wavelengthsToFit[0].bitCount, 6);
  copy->record().controlFilePath = a.controlFilePath;
  // Compared in both directions because the sides are not alike: the original was given a run and
  // counts five scans, the copy counts six.
  EXPECT_EQ(ControlScreenModel::CompareControlData(*original, *copy), 0);
  EXPECT_EQ(ControlScreenModel::CompareControlData(*copy, *original), 0);
}

// The synthetic-boundary fractions come back as the hand-over and the store
// check use them, for a boundary from a scan of the set and one from a scan
// file: each data set's own (SBPerCell), or data set 1's shared by every data
// set, which the file holds once; the other sets' own copies, never written,
// do not make the read copy differ from the screen.
TEST_F(ControlFileReaderTest, SyntheticBoundaryFractionsRoundTrip) {
  for (const bool perCell : {true, false}) {
    SCOPED_TRACE(perCell);
    auto original = Screen();
    Fill(*original, 'F');
    ControlFileRecord& a = original->record();
    // This gives a boundary from scan index 3 in data set 1 and from scan files in data sets 2 and
    // 3, the latter from Fill. Data set 4 keeps its concentration file.
    a.syntheticBoundary[0] = 3;
    a.syntheticBoundary[1] = -2;
    a.syntheticBoundaryInit[1] = "/data/init.scan";
    a.SBPerCell = perCell;
    for (int d = 0; d < 3; ++d) {  // data set 3 has a scan-file boundary too
      // The second fraction is 0.25, 1.25 and 2.25 for the three data sets, and its upper limit
      // 4.5, 5.5 and 6.5, so the values tell whose fractions were read. Data set 2 also has its
      // held flags the other way round.
      a.synBndyFrac[d] = {1.0, 0.25 + d}, a.synBndyFracLo[d] = {1.0, 0.125}, a.synBndyFracHi[d] = {1.0, 4.5 + d};
      a.synBndyFracFStatCL[d] = {0.0, 0.95}, a.synBndyFracHeld[d] = {d == 1, d != 1};
    }
    const std::string path = Path("sb.abc");
    const std::string text = Text(*original, path);
    // "synBndyFrac(2,2)" is the second data set's own fraction, which may stand in the file only
    // if each data set has its own.
    EXPECT_EQ(text.find("synBndyFrac(2,2)") != std::string::npos, perCell);
    FileSave(path, text);
    bool result = false;
    auto copy = Read(path, false, &result);
    ASSERT_TRUE(result);
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
    const ControlFileRecord& b = copy->record();
    for (const size_t d : {1u, 2u}) {
      // The fractions in force must be read through SynBndyFracSource, which gives the data set
      // itself or, when they are shared, index 0. For data set 3 the second fraction is thus 2.25
      // or 0.25.
      const size_t from = SynBndyFracSource(b, d);
      EXPECT_EQ(from, perCell ? d : 0u);
      EXPECT_EQ(b.synBndyFrac[from][1], perCell ? 0.25 + d : 0.25) << d;
      EXPECT_EQ(b.synBndyFracHi[from][1], perCell ? 4.5 + d : 4.5) << d;
      EXPECT_EQ(b.synBndyFracHeld[from][1], !(perCell && d == 1)) << d;
    }
    EXPECT_EQ(b.synBndyFrac[3][1], NO_VALUE) << "a concentration-file boundary takes no fractions";
    copy->record().controlFilePath = a.controlFilePath;
    EXPECT_EQ(ControlScreenModel::CompareControlData(*original, *copy), 0);
    EXPECT_EQ(Text(*copy, path), text);
    if (!perCell) {  // a change to the shared fractions is a change, one to another set's copy is not
      // The unused copy is changed first, while the two set-ups are still equal. After the change
      // to data set 1 the result would be 100 in any case and would prove nothing about the copy.
      copy->record().synBndyFrac[2][1] = 9.0;
      EXPECT_EQ(ControlScreenModel::CompareControlData(*copy, *original), 0);
      copy->record().synBndyFrac[0][1] = 9.0;
      EXPECT_EQ(ControlScreenModel::CompareControlData(*copy, *original), 100);
    }
  }
}

TEST_F(ControlFileReaderTest, UnknownUnitReadsBackAsGramsPerLitre) {
  auto original = Screen();
  Fill(*original, 'F');
  // Fill gave this data set unit 1, so the 0 read back is neither the written code nor the earlier
  // one. The type stands on the same line and must not suffer from the unknown unit.
  original->record().loadConcUnits[2][1] = 2;
  const std::string path = Path("unit.abc");
  FileSave(path, Text(*original, path));
  auto copy = Read(path);
  EXPECT_EQ(copy->record().loadConcUnits[2][1], 0);
  EXPECT_EQ(copy->record().loadConcType[2][1], 0);
}

// A file written by hand from the format: CR LF and LF lines mixed, an older
// header, older keys and every value kind.
TEST_F(ControlFileReaderTest, GoldenFileReadsFieldByField) {
  const std::string path = Path("golden.abc");
  // The header names the path the file is read from, so it does not count as moved and its data
  // paths stay as written. Lines of a data set without a subscript of their own, such as
  // cellDataFile, belong to the last "sample#" line, here 3.
  FileSave(path,
           "Brunvel 4 790 F \"" + path + "\"  Last modified 01/02/24 10:11:12\r\n"
           "// Control parameters for sedimentation velocity fitting\r\n"
           "fitType\tSEDVEL\tType of data being fit\n"
           "minimize\tVariance\n"
           "maxIter\t[none]\n"
           "modelName\t\"Dimer\"\r\n"
           "speciesName(2)\t\"Bee\"\tUser's name\r\n"
           "Keq(1)\t[none] FITLOG\tAssociation constant\r\n"
           "kf(1)\t12.5 WHATEVER\r\n"
           "molPar(1,2)\t25000 CONST \tMolar mass for B\r\n"
           "molPar(3,1)\t4 FITLOG \tExt coeff for A\r\n"
           "molPar(3,1,3)\t6 CONST \tExt coeff for A in cell 3\r\n"
           "debugOutput3\tTRUE\r\n"
           "numDataSets\t3\r\n"
           "component(2)\t3\r\n"
           "sample#\t3\r\n"
           "cellDataFile\t\"/data/exp1/run3.abr\"\r\n"
           "extCoeffPath(3,2)\t\"/coeffs/B.txt\"\r\n"
           "wavelengthsToFit\t\"$#$\"\r\n"
           "syntheticBoundary\t1\r\n"
           "syntheticBoundaryScans\t\"##%\"\r\n"
           "loadConcType(3,2)\tratio mol/L\r\n"
           "eqMeniscus(3)\t5.95 FIT\r\n"
           "base(3)\t7.15 CONST\r\n"
           "weightingChoice(3)\t3\r\n"
           "stdDevUser(3)\t0.007\r\n"
           "meniscus\t6.1\tPosition of meniscus, in cm\r\n"
           "simType\tE\r\n"
           "optics\tABSORB\r\n"
           "description\tplain words\r\n"
           "simIRefFloat\t15000\r\n"
           "simSched\t{280.5,2,3,4},\t// Delays in writing MWL scans\r\n"
           "&\t{230.0,1,0,0}\r\n"
           "expCoeffsS(2)\t1/3 -2 5/7\r\n"
           "polyMeth(2)\tISOENL\r\n"
           "dcdtInMin\t2 1 -1\r\n"
           "gridTypeY\tGRID\r\n"
           "plotTicks\tTRUE\r\n"
           "pointSize\t4 5 x 7\r\n"
           "FIncMb\t0.25\tinitial absolute increment\r\n"
           "FIncM\t0.5 TRUE\r\n"
           "logsOutput\tUNUSED 3\tLog files: unused produceLogs\r\n"
           "baseAdjReal\t3 0.5 2 0.2\r\n"
           "AddendumBegin \t\"note\"\r\n"
           "2 1 0 0 0 0 5\r\n"
           "// skipped\r\n"
           "row one\r\n"
           "AddendumEnd \t\"note\"\r\n"
           "// End of control file\r\n");
  bool result = false;
  auto screen = Read(path, false, &result);
  ASSERT_TRUE(result);
  EXPECT_TRUE(warnings_.empty()) << warnings_.front();
  const ControlFileRecord& c = screen->record();
  EXPECT_EQ(c.analysisLetter, 'F');  // format 4 keeps its letter
  EXPECT_EQ(c.minimize, 3);
  // "[none]" becomes -1 in a whole number and NO_VALUE in a real one, as Keq(1) shows.
  EXPECT_EQ(c.maxIter, -1);
  EXPECT_EQ(screen->currentSlot, 1);
  EXPECT_EQ(c.speciesName[1], "Bee");
  EXPECT_EQ(c.Keq[0], NO_VALUE);
  EXPECT_FALSE(c.KeqHeld[0]);
  EXPECT_TRUE(c.KeqLog[0]);
  EXPECT_EQ(c.kf[0], 12.5);
  EXPECT_FALSE(c.kfHeld[0]);  // an unknown fit word: fitted, linear
  EXPECT_EQ(c.molPar[0][1], 25000.0);
  EXPECT_TRUE(c.molParHeld[0][1]);
  EXPECT_TRUE(c.molParHeld[1][1]);  // no line: held
  EXPECT_EQ(c.molParCell[0][2], 6.0);
  EXPECT_TRUE(c.molParCellHeld[0][2]);
  EXPECT_EQ(c.molParCell[0][0], 4.0);  // other cells take the all-cells value and flags
  EXPECT_TRUE(c.molParCellLog[0][0]);
  // The older key carries its number in its name, debugOutput3, and still sets the third option.
  EXPECT_TRUE(c.developerOptions[2]);
  EXPECT_EQ(c.numDataSets, 3);
  EXPECT_EQ(c.component[1], 2);
  EXPECT_EQ(c.cellFile[2].ScanFilePath(0), "/data/exp1/run3.abr");
  // The file names the data set first and the species second, while the record is indexed the
  // other way round, so (3,2) lands in [1][2].
  EXPECT_EQ(c.extCoeffPath[1][2], "/coeffs/B.txt");
  // Three characters carry six flags each, 18 in all. The two "$" set the lowest flag of the first
  // and third group, bits 0 and 12, which makes 0x1001.
  EXPECT_EQ(c.wavelengthsToFit[2].bitCount, 18);
  EXPECT_EQ(c.wavelengthsToFit[2].words[0], 0x1001U);
  // The index comes from the selection "##%": "%" is 2, which sets flag 1 of the third group, and
  // 12 + 1 = 13. The 1 on the syntheticBoundary line is not the scan.
  EXPECT_EQ(c.syntheticBoundary[2], 13);
  EXPECT_EQ(c.loadConcType[2][1], 3);
  EXPECT_EQ(c.loadConcUnits[2][1], 1);
  // eqMeniscus(3) is the position of one data set, while the key meniscus without a subscript goes
  // to the simulation settings, so the 6.1 must not overwrite the 5.95.
  EXPECT_EQ(c.meniscus[2], 5.95);
  EXPECT_TRUE(c.meniscusGiven[2]);
  EXPECT_FALSE(c.meniscusHeld[2]);
  EXPECT_TRUE(c.baseHeld[2]);
  EXPECT_EQ(c.weighting[2].weightingChoice, 3);
  EXPECT_EQ(c.weighting[2].stdDevUser, 0.007);
  EXPECT_EQ(c.simSettings.meniscus, 6.1);
  EXPECT_EQ(c.simSettings.type, 'E');
  EXPECT_EQ(c.simSettings.optics, 1);
  EXPECT_EQ(c.runDescription[0], "plain words");
  EXPECT_EQ(c.simSettings.iRefFloat, 15000.0f);
  // The line that begins with "&" continues the schedule, so the two lines make two entries.
  ASSERT_EQ(c.simSettings.schedule.size(), 2u);
  // The second number of an entry loses one, 2 becoming 1, and the wavelength is stored times ten,
  // 280.5 becoming 2805.
  EXPECT_EQ(c.simSettings.schedule[0].values[0], 1.0);
  EXPECT_EQ(c.simSettings.schedule[0].values[1], 2805.0);
  EXPECT_EQ(c.simSettings.schedule[1].values[1], 2300.0);
  EXPECT_EQ(c.selfAssociation[1].expCoeffsS[0].NUMERATOR, 1);
  EXPECT_EQ(c.selfAssociation[1].expCoeffsS[0].DENOMINATOR, 3);
  // "-2" without a denominator is accepted as a fraction. The line gives three of the four
  // fractions, so the last keeps its default.
  EXPECT_EQ(c.selfAssociation[1].expCoeffsS[1].NUMERATOR, -2);
  EXPECT_EQ(c.selfAssociation[1].expCoeffsS[3].DENOMINATOR, 1);  // unchanged by the line
  EXPECT_EQ(c.selfAssociation[1].polyMeth, 2);
  EXPECT_EQ(c.selfAssociation[1].maxNMers, 123);
  EXPECT_EQ(c.dcdtInMinCount, 2);
  // After the count of 2 each number loses one: 1 becomes 0 and -1 becomes -2.
  EXPECT_EQ(c.dcdtInMin[0], 0);
  EXPECT_EQ(c.dcdtInMin[1], -2);
  EXPECT_EQ(c.gridTypeX, 1);  // no gridTypeX: ticks from plotTicks
  EXPECT_EQ(c.gridTypeY, 1);
  EXPECT_EQ(c.pointSize[0], 4);
  EXPECT_EQ(c.pointSize[1], 5);
  EXPECT_EQ(c.pointSize[2], prefs_.fitResidScreenPointSize);  // reading stopped at "x"
  EXPECT_EQ(c.FInc[7].value, 0.25);
  EXPECT_TRUE(c.FInc[7].flag);  // no flag word: the absolute default stays
  EXPECT_TRUE(c.FInc[0].flag);
  // The word "UNUSED" takes the place of the type, which therefore stays as the preferences have
  // it, and the number after it still counts.
  EXPECT_EQ(c.logsOutput.PRODUCE2, 3);
  EXPECT_EQ(c.logsOutput.TYPE, prefs_.logsOutput.TYPE);
  EXPECT_EQ(c.baseAdj.concLimitLo, 0.5);
  // The line "2 1 0 0 0 0 5" begins with the entry's number, so the text lands in the second place
  // while the count stays 1. The comment line inside the block does not become part of the matrix.
  EXPECT_EQ(c.addendumCount, 1);
  EXPECT_EQ(c.addendum[1].title, "note");
  EXPECT_EQ(c.addendum[1].values[4], 5);
  EXPECT_EQ(c.addendum[1].matrix, "row one");
  EXPECT_EQ(c.initialEquilKinMeth, (std::array<int32_t, 2>{2, 1}));
  EXPECT_EQ(c.claverie.clavDtInitial, NO_VALUE);
}

// A kinetic-calculator file of format 3, whose letter follows the format number.
TEST_F(ControlFileReaderTest, GoldenKineticFileOfFormat3) {
  const std::string path = Path("golden_k.abc");
  FileSave(path,
           "Brunvel 3 K \"" + path + "\"\n"
           "modelName\t\"Dimer\"\n"
           "Keq(1)\t1e5 FIT\n"
           "molPar(1,1)\t25000 CONST \tMolar mass for A\n"
           "initConc(1)\t0.5\tA\n"
           "initConc(3)\t[none]\tC\n"
           "maxKIntSteps\t20000\n"
           "// End of control file\n");
  bool result = false;
  // The screen must be a kinetic one, since a fitting screen refuses a file with the letter K.
  auto screen = Read(path, true, &result);
  ASSERT_TRUE(result);
  EXPECT_TRUE(warnings_.empty()) << warnings_.front();
  const ControlFileRecord& c = screen->record();
  EXPECT_EQ(c.analysisLetter, 'K');
  EXPECT_EQ(c.Keq[0], 1e5);
  EXPECT_FALSE(c.KeqHeld[0]);
  EXPECT_TRUE(c.kfHeld[0]);  // absent kf: held
  EXPECT_FALSE(c.krHeld[0]);  // absent kr: fitted
  EXPECT_EQ(c.molPar[0][0], 25000.0);
  EXPECT_EQ(c.initConc[0], 0.5);
  EXPECT_EQ(c.initConc[2], NO_VALUE);
  EXPECT_EQ(c.maxKIntSteps, 20000);
  EXPECT_EQ(c.numDataSets, 0);
}

// Each case spoils one line of a good file, so a warning can be tied to that line and the loss of
// any other setting to the reader.
TEST_F(ControlFileReaderTest, DamagedLinesAreNamedAndTheRestLoads) {
  auto original = Screen();
  Fill(*original, 'F');
  const std::string path = Path("damaged.abc");
  const std::string good = Text(*original, path);
  struct Case {
    const char* line;  // the beginning of the line replaced
    const char* damaged;
    const char* warning;
  };
  // Selection characters run from "#" to "b", 64 values for six flags, so "~" is outside. Putting
  // cellDataFile in place of modelName moves it ahead of the first "sample#" line, where it
  // belongs to no data set.
  const Case cases[] = {
      {"maxIter\t", "maxIterations\t5", "key \"maxIterations\": the key is not known"},
      {"maxIter\t", "molPar(00000000000000000000000001,1)\t5", "longer than 30 characters"},
      {"ptsMenToBase\t", "ptsMenToBase\t8x0", "\"8x0\" is not a whole number"},
      {"kIntAccuracy\t", "kIntAccuracy\tsmall", "\"small\" is not a number"},
      {"molPar(1,1)\t", "molPar(1,97)\t5 FIT", "subscript 97 lies outside 1 to 96"},
      {"molPar(1,2)\t", "molPar(1,2,3,4)\t5 FIT", "too many subscripts"},
      {"rxnName(1)\t", "rxnName(x)\t\"r\"", "the subscripts cannot be read"},
      {"modelName\t", "cellDataFile\t\"/x.abr\"", "comes before the first \"sample#\" line"},
      {"numDataSets\t", "numDataSets\t40", "40 data sets lie outside 0 to 32; 32 are read"},
      {"sRatioLimit\t", "sRatioLimit\t97 1 2", "more than the 96 it may hold"},
      {"minScanPairPrint\t", "minScanPairPrint\t3 1 two 3", "\"two\" is not a number"},
      {"simSched\t", "simSched\t{260.0,1,1},", "the schedule's last entry is incomplete"},
      {"scansToFit\t", "scansToFit\t\"#~#\"", "characters outside \"#\" to \"b\""},
      {"expCoeffsS(1)\t", "expCoeffsS(1)\t1 2 3 4 5", "more than four fractions"},
      {"expCoeffsS(1)\t", "expCoeffsS(1)\t1/0", "\"1/0\" is not a fraction"},
      {"sample#\t2", "sample#\t33", "the data set number must lie in 1 to 32"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.damaged);
    const std::string text = LineReplaced(good, k.line, k.damaged);
    FileSave(path, text);
    auto screen = Read(path);
    // The expected number is found in the damaged text itself, so the cases do not depend on where
    // the writer places a line.
    const int line = LineOf(text, k.damaged);
    EXPECT_TRUE(Warned("Line " + std::to_string(line) + ", key \"")) << (warnings_.empty() ? "" : warnings_[0]);
    EXPECT_TRUE(Warned(k.warning)) << (warnings_.empty() ? "" : warnings_[0]);
    EXPECT_EQ(FileText(path), text);  // the file is untouched
    EXPECT_EQ(screen->record().minimize, 2);  // other lines are loaded
    EXPECT_EQ(screen->record().addendum[1].matrix, "free text");
  }
  // A long equation list stops at its capacity, naming the first line beyond it.
  std::string many = good;
  // Each inserted equation has 8 + 1000 = 1008 characters. Eight make 8064, and the ninth would
  // bring 9072, above 9000, so it is refused. The two short equations of the set-up still fit
  // after it, which gives the 10 expected below.
  const std::string equation = "eqnU\tL(1, 1)=" + std::string(1000, '1') + "\r\n";
  const size_t at = many.find("eqnU\t");
  // Every insertion goes to the same place, in front of the set-up's own equations, so those come
  // last.
  for (int i = 0; i < 9; ++i) many.insert(at, equation);
  FileSave(path, many);
  auto screen = Read(path);
  EXPECT_EQ(warnings_.size(), 1u);
  EXPECT_TRUE(Warned("would hold more than 9000 characters"));
  EXPECT_EQ(screen->record().eqnU.size(), 10u);
}

TEST_F(ControlFileReaderTest, TruncatedAndCorruptedFilesNeverLoseTheRest) {
  auto original = Screen();
  Fill(*original, 'F');
  const std::string path = Path("cut.abc");
  const std::string good = Text(*original, path);
  // The cut falls four characters into "masterCell", so the file ends in the broken key "mast"
  // without value or line end. The lines before it must load in full.
  const size_t cut = good.find("masterCell") + 4;
  FileSave(path, good.substr(0, cut));
  bool result = false;
  auto screen = Read(path, false, &result);
  EXPECT_TRUE(result);
  EXPECT_TRUE(Warned("ends before its last line \"// End of control file\""));
  EXPECT_TRUE(Warned("key \"mast\": the key is not known"));
  EXPECT_EQ(screen->record().maxIter, 77);
  EXPECT_EQ(screen->record().numDataSets, 4);

  // Every byte in turn replaced by noise: no crash, and the model is still found or named.
  std::string noisy = good;
  // The damage starts after the first line, as the file would otherwise be refused at once and the
  // rest not be tried. One byte in 97 is replaced.
  for (size_t i = good.find('\n') + 1; i < good.size(); i += 97) {
    // 97 leaves 1 when divided by 12, so successive places take the twelve characters in turn: the
    // format's own delimiters, a NUL and a byte above ASCII.
    noisy[i] = static_cast<char>("\t\"(),&{}#/\0\xff"[i % 12]);
  }
  FileSave(path, noisy);
  // What the reading returns is left open, since the damage may hit the model's name. The test
  // asks that it ends and leaves the file alone.
  Read(path, false, &result);
  EXPECT_EQ(FileText(path), noisy);
}

TEST_F(ControlFileReaderTest, RefusedFilesAndMissingModels) {
  // Starts as true so that the false below must come from the reading.
  bool result = true;
  const std::string absent = Path("absent.abc");
  Read(absent, false, &result);
  EXPECT_FALSE(result);
  ASSERT_EQ(prompts_.texts.size(), 1u);
  EXPECT_TRUE(prompts_.texts[0].starts_with("\nCan't open control file " + absent + "\n"));

  const std::string empty = Path("empty.abc");
  FileSave(empty, "");
  Read(empty, false, &result);
  EXPECT_FALSE(result);
  EXPECT_EQ(prompts_.texts.back(), "The format of the control file is invalid, so nothing will be loaded");
  // Refused also on a screen that shows a model already, so that the screen
  // does not take a file that is no control file as its own; a caller that
  // tells the refusal itself gets its text, and no box shows.
  const size_t boxes = prompts_.texts.size();
  for (const std::string& refused : {empty, absent}) {
    auto shown = Screen();
    shown->currentSlot = 1;
    std::string refusal;
    EXPECT_FALSE(ControlFileRead(*shown, refused, false, nullptr, &refusal)) << refused;
    EXPECT_TRUE(refused == empty ? refusal == "The format of the control file is invalid, so nothing will be loaded"
                                 : refusal.starts_with("Can't open control file " + absent + "\n"))
        << refusal;
  }
  EXPECT_EQ(prompts_.texts.size(), boxes);

  // A kinetic file on a fitting screen is refused, but its letter is still stored, so the caller
  // can tell which kind of file it was. The maximum of iterations stays at the preference, not at
  // the 77 of the file.
  auto kinetic = Screen(true);
  Fill(*kinetic, 'K');
  const std::string kFile = Path("k.abc");
  FileSave(kFile, Text(*kinetic, kFile));
  auto fitting = Read(kFile, false, &result);
  EXPECT_FALSE(result);
  EXPECT_EQ(
      prompts_.texts.back(),
      "\nControl file " + kFile + "\nis a kinetic calculator control file; use option \"Kinetics\" from the main menu");
  EXPECT_EQ(fitting->record().analysisLetter, 'K');
  EXPECT_EQ(fitting->record().maxIter, prefs_.maxIterations);  // nothing else changed

  auto fit = Screen();
  Fill(*fit, 'F');
  const std::string fFile = Path("f.abc");
  FileSave(fFile, Text(*fit, fFile));
  // The opposite mix, a fitting file on a kinetic screen, is refused with the other text.
  Read(fFile, true, &result);
  EXPECT_FALSE(result);
  EXPECT_EQ(prompts_.texts.back(),
            "\nControl file " + fFile +
                "\nis not a kinetic calculator control file; use option \"Fit preprocessed data\" from the main menu");

  // The alternate name chooses the model, and so does the last model's name in
  // its package, case ignored; an unknown or empty name chooses none but loads the rest.
  const std::string text = FileText(fFile);
  for (const auto& [name, slot] : std::vector<std::pair<std::string, int>>{
           {"A+B=C", 1}, {"hetero DIMER", 1}, {"Trimer", kWorkingSlot}, {"", kWorkingSlot}}) {
    // "A+B=C" finds the alternate name "A + B = C", so blanks do not count in the comparison.
    SCOPED_TRACE(name);
    FileSave(fFile, LineReplaced(text, "modelName\t", "modelName\t\"" + name + "\""));
    auto screen = Read(fFile, false, &result);
    EXPECT_EQ(screen->currentSlot, slot);
    // A false result does not mean that nothing was read: without a model the other settings are
    // loaded all the same, as the 77 iterations show.
    EXPECT_EQ(result, slot != kWorkingSlot);
    EXPECT_EQ(Warned("The model name \"" + name + "\" was not found in the model file"), slot == kWorkingSlot);
    EXPECT_EQ(screen->record().maxIter, 77);
  }
  // Quiet: no warning for the missing model, and without a list the reader shows its warnings once.
  FileSave(fFile, LineReplaced(text, "modelName\t", "modelName\t\"Trimer\"\r\nbogus\t1"));
  const size_t shown = prompts_.texts.size();
  auto screen = Screen();
  EXPECT_FALSE(ControlFileRead(*screen, fFile, true));
  ASSERT_EQ(prompts_.texts.size(), shown + 1);
  EXPECT_NE(prompts_.texts.back().find("key \"bogus\""), std::string::npos);
  EXPECT_EQ(prompts_.texts.back().find("Trimer"), std::string::npos);
}

// Run files in a time folder inside a date folder right below the user data
// folder are in the standard layout; one folder more or less, a name that is
// no date or time, another folder or no file at all are not.
TEST_F(ControlFileReaderTest, RunFilesOutsideTheStandardLayoutAreMarked) {
  // Set before the screens are built, as they are built from these preferences. The folder does
  // not exist, so the layout is judged by the path texts alone.
  prefs_.actualPathData = "/data";
  const struct {
    const char* file;
    bool outside;
  } cases[] = {
      {"/data/011524/130501/run1.abr", false},          {"/data\\011524\\130501\\run1.abr", false},
      {"/data/011524/130501/extra/run1.abr", true},     {"/data/011524/run1.abr", true},
      {"/data/131524/130501/run1.abr", true},           {"/data/011524/246001/run1.abr", true},
      {"/elsewhere/011524/130501/run1.abr", true},      {"", true},
  };
  auto original = Screen();
  Fill(*original, 'F');
  original->record().numDataSets = static_cast<int32_t>(std::size(cases));
  for (size_t d = 0; d < std::size(cases); ++d) {
    // Fill gave the first data sets other files, so each entry is emptied first; otherwise the
    // case without a path would keep one.
    original->record().cellFile[d] = CFileInfo{};
    if (cases[d].file[0] != '\0') original->record().cellFile[d].PathSplit(cases[d].file);
  }
  const std::string path = Path("layout.abc");
  FileSave(path, Text(*original, path));
  auto screen = Read(path);
  for (size_t d = 0; d < std::size(cases); ++d)
    EXPECT_EQ(screen->record().cellFile[d].outsideStandardLayout, cases[d].outside) << cases[d].file;
}

TEST_F(ControlFileReaderTest, MovedFilesRebaseTheirDataPaths) {
  struct Case {
    const char* written;
    const char* current;
    const char* oldPrefix;
    const char* newPrefix;
  };
  // The folders that both paths share at their end are taken off, and what is left in front is the
  // old and the new prefix: "/home/a/exp1/run.abc" and "/mnt/b/exp1/run.abc" share "exp1", which
  // leaves "/home/a" and "/mnt/b". The same folder gives two empty prefixes, even if the file has
  // a new name.
  const Case cases[] = {
      {"C:\\old\\exp1\\run.abc", "D:\\new\\data\\exp1\\run.abc", "C:\\old", "D:\\new\\data"},
      {"/home/a/exp1/run.abc", "/mnt/b/exp1/run.abc", "/home/a", "/mnt/b"},
      {"C:\\old\\exp1\\run.abc", "/mnt/b/exp1/run.abc", "C:\\old", "/mnt/b"},
      {"/data/fit.abc", "/data/fit.abc", "", ""},
      {"/data/old.abc", "/data/new.abc", "", ""},
      {"/x/exp/run.abc", "/y/z/exp/run.abc", "/x", "/y/z"},
  };
  for (const Case& k : cases) {
    std::string from;
    std::string to;
    ControlPathPrefixes(k.written, k.current, from, to);
    EXPECT_EQ(from, k.oldPrefix) << k.written;
    EXPECT_EQ(to, k.newPrefix) << k.current;
  }

  auto original = Screen();
  Fill(*original, 'F');
  // This path does not begin with the old prefix, so it must come through unchanged.
  original->record().cellFile[3].PathSplit("/elsewhere/run9.abr");
  const std::string text = Text(*original, "/old/place/exp1/fit.abc");
  // The new place also ends in "exp1/fit.abc", so the prefixes become "/old/place" and the
  // temporary folder itself.
  std::filesystem::create_directories(dir_ / "exp1");
  const std::string moved = (dir_ / "exp1" / "fit.abc").string();
  // Only the first line with this beginning is replaced, which is data set 1's. It now names a
  // file below the old prefix, outside "exp1", so the rebasing must work on the prefix and not on
  // the control file's own folder.
  FileSave(moved, LineReplaced(text, "cellDataFile\t\"/data", "cellDataFile\t\"/old/place/run1.abr\""));
  auto screen = Read(moved);
  const ControlFileRecord& c = screen->record();
  EXPECT_EQ(c.rebaseFrom, "/old/place");
  EXPECT_EQ(c.rebaseTo, dir_.path().string());
  EXPECT_EQ(c.cellFile[0].ScanFilePath(0), dir_.path().string() + "/run1.abr");
  EXPECT_EQ(c.cellFile[3].ScanFilePath(0), "/elsewhere/run9.abr");
}

}  // namespace
}  // namespace brunvel
