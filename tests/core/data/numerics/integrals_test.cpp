// Integrals of tabulated data and divided differences, against the rules
// worked by hand and against analytic integrals.
#include "core/data/numerics/integrals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

double Simpson(const std::vector<double>& x, const std::vector<double>& y) {
  double result = -1;
  INTEGRATE_SIMPSON(static_cast<int32_t>(x.size()), x.data(), y.data(), result);
  return result;
}

std::vector<double> Fourth(const std::vector<double>& x) {
  std::vector<double> y;
  for (double v : x) y.push_back(v * v * v * v);
  return y;
}

TEST(IntegrateSimpson, FewerThanTwoPointsGiveZero) {
  const double x[] = {1.0}, y[] = {5.0};
  for (const int32_t n : {1, 0, -3}) {
    double result = -1;
    INTEGRATE_SIMPSON(n, x, y, result);
    EXPECT_EQ(result, 0.0);
    INTEGRATE_SIMPSON_PRODUCT(n, x, y, result);
    EXPECT_EQ(result, 0.0);
  }
}

// y = x^4 on unit steps tells the rules apart. Hand values:
// 3/8 over [0,3] = 3/8 (0 + 3 + 48 + 81) = 49.5;  1/3 over [0,2] = (4 + 16)/3;
// trapezoid over [3,4] = (81 + 256)/2;  1/3 over [3,5] = (81 + 1024 + 625)/3;
// 3/8 over [3,6] = 3/8 (81 + 768 + 1875 + 1296).
TEST(IntegrateSimpson, RuleChoiceOnEqualSteps) {
  struct Case {
    int points;
    double expected;
  };
  const Case cases[] = {{2, 0.5},          {3, 20.0 / 3.0},          {4, 49.5},
                        {5, 49.5 + 168.5}, {6, 49.5 + 1730.0 / 3.0}, {7, 49.5 + 1507.5}};
  for (const Case& c : cases) {
    std::vector<double> x;
    for (int i = 0; i < c.points; ++i) x.push_back(i);
    EXPECT_DOUBLE_EQ(Simpson(x, Fourth(x)), c.expected) << c.points << " points";
  }
  // Steps (1, 1, 2, 2): two 1/3 rules, (4 + 16)/3 and 2·2/6 (16 + 1024 + 1296).
  const std::vector<double> x{0, 1, 2, 4, 6};
  EXPECT_DOUBLE_EQ(Simpson(x, Fourth(x)), 20.0 / 3.0 + 4.0 / 6.0 * 2336.0);
}

TEST(IntegrateSimpson, WorkedExamples) {
  const std::vector<double> x{0, 1, 2, 3}, y{0, 1, 4, 9};
  EXPECT_EQ(Simpson(x, y), 9.0);
  double moment = 0;
  INTEGRATE_SIMPSON_PRODUCT(4, x.data(), y.data(), moment);
  EXPECT_EQ(moment, 20.25);

  // 0.2 - 0.1 and 0.3 - 0.2 differ by rounding: two trapezoids, not the 1/3
  // rule (which would give 0.2/6 · 23).
  const std::vector<double> uneven{0.1, 0.2, 0.3}, values{1, 5, 2};
  EXPECT_NEAR(Simpson(uneven, values), 0.6 / 2 + 0.7 / 2, 1e-15);
}

