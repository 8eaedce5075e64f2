// The synthetic-boundary settings: where the dialog's ratios come from, what
// each source stores, and refused scans that leave the control data alone.
#include "screens/control/synthetic_boundary.h"

#include <gtest/gtest.h>

#include <memory>

namespace brunvel {
namespace {

// Exercises both directions of the synthetic-boundary settings on a model of three components and
// three data sets. SyntheticBoundaryChoiceFill reads the control record into a choice, a test
// edits that choice, and SyntheticBoundaryApply writes it back or returns the text of a refusal.
// The source of a data set is one integer: -1 for off, -2 for a scan file, -3 for a concentration
// file, and from 0 up an index into the scans of its run. The data sets here point at one shared
// run, while their ratios are kept apart.
class SyntheticBoundaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model_.componentCount = 3;
    // Species 1 belongs to no component, so component and species indexes differ from component 1
    // on. The row label "B/A" therefore comes out only if the name is looked up through this list.
    model_.componentSpecies = {0, 2, 3};
    model_.speciesNames[0] = "A";
    model_.speciesNames[2] = "B";
    model_.speciesNames[3] = "C";
    auto run = std::make_shared<CellScanData2>();
    // Indexes 0, 1 and 2 hold scan numbers 5, 7 and 9, so a number stored where an index belongs
    // shows up at once.
    for (int number : {5, 7, 9}) run->ScanAppend().params.scanNum = number;
    record_->numDataSets = 3;
    for (int j = 0; j < 3; ++j) {
      record_->cellRun[j] = run;
      record_->syntheticBoundary[j] = -1;
      for (int k = 0; k < 3; ++k) {
        // The value tells where it came from: data set 2, component 2 holds 22, and data set 0,
        // component 2 holds 2.
        record_->synBndyFrac[j][k] = 10.0 * j + k;
        record_->synBndyFracHeld[j][k] = false;
      }
    }
  }

  ModelRecord model_;
  std::unique_ptr<ControlFileRecord> record_ = std::make_unique<ControlFileRecord>();
};

TEST_F(SyntheticBoundaryTest, FillTakesTheFirstDataSetsRatiosUnlessEachHasItsOwn) {
  record_->syntheticBoundary[2] = 1;  // the second scan of the run: number 7
  SyntheticBoundaryChoice shared = SyntheticBoundaryChoiceFill(*record_, model_, 2);
  EXPECT_TRUE(shared.sbOn && shared.fromScan);
  EXPECT_FALSE(shared.firstCell);
  EXPECT_EQ(shared.scanNumber, 7);
  // SBPerCell is still off, so the ratio is read from data set 0 (10 * 0 + 2) although data set 2
  // was asked for.
  EXPECT_EQ(shared.ratio[2], 2.0);
  EXPECT_EQ(shared.rowLabel[1], "B/A");
  EXPECT_TRUE(shared.ratioHeld[0]) << "component 1 against itself is always held";
  EXPECT_FALSE(shared.ratioHeld[1]);

  record_->SBPerCell = true;
  EXPECT_EQ(SyntheticBoundaryChoiceFill(*record_, model_, 2).ratio[2], 22.0);

  record_->simulation = true;
  const SyntheticBoundaryChoice simulated = SyntheticBoundaryChoiceFill(*record_, model_, 2);
  // The record still has these two as not held; the simulation flag alone makes the choice report
  // them as held.
  EXPECT_TRUE(simulated.ratioHeld[1] && simulated.ratioHeld[2]) << "a simulation fits nothing";
}

