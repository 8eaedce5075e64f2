// The preprocessor's plot limits as their boxes show them: a limit shown and
// read back untouched is the one in use; a limit the user typed is a change.
#include "screens/preprocessor/plot_limits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace brunvel {
namespace {

// What a box gives back of the limit it was shown.
float ReadBack(float value) { return std::stof(PlotLimitText(value)); }

TEST(PlotLimits, ALimitShownAndReadBackIsNoChangeATypedOneIs) {
  const struct {
    const char* what;
    PlotRanges inUse;
  } shown[] = {
      // Signals just above 1 and near 0.1 lose most in six digits: up to 40
      // and 70 units in the last place of a float.
      {"a signal just above 1", {6.0f, 7.2f, -0.01f, 1.0000046f}},
      {"a signal near 0.1", {5.9f, 7.25f, -0.104567891f, 0.1234567f}},
      {"radii of seven digits", {5.9123456f, 7.2123456f, 0.0f, 1.5f}},
      {"interference fringes", {5.95f, 7.15f, -3.0000041f, 12.000049f}},
  };
  for (const auto& c : shown) {
    SCOPED_TRACE(c.what);
    const PlotRanges back{ReadBack(c.inUse.xMin), ReadBack(c.inUse.xMax), ReadBack(c.inUse.yMin),
                          ReadBack(c.inUse.yMax)};
    EXPECT_FALSE(PlotLimitsDiffer(back, c.inUse));
    EXPECT_FALSE(PlotLimitsDiffer(c.inUse, c.inUse));
  }
  const PlotRanges inUse{6.0f, 7.2f, -0.01f, 1.0000046f};
  const struct {
    const char* what;
    PlotRanges typed;
    bool differs;
  } typed[] = {
      {"y maximum typed as 1.2", {6.0f, 7.2f, -0.01f, 1.2f}, true},
      {"x minimum typed as 6.01", {6.01f, 7.2f, -0.01f, 1.0000046f}, true},
      {"y maximum typed as 1.00001", {6.0f, 7.2f, -0.01f, 1.00001f}, true},
      {"y maximum typed as the seven digits it was", {6.0f, 7.2f, -0.01f, 1.000005f}, false},
  };
  for (const auto& c : typed) EXPECT_EQ(PlotLimitsDiffer(c.typed, inUse), c.differs) << c.what;
  EXPECT_EQ(PlotLimitText(1.0000046f), "1");
  EXPECT_EQ(PlotLimitText(-0.104567891f), "-0.104568");
}

}  // namespace
}  // namespace brunvel
