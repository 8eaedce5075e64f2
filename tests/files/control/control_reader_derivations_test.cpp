// The reader's derivations as a table: small files, each with the control
// data it must give (older weights, grid marker, plot texts, default
// selections, grid fractions, output grid, kinetic methods, synthetic-boundary
// codes, analysis letter, simulation switches, near-base defaults).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "files/control/control_file_reader.h"
#include "tests/files/control/control_test_support.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

// One row of the table: its lines go into an otherwise fixed control file, and check gets the
// record the reader made from that file. The text in what names the row when an expectation fails.
struct DerivationCase {
  const char* what;
  // Each is a key, a tab and the value, without the line ending, which the test adds.
  std::vector<std::string> lines;
  std::function<void(const ControlFileRecord&)> check;
};

// Indices count from 1 in the file and from 0 in the record, so weightUser(2) is checked in
// weighting[1].
const DerivationCase kCases[] = {
    {"weights of files from before standard deviations",
     {"numDataSets\t3", "weightUser(1)\t4", "weightingChoice(1)\t3", "weightUser(2)\t0", "weightingChoice(3)\t7",
      "weightUser(3)\t-1", "stdDevPath(1)\t\"/kept/not\""},
     [](const ControlFileRecord& c) {
       // The weight 4 turns into the standard deviation 1/sqrt(4) = 0.5.
       EXPECT_EQ(c.weighting[0].stdDevUser, 0.5);
       EXPECT_EQ(c.weighting[0].weightingChoice, 3);
       EXPECT_EQ(c.weighting[0].stdDevPath, "");  // older files leave the path alone
       // Zero has no inverse root and neither has the -1 of data set 3, so both fall back to 1.0.
       EXPECT_EQ(c.weighting[1].stdDevUser, 1.0);
       EXPECT_EQ(c.weighting[2].stdDevUser, 1.0);
       // Choice 7 becomes 0 in an older file while 3 is kept; the next row, which has stdDevUser,
       // keeps its 7.
       EXPECT_EQ(c.weighting[2].weightingChoice, 0);
     }},
    {"current weights",
     {"numDataSets\t1", "weightingChoice(1)\t7", "stdDevUser(1)\t0.25", "weightUseError(1)\tTRUE"},
     [](const ControlFileRecord& c) {
       EXPECT_EQ(c.weighting[0].weightingChoice, 7);
       EXPECT_EQ(c.weighting[0].stdDevUser, 0.25);
       EXPECT_TRUE(c.weighting[0].weightUseError);
     }},
    {"ticks from plotTicks without gridTypeX", {"plotTicks\tTRUE", "gridTypeY\tGRID"},
     [](const ControlFileRecord& c) {
       // GRID reads as 2, as the next row shows. The 1 on both axes means that plotTicks decides
       // for X and Y when gridTypeX is absent, even against a gridTypeY line.
       EXPECT_EQ(c.gridTypeX, 1);
       EXPECT_EQ(c.gridTypeY, 1);
     }},
    {"gridTypeX read", {"gridTypeX\tGRID", "plotTicks\tTRUE"},
     [](const ControlFileRecord& c) { EXPECT_EQ(c.gridTypeX, 2); }},
    {"plot colours, sizes and widths", {"plotColors\tFF 00FF00 zz 1", "calcCurveWidth\t5"},
     [](const ControlFileRecord& c) {
       // Colours are hexadecimal without a prefix, and leading zeros do not matter: 00FF00 gives
       // 0xFF00.
       EXPECT_EQ(c.plotColors[0], 0xFF);
       EXPECT_EQ(c.plotColors[1], 0xFF00);
       EXPECT_EQ(c.plotColors[2], 0);  // the preference value: reading stopped at "zz"
       // The 1 after "zz" would be a valid colour, but nothing behind the first unreadable entry
       // is taken.
       EXPECT_EQ(c.plotColors[3], 0);
       EXPECT_EQ(c.calcCurveWidth[0], 5);
     }},
    {"default selections", {"numDataSets\t1", "sample#\t1"},
     [](const ControlFileRecord& c) {
       // Without a selection in the file every scan is chosen. 9801 bits fill 306 words of 32 and
       // nine bits of the next, so the check below also shows that no bit past the count is set.
       EXPECT_EQ(c.scansToFit[0].bitCount, 9801);
       EXPECT_EQ(c.scansToFit[0].words[306], 0x1FFU);  // bits 9792-9800
       EXPECT_EQ(c.wavelengthsToFit[0].bitCount, 2500);
       // Unlike the scans, the wavelengths start with just the first one chosen in this word.
       EXPECT_EQ(c.wavelengthsToFit[0].words[0], 1U);
       EXPECT_EQ(c.syntheticBoundary[0], -1);
     }},
    {"grid fractions",
     {"numDataSets\t3", "nSpacings(1)\t0", "nSpacings(2)\t7", "fractDist(2,2)\t0.2", "fractDist(2,3)\t0.3",
      "nSpacings(3)\t2", "fractDist(3,1)\t0.9", "fractDist(3,2)\t0.75"},
     [](const ControlFileRecord& c) {
       // A count of 0 is raised to 1, and that single part then takes the whole grid.
       EXPECT_EQ(c.nSpacings[0], 1);
       EXPECT_EQ(c.fractDist[0][0], 1.0);
       // A count of 7 is cut to 3. The first fraction is what the others leave: 1 - 0.2 - 0.3 =
       // 0.5, compared with a tolerance because 0.2 and 0.3 are not exact in binary.
       EXPECT_EQ(c.nSpacings[1], 3);
       EXPECT_DOUBLE_EQ(c.fractDist[1][0], 0.5);
       // The 0.9 in the file is replaced, since the first fraction is derived even when given: 1 -
       // 0.75 = 0.25.
       EXPECT_EQ(c.fractDist[2][0], 0.25);
     }},
    {"output grid below 10", {"ptsMenToBase\t800", "nOutputGridPts\t5"},
     [](const ControlFileRecord& c) { EXPECT_EQ(c.simSettings.nOutputGridPts, 800); }},
    {"output grid above the points", {"ptsMenToBase\t800", "nOutputGridPts\t900"},
     [](const ControlFileRecord& c) { EXPECT_EQ(c.simSettings.nOutputGridPts, 800); }},
    {"output grid kept", {"ptsMenToBase\t800", "nOutputGridPts\t500"},
     [](const ControlFileRecord& c) { EXPECT_EQ(c.simSettings.nOutputGridPts, 500); }},
    {"kinetic methods of older files with N-R", {"useNREquilibration\tTRUE"},
     [](const ControlFileRecord& c) {
       EXPECT_EQ(c.initialEquilKinMeth, (std::array<int32_t, 2>{3, 1}));
       EXPECT_EQ(c.runEquilKinMeth, (std::array<int32_t, 2>{3, 1}));
       EXPECT_EQ(c.equilibFitEquilKinMeth[0], 3);
     }},
    {"kinetic methods read", {"initialEquilKinMeth\t2 1 0", "runEquilKinMeth\t2 2 1"},
     [](const ControlFileRecord& c) {
       // The leading 2 matches the number of values behind it and is not stored; the pair starts
       // after it.
       EXPECT_EQ(c.initialEquilKinMeth, (std::array<int32_t, 2>{1, 0}));
       EXPECT_EQ(c.runEquilKinMeth, (std::array<int32_t, 2>{2, 1}));
     }},
    {"synthetic-boundary codes",
     {"numDataSets\t5", "syntheticBoundary(1)\t0", "syntheticBoundary(2)\t1", "syntheticBoundary(3)\t2",
      "syntheticBoundary(4)\t3", "syntheticBoundary(5)\t9"},
     [](const ControlFileRecord& c) {
       // The file's codes 0, 1, 2, 3 become -1, 0, -2, -3, so a 0 in the record is a real choice
       // and -1 stands for none.
       EXPECT_EQ(c.syntheticBoundary[0], -1);
       EXPECT_EQ(c.syntheticBoundary[1], 0);
       EXPECT_EQ(c.syntheticBoundary[2], -2);
       EXPECT_EQ(c.syntheticBoundary[3], -3);
       // A code outside 0 to 3 is treated like 0.
       EXPECT_EQ(c.syntheticBoundary[4], -1);
     }},
    {"letter of a format-5 file from its contents", {"fitType\tEQUIL", "simulation\tTRUE"},
     [](const ControlFileRecord& c) { EXPECT_EQ(c.analysisLetter, 'R'); }},
    {"a fit is never multi-wavelength simulation", {"multiWavelength\tTRUE", "MWLScanFormat\t4"},
     [](const ControlFileRecord& c) {
       // Nothing in this file makes it a simulation, so both values are dropped although the file
       // gives them.
       EXPECT_FALSE(c.simSettings.multiWavelength);
       EXPECT_EQ(c.simSettings.mwlScanFormat, 0);
     }},
    {"near-base defaults without baseAdjReal", {"baseAdjInteger\t3 9 9 9"},
     [](const ControlFileRecord& c) {
       // The integers count only together with the real values: none of the 9s arrives, and the
       // defaults stay as a whole.
       EXPECT_EQ(c.baseAdj.nPoints, BaseAdjParams{}.nPoints);
       EXPECT_EQ(c.baseAdj.concLimitHi, BaseAdjParams{}.concLimitHi);
     }},
    {"the later reference intensity wins: integer", {"simIRefFloat\t15000", "simIRefInt\t7"},
     [](const ControlFileRecord& c) {
       // The integer lies in the bytes of iRefFloat, so its bits are copied out; a conversion of
       // the float would give another number.
       int32_t stored = 0;
       std::memcpy(&stored, &c.simSettings.iRefFloat, sizeof stored);
       EXPECT_EQ(stored, 7);
     }},
    {"the later reference intensity wins: real", {"simIRefInt\t7", "simIRefFloat\t15000"},
     [](const ControlFileRecord& c) { EXPECT_EQ(c.simSettings.iRefFloat, 15000.0f); }},
    {"tied data sets and presence flags", {"numDataSets\t2", "sample#\t2", "masterCell\t1", "base(2)\t7.1 FIT"},
     [](const ControlFileRecord& c) {
       // The unindexed masterCell line belongs to the data set named by the sample# line before
       // it. Data set 2 is thus tied to data set 1, index 0, and data set 1 stays untied at -1.
       EXPECT_EQ(c.masterCell[0], -1);
       EXPECT_EQ(c.masterCell[1], 0);
       // The base has a line and is marked FIT, so it is given and not held; the meniscus has no
       // line, so it is not given and counts as held.
       EXPECT_TRUE(c.baseGiven[1]);
       EXPECT_FALSE(c.meniscusGiven[1]);
       EXPECT_FALSE(c.baseHeld[1]);
       EXPECT_TRUE(c.meniscusHeld[1]);
     }},
};

