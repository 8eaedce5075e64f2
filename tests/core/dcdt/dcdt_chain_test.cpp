// The dc/dt chain from scans on the radial grid to g(s*) and its weight
// averages, on a sedimenting boundary whose answer is known.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/dcdt/dcdt_arrays.h"
#include "tests/core/dcdt/synthetic_run.h"
#include "core/dcdt/dcdt_averages.h"
#include "core/dcdt/dcdt_results.h"
#include "core/dcdt/sstar_interpolation.h"
#include "core/dcdt/weight_averages.h"

namespace {

class OneColumnRun : public brunvel::testing::SyntheticRun {
 public:
  explicit OneColumnRun(int32_t selected) : selected_(selected) {}
  int32_t WavelengthColumns() const override { return 1; }
  int32_t MaxPoints() const override { return 1600; }
  int32_t SelectedScanCount() const override { return selected_; }
  int32_t NextSelectedWavelength(int32_t after) const override { return after < 0 ? 0 : -1; }

 private:
  int32_t selected_;
};

// A boundary of one species, s and D given, loading concentration c0: the
// plateau falls by radial dilution exp(-2 omega^2 s t) and the boundary at
// m exp(omega^2 s t) is spread by diffusion over sqrt(D t).
double Concentration(double r, double t, double s, double d, double c0, double omega2, double meniscus) {
  const double boundary = meniscus * std::exp(omega2 * s * t);
  return c0 * std::exp(-2 * omega2 * s * t) * 0.5 * std::erfc((boundary - r) / (2 * std::sqrt(d * t)));
}

struct Species {
  double s, d, c0;  // s, cm^2/s, loading concentration
};

constexpr double kOmega2 = (2 * M_PI * 50000 / 60) * (2 * M_PI * 50000 / 60);
constexpr double kMeniscus = 6.0, kBase = 7.2;
constexpr int32_t kScans = 8, kRadii = 1600, kGrid = 1000;

// Eight scans 100 s apart from 1500 s, the sum of the species' boundaries on
// a radial grid, through the s* interpolation and the averages.
void RunDcdt(const std::vector<Species>& species) {
  DCDT::omegaSqDcdt = kOmega2;
  DCDT::nScanPairs = kScans / 2;
  DCDT::iPairSecond = DCDT::nScanPairs + 1;
  DCDT::nDcdtSGridPoints = kGrid;
  DCDT::wdaChosen = 0;
  DCDT::scanTimeDcdt.deallocate();
  ASSERT_EQ(DCDT::scanTimeDcdt.allocate(kScans), 0);
  double inverseSum = 0;
  for (int32_t k = 1; k <= kScans; ++k) {
    DCDT::scanTimeDcdt(k) = 1500.0 + 100.0 * (k - 1);
    inverseSum += 1 / DCDT::scanTimeDcdt(k);
  }
  std::vector<double> rGrid(kRadii);
  for (int32_t p = 0; p < kRadii; ++p)
    rGrid[static_cast<size_t>(p)] = kMeniscus + (kBase - kMeniscus) * p / (kRadii - 1);
  ASSERT_EQ(ScansAllocate(kRadii, kScans, 1), 0);
  for (int32_t k = 1; k <= kScans; ++k)
    for (int32_t p = 1; p <= kRadii; ++p) {
      double c = 0;
      for (const Species& sp : species)
        c += Concentration(rGrid[static_cast<size_t>(p - 1)], DCDT::scanTimeDcdt(k), sp.s, sp.d, sp.c0, kOmega2,
                           kMeniscus);
      DCDT::scans(p, k, 1) = static_cast<float>(c);
    }
  ASSERT_EQ(DcdtAllocate(kGrid, DCDT::nScanPairs, 1), 0);
  ASSERT_EQ(DCDT_SSTARINTERPOLATE(-1, kRadii, rGrid.data(), 0, kMeniscus, kBase, 0.0, 1.0), 0);
  const OneColumnRun run(kScans);
  ASSERT_EQ(DCDT_AVGSTDDEVMEAN(&run, kScans / inverseSum, 0, 0.0, 1, kGrid, 0), 0);
}

class DcdtChain : public ::testing::Test {
 protected:
  void TearDown() override {
    DcdtArraysFree();
    DCDT::scanTimeDcdt.deallocate();
  }
};

TEST_F(DcdtChain, OneSpeciesGivesAPeakAtItsSWithTheLoadingConcentrationAsArea) {
  const double s = 5e-13, c0 = 0.8;
  RunDcdt({{s, 1e-7, c0}});
  int32_t peak = 1;
  for (int32_t i = 1; i <= kGrid; ++i)
    if (DCDT::g(i, 1, 1) > DCDT::g(peak, 1, 1)) peak = i;
  EXPECT_NEAR(DCDT::sStarDcdtGrid(peak), s, 2 * DCDT::sStarGridStep);

  // The averages over the peak, s/2 to 3s/2 (zero-based first index and count).
  const int32_t first = static_cast<int32_t>(std::ceil(0.5 * s / DCDT::sStarGridStep));
  const int32_t count = static_cast<int32_t>(s / DCDT::sStarGridStep);
  DCDT::WeightAverageRecord ghat, g;
  DCDT_WEIGHTAVERAGES(0, 1, first, count, ghat, g);
  EXPECT_NEAR(g.area / c0, 1.0, 0.03);
  EXPECT_NEAR(g.sw / s, 1.0, 0.01);
  EXPECT_LT(ghat.area, g.area);  // gHat's area is the (diluted) plateau concentration
}

TEST_F(DcdtChain, TwoSpeciesGiveTwoPeaks) {
  RunDcdt({{3e-13, 1e-7, 0.5}, {9e-13, 0.7e-7, 0.5}});
  std::vector<double> peaks;
  for (int32_t i = 2; i < kGrid; ++i) {
    const double v = DCDT::g(i, 1, 1);
    if (v > DCDT::g(i - 1, 1, 1) && v >= DCDT::g(i + 1, 1, 1) && v > 0.05 * 0.5 / 1e-13)
      peaks.push_back(DCDT::sStarDcdtGrid(i));
  }
  ASSERT_EQ(peaks.size(), 2u);
  EXPECT_NEAR(peaks[0], 3e-13, 3 * DCDT::sStarGridStep);
  EXPECT_NEAR(peaks[1], 9e-13, 3 * DCDT::sStarGridStep);
}

}  // namespace
