// The hydrodynamic conversion against the Svedberg relation and Stokes'
// friction computed here, the published example, and the round trip of every
// supported code.
#include "core/data/numerics/quantity_convert.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/data/numerics/physical_constants.h"

namespace {

constexpr double kRT = 293.15 * 83144720.0;
constexpr double kEta = 0.01002, kRho = 0.99823;
constexpr double kM = 66000.0, kS = 4.4e-13, kB = 0.26829741;

struct Five {
  double M, s, D, b, ff0;
};

int32_t Convert(int32_t code, Five& q) {
  int32_t status = -1;
  QUANTITYCONVERT(code, kRT, kEta, kRho, q.M, q.s, q.D, q.b, q.ff0, status);
  return status;
}

TEST(QuantityConvert, SvedbergAndStokes) {
  Five q{kM, kS, 0.0, kB, 0.0};
  ASSERT_EQ(Convert(7, q), 0);
  // Svedberg: D = RT s / (M (1 - vbar rho)); Stokes: f0 = 6 pi eta r0 for the
  // sphere of volume vbar M / N_A, and f = RT / (N_A D).
  const double avogadro = 6.02214076e23;
  const double vbar = (1.0 - kB) / kRho;
  const double r0 = std::cbrt(3.0 * vbar * kM / (4.0 * brunvel::kPi * avogadro));
  const double f = kRT / (avogadro * (kRT * kS / (kM * kB)));
  EXPECT_NEAR(q.D / (kRT * kS / (kM * kB)), 1.0, 1e-12);
  EXPECT_NEAR(q.ff0 / (f / (6.0 * brunvel::kPi * kEta * r0)), 1.0, 1e-4);
  EXPECT_NEAR(q.D, 6.0564318e-7, 1e-14);
  EXPECT_NEAR(q.ff0, 1.3218590, 1e-7);
}

TEST(QuantityConvert, EveryCodeRecoversItsTwoQuantities) {
  Five truth{kM, kS, 0.0, kB, 0.0};
  ASSERT_EQ(Convert(7, truth), 0);
  const int32_t codes[] = {7, 11, 13, 14, 19, 21, 22, 26, 28};
  const double* fields[5] = {&truth.M, &truth.s, &truth.b, &truth.D, &truth.ff0};
  for (const int32_t code : codes) {
    Five q = truth;
    double* mine[5] = {&q.M, &q.s, &q.b, &q.D, &q.ff0};
    for (int bit = 0; bit < 5; ++bit)
      if ((code & (1 << bit)) == 0) *mine[bit] = -9.87654e-35;
    ASSERT_EQ(Convert(code, q), 0) << code;
    for (int bit = 0; bit < 5; ++bit) EXPECT_NEAR(*mine[bit] / *fields[bit], 1.0, 2e-6) << code << " bit " << bit;
  }
}

TEST(QuantityConvert, CodesWithoutFormulas) {
  Five q{1, 2, 3, 4, 5};
  EXPECT_EQ(Convert(25, q), 2);
  EXPECT_EQ(Convert(30, q), 1);
  EXPECT_EQ(Convert(6, q), 1);
  EXPECT_EQ(q.M + q.s + q.D + q.b + q.ff0, 15.0);
  // A negative discriminant gives no real root: the result is flagged.
  Five bad{kM, -kS, 0.0, 0.0, 1000.0};
  EXPECT_EQ(Convert(19, bad), 3);
  EXPECT_TRUE(std::isnan(bad.D));
}

}  // namespace