// Simpson's rules integrate cubics exactly; with equal steps the trapezoid is
// only used when the step count leaves one over (3m + 1 steps), so every other
// count must be exact. Grids of dyadic numbers keep the steps exactly equal.
TEST(IntegrateSimpson, ExactForCubics) {
  std::mt19937 random(21);
  std::uniform_real_distribution<double> coefficient(-2.0, 2.0);
  std::uniform_int_distribution<int> points(3, 60), start(-64, 64), stepPower(-6, 0);
  for (int trial = 0; trial < 200; ++trial) {
    const int n = points(random);
    if ((n - 1) % 3 == 1) continue;
    const double c0 = coefficient(random), c1 = coefficient(random), c2 = coefficient(random), c3 = coefficient(random);
    const double h = std::ldexp(1.0, stepPower(random));
    const double a = start(random) / 8.0;
    std::vector<double> x, y, xy;
    for (int i = 0; i < n; ++i) {
      const double t = a + i * h;
      x.push_back(t);
      y.push_back(((c3 * t + c2) * t + c1) * t + c0);
    }
    const double b = x.back();
    const auto antiderivative = [&](double t) { return ((c3 / 4 * t + c2 / 3) * t + c1 / 2) * t * t + c0 * t; };
    const double exact = antiderivative(b) - antiderivative(a);
    EXPECT_NEAR(Simpson(x, y), exact, 1e-11 * (1 + std::fabs(exact))) << n << " points, step " << h;
    // x times a quadratic is a cubic too.
    std::vector<double> quadratic;
    for (double t : x) quadratic.push_back((c2 * t + c1) * t + c0);
    double moment = 0;
    INTEGRATE_SIMPSON_PRODUCT(n, x.data(), quadratic.data(), moment);
    const auto momentAntiderivative = [&](double t) { return ((c2 / 4 * t + c1 / 3) * t + c0 / 2) * t * t; };
    const double exactMoment = momentAntiderivative(b) - momentAntiderivative(a);
    EXPECT_NEAR(moment, exactMoment, 1e-11 * (1 + std::fabs(exactMoment)));
  }
}

TEST(IntegrateSimpson, RepeatedRadiiAtTheEndNeverReadPastTheData) {
  // Steps (1, 0, 0): the zero steps may only take rules whose points exist.
  // The value after the data is a trap that would poison the sum.
  const double x[] = {0, 1, 1, 1, std::numeric_limits<double>::quiet_NaN()};
  const double y[] = {1, 3, 3, 3, std::numeric_limits<double>::quiet_NaN()};
  double result = 0;
  INTEGRATE_SIMPSON(4, x, y, result);
  EXPECT_EQ(result, 2.0);
}

TEST(DividedDifferences, WorkedExamples) {
  double v[6] = {-1, -1, -1, -1, -1, -1};
  const brunvel::ArrayView<double, 1> view(v, brunvel::Dim{1, 6});
  double s[2] = {};
  {
    const int32_t k[] = {1, 5};
    const double y[] = {0, 8};
    DIVIDED_DIFFERENCES(1, k, y, view, s);
    EXPECT_EQ(s[0], 2.0);
    EXPECT_EQ(std::vector<double>(v, v + 6), (std::vector<double>{0, 2, 4, 6, 8, -1}));
  }
  {
    const int32_t k[] = {1, 3, 4};
    const double y[] = {0, 2, 5};
    DIVIDED_DIFFERENCES(2, k, y, view, s);
    EXPECT_EQ(s[0], 1.0);
    EXPECT_EQ(s[1], 3.0);
    EXPECT_EQ(std::vector<double>(v, v + 4), (std::vector<double>{0, 1, 2, 5}));
  }
}

TEST(DividedDifferences, CarriedStartValuesAndDegenerateCounts) {
  double v[8] = {};
  const brunvel::ArrayView<double, 1> view(v, brunvel::Dim{0, 7});
  double s[3] = {};
  // Positions 2..6 by the first interval (slope 1); the second runs backwards
  // and writes nothing; the third starts from what v(4) holds (2, not 100)
  // with slope (10 - 100)/3, and the last knot is set exactly.
  const int32_t k[] = {2, 6, 4, 7};
  const double y[] = {0, 4, 100, 10};
  DIVIDED_DIFFERENCES(3, k, y, view, s);
  EXPECT_EQ(std::vector<double>(v, v + 8), (std::vector<double>{0, 0, 0, 1, 2, -28, -58, 10}));
  EXPECT_EQ(s[1], -48.0);

  const int32_t single[] = {3};
  const double value[] = {9};
  DIVIDED_DIFFERENCES(0, single, value, view, s);
  EXPECT_EQ(v[3], 9.0);
}

}  // namespace
