// What the screen makes of typed values: a range box left empty is no limit
// in either mode, and a smoothing percent of any size gives a window inside
// the grid.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/data/values/core_capacities.h"
#include "core/wda/wda_settings.h"
#include "screens/dcdt/dcdt_averaging_range.h"
#include "screens/dcdt/sstar_grid_texts.h"

namespace brunvel {
namespace {

// A text that is not one number is no limit at all (it was read as 0 once).
TEST(TypedValues, AnEmptyRangeBoxIsNoLimitATextThatIsNoNumberIsRefusedAndARangeNeedsBothLimits) {
  struct Case {
    std::string text;
    std::optional<double> limit;
  };
  for (const Case& c : std::vector<Case>{{"", NO_VALUE},
                                         {"  ", NO_VALUE},
                                         {"0", 0.0},
                                         {"1.5", 1.5},
                                         {" 2.5 ", 2.5},
                                         {"-1", -1.0},
                                         {"abc", std::nullopt},
                                         {"2x", std::nullopt},
                                         {"1 2", std::nullopt}})
    EXPECT_EQ(AvgLimitOfText(c.text), c.limit) << "\"" << c.text << "\"";
  EXPECT_FALSE(AvgRangeComplete({0.0, *AvgLimitOfText("")}));
  EXPECT_FALSE(AvgRangeComplete({NO_VALUE, 1.0}));
  EXPECT_TRUE(AvgRangeComplete({0.0, 1.0}));
}

TEST(TypedValues, AnyPercentGivesASmoothingWindowInsideTheGrid) {
  constexpr int32_t kDcdtGrid = 1000;
  const int32_t wdaWhole = WDA_ANALYSIS::kGridCapacity / 2 * 2 + 1;
  struct Case {
    double percent;
    int32_t dcdt, wda;
  };
  const std::vector<Case> cases = {
      {2.0, 20, 21},
      {100.0, kDcdtGrid, wdaWhole},
      {1e300, kDcdtGrid, wdaWhole},
      {std::numeric_limits<double>::infinity(), kDcdtGrid, wdaWhole},
      {-5.0, 0, 1},
      {std::nan(""), 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SmoothingWindow(c.percent, false, kDcdtGrid), c.dcdt) << c.percent;
    EXPECT_EQ(SmoothingWindow(c.percent, true, kDcdtGrid), c.wda) << c.percent;
  }
}

}  // namespace
}  // namespace brunvel
