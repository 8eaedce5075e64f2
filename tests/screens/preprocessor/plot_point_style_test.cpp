// Point styles of the preprocessor's plot: markers, spin steps and the
// points/line toggle with their refusals.
#include "screens/preprocessor/plot_point_style.h"

#include <gtest/gtest.h>

namespace brunvel {
namespace {

TEST(PlotPointStyle, MarkersStepsAndToggle) {
  const int markers[][2] = {{0, 0}, {1, 5}, {4, 8}, {-1, 9}, {-4, 12}, {96, 29}, {100, 29}, {104, 29}};
  for (const auto& [style, marker] : markers) EXPECT_EQ(MarkerOfPointStyle(style), marker) << style;

  EXPECT_EQ(PointStyleStep(3, 1), 4);
  EXPECT_EQ(PointStyleStep(4, 1), std::nullopt);  // beeps, the style stays
  EXPECT_EQ(PointStyleStep(-4, -1), std::nullopt);
  EXPECT_EQ(PointStyleStep(104, 1), std::nullopt);
  EXPECT_EQ(PointStyleStep(97, -1), 96);

  EXPECT_EQ(PointStyleToggle(-4), 96);
  EXPECT_EQ(PointStyleToggle(96), -4);
  EXPECT_EQ(PointStyleToggle(50), std::nullopt);
}

}  // namespace
}  // namespace brunvel
