// Line searches and dogleg trust regions that take the solver from the
// current point to the next along (or near) the Newton direction.
#include "core/nleq/nleq_strategies.h"

#include <algorithm>
#include <cmath>

#include "core/linalg/lapack.h"

namespace NLEQ {

namespace {

// Turns a Newton direction into the next point, by shortening it along a line or by bending it
// towards steepest descent inside a trust radius. NleqGlobalStep picks the method; both write each
// trial to out.xp and out.fp and judge it by this merit, half the squared residual norm, which is
// also what the fnorm and fpnorm values hold. The dogleg loop and NLEQTRUSTUPDATE talk through
// stepResult: 2 and 3 ask for another trial, 0 and 1 end the step. The radius lives in the
// caller's delta and outlasts the call.
double Merit(const NleqSettings& s, const double* f) {
  const double norm = dnrm2_(&s.n, f, &kOne);
  return 0.5 * norm * norm;
}

// Length of v after scaling each component; stepmax and the trust radius are measured in it.
double ScaledNorm(int32_t n, const double* scales, const double* v) {
  double sum = 0.0;
  for (int32_t i = 0; i < n; ++i) sum += (scales[i] * v[i]) * (scales[i] * v[i]);
  return std::sqrt(sum);
}

// A trial merit that is not finite never counts as a decrease.
bool NoDecrease(double fpnorm, double limit) { return !std::isfinite(fpnorm) || fpnorm > limit; }

NleqStepResult LineSearch(const NleqSettings& s, const NleqStepInput& in, const NleqResidual& residual,
                          NleqOutputs& out, NleqTraceState& trace) {
  const int32_t n = s.n;
  const double dnlen = ScaledNorm(n, s.scales, in.p);
  // Caps the first trial at stepmax: a scaled length of 2000 against 1000 starts at 0.5.
  double lambda = dnlen > s.stepmax ? s.stepmax / dnlen : 1.0;
  const double slope = ddot_(&n, in.g, &kOne, in.p, &kOne);
  // The lambda at which the relative step length falls to btol; below it the search gives up.
  const double lambdaMin = s.btol / NLEQRELLEN(n, in.p, in.xc, s.scales);
  NleqStepResult result;
  for (;;) {
    for (int32_t i = 0; i < n; ++i) out.xp[i] = in.xc[i] + lambda * in.p[i];
    residual(out.xp, out.fp, n, 0);
    result.fpnorm = Merit(s, out.fp);
    ++result.evaluations;
    // Asks for a small share of the decrease the slope promises: merit 2 and slope -4 give 1.9996
    // at lambda 1.
    const double ftarg = in.fnorm + 1e-4 * lambda * slope;
    if (s.trace) NLEQTRACELS(trace, in.iteration, 1, lambda, ftarg, result.fpnorm, LargestAbs(n, out.fp));
    if (!NoDecrease(result.fpnorm, ftarg)) return result;
    if (s.global == 0 && std::isfinite(result.fpnorm)) {
      // Minimiser of the parabola through the old merit, its slope and the trial merit. With merit
      // 2, slope -4 and a trial merit of 6 at lambda 1 it is 4/16 = 0.25. The floor of lambda/10
      // stops one bad trial from collapsing the step.
      const double lambdaT = -lambda * lambda * slope / (2.0 * (result.fpnorm - in.fnorm - lambda * slope));
      lambda = std::max(lambda / 10.0, lambdaT);
    } else {
      // An infinite or NaN merit gives no parabola to fit, so the quadratic search just cuts
      // tenfold.
      lambda = s.global == 0 ? lambda / 10.0 : s.sigma * lambda;
    }
    if (lambda < lambdaMin) {
      result.code = 1;
      return result;
    }
  }
}

NleqStepResult Dogleg(const NleqSettings& s, const NleqWork& w, const NleqStepInput& in, const NleqResidual& residual,
                      NleqOutputs& out, NleqTraceState& trace) {
  const int32_t n = s.n;
  const bool doubleDogleg = s.global == 2;
  double& delta = *s.delta;
  // Overwrites tau, so any Householder factors kept there must have been applied before this call.
  double* ssd = w.tau;
  double* v = w.s1;
  double* step = w.s2;
  double* xSaved = w.s3;
  double* fSaved = w.s4;

  const double dnlen = ScaledNorm(n, s.scales, in.p);
  double gnorm2 = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    const double ga = in.g[i] / s.scales[i];
    gnorm2 += ga * ga;
    step[i] = ga / s.scales[i];  // D⁻²g, multiplied by R below
  }
  dtrmv_("U", "N", "N", &n, in.r, &w.lda, step, &kOne, 1, 1, 1);
  const double bnorm2 = ddot_(&n, step, &kOne, step, &kOne);
  // The model's minimiser along steepest descent, in scaled variables like v; dividing by the
  // scales later gives a real step. Squared norms 4 and 8 give the factor 0.5 and sqlen 1.
  for (int32_t i = 0; i < n; ++i) ssd[i] = -(gnorm2 / bnorm2) * (in.g[i] / s.scales[i]);
  const double sqlen = std::pow(gnorm2, 1.5) / bnorm2;
  if (delta == -1.0) delta = std::min(sqlen, s.stepmax);
  if (delta == -2.0) delta = std::min(dnlen, s.stepmax);
  double gamma = 1.0;
  double eta = 1.0;
  if (doubleDogleg) {
    gamma = gnorm2 * gnorm2 / (-bnorm2 * ddot_(&n, in.g, &kOne, in.p, &kOne));
    // Places the bend on the Newton line short of the full step: gamma 0.5 gives eta 0.6.
    eta = 0.8 * gamma + 0.2;
  }
  for (int32_t i = 0; i < n; ++i) v[i] = eta * s.scales[i] * in.p[i] - ssd[i];
  const double vssd = ddot_(&n, v, &kOne, ssd, &kOne);
  const double vlen2 = ddot_(&n, v, &kOne, v, &kOne);

