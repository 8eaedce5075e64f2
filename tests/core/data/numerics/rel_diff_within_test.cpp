// The relative-difference test: both small, one small, relative change, NaN.
#include "core/data/numerics/rel_diff_within.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(RelDiffWithin, SmallnessRelativeChangeAndNaN) {
  struct Case {
    double a, b, tol;
    bool within;
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {1e-9, -5e-9, 1e-8, true},      // both below tol
      {1e-9, 1.0, 1e-8, false},       // only a below
      {1.0, 1e-9, 1e-8, false},       // only b below
      {1.0, 1.0 + 5e-9, 1e-8, true},  // relative change below tol
      {1.0, 1.0 + 2e-8, 1e-8, false}, {-2.0, -2.0, 1e-8, true}, {nan, 1.0, 1e-8, false},
      {1.0, nan, 1e-8, false},        {nan, 1e-9, 1e-8, false}, {nan, nan, 1e-8, false},
  };
  for (const Case& c : cases) EXPECT_EQ(RELDIFFWITHIN(c.a, c.b, c.tol), c.within) << c.a << " " << c.b;
}

}  // namespace
