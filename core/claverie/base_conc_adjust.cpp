// The base-region adjustment of a species' concentrations and its listing.
#include "core/claverie/base_conc_adjust.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/records/claverie_records.h"
#include "core/data/records/objective_records.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"
#include "core/linalg/lapack.h"

namespace BASECONCADJUSTMODULE {

namespace {

using brunvel::FortranWrite;

// Upper bound on the points treated in one call, applied in BASECONCADJUST without a note in the
// log.
constexpr int32_t kMaxPoints = 10001;

// Notes a limited setting in the general log, once per kind and process.
void NoteOnce(std::atomic<bool>& noted, std::string_view line) {
  // The exchange returns the earlier value and sets the flag in one step, so when several threads
  // meet the same limit at once just one of them writes the line.
  if (!noted.exchange(true)) UNITTABLE::GeneralLogWrite(line);
}
std::atomic<bool> countNoted{false}, widthNoted{false};

void Listing(std::string_view text) { UNITTABLE::UnitWrite(UNITTABLE::DEBUGOUTPUTUNIT(20), text); }

// Here n and m are the values after limiting, so the header shows the point count and filter
// weights really used, which can differ from the settings.
void HeaderWrite(int32_t k, int32_t run, int32_t n, int32_t m) {
  Listing(FortranWrite("('Adjusting points for species ',I0,' run ',I0,3X,'Total points = ',I0)", k, run,
                       CLAVERIEINFO::NRADII));
  if (BASEADJLASTN(k) != 0) {
    Listing(FortranWrite("('Adjust final ',I0,' points')", n));
  } else {
    Listing(FortranWrite("('Adjust final ',F6.2,' of points = ',I0,' points')", BASEADJFRACTION(k), n));
  }
  if (BASEADJUSEMIN(k) != 0) Listing(FortranWrite("('Min conc =',ES10.3,' g/L')", BASEADJMINCONC(k)));
  if (BASEADJUSEMAX(k) != 0) Listing(FortranWrite("('Max conc =',ES10.3,' g/L')", BASEADJMAXCONC(k)));
  if (BASEADJSMOOTH(k) != 0) {
    std::string line = FortranWrite("(I0,'-point smoothing: filter (')", BASEADJSMOOTHPTS(k));
    for (int32_t j = -m; j <= m; ++j) line += FortranWrite("(2X,I0)", BASEADJFILTER(j));
    Listing(line);
  }
  if (BASEADJFITEXP(k) != 0) Listing("Fit exponential: conc = a + b*EXP(c*r^2)");
}

// Solves the symmetric 2×2 system [m11 m12; m12 m22]·x = rhs; false when it
// is not positive definite or the solution is not finite.
bool Solve2(double m11, double m12, double m22, double rhs[2]) {
  // The matrix is symmetric, so LAPACK's column order needs no rearranging. dposv_ overwrites a
  // with its factor and rhs with the solution; the last argument is the length of the "U" string.
  double a[4] = {m11, m12, m12, m22};
  const int32_t n = 2, nrhs = 1, lda = 2, ldb = 2;
  int32_t info = 0;
  dposv_("U", &n, &nrhs, a, &lda, rhs, &ldb, &info, 1);
  return info == 0 && std::isfinite(rhs[0]) && std::isfinite(rhs[1]);
}

// The exponential fit of y(1..n) on x(1..n) by regression on the running
// integral S of y dx: y − y1 = A·(x − x1) + c·S gives c, then y = a + b·e^(c·x)
// by linear least squares. False when either system cannot be solved.
bool ExponentialFit(int32_t n, const double* x, const double* y, double& a, double& b, double& c) {
  // Point 1 contributes nothing to the first regression, since dx, dy and S are all 0 there; a
  // single point would leave the system entirely zero.
  if (n < 2) return false;
  thread_local std::vector<double> S;
  S.resize(static_cast<size_t>(n) + 1);
  S[1] = 0.0;
  // Trapezoid rule, with index 0 unused. For x = 0, 1, 4 and y = 2, 4, 6 the integral runs 0, 3,
  // 18.
  for (int32_t i = 1; i < n; ++i) S[i + 1] = S[i] + 0.5 * (y[i + 1] + y[i]) * (x[i + 1] - x[i]);
  double sxx = 0.0, sxs = 0.0, sss = 0.0, ryx = 0.0, rys = 0.0;
  for (int32_t i = 1; i <= n; ++i) {
    const double dx = x[i] - x[1], dy = y[i] - y[1];
    sxx += dx * dx;
    sxs += dx * S[i];
    sss += S[i] * S[i];
    ryx += dy * dx;
    rys += dy * S[i];
  }
  double first[2] = {ryx, rys};
  if (!Solve2(sxx, sxs, sss, first)) return false;
  // Only the coefficient of S is kept; first[0], the slope A, was needed just to separate it.
  c = first[1];
  double se = 0.0, see = 0.0, sy = 0.0, sye = 0.0;
  for (int32_t i = 1; i <= n; ++i) {
    const double e = std::exp(c * x[i]);
    se += e;
    see += e * e;
    sy += y[i];
    sye += y[i] * e;
  }
  double second[2] = {sy, sye};
  if (!Solve2(static_cast<double>(n), se, see, second)) return false;
  a = second[0];
  b = second[1];
  return true;
}

}  // namespace

int32_t BaseAdjustCount(int32_t k, int32_t n) {
  // The fraction is cut to a whole number of points: 0.025 of 500 is 12.5 and gives 12.
  const int32_t wanted = BASEADJLASTN(k) != 0 ? NBASEADJPOINTS : static_cast<int32_t>(n * BASEADJFRACTION(k));
  const int32_t count = std::clamp(wanted, 0, n);
  if (count != wanted) NoteOnce(countNoted, "Base concentration adjustment: point count limited to the grid");
  return count;
}

void BASECONCADJUST(const int32_t& k, const double* before, double* after, const int32_t& run, int32_t count,
                    double time) {
  const int32_t N = CLAVERIEINFO::NRADII;
  const int32_t n = std::clamp(count, 0, std::min(N, kMaxPoints));
  // Integer division makes widths 4 and 5 the same filter, m = 2 with five weights.
  int32_t m = BASEADJSMOOTH(k) != 0 ? BASEADJSMOOTHPTS(k) / 2 : 0;
  if (BASEADJSMOOTH(k) != 0) {
    // The window of 2m + 1 points must fit into n, and m must stay within the filter's index range
    // of -10 to 10. Six points allow m = 2.
    const int32_t limited = std::clamp(m, 0, std::min(10, std::max(0, (n - 1) / 2)));
    if (limited != m) NoteOnce(widthNoted, "Base concentration adjustment: smoothing width limited to the points");
    m = limited;
  }
  if (BASEADJDEBUG && BASEADJHEADER) {
    HeaderWrite(k, run, n, m);
    BASEADJHEADER = false;
  }
  // u = before, w = after, both indexed 1..n.
  const double* u = before - 1;
  double* w = after - 1;
  // Records whether w holds values yet; until then each treatment has to read u, because w still
  // has the caller's old contents.
  bool applied = false;
  if (BASEADJUSEMAX(k) != 0) {
    const double M = BASEADJMAXCONC(k);
    // A NaN fails the comparison and so becomes the limit; the lower limit below treats it the
    // same way.
    for (int32_t i = 1; i <= n; ++i) w[i] = u[i] < M ? u[i] : M;
    applied = true;
  }
  if (BASEADJUSEMIN(k) != 0) {
    const double L = BASEADJMINCONC(k);
    // Reading the capped values lets the lower limit win when the two conflict: with a maximum of
    // 1 and a minimum of 2 every point becomes 2.
    const double* src = applied ? w : u;
    for (int32_t i = 1; i <= n; ++i) w[i] = src[i] > L ? src[i] : L;
    applied = true;
  }
  if (BASEADJSMOOTH(k) != 0 && n >= 1) {
    thread_local std::vector<double> q;
    q.resize(static_cast<size_t>(n) + 1);
    const double* src = applied ? w : u;
    // Smoothing reads from a copy, since w may be both source and target and already smoothed
    // neighbours would otherwise enter the later sums.
    std::copy(src + 1, src + n + 1, q.begin() + 1);
    double F = 0.0;
    for (int32_t j = -m; j <= m; ++j) F += BASEADJFILTER(j);
    // Positions before the first point take its value, beyond the last the last's.
    for (int32_t p = 1; p <= n; ++p) {
      double sum = 0.0;
      for (int32_t j = -m; j <= m; ++j) sum += BASEADJFILTER(j) * q[static_cast<size_t>(std::clamp(p + j, 1, n))];
      w[p] = sum;
    }
    // Dividing by the sum of the weights keeps a constant profile constant. With weights 1, 2, 1
    // and values 4, 8, 4 the middle point becomes 24 / 4 = 6 and the first, whose missing
    // neighbour repeats it, 20 / 4 = 5.
    for (int32_t p = 1; p <= n; ++p) w[p] /= F;
    applied = true;
  }
  // Discards any limiting and smoothing done so far, or fills w for the first time when no
  // treatment ran. Either way the exponential fit below finds valid values in w.
  if (BASEADJFITPOLY(k) != 0 || !applied) std::copy(u + 1, u + n + 1, w + 1);

  if (BASEADJFITEXP(k) != 0 && n >= 1) {
    thread_local std::vector<double> x, y;
    x.resize(static_cast<size_t>(n) + 1);
    y.resize(static_cast<size_t>(n) + 1);
    const double r1 = OBJECTIVE::SIMRADIUS(N - n + 1, 1, run);
    for (int32_t i = 1; i <= n; ++i) {
      // The adjusted points are the last n of the grid: with N = 500 and n = 25 they are indices
      // 476 to 500. Measuring from the first of them makes x start at 0.
      const double d = OBJECTIVE::SIMRADIUS(N - n + i, 1, run) - r1;
      x[i] = d * d;
      y[i] = w[i];
    }
    double a = 0.0, b = 0.0, c = 0.0;
    if (ExponentialFit(n, x.data(), y.data(), a, b, c)) {
      bool finite = true;
      // All fitted values are tested before any is stored, so a failure part way cannot leave w
      // half replaced.
      for (int32_t i = 1; i <= n; ++i) finite = finite && std::isfinite(a + b * std::exp(c * x[i]));
      if (finite) {
        for (int32_t i = 1; i <= n; ++i) w[i] = a + b * std::exp(c * x[i]);
      }
      // The coefficients are listed whenever both systems were solved, even if the fitted values
      // were then not taken over.
      if (BASEADJDEBUG) {
        Listing(
            FortranWrite("(/,'Result of exponential fit: adjConc = ',ES14.6,' + ',ES14.6,' * EXP(',ES14.6,"
                         "' * r^2)')",
                         a, b, c));
      }
    }
  }
  if (BASEADJDEBUG) {
    Listing(FortranWrite("(/,A5,1X,A7,1X,A14,A14,3X,'t =',F12.5,' sec')", "iRad", "Radius", "Before adj", "After adj",
                         time));
    for (int32_t i = 1; i <= n; ++i) {
      const int32_t index = N - n + i;
      Listing(FortranWrite("(I5,1X,F7.5,1X,ES14.6,ES14.6)", index, OBJECTIVE::SIMRADIUS(index, 1, run), u[i], w[i]));
    }
  }
}

}  // namespace BASECONCADJUSTMODULE