  NleqStepResult result;
  int32_t stepResult = 4;
  double fnormSaved = 0.0;
  do {
    double lambda = 0.0;
    int32_t type = 0;
    if (dnlen <= delta) {
      for (int32_t i = 0; i < n; ++i) step[i] = in.p[i];
      // Shrinks the radius to the step really taken, so that a later cut shortens the step at
      // once.
      delta = dnlen;
      type = 2;
    } else if (doubleDogleg && eta * dnlen <= delta) {
      for (int32_t i = 0; i < n; ++i) step[i] = (delta / dnlen) * in.p[i];
      type = 3;
    } else if (sqlen >= delta) {
      for (int32_t i = 0; i < n; ++i) step[i] = (delta / sqlen) * ssd[i] / s.scales[i];
      type = 1;
    } else {
      // Positive root of |ssd + lambda v| = delta. It is real because sqlen < delta in this
      // branch. With ssd = 1, v = 2 and delta = 2 along one line, (-2 + 4)/4 = 0.5 lands on 1 +
      // 0.5·2 = 2.
      lambda = (-vssd + std::sqrt(vssd * vssd - vlen2 * (sqlen * sqlen - delta * delta))) / vlen2;
      for (int32_t i = 0; i < n; ++i) step[i] = (ssd[i] + lambda * v[i]) / s.scales[i];
      type = doubleDogleg ? 4 : 3;
    }
    // Predicted merit 0.5·||Qᵀfc + R s||², row by row without a vector.
    double fpred = 0.0;
    for (int32_t i = 0; i < n; ++i) {
      double row = in.qtf[i];
      for (int32_t j = i; j < n; ++j) row += in.r[i + static_cast<size_t>(j) * w.lda] * step[j];
      fpred += row * row;
    }
    fpred *= 0.5;
    for (int32_t i = 0; i < n; ++i) out.xp[i] = in.xc[i] + step[i];
    residual(out.xp, out.fp, n, 0);
    result.fpnorm = Merit(s, out.fp);
    ++result.evaluations;
    const double delta0 = delta;
    const NleqTrustTrial trial{step, type == 2, fpred, ddot_(&n, in.g, &kOne, step, &kOne)};
    NLEQTRUSTUPDATE(s, in.fnorm, trial, delta, stepResult, xSaved, fSaved, fnormSaved, out.xp, out.fp, result.fpnorm);
    if (s.trace) {
      const double fmax = LargestAbs(n, out.fp);
      if (doubleDogleg) {
        NLEQTRACEDDL(trace, in.iteration, type, lambda, gamma, eta, delta0, delta, result.fpnorm, fmax);
      } else {
        NLEQTRACESDL(trace, in.iteration, type, lambda, delta0, delta, result.fpnorm, fmax);
      }
    }
  } while (stepResult == 2 || stepResult == 3);
  result.code = stepResult;
  return result;
}

}  // namespace

