// The plot-content decisions of the dc/dt screen: the "O" cycle, the right
// plot's y title, the automatic range's grid window and the averaging pieces.
#include <gtest/gtest.h>

#include <cmath>

#include "screens/dcdt/dcdt_plot_content.h"

namespace brunvel {
namespace {

TEST(DcdtPlotContent, ThreePressesReturnToTheFirstSetting) {
  for (const int start : {1, 2, 3}) {
    int show = start;
    for (int i = 0; i < 3; ++i) show = PlotShowCycle(show);
    EXPECT_EQ(show, start);
  }
  EXPECT_EQ(PlotShowCycle(1), 2);
  EXPECT_EQ(PlotShowCycle(3), 1);
  EXPECT_EQ(PlotShowCycle(0), 1);
}

TEST(DcdtPlotContent, RightYTitleFollowsTheGSwitchAndAxis) {
  EXPECT_EQ(GPlotYTitle(1, false), "\u011D(s*)");
  EXPECT_EQ(GPlotYTitle(2, false), "g(s*)");
  EXPECT_EQ(GPlotYTitle(3, false), "\u011D, g(s*)");
  EXPECT_EQ(GPlotYTitle(0, false), "???");
  EXPECT_EQ(GPlotYTitle(3, true), "s*\u00B7\u011D, g(s*)");
}

TEST(DcdtPlotContent, XTitleNamesTheLogarithmOrTheLogScale) {
  EXPECT_EQ(SStarAxisTitle(false, false, true, true), "s*");
  EXPECT_EQ(SStarAxisTitle(true, false, false, true), "s_f*");
  EXPECT_EQ(SStarAxisTitle(false, true, true, false), "s* (log scale)");
  EXPECT_EQ(SStarAxisTitle(false, true, false, true), "log10 s*");
  EXPECT_EQ(SStarAxisTitle(true, true, false, false), "ln s_f*");
}

TEST(DcdtPlotContent, DecadeTicksStartAtTheLastWholeMultipleBelowTheRange) {
  struct Case {
    double value;  // the lower end of the range, as a plain number
    double firstTickValue;
    int phase;
  };
  for (const Case& c : {Case{350, 300, 2}, Case{1, 1, 0}, Case{0.05, 0.05, 4}, Case{0.0999, 0.09, 8},
                        Case{9.99, 9, 8}, Case{2e4, 2e4, 1}}) {
    SCOPED_TRACE(c.value);
    const DecadeAxisStart start = DecadeAxisStartOf(std::log10(c.value));
    EXPECT_NEAR(start.firstTick, std::log10(c.firstTickValue), 1e-12);
    EXPECT_EQ(start.phase, c.phase);
  }
}

TEST(DcdtPlotContent, AutomaticWindowKeepsInsideTheCellMargins) {
  // s*(r) = ln(r / 6), grid step 0.001 from 0: index = round(1000 ln(r / 6)).
  AutoRangeCell cell{6.0, 7.0, 0.1, 0.2, 6.0, 1.0};
  GridIndexRange w = DcdtAutoGridWindow(false, cell, 0.0, 0.001, 200);
  EXPECT_EQ(w.first, 17);  // r = 6.1
  EXPECT_EQ(w.last, 125);  // r = 6.8
  // Disable auto-scale: the whole grid.
  w = DcdtAutoGridWindow(true, cell, 0.0, 0.001, 200);
  EXPECT_EQ(w.first, 0);
  EXPECT_EQ(w.last, 199);
  // An unset base counts as 7.2 cm.
  cell.base = -1;
  w = DcdtAutoGridWindow(false, cell, 0.0, 0.001, 200);
  EXPECT_EQ(w.first, 20);   // r = 6.12
  EXPECT_EQ(w.last, 148);   // r = 6.96
  // Limited to the grid at both ends.
  w = DcdtAutoGridWindow(false, cell, 0.05, 0.001, 60);
  EXPECT_EQ(w.first, 0);
  EXPECT_EQ(w.last, 59);
}

TEST(DcdtPlotContent, AveragingPiecesMarkTheRangeInColour) {
  // The whole grid: one coloured piece, no grey.
  AveragingPieces p = AveragingRangePieces(0, 9, 10);
  EXPECT_LT(p.greyBefore.Count(), 1);
  EXPECT_EQ(p.coloured.first, 0);
  EXPECT_EQ(p.coloured.last, 9);
  EXPECT_LT(p.greyAfter.Count(), 1);
  // Inside the grid: grey on both sides, the coloured piece reaching one point on.
  p = AveragingRangePieces(3, 6, 10);
  EXPECT_EQ(p.greyBefore.first, 0);
  EXPECT_EQ(p.greyBefore.last, 3);
  EXPECT_EQ(p.coloured.first, 3);
  EXPECT_EQ(p.coloured.last, 7);
  EXPECT_EQ(p.greyAfter.first, 7);
  EXPECT_EQ(p.greyAfter.last, 9);
}

}  // namespace
}  // namespace brunvel
