#include "screens/fit/fit_pane_scales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace brunvel;

TEST(FitPaneScales, TheFirstFlagSetChoosesTheMode) {
  const struct {
    bool sim, eqFit, eqCalc, kin;
    int mode;
  } cases[] = {{false, false, false, false, 0}, {true, true, true, true, 2}, {false, true, true, true, 1},
               {false, false, true, true, 3},   {false, false, false, true, 4}};
  for (const auto& c : cases) EXPECT_EQ(PlotModeChoose(c.sim, c.eqFit, c.eqCalc, c.kin), c.mode);
}

// Pixel of a value on series k.
float Y(const PaneScales& s, size_t k, float v) { return v * s.yScale[k] + s.yOffset[k]; }

TEST(FitPaneScales, EachSeriesSpansThePaneOverTheRangesSoFarWidenedByTwoPercent) {
  PaneScaleInput in;
  in.pane = {100, 50, 300, 250};
  in.xMin = 6.0f;
  in.xMax = 7.0f;
  in.series = {{0.0f, 1.0f}, {-1.0f, 0.5f}};
  const PaneScales s = PaneScalesCompute(in);
  EXPECT_FLOAT_EQ(6.0f * s.xScale + s.xOffset, 100.0f);
  EXPECT_FLOAT_EQ(7.0f * s.xScale + s.xOffset, 300.0f);
  EXPECT_FLOAT_EQ(s.yMin[0], -0.02f);
  EXPECT_FLOAT_EQ(s.yMax[0], 1.02f);
  EXPECT_FLOAT_EQ(Y(s, 0, s.yMin[0]), 250.0f);
  EXPECT_FLOAT_EQ(Y(s, 0, s.yMax[0]), 50.0f);
  // series 1 covers series 0 too: [-1, 1.02] widened by 2 % of 2.02 (from the widened running range)
  EXPECT_NEAR(s.yMin[1], -1.0f - 0.0404f, 1e-5f);
  EXPECT_NEAR(s.yMax[1], 1.02f + 0.0404f, 1e-5f);
  EXPECT_NEAR(Y(s, 1, s.yMax[1]), 50.0f, 1e-3f);
}

TEST(FitPaneScales, AFlatSeriesGetsAMarginOfATenthOfItsValueOrAtLeastATenth) {
  PaneScaleInput in;
  in.pane = {0, 0, 100, 100};
  in.series = {{5.0f, 5.0f}};
  EXPECT_FLOAT_EQ(PaneScalesCompute(in).yMax[0], 5.0f + 0.5f * 0.02f);
  in.series = {{0.0f, 0.0f}};
  EXPECT_FLOAT_EQ(PaneScalesCompute(in).yMin[0], -0.1f * 0.02f);
}

TEST(FitPaneScales, EquilibriumRadiiAndNmerSeriesFollowTheirOwnRules) {
  PaneScaleInput in;
  in.mode = 1;
  in.pane = {0, 0, 200, 100};
  in.series = {{0.0f, 1.0f}, {0.0f, 2.0f}};
  in.seriesRadii = {{6.0f, 7.0f}, {6.5f, 7.0f}};
  const PaneScales eq = PaneScalesCompute(in);
  EXPECT_FLOAT_EQ(6.5f * eq.xScale + eq.xOffset, 0.0f);  // the last series decides
  EXPECT_FLOAT_EQ(7.0f * eq.xScale + eq.xOffset, 200.0f);

  in.mode = 3;
  in.series = {{1.0f, 3.0f}, {10.0f, 50.0f}};
  const PaneScales nmer = PaneScalesCompute(in);
  EXPECT_FLOAT_EQ(nmer.yMin[0], 0.96f);
  EXPECT_EQ(nmer.yScale[1], nmer.yScale[0]);
  EXPECT_EQ(nmer.yMax[1], nmer.yMax[0]);
}

TEST(FitPaneScales, CalculatedValuesAreHeldToThePaneEdges) {
  EXPECT_EQ(PaneValueHeld(-5.0f, 0.0f, 1.0f), 0.0f);
  EXPECT_EQ(PaneValueHeld(5.0f, 0.0f, 1.0f), 1.0f);
  EXPECT_EQ(PaneValueHeld(0.5f, 0.0f, 1.0f), 0.5f);
}

