// The state-dependent control tips: the run description, the speed buttons
// across three stages, and the switches that name what a click will do.
#include "screens/preprocessor/control_tips.h"

#include <gtest/gtest.h>

#include "files/file_info.h"
#include "tests/screens/preprocessor/synthetic_runs.h"

namespace brunvel {
namespace {

using testing::StagesSet;
using testing::SyntheticCellRun;

// Compares tooltip texts with the state they are made from: synthetic runs, stage speeds, display
// switches and a file set. Several tests change the same run between calls and expect the next
// text to follow, so the order of those changes matters. Where a text is long, the test checks its
// beginning, its end or a part of it instead of the whole.
TEST(ControlTips, DescriptionNamesTypeCellScansBadScansAndPoints) {
  EXPECT_EQ(DescriptionTip(nullptr), "When a file is selected for preprocessing, this tooltip will describe the data.");
  CellScanData2 run = SyntheticCellRun(3, 50, [](int, float) { return 0.0f; });
  run.cellInfo.cellNum = 2;
  run.cellInfo.badScanSet = {1};
  // The total becomes 50 + 50 - 2 = 98. The scan marked bad still adds its points.
  run.scans[2].columns.clear();  // a scan without columns counts -2
  EXPECT_EQ(DescriptionTip(&run), "Sedimentation velocity run\nCell 2\n3 scans; 1 marked bad. Total scan points=98");
  // The equilibrium flag replaces the opening words, while the intensity and deconvolution flags
  // add text of their own. The counts stay the same.
  run.cellInfo.flags |= kCellEquilibrium | kCellIntensity | kCellMwlDeconvolved;
  EXPECT_EQ(DescriptionTip(&run),
            "Equilibrium run; intensity data\nScans deconvolved from MWL input.\nCell 2\n3 scans; 1 marked bad. "
            "Total scan points=98");
}

TEST(ControlTips, DescriptionOfASimulatedRunSaysHowItWasSimulated) {
  CellScanData2 run = SyntheticCellRun(2, 10, [](int, float) { return 0.0f; });
  run.cellInfo.cellNum = 1;
  run.cellInfo.simInfoLength = SimInfoRecord::kBytes;
  run.simControlFilePath = "/data/sim.abc";
  run.simModelName = "Dimer";
  run.simInfo.nSpecies = 2;
  // Two scans of ten points give 20. This text is shared by both halves of the test, since the
  // simulation part is appended after it.
  const std::string counts = "Cell 1\n2 scans; 0 marked bad. Total scan points=20";
  const std::string simulated = DescriptionTip(&run);
  EXPECT_NE(simulated.find(counts + "\n-----"), std::string::npos) << simulated;
  EXPECT_NE(simulated.find("\nThe control file was /data/sim.abc\nThe model was Dimer"), std::string::npos) << simulated;
  // A record without species describes no simulation.
  run.simInfo.nSpecies = 0;
  // Ending with the counts proves that nothing follows them, although the record length, control
  // file and model name are still set.
  EXPECT_TRUE(DescriptionTip(&run).ends_with(counts));
}

TEST(ControlTips, SpeedButtonsNameTheNeighbourAndTheEndStage) {
  CellScanData2 run = SyntheticCellRun(6, 10, [](int, float) { return 0.0f; });
  // Three stages of two scans each, starting at scans 0, 2 and 4. The speeds below are indexed by
  // stage, not by scan.
  StagesSet(run, {0, 2, 4});
  run.cellInfo.speedForScans[0] = 10000;
  run.cellInfo.speedForScans[1] = 20000;
  run.cellInfo.speedForScans[2] = 30000;
  // One step down from stage 1 is already the lowest stage, so both sentences name 10000.
  EXPECT_EQ(SpeedButtonTip(run, 1, -1),
            "Click to move to the next lower speed set (10000 RPM).\nDouble-click to move to the lowest speed set "
            "(10000 RPM)");
  // From stage 0 the neighbour and the end differ, 20000 against 30000, which catches a tip that
  // uses one speed for both.
  EXPECT_EQ(SpeedButtonTip(run, 0, 1),
            "Click to move to the next higher speed set (20000 RPM).\nDouble-click to move to the highest speed set "
            "(30000 RPM)");
}

TEST(ControlTips, SwitchesSayWhatTheNextClickDoes) {
  // The tip names the change a click will make, so a style drawn as points offers the line and the
  // reverse.
  EXPECT_EQ(PointStyleToggleTip(4), "Change the plot from points to line");
  EXPECT_EQ(PointStyleToggleTip(100), "Change the plot from line to points");
  EXPECT_EQ(DisplayToggleTip(true), "Scan data now being displayed\nClick to display temperature");
  EXPECT_EQ(DisplayToggleTip(false), "Temperature now being displayed\nClick to display scan data");
  EXPECT_EQ(ReferenceButtonTip(ReferenceState::None, false), "");
  EXPECT_EQ(ReferenceButtonTip(ReferenceState::CanLoad, false), "Load a set of reference scans");
  EXPECT_EQ(ReferenceButtonTip(ReferenceState::Reading, false), "Go back to sample scans only");
  // With references loaded, the second argument picks the wording: true offers the sample scans,
  // false the reference scans. The tip names the set that is not shown.
  EXPECT_EQ(ReferenceButtonTip(ReferenceState::Loaded, true), "Switch to sample scans");
  EXPECT_EQ(ReferenceButtonTip(ReferenceState::Loaded, false), "Switch to reference scans");
  // While the tree is enabled the tip is simply the path; once it is disabled, an explanation
  // comes first.
  EXPECT_EQ(ExperimentFieldTip(false, "/data/Exp1"), "/data/Exp1");
  EXPECT_TRUE(ExperimentFieldTip(true, "/data/Exp1").starts_with("The experiment tree has been disabled"));
}

TEST(ControlTips, CentrifugeSetEndsWithItsFirstFileName) {
  // Without a set the tip is empty, whatever the first argument says.
  EXPECT_EQ(CentrifugeSetTip("1", nullptr), "");
  CFileInfo set;
  set.DirAndNameSet("/data/Exp1", "00001.RA1");
  set.TypeSet(kSourceCentNormal);
  set.ScanRangeSet(1, 5);
  const std::string tip = CentrifugeSetTip("1", &set);
  // The last line carries the file name without its extension, so "00001.RA1" ends the tip as
  // "00001".
  EXPECT_TRUE(tip.ends_with("\n00001")) << tip;
}

}  // namespace
}  // namespace brunvel
