// The fitting control file writer: sections per analysis type, data-set
// blocks, fit states, selections, the schedule, refused texts and failed writes.
#include "files/control/control_file_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <sstream>

#include "files/control/control_file_format.h"
#include "tests/files/control/control_test_support.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

using testing::ControlTestModel;

// The fixture holds one small valid setup: a reaction A + B <-> C, three parameter rows and two
// data sets. A test changes a few fields of the record, builds the text in memory through Text()
// and looks for whole lines with Has or for line starts with HasKey. Indexes in the record count
// from 0 and those in the text from 1, so molPar[1][0] appears as molPar(2,1).
class ControlFileWriterTest : public ::testing::Test {
 protected:
  ControlFileWriterTest() : prefs_(testing::ControlTestPreferences()), screen_(prefs_) {
    ModelRecord model = ControlTestModel("Dimer", {"A", "B", "C"}, {{{0, -1}, {1, -1}, {2, 1}}}, {0, 2},
                                         {{4, "M"}, {5, "s"}, {6, "E"}});
    model.velocityParams.names = {"Molar mass", "Sed coeff", "Ext coeff"};
    model.reactionNames[0] = "#A + #B <-> #C";
    // The slot receives a copy, so later changes to the model must go through
    // screen_.currentModel(), not this local.
    screen_.slots()[0] = model;
    screen_.currentSlot = 0;
    ControlFileRecord& c = screen_.record();
    c.speciesName = {};
    c.speciesName[0] = "A";
    c.speciesName[1] = "B";
    c.speciesName[2] = "C";
    c.rxnName[0] = "assoc";
    // Components hold species indexes: component[1] = 2 is species C, written as "component(2) 3".
    c.component[0] = 0;
    c.component[1] = 2;
    c.paramRowM = 0;
    c.extCoeffPar = 2;
    c.numDataSets = 2;
    // A -1 means no master. Data set 2 is then tied to data set 1, whose index is 0.
    c.masterCell.fill(-1);
    c.masterCell[1] = 0;
    c.syntheticBoundary.fill(-1);
    c.simSettings.totalScans = 13;
    c.developerParams.fill(NO_VALUE);
    // Both data sets start with the common extinction coefficients of row 2. A test that changes
    // one cell therefore gets a line for that exception, while the untouched cells stay out of the
    // text.
    for (int s = 0; s < 3; ++s)
      for (int d = 0; d < 2; ++d) c.molParCell[s][d] = c.molPar[2][s];
  }

  // The time is fixed and the build must succeed; a refusal reports the offending text. The build
  // also updates the record, for example its analysisLetter and wavelengthsToFit, so checks on
  // those fields must follow this call.
  std::string Text() {
    std::string text;
    std::string refused;
    EXPECT_TRUE(ControlFileTextBuild(screen_, "/data/fit.abc", std::time_t{1700000000}, text, refused)) << refused;
    return text;
  }
  // The line must match from line break to line break, so a partial line fails. Several adjacent
  // lines can be checked at once by joining them with "\r\n". The first line of the text can't be
  // found this way, as no break precedes it.
  static bool Has(const std::string& text, const std::string& line) {
    return text.find("\r\n" + line + "\r\n") != std::string::npos;
  }
  // Matches a prefix at the start of a line, which suits checks that a whole family of keys is
  // absent, such as "molPar(2,".
  static bool HasKey(const std::string& text, const std::string& key) {
    return text.find("\r\n" + key) != std::string::npos;
  }

  // Must stay declared before screen_, which is constructed from it: members are initialized in
  // declaration order.
  PreferenceValues prefs_;
  ControlScreenModel screen_;
};