TEST(FitPaneScales, LabelsTakeTheirPlacesByCode) {
  const PixelRect area{10, 20, 210, 120};
  PaneLabelSizes placed;
  using P = std::pair<int, int>;
  EXPECT_EQ(PaneLabelPosition(1, 30, 12, area, placed), P(11, 19));
  EXPECT_EQ(PaneLabelPosition(11, 40, 12, area, placed), P(10 + 30 + 1, 19));
  EXPECT_EQ(PaneLabelPosition(21, 40, 14, area, placed), P(10, 20 + 12));
  EXPECT_EQ(PaneLabelPosition(2, 50, 12, area, placed), P(210 - 50 - 1, 19));
  EXPECT_EQ(PaneLabelPosition(12, 20, 12, area, placed), P(210 - 20 - 1 - 50, 19));
  EXPECT_EQ(PaneLabelPosition(3, 30, 12, area, placed), P(11, 108));
  EXPECT_EQ(PaneLabelPosition(23, 30, 10, area, placed), P(10, 120 - 10 - 12 - 1));
  EXPECT_EQ(PaneLabelPosition(5, 30, 12, area, placed), P(179, 108));
  EXPECT_EQ(PaneLabelPosition(25, 25, 10, area, placed), P(185, 120 - 10 - 1 - 12));
  EXPECT_EQ(PaneLabelPosition(35, 25, 10, area, placed), P(210, 120));  // on the corner itself
  EXPECT_EQ(PaneLabelPosition(4, 25, 10, area, placed), std::nullopt);
}

TEST(FitPaneScales, WavelengthSelectionsFollowTheTable) {
  EXPECT_EQ(WavelengthSelectAction(-2, 1), WavelengthSelect::Nothing);
  EXPECT_EQ(WavelengthSelectAction(-1, 1), WavelengthSelect::AllRunsOn);
  EXPECT_EQ(WavelengthSelectAction(-1, 0), WavelengthSelect::AllRunsOff);
  EXPECT_EQ(WavelengthSelectAction(3, 1), WavelengthSelect::Apply);
  EXPECT_EQ(WavelengthSelectAction(65535, 1), WavelengthSelect::Apply);
  EXPECT_EQ(WavelengthSelectAction(3, 0), WavelengthSelect::Clear);
  EXPECT_EQ(WavelengthSelectAction(65536, 1), WavelengthSelect::TooMany);
}

TEST(FitPaneScales, AxisTicksCoverTheRangeWithRoundLabels) {
  const std::vector<PaneTick> ticks = PaneAxisTicks(6.0, 7.0, 3);
  ASSERT_GE(ticks.size(), 10u);
  EXPECT_LE(ticks.front().value, 6.0);
  EXPECT_GE(ticks.back().value, 7.0);
  EXPECT_LE(ticks.size(), 101u);
  bool sevenLabelled = false;
  for (const PaneTick& tick : ticks)
    if (std::abs(tick.value - 7.0) < 1e-9) sevenLabelled = tick.labelled && tick.label == "7";
  EXPECT_TRUE(sevenLabelled);
  EXPECT_TRUE(PaneAxisTicks(1.0, 1.0, 3).empty());
}

