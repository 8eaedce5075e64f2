// The preprocessor's commands without a window: speed stages, rescaling, the
// sign flip, the wavelength suffix of a new name, the experiment information
// asked for after the name, and the multi-wavelength check of a RunID set.
#include "screens/preprocessor/preprocessor_engine.h"

#include <gtest/gtest.h>

#include <fstream>

#include <fmt/format.h>

#include "files/cell_data_file_reader.h"
#include "tests/support/big_endian_file.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

using testing::ScopedCorePrompt;
using testing::ScriptedAnswerer;
using testing::TempDir;

// Writes a text scan whose signal rises in a straight line and reaches plateau exactly at the last
// point: with 30 points and 0.5 it goes from about 0.017 to 0.5. The tests rely on that to know
// the highest signal.
void WriteScan(const std::filesystem::path& path, int speed, int seconds, const std::string& wavelength,
               double plateau, int points = 30) {
  std::ofstream out(path, std::ios::binary);
  out << "Scan\r\nR 2 20.0 " << speed << " " << seconds << " 1.0E+08 " << wavelength << " 1\r\n";
  for (int i = 0; i < points; ++i) out << 6.0 + 0.01 * i << " " << plateau * (i + 1) / points << " 0.01\r\n";
}

// A screen that chooses a wavelength, names the file and edits experiment information.
class ChoosingView : public PreprocessorView {
 public:
  void DescriptionSet(const std::string&) override {}
  void Refresh() override {}
  void ValuesTake() override {}
  void QuestionSound() override {}
  void ProgressShow(const std::string&, int) override {}
  void ProgressStep() override {}
  void ProgressHide() override {}
  std::optional<int> WavelengthChoose(const std::vector<float>&, const std::vector<int>&, int) override {
    // Left empty, the choice acts as a Cancel at the wavelength question; otherwise it is an index
    // into the wavelengths offered, not a wavelength.
    return wavelengthChoice;
  }
  std::optional<CellFileNameChoice> CellFileNameAsk(const std::string&, const std::string& suffix,
                                                    const std::string& directory, bool compress) override {
    // Keeps each suffix offered, so a test can see how it was built, then accepts it with a fixed
    // file name. A second store from the same directory therefore gets the same name again.
    suffixes.push_back(suffix);
    return CellFileNameChoice{directory, "named.abr", suffix, compress};
  }
  bool ExperimentConditionsEdit(ExperimentInfo&) override {
    // Counts the calls, which lets a test tell an edit that was never opened from one that was
    // opened and refused.
    ++edits;
    return editAnswer;
  }
  void RunShow() override {}

  std::optional<int> wavelengthChoice;
  std::vector<std::string> suffixes;
  int edits = 0;
  bool editAnswer = true;
};

class PreprocessorCommandsTest : public ::testing::Test {
 protected:
  // Describes a set by its first file and its scan range. The four zeros are fixed, so first must
  // have one digit: 1 gives 00001.RA1, but 10 would give a name with six digits. last goes into
  // the range alone and may be larger.
  CFileInfo Set(int first, int last) {
    CFileInfo set;
    set.DirAndNameSet(dir_.path().string(), "0000" + std::to_string(first) + ".RA1");
    set.TypeSet(kSourceCentNormal);
    set.ScanRangeSet(first, last);
    return set;
  }
  TempDir dir_;
  ScriptedAnswerer answerer_;
  // Built from answerer_, so it must be declared after it: members are constructed in this order
  // and destroyed in reverse.
  ScopedCorePrompt prompt_{answerer_};
};

