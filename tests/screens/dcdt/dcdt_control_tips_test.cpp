// The dc/dt screen's control tips: fixed texts, the ones that follow the
// screen's state, and no tip for a control without one.
#include "screens/dcdt/dcdt_control_tips.h"

#include <gtest/gtest.h>

namespace brunvel {
namespace {

TEST(DcdtControlTip, FixedAndStateDependentTexts) {
  DcdtTipState dcdt, wide;
  wide.doWide = true;
  EXPECT_EQ(DcdtControlTip(3188, dcdt), "Toggle error bars on/off");
  EXPECT_EQ(DcdtControlTip(3025, dcdt), "Colors correspond to the points on the plot at different speeds.");
  EXPECT_EQ(DcdtControlTip(3703, wide), "Successive clicks of this button\nwill show gHat(s*), g(s*), or both.");
  EXPECT_EQ(DcdtControlTip(3703, dcdt),
            "Successive clicks of this button\nwill show gHat(s*), g(s*), or both\nin the right plot window.");
  EXPECT_NE(DcdtControlTip(3695, wide), DcdtControlTip(3695, dcdt));

  DcdtTipState averages;
  averages.averagesShown = true;
  EXPECT_EQ(DcdtControlTip(2965, averages), "The weight-average sedimentation coefficient and loading concentration");
  EXPECT_EQ(DcdtControlTip(2965, dcdt).rfind("When a range for averages has been chosen,", 0), 0u);

  // The file list: its description when a file is chosen, else a hint by whether the list has entries.
  DcdtTipState chosen;
  chosen.fileChosen = true;
  chosen.fileDescription = "1/5/24 13:07\n\nLysozyme";
  EXPECT_EQ(DcdtControlTip(1003, chosen), "1/5/24 13:07\n\nLysozyme");
  DcdtTipState listed;
  listed.fileListEmpty = false;
  EXPECT_EQ(DcdtControlTip(1003, listed).rfind("Choose one of the run files", 0), 0u);
  EXPECT_EQ(DcdtControlTip(1003, dcdt).rfind("You have to choose an experiment folder", 0), 0u);

  DcdtTipState noTree;
  noTree.treeDisabled = true;
  EXPECT_EQ(DcdtControlTip(4810, noTree).rfind("The experiment tree has been disabled by user preference.", 0), 0u);
  EXPECT_EQ(DcdtControlTip(4810, dcdt).rfind("Selects the directory which contains", 0), 0u);

  for (const int id : {2952, 2953, 5503, 0}) EXPECT_EQ(DcdtControlTip(id, dcdt), "") << id;
}

}  // namespace
}  // namespace brunvel
