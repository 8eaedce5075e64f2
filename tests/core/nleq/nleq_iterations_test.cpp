// The linear-algebra pieces of the solver's iterations against direct
// computations: condition codes, the regularised direction, the rank-one QR
// update, the scale update and the forward-difference Jacobian.
#include "core/nleq/nleq_iterations.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace NLEQ {
namespace {

using Matrix = std::vector<double>;  // n × n by columns

// Solves A x = b for a small dense A by Gaussian elimination with pivoting.
std::vector<double> DenseSolve(int n, Matrix a, std::vector<double> b) {
  for (int k = 0; k < n; ++k) {
    int pivot = k;
    for (int i = k + 1; i < n; ++i) {
      if (std::fabs(a[i + k * n]) > std::fabs(a[pivot + k * n])) pivot = i;
    }
    for (int j = 0; j < n; ++j) std::swap(a[k + j * n], a[pivot + j * n]);
    std::swap(b[k], b[pivot]);
    for (int i = k + 1; i < n; ++i) {
      const double m = a[i + k * n] / a[k + k * n];
      for (int j = k; j < n; ++j) a[i + j * n] -= m * a[k + j * n];
      b[i] -= m * b[k];
    }
  }
  std::vector<double> x(n);
  for (int i = n - 1; i >= 0; --i) {
    double sum = b[i];
    for (int j = i + 1; j < n; ++j) sum -= a[i + j * n] * x[j];
    x[i] = sum / a[i + i * n];
  }
  return x;
}

TEST(NleqIterations, ConditionCodesOfSingularAndIllConditionedFactors) {
  const double eps = DBL_EPSILON;
  std::vector<double> work(9);
  std::vector<int32_t> iwork(3);
  double rcond = -1.0;
  double mu = -1.0;
  int32_t code = -1;
  // Upper triangle by columns; R(2,2) is exactly zero.
  const Matrix singular = {2.0, 0.0, 0.0, 1.0, 0.0, 0.0, -3.0, 4.0, 5.0};
  NLEQCONDEST(3, singular.data(), 3, eps, rcond, work.data(), iwork.data(), code, mu);
  EXPECT_EQ(code, 2);
  EXPECT_EQ(rcond, 0.0);
  // Largest row sum 6 (2 + 1 + 3), largest column sum 12 (3 + 4 + 5).
  EXPECT_DOUBLE_EQ(mu, std::sqrt(3 * 100.0 * eps * 6.0 * 12.0));

  const Matrix nearlySingular = {1.0, 0.0, 1.0, 1e-12};
  NLEQCONDEST(2, nearlySingular.data(), 2, eps, rcond, work.data(), iwork.data(), code, mu);
  EXPECT_EQ(code, 1);
  EXPECT_LT(rcond, std::pow(eps, 2.0 / 3.0));
  EXPECT_GT(mu, 0.0);

  const Matrix wellConditioned = {2.0, 0.0, 1.0, 3.0};
  mu = -1.0;
  NLEQCONDEST(2, wellConditioned.data(), 2, eps, rcond, work.data(), iwork.data(), code, mu);
  EXPECT_EQ(code, 0);
  EXPECT_GT(rcond, 0.1);
  EXPECT_EQ(mu, -1.0);  // left alone
}

TEST(NleqIterations, RegularisedDirectionSolvesTheDampedNormalEquations) {
  const int n = 3;
  Matrix r = {2.0, 0.0, 0.0, 1.0, 0.0, 0.0, -3.0, 4.0, 5.0};  // singular upper triangle
  const Matrix original = r;
  const std::vector<double> dg = {0.3, 0.7, 0.2};
  const std::vector<double> qtf = {1.0, -2.0, 0.5};
  std::vector<double> d(n), sdiag(n), wrow(n);
  NLEQREGSOLVE(n, r.data(), n, dg.data(), qtf.data(), d.data(), sdiag.data(), wrow.data());

  Matrix normal(n * n, 0.0);
  std::vector<double> rhs(n, 0.0);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      for (int k = 0; k < n; ++k) normal[i + j * n] += original[k + i * n] * original[k + j * n];
      rhs[i] += original[j + i * n] * qtf[j];
    }
    normal[i + i * n] += dg[i] * dg[i];
  }
  const std::vector<double> expected = DenseSolve(n, normal, rhs);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(d[i], expected[i], 1e-12) << i;
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i <= j; ++i) EXPECT_EQ(r[i + j * n], original[i + j * n]);  // R kept
  }
}

