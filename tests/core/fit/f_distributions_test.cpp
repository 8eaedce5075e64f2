// The F and beta distributions against published F-table values, closed forms
// of the incomplete beta function and an independent long-double reference.
#include "core/fit/f_distributions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace FDISTRIBUTIONS;

// Reference I_x(a, b) in long double by the continued fraction of the
// incomplete beta function (modified Lentz), on the side where it converges fast.
long double ReferenceBetaI(long double x, long double a, long double b) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  if (x > (a + 1) / (a + b + 2)) return 1 - ReferenceBetaI(1 - x, b, a);
  const long double tiny = 1e-300L;
  long double c = 1;
  long double d = 1 - (a + b) * x / (a + 1);
  if (std::fabs(d) < tiny) d = tiny;
  d = 1 / d;
  long double fraction = d;
  for (int m = 1; m <= 100000; ++m) {
    const long double even = m * (b - m) * x / ((a + 2 * m - 1) * (a + 2 * m));
    d = 1 + even * d;
    c = 1 + even / c;
    d = 1 / d;
    fraction *= d * c;
    const long double odd = -(a + m) * (a + b + m) * x / ((a + 2 * m) * (a + 2 * m + 1));
    d = 1 + odd * d;
    c = 1 + odd / c;
    d = 1 / d;
    const long double step = d * c;
    fraction *= step;
    if (std::fabs(step - 1) < 1e-19L) break;
  }
  const long double front =
      std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log1p(-x));
  return front * fraction / a;
}

// Reference F quantile: x ~ Beta(n/2, m/2) gives F = n(1 - x)/(m x); the beta
// quantile at 1 - p is found by bisection.
double ReferenceFQuantile(int m, int n, double p) {
  long double lo = 0;
  long double hi = 1;
  for (int i = 0; i < 200; ++i) {
    const long double mid = (lo + hi) / 2;
    if (ReferenceBetaI(mid, n / 2.0L, m / 2.0L) < 1 - static_cast<long double>(p))
      lo = mid;
    else
      hi = mid;
  }
  const long double x = (lo + hi) / 2;
  return static_cast<double>((1 - x) * n / (x * m));
}

std::vector<std::string> theLines;
void Collect(const std::string& line) { theLines.push_back(line); }

class FDistributions : public ::testing::Test {
 protected:
  void SetUp() override {
    theLines.clear();
    FDistributionMessageSinkSet(&Collect);
  }
  void TearDown() override { FDistributionMessageSinkSet(nullptr); }
};

