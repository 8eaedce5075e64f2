// The amount ∫ r·c dr on a run's radii: exact for parabolic r·c on any
// spacing, and unbiased on the steep Boltzmann profile of sedimentation
// equilibrium read at instrument radii, where the equal-step rules fall back
// to the trapezoid.
#include "core/equilibrium/radial_moment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/data/numerics/integrals.h"

namespace EQUILIBRIUMRUNSIMULATE {
namespace {

TEST(RadialAmount, ParabolicIntegrandsAreExactOnUnequalSteps) {
  // r·c = 2 + 3r − 0.5r², so the amount is 2r + 1.5r² − r³/6 between the ends.
  const auto primitive = [](double r) { return 2.0 * r + 1.5 * r * r - r * r * r / 6.0; };
  const std::vector<double> radii = {6.0, 6.7, 6.75, 7.3, 7.31, 7.9};
  for (size_t n = 3; n <= radii.size(); ++n) {  // even and odd interval counts
    std::vector<double> c;
    for (size_t k = 0; k < n; ++k) c.push_back((2.0 + 3.0 * radii[k] - 0.5 * radii[k] * radii[k]) / radii[k]);
    const double exact = primitive(radii[n - 1]) - primitive(radii[0]);
    EXPECT_NEAR(RadialAmount(static_cast<int32_t>(n), radii.data(), c.data()), exact, 1e-13 * std::fabs(exact)) << n;
  }
  const double c[2] = {1.0, 3.0};
  EXPECT_DOUBLE_EQ(RadialAmount(2, radii.data(), c), 0.5 * 0.7 * (6.0 * 1.0 + 6.7 * 3.0));
  EXPECT_EQ(RadialAmount(1, radii.data(), c), 0.0);
  EXPECT_EQ(RadialAmount(0, radii.data(), c), 0.0);
}

// c = exp(σ(r² − rm²)/2) holds (exp(σ(rb² − rm²)/2) − 1)/σ between meniscus and
// base. Radii as an instrument records them: single-precision values with
// irregular steps of 0.001 to 0.003 cm, from the meniscus to the base.
TEST(RadialAmount, ABoltzmannProfileAtInstrumentRadiiKeepsItsAmount) {
  const double rm = 6.9, rb = 7.2;
  std::mt19937 random(3);
  std::uniform_int_distribution<int> step(1, 3);
  std::vector<double> radii = {rm};
  while (radii.back() < rb - 0.0035) radii.push_back(static_cast<float>(radii.back() + 0.001 * step(random)));
  radii.push_back(rb);
  // A dimer of 60 kDa at 20,000 rpm, and a species twice as steep.
  for (const double sigma : {2.9, 5.8}) {
    std::vector<double> c;
    for (const double r : radii) c.push_back(std::exp(sigma * (r * r - rm * rm) / 2.0));
    const double exact = std::expm1(sigma * (rb * rb - rm * rm) / 2.0) / sigma;
    const auto n = static_cast<int32_t>(radii.size());
    EXPECT_NEAR(RadialAmount(n, radii.data(), c.data()), exact, 2e-5 * exact) << sigma;
    // The equal-step rules find no equal steps here: their trapezoids
    // overstate the amount, by ten to a hundred times more.
    double trapezoids = 0.0;
    INTEGRATE_SIMPSON_PRODUCT(n, radii.data(), c.data(), trapezoids);
    EXPECT_GT(trapezoids - exact, 1e-4 * exact) << sigma;
  }
}

}  // namespace
}  // namespace EQUILIBRIUMRUNSIMULATE