TEST(NleqIterations, RankOneUpdateGivesTheFactorsOfTheUpdatedMatrix) {
  const int n = 3;
  // Q from a rotation product, R upper triangular.
  const double c = std::cos(0.4), s = std::sin(0.4);
  Matrix q = {c, s, 0.0, -s, c, 0.0, 0.0, 0.0, 1.0};
  Matrix r = {3.0, 0.0, 0.0, 1.0, 2.0, 0.0, -1.0, 0.5, 4.0};
  const std::vector<double> u = {0.5, -1.0, 2.0};
  const std::vector<double> v = {1.0, 0.25, -0.5};
  Matrix expected(n * n, 0.0);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      for (int k = 0; k < n; ++k) expected[i + j * n] += q[i + k * n] * r[k + j * n];
      expected[i + j * n] += u[i] * v[j];
    }
  }
  std::vector<double> w(n);
  NLEQQRUPDATE(q.data(), n, n, r.data(), n, u.data(), v.data(), w.data());
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      double qr = 0.0;
      double qtq = 0.0;
      for (int k = 0; k < n; ++k) {
        qr += q[i + k * n] * r[k + j * n];
        qtq += q[k + i * n] * q[k + j * n];
      }
      EXPECT_NEAR(qr, expected[i + j * n], 1e-13);
      EXPECT_NEAR(qtq, i == j ? 1.0 : 0.0, 1e-14);
      if (i > j) {
        EXPECT_EQ(r[i + j * n], 0.0);
      }
    }
  }
}

TEST(NleqIterations, ScalesFromColumnNormsNeverDecreaseAfterTheFirstIteration) {
  const Matrix a = {3.0, 4.0, 0.0, 0.0};  // columns of norm 5 and 0
  std::vector<double> scales = {7.0, 7.0};
  NLEQCOLSCALE(2, a.data(), 2, scales.data(), DBL_EPSILON, 0);
  EXPECT_EQ(scales, (std::vector<double>{7.0, 7.0}));
  NLEQCOLSCALE(2, a.data(), 2, scales.data(), DBL_EPSILON, 1);
  EXPECT_EQ(scales, (std::vector<double>{5.0, 1.0}));
  const Matrix b = {0.0, 2.0, 0.0, 0.5};
  NLEQCOLSCALE(2, b.data(), 2, scales.data(), DBL_EPSILON, 2);
  EXPECT_EQ(scales, (std::vector<double>{5.0, 1.0}));
}

TEST(NleqIterations, ForwardDifferenceStepsFollowTheVariable) {
  NleqSettings settings;
  settings.n = 2;
  settings.eps = DBL_EPSILON;
  std::vector<double> x = {0.0, 1e6};
  std::vector<double> steps;
  const NleqResidual residual = [&](double* xx, double* f, int32_t, int32_t flag) {
    if (flag > 0) steps.push_back(xx[flag - 1] - (flag == 1 ? 0.0 : 1e6));
    f[0] = xx[0] * xx[0] + 3.0 * xx[1];
    f[1] = 2.0 * xx[0];
  };
  const NleqJacobian none;
  std::vector<double> fc(2), w(2);
  residual(x.data(), fc.data(), 2, 0);
  Matrix a(4);
  NLEQJACOBIAN(settings, x.data(), fc.data(), w.data(), NleqCallbacks{none, residual}, a.data(), 2);
  const double h = std::sqrt(DBL_EPSILON);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_DOUBLE_EQ(steps[0], h);
  EXPECT_NEAR(steps[1] / (h * (1e6 + 1.0)), 1.0, 1e-9);
  EXPECT_EQ(x, (std::vector<double>{0.0, 1e6}));  // restored
  EXPECT_NEAR(a[0], 0.0, 1e-7);
  EXPECT_NEAR(a[1], 2.0, 1e-7);
  EXPECT_NEAR(a[2], 3.0, 1e-6);
  EXPECT_NEAR(a[3], 0.0, 1e-7);
}

}  // namespace
}  // namespace NLEQ
