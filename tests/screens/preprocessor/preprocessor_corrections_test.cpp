// The preprocessor's corrections end to end without a window: text scan
// files written here are opened, typed and placed; jitter, fringe jumps and a
// deleted point are applied; the stored cell data files read back with them.
// Also the engine's blank and reference reading.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "files/cell_data_file_reader.h"
#include "platform/app_profile.h"
#include "screens/preprocessor/preprocessor_engine.h"
#include "tests/support/file_text.h"
#include "tests/support/files/cell_data_file_test_runs.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

using testing::ScopedCorePrompt;
using testing::ScriptedAnswerer;
using testing::TempDir;

// value in scientific notation with an exponent of `digits` digits.
std::string Sci(double value, int digits) {
  char mantissa[32];
  // Zero is given exponent 0 directly, because log10(0) is minus infinity and has no int value.
  // For other values floor leaves one digit before the point: 0.05 has a log10 of about -1.3, so
  // the exponent is -2 and the mantissa 5.0000000.
  int exponent = value == 0.0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(value))));
  std::snprintf(mantissa, sizeof mantissa, "%.7f", value / std::pow(10.0, exponent));
  char text[64];
  // The sign is written as its own character and the width then pads the bare digits with zeros,
  // so Sci(0.05, 3) gives 5.0000000E-002. The width is a minimum, so a longer exponent would still
  // be printed whole.
  std::snprintf(text, sizeof text, "%sE%c%0*d", mantissa, exponent < 0 ? '-' : '+', digits, std::abs(exponent));
  return text;
}

// Points 0 to 59 run from 5.90 to 6.49, so the positions the tests store, such as the meniscus at
// 6.0 and the cell base at 6.45, lie inside the data.
float Radius(int i) { return static_cast<float>(5.9 + 0.01 * i); }

// The absorbance profile at wavelength w and its per-scan offsets.
double Absorbance(double r, int w) { return 0.05 + 0.4 * (r - 5.9) * w / 260.0; }
// One offset per scan, indexed by scan number minus one and added at all three wavelengths alike.
// This is the shift between scans that the jitter adjustment has to take out.
const double kOffsets[] = {0.013, -0.021, 0.034, 0.002};
constexpr int kWavelengths[] = {260, 280, 300};

// The interference profile, its whole-fringe jumps (none for the last scan)
// and less than a quarter fringe on top.
double Fringes(double r) { return 1.5 * std::sin(6.0 * r); }
const int kShifts[] = {4, -3, 2, 9, 0};
// The largest of these is 0.22 in size, which is what lets the interference test demand agreement
// within 0.25 once the whole fringes are gone. A larger fraction here would need another tolerance
// there.
const double kFractions[] = {0.12, -0.2, 0.07, 0.22, -0.05};

// The stored signal stays as it was measured and the corrections lie beside it in the column, so a
// reader of the file has to subtract both to get the corrected value. The indexes are not checked;
// callers must stay within the run's scans, columns and points.
float CorrectedAt(const CellScanData2& run, int s, int c, int i) {
  const ScanColumn& column = run.scans[static_cast<size_t>(s)].columns[static_cast<size_t>(c)];
  return column.points[static_cast<size_t>(i)].signal - (column.fringeShift + column.jitterAdjust);
}

// Writes the scan files into a temporary folder and scripts the answers to prompts, so that the
// tests can drive the engine with no window. The file builders return a set that is ready for
// CentDataSelect, and Place and ExpectPlaced are a pair: what the first drags, the second looks
// for in the stored run.
class PreprocessorCorrectionsTest : public ::testing::Test {
 protected:
  PreprocessorCorrectionsTest() : profile_((dir_ / "Brunvel.ini").string()) {}

  // Writes 12 files, one for each scan and wavelength, yet the returned set names only the first.
  // The engine has to find the other scans and wavelengths from the parts of that name, and the
  // test checks for 4 scans of 3 wavelengths.
  CFileInfo AbsorbanceSet() {
    for (int scan = 1; scan <= 4; ++scan) {
      for (int w : kWavelengths) {
        const std::string name = "RunID493-s0001-c2-s000" + std::to_string(scan) + "-w" + std::to_string(w) +
                                 "-r_-n1.ra2";
        std::vector<std::string> lines = {"Absorbance run", "R 2 20.0 40000 " + std::to_string(600 * scan) +
                                                                " 1.0E+08 " + std::to_string(w) + " 1"};
        for (int i = 0; i < 60; ++i) {
          const double signal = Absorbance(Radius(i), w) + kOffsets[scan - 1];
          // The exponent widths go round with the point number, and differently in the two
          // columns: point 0 has 2 digits for the radius and 3 for the signal, point 2 has 4 and
          // 2. The columns therefore do not line up, and a reader that cut lines at fixed
          // positions would fail.
          lines.push_back(Sci(Radius(i), 2 + i % 3) + " " + Sci(signal, 2 + (i + 1) % 3) + " 1.0E-002");
        }
        testing::FileLinesWrite(dir_ / name, lines);
      }
    }
    CFileInfo set;
    set.DirAndNameSet(dir_.path().string(), "RunID493-s0001-c2-s0001-w260-r_-n1.ra2");
    set.TypeSet(kSourceCentNormal);
    return set;
  }