TEST_F(FDistributions, FInvMatchesPublishedCriticalValues) {
  struct Case {
    int m, n;
    double p, published;
  };
  // F tables (95 % and 99 %), the values given to four or five figures.
  const Case cases[] = {
      {1, 10, 0.95, 4.9646},  {5, 20, 0.95, 2.7109},  {2, 30, 0.99, 5.3904}, {1, 1, 0.95, 161.45},
      {2, 10, 0.95, 4.1028},  {10, 2, 0.95, 19.396},  {3, 10, 0.95, 3.7083}, {10, 1, 0.95, 241.88},
      {20, 100, 0.95, 1.6764}, {4, 12, 0.99, 5.4120}, {6, 8, 0.99, 6.3707},  {1, 5, 0.99, 16.258},
      {3, 60, 0.95, 2.7581},  {8, 1, 0.99, 5981.1},   {12, 24, 0.95, 2.1834}, {1, 2, 0.95, 18.513},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(FINV(c.m, c.n, c.p), c.published, 1e-4 * c.published) << c.m << ", " << c.n << " at " << c.p;
  EXPECT_TRUE(theLines.empty());
}

// Exact while both beta parameters stay at or below 60 (degrees of freedom up
// to 120); with one of them above 60 the asymptotic forms are good to 1e-3.
TEST_F(FDistributions, FInvAgreesWithTheReference) {
  const int small[] = {1, 2, 3, 4, 5, 7, 10, 17, 30, 47, 60, 99, 120};
  for (double p : {0.5, 0.9, 0.95, 0.99})
    for (int m : small)
      for (int n : small) {
        const double reference = ReferenceFQuantile(m, n, p);
        EXPECT_NEAR(FINV(m, n, p), reference, 1e-6 * reference) << m << ", " << n << " at " << p;
      }
  for (double p : {0.9, 0.95, 0.99})
    for (int m : {1, 3, 8, 40, 120})
      for (int n : {121, 150, 400, 1000, 5000}) {
        const double reference = ReferenceFQuantile(m, n, p);
        EXPECT_NEAR(FINV(m, n, p), reference, 1e-3 * reference) << m << ", " << n << " at " << p;
        const double swapped = ReferenceFQuantile(n, m, p);
        EXPECT_NEAR(FINV(n, m, p), swapped, 1e-3 * swapped) << n << ", " << m << " at " << p;
      }
}

// With both beta parameters above 60, ln B(a, b) is Stirling's form with its
// first correction term; the quantile keeps the accuracy of the smaller ones.
TEST_F(FDistributions, FInvWithBothDegreesOfFreedomAbove120) {
  for (double p : {0.9, 0.95, 0.99})
    for (int m : {121, 500, 5000})
      for (int n : {121, 400, 5000}) {
        const double reference = ReferenceFQuantile(m, n, p);
        EXPECT_NEAR(FINV(m, n, p), reference, 1e-4 * reference) << m << ", " << n << " at " << p;
      }
  EXPECT_NEAR(FINV(40000, 40000, 0.95), ReferenceFQuantile(40000, 40000, 0.95), 1e-4);
}

// As the denominator degrees of freedom grow, m F(m, n) tends to chi-square(m).
TEST_F(FDistributions, LargeDenominatorTendsToChiSquareOverNu) {
  struct Case {
    int m;
    double p, chiSquare;
  };
  const Case cases[] = {{1, 0.95, 3.841459}, {5, 0.95, 11.070498}, {10, 0.99, 23.209251}, {3, 0.9, 6.251389}};
  for (const Case& c : cases) EXPECT_NEAR(FINV(c.m, 200000, c.p), c.chiSquare / c.m, 1e-3 * c.chiSquare / c.m);
}

TEST_F(FDistributions, FInvEdgesAndErrors) {
  EXPECT_EQ(FINV(3, 4, 0.0), 0.0);
  EXPECT_TRUE(theLines.empty());
  EXPECT_EQ(FINV(3, 4, 1.0), -1.0);
  EXPECT_EQ(FINV(3, 4, -0.2), -1.0);
  EXPECT_EQ(FINV(0, 5, 0.95), -1.0);
  EXPECT_EQ(FINV(5, -2, 0.95), -1.0);
  EXPECT_EQ(theLines, (std::vector<std::string>{" ERROR: PROBABILITY P IS OUT OF RANGE",
                                                 " ERROR: PROBABILITY P IS OUT OF RANGE",
                                                 " ERROR: A PARAMETER VALUES (M OR N) IS NEGATIVE",
                                                 " ERROR: A PARAMETER VALUES (M OR N) IS NEGATIVE"}));
}

TEST_F(FDistributions, IncompleteBetaKnownValues) {
  for (double a : {1.0, 7.0, 60.0}) EXPECT_NEAR(BETAI(0.5, a, a), 0.5, 1e-12) << a;
  for (double a : {0.5, 2.5, 23.5}) EXPECT_NEAR(BETAI(0.5, a, a), 0.5, 1e-9) << a;
  for (double b : {0.5, 1.0, 1.5, 4.0, 12.5, 40.0})
    for (double x : {0.01, 0.3, 0.5, 0.77, 0.95})
      EXPECT_NEAR(BETAI(x, 1.0, b), 1.0 - std::pow(1.0 - x, b), b == std::trunc(b) ? 1e-12 : 1e-9) << b << " at " << x;
  EXPECT_NEAR(BETAI(0.3, 2.0, 3.0), 0.3483, 1e-12);
  // For integer a, b: I_x(a, b) = sum over j = a .. a + b - 1 of C(a+b-1, j) x^j (1-x)^(a+b-1-j).
  for (int a : {1, 2, 5, 9})
    for (int b : {1, 3, 6, 11})
      for (double x : {0.05, 0.4, 0.85}) {
        const int n = a + b - 1;
        double sum = 0.0;
        for (int j = a; j <= n; ++j)
          sum += std::exp(std::lgamma(n + 1.0) - std::lgamma(j + 1.0) - std::lgamma(n - j + 1.0)) * std::pow(x, j) *
                 std::pow(1.0 - x, n - j);
        EXPECT_NEAR(BETAI(x, a, b), sum, 1e-12) << a << ", " << b << " at " << x;
      }
  // A half-integer second parameter adds a series cut where its terms fall
  // below single-precision epsilon, which leaves relative errors near 1e-8.
  for (double a : {0.5, 1.5, 3.5, 20.5, 59.5})
    for (double b : {0.5, 2.5, 8.0, 31.5})
      for (double x : {1e-9, 0.02, 0.35, 0.6, 0.99}) {
        const double reference = static_cast<double>(ReferenceBetaI(x, a, b));
        EXPECT_NEAR(BETAI(x, a, b), reference, 1e-7 * reference + 1e-9) << a << ", " << b << " at " << x;
      }
}

TEST_F(FDistributions, LnBetaAndDensity) {
  const auto lnBeta = [](double a, double b) { return std::lgamma(a) + std::lgamma(b) - std::lgamma(a + b); };
  for (double a : {0.5, 1.0, 2.5, 3.0, 17.5, 60.0})
    for (double b : {0.5, 1.0, 3.0, 44.5}) EXPECT_NEAR(LNBETA(a, b), lnBeta(a, b), 1e-11) << a << ", " << b;
  EXPECT_NEAR(LNBETA(70.5, 3.0), lnBeta(70.5, 3.0), 1e-4);
  for (double a : {61.0, 200.5, 2500.0})
    for (double b : {0.5, 2.0, 30.5, 60.0}) EXPECT_NEAR(LNBETA(a, b), lnBeta(a, b), 1e-3) << a << ", " << b;
  // Both above 60: Stirling's form with its first correction term.
  for (double a : {61.0, 200.5, 2500.0})
    for (double b : {80.0, 1500.5}) EXPECT_NEAR(LNBETA(a, b), lnBeta(a, b), 1e-6) << a << ", " << b;
  for (double a : {0.5, 2.0, 12.5, 90.5, 700.0})
    for (double b : {0.5, 1.0, 7.5, 60.0})
      for (double x : {0.1, 0.45, 0.9}) {
        const double exact = std::exp((a - 1) * std::log(x) + (b - 1) * std::log1p(-x) - lnBeta(a, b));
        const double tolerance = std::max(a, b) > 60 ? 1e-3 : 1e-11;
        EXPECT_NEAR(BETADENSITY(x, a, b), exact, tolerance * exact) << a << ", " << b << " at " << x;
      }
}

TEST_F(FDistributions, BetaInverseAndItsFailure) {
  for (double q : {0.01, 0.5, 0.95}) {
    long double lo = 0;
    long double hi = 1;
    for (int i = 0; i < 200; ++i) (ReferenceBetaI((lo + hi) / 2, 4.5L, 2.0L) < q ? lo : hi) = (lo + hi) / 2;
    const double exact = static_cast<double>(lo);
    EXPECT_NEAR(BINV(4.5, 2.0, 0.97 * exact, q), exact, 1e-10) << q;
  }
  EXPECT_EQ(BINV(2.0, 3.0, 0.0, 0.5), 0.0);
  EXPECT_TRUE(theLines.empty());
  // Far from the answer the series leaves (0, 1).
  EXPECT_EQ(BINV(4.5, 2.0, 0.5, 0.95), -1.0);
  EXPECT_EQ(theLines, std::vector<std::string>{" SERIES IN BINV DIVERGES"});
}

TEST_F(FDistributions, ApproximationsAndPaulson) {
  EXPECT_NEAR(NORMALQUANTILE(0.975), 1.96039, 1e-5);
  EXPECT_NEAR(NORMALQUANTILE(0.025), -1.96039, 1e-5);
  for (double p : {0.6, 0.9, 0.99, 0.9999}) EXPECT_NEAR(NORMALQUANTILE(p), -NORMALQUANTILE(1 - p), 1e-12);
  EXPECT_NEAR(FINVPAULSON(5, 20, 0.95), 2.7329, 1e-4);
  EXPECT_NEAR(FINVPAULSON(4, 100, 0.95), 2.455, 1e-3);
  EXPECT_NEAR(FINVPAULSON(4, 1000, 0.55), 1.00003, 1e-5);
  EXPECT_EQ(FINVPAULSON(4, 10, 0.5), 0.0);
  EXPECT_EQ(FINVPAULSON(0, 10, 0.95), 0.0);
  double r1 = 0.0;
  double r2 = 0.0;
  FTARGETNONLIN(3, 50, 0.95, r1, r2);
  EXPECT_NEAR(r1, 1.1781, 1e-4);
  EXPECT_NEAR(r2, 1.6240, 1e-4);
  EXPECT_TRUE(theLines.empty());
}

// Paulson's deviate is bounded for a denominator of 1 or 2, so a confidence
// beyond that bound has no answer: the search ends with +infinity.
TEST_F(FDistributions, PaulsonUnreachableTargetIsInfinite) {
  EXPECT_TRUE(std::isinf(FINVPAULSON(1, 1, 0.99)));
  EXPECT_TRUE(std::isinf(FINVPAULSON(3, 2, 0.999)));
  EXPECT_TRUE(std::isfinite(FINVPAULSON(1, 1, 0.9)));
  double r1 = 0.0;
  double r2 = 0.0;
  FTARGETNONLIN(1, 2, 0.99, r1, r2);
  EXPECT_TRUE(std::isinf(r1));
  EXPECT_TRUE(std::isinf(r2));
}

}  // namespace
