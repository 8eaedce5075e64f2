// The kinetic time range: percent and seconds, the shortest course, the
// point count, and which message wins.
#include "screens/control/kinetic_range.h"

#include <gtest/gtest.h>

namespace brunvel {
namespace {

// Feeds typed end and point texts, with a run time in seconds, to the check, which gives either a
// request in percent of the run or a message. An end without a percent sign is in seconds: 1800 of
// 3600 becomes 50 %. Blanks around the number and the sign are accepted, and 10 and 10000 points
// are both still valid.
TEST(KineticRange, AcceptedRangesAreSentInPercent) {
  const struct {
    const char* end;
    const char* points;
    double runTime;
    float endPercent;
    int32_t count;
  } cases[] = {
      {"100%", "500", 3600.0, 100.0f, 500},
      {"1800", "10", 3600.0, 50.0f, 10},
      {" 25 % ", "10000", 3600.0, 25.0f, 10000},
      {"0.05", "10", 100.0, 0.05f, 10},  // exactly the shortest course
  };
  for (const auto& c : cases) {
    const KineticRangeResult result = KineticRangeCheck(c.end, c.points, c.runTime);
    // Has to stop the test on a refusal, since the lines below read the request.
    ASSERT_TRUE(result.request.has_value()) << c.end << ": " << result.message;
    EXPECT_EQ(result.request->points, c.count);
    EXPECT_EQ(result.request->startPercent, 0.0f);
    EXPECT_FLOAT_EQ(result.request->endPercent, c.endPercent);
  }
}

// The shortest course is 0.05 seconds, so 0.01 % of 100 seconds, which is 0.01 seconds, is
// refused. With no run time, even an end typed in percent gets the message in seconds.
TEST(KineticRange, RefusalsAndTheirMessages) {
  const struct {
    const char* end;
    const char* points;
    double runTime;
    const char* message;
  } cases[] = {
      {"101%", "500", 3600.0, "Percent must be between 0 and 100"},
      {"0.01%", "500", 100.0, "End percent is too small; minimum possible is 0.05%"},  // 5 / T %
      {"0.04", "500", 100.0, "End time is too small; minimum possible is 0.05 sec"},
      {"", "500", 100.0, "End time is too small; minimum possible is 0.05 sec"},
      {"50%", "500", 0.0, "End time is too small; minimum possible is 0.05 sec"},  // no run time
      {"50%", "9", 100.0, "Number of points must be between 10 and 10,000"},
      {"50%", "10001", 100.0, "Number of points must be between 10 and 10,000"},
      {"101%", "5", 100.0, "Number of points must be between 10 and 10,000"},  // the last check's message
  };
  for (const auto& c : cases) {
    const KineticRangeResult result = KineticRangeCheck(c.end, c.points, c.runTime);
    EXPECT_FALSE(result.request.has_value()) << c.end;
    EXPECT_EQ(result.message, c.message) << c.end;
  }
}

}  // namespace
}  // namespace brunvel
