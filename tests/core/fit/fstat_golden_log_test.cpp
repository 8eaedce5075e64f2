// The F-statistics log of a whole three-parameter search, line by line against
// a stored log (the log holds no clock times), and the limits it finds against
// the textbook confidence intervals of a quadratic least-squares fit.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/output/output_header.h"
#include "core/output/output_names.h"
#include "tests/core/fit/fstat_search_fixture.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

using brunvel::testing::TextLines;

namespace fstat_test {
namespace {

// y = b1 + b2 x + b3 x^2 at 14 points with a fixed, irregular error; the
// refit with one coefficient held is the exact least-squares fit of the other
// two, so S(v) = S_min + (v - v^)^2 / c with c from (X^T X)^-1.
class QuadraticFitLog : public FStatSearchTest {
 protected:
  static constexpr int kPoints = 14;
  static double Basis(int j, double x) { return j == 0 ? 1.0 : j == 1 ? x : x * x; }

  void SetUp() override {
    FStatSearchTest::SetUp();
    for (int k = 0; k < kPoints; ++k) {
      xs[k] = 0.5 * k;
      ys[k] = 1.0 + 0.5 * xs[k] - 0.2 * xs[k] * xs[k] + 0.3 * std::sin(1.7 * k + 0.3);
    }
    std::array<std::array<double, 3>, 3> a{};
    std::array<double, 3> r{};
    for (int k = 0; k < kPoints; ++k)
      for (int i = 0; i < 3; ++i) {
        r[i] += Basis(i, xs[k]) * ys[k];
        for (int j = 0; j < 3; ++j) a[i][j] += Basis(i, xs[k]) * Basis(j, xs[k]);
      }
    // (X^T X)^-1 by cofactors, and the fit from it.
    const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                       a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                       a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
        inverse[i][j] = (a[r0][c0] * a[r1][c1] - a[r0][c1] * a[r1][c0]) / det;
      }
    for (int i = 0; i < 3; ++i) {
      best[i] = 0.0;
      for (int j = 0; j < 3; ++j) best[i] += inverse[i][j] * r[j];
    }
    Build({best[0], best[1], best[2]}, kPoints);
    InstallModel([this](const PARAMETERDATATYPE& held, std::span<double> free) {
      const int h = held.ID - 1;
      const int f0 = COMMON_PARAMETERS::PARAMTABLE(1).ID - 1, f1 = COMMON_PARAMETERS::PARAMTABLE(2).ID - 1;
      double s00 = 0, s01 = 0, s11 = 0, t0 = 0, t1 = 0;
      for (int k = 0; k < kPoints; ++k) {
        const double y = ys[k] - held.VALUE * Basis(h, xs[k]);
        const double u = Basis(f0, xs[k]), w = Basis(f1, xs[k]);
        s00 += u * u, s01 += u * w, s11 += w * w, t0 += u * y, t1 += w * y;
      }
      const double d = s00 * s11 - s01 * s01;
      free[0] = (t0 * s11 - t1 * s01) / d;
      free[1] = (t1 * s00 - t0 * s01) / d;
      return std::sqrt(SumOfSquares(h, held.VALUE, f0, free[0], f1, free[1]) / N);
    });
  }
  double SumOfSquares(int h, double v, int f0, double v0, int f1, double v1) const {
    double sum = 0.0;
    for (int k = 0; k < kPoints; ++k) {
      const double e = ys[k] - v * Basis(h, xs[k]) - v0 * Basis(f0, xs[k]) - v1 * Basis(f1, xs[k]);
      sum += e * e;
    }
    return sum;
  }
  double Smin() const { return SumOfSquares(0, best[0], 1, best[1], 2, best[2]); }

  std::array<double, kPoints> xs{}, ys{};
  std::array<double, 3> best{};
  std::array<std::array<double, 3>, 3> inverse{};
};

// The stored log, read from the source tree this test was built from, so the
// test passes wherever it is started.
std::string StoredLog() {
  const std::filesystem::path file =
      std::filesystem::path(BRUNVEL_SOURCE_DIR) / "tests/support/files/fstat_three_parameter_log.txt";
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(QuadraticFitLog, LogMatchesTheStoredRunAndLimitsAreTheTextbookIntervals) {
  const double t = 2.20098516009164;  // Student t, 0.975 quantile, 11 degrees of freedom
  M::fUserValue = (11.0 + t * t) / 12.0;
  brunvel::testing::TempDir dir;
  OUTPUTNAMES::OUTPUTBASE = (dir.path() / "run").string();
  OUTPUTNAMES::OUTPUTNUMBER = 5;
  OUTPUTHEADERDATA::NOUTPUTHEADERLINES = 0;  // the stored log was written without a header
  FITINFO::FSLOG = true;
  Run(std::sqrt(Smin() / kPoints));

  const double s = std::sqrt(Smin() / 11.0);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const double half = t * s * std::sqrt(inverse[i][i]);
    EXPECT_EQ(lowerFailed[static_cast<size_t>(i)], 0);
    EXPECT_EQ(upperFailed[static_cast<size_t>(i)], 0);
    EXPECT_NEAR(lower[static_cast<size_t>(i)], best[i] - half, 2e-4 * half);
    EXPECT_NEAR(upper[static_cast<size_t>(i)], best[i] + half, 2e-4 * half);
  }

  std::ifstream in(dir.path() / "run_FStatLog005.txt", std::ios::binary);
  std::stringstream written;
  written << in.rdbuf();
  const std::string stored = StoredLog();
  ASSERT_FALSE(stored.empty()) << "stored log not found";
  const std::vector<std::string> got = TextLines(written.str()), want = TextLines(stored);
  for (size_t k = 0; k < std::min(got.size(), want.size()); ++k) EXPECT_EQ(got[k], want[k]) << "line " << k + 1;
  EXPECT_EQ(got.size(), want.size());
  FITINFO::FSLOG = false;
}

}  // namespace
}  // namespace fstat_test