// A radial range of 6.88 to 7.12 cm on a narrow pane: ticks every 0.02 cm,
// each labelled by the plain rule, are 5.6 pixels apart at 280 pixels per cm.
// Labels 25 pixels wide go on every fifth tick (0.1 cm, the first round
// spacing with room), on round values; every label keeps its room.
TEST(FitPaneScales, AxisLabelsSpreadUntilEachHasItsRoom) {
  const auto labelled = [](const std::vector<PaneTick>& ticks) {
    std::vector<double> values;
    for (const PaneTick& tick : ticks)
      if (tick.labelled) values.push_back(tick.value);
    return values;
  };
  const auto room = [](const std::string& text) { return 5.0 * static_cast<double>(text.size()) + 5.0; };
  const std::vector<PaneTick> plenty = PaneAxisTicks(6.88, 7.12, 3);
  const std::vector<PaneTick> narrow = PaneAxisTicks(6.88, 7.12, 3, 280.0, room);
  ASSERT_EQ(narrow.size(), plenty.size());
  EXPECT_EQ(labelled(plenty).size(), plenty.size()) << "every tick without a width to keep";
  const std::vector<double> values = labelled(narrow);
  ASSERT_FALSE(values.empty());
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_NEAR(values[i] * 10.0, std::round(values[i] * 10.0), 1e-6) << values[i];
    if (i > 0) {
      EXPECT_GE((values[i] - values[i - 1]) * 280.0, 25.0 - 1e-9);
    }
  }
  for (const PaneTick& tick : narrow) EXPECT_EQ(tick.label.empty(), !tick.labelled) << tick.value;
  // Room enough on every tick: the labels of the plain rule stay.
  EXPECT_EQ(labelled(PaneAxisTicks(6.88, 7.12, 3, 5000.0, room)), labelled(plenty));
  // Downwards on the y axis: the pixels per unit are negative.
  EXPECT_EQ(labelled(PaneAxisTicks(6.88, 7.12, 3, -280.0, room)), values);
}

TEST(FitPaneScales, TheDescriptionLabelJoinsDateAndTime) {
  EXPECT_EQ(PaneDescriptionLabel("BSA 1 mg/ml   ", "20240315", "134502"), "BSA 1 mg/ml 2024-03-15  13:45:02");
  EXPECT_EQ(PaneDescriptionLabel("     ", "20240315", "134502"), "");
}

TEST(FitPaneScales, TheKineticLegendMovesDownUntilNoPointLiesInIt) {
  const PixelRect pane{0, 0, 600, 400};
  EXPECT_EQ(KineticLegendBox(pane, {}).top, 30);
  EXPECT_EQ(KineticLegendBox(pane, {}).left, 150);
  EXPECT_EQ(KineticLegendBox(pane, {}).right - KineticLegendBox(pane, {}).left, 420);
  EXPECT_EQ(KineticLegendBox(pane, {{10, 100}, {300, 30}}).top, 70);    // a point on the top edge counts
  EXPECT_EQ(KineticLegendBox(pane, {{300, 30}, {300, 200}}).top, 230);  // 70 to 190 still cover the second
  EXPECT_EQ(KineticLegendBox(pane, {{300, 0}, {149, 100}}).top, 30);    // outside the box
  std::vector<std::pair<int, int>> column;
  for (int y = 0; y <= 400; y += 20) column.emplace_back(300, y);
  EXPECT_GE(KineticLegendBox(pane, column).top, 400);  // gives up below the pane
  // A window over the plot's top right down to 200 hides no name: the box
  // moves to 230, the first place below it; beside the box it changes nothing.
  EXPECT_EQ(KineticLegendBox(pane, {}, {200, -30, 600, 200}).top, 230);
  EXPECT_EQ(KineticLegendBox(pane, {}, {0, 0, 150, 400}).top, 30);
  // Names before points: below the window over a point when no place is clear
  // of both; where the points alone decide when the window fills the height.
  EXPECT_EQ(KineticLegendBox(pane, {{300, 250}}, {200, -30, 600, 200}).top, 230);
  EXPECT_EQ(KineticLegendBox(pane, {{10, 100}, {300, 30}}, {200, 0, 600, 400}).top, 70);
}

TEST(FitPaneScales, AnnotationsAlignInPaneZero) {
  const struct {
    int code, x, y;
  } cases[] = {{17, 5, 7}, {18, 5, 7 + 40}, {19, 5, 7 + 80}, {33, 5 + 90, 7}, {34, 5 + 90, 7 + 40},
               {35, 5 + 90, 7 + 80}, {49, 5 + 180, 7}, {50, 5 + 180, 7 + 40}, {51, 5 + 180, 7 + 80}};
  for (const auto& c : cases)  // a 20 x 20 text in a 200 x 100 pane
    EXPECT_EQ(AnnotationPlace(c.code, 5, 7, 20, 20, 200, 100), std::make_pair(c.x, c.y)) << c.code;
}

}  // namespace
