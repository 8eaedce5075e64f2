// The scan schedule's rules: row texts, read-back (order 1 stored as 0, empty
// cells), the soundness check and the time warning.
#include "screens/developer/mwl_schedule_model.h"

#include <gtest/gtest.h>

#include "util/value_text_formats.h"

namespace brunvel {
namespace {

// A sound schedule: orders 0, 1 and 2 as stored, wavelengths in tenths, then scan and wait times
// that add up to 35 sec.
std::vector<MwlScheduleEntry> Three() {
  return {{0, 2805, 10.0f, 0.0f}, {1, 2600, 10.0f, 0.0f}, {2, 4100, 10.0f, 5.0f}};
}

TEST(MwlScheduleModel, RowsShowWavelengthTenthsOrderPlusOneAndSevenDigitTimes) {
  EXPECT_EQ(MwlScheduleRowTextsOf({0, 2805, 12.5f, 0.1f}), (MwlScheduleRowTexts{"280.5", "1", "12.5", "0.1"}));
  EXPECT_EQ(MwlScheduleRowTextsOf({4, 2300, 1.0f / 3.0f, 0.0f})[2], "0.3333333");
}

TEST(MwlScheduleModel, ReadBackTakesOrdersLessOneAndTimesKeepingWavelengths) {
  std::vector<MwlScheduleEntry> entries = Three();
  // The x in the wavelength cell is never read back, so the stored wavelength survives. An empty
  // order reads as -1 and, less one, becomes -2. For the times, an empty cell or [none] means
  // unset, while abc reads as 0.
  MwlScheduleRead({{"x", "2", "7.5", "1"}, {"x", "1", "", "[none]"}, {"x", "", "abc", "2"}}, entries);
  EXPECT_EQ(entries[0].order, 1);
  EXPECT_EQ(entries[0].wavelength, 2805);
  EXPECT_EQ(entries[0].scanTime, 7.5f);
  EXPECT_EQ(entries[1].order, 0);
  EXPECT_EQ(entries[1].scanTime, NO_VALUE_FLOAT);
  EXPECT_EQ(entries[1].waitTime, NO_VALUE_FLOAT);
  EXPECT_EQ(entries[2].order, -2);
  EXPECT_EQ(entries[2].scanTime, 0.0f);
}

TEST(MwlScheduleModel, OrdersMustFormOneToNAndTimesBeSet) {
  EXPECT_FALSE(MwlScheduleFault(Three()));
  // Each case spoils one thing in entry order: a duplicate of order 1, an order left empty, a gap
  // (0, 3, 2), an unset scan time and a negative one. The last two keep entry 1's own order, so
  // the time alone must be the fault.
  struct Case {
    int entry;
    int order;
    float scan;
  } cases[] = {{0, 1, 10.0f}, {2, -2, 10.0f}, {1, 3, 10.0f}, {1, 1, NO_VALUE_FLOAT}, {1, 1, -1.0f}};
  for (const Case& c : cases) {
    // A fresh copy for each case keeps earlier faults from carrying over.
    std::vector<MwlScheduleEntry> entries = Three();
    entries[static_cast<size_t>(c.entry)].order = c.order;
    entries[static_cast<size_t>(c.entry)].scanTime = c.scan;
    EXPECT_TRUE(MwlScheduleFault(entries)) << c.entry << " " << c.order << " " << c.scan;
  }
}

TEST(MwlScheduleModel, WarnsOnlyWhenTheScheduleExceedsTheTimeBetweenScans) {
  const auto warning = MwlScheduleTimeWarning(Three(), 30.0f);
  ASSERT_TRUE(warning);
  EXPECT_EQ(*warning,
            "WARNING: Scanning all 3 wavelengths requires 35 sec.\n\nThe time between scans, 30 sec, must be at least "
            "as large as the time required to scan all wavelengths\n\nEither increase the time between scans, or "
            "decrease the scan and wait times in the schedule.");
  // Exactly 35 sec is enough; the warning needs a total above the interval.
  EXPECT_FALSE(MwlScheduleTimeWarning(Three(), 35.0f));
  std::vector<MwlScheduleEntry> fractional = {{0, 2800, 0.1f, 0.2f}};
  // The float sum of 0.1 and 0.2 has to be shown rounded, as 0.3.
  EXPECT_NE(MwlScheduleTimeWarning(fractional, 0.25f)->find("requires 0.3 sec"), std::string::npos);
}

}  // namespace
}  // namespace brunvel
