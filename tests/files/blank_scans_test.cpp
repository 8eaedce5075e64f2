// Blank sets of an equilibrium run: the scan layout after one, two and three
// sets, the corrected scan against the tests' own means (also as the core's
// read computes it), the difference question and the removal.
#include "files/blank_scans.h"

#include <gtest/gtest.h>

#include "files/cell_records.h"
#include "tests/screens/preprocessor/synthetic_runs.h"
#include "tests/support/scripted_answerer.h"

namespace brunvel {
namespace {

using testing::ScopedCorePrompt;
using testing::ScriptedAnswerer;
using testing::SyntheticCellRun;

// Data scan s: 1 + 0.1 s + r; blank scan s of a set: 0.2 + 0.01 s.
CellScanData2 DataRun(int scans) {
  CellScanData2 run = SyntheticCellRun(scans, 40, [](int s, float r) { return 1.0f + 0.1f * s + r; });
  run.cellInfo.flags |= kCellEquilibrium;
  run.blankInfo.nDataScans = static_cast<uint16_t>(scans);
  // One bit per scan, 32 to a word: the 51-scan run further down sets all of word 0 and bits 0 to
  // 18 of word 1.
  for (int s = 0; s < scans; ++s) run.blankInfo.dataScansToAverage[s / 32] |= 1u << (s % 32);
  return run;
}

CellScanData2 BlankRun(int scans, float level) {
  // Blank radii are offset by half a step: the corrected scan interpolates.
  CellScanData2 run = SyntheticCellRun(scans, 45, [=](int s, float) { return level + 0.01f * s; });
  for (ScanRecord& scan : run.scans) {
    // Shifted, the 45 radii run from 5.995 to 6.435 and the data's 40 from 6.0 to 6.39, so every
    // data radius falls between two blank points and no end value comes into play.
    for (ScanPoint& p : scan.columns[0].points) p.radius -= 0.005f;
  }
  run.sourceName = "/data/blank.RA1";
  return run;
}

class BlankScansTest : public ::testing::Test {
 protected:
  ScriptedAnswerer answerer_;
  // Declared after answerer_ because members are built in this order and destroyed in reverse: the
  // answerer exists before the prompt takes it and outlives it.
  ScopedCorePrompt prompt_{answerer_};
};

TEST_F(BlankScansTest, OneSetGivesDataBlanksAndTheCorrectedScanLast) {
  CellScanData2 run = DataRun(20);
  ASSERT_TRUE(BlankAttach(run, BlankRun(10, 0.2f)));
  EXPECT_TRUE(answerer_.messages().empty());
  // Data scans sit at 0 to 19, blanks at 20 to 29 and the corrected scan at 30. This has to hold
  // before scans[30] is indexed below.
  ASSERT_EQ(run.ScanCount(), 31);
  EXPECT_EQ(run.cellInfo.numScansTaken, 31);
  EXPECT_EQ(run.blankInfo.nBlankScans, 10);
  EXPECT_EQ(run.blankInfo.nBlankSets, 1);
  EXPECT_STREQ(run.blankInfo.blankSets[0].sourcePath, "/data/blank.RA1");
  // Data mean 1 + 0.1 * 9.5 + r; blank mean 0.2 + 0.01 * 4.5 (flat, so interpolation is exact).
  const auto& corrected = run.scans[30].columns[0].points;
  ASSERT_EQ(corrected.size(), 40u);
  for (int i = 0; i < 40; i += 7)
    EXPECT_NEAR(corrected[i].signal, 1.0 + 0.95 + corrected[i].radius - 0.245, 1e-5) << i;
}

TEST_F(BlankScansTest, LaterSetsGoBehindTheEarlierOnesAndTheCorrectedScanMoves) {
  CellScanData2 run = DataRun(5);
  ASSERT_TRUE(BlankAttach(run, BlankRun(3, 0.2f)));
  ASSERT_TRUE(BlankAttach(run, BlankRun(2, 0.6f)));
  ASSERT_EQ(run.ScanCount(), 5 + 3 + 2 + 1);
  // Indexes 5 and 8 are the first scans of the two sets. Index 8 held the corrected scan after the
  // first attach, so finding 0.6 there shows that it gave way to the new set.
  EXPECT_NEAR(run.scans[5].columns[0].points[10].signal, 0.2, 1e-6);
  EXPECT_NEAR(run.scans[8].columns[0].points[10].signal, 0.6, 1e-6);
  // Blank value: scan-weighted over the sets, (0.2+0.21+0.22 + 0.6+0.61) / 5.
  const double blank = (0.2 + 0.21 + 0.22 + 0.6 + 0.61) / 5;
  const ScanPoint& p = run.scans[10].columns[0].points[10];
  // The weighted blank is 1.83 / 5 = 0.366, while the mean of the two set means would be (0.21 +
  // 0.605) / 2 = 0.4075, far outside the tolerance.
  EXPECT_NEAR(p.signal, 1.0 + 0.2 + p.radius - blank, 1e-5);
  ASSERT_TRUE(BlankAttach(run, BlankRun(1, 0.2f)));
  EXPECT_EQ(run.ScanCount(), 5 + 6 + 1);
  // A fourth set is refused without a message.
  EXPECT_FALSE(BlankAttach(run, BlankRun(1, 0.2f)));
  EXPECT_EQ(run.ScanCount(), 12);
  EXPECT_TRUE(answerer_.messages().empty());
}

TEST_F(BlankScansTest, NoSelectedBlankLeavesTheDataMeanAndTheCoreReadAgrees) {
  CellScanData2 run = DataRun(4);
  ASSERT_TRUE(BlankAttach(run, BlankRun(3, 0.2f)));
  // Only the selection is cleared. The set's three scans stay in the run and still count towards
  // the position of the corrected scan.
  run.blankInfo.blankSets[0].scansToAverage[0] = 0;
  run.blankInfo.dataScansToAverage[0] = 0b0101;  // scans 0 and 2
  // 4 data + 3 blank + 1 corrected scan: the recomputed scan takes the place of the old one at
  // index 7.
  EXPECT_EQ(BlankCorrectedScanCompute(run.blankInfo, run), 8);
  const ScanPoint& p = run.scans[7].columns[0].points[5];
  EXPECT_NEAR(p.signal, 1.0 + 0.1 + p.radius, 1e-5);
  // Stored without its corrected scan, the run gets it appended again.
  CellScanData2 stored = run;
  stored.scans.pop_back();
  EXPECT_EQ(BlankCorrectedScanCompute(stored.blankInfo, stored), 8);
  // Exact equality is meant, as both runs average the same floats. The reference p stays valid
  // because pop_back worked on the copy.
  EXPECT_EQ(stored.scans[7].columns[0].points[5].signal, p.signal);
}

TEST(ScanAverageAtRadius, InterpolatesAndTakesTheEndValuesOutside) {
  // Averaging r and 2r gives 1.5r, which is linear, so interpolating halfway between 6.01 and 6.02
  // adds no error of its own.
  CellScanData2 run = SyntheticCellRun(2, 3, [](int s, float r) { return s == 0 ? r : 2 * r; });
  const uint32_t bits[1] = {0b11};
  std::vector<int> positions;
  int used = 0;
  EXPECT_NEAR(ScanAverageAtRadius(run, 5.0f, 0, 2, bits, positions, used), 1.5 * 6.0, 1e-5);
  EXPECT_EQ(used, 2);
  EXPECT_NEAR(ScanAverageAtRadius(run, 6.015f, 0, 2, bits, positions, used), 1.5 * 6.015, 1e-5);
  EXPECT_NEAR(ScanAverageAtRadius(run, 9.0f, 0, 2, bits, positions, used), 1.5 * 6.02, 1e-5);
  const uint32_t none[1] = {0};
  EXPECT_EQ(ScanAverageAtRadius(run, 6.01f, 0, 2, none, positions, used), 0.0f);
  // The earlier calls left 2 here, so the count is written even when no scan is selected.
  EXPECT_EQ(used, 0);
}

TEST_F(BlankScansTest, ADifferentBlankIsAttachedOnlyOnYes) {
  CellScanData2 run = DataRun(5);
  CellScanData2 blank = BlankRun(50, 0.2f);
  for (ScanRecord& scan : blank.scans) scan.params.tempDegC = 4.0f;
  run.scans[0].params.tempDegC = 20.0f;
  // The answer must be queued before the attach, which asks its question while it runs.
  answerer_.nextMessageAnswer(PromptAnswer::No);
  EXPECT_FALSE(BlankAttach(run, blank));
  EXPECT_EQ(run.ScanCount(), 5);
  ASSERT_EQ(answerer_.messages().size(), 1u);
  const PromptRequest question = answerer_.messages()[0];
  EXPECT_NE(question.text.find("Temperature\t20.0\t4.0"), std::string::npos);
  EXPECT_EQ(question.buttons, PromptButtons::YesNo);
  EXPECT_EQ(question.icon, PromptIcon::Warning);
  EXPECT_EQ(question.caption, "Brunvel");
  answerer_.nextMessageAnswer(PromptAnswer::Yes);
  EXPECT_TRUE(BlankAttach(run, blank));
  // 5 + 50 + 1: the declined attempt left no scans behind.
  EXPECT_EQ(run.ScanCount(), 56);
}

TEST_F(BlankScansTest, TooManyScansAreRefusedWithTheDataNamed) {
  CellScanData2 run = DataRun(51);
  EXPECT_FALSE(BlankAttach(run, BlankRun(3, 0.2f)));
  ASSERT_EQ(answerer_.messages().size(), 1u);
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // text begins with these words.
  EXPECT_EQ(answerer_.messages()[0].text.rfind("There are 51 scans in this set; the maximum number of data scans", 0),
            0u);
}

TEST_F(BlankScansTest, RemoveAllLeavesTheDataScans) {
  CellScanData2 run = DataRun(10);
  ASSERT_TRUE(BlankAttach(run, BlankRun(8, 0.2f)));
  ASSERT_TRUE(BlankAttach(run, BlankRun(4, 0.2f)));
  EXPECT_TRUE(BlanksRemoveAll(run));
  // 10 + 8 + 4 + 1 = 23 scans shrink to 10, so the corrected scan goes along with both sets.
  EXPECT_EQ(run.ScanCount(), 10);
  EXPECT_EQ(run.cellInfo.numScansTaken, 10);
  EXPECT_EQ(run.blankInfo.nBlankScans, 0);
  EXPECT_EQ(run.blankInfo.nBlankSets, 0);
  // With no blanks left to remove, a repeated call returns false.
  EXPECT_FALSE(BlanksRemoveAll(run));
}

}  // namespace
}  // namespace brunvel