TEST_F(ControlFileWriterTest, FitFileHoldsEverySectionInOrder) {
  const std::string text = Text();
  // The 32 characters end at the space after the quoted path, before the modification time.
  EXPECT_EQ(text.substr(0, 32), "Brunvel 5 794 F \"/data/fit.abc\" ");
  const char* headings[] = {"// Fitting parameters", "// Choice of model", "// Species names", "// Reaction names",
                            "// Kinetic parameters", "// Fitting parameters (advanced)", "// Claverie parameters (advanced)",
                            "// Kinetic integration parameters (advanced)", "// Error estimation parameters (advanced)",
                            "// Molecular parameters", "// Developer options", "// Component information",
                            "// Custom parameter equations", "// Parameters for simulated data (not used unless 'simulation' is true)",
                            "// End Parameters for simulated data", "// Output files"};
  size_t at = 0;
  for (const char* heading : headings) {
    const size_t found = text.find(std::string("\r\n") + heading + "\r\n", at);
    ASSERT_NE(found, std::string::npos) << heading;
    // Advancing by one character skips just the CR before this heading. The line break after it
    // stays searchable, so it can also serve as the break before a heading on the very next line.
    at = found + 1;
  }
  EXPECT_TRUE(text.ends_with("\r\n// End of control file\r\n"));
  EXPECT_EQ(text.find('\n'), text.find('\r') + 1);
  EXPECT_TRUE(Has(text, "modelName\t\"Dimer\""));
  // The description drops the # marks of the stored reaction name "#A + #B <-> #C".
  EXPECT_TRUE(Has(text, "Keq(1)\t[none] CONST\tAssociation constant for reaction 1, A + B <-> C"));
  EXPECT_TRUE(Has(text, "cellDataFile\t\"\""));
  EXPECT_TRUE(Has(text, "// Custom parameter equations\r\n"));  // no user equations: the empty line follows
  EXPECT_TRUE(Has(text, "// [no developer params]"));
  EXPECT_TRUE(Has(text, "simulation\tFALSE\tThis run is to produce simulated data"));
  EXPECT_FALSE(HasKey(text, "initConc("));
  EXPECT_FALSE(HasKey(text, "// Parameters for infinite self-association"));
}

// The key description lines are read by people editing the file: each one
// stands as written, for every reaction constant and every F increment.
TEST_F(ControlFileWriterTest, KeyDescriptionLinesOfReactionsAndIncrements) {
  ControlFileRecord& c = screen_.record();
  c.kfLo[0] = 0.5;
  c.KeqFStatConfLev[0] = 0.95;
  c.krHi[0] = 2e6;
  c.kf[0] = 1000;
  // Not held and logarithmic gives FITLOG.
  c.kfHeld[0] = false;
  c.kfLog[0] = true;
  c.FInc[12].value = 0.02;  // Ks2
  c.FInc[8].value = 0.005;  // yOff
  const std::string text = Text();
  for (const char* line :
       {"kf(1)\t1000 FITLOG\tForward rate constant for reaction 1, A + B <-> C",
        "kfLo(1)\t0.5\tMinimum allowed value for forward rate constant for reaction 1, A + B <-> C",
        "krHi(1)\t2000000\tMaximum allowed value for reverse rate constant for reaction 1, A + B <-> C",
        "KeqFStatConfLev(1)\t0.95\t>0 if F-statistics rq for association constant for reaction 1, A + B <-> C",
        "FIncKs2\t0.02\tinitial fractional increment in F-statistics for parameter type Ks2",
        "FIncYOff\t0.005\tinitial absolute increment in F-statistics for parameter type yOff"}) {
    EXPECT_TRUE(Has(text, line)) << line;
  }
  // Has finds a line wherever it stands, so the order of the increments needs its own check.
  EXPECT_LT(text.find("\r\nFIncKs2\t"), text.find("\r\nFIncBM1\t"));
  EXPECT_LT(text.find("\r\nFIncBM1\t"), text.find("\r\nFIncCM1\t"));
}