TEST_F(PreprocessorCommandsTest, SpeedStagesStepAndTheRangesFollowTheStage) {
  // Two scans at 20000 rpm rising to 0.5, two at 40000 rpm rising to 2.0.
  WriteScan(dir_ / "00001.RA1", 20000, 600, "280", 0.5);
  WriteScan(dir_ / "00002.RA1", 20000, 1200, "280", 0.5);
  WriteScan(dir_ / "00003.RA1", 40000, 1800, "280", 2.0);
  WriteScan(dir_ / "00004.RA1", 40000, 2400, "280", 2.0);
  const CFileInfo set = Set(1, 4);
  PreprocessorEngine engine(PreprocessorSettings{});
  ASSERT_EQ(engine.CentDataSelect(&set, "00001-00004", 0), 0);
  ASSERT_EQ(engine.SpeedStageCount(), 2);
  // The limit follows the stage shown: 0.5 is the plateau of the first two scans, although the run
  // also holds signals up to 2.0.
  EXPECT_FLOAT_EQ(engine.plotRanges.yMax, 0.5f);
  EXPECT_FALSE(engine.SpeedStageStep(-1));  // no lower stage

  EXPECT_TRUE(engine.SpeedStageStep(1));
  EXPECT_EQ(engine.speedIndex, 1);
  EXPECT_FLOAT_EQ(engine.plotRanges.yMax, 2.0f);
  EXPECT_FALSE(engine.SpeedStageStep(1));  // no higher stage

  EXPECT_TRUE(engine.SpeedStageStep(-1));
  EXPECT_EQ(engine.speedIndex, 0);
  // Stepping down moves the set's first scan back with the stage, not just the index.
  EXPECT_EQ(engine.currentSet.startScan, 1);
  EXPECT_TRUE(engine.SpeedStageHighest());
  EXPECT_EQ(engine.speedIndex, 1);
  EXPECT_EQ(engine.currentSet.startScan, 3);  // the set reads on from the last stage's first scan
  EXPECT_TRUE(engine.SpeedStageLowest());
  EXPECT_EQ(engine.speedIndex, 0);

  // "Scale" takes the ranges from the data again and counts as a change.
  engine.plotRanges = {0, 1, 0, 1};
  // Cleared so that the comparison below sees the bits set by Rescale and none from the selection
  // or the stage steps before it.
  engine.changes = 0;
  engine.Rescale();
  EXPECT_FLOAT_EQ(engine.plotRanges.yMax, 0.5f);
  EXPECT_EQ(engine.changes, static_cast<uint32_t>(kChangePlotScale));
}

TEST_F(PreprocessorCommandsTest, SignFlipTurnsIntensityIntoAbsorbanceOnceThenOnlyNegates) {
  WriteScan(dir_ / "00001.RA1", 40000, 600, "280", 0.5);
  const CFileInfo set = Set(1, 1);
  PreprocessorEngine engine(PreprocessorSettings{});
  ASSERT_EQ(engine.CentDataSelect(&set, "00001", 0), 0);
  // The references to the run and its points are used across three flips, so the flips have to
  // change the signals in place and not replace the run.
  CellScanData2& run = *engine.CurrentRun();
  std::vector<ScanPoint>& points = run.scans[0].columns[0].points;
  points[0].signal = 100.0f;
  points[1].signal = 0.0f;  // no logarithm: the substitute
  // Set by hand after the read, since this flag decides what a flip does: with it the signal
  // becomes its negative logarithm, 100 giving -2, and the flag is cleared; without it the sign
  // alone changes, giving 2 and then -2 again.
  run.cellInfo.flags |= kCellIntensity;

  engine.SignalFlip();
  EXPECT_FLOAT_EQ(points[0].signal, -2.0f);
  EXPECT_FLOAT_EQ(points[1].signal, AbsorbanceFromIntensity(0.0f));
  EXPECT_EQ(run.cellInfo.flags & kCellIntensity, 0);
  engine.SignalFlip();
  EXPECT_FLOAT_EQ(points[0].signal, 2.0f);
  engine.SignalFlip();
  EXPECT_FLOAT_EQ(points[0].signal, -2.0f);
  // The first point sets the lower limit: the untouched signals lie between 0 and 1, so their
  // negative logarithms are positive.
  EXPECT_FLOAT_EQ(engine.plotRanges.yMin, -2.0f);  // rescaled to the flipped data
}

