/*
 * Drives the plot state through its public calls: a curve sets both axis ranges, and lines and
 * points are then laid over it up to fixed limits. The last test covers the plain functions that
 * turn a window's size into a growth factor, and that factor into a caption font and a label size.
 */
#include "screens/fit/fstat_plot_state.h"

#include <gtest/gtest.h>

namespace {

using namespace brunvel;

TEST(FStatPlotState, ACurveFitsTheRangesWithAFivePercentMarginAndForgetsLinesAndPoints) {
  FStatPlotState state;
  state.LineAdd({0, 1.0, 0, 0, "old"});
  state.PointsAdd({{1.0}, {1.0}, 3});
  // The margin is a share of the span: x covers 10, so 0.5 goes on each side; y covers 2, so 0.1.
  state.CurveSet({{0.0, 10.0}, {2.0, 4.0}});
  EXPECT_DOUBLE_EQ(state.xRange().low, -0.5);
  EXPECT_DOUBLE_EQ(state.xRange().high, 10.5);
  EXPECT_DOUBLE_EQ(state.yRange().low, 1.9);
  EXPECT_DOUBLE_EQ(state.yRange().high, 4.1);
  EXPECT_TRUE(state.lines().empty());
  EXPECT_TRUE(state.points().empty());
}

TEST(FStatPlotState, AFifthLineAndAHundredAndFirstPointAreDropped) {
  FStatPlotState state;
  for (int n = 0; n < 5; ++n) state.LineAdd({0, static_cast<double>(n), 0, 0, std::string(25, 'L')});
  ASSERT_EQ(state.lines().size(), 4u);
  EXPECT_EQ(state.lines()[3].value, 3.0);
  EXPECT_EQ(state.lines()[0].label.size(), 19u);
  FStatPointsRecord points;
  points.x.assign(101, 1.0);
  points.y.assign(101, 2.0);
  points.colour = 9;
  state.PointsAdd(points);
  EXPECT_EQ(state.points().size(), 100u);
  state.PointsAdd({{5.0}, {5.0}, 1});
  EXPECT_EQ(state.points().size(), 100u);
}

TEST(FStatPlotState, TheWindowsGrowthChoosesTheCaptionFontAndLabelSize) {
  EXPECT_DOUBLE_EQ(FStatPlotGrowth(300, 300), 1.0);
  // Equals the mean of each argument over 300: (2 + 1) / 2 = 1.5.
  EXPECT_DOUBLE_EQ(FStatPlotGrowth(600, 300), 1.5);
  EXPECT_DOUBLE_EQ(FStatPlotGrowth(600, 0), 1.0);
  const struct {
    double growth;
    int font;
  } cases[] = {{1.0, 0}, {1.19, 0}, {1.2, 1}, {1.49, 1}, {1.5, 2}, {1.79, 2}, {1.8, 3}, {3.0, 3}};
  for (const auto& c : cases) EXPECT_EQ(FStatCaptionFont(c.growth), c.font) << c.growth;
  EXPECT_EQ(FStatPointLabelSize(1.0), 65);
  EXPECT_EQ(FStatPointLabelSize(1.5), 98);  // 97.5 rounded half away from zero
}

}  // namespace