  // The stem goes in front of the scan numbers, so a blank ("b00001.IP2") or a reference
  // ("r00001.IP2") can lie in the same folder as the data without overwriting it. Signals are the
  // same for every stem, which is why subtracting one set from another must give zero.
  CFileInfo InterferenceSet(const std::string& stem = "") {
    for (int n = 1; n <= 5; ++n) {
      std::vector<std::string> lines = {"Interference run",
                                        "P 2 20.0 40000 " + std::to_string(600 * n) + " 1.0E+08 660 1"};
      for (int i = 0; i < 60; ++i)
        lines.push_back(Sci(Radius(i), 2 + i % 3) + " " +
                        Sci(Fringes(Radius(i)) + kShifts[n - 1] + kFractions[n - 1], 2 + (i + 2) % 3));
      testing::FileLinesWrite(dir_ / (stem + "0000" + std::to_string(n) + ".IP2"), lines);
    }
    CFileInfo set;
    set.DirAndNameSet(dir_.path().string(), stem + "00001.IP2");
    set.TypeSet(kSourceCentNormal);
    // The set holds one file name and this range; together they stand for the files 00001 to
    // 00005. The range must match the loop above.
    set.ScanRangeSet(1, 5);
    return set;
  }

  // The last argument of each drag is the position that ends up in the run; the 5.0 does not show
  // in the stored values. The fit range is dragged from right to left, 6.4 to 6.05, to check that
  // it is stored with its lower end first.
  void Place(PreprocessorEngine& engine) {
    engine.PlacementDragStore(PlacementKind::Meniscus, 5.0f, 6.0f);
    engine.PlacementDragStore(PlacementKind::CellBase, 5.0f, 6.45f);
    EXPECT_TRUE(engine.PlacementDragStore(PlacementKind::FitRange, 6.4f, 6.05f));
  }

  void ExpectPlaced(const CellScanData2& run) {
    EXPECT_FLOAT_EQ(run.cellInfo.xMeniscus[0], 6.0f);
    EXPECT_FLOAT_EQ(run.cellInfo.xCellBase[0], 6.45f);
    EXPECT_FLOAT_EQ(run.cellInfo.xFitRange0, 6.05f);
    EXPECT_FLOAT_EQ(run.cellInfo.xFitRange1, 6.4f);
  }

  // The order of these members matters: the profile's path is built from the folder, and the
  // prompt refers to the answerer. Destruction runs the other way, so the prompt goes before the
  // answerer it uses.
  TempDir dir_;
  AppProfile profile_;
  ScriptedAnswerer answerer_;
  ScopedCorePrompt prompt_{answerer_};
};