TEST_F(PreprocessorCommandsTest, ANewNameNamesTheChosenWavelengthAndAsksForExperimentInformation) {
  WriteScan(dir_ / "00001.RA1", 40000, 600, "260", 0.5);
  WriteScan(dir_ / "00002.RA1", 40000, 1200, "280", 0.5);
  const CFileInfo set = Set(1, 2);
  PreprocessorSettings settings;
  settings.experimentInfoNewFiles = true;
  ChoosingView view;
  // Index 1 is 280 nm, the second of the two wavelengths written above.
  view.wavelengthChoice = 1;
  PreprocessorEngine engine(settings, nullptr, &view);
  // A suffix left from another wavelength: its 260nm part must be replaced and the abc before it
  // kept.
  engine.nameSuffix = "abc_260nm";
  ASSERT_EQ(engine.CentDataSelect(&set, "00001-00002", 0), 0);
  // Each wavelength has one scan here, so choosing one leaves a single scan of the two.
  EXPECT_EQ(engine.CurrentRun()->ScanCount(), 1);
  engine.RunTypeSet(false);
  std::string path;
  // The path comes back through the reference, put together from the view's answer, and is what
  // the load below opens.
  ASSERT_TRUE(engine.RunFileStore(path, false, false));
  EXPECT_EQ(view.suffixes, (std::vector<std::string>{"abc_280nm"}));
  EXPECT_EQ(view.edits, 1);
  std::unique_ptr<CellScanData2> stored;
  uint32_t tags = 0, status = 0;
  ASSERT_EQ(CellDataFileLoad(path, false, false, false, false, tags, stored, status, nullptr), 0);
  // The flag is in the stored file because the view's edit returned true, and so was set before
  // the file was written.
  EXPECT_NE(stored->cellInfo.flags & kCellExperimentInfo, 0);

  // Old files: asked first; No edits nothing, Yes edits without counting as a change.
  settings.experimentInfoNewFiles = false;
  settings.experimentInfoOldFiles = true;
  ChoosingView second;
  PreprocessorEngine again(settings, nullptr, &second);
  ASSERT_EQ(again.CentDataSelect(&set, "00001-00002", 0), 0);
  again.RunTypeSet(false);
  // Scripted answers are queued ahead of the call that asks for them, so this one must stand
  // before RunFileStore.
  answerer_.nextMessageAnswer(PromptAnswer::No);
  ASSERT_TRUE(again.RunFileStore(path, false, false));
  EXPECT_EQ(second.edits, 0);
  EXPECT_EQ(answerer_.messages().back().text.substr(0, 56),
            "This run file contains no experiment data; do you want t");
  EXPECT_EQ(second.suffixes.back(), "_260nm");  // Cancel at the wavelengths keeps both; the first is shown
}

// One file holds one wavelength of one scan, and the scan number and wavelength are both in its
// name. Scan numbers must have one digit to fit the fixed zeros. The time depends on the scan
// alone, so both wavelengths of a scan agree on it.
void WriteRunIdScan(const std::filesystem::path& dir, int scan, int wavelength) {
  WriteScan(dir / ("RunID493-s0001-c2-s000" + std::to_string(scan) + "-w" + std::to_string(wavelength) + "-r_-n1.ra2"),
            40000, 600 * scan, std::to_string(wavelength), 0.5);
}

TEST_F(PreprocessorCommandsTest, ARunIdScanLackingAWavelengthIsLeftOutOnYesAndEndsTheReadOnNo) {
  for (int scan = 1; scan <= 3; ++scan) {
    WriteRunIdScan(dir_.path(), scan, 260);
    // Scan 2 gets its 260 nm file but no 280 nm file, which makes it the incomplete one.
    if (scan != 2) WriteRunIdScan(dir_.path(), scan, 280);
  }
  CFileInfo set;
  set.DirAndNameSet(dir_.path().string(), "RunID493-s0001-c2-s0001-w260-r_-n1.ra2");
  set.TypeSet(kSourceCentNormal);
  PreprocessorEngine engine(PreprocessorSettings{});
  answerer_.nextMessageAnswer(PromptAnswer::Ok);   // the scan is missing 280 nm: told first
  answerer_.nextMessageAnswer(PromptAnswer::Yes);  // leave it out
  ASSERT_EQ(engine.CentDataSelect(&set, "RunID493", 1), 0);
  EXPECT_EQ(engine.CurrentRun()->ScanCount(), 2);
  const std::vector<PromptRequest> asked = answerer_.messages();
  // The texts are looked up by index next, so fewer than two messages must end the test here.
  ASSERT_GE(asked.size(), 2u);
  EXPECT_EQ(asked[1].text.substr(0, 49), "Scan 2 of this set is missing wavelength 280.0 nm");

  // Kept to compare addresses: a read that is given up must leave the very same run object in
  // place, not an equal one read again.
  const CellScanData2* before = engine.CurrentRun();
  answerer_.nextMessageAnswer(PromptAnswer::Ok);
  answerer_.nextMessageAnswer(PromptAnswer::No);
  answerer_.nextMessageAnswer(PromptAnswer::No);  // nor for its count of wavelengths: the last No ends the read
  EXPECT_EQ(engine.CentDataSelect(&set, "RunID493", 1), 6);
  EXPECT_EQ(answerer_.messages().back().text.substr(0, 43), "Scan 2 of this set has 1 wavelength, instea");
  EXPECT_EQ(engine.CurrentRun(), before);
}

