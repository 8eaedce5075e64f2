// Exact fractions: canonical form, arithmetic, ordering, powers, conversions,
// and the report of results that 32 bits cannot hold.
#include "core/data/numerics/fraction.h"

#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <numeric>
#include <random>

#include "tests/core/data/trace_recorder.h"

namespace {

// Compares the two members directly rather than through FRACTION_EQ, which reduces first. So 6/4
// and 3/2 count as different here, and the tests can pin the exact form a function returns.
void ExpectFraction(const FRACTION& actual, int32_t n, int32_t d) {
  EXPECT_EQ(actual.NUMERATOR, n);
  EXPECT_EQ(actual.DENOMINATOR, d);
}

// Zero must be stored as 0/1. Otherwise the denominator may not be negative and the parts must be
// coprime. Since gcd(n, 0) is |n|, a zero denominator passes only as 1/0 or -1/0; 7/0 and 0/0
// fail.
bool Canonical(const FRACTION& a) {
  if (a.NUMERATOR == 0) return a.DENOMINATOR == 1;
  return a.DENOMINATOR >= 0 && std::gcd(a.NUMERATOR, a.DENOMINATOR) == 1;
}

TEST(Fraction, NormaliseGivesTheCanonicalForm) {
  struct Case {
    FRACTION in;
    FRACTION out;
  };
  // For 4/-6 the sign moves to the numerator and the gcd 2 divides out, giving -2/3. Over a zero
  // denominator only the sign of the numerator survives, so 7/0 becomes 1/0. The pair 0/0 becomes
  // 0/1, so normalising it loses the NaN that the raw pair converts to.
  const Case cases[] = {{{4, -6}, {-2, 3}}, {{0, -5}, {0, 1}}, {{7, 0}, {1, 0}},
                        {{-7, 0}, {-1, 0}}, {{0, 0}, {0, 1}},  {{-12, -18}, {2, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.in.NUMERATOR << "/" << c.in.DENOMINATOR);
    ExpectFraction(FRACTION_NORMALISE(c.in), c.out.NUMERATOR, c.out.DENOMINATOR);
  }
}

TEST(Fraction, TextIsReducedLeftAlignedAndPaddedTo25) {
  struct Case {
    FRACTION in;
    const char* text;
  };
  const Case cases[] = {{{0, 5}, "0"},     {{6, 3}, "2"},   {{3, -1}, "-3"},
                        {{4, -6}, "-2/3"}, {{5, 0}, "1/0"}, {{INT32_MIN, 1}, "-2147483648"}};
  for (const Case& c : cases) {
    const FractionText text = FRACTION_TO_TEXT(c.in);
    // Appending 25 blanks and cutting at 25 pads any text to the full width: "2" is expected with
    // 24 blanks behind it.
    EXPECT_EQ(text.str(), (std::string(c.text) + std::string(25, ' ')).substr(0, 25));
  }
}

TEST(Fraction, ComparisonsReduceFirstAndHonourNegativeDenominators) {
  EXPECT_TRUE(FRACTION_EQ_INT({4, 2}, 2));
  EXPECT_TRUE(FRACTION_EQ_INT({0, 7}, 0));
  EXPECT_FALSE(FRACTION_EQ_INT({1, 2}, 0));
  EXPECT_TRUE(FRACTION_NE_INT({1, 2}, 0));
  EXPECT_TRUE(FRACTION_EQ({2, -4}, {-1, 2}));
  EXPECT_TRUE(FRACTION_EQ({0, 3}, {0, -8}));
  EXPECT_TRUE(FRACTION_NE({1, 2}, {1, 3}));
  // Cross-multiplying the raw parts would ask whether 1·3 < 1·(-2) and answer wrongly; the sign
  // has to leave the denominator before the products are compared.
  EXPECT_TRUE(FRACTION_LT({1, -2}, {1, 3}));
  EXPECT_TRUE(FRACTION_LE({2, 4}, {1, 2}));
  EXPECT_FALSE(FRACTION_GT({1, 2}, {1, 2}));
  EXPECT_FALSE(FRACTION_LT({1, 2}, {1, 2}));
  // -7/2 is -3.5. An integer division that truncates to -3 would make this comparison false, so
  // the fractional part has to count.
  EXPECT_TRUE(FRACTION_LT_INT({-7, 2}, -3));
  EXPECT_TRUE(FRACTION_GT_INT({7, -2}, -4));
  EXPECT_TRUE(FRACTION_LE_INT({6, 2}, 3));
  EXPECT_FALSE(FRACTION_GT_INT({6, 2}, 3));
  // The operators are the same tests.
  const FRACTION half{1, 2};
  // The extra parentheses are needed: braces do not shield a comma from the preprocessor, which
  // would otherwise split the macro argument inside {3, 6}.
  EXPECT_TRUE((half == FRACTION{3, 6}));
  EXPECT_TRUE(half != 0);
  EXPECT_TRUE(half < 1 && half <= 1 && half > 0);
}

TEST(Fraction, OrderingAgreesWithRealsForRandomOperands) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int32_t> numerator(-50000, 50000), denominator(-50000, 50000);
  for (int trial = 0; trial < 20000; ++trial) {
    FRACTION a{numerator(random), denominator(random)};
    FRACTION b{numerator(random), denominator(random)};
    // A zero denominator gives an infinity or a NaN as the real value, outside what this
    // comparison with finite reals covers.
    if (a.DENOMINATOR == 0 || b.DENOMINATOR == 0) continue;
    const long double x = static_cast<long double>(a.NUMERATOR) / a.DENOMINATOR;
    const long double y = static_cast<long double>(b.NUMERATOR) / b.DENOMINATOR;
    // The difference of two distinct such fractions is at least 1/2.5e9, far
    // above long double rounding.
    ASSERT_EQ(FRACTION_LT(a, b), x < y) << a.NUMERATOR << "/" << a.DENOMINATOR;
    ASSERT_EQ(FRACTION_GT(a, b), x > y);
    ASSERT_EQ(FRACTION_LE(a, b), x <= y);
    // The integer division keeps k between -5 and 5, near the size of typical quotients, so both
    // outcomes of the comparison occur.
    const int32_t k = numerator(random) / 10000;
    ASSERT_EQ(FRACTION_LT_INT(a, k), x < k);
  }
}

TEST(Fraction, ArithmeticIsExactAndCanonical) {
  std::mt19937 random(5);
  // With parts up to 3000 a sum has at most 1.8e7 over 9e6, which fits easily. Undoing it
  // multiplies by up to 3000 again, about 5.4e10 before reduction, so the round trips below also
  // need intermediates wider than 32 bits.
  std::uniform_int_distribution<int32_t> part(-3000, 3000);
  for (int trial = 0; trial < 20000; ++trial) {
    const FRACTION a{part(random), part(random)};
    const FRACTION b{part(random), part(random)};
    if (a.DENOMINATOR == 0 || b.DENOMINATOR == 0) continue;
    const FRACTION sum = a + b, difference = a - b, product = a * b;
    ASSERT_TRUE(Canonical(sum) && Canonical(difference) && Canonical(product));
    ASSERT_TRUE(FRACTION_EQ(sum - b, a));
    ASSERT_TRUE(FRACTION_EQ(difference + b, a));
    // Dividing by zero gives 1/0, -1/0 or 0/1, from which multiplying by b cannot recover a.
    if (b.NUMERATOR != 0) {
      const FRACTION quotient = a / b;
      ASSERT_TRUE(Canonical(quotient));
      ASSERT_TRUE(FRACTION_EQ(quotient * b, a));
    }
    // The tolerance is absolute for products near zero and relative for large ones, as the factor
    // 1 + |product| changes over between them.
    ASSERT_NEAR(FRACTION_TO_REAL8(product), FRACTION_TO_REAL8(a) * FRACTION_TO_REAL8(b),
                1e-12 * (1 + std::fabs(FRACTION_TO_REAL8(product))));
  }
}

TEST(Fraction, ZeroDenominatorsAndIntegerAddition) {
  // The sign of the dividend decides which infinity results. A zero dividend gives 0/1 instead, in
  // line with how 0/0 is normalised.
  ExpectFraction(FRACTION_DIV({1, 2}, {0, 1}), 1, 0);
  ExpectFraction(FRACTION_DIV({-1, 2}, {0, 1}), -1, 0);
  ExpectFraction(FRACTION_DIV({0, 3}, {0, 1}), 0, 1);
  ExpectFraction(FRACTION_ADD_INT({1, 3}, 2), 7, 3);
  ExpectFraction(FRACTION_ADD_INT({2, 4}, 1), 6, 4);  // form of the input kept
  ExpectFraction(FRACTION_COPY({2, -4}), 2, -4);
  ExpectFraction(FRACTION_FROM_INT(-9), -9, 1);
  EXPECT_TRUE(std::isinf(FRACTION_TO_REAL8({1, 0})));
  EXPECT_TRUE(std::isnan(FRACTION_TO_REAL8({0, 0})));
  EXPECT_TRUE(isnanq(FRACTION_TO_REAL16({0, 0})));
}

TEST(Fraction, WideIntermediatesKeepResultsThatFit) {
  // The recorder has to exist before the arithmetic runs; the test ends by requiring that none of
  // these operations reported an overflow.
  const brunvel::testing::TraceRecorder trace;
  // 2^16 * 2^16 overflows 32 bits in the denominator before reduction.
  ExpectFraction(FRACTION_ADD({1, 65536}, {1, 65536}), 1, 32768);
  // 60000 · 50001 is 3000060000, above the 32-bit limit 2147483647, although the product reduces
  // to 1/1.
  ExpectFraction(FRACTION_MUL({60000, 50001}, {50001, 60000}), 1, 1);
  // Negating the denominator INT32_MIN gives 2^31, which 32 bits cannot hold. The two values are
  // about -1 and differ by only 2^-31, so neither wrapping nor single-precision rounding would
  // order them reliably.
  EXPECT_TRUE(FRACTION_LT({INT32_MAX, INT32_MIN}, {INT32_MAX - 1, INT32_MIN}));
  EXPECT_TRUE(trace.lines().empty());
}

TEST(Fraction, ResultsOutside32BitsAreReportedAndConvertToNaN) {
  // Six operations follow, each with a result that does not fit or an input that is NaN. Each must
  // leave one line, in call order, and the conversions to real must add none.
  const brunvel::testing::TraceRecorder trace;
  const FRACTION product = FRACTION_MUL({65536, 1}, {65536, 1});
  EXPECT_TRUE(std::isnan(FRACTION_TO_REAL8(product)));
  EXPECT_TRUE(std::isnan(FRACTION_TO_REAL8(FRACTION_ADD_INT({INT32_MAX, 1}, 1))));
  EXPECT_TRUE(std::isnan(FRACTION_TO_REAL8(FRACTION_NORMALISE({INT32_MIN, -1}))));
  EXPECT_TRUE(std::isnan(FRACTION_TO_REAL8(FRACTION_FROM_REAL8(3e9))));
  EXPECT_TRUE(std::isnan(FRACTION_TO_REAL8(FRACTION_FROM_REAL8(std::nan("")))));
  // Beyond 8 the 2^-28 grid needs more than 32 bits unless it reduces.
  EXPECT_TRUE(std::isnan(FRACTION_TO_REAL8(FRACTION_FROM_REAL8(9.123))));
  const auto lines = trace.lines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "Fraction 4294967296/1 does not fit in 32-bit integers; 0/0 is used");
  EXPECT_EQ(lines[2], "Fraction 2147483648/1 does not fit in 32-bit integers; 0/0 is used");
}