TEST_F(PreprocessorCorrectionsTest, AbsorbanceSetWithJitterAndADeletedPointIsStoredWithThem) {
  const CFileInfo set = AbsorbanceSet();
  const std::string stored = (dir_ / "absorbance.abr").string();
  {
    PreprocessorEngine engine(PreprocessorSettings{}, &profile_);
    ASSERT_EQ(engine.CentDataSelect(&set, "RunID493", 1), 0);
    engine.RunTypeSet(false);
    Place(engine);
    // Four points on either side of the dragged position make a window of nine, which the expected
    // mean further down sums as points 1 to 9. The count has to be set before the adjustment is
    // applied.
    engine.jitterPoints = 4;
    engine.PlacementDragStore(PlacementKind::Jitter, 5.0f, 5.95f);
    ASSERT_TRUE(engine.JitterAdjustApply());
    // The arguments are scan, column and point, all counted from 0. The stored mark has the other
    // order, point before column, hence {30, 2} in the check below.
    EXPECT_TRUE(engine.PointToggle(1, 2, 30));
    EXPECT_NE(engine.changes & kChangeJitter, 0u);
    EXPECT_NE(engine.changes & kChangeDeletedPoints, 0u);
    std::string path = stored;
    ASSERT_TRUE(engine.RunFileStore(path, false, false));
  }
  // The engine has gone out of scope by now, so the checks rest on what the file holds and not on
  // anything kept in memory.
  const std::unique_ptr<CellScanData2> run = testruns::StoredRunLoad(stored);
  ASSERT_NE(run, nullptr);
  ASSERT_EQ(run->ScanCount(), 4);
  ASSERT_EQ(run->WavelengthCount(), 3);
  ExpectPlaced(*run);
  EXPECT_FLOAT_EQ(run->cellInfo.xJitterAdjust[0], 5.95f);
  for (int c = 0; c < 3; ++c) {
    // Wavelengths are stored in tenths of a nanometre, so 2600 becomes the 260 that the profile
    // function expects.
    const int w = run->WavelengthOfColumn(0, c) / 10;
    // Points 1..9 around 5.95 (point 5).
    double windowMean = 0.0;
    for (int i = 1; i <= 9; ++i) windowMean += Absorbance(Radius(i), w);
    windowMean /= 9;
    for (int s = 0; s < 4; ++s) {
      // The adjustment holds the scan's offset plus the window mean, so the offset cancels. At 260
      // nm the mean is 0.07; the first scan with offset 0.013 is adjusted by 0.083, and point 11,
      // measured as 0.107, comes out as 0.024. The same number must result for all four scans.
      for (int i = 0; i < 60; i += 11)
        EXPECT_NEAR(CorrectedAt(*run, s, c, i), Absorbance(Radius(i), w) - windowMean, 2e-6) << s << " " << c;
    }
  }
  // The mark names the column the point was deleted in, not column 0.
  EXPECT_EQ(run->scans[1].deletedMarks, (std::set<PointMark>{{30, 2}}));
  EXPECT_EQ(run->cellInfo.nDeletedScanPoints, 1);
}

TEST_F(PreprocessorCorrectionsTest, InterferenceSetLosesItsFringeJumpsAndTheUndoBringsThemBack) {
  const CFileInfo set = InterferenceSet();
  const std::string stored = (dir_ / "interference.abr").string();
  {
    PreprocessorEngine engine(PreprocessorSettings{}, &profile_);
    ASSERT_EQ(engine.CentDataSelect(&set, "00001-00005", 0), 0);
    engine.RunTypeSet(false);
    Place(engine);
    engine.JitterSkip();
    engine.PlacementDragStore(PlacementKind::Fringe, 5.0f, 6.3f);
    ASSERT_TRUE(engine.FringeSubtractToggle());
    EXPECT_TRUE(engine.fringesAdjusted);
    EXPECT_TRUE(engine.PointToggle(0, 0, 12));
    std::string path = stored;
    ASSERT_TRUE(engine.RunFileStore(path, false, false));
    // The same call removes and restores the jumps, depending on the current state. It comes after
    // the store on purpose: the file must keep the shifts while the run in memory goes back to
    // zero.
    ASSERT_TRUE(engine.FringeSubtractToggle());  // the undo
    for (const ScanRecord& scan : engine.CurrentRun()->scans) EXPECT_EQ(scan.columns[0].fringeShift, 0);
  }
  const std::unique_ptr<CellScanData2> run = testruns::StoredRunLoad(stored);
  ASSERT_NE(run, nullptr);
  ASSERT_EQ(run->ScanCount(), 5);
  ExpectPlaced(*run);
  EXPECT_FLOAT_EQ(run->cellInfo.xFringeLocate[0], 6.3f);
  for (int s = 0; s < 5; ++s) {
    // Shifts are counted against the last scan, which has none. For the fourth scan the distance
    // is 9.22 + 0.05 = 9.27 fringes, and 9 whole ones are taken off; the rest stays as a real
    // difference between scans.
    EXPECT_EQ(run->scans[s].columns[0].fringeShift, kShifts[s]) << s;
    for (int i = 0; i < 60; i += 7) EXPECT_NEAR(CorrectedAt(*run, s, 0, i), Fringes(Radius(i)), 0.25) << s;
  }
  std::vector<ScanMark> marks;
  EXPECT_EQ(run->BadPointsGet(0, marks), 1);
}