TEST_F(PreprocessorCommandsTest, RunIdScansLackingAWavelengthAreToldAndAskedAboutOnceForTheWholeSet) {
  for (int scan = 1; scan <= 5; ++scan) {
    WriteRunIdScan(dir_.path(), scan, 260);
    // Only the first and last scans are complete; scans 2, 3 and 4 lack 280 nm, so 5 - 3 = 2 scans
    // remain once they are left out.
    if (scan == 1 || scan == 5) WriteRunIdScan(dir_.path(), scan, 280);
  }
  CFileInfo set;
  set.DirAndNameSet(dir_.path().string(), "RunID493-s0001-c2-s0001-w260-r_-n1.ra2");
  set.TypeSet(kSourceCentNormal);
  PreprocessorEngine engine(PreprocessorSettings{});
  answerer_.nextMessageAnswer(PromptAnswer::Ok);   // told once
  answerer_.nextMessageAnswer(PromptAnswer::Yes);  // asked once: leave the three out
  ASSERT_EQ(engine.CentDataSelect(&set, "RunID493", 1), 0);
  EXPECT_EQ(engine.CurrentRun()->ScanCount(), 2);
  const std::vector<PromptRequest> asked = answerer_.messages();
  // Exactly two, one telling and one asking: a question for each incomplete scan would give more.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].text.substr(0, 47), "Be aware that 3 scans are missing wavelengths:\n");
  EXPECT_EQ(asked[1].text.substr(0, 51), "3 scans of this set are missing wavelengths:\nScan 2");
  for (const char* line : {"Scan 2: wavelength 280.0 nm", "Scan 3: wavelength 280.0 nm", "Scan 4: wavelength 280.0 nm"})
    EXPECT_NE(asked[1].text.find(line), std::string::npos) << line;
}

// One ".mwrs" scan of 25 points at 230 and 280 nm, counts rising along the cell.
void WriteMwrsScan(const TempDir& dir, const std::string& name, int scanNumber, int seconds, int level) {
  // Builds a 26-byte header, two wavelengths of two bytes and then 2 * 25 counts of two bytes, 130
  // bytes in all, highest byte first. The 25 and the 2 in the header must match the loops that
  // append the counts.
  testing::BigEndianFile f(26);
  f.U8(0, 3).U8(1, 1).U16(2, static_cast<uint16_t>(scanNumber)).U16(4, 50000).U16(6, 49990);
  // The cast keeps the bit pattern of the negative number, as the field is written through an
  // unsigned call.
  f.U16(8, static_cast<uint16_t>(-15)).U32(10, 0x50BA43B7).U32(14, static_cast<uint32_t>(seconds));
  f.U16(18, 25).U16(20, 5800).U16(22, 10).U16(24, 2);
  f.Append16(230);
  f.Append16(280);
  // The counts go out one wavelength after the other, each with its 25 points together. The
  // largest, 2000 + 2400 + 7 = 4407, fits well into 16 bits.
  for (int w = 0; w < 2; ++w)
    for (int i = 0; i < 25; ++i) f.Append16(static_cast<uint16_t>(level + 100 * i + 7 * w));
  f.Write(dir, name);
}

