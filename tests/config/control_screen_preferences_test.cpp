// The Control preference page's decisions: screen sizes, significant figures,
// the weighting choice shown and the standard deviations that are replaced.
#include "config/control_screen_preferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/data/values/core_capacities.h"

namespace brunvel {
namespace {

TEST(ControlScreenPreferencesTest, ScreenSizes) {
  for (const char* text : {"MAX", "Max", "max"}) EXPECT_EQ(ScreenSizeRead(text), kControlScreenMaximised) << text;
  EXPECT_EQ(ScreenSizeRead("5"), 5.0f);
  EXPECT_EQ(ScreenSizeRead("1"), 1.0f);
  EXPECT_EQ(ScreenSizeRead("1.2x"), 1.2f);
  for (const char* text : {"0.5", "5.5", "", "big", " max"}) EXPECT_FALSE(ScreenSizeRead(text)) << text;
  EXPECT_EQ(ScreenSizeText(kControlScreenMaximised), "max");
  EXPECT_EQ(ScreenSizeText(1.25f), "1.25");
}

TEST(ControlScreenPreferencesTest, SignificantFiguresAndWeighting) {
  EXPECT_EQ(SignificantFiguresRead("3"), 3);
  EXPECT_EQ(SignificantFiguresRead("23"), 23);
  for (const char* text : {"2", "24", "", "nine"}) EXPECT_FALSE(SignificantFiguresRead(text)) << text;
  const int32_t shown[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {4, 0}, {-1, 0}};
  for (const auto& [choice, button] : shown) EXPECT_EQ(WeightingChoiceShown(choice), button) << choice;
}

TEST(ControlScreenPreferencesTest, UnusableStandardDeviationsTakeFixedReplacements) {
  PreferenceValues v;
  v.stdDevAbsorbanceScans = 0.002;
  v.stdDevInterferenceScans = 0.0;
  v.stdDevIntensityScans = NO_VALUE;
  v.stdDevFluorescenceScans = -5.0;
  v.stdDevOtherScans = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(ScanStdDevsRepair(v));
  EXPECT_EQ(v.stdDevAbsorbanceScans, 0.002);
  EXPECT_EQ(v.stdDevInterferenceScans, 1.0);
  EXPECT_DOUBLE_EQ(v.stdDevIntensityScans, 1.0 / 3000.0);
  EXPECT_EQ(v.stdDevFluorescenceScans, 0.00048828125);
  EXPECT_EQ(v.stdDevOtherScans, 1.0);
  EXPECT_FALSE(ScanStdDevsRepair(v));
}

}  // namespace
}  // namespace brunvel
