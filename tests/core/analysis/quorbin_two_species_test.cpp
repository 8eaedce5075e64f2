// The Quorbin driver on an ideal mixture of two species three times apart in
// mass: its weight and z averages against the exact point averages, without
// noise and with seeded noise.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "core/analysis/quorbin_analyze.h"
#include "core/analysis/quorbin_data.h"
#include "tests/core/analysis/quorbin_fed_run.h"

namespace QUORBIN {
namespace {

// c(x) = sum_i c_i exp(sigma_i x), x = (r^2 - r_m^2)/2: sigma_w = sum sigma_i
// c_i / sum c_i and sigma_z = sum sigma_i^2 c_i / sum sigma_i c_i, exactly.
// 50 and 150 kDa at 8000 rpm, as a simulated run of them gives.
constexpr double kSigmaLight = 0.389, kSigmaHeavy = 1.166;
constexpr double kLightAtMeniscus = 0.32, kHeavyAtMeniscus = 0.07;

struct Averages {
  double w, z;
};

Averages Exact(double x) {
  const double light = kLightAtMeniscus * std::exp(kSigmaLight * x);
  const double heavy = kHeavyAtMeniscus * std::exp(kSigmaHeavy * x);
  const double first = kSigmaLight * light + kSigmaHeavy * heavy;
  return {first / (light + heavy),
          (kSigmaLight * kSigmaLight * light + kSigmaHeavy * kSigmaHeavy * heavy) / first};
}

double Mixture(double x) {
  return kLightAtMeniscus * std::exp(kSigmaLight * x) + kHeavyAtMeniscus * std::exp(kSigmaHeavy * x);
}

double XOf(int32_t i) { return static_cast<double>(XSAVE(i)) - kMeniscus * kMeniscus / 2; }

using QuorbinTwoSpecies = QuorbinFedRun;

// Windows that span a small concentration range follow the local slope of
// sigma_w against ln c, so sigma_z = sigma_w + d sigma_w / d ln c follows the
// exact z average at every point, the one-sided windows at the ends included.
TEST_F(QuorbinTwoSpecies, NarrowWindowsGiveTheExactWeightAndZAverages) {
  Feed(Mixture);
  QuorbinAnalyzeArgs args = Args(true);
  args.range = 0.05;
  QUORBIN_ANALYZE(args, kFedRunJob);
  ASSERT_EQ(args.message, "");
  ASSERT_GT(LETTERLAST(5) - LETTERFIRST(5), 250);
  for (int32_t i = LETTERFIRST(5); i <= LETTERLAST(5); ++i) {
    const Averages exact = Exact(XOf(i));
    EXPECT_NEAR(SIGW(i), exact.w, 0.002 * exact.w) << i;
    EXPECT_NEAR(SIGZ(i), exact.z, 0.01 * exact.z) << i;
  }
  // The two averages differ by far more than that: the data can tell them apart.
  EXPECT_GT(Exact(XOf(LETTERFIRST(5))).z - Exact(XOf(LETTERFIRST(5))).w, 0.15);
}

// With noise the weight average stays on the exact one within the error the
// analysis states for it.
TEST_F(QuorbinTwoSpecies, NoisyWeightAverageStaysWithinItsStatedError) {
  auto generator = std::make_shared<std::mt19937>(20261217u);
  Feed([generator](double x) { return Mixture(x) + std::normal_distribution<double>(0.0, 0.002)(*generator); });
  QuorbinAnalyzeArgs args = Args(true);
  args.range = 0.2;
  QUORBIN_ANALYZE(args, kFedRunJob);
  ASSERT_EQ(args.message, "");
  double deviations = 0.0, stated = 0.0;
  int32_t points = 0;
  for (int32_t i = LETTERFIRST(1); i <= LETTERLAST(1) - 15; ++i, ++points) {
    const double d = SIGW(i) - Exact(XOf(i)).w;
    deviations += d * d;
    stated += static_cast<double>(SIGWERR(i)) * SIGWERR(i);
  }
  ASSERT_GT(points, 200);
  EXPECT_LT(std::sqrt(deviations / points), 1.5 * std::sqrt(stated / points));
}

}  // namespace
}  // namespace QUORBIN