TEST_F(PreprocessorCommandsTest, BinarySetWithItsReferenceIsReadComparedAndStoredMultiWavelength) {
  // The "A" and "B" files agree in scan numbers and times and differ in level, so the comparison
  // of the two sets finds nothing to report until a file is removed.
  for (int n = 17; n <= 18; ++n) {
    WriteMwrsScan(dir_, "cell3A_0" + std::to_string(n) + ".mwrs", n, 600 * n, 1000);
    WriteMwrsScan(dir_, "cell3B_0" + std::to_string(n) + ".mwrs", n, 600 * n, 2000);
  }
  CFileInfo set;
  set.DirAndNameSet(dir_.path().string(), "cell3A_017.mwrs");
  set.TypeSet(kSourceCentNormal);
  set.ScanRangeSet(17, 18);
  set.cellNumber = 3;
  PreprocessorEngine engine(PreprocessorSettings{});
  ASSERT_EQ(engine.CentDataSelect(&set, "1", 0), 0);
  const CellScanData2& run = *engine.CurrentRun();
  EXPECT_EQ(run.ScanCount(), 2);
  EXPECT_EQ(run.WavelengthCount(), 2);
  EXPECT_EQ(run.cellInfo.cellNum, 3);
  engine.RunTypeSet(false);
  // No view was given to this engine, so the path is set beforehand; the load then reads from
  // whatever the store leaves in it.
  std::string path = (dir_ / "mwl.abr").string();
  ASSERT_TRUE(engine.RunFileStore(path, false, false));
  std::unique_ptr<CellScanData2> stored;
  uint32_t tags = 0, status = 0;
  ASSERT_EQ(CellDataFileLoad(path, false, false, false, false, tags, stored, status, nullptr), 0);
  EXPECT_EQ(stored->ScanCount(), 2);
  EXPECT_EQ(stored->WavelengthCount(), 2);

  // A sample set with its reference (type 7, listed as such): the "B" files
  // are read too and compared.
  CFileInfo paired = set;
  paired.TypeSet(7);
  // Later checks compare with this count, because messages from earlier reads stay in the list.
  const size_t told = answerer_.messages().size();
  ASSERT_EQ(engine.CentDataSelect(&paired, "7", 0), 0);
  EXPECT_EQ(engine.CurrentRun()->ScanCount(), 2);
  EXPECT_EQ(answerer_.messages().size(), told);  // the same scans: nothing to tell
  EXPECT_EQ(answerer_.messages().size(), told);  // the same scans: nothing to tell

  // A reference lacking a scan: told, and No at "proceed anyway" keeps the run held before.
  const CellScanData2* before = engine.CurrentRun();
  // Leaves one reference scan against two sample scans, so the numbers of scans no longer match.
  std::filesystem::remove(dir_ / "cell3B_018.mwrs");
  answerer_.nextMessageAnswer(PromptAnswer::Ok);
  answerer_.nextMessageAnswer(PromptAnswer::No);
  EXPECT_EQ(engine.CentDataSelect(&paired, "7", 0), -1);
  EXPECT_EQ(engine.CurrentRun(), before);
  EXPECT_NE(answerer_.messages().back().text.find("the number of scans"), std::string::npos);
}

TEST_F(PreprocessorCommandsTest, EquilibriumTakesAllDataScansUpToFiftyElseTheRunStaysVelocity) {
  // The number is padded to five digits here, since the set goes beyond scan 9: 51 gives
  // 00051.RA1.
  for (int n = 1; n <= 51; ++n) WriteScan(dir_ / fmt::format("{:05}.RA1", n), 40000, 600 * n, "280", 0.5);
  PreprocessorEngine engine(PreprocessorSettings{});
  const CFileInfo fifty = Set(1, 50);
  ASSERT_EQ(engine.CentDataSelect(&fifty, "1", 0), 0);
  EXPECT_TRUE(engine.RunTypeSet(true));
  const CellScanData2& run = *engine.CurrentRun();
  EXPECT_NE(run.cellInfo.flags & kCellEquilibrium, 0);
  EXPECT_EQ(run.blankInfo.nBlankSets, 0);
  EXPECT_EQ(run.blankInfo.nDataScans, 50);
  // One bit for each scan, 32 to a word: the first word covers scans 0-31, and the remaining 50 -
  // 32 = 18 scans are the low 18 bits of the second.
  EXPECT_EQ(run.blankInfo.dataScansToAverage[1], (1u << 18) - 1);  // scans 32-49
  EXPECT_EQ(engine.changes, static_cast<uint32_t>(kChangeRunType));

  const CFileInfo fiftyOne = Set(1, 51);
  // Changing the run type left a change pending, so selecting another set asks about it first;
  // without this answer the script would be out of step.
  answerer_.nextMessageAnswer(PromptAnswer::No);  // the run type change is not stored
  ASSERT_EQ(engine.CentDataSelect(&fiftyOne, "1", 0), 0);
  // 51 is one above the limit: the call returns false, tells the user why and leaves the
  // equilibrium flag clear, with the run still loaded.
  EXPECT_FALSE(engine.RunTypeSet(true));
  EXPECT_EQ(engine.CurrentRun()->cellInfo.flags & kCellEquilibrium, 0);
  EXPECT_EQ(answerer_.messages().back().text,
            "There are 51 scans in this set; the maximum number of data scans for an equilibrium run is 50.\n\nYou "
            "can choose a smaller number of scans by using Browse and selecting up to 50.");
}

}  // namespace
}  // namespace brunvel
