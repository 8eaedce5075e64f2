// The global strategies: where the line searches start and how they
// backtrack, and the dogleg's acceptance and trust-radius rules.
#include "core/nleq/nleq_strategies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace NLEQ {
namespace {

struct OneVariable {
  OneVariable(int32_t global, double stepmax) {
    settings.n = 1;
    settings.scales = &scale;
    settings.btol = 1e-3;
    settings.global = global;
    settings.stepmax = stepmax;
    settings.sigma = 0.5;
    settings.delta = &delta;
  }
  // Runs the strategy from xc = 1 along p with the given residual; records
  // the trial points.
  NleqStepResult Step(double p, const std::function<double(double)>& f) {
    const double xc = 1.0;
    const double fc = f(xc);
    const double g = fc;  // J = 1
    const NleqStepInput in{&xc, 0.5 * fc * fc, &p, &g, nullptr, nullptr, 1};
    NleqOutputs out;
    out.xp = &xp;
    out.fp = &fp;
    NleqTraceState trace;
    return NleqGlobalStep(
        settings, NleqWork{}, in,
        [&](double* x, double* fx, int32_t, int32_t) {
          trials.push_back(*x);
          fx[0] = f(*x);
        },
        out, trace);
  }
  double scale = 1.0, delta = -1.0, xp = 0.0, fp = 0.0;
  NleqSettings settings;
  std::vector<double> trials;
};

TEST(NleqStrategies, LineSearchStartsAtTheFullStepOrTheMaximumStep) {
  const auto linear = [](double x) { return x - 0.2; };  // root at 0.2, Newton step -0.8
  OneVariable fits(0, 1000.0);
  EXPECT_EQ(fits.Step(-0.8, linear).code, 0);
  ASSERT_EQ(fits.trials.size(), 1u);
  EXPECT_DOUBLE_EQ(fits.trials[0], 0.2);
  OneVariable limited(0, 0.4);
  EXPECT_EQ(limited.Step(-0.8, linear).code, 0);
  ASSERT_EQ(limited.trials.size(), 1u);
  EXPECT_DOUBLE_EQ(limited.trials[0], 0.6);
}

TEST(NleqStrategies, QuadraticBacktrackingCutsAtMostTenfold) {
  OneVariable search(0, 1000.0);
  const NleqStepResult result = search.Step(-0.8, [](double x) { return x == 1.0 ? 1.0 : 1e6; });
  EXPECT_EQ(result.code, 1);
  ASSERT_GE(search.trials.size(), 3u);
  for (size_t k = 1; k < search.trials.size(); ++k) {
    EXPECT_NEAR((1.0 - search.trials[k - 1]) / (1.0 - search.trials[k]), 10.0, 1e-9);
  }
}

TEST(NleqStrategies, GeometricBacktrackingHalvesUntilTheMinimalStepAndNaNIsNoDecrease) {
  OneVariable search(1, 1000.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const NleqStepResult result = search.Step(-1.0, [nan](double x) { return x == 1.0 ? 1.0 : nan; });
  EXPECT_EQ(result.code, 1);
  // λ = 1, 1/2, ..., 2^-9; 2^-10 is below λmin = 1e-3.
  ASSERT_EQ(result.evaluations, 10);
  for (int k = 0; k < 10; ++k) EXPECT_DOUBLE_EQ(search.trials[k], 1.0 - std::ldexp(1.0, -k));
}

struct TrustCase {
  double fpnorm, fpred, delta;
  int32_t stepResultIn;
  bool newton;
  int32_t stepResultOut;
  double deltaOut;
};

TEST(NleqStrategies, TrustRegionAcceptanceAndRadius) {
  NleqSettings settings;
  double scale = 1.0;
  settings.n = 1;
  settings.scales = &scale;
  settings.btol = 1e-6;
  settings.stepmax = 10.0;
  const double s = -0.5;
  const double slope = -1.0;  // gᵀs; fnorm = 1
  const TrustCase cases[] = {
      {0.3, 0.5, 1.0, 4, false, 0, 2.0},   // actual ≥ 75% of predicted: doubled
      {0.3, 0.5, 8.0, 4, false, 0, 10.0},  // ... at most to the maximum step
      {0.99, 0.5, 1.0, 4, false, 0, 0.5},  // below 10% of predicted: halved
      {0.8, 0.5, 1.0, 4, false, 0, 1.0},   // in between: unchanged
      {0.5, 0.52, 1.0, 4, false, 3, 2.0},  // model within 10%: a doubled radius is tried
      {0.5, 0.52, 1.0, 4, true, 0, 2.0},   // ... but not for the Newton step
      {0.5, 0.52, 1.0, 2, false, 0, 2.0},  // nor after a reduction in this call
      {1.2, 0.5, 1.0, 4, false, 2, 0.1},   // no decrease: min(δ/2, δt), δt = 0.5/(2·1.2)
  };
  for (const TrustCase& c : cases) {
    double delta = c.delta;
    int32_t result = c.stepResultIn;
    double xSaved = 0.0, fSaved = 0.0, fnormSaved = 0.0, xp = 0.5, fp = 0.0, fpnorm = c.fpnorm;
    NLEQTRUSTUPDATE(settings, 1.0, NleqTrustTrial{&s, c.newton, c.fpred, slope}, delta, result, &xSaved, &fSaved,
                    fnormSaved, &xp, &fp, fpnorm);
    EXPECT_EQ(result, c.stepResultOut) << &c - cases;
    if (&c == &cases[7]) {
      EXPECT_NEAR(delta, 0.5 / (2.0 * 1.2), 1e-12);
    } else {
      EXPECT_DOUBLE_EQ(delta, c.deltaOut) << &c - cases;
    }
  }
}

TEST(NleqStrategies, AWorseTrialAtTheDoubledRadiusGivesBackTheSavedPoint) {
  NleqSettings settings;
  double scale = 1.0;
  settings.n = 1;
  settings.scales = &scale;
  settings.btol = 1e-6;
  settings.stepmax = 10.0;
  const double s = -0.5;
  double delta = 2.0;
  int32_t result = 3;
  double xSaved = 0.4, fSaved = 0.3, fnormSaved = 0.045, xp = 0.2, fp = 0.4, fpnorm = 0.08;
  NLEQTRUSTUPDATE(settings, 1.0, NleqTrustTrial{&s, false, 0.07, -1.0}, delta, result, &xSaved, &fSaved, fnormSaved,
                  &xp, &fp, fpnorm);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(xp, 0.4);
  EXPECT_EQ(fp, 0.3);
  EXPECT_EQ(fpnorm, 0.045);
  EXPECT_EQ(delta, 1.0);

  // A non-finite trial shrinks the radius tenfold, or ends the step below the minimal step.
  delta = 1.0;
  result = 4;
  xp = 0.5;
  fpnorm = std::numeric_limits<double>::infinity();
  NLEQTRUSTUPDATE(settings, 1.0, NleqTrustTrial{&s, false, 0.5, -1.0}, delta, result, &xSaved, &fSaved, fnormSaved, &xp,
                  &fp, fpnorm);
  EXPECT_EQ(result, 2);
  EXPECT_DOUBLE_EQ(delta, 0.1);
  settings.btol = 2.0;
  result = 4;
  NLEQTRUSTUPDATE(settings, 1.0, NleqTrustTrial{&s, false, 0.5, -1.0}, delta, result, &xSaved, &fSaved, fnormSaved, &xp,
                  &fp, fpnorm);
  EXPECT_EQ(result, 1);
}

}  // namespace
}  // namespace NLEQ
