// Wavelength lists from extinction-coefficient files the test writes: the
// union of the files' wavelengths, skipped and unreadable paths, the default
// codes, the whole nanometres of a simulated run and a data set's selection.
#include "files/control/ext_coeff_wavelengths.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/files/control/control_test_support.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

using testing::ControlTestModel;
using testing::ControlTestPreferences;
using testing::PromptCatcher;

// A file with one line per wavelength from first to last nm in the given step.
std::string SpectrumFile(const testing::TempDir& dir, const std::string& name, double first, double last, double step) {
  const std::string path = (dir / name).string();
  std::ofstream out(path);
  out << "// wavelength (nm)\tcoefficient\n";
  // The small allowance keeps the last wavelength when the repeated additions overshoot it by
  // rounding. From 230 to 232 in steps of 0.5 this writes five lines.
  for (double w = first; w <= last + 1e-9; w += step) out << w << "\t" << 0.001 * w << "\n";
  // The stream closes on return, so callers can read the file at once.
  return path;
}

class ExtCoeffWavelengthsTest : public ::testing::Test {
 protected:
  ExtCoeffWavelengthsTest() : screen_(prefs_) {
    screen_.slots()[0] = ControlTestModel("Three", {"A", "B", "C"}, {}, {0}, {{4, "M"}});
    screen_.currentSlot = 0;
  }
  testing::TempDir dir_;
  // Declared ahead of screen_, since members are built in this order and the screen is constructed
  // from these preferences.
  PreferenceValues prefs_ = ControlTestPreferences();
  ControlScreenModel screen_;
};

TEST_F(ExtCoeffWavelengthsTest, FilesGiveTheSortedUnionAndReportEachUnreadableOne) {
  PromptCatcher prompts;
  const std::string a = SpectrumFile(dir_, "a.txt", 230.0, 232.0, 0.5);
  const std::string c = SpectrumFile(dir_, "c.txt", 220.0, 231.0, 1.0);
  const std::string missing = (dir_ / "missing.txt").string();
  // Starts at a value no count can have, so the call must set it.
  int32_t errors = -1;
  // The position in the list gives the species number of the message: the missing file is fourth
  // and is reported as species 4.
  const std::vector<int32_t> codes = ExtCoeffFilesRead({a, "[none]", "", missing, c}, errors);
  std::vector<int32_t> expected;
  // Codes are tenths of a nanometre. The second file gives 2200 to 2310, the first adds 2305, 2315
  // and 2320; 2300 and 2310 are in both files and appear once.
  for (int nm = 220; nm <= 231; ++nm) expected.push_back(nm * 10);
  expected.insert(expected.end(), {2305, 2315, 2320});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(codes, expected);
  EXPECT_EQ(errors, 1) << "the skipped paths are no errors";
  ASSERT_EQ(prompts.texts.size(), 1u);
  EXPECT_EQ(prompts.texts[0], "Error 2 reading extinction coefficient file for species 4.\nFull path was " + missing);
  EXPECT_EQ(prompts.icons[0], PromptIcon::Error);
}

TEST_F(ExtCoeffWavelengthsTest, NoFileReadGivesTheDefaultCodes) {
  PromptCatcher prompts;
  for (const std::vector<std::string>& paths :
       {std::vector<std::string>{}, std::vector<std::string>{"[none]", ""},
        std::vector<std::string>{(dir_ / "missing.txt").string()}}) {
    int32_t errors = 0;
    const std::vector<int32_t> codes = ExtCoeffFilesRead(paths, errors);
    ASSERT_EQ(codes.size(), 2500u);
    EXPECT_EQ(codes.front(), 1850);
    // The default step is 0.3 nm, or three tenths.
    EXPECT_EQ(codes[1], 1853);
    EXPECT_EQ(codes.back(), 9347) << "185.0 + 2499 x 0.3 nm";
  }
  EXPECT_EQ(prompts.texts.size(), 1u) << "only the unreadable file is reported";
  // The run then spans the whole nanometres inside 185.0 .. 934.7.
  const std::vector<uint16_t> list = WavelengthsFromExtCoeff(screen_);
  // The whole nanometres from 185 to 934 are 934 - 185 + 1 = 750 values; 935 would lie beyond the
  // last default code.
  ASSERT_EQ(list.size(), 750u);
  EXPECT_EQ(list.front(), 1850);
  EXPECT_EQ(list.back(), 9340);
}

TEST_F(ExtCoeffWavelengthsTest, SimulatedRunTakesWholeNanometresOfTheModelsSpeciesInDataSetOne) {
  ControlFileRecord& c = screen_.record();
  // The first index is the species and the second the data set. Only this file counts: the others
  // belong to a second data set or to a fourth species, which the three-species model does not
  // have.
  c.extCoeffPath[0][0] = SpectrumFile(dir_, "a.txt", 220.0, 300.0, 0.5);
  c.extCoeffPath[1][0] = "[none]";
  c.extCoeffPath[0][1] = SpectrumFile(dir_, "other_cell.txt", 200.0, 400.0, 1.0);
  c.extCoeffPath[3][0] = SpectrumFile(dir_, "not_in_model.txt", 200.0, 400.0, 1.0);
  const std::vector<uint16_t> list = WavelengthsFromExtCoeff(screen_);
  ASSERT_EQ(list.size(), 81u) << "220 .. 300 nm, both ends included";
  EXPECT_EQ(list.front(), 2200);
  EXPECT_EQ(list.back(), 3000);
  // This reader keeps the half nanometres as well: 80 nm in steps of 0.5 give 160 + 1 codes.
  EXPECT_EQ(ExtCoeffWavelengthsReaderFor(screen_)(c).size(), 161u) << "the reader the hand-over uses: the same files";

  // The data set's selection marks positions of that list.
  c.wavelengthsToFit[0] = {{0x5u, 0x1u}, 81};
  // Bits 0 and 2 of the first word and bit 0 of the second mark positions 0, 2 and 32, that is
  // 220, 222 and 252 nm.
  EXPECT_EQ(ExtCoeffWavelengthsGet(c, 0, list), (std::vector<uint16_t>{2200, 2220, 2520}));
  c.wavelengthsToFit[0] = {{0x5u, 0x1u}, 2};
  EXPECT_EQ(ExtCoeffWavelengthsGet(c, 0, list), (std::vector<uint16_t>{2200})) << "bits beyond the count are not set";
  // Nothing was selected for the second data set.
  EXPECT_TRUE(ExtCoeffWavelengthsGet(c, 1, list).empty());
}

}  // namespace
}  // namespace brunvel
