// The Levenberg-Marquardt minimiser of a fit on MINPACK's lmdif scheme.
#include "core/fit/lm_fit.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <cminpack.h>

#include "core/data/records/fit_info.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/parameter_table.h"
#include "core/data/services/alloc_status_check.h"
#include "core/fit/fd_jacobian.h"
#include "core/fit/fit_status_header.h"
#include "core/fit/lm_log.h"
#include "core/fit/minimiser_counters.h"

namespace brunvel {

namespace {

constexpr double p1 = 0.1, p25 = 0.25, p5 = 0.5, p75 = 0.75, p0001 = 1.0e-4;

void StatusLine2(const std::string& text) { FITSTATUS::FITSTATUSLINE(2, text, false); }

// Whether the history table can hold points of n values.
bool HistoryUsable(int32_t n) {
  using namespace COMMON_PARAMETERS;
  // The three tables shift together in HistoryPush, so FUNCVALUE and ITER must reach as far as
  // PARAMS has columns.
  return PARAMS.allocated() && PARAMS.extent(1) >= n && PARAMS.extent(2) >= 1 && FUNCVALUE.size() >= PARAMS.extent(2) &&
         ITER.size() >= PARAMS.extent(2);
}

// Puts the accepted point at the head of the history, the older ones one
// column further on (as many as the table holds).
void HistoryPush(std::span<const double> x, double f, int32_t iteration) {
  using namespace COMMON_PARAMETERS;
  const int32_t n = static_cast<int32_t>(x.size());
  if (!HistoryUsable(n)) return;
  const int64_t columns = PARAMS.extent(2);
  // Runs from the oldest column down, so that each column is copied before it is overwritten: with
  // three columns, 2 goes to 3, then 1 to 2, and the old third is lost.
  for (int64_t c = columns; c >= 2; --c) {
    for (int32_t i = 1; i <= n; ++i) PARAMS(i, c) = PARAMS(i, c - 1);
    FUNCVALUE(c) = FUNCVALUE(c - 1);
    ITER(c) = ITER(c - 1);
  }
  for (int32_t i = 1; i <= n; ++i) PARAMS(i, 1) = x[static_cast<size_t>(i - 1)];
  FUNCVALUE(1) = f;
  ITER(1) = iteration;
}

// The sizes are tested before diag is read, and n <= 0 is refused before n is converted to an
// unsigned size.
bool ImproperInput(int32_t m, int32_t n, int32_t ldfjac, double ftol, double xtol, double gtol, int32_t maxfev,
                   std::span<const double> diag, int32_t mode, double factor, size_t xSize, size_t ipvtSize,
                   size_t qtfSize) {
  if (n <= 0 || m < n || ldfjac < m || ftol < 0.0 || xtol < 0.0 || gtol < 0.0 || maxfev <= 0 || factor <= 0.0)
    return true;
  const auto un = static_cast<size_t>(n);
  if (xSize < un || diag.size() < un || ipvtSize < un || qtfSize < un) return true;
  if (MINIMISERS::LMRESIDUALS.size() < m || MINIMISERS::LMJACOBIAN.extent(2) < n) return true;
  // Written as a negation so that a NaN scale factor is refused as well as a zero or negative one.
  if (mode == 2) return std::any_of(diag.begin(), diag.begin() + n, [](double d) { return !(d > 0.0); });
  return false;
}

}  // namespace

// Each outer pass takes a finite-difference Jacobian at x and factorises it; the inner loop then
// tries steps from that one factorisation, shrinking the step bound delta until a trial is
// accepted or a test sets LMINFO. Steps are judged by the residual norm, while fbest records the
// criterion that fcn returns for the accepted point. On return x holds the last accepted point.
void LMFIT(const ResidualFunction& fcn, int32_t m, int32_t n, std::span<double> x, double ftol, double xtol,
           double gtol, int32_t maxfev, double epsfcn, std::span<double> diag, int32_t mode, double factor,
           int32_t nprint, double& fbest, int32_t& bestPointCount, std::span<int32_t> ipvt, std::span<double> qtf,
           const BestPointWriter& minimumWrite) {
  using COMMON_PARAMETERS::ITER;
  using MINIMISERS::LMINFO;
  int32_t iflag = 0;
  AllocatableArray<double, 1> wa4Store;
  // At least one element, so that a bad m still gets as far as ImproperInput.
  const int32_t allocStatus = wa4Store.allocate(std::max(m, 1));
  ALLOCSTATUS_CHECK(allocStatus, 14);
  const int32_t ldfjac = MINIMISERS::LMJACOBIAN.allocated() ? static_cast<int32_t>(MINIMISERS::LMJACOBIAN.extent(1)) : 0;
  LmLog log;
  bool inputValid = false;
  FixedText<30> description;
  FixedText<11> criterionName;
  // The common exit of every return. A negative iflag becomes the result in LMINFO before iflag is
  // cleared for the closing call of fcn, which is given x, the last accepted point, and not a
  // rejected trial.
  const auto finish = [&] {
    if (wa4Store.allocated()) ALLOCSTATUS_CHECK(wa4Store.deallocate(), 1154);
    // -99 is this routine's own minimum-file failure; any other negative
    // flag came from the residual function asking to stop.
    const bool stopAsked = iflag < 0 && iflag != -99;
    if (iflag < 0) LMINFO = iflag;
    iflag = 0;
    // Without inputValid the spans could run past x or LMRESIDUALS, whose sizes are checked only
    // by ImproperInput.
    if (nprint > 0 && inputValid)
      fcn(m, n, std::span<const double>(x.data(), static_cast<size_t>(n)),
          std::span<double>(MINIMISERS::LMRESIDUALS.data(), static_cast<size_t>(m)), iflag);
    log.finish(LMINFO, MinimiserIteration(), MinimiserEvaluations(), stopAsked);
  };
  if (allocStatus != 0) {
    LMINFO = -1;
    return finish();
  }
  // Accepted points are stored with iteration numbers from 0 up, so -1000 marks a column that this
  // fit has not filled.
  if (ITER.allocated()) ITER.fill(-1000);
  // The input is not yet checked here, hence the clamping of n to 0 and to the size of x.
  FITSTATUSHEADER(0, MINIMISERS::REPLICATEINDEX,
                  std::span<const double>(x.data(), std::min(x.size(), static_cast<size_t>(std::max(n, 0)))),
                  description, criterionName);
  StatusLine2("Levenberg-Marquardt     Initial point     " + description.trimmed() + ":");
  log.open();

  const double epsmch = dpmpar(1);
  LMINFO = 0;
  MinimiserCountersStart();
  if (ImproperInput(m, n, ldfjac, ftol, xtol, gtol, maxfev, diag, mode, factor, x.size(), ipvt.size(), qtf.size()))
    return finish();
  inputValid = true;

  const auto un = static_cast<size_t>(n);
  const auto um = static_cast<size_t>(m);
  const std::span<double> xs = x.first(un);
  const std::span<double> fvec(MINIMISERS::LMRESIDUALS.data(), um);
  double* fjac = MINIMISERS::LMJACOBIAN.data();
  const std::span<double> wa4(wa4Store.data(), um);
  std::vector<double> wa1(un), wa2(un), wa3(un);

  iflag = 1;
  fbest = fcn(m, n, xs, fvec, iflag);
  if (COMMON_PARAMETERS::FUNCVALUE.size() >= 1) COMMON_PARAMETERS::FUNCVALUE(1) = fbest;
  log.start(xs, fbest);
  FITSTATUSHEADER(1, MINIMISERS::REPLICATEINDEX, xs, description, criterionName);
  MinimiserEvaluationsAdd(1);
  if (iflag < 0) return finish();
  // A start outside the limits has no residuals to work with.
  if (MINIMISERS::IsPenalty(fbest)) return finish();

  if (HistoryUsable(n)) {
    ITER(1) = 0;
    for (int32_t i = 1; i <= n; ++i) COMMON_PARAMETERS::PARAMS(i, 1) = xs[static_cast<size_t>(i - 1)];
  }
  if (minimumWrite) minimumWrite(xs, fbest);
  if (ALLOCFAILURE_ANY() != 0) {
    iflag = -99;
    return finish();
  }

  // The norm of the residuals at x; fvec and fnorm change together, on acceptance only.
  double fnorm = enorm(m, fvec.data());
  double par = 0.0, xnorm = 0.0, delta = 0.0;
  MinimiserIterationSet(1);

  while (true) {  // one pass per Jacobian
    StatusLine2("Levenberg-Marquardt iteration " + std::to_string(MinimiserIteration()) + std::string(20, ' ') +
                description.trimmed());
    iflag = 2;
    // wa4 is scratch space here, one column of differences costing one evaluation, hence the n
    // added to the count.
    fdjac2(fcn, m, n, xs, fvec, fjac, ldfjac, iflag, epsfcn, wa4);
    MinimiserEvaluationsAdd(n);
    if (iflag < 0) return finish();
    if (nprint > 0) {
      iflag = 0;
      // With nprint = 10 this calls fcn at iterations 1, 11, 21 and so on.
      if ((MinimiserIteration() - 1) % nprint == 0) fcn(m, n, xs, fvec, iflag);
      if (iflag < 0) return finish();
    }

    // Column-pivoted QR: R's diagonal goes to wa1 and the column norms of the Jacobian to wa2,
    // while fjac keeps the rest of R above its diagonal and the Householder vectors on and below
    // it.
    qrfac(m, n, fjac, ldfjac, 1, ipvt.data(), n, wa1.data(), wa2.data(), wa3.data());

    const bool first = MinimiserIteration() == 1;
    if (first) {
      // Mode 2 keeps the caller's scale factors. Otherwise the column norms serve, with 1 for a
      // zero column so that no factor is zero.
      if (mode != 2)
        for (size_t j = 0; j < un; ++j) diag[j] = wa2[j] == 0.0 ? 1.0 : wa2[j];
      for (size_t j = 0; j < un; ++j) wa3[j] = diag[j] * xs[j];
      xnorm = enorm(n, wa3.data());
      // With factor 100 and a scaled norm of 3 the first bound is 300; a start at the origin would
      // give 0 and allow no step, so factor itself is used.
      delta = factor * xnorm;
      if (delta == 0.0) delta = factor;
    }

    // qtf: the first n elements of Q-transpose times fvec.
    std::copy(fvec.begin(), fvec.end(), wa4.begin());
    for (int32_t j = 0; j < n; ++j) {
      double* col = fjac + static_cast<ptrdiff_t>(j) * ldfjac;
      if (col[j] != 0.0) {
        double sum = 0.0;
        for (int32_t i = j; i < m; ++i) sum += col[i] * wa4[static_cast<size_t>(i)];
        const double temp = -sum / col[j];
        for (int32_t i = j; i < m; ++i) wa4[static_cast<size_t>(i)] += col[i] * temp;
      }
      // R's diagonal may replace the Householder element only after the reflection above has used
      // it; lmpar and the products below read a complete R from fjac.
      col[j] = wa1[static_cast<size_t>(j)];
      qtf[static_cast<size_t>(j)] = wa4[static_cast<size_t>(j)];
    }

    // cminpack's qrfac numbers the pivot columns in ipvt from 1, as MINPACK does.
    double gnorm = 0.0;
    // gnorm is the largest cosine of the angle between the residuals and a Jacobian column. Zero
    // residuals leave it at 0, which meets any gtol, so the divisions by fnorm further down are
    // not reached with a zero.
    if (fnorm != 0.0) {
      for (int32_t j = 0; j < n; ++j) {
        const int32_t l = ipvt[static_cast<size_t>(j)] - 1;
        if (wa2[static_cast<size_t>(l)] == 0.0) continue;
        const double* col = fjac + static_cast<ptrdiff_t>(j) * ldfjac;
        double sum = 0.0;
        for (int32_t i = 0; i <= j; ++i) sum += col[i] * (qtf[static_cast<size_t>(i)] / fnorm);
        gnorm = std::max(gnorm, std::fabs(sum / wa2[static_cast<size_t>(l)]));
      }
    }
    if (gnorm <= gtol) LMINFO = 4;
    if (LMINFO != 0) return finish();
    if (mode != 2)
      for (size_t j = 0; j < un; ++j) diag[j] = std::max(diag[j], wa2[j]);

    double ratio = 0.0;
    do {  // one pass per trial step
      // par is carried over as the starting guess of the next call. The step comes back in wa1
      // with its sign reversed, which is why the loop below negates it.
      lmpar(n, fjac, ldfjac, ipvt.data(), diag.data(), qtf.data(), delta, &par, wa1.data(), wa2.data(),
            wa3.data(), wa4.data());
      const int32_t iteration = MinimiserIteration();
      log.direction(iteration, par, wa1);
      for (size_t j = 0; j < un; ++j) {
        wa1[j] = -wa1[j];
        wa2[j] = xs[j] + wa1[j];
        wa3[j] = diag[j] * wa1[j];
      }
      log.trialPoint(wa2);
      const double pnorm = enorm(n, wa3.data());
      // Until the first step is accepted, the bound is cut to the length of the step actually
      // proposed.
      if (MinimiserIteration() == 1) delta = std::min(delta, pnorm);

      iflag = 1;
      const double ftrial = fcn(m, n, wa2, wa4, iflag);
      log.trialValue(ftrial);
      MinimiserEvaluationsAdd(1);
      if (iflag < 0) return finish();

      // A penalty leaves wa4 as it was: the trial is rejected and its
      // residuals are never looked at.
      const double fnorm1 = MINIMISERS::IsPenalty(ftrial) ? HUGE_VAL : enorm(m, wa4.data());
      const bool rejected = !std::isfinite(fnorm1);
      double actred = -1.0;
      // The relative fall of the squared norm: from 10 to 9 it is 1 - 0.81 = 0.19. A norm ten or
      // more times the old one keeps the -1, which also avoids overflow in the square.
      if (!rejected && p1 * fnorm1 < fnorm) actred = 1.0 - (fnorm1 / fnorm) * (fnorm1 / fnorm);

      // Forms R times the step in pivoted order; its norm equals that of the Jacobian times the
      // step, so the Jacobian itself, overwritten by qrfac, is not needed.
      for (int32_t j = 0; j < n; ++j) {
        wa3[static_cast<size_t>(j)] = 0.0;
        const double temp = wa1[static_cast<size_t>(ipvt[static_cast<size_t>(j)] - 1)];
        const double* col = fjac + static_cast<ptrdiff_t>(j) * ldfjac;
        for (int32_t i = 0; i <= j; ++i) wa3[static_cast<size_t>(i)] += col[i] * temp;
      }
      const double temp1 = enorm(n, wa3.data()) / fnorm;
      const double temp2 = std::sqrt(par) * pnorm / fnorm;
      // The fall that the linear model predicts, in the same relative measure as actred, so that
      // their ratio is near 1 where the model holds.
      const double prered = temp1 * temp1 + temp2 * temp2 / p5;
      const double dirder = -(temp1 * temp1 + temp2 * temp2);
      ratio = 0.0;
      if (!rejected && prered != 0.0) ratio = actred / prered;

      if (ratio <= p25) {
        // With actred = -0.5 and dirder = -0.3 the factor is -0.15 / -0.55, about 0.27. A rejected
        // trial gets 0.1, the smallest factor allowed; par grows by as much as the bound shrinks.
        double temp = actred >= 0.0 ? p5 : p5 * dirder / (dirder + p5 * actred);
        if (rejected || p1 * fnorm1 >= fnorm || temp < p1) temp = p1;
        delta = temp * std::min(delta, pnorm / p1);
        par /= temp;
      } else if (par == 0.0 || ratio >= p75) {
        delta = pnorm / p5;
        par = p5 * par;
      }
      log.step(iteration, ratio, ratio >= p0001, wa2, ftrial);

      if (ratio >= p0001) {
        for (size_t j = 0; j < un; ++j) {
          xs[j] = wa2[j];
          // wa2 stops being the trial point here and becomes the scaled x, needed for xnorm.
          wa2[j] = diag[j] * xs[j];
        }
        std::copy(wa4.begin(), wa4.end(), fvec.begin());
        xnorm = enorm(n, wa2.data());
        fnorm = fnorm1;
        fbest = ftrial;
        // GOODNESSOFFIT sets this count to 0 at each evaluation, so it is taken while it still
        // belongs to the accepted trial.
        bestPointCount = FITINFO::GRAND_TOTAL_COUNT;
        HistoryPush(xs, fbest, iteration);
        if (minimumWrite) minimumWrite(xs, fbest);
        if (ALLOCFAILURE_ANY() != 0) {
          iflag = -99;
          return finish();
        }
        // Advances on acceptance only, so repeated trials from one Jacobian share a number and
        // HistoryPush has stored the number before the increase.
        MinimiserIterationSet(MinimiserIteration() + 1);
      }

      if (std::fabs(actred) <= ftol && prered <= ftol && p5 * ratio <= 1.0) LMINFO = 1;
      if (delta <= xtol * xnorm) {
        // fbest stays the criterion of the returned x; the log shows both.
        log.xtolStop(delta, xtol, xnorm, fbest, ftrial);
        LMINFO = LMINFO == 1 ? 3 : 2;
      }
      if (LMINFO != 0) return finish();

      // Tested only after a trial, so the count can pass maxfev: with maxfev 100, n = 5 and 99
      // used, the next Jacobian and trial bring it to 105. Of the tests from here on, the last one
      // met decides LMINFO.
      if (MinimiserEvaluations() >= maxfev) LMINFO = 5;
      if (std::fabs(actred) <= epsmch && prered <= epsmch && p5 * ratio <= 1.0) LMINFO = 6;
      if (delta <= epsmch * xnorm) LMINFO = 7;
      if (gnorm <= epsmch) LMINFO = 8;
      if (LMINFO != 0) return finish();
    } while (ratio < p0001);
  }
}

}  // namespace brunvel