TEST_F(ControlFileWriterTest, DataSetBlocksTiedSetsAndSelections) {
  ControlFileRecord& c = screen_.record();
  // Selections are written six bits to a character, lowest bits first, as '#' plus the six-bit
  // value. Scan index 6 is bit 6: the first six bits are 0, giving '#', and the next group is 1,
  // giving '$'.
  c.syntheticBoundary[0] = 6;
  // Bits 0 and 12 are set. The 13 scans need three groups with the values 1, 0 and 1, hence "$#$".
  c.scansToFit[0].words = {0x1001U};
  c.loadConcType[0][0] = 0;
  const std::string text = Text();
  EXPECT_TRUE(Has(text, "masterCell\t1\tCell 2 is physically identical to cell 1"));
  EXPECT_TRUE(Has(text, "eqn\tL(2, 3)=L(1, 3)\r\neqn\tr(2, 3)=r(1, 3)\r\neqn\trw(2, 3)=rw(1, 3)"));
  EXPECT_TRUE(Has(text, "eqn\trw(1,1)=1.0\r\neqn\tr(1,1)=1.0"));
  EXPECT_TRUE(Has(text, "syntheticBoundaryScans\t\"#$\"\tmap of synthetic boundary initial scans"));
  EXPECT_TRUE(Has(text, "scansToFit\t\"$#$\""));  // 13 simulated scans, the run not loaded
  EXPECT_FALSE(HasKey(text, "wavelengthsToFit"));
  EXPECT_FALSE(HasKey(text, "// Extinction coeffs"));
  EXPECT_TRUE(Has(text, "numDataSets\t2\tNumber of datasets to be fit"));
  EXPECT_TRUE(Has(text, "component(2)\t3\tComponent 2 is species 3"));
}

TEST_F(ControlFileWriterTest, FitStatesAndPerDataSetExceptions) {
  ControlFileRecord& c = screen_.record();
  c.molPar[0][0] = 25000.0;
  // Held takes precedence over logarithmic: with both flags set, the value is written as CONST.
  c.molParHeld[0][0] = true;
  c.molParLog[0][0] = true;
  c.molPar[1][0] = 4.5e-13;
  c.molParHeld[1][0] = false;
  c.molParCellHeld[1][1] = false;
  c.molParLog[1][0] = true;
  // The cell array is indexed by species, then data set, while the key puts the parameter row
  // first: molParCell[1][1] becomes molPar(3,2,2).
  c.molParCell[1][1] = 7.0;  // species B's extinction coefficient in data set 2
  c.molParCellLo[1][1] = NAN;
  const std::string text = Text();
  EXPECT_TRUE(Has(text, "molPar(1,1)\t25000 CONST \tMolar mass for A"));
  EXPECT_TRUE(Has(text, "molPar(2,1)\t4.5e-13 FITLOG \tSed coeff for A"));
  EXPECT_TRUE(Has(text, "molPar(3,2,2)\t7 FIT \tExt coeff for B in cell 2"));
  EXPECT_TRUE(Has(text, "molParLo(3,2,2)\tnan\tExt coeff for B in cell 2, minimum"));
  // Species A has the common value in both data sets, so it gets no exception lines. The same goes
  // for the upper limit of B below, since just its value and lower limit were changed.
  EXPECT_FALSE(HasKey(text, "molPar(3,1,"));
  EXPECT_FALSE(HasKey(text, "molParHi(3,2,2)"));
}

TEST_F(ControlFileWriterTest, KineticCalculatorFile) {
  ControlFileRecord& c = screen_.record();
  c.kineticCalculator = true;
  // The kinetic calculator wins over simulation: the letter is K and the simulation line is left
  // out.
  c.simulation = true;
  c.initConc.fill(0.0);
  c.initConc[1] = 0.5;
  const std::string text = Text();
  EXPECT_EQ(c.analysisLetter, 'K');
  EXPECT_EQ(text.substr(0, 15), "Brunvel 5 794 K");
  EXPECT_TRUE(Has(text, "// Initial concentrations of all species\r\ninitConc(1)\t0\tA\r\ninitConc(2)\t0.5\tB"));
  // Molar mass, the row named by paramRowM, is still written for this analysis, whereas the row 2
  // lines are absent.
  EXPECT_TRUE(HasKey(text, "molPar(1,3)\t"));
  for (const char* absent : {"molPar(2,", "molParLo(", "numDataSets", "sample#", "ErrEstMeth", "clavDtInitial",
                             "KeqLo(", "fitType", "simulation\t", "fitMethod"}) {
    EXPECT_FALSE(HasKey(text, absent)) << absent;
  }
}