TEST_F(SyntheticBoundaryTest, FillNamesEachSource) {
  struct Case {
    int code;
    bool scan, scanFile, concFile;
    std::optional<int> number;
  };
  record_->syntheticBoundaryInit[1] = "/data/init.txt";
  // Code 3 is one past the last index of the three scans: the source still counts as a scan, but
  // no number can be given. The path is set for all five codes and must appear only for the two
  // file sources.
  for (const Case& c : {Case{-1, false, false, false, std::nullopt}, Case{-2, false, true, false, 1},
                        Case{-3, false, false, true, 1}, Case{0, true, false, false, 5},
                        Case{3, true, false, false, std::nullopt}}) {
    record_->syntheticBoundary[1] = c.code;
    const SyntheticBoundaryChoice choice = SyntheticBoundaryChoiceFill(*record_, model_, 1);
    EXPECT_EQ(choice.sbOn, c.code != -1) << c.code;
    EXPECT_EQ(choice.fromScan, c.scan) << c.code;
    EXPECT_EQ(choice.fromScanFile, c.scanFile) << c.code;
    EXPECT_EQ(choice.fromConcFile, c.concFile) << c.code;
    EXPECT_EQ(choice.scanNumber, c.number) << c.code;
    EXPECT_EQ(choice.initPath, c.code <= -2 ? "/data/init.txt" : "") << c.code;
  }
  record_->syntheticBoundary[1] = 0;
  record_->cellRun[1].reset();
  EXPECT_EQ(SyntheticBoundaryChoiceFill(*record_, model_, 1).scanText, "") << "no run: the scan is not named";
}

TEST_F(SyntheticBoundaryTest, ScanSourceStoresTheIndexAndTheRatiosAndMarksTheLoadingBoxes) {
  SyntheticBoundaryChoice choice = SyntheticBoundaryChoiceFill(*record_, model_, 2);
  choice.sbOn = choice.fromScan = true;
  choice.perCell = true;
  // Number 9 sits at index 2, and the index is what the record must receive.
  choice.scanNumber = 9;
  choice.ratio = {1.0, 0.5, 0.25};
  choice.ratioHeld[2] = true;
  record_->synBndyFracFromFit[2][1] = true;
  record_->loadConc[2][0] = 3.0;
  EXPECT_FALSE(SyntheticBoundaryApply(*record_, model_, 2, choice).has_value());
  EXPECT_EQ(record_->syntheticBoundary[2], 2);
  EXPECT_TRUE(record_->SBPerCell);
  EXPECT_EQ(record_->synBndyFrac[2][1], 0.5);
  EXPECT_TRUE(record_->synBndyFracHeld[2][2]);
  EXPECT_TRUE(record_->synBndyFracFromFit[2][1]) << "best-fit marks are not written back";
  // The loading concentration set to 3.0 above is overwritten, and the boxes become read-only as
  // long as the boundary is on.
  EXPECT_EQ(record_->loadConc[2][0], 1.0);
  EXPECT_TRUE(record_->loadConcReadOnly[2][0] && record_->loadConcReadOnly[2][2]);

  // fromScan and the scan number stay set, so this also shows that sbOn decides before any source
  // is looked at.
  choice.sbOn = false;
  EXPECT_FALSE(SyntheticBoundaryApply(*record_, model_, 2, choice).has_value());
  EXPECT_EQ(record_->syntheticBoundary[2], -1);
  EXPECT_FALSE(record_->loadConcReadOnly[2][1]);
  EXPECT_EQ(record_->loadConc[2][0], 1.0) << "switching off leaves the stored concentrations";
}

