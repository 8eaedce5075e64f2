// The plot-appearance window's codes and the rows of its scaling list.
#include "screens/control/plot_appearance.h"

#include <gtest/gtest.h>

namespace brunvel {
namespace {

// Types other than 1 and 2 share radio 2, so the way back loses an unknown one: 7 selects radio 2,
// and radio 2 reads as 0.
TEST(PlotAppearance, GridTypesAndRadiosMapBothWays) {
  const struct {
    int type;
    int radio;
    int typeBack;
  } cases[] = {{1, 0, 1}, {2, 1, 2}, {0, 2, 0}, {7, 2, 0}, {-1, 2, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(GridRadioIndex(c.type), c.radio) << c.type;
    EXPECT_EQ(GridTypeOfRadio(c.radio), c.typeBack) << c.type;
  }
}

// The last digit picks the corner and skips 4: digits 1, 2, 3 and 5 are buttons 0 to 3. So 15 % 10
// = 5 gives button 3, while 14 % 10 = 4 gives none. On storing, the flag adds ten: button 1
// becomes 2 or 12.
TEST(PlotAppearance, CornerCodesAreReadModuloTenAndStoredPerLabel) {
  const struct {
    int code;
    std::optional<int> button;
  } cases[] = {{1, 0}, {2, 1}, {3, 2}, {5, 3}, {11, 0}, {15, 3}, {0, std::nullopt}, {4, std::nullopt}, {14, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(CornerButtonIndex(c.code), c.button) << c.code;
  EXPECT_EQ(CornerCode(0, false), 1);
  EXPECT_EQ(CornerCode(3, false), 5);
  EXPECT_EQ(CornerCode(1, true), 12);
  EXPECT_EQ(CornerCode(3, true), 15);
}

// The window steps through every size, the one-pixel sizes 1, 0 and -1 included.
TEST(PlotAppearance, PointSizesStepThroughEverySizeWithinSixteenEitherWay) {
  // The last row adds the largest int to 3, so the range has to be tested without forming that sum
  // in plain int, where it would overflow.
  const struct {
    int size, delta;
    std::optional<int> next;
  } cases[] = {{2, -1, 1},  {1, -1, 0},   {0, -1, -1},  {-1, -1, -2}, {-2, -1, -3},
               {-2, 1, -1}, {-1, 1, 0},   {0, 1, 1},    {1, 1, 2},    {15, 1, 16},
               {16, 1, std::nullopt},     {-15, -1, -16},             {-16, -1, std::nullopt},
               {-16, 1, -15},             {0, -16, -16},              {3, 2147483647, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(PointSizeStep(c.size, c.delta), c.next) << c.size << " + " << c.delta;
}

TEST(PlotAppearance, PlotRowsNameTheCurveAndShowScansFromOne) {
  PlotScalingRecord a{5.9f, 7.2f, -0.02f, 1.25f, 4, 0, 17, 3, 1, 230};
  PlotScalingRecord b{6.0f, 7.0f, 0.0f, 2.0f, 2, 1, 0, 9, 0, 5};
  const std::vector<ScalingRow> rows = ScalingRowsOfPlots(8, {a, b});
  ASSERT_EQ(rows.size(), 2u);
  // The plot number is 8 + 1, padded to line up with 10. In the two number pairs the first gains
  // one (0 shows as 1, 1 as 2), while the second, 17 and 230, shows as stored.
  const ScalingRow first{" 9", "5.9", "7.2", "-0.02", "resid", "1", "17", "1.25", "obs", "2", "230"};
  EXPECT_EQ(rows[0], first);
  EXPECT_EQ(rows[1][0], "10");
  EXPECT_EQ(rows[1][4], "calc");
  EXPECT_EQ(rows[1][8], "");  // an unknown curve kind names nothing
  EXPECT_EQ(rows[1].size(), ScalingColumns(false).size());
}

TEST(PlotAppearance, TimeCourseRowsGiveEachSpeciesItsExtremes) {
  // Species 1 falls, species 2 peaks at the second point and dips at the last.
  const double times[] = {0.0, 30.0, 60.0, 120.0};
  const double values[] = {1.0, 0.5, 0.25, 0.125,  //
                           0.0, 0.75, 0.5, -0.25};
  const std::vector<ScalingRow> rows = ScalingRowsOfTimeCourse(4, 2, times, values);
  ASSERT_EQ(rows.size(), 2u);
  // Each value is followed by its point number, counted from 1: time 0 at point 1, time 120 at
  // point 4, then the minimum 0.125 at point 4 and the maximum 1 at point 1. The values lie
  // species after species, four to each.
  const ScalingRow first{"1", "0", "1", "120", "4", "0.125", "4", "1", "1", ""};
  const ScalingRow second{"2", "0", "1", "120", "4", "-0.25", "4", "0.75", "2", ""};
  EXPECT_EQ(rows[0], first);
  EXPECT_EQ(rows[1], second);
  EXPECT_EQ(rows[0].size(), ScalingColumns(true).size());
  EXPECT_TRUE(ScalingRowsOfTimeCourse(4, 0, times, values).empty());
  EXPECT_TRUE(ScalingRowsOfTimeCourse(0, 2, times, values).empty());
}

}  // namespace
}  // namespace brunvel
