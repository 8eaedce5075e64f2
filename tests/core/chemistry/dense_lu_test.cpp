// The dense LU pair: pivot and determinant rules on small cases, and the
// residual A·x − b on random systems.
#include "core/chemistry/dense_lu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace EQUILIBRIUMSOLVERS;

// Column-major storage from rows as written.
std::vector<double> FromRows(int32_t n, std::initializer_list<double> rows) {
  std::vector<double> a(static_cast<size_t>(n * n));
  int32_t k = 0;
  for (double v : rows) {
    // Entry k as written is in row k / n and column k % n. In a 2 × 2 matrix the second number, k
    // = 1, goes to index 2.
    a[static_cast<size_t>((k % n) * n + k / n)] = v;
    ++k;
  }
  return a;
}

TEST(DenseLu, OrderOneDividesByTheElement) {
  double a = 4.0, b = 2.0, det = 0.0;
  int32_t ipvt = 0;
  const int32_t n = 1;
  LUDECOMPOSE(n, &a, &ipvt, det);
  LUBACKSUBST(n, &a, &ipvt, &b);
  EXPECT_EQ(det, 4.0);
  // For order 1 the sole entry of ipvt is the sign entry, +1 without an exchange.
  EXPECT_EQ(ipvt, 1);
  EXPECT_EQ(b, 0.5);
}

TEST(DenseLu, ExchangeChangesTheSignOfTheDeterminant) {
  std::vector<double> a = FromRows(2, {0, 1, 1, 0});
  int32_t ipvt[2];
  double det = 0.0;
  LUDECOMPOSE(2, a.data(), ipvt, det);
  // Pivot rows are counted from 1, and the last entry holds the sign of the exchanges instead of a
  // row.
  EXPECT_EQ(ipvt[0], 2);
  EXPECT_EQ(ipvt[1], -1);
  EXPECT_EQ(det, -1.0);
}

TEST(DenseLu, EqualPivotsKeepTheUpperRow) {
  std::vector<double> a = FromRows(2, {2, 1, -2, 3});
  int32_t ipvt[2];
  double det = 0.0;
  LUDECOMPOSE(2, a.data(), ipvt, det);
  // 2 and −2 tie in magnitude, and a row moves up only for a strictly larger pivot. Elimination
  // gives 3 + 1 = 4 below, so the determinant is 2 · 4 = 8.
  EXPECT_EQ(ipvt[0], 1);
  EXPECT_EQ(ipvt[1], 1);
  EXPECT_DOUBLE_EQ(det, 8.0);
}

TEST(DenseLu, ZeroColumnGivesZeroDeterminantAndFinishes) {
  std::vector<double> a = FromRows(3, {0, 1, 2, 0, 3, 4, 0, 5, 7});
  int32_t ipvt[3];
  // Starts at 1.0 so that the 0.0 expected below must have been written.
  double det = 1.0;
  LUDECOMPOSE(3, a.data(), ipvt, det);
  EXPECT_EQ(det, 0.0);
  // The remaining 2 × 2 block (3 4 / 5 7) was still eliminated: pivot 5 moved up.
  EXPECT_EQ(ipvt[1], 3);
}

TEST(DenseLu, TwoExchangesSolveAndGiveEvenSign) {
  // Column 1 pivots on row 3, column 2 on the row then in position 3.
  std::vector<double> a = FromRows(3, {1, 2, 3, 2, 1, 1, 4, 1, 7});
  int32_t ipvt[3];
  double det = 0.0;
  LUDECOMPOSE(3, a.data(), ipvt, det);
  EXPECT_EQ(ipvt[0], 3);
  // Two exchanges cancel in the sign. The pivots 4, 1.75 and about −2.857 multiply to −20.
  EXPECT_EQ(ipvt[2], 1);
  // det by cofactors: 1(7−1) − 2(14−4) + 3(2−4) = −20
  EXPECT_NEAR(det, -20.0, 1e-12);
  double b[3] = {6, 4, 12};  // x = (1, 1, 1)
  LUBACKSUBST(3, a.data(), ipvt, b);
  for (double x : b) EXPECT_NEAR(x, 1.0, 1e-14);
}

TEST(DenseLu, RandomSystemsHaveSmallResiduals) {
  // A fixed seed makes every run solve the same systems.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int32_t n = 1; n <= 12; ++n) {
    std::vector<double> a(static_cast<size_t>(n * n)), b(static_cast<size_t>(n));
    for (double& v : a) v = u(rng);
    for (double& v : b) v = u(rng);
    // Factorisation and back substitution overwrite their arguments, so they work on copies; the
    // residual needs the original A and b.
    std::vector<double> lu = a, x = b;
    std::vector<int32_t> ipvt(static_cast<size_t>(n));
    double det = 0.0;
    LUDECOMPOSE(n, lu.data(), ipvt.data(), det);
    // A nearly singular matrix could exceed the residual bound without any error in the solver, so
    // such a draw stops the test here.
    ASSERT_GT(std::fabs(det), 1e-12);
    LUBACKSUBST(n, lu.data(), ipvt.data(), x.data());
    for (int32_t i = 0; i < n; ++i) {
      // Starts at −b and adds row i of A times x, with the column index j scaled by n as the
      // storage requires.
      double r = -b[static_cast<size_t>(i)];
      for (int32_t j = 0; j < n; ++j) r += a[static_cast<size_t>(j * n + i)] * x[static_cast<size_t>(j)];
      EXPECT_NEAR(r, 0.0, 1e-11) << "order " << n;
    }
  }
}

}  // namespace
