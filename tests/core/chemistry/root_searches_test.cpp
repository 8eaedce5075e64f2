// The bracketed polynomial root search and the two-component Newton solve.
#include "core/chemistry/root_searches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace EQUILIBRIUMSOLVERS;

double Root(std::vector<double> coef, double K, double lo, double hi, double guess) {
  double x = -1.0;
  ROOTBRACKETSEARCH(static_cast<int32_t>(coef.size()) - 1, coef.data(), K, lo, hi, guess, x);
  return x;
}

TEST(RootBracketSearch, FindsRootsOfFactoredPolynomials) {
  // (x − 0.3)(x + 2)(x − 5) = x³ − 3.3x² − 9.1x + 3 (K = 1).
  EXPECT_NEAR(Root({3.0, -9.1, -3.3, 1.0}, 1.0, 0.0, 1.0, 0.9), 0.3, 1e-14);
  EXPECT_NEAR(Root({3.0, -9.1, -3.3, 1.0}, 1.0, 4.0, 7.0, -1.0), 5.0, 1e-13);
  // With a scale: f(x) = c0 + c1·x + c2·K·x² = (2x − 1)(x + 3) = 2x² + 5x − 3, K = 4: c2 = 0.5.
  EXPECT_NEAR(Root({-3.0, 5.0, 0.5}, 4.0, 0.0, 2.0, 0.0), 0.5, 1e-15);
  // Degree 1: −COEF(0)/COEF(1).
  EXPECT_NEAR(Root({-1.5, 3.0}, 7.0, 0.0, 1.0, 0.2), 0.5, 1e-16);
  // A bracket given high to low works the same.
  EXPECT_NEAR(Root({3.0, -9.1, -3.3, 1.0}, 1.0, 1.0, 0.0, 0.5), 0.3, 1e-14);
}

TEST(RootBracketSearch, EndsAndBracketsWithoutASignChange) {
  EXPECT_EQ(Root({-2.0, 4.0}, 1.0, 0.5, 3.0, 1.0), 0.5);   // f(XLO) = 0
  EXPECT_EQ(Root({-2.0, 4.0}, 1.0, -3.0, 0.5, 1.0), 0.5);  // f(XHI) = 0
  EXPECT_EQ(Root({1.0, 1.0}, 1.0, 0.0, 1.0, 0.5), kNoRootInBracket);
  EXPECT_EQ(Root({1.0, 0.0, 1.0}, 1.0, -1.0, 1.0, 0.0), kNoRootInBracket);
}

TEST(RootBracketSearch, OverflowingValuesAreBisectedAndTheRootStillFound) {
  // x − 0.5 + 1e-300·x^60·K^59 with K = 1e10: huge near the top of the bracket.
  std::vector<double> coef(61, 0.0);
  coef[0] = -0.5;
  coef[1] = 1.0;
  coef[60] = 1e-300;
  const double x = Root(coef, 1e10, 0.0, 1.0, 0.99);
  double f = -0.5 + x + 1e-300 * std::pow(1e10 * x, 59) * x;
  EXPECT_NEAR(f, 0.0, 1e-10);
  EXPECT_GT(x, 0.0);
  EXPECT_LT(x, 0.5);
}

TEST(RootBracketSearch, StagnatingSearchEndsByBisection) {
  // A flat cubic root: (x − 0.25)³ makes Newton converge slowly; the search
  // still ends inside the bracket near the root.
  const double x = Root({-0.015625, 0.1875, -0.75, 1.0}, 1.0, 0.0, 1.0, 0.0);
  EXPECT_NEAR(x, 0.25, 1e-5);
}

// Conservation residuals of the two-component scheme for a solution.
void ExpectConserved(const double T[2], double K1, double K2, double KH, double X, double Y) {
  const double v = 1.0 - K1 * X, u = 1.0 - K2 * Y;
  EXPECT_NEAR(X / (v * v) + T[1] - Y / (KH * X), T[0], 1e-9 * T[0]);
  EXPECT_NEAR(Y / (u * u) + Y / (KH * X), T[1], 1e-9 * T[1]);
}

TEST(TwoCompNewton, ResultsSatisfyBothConservationEquations) {
  struct Case {
    double T1, T2, K1, K2, KH;
  };
  for (const Case& c : {Case{1e-5, 4e-6, 1e4, 2e4, 1e6}, Case{3e-6, 2e-6, 5e4, 1e3, 3e5},
                        Case{2e-5, 1e-5, 1e3, 1e3, 1e7}}) {
    const double T[2] = {c.T1, c.T2};
    const double K[2] = {c.K1, c.K2};
    double X = 0.0, Y = 0.0;
    int32_t iter = 0;
    TWOCOMPNEWTON(T, K, c.KH, X, Y, iter);
    ASSERT_GT(iter, 0);
    ASSERT_LE(iter, kTwoCompMaxIterations);
    EXPECT_GE(X, 0.0);
    EXPECT_LE(X, c.T1);
    EXPECT_GE(Y, 0.0);
    EXPECT_LE(Y, c.T2);
    ExpectConserved(T, c.K1, c.K2, c.KH, X, Y);
  }
}

TEST(TwoCompNewton, StartsFromTheGivenValuesOrItsOwnAndReportsFailures) {
  const double T[2] = {1e-5, 4e-6};
  const double K[2] = {1e4, 2e4};
  // Starting at the solution converges at once.
  double X = 0.0, Y = 0.0;
  int32_t iter = 0;
  TWOCOMPNEWTON(T, K, 1e6, X, Y, iter);
  int32_t again = 0;
  TWOCOMPNEWTON(T, K, 1e6, X, Y, again);
  EXPECT_EQ(again, 1);
  EXPECT_LT(again, iter);

  // A negative total is outside the physical range: negative count.
  const double negative[2] = {-1e-5, 4e-6};
  X = Y = 0.0;
  TWOCOMPNEWTON(negative, K, 1e6, X, Y, iter);
  EXPECT_LT(iter, 0);

  // A singular system (KH = 0 makes every term infinite) ends with 101 at a finite iterate.
  X = 1e-6;
  Y = 1e-6;
  TWOCOMPNEWTON(T, K, 0.0, X, Y, iter);
  EXPECT_EQ(std::abs(iter), kTwoCompMaxIterations + 1);
  EXPECT_TRUE(std::isfinite(X) && std::isfinite(Y));
}

}  // namespace