// A run stored aligned and opened again: its stored fringe counts are the
// state the user starts from. Aligning again and undoing puts them back; it
// never strips the alignment the file was stored with.
TEST_F(PreprocessorCorrectionsTest, UndoOnAReopenedRunPutsBackTheAlignmentTheFileWasStoredWith) {
  const CFileInfo set = InterferenceSet();
  std::string path = (dir_ / "aligned.abr").string();
  {
    PreprocessorEngine engine(PreprocessorSettings{}, &profile_);
    ASSERT_EQ(engine.CentDataSelect(&set, "00001-00005", 0), 0);
    engine.RunTypeSet(false);
    Place(engine);
    engine.JitterSkip();
    engine.PlacementDragStore(PlacementKind::Fringe, 5.0f, 6.3f);
    ASSERT_TRUE(engine.FringeSubtractToggle());
    ASSERT_TRUE(engine.RunFileStore(path, false, false));
  }
  const auto counts = [](const CellScanData2& run) {
    std::vector<int> shifts;
    for (const ScanRecord& scan : run.scans) shifts.push_back(scan.columns[0].fringeShift);
    return shifts;
  };
  const std::vector<int> stored(std::begin(kShifts), std::end(kShifts));
  PreprocessorEngine engine(PreprocessorSettings{}, &profile_);
  CFileInfo file;
  file.DirAndNameSet(dir_.path().string(), "aligned.abr");
  file.TypeSet(kSourceRun);
  ASSERT_EQ(engine.CellDataRead(&file, "aligned.abr"), 0);
  ASSERT_EQ(counts(*engine.CurrentRun()), stored);
  // The flag tells whether this engine has aligned the run, not whether the run has shifts. It is
  // false here although four of the five stored counts are not zero, so the next toggle aligns
  // instead of undoing.
  EXPECT_FALSE(engine.fringesAdjusted);
  engine.PlacementDragStore(PlacementKind::Fringe, 5.0f, 6.1f);
  ASSERT_TRUE(engine.FringeSubtractToggle());
  EXPECT_EQ(counts(*engine.CurrentRun()), stored);  // nothing left to align
  ASSERT_TRUE(engine.FringeSubtractToggle());        // the undo
  EXPECT_FALSE(engine.fringesAdjusted);
  // An undo that simply cleared the counts, as is right for freshly read scans, would leave five
  // zeros here and fail.
  EXPECT_EQ(counts(*engine.CurrentRun()), stored);
}

TEST_F(PreprocessorCorrectionsTest, ABlankReadBesideAnEquilibriumRunIsAttachedAndTheDataShownAgain) {
  const CFileInfo data = InterferenceSet();
  const CFileInfo blank = InterferenceSet("b");
  PreprocessorEngine engine(PreprocessorSettings{}, &profile_);
  EXPECT_FALSE(engine.BlankReadingStart());  // nothing read yet
  ASSERT_EQ(engine.CentDataSelect(&data, "00001-00005", 0), 0);
  EXPECT_FALSE(engine.BlankReadingStart());  // not an equilibrium run
  ASSERT_TRUE(engine.RunTypeSet(true));
  engine.description = "data";
  ASSERT_TRUE(engine.BlankReadingStart());
  // While the blank is being read, slot 1 is the shown one and the data wait in slot 0. Once the
  // blank is attached the engine returns to slot 0 and empties slot 1, as the checks after the
  // read demand.
  EXPECT_EQ(engine.ShownSlot(), 1);
  ASSERT_EQ(engine.CentDataSelect(&blank, "b00001-b00005", 1), 0);
  EXPECT_FALSE(engine.BlankReading());
  EXPECT_EQ(engine.ShownSlot(), 0);
  EXPECT_EQ(engine.SlotRun(1), nullptr);
  EXPECT_EQ(engine.description, "data");
  EXPECT_EQ(engine.currentSet.ScanFilePath(0), data.ScanFilePath(0));
  const CellScanData2& run = *engine.CurrentRun();
  // Five data scans, five blank scans and one corrected scan make 11, with the corrected one last
  // at index 10. Removing the blanks brings the count back to 5 and leaves the equilibrium flag
  // set.
  ASSERT_EQ(run.ScanCount(), 11);
  EXPECT_EQ(run.blankInfo.nBlankSets, 1);
  EXPECT_EQ(std::string(run.blankInfo.blankSets[0].sourcePath), blank.ScanFilePath(0));
  // Data and blank are the same: the corrected scan is zero.
  for (const ScanPoint& p : run.scans[10].columns[0].points) EXPECT_NEAR(p.signal, 0.0, 1e-5);
  EXPECT_TRUE(answerer_.messages().empty());
  EXPECT_TRUE(engine.BlanksRemove());
  EXPECT_EQ(engine.CurrentRun()->ScanCount(), 5);
  EXPECT_NE(engine.CurrentRun()->cellInfo.flags & kCellEquilibrium, 0);
}

