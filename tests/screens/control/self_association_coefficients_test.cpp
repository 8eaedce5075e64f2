// Self-association coefficients: stored fractions shown, typed ones read back
// exactly from their digits, and the texts that refuse them.
#include "screens/control/self_association_coefficients.h"

#include <gtest/gtest.h>

namespace brunvel {
namespace {

// A numerator with a decimal point or exponent stands alone: "1d-1" over "7" still gives 1/10. Two
// integers form a fraction, reduced and with the sign moved to the numerator, so 6 over -4 becomes
// -3/2. Decimals come from their digits, not from a double: 3.14 is 314/100, reduced to 157/50.
TEST(SelfAssociationCoefficientsTest, TypedCoefficientsAreExactReducedFractions) {
  struct Case {
    const char* numerator;
    const char* denominator;
    int32_t n, d;
  };
  for (const Case& c : {Case{"0.25", "", 1, 4}, Case{"2.0", "", 2, 1}, Case{"1D-1", "", 1, 10},
                        Case{"1d-1", "7", 1, 10}, Case{"2.3", "", 23, 10}, Case{"1.1", "", 11, 10},
                        Case{"3.14", "", 157, 50}, Case{"-0.1", "", -1, 10}, Case{"2.5E2", "", 250, 1},
                        Case{"0.0000001", "", 1, 10000000}, Case{" .5", "", 1, 2}, Case{"0.000", "", 0, 1},
                        Case{"6", "-4", -3, 2}, Case{"-1", "10", -1, 10}, Case{"4", "", 4, 1}, Case{"0", "", 0, 1}}) {
    const CoefficientReading reading = CoefficientRead(1, c.numerator, c.denominator);
    ASSERT_TRUE(reading.value.has_value()) << c.numerator << " " << reading.error;
    EXPECT_EQ(reading.value->NUMERATOR, c.n) << c.numerator;
    EXPECT_EQ(reading.value->DENOMINATOR, c.d) << c.numerator;
    EXPECT_EQ(reading.warning, "") << c.numerator;
  }
}

// Nine decimals are too many to keep, so 0.123456789 becomes 0.12, which is 12/100 or 3/25. The
// warning prints both the stored and the typed value, so the user sees the loss.
TEST(SelfAssociationCoefficientsTest, MoreThanSevenDecimalsAreCutToHundredthsWithAWarning) {
  const CoefficientReading reading = CoefficientRead(2, "0.123456789", "");
  ASSERT_TRUE(reading.value.has_value());
  EXPECT_EQ(reading.value->NUMERATOR, 3);
  EXPECT_EQ(reading.value->DENOMINATOR, 25);
  EXPECT_EQ(reading.warning,
            "Warning: The exact stored value for the coefficient a2, will be\n"
            "    1.2000000000000000e-01, not\n"
            "    1.2345678900000000e-01");
  const CoefficientReading negative = CoefficientRead(0, "-2.345678901", "");
  ASSERT_TRUE(negative.value.has_value());
  // The cut goes towards zero and does not round: -2.345678901 keeps -2.34, which is -234/100 or
  // -117/50, where rounding would have given -2.35.
  EXPECT_EQ(negative.value->NUMERATOR, -117);  // -2.34
  EXPECT_EQ(negative.value->DENOMINATOR, 50);
}

TEST(SelfAssociationCoefficientsTest, RefusedCoefficientsAndCounts) {
  struct Case {
    int k;
    const char* numerator;
    const char* denominator;
    const char* error;
  };
  // A blank numerator is refused even when a denominator is given, because blank does not mean 0.
  // The values called too large lie beyond 2147483647, the most a 32-bit numerator can hold, and
  // the message repeats them in exponent form.
  for (const Case& c : {Case{0, "", "3", "A value for the coefficient a0 is required (it can be 0)"},
                        Case{1, "3", "0", "The denominator for the coefficient a1 must be a non-zero integer"},
                        Case{2, "3", "x", "The denominator for the coefficient a2 must be a non-zero integer"},
                        Case{3, "3e9", "", "The value you gave for the coefficient a3, 3.000000e+09, is too large"},
                        Case{3, "1e10", "", "The value you gave for the coefficient a3, 1.000000e+10, is too large"},
                        Case{0, "4000000000", "", "The value you gave for the coefficient a0, 4.000000e+09, is too large"},
                        Case{1, "x", "2", "The numerator for the coefficient a1 must be an integer"}}) {
    const CoefficientReading reading = CoefficientRead(c.k, c.numerator, c.denominator);
    EXPECT_FALSE(reading.value.has_value()) << c.numerator;
    EXPECT_EQ(reading.error, c.error) << c.numerator;
  }

  // Both ends of 10 - 1000 are allowed. An empty text is told apart from a number out of range and
  // has its own message.
  for (const char* refused : {"9", "1001", "", "many"})
    EXPECT_FALSE(MaxNMersRead(refused).value.has_value()) << refused;
  EXPECT_EQ(MaxNMersRead("").error, "Maximum number of n-mers is required");
  EXPECT_EQ(MaxNMersRead("9").error, "Maximum number of n-mers must be 10 - 1000");
  EXPECT_EQ(MaxNMersRead("10").value, 10);
  EXPECT_EQ(MaxNMersRead("1000").value, 1000);
}

// Denominators 3 and 10 stay a pair, while 7/1000 is shown as 0.007 with the denominator left
// empty. That form can be typed back: three decimals are few enough to be read exactly.
TEST(SelfAssociationCoefficientsTest, SmallDenominatorsShowAsAPairOthersAsADecimal) {
  const CoefficientTexts third = CoefficientShow({1, 3});
  EXPECT_EQ(third.numerator, "1");
  EXPECT_EQ(third.denominator, "3");
  const CoefficientTexts small = CoefficientShow({7, 1000});
  EXPECT_EQ(small.numerator, "0.007");
  EXPECT_EQ(small.denominator, "");
  const CoefficientTexts negative = CoefficientShow({-1, 10});
  EXPECT_EQ(negative.numerator, "-1") << "-1/10 is a coefficient like any other";
  EXPECT_EQ(negative.denominator, "10");
}

}  // namespace
}  // namespace brunvel