TEST(Fraction, RealsToFractions) {
  struct Case {
    double x;
    FRACTION out;
  };
  // 0.1, 0.3 and 1.0/7 have no exact binary form, yet the small fraction is expected, not a dyadic
  // neighbour. 1e-12 becomes 0/1, being far below half a grid step of 2^-28.
  const Case cases[] = {{2.5, {5, 2}},   {-0.75, {-3, 4}},  {3.0, {3, 1}},           {0.1, {1, 10}},
                        {0.3, {3, 10}},  {1.0 / 7, {1, 7}}, {-0.0, {0, 1}},          {0.0, {0, 1}},
                        {12.5, {25, 2}}, {1e-12, {0, 1}},   {-1e9, {-1000000000, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    ExpectFraction(FRACTION_FROM_REAL8(c.x), c.out.NUMERATOR, c.out.DENOMINATOR);
  }
  // No small fraction matches: the nearest multiple of 2^-28, over a power of
  // two that divides 2^28.
  for (const double x : {0.123, 7.0 / 3.0, -5.001}) {
    SCOPED_TRACE(x);
    const FRACTION f = FRACTION_FROM_REAL8(x);
    EXPECT_EQ((1 << 28) % f.DENOMINATOR, 0);
    // Rounding to the nearest multiple of 2^-28 is off by at most half a step, 2^-29 or about
    // 1.9e-9.
    EXPECT_LE(std::fabs(FRACTION_TO_REAL8(f) - x), std::ldexp(1.0, -29));
    // This matters for 7.0 / 3.0: unlike 1.0 / 7 above, it is expected to stay on the binary grid
    // and not be recognised as 7/3.
    EXPECT_FALSE(FRACTION_EQ(f, {7, 3}));
  }
}

TEST(Fraction, Powers) {
  EXPECT_EQ(FRACTION_POWER_REAL8(0.0, {0, 1}), 1.0);
  EXPECT_EQ(FRACTION_POWER_REAL8(4.0, {1, 2}), 2.0);
  EXPECT_EQ(FRACTION_POWER_REAL8(4.0, {3, 2}), 8.0);
  // The exponent -6/-4 equals 3/2, so the result must match the line above exactly.
  EXPECT_EQ(FRACTION_POWER_REAL8(4.0, {-6, -4}), 8.0);
  EXPECT_EQ(FRACTION_POWER_REAL8(2.0, {-1, 1}), 0.5);
  EXPECT_EQ(FRACTION_POWER_REAL8(3.0, {2, 1}), 9.0);
  EXPECT_NEAR(FRACTION_POWER_REAL8(8.0, {-1, 3}), 0.5, 1e-15);
  EXPECT_NEAR(FRACTION_POWER_REAL8(27.0, {2, 3}), 9.0, 1e-14);
  EXPECT_TRUE(std::isnan(FRACTION_POWER_REAL8(-4.0, {1, 2})));
  EXPECT_EQ(FRACTION_POWER_REAL8(0.5, {1, 0}), 0.0);  // 0.5^(+inf)

  EXPECT_TRUE(FRACTION_POWER_REAL16(4, {3, 2}) == 8);
  EXPECT_TRUE(FRACTION_POWER_REAL16(2, {-1, 1}) == static_cast<__float128>(0.5));
  // A cube root taken in double precision would be off by around 1e-16, so this bound holds only
  // if the whole computation runs in quadruple precision.
  EXPECT_TRUE(fabsq(FRACTION_POWER_REAL16(2, {1, 3}) - cbrtq(2)) < static_cast<__float128>(1e-32));
  EXPECT_TRUE(isnanq(FRACTION_POWER_REAL16(-4, {1, 2})));
}

}  // namespace