TEST_F(PreprocessorCorrectionsTest, ADataRunReadAsABlankAndRefusedSaysItsBlanksWent) {
  const CFileInfo data = InterferenceSet();
  PreprocessorEngine engine(PreprocessorSettings{}, &profile_);
  ASSERT_EQ(engine.CentDataSelect(&data, "00001-00005", 0), 0);
  ASSERT_TRUE(engine.RunTypeSet(true));
  std::string stored = (dir_ / "equilibrium.abr").string();
  ASSERT_TRUE(engine.RunFileStore(stored, false, false));
  // The data now differ from the stored run: attaching it asks, and the user says No.
  engine.CurrentRun()->cellInfo.density += 0.1f;
  ASSERT_TRUE(engine.BlankReadingStart());
  CFileInfo file;
  file.DirAndNameSet(dir_.path().string(), "equilibrium.abr");
  file.TypeSet(kSourceRun);
  // The answer is queued before the read, since the question comes up inside it. The read still
  // returns 0 after the refusal: the file itself was read without trouble, it just was not
  // attached.
  answerer_.nextMessageAnswer(PromptAnswer::No);
  ASSERT_EQ(engine.CellDataRead(&file, "equilibrium.abr"), 0);
  EXPECT_FALSE(engine.BlankReading());
  EXPECT_EQ(engine.CurrentRun()->blankInfo.nBlankSets, 0);
  ASSERT_FALSE(answerer_.messages().empty());
  EXPECT_EQ(answerer_.messages().back().text,
            "Blanks were removed from the run file containing the data scans.\nTo get back the old blanks, uncheck "
            "\"Equilibrium run\" and read the data scan run file again,\nor read the centrifuge or run file "
            "containing the original blank scans.");
}

TEST_F(PreprocessorCorrectionsTest, AnEquilibriumRunWithThreeBlankSetsRefusesAnother) {
  const CFileInfo data = InterferenceSet();
  PreprocessorEngine engine(PreprocessorSettings{}, &profile_);
  ASSERT_EQ(engine.CentDataSelect(&data, "00001-00005", 0), 0);
  ASSERT_TRUE(engine.RunTypeSet(true));
  // The count is set by hand to reach the limit without reading three blanks. The refusal must
  // come from this number alone.
  engine.CurrentRun()->blankInfo.nBlankSets = 3;
  EXPECT_FALSE(engine.BlankReadingStart());
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_EQ(answerer_.messages()[0].text.rfind("You already have 3 blank sets for this data;\nno more can be added.", 0),
            0u);
}

TEST_F(PreprocessorCorrectionsTest, AReferenceReadBesideTheSampleIsShownAndSubtracted) {
  const CFileInfo sample = InterferenceSet();
  const CFileInfo reference = InterferenceSet("r");
  PreprocessorEngine engine(PreprocessorSettings{}, &profile_);
  ASSERT_EQ(engine.CentDataSelect(&sample, "00001-00005", 0), 0);
  EXPECT_FALSE(engine.SampleReferenceSubtract());  // no reference yet
  engine.description = "sample";
  // Stands for unsaved work on the sample. Reading the reference must leave it as it is, or the
  // user would lose the reminder to store the meniscus.
  engine.changes = kChangeMeniscus;
  engine.ReferenceReadingSet(true);
  ASSERT_EQ(engine.CentDataSelect(&reference, "r00001-r00005", 1), 0);
  EXPECT_EQ(engine.ShownSlot(), 1);
  EXPECT_EQ(engine.description, "sample");  // the sample's source and unsaved work stay
  EXPECT_EQ(engine.changes, kChangeMeniscus);
  EXPECT_EQ(engine.currentSet.ScanFilePath(0), sample.ScanFilePath(0));
  ASSERT_NE(engine.SlotRun(1), nullptr);
  EXPECT_TRUE(engine.SlotShow(0));
  EXPECT_TRUE(engine.SlotShow(1));
  // Sample signals over themselves: absorbance 0 wherever the ratio is positive.
  ASSERT_TRUE(engine.SampleReferenceSubtract());
  EXPECT_EQ(engine.SlotRun(1), nullptr);
  EXPECT_EQ(engine.ShownSlot(), 0);
  const CellScanData2& run = *engine.CurrentRun();
  // The files were written as interference scans, but the quotient of sample and reference is an
  // absorbance, so the run changes its data type. Negative signals do no harm here: -4.3 over -4.3
  // is 1, whose logarithm is 0.
  EXPECT_EQ(run.cellInfo.dataType, 'R');
  for (const ScanRecord& scan : run.scans) {
    for (const ScanPoint& p : scan.columns[0].points) EXPECT_NEAR(p.signal, 0.0, 1e-6);
  }
}

}  // namespace
}  // namespace brunvel
