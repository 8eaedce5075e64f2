// The forward-difference Jacobian: its columns, its steps, its progress text,
// its stop, and the backward column beside a limit.
#include "core/fit/fd_jacobian.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/data/records/fit_progress_counters.h"
#include "core/data/records/fit_status.h"

namespace {

using namespace brunvel;

// f0 = sin(x0) x1, f1 = exp(x1) + x2^2, f2 = x0 x2.
void Smooth(std::span<const double> x, std::span<double> f) {
  // Derivatives by hand: row f0 is cos(x0) x1, sin(x0), 0; row f1 is 0, exp(x1), 2 x2; row f2 is
  // x2, 0, x0. Their zeros show a column written in the wrong place.
  f[0] = std::sin(x[0]) * x[1];
  f[1] = std::exp(x[1]) + x[2] * x[2];
  f[2] = x[0] * x[2];
}

// The result of one fdjac2 run: the matrix, then the point and status line seen at each residual
// call, in call order, and the iflag left at the end.
struct Jacobian {
  std::vector<double> fjac;
  std::vector<std::vector<double>> points;
  std::vector<std::string> status;
  int32_t iflag = 2;
};

Jacobian Take(std::vector<double> x, std::function<double(std::span<const double>, std::span<double>)> f,
              int32_t stopAtCall = 0, double epsfcn = 0.0) {
  const int32_t n = static_cast<int32_t>(x.size());
  Jacobian j;
  std::vector<double> fvec(3), wa(3);
  // The base residuals come from a direct call, not through fcn, so points and status hold only
  // the calls fdjac2 itself makes.
  f(x, fvec);
  // Three rows in columns of four: entry (r, c) lies at 4 c + r, and the -7 in each fourth place
  // or unfinished column shows whether anything was written there.
  j.fjac.assign(static_cast<size_t>(4 * n), -7.0);  // leading dimension 4
  const ResidualFunction fcn = [&](int32_t, int32_t, std::span<const double> p, std::span<double> r, int32_t& iflag) {
    j.points.emplace_back(p.begin(), p.end());
    FixedText<1000> line;
    FITSTATUS::FITSTATUSLINEGET(line, 2);
    j.status.push_back(line.str());
    // The count already includes this call, so it starts at 1 and the default stopAtCall of 0
    // stops nothing.
    if (static_cast<int32_t>(j.points.size()) == stopAtCall) iflag = -1;
    return f(p, r);
  };
  const std::vector<double> before = x;
  fdjac2(fcn, 3, n, x, fvec, j.fjac.data(), 4, j.iflag, epsfcn, wa);
  // Each stepped parameter must be put back bit for bit; recomputing it as (x + h) - h could leave
  // a rounding error that memcmp would show.
  EXPECT_EQ(std::memcmp(before.data(), x.data(), x.size() * sizeof(double)), 0);
  return j;
}

double Plain(std::span<const double> x, std::span<double> f) {
  Smooth(x, f);
  return 1.0;
}

TEST(FdJacobian, ColumnsAreTheDerivativesToFirstOrder) {
  const std::vector<double> x{0.7, -0.3, 2.0};
  const Jacobian j = Take(x, Plain);
  // Written by residual row and parameter column, while fjac is stored by column: d f1 / d x2 = 2
  // * 2.0 = 4.0 is exact[1][2] but fjac[9].
  const double exact[3][3] = {{std::cos(0.7) * -0.3, std::sin(0.7), 0.0},
                              {0.0, std::exp(-0.3), 4.0},
                              {2.0, 0.0, 0.7}};
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(j.fjac[static_cast<size_t>(4 * c + r)], exact[r][c], 1e-6);
  // The row beyond m is left alone.
  EXPECT_EQ(j.fjac[3], -7.0);
  EXPECT_EQ(FITPROGRESS::JACOBIANCOLUMN.load(), 3);
}

TEST(FdJacobian, StepIsTheRootOfThePrecisionAndAbsoluteAtZero) {
  const double eps = std::sqrt(DBL_EPSILON);
  // Both values lie below DBL_EPSILON, which then sets the step: root(eps) times the parameter, or
  // root(eps) itself at zero. The larger 1e-6 further down gives 1e-3 instead.
  for (double epsfcn : {0.0, 1e-30}) {
    const Jacobian j = Take({0.0, 2.0, 1.0}, Plain, 0, epsfcn);
    ASSERT_EQ(j.points.size(), 3u);
    EXPECT_EQ(j.points[0][0], eps);
    EXPECT_EQ(j.points[1][1], 2.0 + 2.0 * eps);
  }
  const Jacobian wide = Take({1.0, 2.0, 1.0}, Plain, 0, 1e-6);
  EXPECT_EQ(wide.points[0][0], 1.0 + 1e-3);
}

TEST(FdJacobian, ProgressFromCharacterTwoHundred) {
  FITSTATUS::FITSTATUSLINE(2, "Levenberg-Marquardt iteration 3", false);
  const Jacobian j = Take({0.7, -0.3, 2.0}, Plain);
  for (int c = 0; c < 3; ++c) {
    const std::string& line = j.status[static_cast<size_t>(c)];
    EXPECT_EQ(line.substr(0, 31), "Levenberg-Marquardt iteration 3");
    // Index 199 is character 200, and the 19 characters hold a text such as "Jacobian col 1 of 3";
    // the iteration text before it must survive.
    EXPECT_EQ(line.substr(199, 19), "Jacobian col " + std::to_string(c + 1) + " of 3");
  }
}

TEST(FdJacobian, StopLeavesTheLaterColumns) {
  const Jacobian j = Take({0.7, -0.3, 2.0}, Plain, 2);
  EXPECT_EQ(j.iflag, -1);
  EXPECT_EQ(j.points.size(), 2u);
  // This is d f1 / d x0, which is zero, so it differs from the -7 fill only if column 1 was
  // stored.
  EXPECT_NEAR(j.fjac[1], 0.0, 1e-12);         // column 1 done
  EXPECT_EQ(j.fjac[4], -7.0);                  // column 2 untouched
  EXPECT_EQ(j.fjac[8], -7.0);
}

TEST(FdJacobian, InfeasibleForwardPointIsTakenBackwards) {
  // x1 may not exceed 0.5 (it sits on that limit), x2 may not move at all.
  const auto limited = [](std::span<const double> p, std::span<double> f) {
    // A point outside the limits returns before f is filled, so only the huge return value tells
    // the caller that its residuals are not usable.
    if (p[1] > 0.5 || p[2] != 2.0) return 2.0000000300949324e30;
    Smooth(p, f);
    return 1.0;
  };
  const Jacobian j = Take({0.7, 0.5, 2.0}, limited);
  // Call 1 steps x0, call 2 tries x1 forward and is refused, call 3 takes x1 backward, hence index
  // 2.
  EXPECT_LT(j.points[2][1], 0.5);                                       // the backward point
  // The backward difference must keep the sign of the derivative; dividing by a positive step
  // without swapping the terms would give -sin(0.7).
  EXPECT_NEAR(j.fjac[4], std::sin(0.7), 1e-6);                          // d f0 / d x1
  EXPECT_NEAR(j.fjac[5], std::exp(0.5), 1e-6);                          // d f1 / d x1
  for (int r = 0; r < 3; ++r) EXPECT_EQ(j.fjac[static_cast<size_t>(8 + r)], 0.0);  // both directions fail
}

TEST(FdJacobian, NoParametersNoEvaluation) {
  std::vector<double> fjac{5.0}, fvec(3), wa(3);
  int32_t iflag = 2, calls = 0;
  fdjac2([&](int32_t, int32_t, std::span<const double>, std::span<double>, int32_t&) { return double(++calls); }, 3, 0,
         std::span<const double>(), fvec, fjac.data(), 3, iflag, 0.0, wa);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(fjac[0], 5.0);
}

}  // namespace