TEST_F(ControlFileWriterTest, DeveloperValuesScheduleAndSelfAssociation) {
  ControlFileRecord& c = screen_.record();
  c.developerParams[0] = 100000.0;
  c.developerParams[2] = 2.5e-7;
  c.developerParams[5] = 0.1 + 0.2;  // needs all 17 digits to read back
  c.developerOptions[4] = true;
  c.dcdtInMinCount = 0;
  // The text puts the second stored number first, divided by ten with one decimal, and counts the
  // first from 1. For i = 2, {2, 2602, 1, 2} becomes {260.2,3,1,2}.
  for (int i = 0; i < 3; ++i) c.simSettings.schedule.push_back({{double(i), 2600.0 + i, 1.0, 2.0}});
  ModelRecord& model = screen_.currentModel();
  model.selfAssociationCount = 1;
  model.selfAssociationReaction[0] = 0;
  std::string text = Text();
  EXPECT_TRUE(Has(text, "developerParams(1)\t1e5"));
  EXPECT_TRUE(Has(text, "developerParams(3)\t2.5e-7"));
  EXPECT_TRUE(Has(text, "developerParams(6)\t0.30000000000000004"));
  EXPECT_TRUE(Has(text, "developerOptions(5)\t1\tbox 5 is checked"));
  EXPECT_TRUE(Has(text, "dcdtInMin\t0\tdc/dt scans to be saved in minimum files: # loScan (-1=middle, -2=last)"));
  EXPECT_TRUE(Has(text, "simSched\t{260.0,1,1,2},{260.1,2,1,2},{260.2,3,1,2}\t// Delays in writing MWL scans"));
  EXPECT_TRUE(Has(text, "expCoeffsS(1)\t0 2/3 0 0\ta0, a1, a2 a3 in dependence of s on n-mer, rxn 1"));

  c.simSettings.schedule.clear();
  // Ten entries make two lines of five. The first line keeps its trailing comma and carries the
  // description; the continuation starts with "&".
  for (int i = 0; i < 10; ++i) c.simSettings.schedule.push_back({{double(i), 2600.0, 10.0, 20.0}});
  text = Text();
  EXPECT_TRUE(Has(text, "simSched\t{260.0,1,10,20},{260.0,2,10,20},{260.0,3,10,20},{260.0,4,10,20},{260.0,5,10,20},"
                        "\t// Delays in writing MWL scans\r\n"
                        "&\t{260.0,6,10,20},{260.0,7,10,20},{260.0,8,10,20},{260.0,9,10,20},{260.0,10,10,20}"));
}

TEST_F(ControlFileWriterTest, LoadedRunsGetTheirWavelengthLines) {
  ControlFileRecord& c = screen_.record();
  auto single = std::make_shared<CellScanData2>(CellInfo{});
  auto multi = std::make_shared<CellScanData2>(CellInfo{});
  multi->MwlFormatSet(3);
  // Seven wavelengths, 2600 to 3800 in steps of 200, need a second character in the selection,
  // because one character covers six.
  for (uint16_t w = 0; w < 7; ++w) multi->columnWavelengths[static_cast<uint16_t>(2600 + 200 * w)] = w;
  c.cellRun[0] = single;
  c.cellRun[1] = multi;
  // Bits 1 and 2 select wavelengths that a single-wavelength run doesn't have; the build replaces
  // them with bit 0.
  c.wavelengthsToFit[0].words = {0x6U};
  // Bits 0 and 6 put a 1 in both six-bit groups, hence "$$".
  c.wavelengthsToFit[1].words = {0x41U};
  c.extCoeffPath[1][1] = "/coeffs/B.txt";
  c.simSettings.dataType = 1;
  c.simSettings.iRefFloat = 0.0f;
  const std::string text = Text();
  EXPECT_EQ(c.wavelengthsToFit[0].words, std::vector<uint32_t>{1U});  // a single-wavelength run fits its one wavelength
  EXPECT_TRUE(Has(text, "// Wavelengths to fit or simulate (multi-wavelength data only)\r\nwavelengthsToFit\t\"$\""));
  EXPECT_TRUE(Has(text, "extCoeffPath(2,2)\t\"/coeffs/B.txt\"\text coeff file for B in cell 2"));
  EXPECT_TRUE(Has(text, "wavelengthsToFit\t\"$$\""));
  EXPECT_EQ(text.find("extCoeffPath(1,"), std::string::npos);
  EXPECT_TRUE(Has(text, "simIRefInt\t0\treference intensity as an integer"));
  EXPECT_FALSE(HasKey(text, "simIRefFloat"));
}

