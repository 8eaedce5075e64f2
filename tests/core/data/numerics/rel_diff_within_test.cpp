// The relative-difference test with its absolute floor.
#include "core/data/numerics/rel_diff_within.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct RelDiffCase {
  double a, b, tol;
  bool within;
};

TEST(RelDiffWithin, FloorThenRelativeToTheFirstValue) {
  const RelDiffCase cases[] = {
      {1e-9, -1e-9, 1e-6, true},  // both below the floor
      {1e-9, 1.0, 1e-6, false},   // only one below
      {1.0, 1e-9, 1e-6, false},      {100.0, 100.00001, 1e-6, true},
      {100.0, 100.001, 1e-6, false}, {-2.0, -2.1, 0.06, true},  // |a − b| / |a| = 0.05
      {NAN, 1.0, 1e-6, false},                                  // every comparison with NaN is false
      {1.0, NAN, 1e-6, false},
  };
  for (const RelDiffCase& c : cases) EXPECT_EQ(RELDIFFWITHIN(c.a, c.b, c.tol), c.within) << c.a << " " << c.b;
}

}  // namespace
