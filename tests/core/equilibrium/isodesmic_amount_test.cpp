// The isodesmic amount of one trial meniscus monomer concentration against
// the closed-form integral of the ideal profile, the non-ideal monomer
// relation at every point, and the divergent series.
#include "core/equilibrium/isodesmic_amount.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/chemistry/boltzmann_residuals.h"
#include "core/chemistry/equilibrium_slot.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/equilibrium_run_records.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/species_records.h"

namespace EQUILIBRIUMRUNSIMULATE {
namespace {

// Integrates the amount that follows from one trial monomer concentration at the meniscus, for a
// single self-associating species on an evenly spaced grid. SetUp fills the global records that
// ISODESMICAMOUNT reads, and the tests then change only the non-ideality, the trial value or the
// isodesmic switch. Results come back through the point arrays, AMOUNTINTEGRAL and the flag, which
// is 0 on success. The arrays must be allocated before a call, and TearDown frees them and resets
// the constants.
constexpr int32_t kIsodesmicRun = 3;
constexpr double kIsodesmicMeniscus = 6.75;
constexpr double kIsodesmicStep = 1.0 / 1024.0;  // exact in binary, so Simpson's rule applies throughout
constexpr int32_t kIsodesmicPoints = 513;        // 6.75 .. 7.25 cm
constexpr double kIsodesmicSigma = 0.3;          // cm⁻²
constexpr double kK = 50.0;             // L/mol

class IsodesmicAmount : public ::testing::Test {
 protected:
  void SetUp() override {
    COMMON_UNCLASSIFIED::CURRENTRUN = kIsodesmicRun;
    for (int32_t k = 1; k <= kIsodesmicPoints; ++k)
      RADIUSGRID(k, kIsodesmicRun) = kIsodesmicMeniscus + (k - 1) * kIsodesmicStep;
    IRADFIRST(kIsodesmicRun) = 1;
    IRADLAST(kIsodesmicRun) = kIsodesmicPoints;
    NEWTONFUNCTION::HALFSIGMA(1, kIsodesmicRun) = kIsodesmicSigma / 2;
    // The reference is minus HALFSIGMA times the squared meniscus radius, so the Boltzmann
    // exponent is zero at the meniscus and the trial value is the monomer concentration there.
    // Changing one of the two lines alone would break this.
    NEWTONFUNCTION::LNBOLTZREF(1, kIsodesmicRun) = -kIsodesmicSigma / 2 * kIsodesmicMeniscus * kIsodesmicMeniscus;
    NEWTONFUNCTION::BMTERM(1) = 0.0;
    NEWTONFUNCTION::CMTERM(1) = 0.0;
    // An arbitrary marker: the solve may use this slot, but the tests expect the value back
    // afterwards.
    EQUILIBRIUMSOLVERS::EQCONCOUT(1, kIsodesmicRun) = 0.123;
    KINETICS::KEQ(1) = kK;
    KINETICS::ISODESMICTOTAL = 1;
    COMMON_SPECIES::LNGAMMALIMITON = 0;
    COMMON_SPECIES::BM1MATRIXUSED = 0;
    COMMON_SPECIES::DCONCDEPENDENTUSED(1) = 0;
    USEUPSILON = 1;
    CANDNLOGSTEP(kIsodesmicRun) = 0;
    ISODESMICARRAYS_ALLOCATE(kIsodesmicPoints, 32);
    // No concentration is negative, so a −1 that is still there marks a point whose total was
    // never written.
    CTOTALPOINT.fill(-1.0);
  }
  void TearDown() override {
    ISODESMICARRAYS_FREE();
    KINETICS::ISODESMICTOTAL = 0;
    KINETICS::KEQ(1) = 0.0;
    NEWTONFUNCTION::BMTERM(1) = 0.0;
  }
};

TEST_F(IsodesmicAmount, IdealAmountEqualsTheClosedForm) {
  const double cTrial = 0.005;
  int32_t flag = 0;
  ISODESMICAMOUNT(kIsodesmicRun, cTrial, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(EQUILIBRIUMSOLVERS::EQCONCOUT(1, kIsodesmicRun), 0.123);  // restored
  for (int32_t k = 1; k <= kIsodesmicPoints; k += 64) {
    const double r = RADIUSGRID(k, kIsodesmicRun);
    const double monomer = cTrial * std::exp(kIsodesmicSigma / 2 * (r * r - kIsodesmicMeniscus * kIsodesmicMeniscus));
    EXPECT_NEAR(CMONOMERPOINT(k, kIsodesmicRun) / monomer, 1.0, 1e-9) << k;
  }
  // ∫ r·c1/(1 − K·c1)² dr = [1/(1 − K·c1)] / (K·σ) between meniscus and base.
  const double rb = RADIUSGRID(kIsodesmicPoints, kIsodesmicRun);
  // With u = K·c1, du = σ·r·u dr turns the integrand into du/(1 − u)². Here u runs from 50 · 0.005
  // = 0.25 to 0.25 · exp(0.15 · 7) ≈ 0.714, which stays below 1, so the series converges over the
  // whole cell.
  const double ub = kK * cTrial * std::exp(kIsodesmicSigma / 2 * (rb * rb - kIsodesmicMeniscus * kIsodesmicMeniscus));
  const double um = kK * cTrial;
  const double expected = (1.0 / (1.0 - ub) - 1.0 / (1.0 - um)) / (kK * kIsodesmicSigma);
  EXPECT_NEAR(AMOUNTINTEGRAL(kIsodesmicRun) / expected, 1.0, 1e-8);
}

TEST_F(IsodesmicAmount, NonIdealMonomerSatisfiesItsBoltzmannRelationAtEveryPoint) {
  NEWTONFUNCTION::BMTERM(1) = 15.0;
  const double cTrial = 0.004;
  int32_t flag = 0;
  ISODESMICAMOUNT(kIsodesmicRun, cTrial, flag);
  EXPECT_EQ(flag, 0);
  // ln γ is 2·BMTERM times the total concentration c1/(1 − K·c1)², not the monomer's alone. At the
  // meniscus 0.004/0.8² = 0.00625 gives 30 · 0.00625 = 0.1875. The 15 must match BMTERM(1) above.
  const auto lnGamma = [](double c1) { return 2.0 * 15.0 * c1 / ((1.0 - kK * c1) * (1.0 - kK * c1)); };
  for (int32_t k = 1; k <= kIsodesmicPoints; k += 32) {
    const double r = RADIUSGRID(k, kIsodesmicRun);
    const double c1 = CMONOMERPOINT(k, kIsodesmicRun);
    const double rhs = cTrial * std::exp(lnGamma(cTrial)) *
                       std::exp(kIsodesmicSigma / 2 * (r * r - kIsodesmicMeniscus * kIsodesmicMeniscus));
    // The residuals are solved to 1e-8 of the meniscus concentration.
    EXPECT_NEAR(c1 * std::exp(lnGamma(c1)) / rhs, 1.0, 3e-8) << k;
    EXPECT_NEAR(NONIDEALPOINT(k, kIsodesmicRun), lnGamma(c1), 1e-12) << k;
    EXPECT_DOUBLE_EQ(CTOTALPOINT(k, kIsodesmicRun), c1 / ((1.0 - kK * c1) * (1.0 - kK * c1)));
  }
}

TEST_F(IsodesmicAmount, ZeroTrialGivesZeroAndADivergentSeriesStopsTheTotals) {
  int32_t flag = 0;
  ISODESMICAMOUNT(kIsodesmicRun, 0.0, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(AMOUNTINTEGRAL(kIsodesmicRun), 0.0);
  EXPECT_EQ(CMONOMERPOINT(kIsodesmicPoints, kIsodesmicRun), 0.0);

  // The monomer alone sediments (its solve ignores the chain), so K·c1
  // passes 1 part way down the cell.
  KINETICS::ISODESMICTOTAL = 0;
  CTOTALPOINT.fill(-1.0);
  // K·c1 starts at 0.9, so the first total is 0.018/0.1² = 1.8. It reaches 1 near 6.80 cm and
  // would be about 2.57 at the base, so flag 9 is raised and the last total keeps its marker.
  ISODESMICAMOUNT(kIsodesmicRun, 0.9 / kK, flag);
  EXPECT_EQ(flag, 9);
  EXPECT_NEAR(CTOTALPOINT(1, kIsodesmicRun), 0.9 / kK / (0.1 * 0.1), 1e-12);
  EXPECT_EQ(CTOTALPOINT(kIsodesmicPoints, kIsodesmicRun), -1.0);
  EXPECT_EQ(EQUILIBRIUMSOLVERS::EQCONCOUT(1, kIsodesmicRun), 0.123);
}

}  // namespace
}  // namespace EQUILIBRIUMRUNSIMULATE