TEST_F(ControlFileWriterTest, RefusedTextAndFailedWriteKeepTheOldFile) {
  testing::PromptCatcher prompts;
  testing::TempDir dir;
  const std::string path = (dir / "fit.abc").string();
  std::ofstream(path) << "old";
  // Text values stand between double quotes in the file, so a quote inside a name would end the
  // value early. The message must name the key concerned.
  screen_.record().speciesName[1] = "B \"two\"";
  EXPECT_FALSE(ControlFileWrite(screen_, path));
  ASSERT_EQ(prompts.texts.size(), 1u);
  EXPECT_NE(prompts.texts[0].find("speciesName"), std::string::npos);
  std::stringstream kept;
  kept << std::ifstream(path).rdbuf();
  EXPECT_EQ(kept.str(), "old");

  // With the name valid again, the next failure can come just from the absent folder. The catcher
  // keeps earlier messages, so the expected count rises to 2.
  screen_.record().speciesName[1] = "B";
  EXPECT_FALSE(ControlFileWrite(screen_, (dir / "absent" / "fit.abc").string()));
  EXPECT_EQ(prompts.texts.size(), 2u);
  EXPECT_TRUE(ControlFileWrite(screen_, path));
  std::stringstream written;
  written << std::ifstream(path).rdbuf();
  EXPECT_TRUE(written.str().starts_with("Brunvel 5 794 F \"" + path + "\"  Last modified "));
}

// A store that cannot be written, over a file-size limit or on a full disk,
// is told in one sentence naming the file and why, and the earlier file stays.
TEST_F(ControlFileWriterTest, AnOverSizeOrFullDiskStoreIsToldAndKeepsTheEarlierFile) {
  testing::TempDir dir;
  // A folder of its own lets the test count its entries and later put the small disk there.
  const std::filesystem::path folder = dir / "runs";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "fit.abc").string();
  const std::string kept = "The earlier file is kept unchanged.";
  {
    std::ofstream(path) << "old";
    testing::PromptCatcher prompts;
    // The old file is written before the limit applies. The section headings alone exceed 64
    // characters, so the new text can't fit. The enclosing block ends the limit and this prompt
    // catcher before the later steps.
    const testing::FileSizeLimit limit(64);
    ASSERT_TRUE(limit.set());
    EXPECT_FALSE(ControlFileWrite(screen_, path));
    ASSERT_EQ(prompts.texts.size(), 1u);
    EXPECT_EQ(prompts.texts[0], "The file " + path +
                                    " could not be written: it would exceed the file-size limit (set for this "
                                    "session, or of its disk).\n" + kept);
  }
  std::stringstream after;
  after << std::ifstream(path).rdbuf();
  EXPECT_EQ(after.str(), "old");
  // One entry means that fit.abc is alone and the failed write removed its temporary file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1)
      << "a temporary file left beside it";

  const testing::SmallDisk disk(folder, 64 << 10);
  if (!disk.unavailable().empty()) GTEST_SKIP() << disk.unavailable();
  // The earlier file must be in place before the disk is filled, while there is still room for it.
  std::ofstream(path) << "old";
  disk.Fill("filler");
  testing::PromptCatcher prompts;
  EXPECT_FALSE(ControlFileWrite(screen_, path));
  ASSERT_EQ(prompts.texts.size(), 1u);
  EXPECT_EQ(prompts.texts[0], "The file " + path + " could not be written: no space is left on its disk.\n" + kept);
}

}  // namespace
}  // namespace brunvel
