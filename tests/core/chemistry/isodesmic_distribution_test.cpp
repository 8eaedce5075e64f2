// The isodesmic monomer against its defining equation, the i-mer sums against
// the total in both unit systems, and the invalid and divergent cases.
#include "core/chemistry/isodesmic_distribution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/data/records/kinetics_records.h"
#include "core/data/records/self_association_records.h"
#include "core/data/records/species_records.h"

namespace {

using namespace EQUILIBRIUMSOLVERS;

struct Solve {
  double c1 = 0.0, totalOut = 0.0;
  int32_t nMers = -1;
  std::vector<double> cn = std::vector<double>(brunvel::kMaxNmers, -1.0);
  brunvel::SELFASSNSTATUS err;
};

Solve Distribute(int32_t massUnits, double K, double total, int32_t maxNmers, double molarMass = 1.0) {
  KINETICS::KEQ(1) = K;
  COMMON_SPECIES::MOLARMASS(1) = molarMass;
  SELFASSOCINFO::MAXNMERS(1) = maxNmers;
  Solve s;
  QUADROOTSOLVE(massUnits, total, s.c1, s.nMers, s.cn.data(), s.totalOut, s.err);
  return s;
}

double MolarSum(const Solve& s) {
  double sum = 0.0;
  for (int32_t i = 1; i <= s.nMers; ++i) sum += i * s.cn[static_cast<size_t>(i - 1)];
  return sum;
}

double MassSum(const Solve& s) {
  double sum = 0.0;
  for (int32_t i = 1; i <= s.nMers; ++i) sum += s.cn[static_cast<size_t>(i - 1)];
  return sum;
}

TEST(IsodesmicDistribution, MonomerSolvesItsEquationOnBothSidesOfTheSeriesLimit) {
  const double K = 1e4;
  // x = 2·K·CTOTAL from deep in the series to far above the limit.
  for (double x : {1e-6, 0.005, 0.0099999, 0.0100001, 0.02, 1.0, 50.0}) {
    const double total = x / (2 * K);
    const Solve s = Distribute(0, K, total, 1000);
    ASSERT_EQ(s.err.code, 0);
    const double back = s.c1 / ((1 - K * s.c1) * (1 - K * s.c1));
    // The series is good to about 4·x⁵ relative; the closed form loses
    // rounding to the cancellation in 1 + x − √(1 + 2x) ≈ x²/2.
    const double tolerance = x < kIsodesmicSeriesLimit ? 5.0 * std::pow(x, 5) + 1e-14 : 1e-15 / (x * x) + 1e-14;
    EXPECT_NEAR(back / total, 1.0, tolerance) << "x " << x;
    EXPECT_EQ(s.nMers, 1000);
    EXPECT_EQ(s.totalOut, total);
  }
  // Just below and just above the limit the two forms agree to the series' accuracy.
  const Solve below = Distribute(0, K, std::nextafter(0.01, 0.0) / (2 * K), 1000);
  const Solve above = Distribute(0, K, 0.01 / (2 * K), 1000);
  EXPECT_NEAR(below.c1 / above.c1, 1.0, 5e-10);
}

TEST(IsodesmicDistribution, SumsEqualTheTotalInEitherUnits) {
  struct Case {
    int32_t massUnits;
    double K, total;
    int32_t maxNmers;
  };
  // Ordinary distributions, truncated ones whose remainder goes to the last
  // degree or beyond the last populated one, and a single degree.
  const Case cases[] = {{0, 1e4, 3e-4, 1000}, {0, 1e4, 3e-2, 8}, {0, 1e5, 1e-2, 1}, {1, 2e6, 1.0, 1000},
                        {1, 2e6, 40.0, 6},    {1, 1e5, 0.5, 1},  {0, 1e-3, 1e-9, 1000}};
  for (const Case& c : cases) {
    const Solve s = Distribute(c.massUnits, c.K, c.total, c.maxNmers, 5e4);
    ASSERT_EQ(s.err.code, 0);
    const double sum = c.massUnits != 0 ? MassSum(s) : MolarSum(s);
    EXPECT_NEAR(sum, c.total, 1e-13 * c.total) << "K " << c.K << " total " << c.total << " M " << c.maxNmers;
    for (int32_t i = 1; i <= s.nMers; ++i) EXPECT_GE(s.cn[static_cast<size_t>(i - 1)], 0.0);
  }
}

TEST(IsodesmicDistribution, ZeroTotalAndZeroConstant) {
  const Solve empty = Distribute(0, 1e4, 0.0, 10);
  EXPECT_EQ(empty.err.code, 0);
  EXPECT_EQ(empty.c1, 0.0);
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(empty.cn[static_cast<size_t>(i)], 0.0);

  const Solve free = Distribute(1, 0.0, 2.5, 10);
  EXPECT_EQ(free.err.code, 0);
  EXPECT_EQ(free.c1, 2.5);
  for (int32_t i = 1; i < 10; ++i) EXPECT_EQ(free.cn[static_cast<size_t>(i)], 0.0);
}

TEST(IsodesmicDistribution, InvalidInputsGiveTheTotalAsMonomer) {
  for (double total : {-1.0, std::nan("")}) {
    const Solve s = Distribute(0, 1e4, total, 10);
    EXPECT_EQ(s.err.code, 1);
    EXPECT_TRUE(s.c1 == total || (std::isnan(s.c1) && std::isnan(total)));
  }
  const Solve badCount = Distribute(0, 1e4, 1e-4, 1001);
  EXPECT_EQ(badCount.err.code, 1);
  EXPECT_EQ(badCount.nMers, 0);
  EXPECT_EQ(badCount.cn[0], -1.0);  // nothing written
}

TEST(IsodesmicDistribution, DivergenceWritesItsTextOncePerRun) {
  CLAVERIEINFO::CLAVMSGSHOWN(2) = 0;
  KINETICS::KEQ(1) = 1e60;
  SELFASSOCINFO::MAXNMERS(1) = 4;
  Solve s;
  s.err.run = 2;
  s.err.scan = 7;
  s.err.selfAssociation = 1;
  s.err.wavelengthIndex = 1;
  s.err.radialIndex = 12;
  s.err.radius = 6.5;
  s.err.time = 100.25;
  // x = 2e120: the closed form rounds K·C1 to 1.
  QUADROOTSOLVE(0, 1e60, s.c1, s.nMers, s.cn.data(), s.totalOut, s.err);
  EXPECT_EQ(s.err.code, 1);
  EXPECT_EQ(s.c1, 1e60);
  EXPECT_GE(s.err.value, 1.0);
  const std::string expected =
      "Error 5: isodesmic equilibrium diverges with x = Kc = 2.000000+120\nrun 2 scan 7 ISA = 1 iWL = 1\n"
      "iRadius = 12 (   6.500 cm) sim time =   100.250 sec";
  EXPECT_EQ(std::string(s.err.text.view().substr(0, expected.size())), expected);
  EXPECT_EQ(s.err.text.view()[expected.size()], '\0');

  CLAVERIEINFO::CLAVMSGSHOWN(2) = 1;
  s.err.text = "kept";
  QUADROOTSOLVE(0, 1e60, s.c1, s.nMers, s.cn.data(), s.totalOut, s.err);
  EXPECT_EQ(s.err.code, 1);
  EXPECT_EQ(s.err.text.view().substr(0, 4), "kept");
}

}  // namespace
