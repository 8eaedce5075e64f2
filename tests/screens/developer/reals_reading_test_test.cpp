/*
 * Takes one result of RealsReadingTest and checks it in two passes: values a float can hold must
 * come back in the singles and in both sets of doubles, and larger ones must turn infinite in the
 * singles while the doubles keep them exactly.
 */
#include "screens/developer/reals_reading_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(RealsReadingTest, ValuesInTheSingleRangeReadBackAndLargerOnesOverflowOnlyTheSingles) {
  const brunvel::RealsReadBack read = brunvel::RealsReadingTest();
  // "%e" keeps seven significant digits.
  const double written[5] = {0.0, 3.4e38, 3.402823e38, 3.4e38, 3.402823e38};
  for (int i = 0; i < 5; ++i) {
    // The tolerance is relative, so for the element 0.0 it is zero and the match must be exact.
    EXPECT_NEAR(read.singles[0][i], written[i], 1e-6 * written[i]) << i;
    EXPECT_EQ(read.doubles[0][0][i], written[i]) << i;
    EXPECT_EQ(read.doubles[0][1][i], written[i]) << i;
  }
  const double large[5] = {0.0, 1.23e50, 1.23e50, 1.23e100, 1.23e100};
  EXPECT_EQ(read.singles[1][0], 0.0f);
  for (int i = 1; i < 5; ++i) {
    EXPECT_EQ(read.singles[1][i], std::numeric_limits<float>::infinity()) << i;
    EXPECT_EQ(read.doubles[1][0][i], large[i]) << i;
    EXPECT_EQ(read.doubles[1][1][i], large[i]) << i;
  }
}

}  // namespace
