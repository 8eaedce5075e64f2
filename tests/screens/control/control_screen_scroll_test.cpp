// Tests of the control screen's scroll arithmetic.
#include "screens/control/control_screen_scroll.h"

#include <gtest/gtest.h>

namespace brunvel {
namespace {

// Four reactions fit into six rows. Both "no move" and "move to 0" pass, hence value_or(0); a
// count equal to the rows also leaves the bar disabled.
TEST(ControlScreenScrollTest, FourReactionsNeverMove) {
  for (int code = 0; code <= 8; ++code)
    for (int position : {0, 3}) EXPECT_EQ(ScrollFirstFor(code, position, 0, 4, 6).value_or(0), 0) << code;
  EXPECT_FALSE(ScrollBarRangeFor(4, 6).enabled);
  EXPECT_FALSE(ScrollBarRangeFor(6, 6).enabled);
}

TEST(ControlScreenScrollTest, TenReactionsScrollWithinTheirLastPage) {
  struct Case {
    int code, position, first;
    std::optional<int> moved;
  };
  // The last page starts at 10 - 6 = 4, which limits code 3 from row 0 and position 99 alike. A
  // result equal to the current first row comes back as nullopt.
  const Case cases[] = {
      {7, 0, 0, 4},  {3, 0, 0, 4}, {3, 0, 4, std::nullopt}, {1, 0, 3, 4},  {1, 0, 4, std::nullopt},
      {0, 0, 4, 3},  {2, 0, 3, 0}, {6, 0, 3, 0},            {5, 2, 0, 2},  {4, 0, 0, std::nullopt},
      {8, 0, 2, std::nullopt}, {4, 99, 0, 4},
  };
  for (const Case& c : cases) EXPECT_EQ(ScrollFirstFor(c.code, c.position, c.first, 10, 6), c.moved) << c.code;
  const ScrollBarRange bar = ScrollBarRangeFor(10, 6);
  EXPECT_TRUE(bar.enabled);
  EXPECT_EQ(bar.maximum, 9);
  EXPECT_EQ(bar.page, 6);
}

}  // namespace
}  // namespace brunvel