double NLEQRELLEN(int32_t n, const double* p, const double* x, const double* scales) {
  double len = 0.0;
  for (int32_t i = 0; i < n; ++i) len = std::max(len, std::fabs(p[i]) / std::max(std::fabs(x[i]), 1.0 / scales[i]));
  return len;
}

void NLEQTRUSTUPDATE(const NleqSettings& s, double fnorm, const NleqTrustTrial& trial, double& delta,
                     int32_t& stepResult, double* xSaved, double* fSaved, double& fnormSaved, double* xp, double* fp,
                     double& fpnorm) {
  const int32_t n = s.n;
  const double dfn = fpnorm - fnorm;
  const double dfp = trial.fpred - fnorm;
  const bool noDecrease = NoDecrease(fpnorm, fnorm + 1e-4 * trial.slope);
  // The doubled radius did not pay off, so the saved point returns without a new evaluation.
  // Halving need not restore the old radius: 600 capped at 1000 comes back as 500.
  if (stepResult == 3 && (noDecrease || fnormSaved <= fpnorm)) {
    std::copy_n(xSaved, n, xp);
    std::copy_n(fSaved, n, fp);
    fpnorm = fnormSaved;
    delta /= 2.0;
    stepResult = 0;
    return;
  }
  if (stepResult != 3) {
    if (noDecrease) {
      if (s.btol > NLEQRELLEN(n, trial.s, xp, s.scales)) {
        stepResult = 1;
        return;
      }
      stepResult = 2;
      if (!std::isfinite(fpnorm)) {
        delta *= 0.1;
        return;
      }
      // The line search's parabola, expressed as a radius and held between 0.1 and 0.5 of delta.
      // Slope -1, merit rise 3 and step length 2 give 2/8 = 0.25.
      const double deltaT = -trial.slope * ScaledNorm(n, s.scales, trial.s) / (2.0 * (dfn - trial.slope));
      delta = 0.1 * delta > deltaT ? 0.1 * delta : std::min(0.5 * delta, deltaT);
      return;
    }
  }
  // Tries a longer step at once when the model predicted the change within a tenth. A radius just
  // reduced in this step is not enlarged again, which would risk cycling.
  if (stepResult != 2 && std::fabs(dfp - dfn) <= 0.1 * std::fabs(dfn) && !trial.newtonStep &&
      0.99 * s.stepmax >= delta) {
    std::copy_n(xp, n, xSaved);
    std::copy_n(fp, n, fSaved);
    fnormSaved = fpnorm;
    delta = std::min(2.0 * delta, s.stepmax);
    stepResult = 3;
    return;
  }
  stepResult = 0;
  // Both changes are normally negative. For a predicted -2, an actual -0.1 halves the radius, -1.6
  // doubles it and -1 keeps it.
  if (dfn >= 0.1 * dfp) {
    delta /= 2.0;
  } else if (dfn <= 0.75 * dfp) {
    delta = std::min(2.0 * delta, s.stepmax);
  }
}

NleqStepResult NleqGlobalStep(const NleqSettings& settings, const NleqWork& work, const NleqStepInput& in,
                              const NleqResidual& residual, NleqOutputs& out, NleqTraceState& trace) {
  return settings.global <= 1 ? LineSearch(settings, in, residual, out, trace)
                              : Dogleg(settings, work, in, residual, out, trace);
}

}  // namespace NLEQ
