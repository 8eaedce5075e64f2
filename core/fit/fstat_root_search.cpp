// Stage 1 and Brent's method of the F-statistics limit search.
#include "core/fit/fstat_root_search.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/data/records/common_unclassified.h"
#include "core/data/records/parameter_table.h"
#include "core/fit/fstat_bracket.h"
#include "core/fit/fstat_log.h"
#include "core/fit/fstat_refit.h"
#include "core/fit/fstatistics_module.h"
#include "core/fit/objective_state.h"

namespace brunvel {

namespace M = FSTATISTICSMODULE;

namespace {

// This is 2^-52, the double-precision machine epsilon. Brent scales it by |b|, so its tolerance
// follows the size of the parameter.
constexpr double kEps = 2.220446049250313e-16;

// Zero has neither sign here, so a bracket end that meets the target exactly still passes the
// bracketing test.
bool SameStrictSign(double u, double v) { return (u > 0.0 && v > 0.0) || (u < 0.0 && v < 0.0); }

// Only places the next trial in the held VALUE; SearchLimit runs the refit. Setting limitHit does
// not return early, but the caller tests it before refitting.
void FarTrial(int32_t& limitHit) {
  PARAMETERDATATYPE& held = M::HeldRecord();
  if (held.VALUE == M::farLimit) {
    limitHit = 1;
    FStatDetailWrite("Limit reached already");
  }
  held.VALUE = M::farLimit;
  FStatDetailWrite("Param guess is far limit =" + FStatSci25(M::farLimit));
  // With near 2, far 10 and an upper limit of 8, the trial moves from 10 to 6.
  if (OBJECTIVE::PARAMLIMITCHECK != 0 && (held.VALUE < held.PARAMLIMITLO || held.VALUE > held.PARAMLIMITHI)) {
    // The midpoint is a trial only: the parameter's start value stays as it is.
    const double mid = (M::nearLimit + M::farLimit) * 0.5;
    FStatDetailWrite(" Limit exceeded: before=" + FStatSci23(held.VALUE) + " lo=" + FStatSci23(held.PARAMLIMITLO) +
                     " hi=" + FStatSci23(held.PARAMLIMITHI) + " near=" + FStatSci23(M::nearLimit) +
                     " far=" + FStatSci23(M::farLimit) + " after=" + FStatSci23(mid));
    held.VALUE = mid;
  }
}

// Returns the value handed to the exit: fb when converged, else 0; nothing
// when a stop cut a trial's refit short, so that no point is recorded for it.
std::optional<double> Brent(int32_t& rootStatus, std::span<double> x, std::span<double> y) {
  // The current try counts too: triesMax 20 and tryCount 5 leave 16 refits.
  const int32_t maxIter = M::triesMax - M::tryCount + 1;
  const double target = M::fToMatch(M::iParamFix);
  double fa = M::fNearLimit - target, fb = M::fFarLimit - target;
  FStatDetailWrite("Enter Brent: x1=" + FStatSci25(M::nearLimit) + " x2=" + FStatSci25(M::farLimit) +
                   " f1=" + FStatSci25(fa) + " f2=" + FStatSci25(fb) + " epsRoot=" + FStatSci25(0.0) +
                   " maxIter=" + std::to_string(maxIter) + " epsMach=" + FStatSci25(kEps));
  if (SameStrictSign(fa, fb)) {
    FStatDetailWrite("Error: root must be bracketed");
    rootStatus = -1;
    return 0.0;
  }
  // Starting c on b, with fc = fb, makes the first pass move c to a and set d and e to the full
  // interval.
  double a = M::nearLimit, b = M::farLimit, c = b, fc = fb, d = 0.0, e = 0.0;
  if (maxIter <= 0) {
    rootStatus = -2;
    return 0.0;
  }
  for (int32_t iteration = 1;; ++iteration) {
    FStatDetailWrite("Start Brent iteration " + std::to_string(iteration));
    // The root must lie between b and c. When those two share a sign, a is the point on the other
    // side.
    if (SameStrictSign(fb, fc)) {
      c = a;
      fc = fa;
      d = b - a;
      e = d;
      FStatDetailWrite("Rename a=" + FStatSci25(a) + " b=" + FStatSci25(b) + ", c=" + FStatSci25(c) +
                       " and adjust bounding interval d=" + FStatSci25(d));
    }
    // Keeps b as the end with the smaller |F - target|. Afterwards a equals c, so an interpolation
    // in this pass is linear.
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
      FStatDetailWrite("Swap b and c");
    }
    const double tol1 = 2.0 * kEps * std::fabs(b);
    const double xm = 0.5 * (c - b);
    FStatDetailWrite("Convergence check: b=" + FStatSci25(b) + " c=" + FStatSci25(c) + " xm=" + FStatSci25(xm) +
                     " t1=" + FStatSci25(tol1) + " t2=" + FStatSci25(0.0) + " tol1=" + FStatSci25(tol1) +
                     " fb=" + FStatSci25(fb));
    // A collapsed bracket or an F within fTol ends the loop. After a collapse fb can still exceed
    // fTol, which FSTAT_ROOTSEARCH turns into status 1.
    if (std::fabs(xm) <= tol1 || std::fabs(fb) <= M::fTol) {
      FStatDetailWrite("Converged with xm=" + FStatSci25(xm) + " tol1=" + FStatSci25(tol1) + " fb=" + FStatSci25(fb));
      rootStatus = 0;
      return fb;
    }
    if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
      const double s = fb / fa;
      double p = 0.0, q = 0.0, r = 0.0;
      // Two distinct points give a secant step. With b = 2, fb = 1, a = c = 4 and fa = -2: s =
      // -0.5, xm = 1, p = -1 and q = 1.5; p then becomes 1 and d = 0.667.
      if (a == c) {
        p = 2.0 * xm * s;
        q = 1.0 - s;
        FStatDetailWrite("Use linear interpolation p=" + FStatSci25(p) + " q=" + FStatSci25(q) + " xm=" +
                         FStatSci25(xm) + " s=" + FStatSci25(s));
      } else {
        q = fa / fc;
        r = fb / fc;
        p = s * (2.0 * xm * q * (q - r) - (b - a) * (r - 1.0));
        q = (q - 1.0) * (r - 1.0) * (s - 1.0);
      }
      // Moves the sign into q, so that p is not negative in the acceptance test.
      if (p > 0.0) q = -q;
      p = std::fabs(p);
      FStatDetailWrite("Attempt inverse quadratic interpolation p=" + FStatSci25(p) + " q=" + FStatSci25(q) +
                       " r=" + FStatSci25(r) + " s=" + FStatSci25(s) + " xm=" + FStatSci25(xm));
      // The step must stay under three quarters of the way to c and under half the step before
      // last. Comparing products puts off the division: q = 0 fails the test, so p / q is not
      // reached with a zero divisor.
      if (2.0 * p < std::min(3.0 * xm * q - std::fabs(tol1 * q), std::fabs(e * q))) {
        e = d;
        d = p / q;
        FStatDetailWrite("Accept interpolation; d=" + FStatSci25(d));
      } else {
        d = xm;
        e = d;
        FStatDetailWrite("Interpolation failed, use bisection; d=" + FStatSci25(d));
      }
    } else {
      d = xm;
      e = d;
      FStatDetailWrite("Bounds decreasing too slowly, use bisection; d=" + FStatSci25(d));
    }
    a = b;
    fa = fb;
    FStatDetailWrite("Move last best guess to a=" + FStatSci25(a) + " fa=" + FStatSci25(fa));
    // b moves by at least tol1, towards c, so a tiny step cannot stall the search.
    if (std::fabs(d) > tol1) {
      b += d;
      FStatDetailWrite("Evaluate new trial root b=" + FStatSci25(b));
    } else {
      b += std::copysign(tol1, xm);
      FStatDetailWrite("ABS(d) <= tol1; b=" + FStatSci25(b));
    }
    M::HeldRecord().VALUE = b;
    int32_t trial = iteration;
    FSTAT_REFIT(trial);
    if (COMMON_UNCLASSIFIED::STOPWANTED.load() != 0) return std::nullopt;
    // The update's done flag is dropped, because the test at the top of the loop decides
    // convergence from fb.
    int32_t ignored = 0;
    FSTAT_BRACKETUPDATE(x, y, ignored);
    fb = M::fLast - target;
    FStatDetailWrite("New fb = " + FStatSci25(fb));
    if (iteration + 1 > maxIter) {
      rootStatus = -2;
      return 0.0;
    }
  }
}

}  // namespace

void FSTAT_ROOTSEARCH(int32_t& limitHit, int32_t& searchDone, int32_t& rootStatus, double& pointStep,
                      int32_t& nPoints, std::span<double> x, std::span<double> y) {
  limitHit = 0;
  searchDone = 0;
  rootStatus = 0;
  pointStep = 0.0;
  nPoints = 1;
  if (M::bracketFound == 0) {
    FarTrial(limitHit);
    return;
  }
  const std::optional<double> handed = Brent(rootStatus, x, y);
  if (!handed) return;
  searchDone = 1;
  // After a failure Brent hands back 0, so this test leaves its -1 or -2 in place.
  if (std::fabs(*handed) > M::fTol) rootStatus = 1;
}

}  // namespace brunvel