TEST(ControlReaderDerivationsTest, DerivedControlData) {
  testing::PromptCatcher prompts;
  testing::TempDir dir;
  const PreferenceValues prefs = testing::ControlTestPreferences();
  const std::string path = (dir / "derived.abc").string();
  for (const DerivationCase& k : kCases) {
    SCOPED_TRACE(k.what);
    // The header carries the letter F in every row, so the row that expects 'R' shows that the
    // contents decide. The file uses CR LF line ends, which the binary mode below keeps as they
    // are.
    std::string text = "Brunvel 5 794 F \"" + path + "\"  Last modified 01/02/24 10:11:12\r\nmodelName\t\"Dimer\"\r\n";
    for (const std::string& line : k.lines) text += line + "\r\n";
    text += "// End of control file\r\n";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // reader opens it.
    std::ofstream(path, std::ios::binary) << text;
    // A fresh screen for each row keeps values of one file from showing up in the next.
    ControlScreenModel screen(prefs);
    // The model's name equals the modelName line written above.
    screen.slots()[0] = testing::ControlTestModel("Dimer", {"A", "B"}, {}, {0}, {{4, "M"}});
    screen.modelCount = 1;
    std::vector<std::string> warnings;
    EXPECT_TRUE(ControlFileRead(screen, path, false, &warnings));
    // The message is built only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    k.check(screen.record());
  }
}

}  // namespace
}  // namespace brunvel