TEST_F(SyntheticBoundaryTest, FileSourcesStoreThePathAndAConcentrationFileHoldsZeroRatios) {
  SyntheticBoundaryChoice choice = SyntheticBoundaryChoiceFill(*record_, model_, 1);
  choice.sbOn = choice.fromScanFile = true;
  choice.initPath = "/data/scan.ip1";
  choice.ratio = {1.0, 4.0, 6.0};
  ASSERT_FALSE(SyntheticBoundaryApply(*record_, model_, 1, choice).has_value());
  EXPECT_EQ(record_->syntheticBoundary[1], -2);
  EXPECT_EQ(record_->syntheticBoundaryInit[1], "/data/scan.ip1");
  // The ratio lands in data set 1's own row, replacing 12, even though SBPerCell is off.
  EXPECT_EQ(record_->synBndyFrac[1][2], 6.0);

  // The sources are separate booleans in the choice, so the old one is cleared before the next is
  // set.
  choice.fromScanFile = false;
  choice.fromConcFile = true;
  choice.initPath = "/data/conc.txt";
  ASSERT_FALSE(SyntheticBoundaryApply(*record_, model_, 1, choice).has_value());
  EXPECT_EQ(record_->syntheticBoundary[1], -3);
  EXPECT_EQ(record_->syntheticBoundaryInit[1], "/data/conc.txt");
  // The choice still carries 1, 4 and 6 from the first half; with a concentration file they are
  // not used, and each ratio is stored as zero and held.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(record_->synBndyFrac[1][k], 0.0);
    EXPECT_TRUE(record_->synBndyFracHeld[1][k]);
  }
}

TEST_F(SyntheticBoundaryTest, AScanNotInTheRunOrNotANumberChangesNothing) {
  // Index 0 makes the filled choice a scan source, which is what brings the scan number under
  // test.
  record_->syntheticBoundary[0] = 0;
  SyntheticBoundaryChoice choice = SyntheticBoundaryChoiceFill(*record_, model_, 0);
  choice.perCell = true;  // would change the shared flag if anything were applied
  // Taken once before the loop, so a change left behind by any of the refused entries would still
  // show in the later comparisons.
  const auto before = std::make_unique<ControlFileRecord>(*record_);
  // The number 6 lies between the run's 5 and 7 but belongs to no scan; the other three are not
  // whole numbers.
  for (const char* typed : {"6", "7.5", "x", ""}) {
    choice.scanText = typed;
    choice.scanNumber = ScanNumberParse(typed);
    const std::optional<std::string> refusal = SyntheticBoundaryApply(*record_, model_, 0, choice);
    ASSERT_TRUE(refusal.has_value()) << typed;
    EXPECT_EQ(record_->syntheticBoundary[0], 0);
    EXPECT_FALSE(record_->SBPerCell) << typed;
    EXPECT_EQ(record_->synBndyFrac[0], before->synBndyFrac[0]);
  }
  // scanText is still empty from the last pass, so the 6 in the message must come from scanNumber.
  choice.scanNumber = 6;
  EXPECT_EQ(SyntheticBoundaryApply(*record_, model_, 0, choice), "Scan 6 is not part of the scans for this cell");
  EXPECT_EQ(ScanNumberParse(" 12 "), 12);
  // A negative number parses; whether it names a scan is for SyntheticBoundaryApply to decide. The
  // eleven-digit text below does not fit a 32-bit int and gives no value.
  EXPECT_EQ(ScanNumberParse("-3"), -3);
  EXPECT_FALSE(ScanNumberParse("99999999999").has_value());
}

TEST_F(SyntheticBoundaryTest, OneComponentModelStoresOnlyItsOwnRatio) {
  model_.componentCount = 1;
  SyntheticBoundaryChoice choice = SyntheticBoundaryChoiceFill(*record_, model_, 0);
  choice.sbOn = choice.fromScan = true;
  choice.scanNumber = 5;
  // A missing ratio is no reason to refuse: it is stored as NO_VALUE.
  choice.ratio[0] = NO_VALUE;
  ASSERT_FALSE(SyntheticBoundaryApply(*record_, model_, 0, choice).has_value());
  EXPECT_EQ(record_->synBndyFrac[0][0], NO_VALUE);
  // The 1.0 is the set-up's own 10 * 0 + 1, not a newly written ratio.
  EXPECT_EQ(record_->synBndyFrac[0][1], 1.0) << "components beyond the model are left alone";
  EXPECT_TRUE(record_->loadConcReadOnly[0][0]);
  EXPECT_FALSE(record_->loadConcReadOnly[0][1]);
}

}  // namespace
}  // namespace brunvel
