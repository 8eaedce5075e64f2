// The typed WDA radius grid: limits, snapping to the increment, the 200-radius cap.
#include "screens/dcdt/radius_grid_entry.h"

#include <gtest/gtest.h>

namespace brunvel {
namespace {

using Status = RadiusGridEntry::Status;

TEST(RadiusGridEntry, LimitsAndCap) {
  struct Case {
    double r0, r1, d;
    Status status;
    int count;
  };
  // A valid entry counts both ends: 6.0 to 7.0 by 0.01 is 100 steps and so 101 radii. TooMany
  // still reports the count that broke the cap, 201 here, while Ignored gives 0. The last case
  // would make 501 radii at 0.004 yet expects Ignored, so refusing the increment takes precedence
  // over the cap.
  for (const Case c : {Case{6.0, 7.0, 0.01, Status::Accepted, 101}, Case{5.0, 7.0, 0.01, Status::TooMany, 201},
                       Case{6.0, 7.0, 0.015, Status::Ignored, 0}, Case{6.0, 6.01, 0.01, Status::Ignored, 0},
                       Case{4.9, 6.0, 0.01, Status::Ignored, 0}, Case{6.0, 8.1, 0.1, Status::Ignored, 0},
                       Case{7.0, 6.0, 0.01, Status::Ignored, 0}, Case{6.0, 7.0, 0.6, Status::Ignored, 0},
                       Case{6.0, 7.0, 0.5, Status::Accepted, 3}, Case{5.0, 7.0, 0.004, Status::Ignored, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.r0 << " " << c.r1 << " " << c.d);
    const RadiusGridEntry e = RadiusGridAccept(c.r0, c.r1, c.d);
    EXPECT_EQ(e.status, c.status);
    EXPECT_EQ(e.count, c.count);
  }
}

TEST(RadiusGridEntry, EndsSnapOutwardToTheIncrement) {
  const RadiusGridEntry e = RadiusGridAccept(6.004, 6.996, 0.01);
  ASSERT_EQ(e.status, Status::Accepted);
  // The start moves down from 6.004 and the end up from 6.996, so the typed range stays inside the
  // grid.
  EXPECT_DOUBLE_EQ(e.grid.first, 6.0);
  EXPECT_DOUBLE_EQ(e.grid.last, 7.0);
  EXPECT_DOUBLE_EQ(e.grid.increment, 0.01);
  EXPECT_EQ(e.count, 101);
}

}  // namespace
}  // namespace brunvel
