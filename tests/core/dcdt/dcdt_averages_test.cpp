#include "core/dcdt/dcdt_averages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/dcdt/dcdt_arrays.h"
#include "tests/core/dcdt/synthetic_run.h"

namespace {

// A run of the given wavelength columns and selected scans.
class FakeRun : public brunvel::testing::SyntheticRun {
 public:
  FakeRun(int32_t columns, int32_t selected) : columns_(columns), selected_(selected) {}
  int32_t WavelengthColumns() const override { return columns_; }
  int32_t MaxPoints() const override { return 100; }
  int32_t SelectedScanCount() const override { return selected_; }
  int32_t NextSelectedWavelength(int32_t after) const override { return after + 1 < columns_ ? after + 1 : -1; }

 private:
  int32_t columns_, selected_;
};

class DcdtAverages : public ::testing::Test {
 protected:
  // pairs[k][i]: dcdt of pair k at grid point i (0-based here) for every wavelength w,
  // scaled by w.
  void Prepare(const std::vector<double>& grid, const std::vector<std::vector<double>>& pairs, int32_t nWL) {
    DCDT::omegaSqDcdt = 0;  // no speed unless the test gives one: other tests leave theirs
    DCDT::nDcdtSGridPoints = static_cast<int32_t>(grid.size());
    DCDT::omegaSqDcdt = 0;  // no dilution unless a test sets the speed
    ASSERT_EQ(DcdtAllocate(DCDT::nDcdtSGridPoints, static_cast<int32_t>(pairs.size()), nWL), 0);
    for (size_t i = 0; i < grid.size(); ++i) DCDT::sStarDcdtGrid(i + 1) = grid[i];
    for (int32_t w = 1; w <= nWL; ++w)
      for (size_t k = 0; k < pairs.size(); ++k)
        for (size_t i = 0; i < grid.size(); ++i) DCDT::dcdt(i + 1, k + 1, w) = w * pairs[k][i];
  }
  void TearDown() override {
    DcdtArraysFree();
    DCDT::omegaSqDcdt = 0;
  }
};

TEST_F(DcdtAverages, MeansAndStandardDeviationsOfTwoPairsWithoutDilution) {
  // Two pairs on a sedimentation grid; omega^2 = 0 removes dilution and
  // correction, so gHat = dcdtAvg T / s and g = gHat. Wavelength 2 holds twice
  // the values of wavelength 1.
  Prepare({0, 1e-13, 2e-13, 3e-13}, {{1, 2, 3, 4}, {3, 6, 3, 0}}, 2);
  const FakeRun run(2, 5);  // five selected scans: two pairs
  const double T = 2000, c = 0.5;
  ASSERT_EQ(DCDT_AVGSTDDEVMEAN(&run, T, 0, c, 1, 4, 0), 0);
  const double avg[4] = {2, 4, 3, 2}, spread[4] = {1, 2, 0, 2};  // mean and |v1 - v2| / 2
  for (int32_t w = 1; w <= 2; ++w)
    for (int32_t i = 1; i <= 4; ++i) {
      EXPECT_DOUBLE_EQ(DCDT::dcdtAvg(i, w), w * avg[i - 1] - c);
      EXPECT_DOUBLE_EQ(DCDT::stdDevMeanDcdt(i, w), w * spread[i - 1]);
      if (i == 1) continue;
      const double s = (i - 1) * 1e-13;
      EXPECT_DOUBLE_EQ(DCDT::gHat(i, 1, w), (w * avg[i - 1] - c) * T / s);
      EXPECT_DOUBLE_EQ(DCDT::g(i, 1, w), DCDT::gHat(i, 1, w));
      EXPECT_DOUBLE_EQ(DCDT::stdDevMeanGs(i, w), T / s * w * spread[i - 1]);
      EXPECT_DOUBLE_EQ(DCDT::stdDevMeanGHats(i, w), DCDT::stdDevMeanGs(i, w));
    }
  // The zero point takes its neighbour's gHat and deviation; g is 0 there.
  EXPECT_EQ(DCDT::gHat(1, 1, 1), DCDT::gHat(2, 1, 1));
  EXPECT_EQ(DCDT::stdDevMeanGs(1, 2), DCDT::stdDevMeanGs(2, 2));
  EXPECT_EQ(DCDT::g(1, 1, 1), 0.0);

  // Another dcdt0 moves the means, never the deviations.
  ASSERT_EQ(DCDT_AVGSTDDEVMEAN(&run, T, 0, 0.0, 1, 4, 0), 0);
  EXPECT_DOUBLE_EQ(DCDT::dcdtAvg(2, 1), 4.0);
  EXPECT_DOUBLE_EQ(DCDT::stdDevMeanDcdt(2, 1), 2.0);
}

TEST_F(DcdtAverages, ThreeCorrectionPassesOfOnePair) {
  // One pair of constant dc/dt 1 on s = (0, 1, 2), T = 1, omega^2 = 1/4.
  // Hand computed: first gHat (1, 1, 0.5); the passes give gHat(2) = 0.5,
  // 0.75, 0.625 and gHat(3) = 0.125, 0.34375, 0.2265625.
  Prepare({0, 1, 2}, {{1, 1, 1}}, 1);
  DCDT::omegaSqDcdt = 0.25;
  const FakeRun run(1, 3);
  ASSERT_EQ(DCDT_AVGSTDDEVMEAN(&run, 1.0, 0, 0.0, 1, 3, 0), 0);
  EXPECT_DOUBLE_EQ(DCDT::gHat(1, 1, 1), 1.0);
  EXPECT_DOUBLE_EQ(DCDT::gHat(2, 1, 1), 0.625);
  EXPECT_DOUBLE_EQ(DCDT::gHat(3, 1, 1), 0.2265625);
  EXPECT_DOUBLE_EQ(DCDT::g(2, 1, 1), 0.625 / std::exp(-0.5));
  EXPECT_DOUBLE_EQ(DCDT::g(3, 1, 1), 0.2265625 / std::exp(-1.0));
  EXPECT_EQ(DCDT::g(1, 1, 1), 0.0);
  for (int32_t i = 1; i <= 3; ++i) EXPECT_EQ(DCDT::stdDevMeanDcdt(i, 1), 0.0);  // one pair

  // A correction range of points 2..3 leaves gHat(1) as first computed.
  ASSERT_EQ(DCDT_AVGSTDDEVMEAN(&run, 1.0, 0, 0.0, 2, 3, 0), 0);
  EXPECT_DOUBLE_EQ(DCDT::gHat(1, 1, 1), 1.0);
  EXPECT_NE(DCDT::gHat(2, 1, 1), 1.0);
}

TEST_F(DcdtAverages, FlotationGridsEndAtZero) {
  Prepare({-2e-13, -1e-13, 0}, {{-4, -2, 0}}, 1);
  const FakeRun run(1, 2);
  ASSERT_EQ(DCDT_AVGSTDDEVMEAN(&run, 100.0, 1, 0.0, 1, 2, 0), 0);
  EXPECT_DOUBLE_EQ(DCDT::gHat(1, 1, 1), -4 * 100.0 / -2e-13);
  EXPECT_EQ(DCDT::gHat(3, 1, 1), DCDT::gHat(2, 1, 1));
  EXPECT_EQ(DCDT::g(3, 1, 1), 0.0);
}

TEST_F(DcdtAverages, SmoothingActsOnTheMeanOnly) {
  Prepare({0, 1e-13, 2e-13, 3e-13, 4e-13}, {{0, 0, 9, 0, 0}, {0, 0, 3, 0, 0}}, 1);
  const FakeRun run(1, 4);
  ASSERT_EQ(DCDT_AVGSTDDEVMEAN(&run, 1.0, 0, 0.0, 1, 5, 3), 0);
  EXPECT_NE(DCDT::dcdtAvg(3, 1), 6.0);            // smoothed
  EXPECT_DOUBLE_EQ(DCDT::stdDevMeanDcdt(3, 1), 3.0);  // from the unsmoothed values
}

TEST_F(DcdtAverages, RefusesMissingPairsBadRangesAndForeignSizes) {
  Prepare({0, 1e-13, 2e-13}, {{1, 1, 1}}, 1);
  EXPECT_EQ(DCDT_AVGSTDDEVMEAN(std::make_unique<FakeRun>(1, 1).get(), 1.0, 0, 0.0, 1, 3, 0),
            brunvel::kDcdtAveragesNoPair);
  const FakeRun run(1, 2);
  EXPECT_EQ(DCDT_AVGSTDDEVMEAN(&run, 1.0, 0, 0.0, 2, 2, 0), brunvel::kDcdtAveragesBadRange);
  EXPECT_EQ(DCDT_AVGSTDDEVMEAN(&run, 1.0, 0, 0.0, 1, 4, 0), brunvel::kDcdtAveragesBadRange);
  const FakeRun wider(2, 6);  // more pairs and columns than dcdt holds
  EXPECT_EQ(DCDT_AVGSTDDEVMEAN(&wider, 1.0, 0, 0.0, 1, 3, 0), brunvel::kDcdtAveragesNoDcdt);
  EXPECT_FALSE(DCDT::dcdtAvg.allocated());
}

}  // namespace
