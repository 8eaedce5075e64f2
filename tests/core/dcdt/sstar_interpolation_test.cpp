#include "core/dcdt/sstar_interpolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/dcdt/dcdt_arrays.h"
#include "core/dcdt/dcdt_results.h"

namespace {

constexpr double kOmega2At40000Rpm = 4.0 * M_PI * M_PI * (40000.0 / 60) * (40000.0 / 60);

class SStarInterpolation : public ::testing::Test {
 protected:
  // nSelected scans at times 1000, 2000, ... s; on a radial grid 6.0..7.0 cm
  // every scan of wavelength w reads 1 - w * rate * t, so every pair's value
  // is w * rate at every radius.
  void Prepare(int32_t nSelected, int32_t nWL, int32_t n) {
    DCDT::nDcdtSGridPoints = n;
    DCDT::omegaSqDcdt = kOmega2At40000Rpm;
    DCDT::nScanPairs = nSelected / 2;
    DCDT::iPairSecond = DCDT::nScanPairs + 1;
    DCDT::scanTimeDcdt.deallocate();
    ASSERT_EQ(DCDT::scanTimeDcdt.allocate(nSelected), 0);
    for (int32_t s = 1; s <= nSelected; ++s) DCDT::scanTimeDcdt(s) = 1000.0 * s;
    rGrid.resize(101);
    for (size_t p = 0; p < rGrid.size(); ++p) rGrid[p] = 6.0 + 0.01 * static_cast<double>(p);
    rGrid.back() = 7.0;
    ASSERT_EQ(ScansAllocate(101, nSelected, nWL), 0);
    for (int32_t w = 1; w <= nWL; ++w)
      for (int32_t s = 1; s <= nSelected; ++s)
        for (int32_t p = 1; p <= 101; ++p)
          DCDT::scans(p, s, w) = static_cast<float>(1.0 - w * kRate * DCDT::scanTimeDcdt(s));
    ASSERT_EQ(DcdtAllocate(n, DCDT::nScanPairs, nWL), 0);
  }
  void TearDown() override {
    DcdtArraysFree();
    DCDT::scanTimeDcdt.deallocate();
  }
  static constexpr double kRate = 1e-4;  // signal units per second
  std::vector<double> rGrid;
};

TEST_F(SStarInterpolation, ALinearInTimeSignalGivesItsRateInsideEachPairsRange) {
  Prepare(4, 2, 200);
  const double meniscus = 6.0, base = 7.0, factor = 1.0, step = 0;
  ASSERT_EQ(DCDT_SSTARINTERPOLATE(-1, 101, rGrid.data(), 0, meniscus, base, step, factor), 0);
  // Grid: 0 to the s* of 7.1 cm at the first pair's time, last point exact.
  const double t0 = 2.0 / (1.0 / 3000 + 1.0 / 1000);
  const double end = std::log(7.1 / 6.0) / (kOmega2At40000Rpm * t0);
  EXPECT_EQ(DCDT::sStarDcdtGrid(1), 0.0);
  EXPECT_EQ(DCDT::sStarDcdtGrid(200), end);
  EXPECT_DOUBLE_EQ(DCDT::sStarGridStep, end / 199);
  EXPECT_EQ(DCDT::sStarGrid(200), end);
  // Middle pair: later scan (3 + 4) / 2 = 3, the first pair.
  EXPECT_EQ(DCDT::refRadiusMid, 6.0);
  EXPECT_DOUBLE_EQ(DCDT::sStarScaleMid, 1.0 / (kOmega2At40000Rpm * t0));
  for (int32_t w = 1; w <= 2; ++w)
    for (int32_t k = 1; k <= 2; ++k) {
      const double tSed = 2.0 / (1.0 / (1000.0 * (k + 2)) + 1.0 / (1000.0 * k));
      const double pairEnd = std::log(7.0 / 6.0) / (kOmega2At40000Rpm * tSed);
      for (int32_t i = 1; i <= 200; ++i) {
        const double s = DCDT::sStarDcdtGrid(i);
        if (s < pairEnd * (1 - 1e-12)) {
          EXPECT_NEAR(DCDT::dcdt(i, k, w), w * kRate, 1e-6 * kRate) << i << " " << k << " " << w;
        } else if (s > pairEnd * (1 + 1e-12)) {
          EXPECT_EQ(DCDT::dcdt(i, k, w), 0.0) << i << " " << k << " " << w;
        }
      }
    }
}

TEST_F(SStarInterpolation, AChosenStepSetsTheGridLengthAndFlotationEndsAtZero) {
  Prepare(2, 1, 11);
  ASSERT_EQ(DcdtSStarGridSet(1, 6.0, 7.0, 0.5e-13, 1.0), 0);
  EXPECT_DOUBLE_EQ(DCDT::sStarDcdtGrid(1), -5e-13);
  EXPECT_EQ(DCDT::sStarDcdtGrid(11), 0.0);
  EXPECT_EQ(DCDT::refRadiusMid, 7.0);
  // A flotation pair's s* is negative, from ln(6/7) up to 0 at the base.
  ASSERT_EQ(DCDT_SSTARINTERPOLATE(1, 101, rGrid.data(), 1, 6.0, 7.0, 0.5e-13, 1.0), 0);
  EXPECT_NEAR(DCDT::dcdt(11, 1, 1), kRate, 1e-6 * kRate);
}

TEST_F(SStarInterpolation, TheMiddlePairOfTwentyScansIsTheFifth) {
  Prepare(20, 1, 50);
  ASSERT_EQ(DcdtSStarGridSet(0, 6.0, 7.0, 0.0, 2.0), 0);
  const double tSed = 2.0 / (1.0 / 15000 + 1.0 / 5000);
  EXPECT_DOUBLE_EQ(DCDT::sStarScaleMid, 2.0 / (kOmega2At40000Rpm * tSed));
}

TEST_F(SStarInterpolation, NoPairNoSpeedOrNoGridIsRefusedAndChangesNothing) {
  Prepare(4, 1, 20);
  DCDT::dcdt(5, 1, 1) = 42;
  DCDT::omegaSqDcdt = 0;
  EXPECT_EQ(DCDT_SSTARINTERPOLATE(-1, 101, rGrid.data(), 0, 6.0, 7.0, 0.0, 1.0), brunvel::kSStarNoSpeed);
  DCDT::omegaSqDcdt = kOmega2At40000Rpm;
  DCDT::nScanPairs = 0;
  DCDT::iPairSecond = 1;
  EXPECT_EQ(DCDT_SSTARINTERPOLATE(1, 101, rGrid.data(), 0, 6.0, 7.0, 0.0, 1.0), brunvel::kSStarNoPair);
  DCDT::nScanPairs = 2;
  DCDT::iPairSecond = 3;
  DCDT::nDcdtSGridPoints = 1;
  EXPECT_EQ(DcdtSStarGridSet(0, 6.0, 7.0, 0.0, 1.0), brunvel::kSStarBadGrid);
  DCDT::nDcdtSGridPoints = 20;
  EXPECT_EQ(DCDT_SSTARINTERPOLATE(2, 101, rGrid.data(), 0, 6.0, 7.0, 0.0, 1.0), brunvel::kSStarNoArrays);
  EXPECT_EQ(DCDT::dcdt(5, 1, 1), 42.0);
}

}  // namespace
