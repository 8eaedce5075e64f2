// The scan solver against runs mixed from known spectra: exact recovery,
// the least-squares answer with noise, unusable wavelengths, dependent
// spectra and the listing.
#include "core/analysis/deconvolve_scan.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/analysis/deconvolution_arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/records/run_info.h"
#include "core/data/records/species_records.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

using brunvel::testing::FileText;

namespace DECONVOLUTION {
namespace {

constexpr int kPoints = 40;
constexpr int kScans = 2;

// Three overlapping bands over 30 wavelengths, 250..337 nm.
double Band(int species, int column) {
  const double lambda = 250.0 + 3.0 * (column - 1);
  const double centre[] = {265.0, 290.0, 315.0};
  const double height[] = {1.0, 0.7, 1.3};
  // Species and columns count from 1 as in the records, hence the shift into the C arrays. The
  // width of 22 nm is close to the 25 nm between centres, so the bands overlap and the solver has
  // to separate them.
  const double x = (lambda - centre[species - 1]) / 22.0;
  return height[species - 1] * std::exp(-x * x);
}

// Concentrations that change with radius and scan.
double Conc(int species, int point, int scan) {
  // The point % 3 term gives species 2 a sawtooth, so a result shifted by one radius would show.
  // For species 2, point 7, scan 1: 0.4 + 0.14 - 0.03 + 0.05 = 0.56.
  return 0.2 * species + 0.01 * point * species - 0.03 * scan + 0.05 * (species == 2 ? point % 3 : 0);
}

class MixedRun : public ::testing::Test {
 protected:
  // Sets the global records the solver reads: species count, wavelength count and coefficients. It
  // must run before Absorb, which writes into the absorbance array allocated here.
  void Mix(int nSpecies, int nColumns, const std::function<double(int, int)>& coefficient) {
    COMMON_SPECIES::NSPECIES = nSpecies;
    RUNINFO::NWAVELENGTHS(1) = nColumns;
    auto& ext = COMMON_SPECIES::EXTCOEFF;
    // The coefficients are global and outlive a test, so the previous array is released before one
    // of another size is allocated.
    ext.deallocate();
    ASSERT_EQ(ext.allocate(nSpecies, nColumns, 1), 0);
    for (int k = 1; k <= nSpecies; ++k)
      for (int w = 1; w <= nColumns; ++w) ext(k, w, 1) = coefficient(k, w);
    ASSERT_EQ(DECONVARRAYS_ALLOCATE(nSpecies, kScans, nColumns, kPoints, false), 0);
  }
  // The absorbances of one scan, as the worker writes them (single precision).
  void Absorb(int scan, double noise = 0.0) {
    // The seed depends on the scan alone, so every run of the test sees the same noise and the two
    // scans see different noise.
    std::mt19937 random(7 + scan);
    std::normal_distribution<double> deviate(0.0, 1.0);
    for (int w = 1; w <= RUNINFO::NWAVELENGTHS(1); ++w) {
      for (int p = 1; p <= kPoints; ++p) {
        double a = noise * deviate(random);
        for (int k = 1; k <= COMMON_SPECIES::NSPECIES; ++k) {
          const double e = COMMON_SPECIES::EXTCOEFF(k, w, 1);
          // Once one species lacks its coefficient the value stays 99, because later species no
          // longer add to it. NaN needs its own test, since it compares unequal to NO_VALUE. If
          // the solver used such a column, the concentrations would be far off.
          if (e == NO_VALUE || std::isnan(e)) a = 99.0;  // must never be used
          else if (a != 99.0) a += e * Conc(k, p, scan);
        }
        DECONVABSORB(p, w) = static_cast<float>(a);
      }
    }
  }
};

TEST_F(MixedRun, KnownMixtureComesBackToFloatRounding) {
  Mix(3, 30, Band);
  for (int scan = 1; scan <= kScans; ++scan) {
    // The absorbance array holds one scan at a time, so each scan is written and solved before the
    // next. The solver takes the scan from 0, while the result array counts it from 1.
    Absorb(scan);
    ASSERT_EQ(DECONVOLVESCAN(scan - 1, 100, -1), ScanSolve::Solved);
  }
  // Both scans are compared after the second solve, so a solve that overwrote the other scan's
  // results would fail here.
  for (int scan = 1; scan <= kScans; ++scan)
    for (int k = 1; k <= 3; ++k)
      for (int p = 1; p <= kPoints; ++p)
        EXPECT_NEAR(DECONVCONC(p, scan, k), Conc(k, p, scan), 2e-5) << k << " " << p << " " << scan;
  EXPECT_FALSE(DECONVRHS.allocated());
}

// The least-squares answer from the normal equations, in long double.
std::array<long double, 3> NormalEquations(int point) {
  // Each row holds three sums of coefficient products and, in the fourth column, the right-hand
  // side.
  long double m[3][4] = {};
  for (int w = 1; w <= RUNINFO::NWAVELENGTHS(1); ++w) {
    for (int i = 0; i < 3; ++i) {
      const long double ei = COMMON_SPECIES::EXTCOEFF(i + 1, w, 1);
      for (int j = 0; j < 3; ++j) m[i][j] += ei * COMMON_SPECIES::EXTCOEFF(j + 1, w, 1);
      m[i][3] += ei * static_cast<long double>(DECONVABSORB(point, w));
    }
  }
  // Elimination without pivoting is enough here because the three bands are independent, which
  // makes the matrix positive definite. It would divide by zero or by rounding noise for dependent
  // spectra, and it does not skip missing coefficients.
  for (int c = 0; c < 3; ++c)
    for (int r = c + 1; r < 3; ++r) {
      const long double f = m[r][c] / m[c][c];
      for (int j = c; j < 4; ++j) m[r][j] -= f * m[c][j];
    }
  std::array<long double, 3> x{};
  for (int r = 2; r >= 0; --r) {
    long double s = m[r][3];
    for (int j = r + 1; j < 3; ++j) s -= m[r][j] * x[static_cast<size_t>(j)];
    x[static_cast<size_t>(r)] = s / m[r][r];
  }
  return x;
}

TEST_F(MixedRun, NoisyMixtureGivesTheLeastSquaresAnswer) {
  Mix(3, 30, Band);
  Absorb(1, 0.01);
  ASSERT_EQ(DECONVOLVESCAN(0, 100, -1), ScanSolve::Solved);
  for (int p = 1; p <= kPoints; ++p) {
    const auto x = NormalEquations(p);
    // Both answers start from the same single-precision absorbances, so rounding of the data
    // cancels out and 1e-9 can be asked, against 2e-5 for the true concentrations.
    for (int k = 1; k <= 3; ++k)
      EXPECT_NEAR(DECONVCONC(p, 1, k), static_cast<double>(x[static_cast<size_t>(k - 1)]), 1e-9) << p;
  }
}

TEST_F(MixedRun, WavelengthsLackingACoefficientAreLeftOut) {
  // Columns 5 and 9 each lack the coefficient of one species only, yet the whole column must go,
  // which leaves 28 for three unknowns.
  Mix(3, 30, [](int k, int w) {
    if (w == 5 && k == 2) return NO_VALUE;
    if (w == 9 && k == 1) return std::nan("");
    return Band(k, w);
  });
  Absorb(1);
  ASSERT_EQ(DECONVOLVESCAN(0, 100, -1), ScanSolve::Solved);
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(DECONVCONC(7, 1, k), Conc(k, 7, 1), 2e-5);
}

TEST_F(MixedRun, TheShortestColumnLimitsTheRadiiSolved) {
  Mix(3, 30, Band);
  Absorb(1);
  // Column 12 now ends at point 30. Points 31 to 40 must stay NO_VALUE for every species, although
  // the other 29 columns still have data there.
  for (int p = 31; p <= kPoints; ++p) DECONVABSORB(p, 12) = static_cast<float>(NO_VALUE);
  ASSERT_EQ(DECONVOLVESCAN(0, 100, -1), ScanSolve::Solved);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_NEAR(DECONVCONC(30, 1, k), Conc(k, 30, 1), 2e-5);
    for (int p = 31; p <= kPoints; ++p) EXPECT_EQ(DECONVCONC(p, 1, k), NO_VALUE);
  }
}

// A missing value inside a column's range leaves that radius without a
// concentration; its neighbours are solved as before.
TEST_F(MixedRun, AGapInsideAColumnLeavesItsRadiusUnset) {
  Mix(3, 30, Band);
  Absorb(1);
  // Points 21 to 40 keep their values, so the column is not shortened as in the test above; only
  // point 20 drops out.
  DECONVABSORB(20, 12) = static_cast<float>(NO_VALUE);
  ASSERT_EQ(DECONVOLVESCAN(0, 100, -1), ScanSolve::Solved);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(DECONVCONC(20, 1, k), NO_VALUE);
    EXPECT_NEAR(DECONVCONC(19, 1, k), Conc(k, 19, 1), 2e-5);
    EXPECT_NEAR(DECONVCONC(21, 1, k), Conc(k, 21, 1), 2e-5);
  }
}

TEST_F(MixedRun, TooFewUsableWavelengthsLeaveTheScanUnset) {
  // Only the first two columns, with the band values of 262 and 277 nm, have a coefficient for all
  // three species. Two equations cannot fix three unknowns, so the scan is refused.
  Mix(3, 4, [](int k, int w) { return w <= 2 ? Band(k, w * 5) : (k == 3 ? NO_VALUE : 1.0); });
  Absorb(1);
  EXPECT_EQ(DECONVOLVESCAN(0, 100, -1), ScanSolve::TooFewWavelengths);
  for (double v : DECONVCONC) EXPECT_EQ(v, NO_VALUE);
  // Only the count is raised; the arrays still hold three species. Four wavelengths can never
  // determine eleven species, so the answer stays the same.
  COMMON_SPECIES::NSPECIES = 11;
  EXPECT_EQ(DECONVOLVESCAN(0, 100, -1), ScanSolve::TooFewWavelengths);
}

TEST_F(MixedRun, DependentSpectraGiveTheMinimumNormSolutionAndTheirRank) {
  // Species 3 is the sum of the other two, so the matrix has rank 2 and no unique solution.
  Mix(3, 30, [](int k, int w) { return k == 3 ? Band(1, w) + Band(2, w) : Band(k, w); });
  Absorb(1);
  brunvel::testing::TempDir dir;
  int32_t status = -1;
  const std::string path = (dir / "solution.txt").string();
  DECONVDEBUG_OPEN(path, static_cast<int32_t>(path.size()), status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(DECONVOLVESCAN(0, 100, 1), ScanSolve::Solved);
  DECONVDEBUG_CLOSE();
  // A·c = b holds for c + t·(1, 1, −1); the minimum-norm member removes that direction.
  for (int p : {1, 20, 40}) {
    // t is the share of the true concentrations along (1, 1, -1), whose squared length is 3. At
    // point 1: (0.18 + 0.44 - 0.60) / 3 = 0.0067, so about 0.173, 0.433 and 0.607 are expected.
    const double t = (Conc(1, p, 1) + Conc(2, p, 1) - Conc(3, p, 1)) / 3.0;
    EXPECT_NEAR(DECONVCONC(p, 1, 1), Conc(1, p, 1) - t, 1e-4);
    EXPECT_NEAR(DECONVCONC(p, 1, 2), Conc(2, p, 1) - t, 1e-4);
    EXPECT_NEAR(DECONVCONC(p, 1, 3), Conc(3, p, 1) + t, 1e-4);
  }
  const std::string listing = FileText(path);
  EXPECT_NE(listing.find("info = 0  rank = 2  rcond ="), std::string::npos) << listing.substr(0, 2000);
}

TEST_F(MixedRun, ListingShowsEveryStepthRadiusAndTheSumOfSquaredResiduals) {
  COMMON_SPECIES::NSPECIES = 1;
  COMMON_SPECIES::SPECIESNAME(1) = "Protein";
  RUNINFO::NWAVELENGTHS(1) = 2;
  auto& ext = COMMON_SPECIES::EXTCOEFF;
  ext.deallocate();
  ASSERT_EQ(ext.allocate(1, 2, 1), 0);
  // With both coefficients 1 the solution is the mean of the two absorbances, 0.5. The residuals
  // are +1/1024 and -1/1024, and their squares add up to 2/1048576 = 1.907349E-06, the norm2
  // looked for below.
  ext.fill(1.0);
  ASSERT_EQ(DECONVARRAYS_ALLOCATE(1, 1, 2, 412, false), 0);
  for (int p = 1; p <= 412; ++p) {
    DECONVABSORB(p, 1) = 0.5f + 1.0f / 1024.0f;
    DECONVABSORB(p, 2) = 0.5f - 1.0f / 1024.0f;
  }
  brunvel::testing::TempDir dir;
  int32_t status = -1;
  const std::string path = (dir / "solution.txt").string();
  // Only the given number of characters belongs to the path, so the file must appear without the
  // added word.
  DECONVDEBUG_OPEN(path + "ignored", static_cast<int32_t>(path.size()), status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(DECONVOLVESCAN(0, 100, 1), ScanSolve::Solved);
  DECONVDEBUG_CLOSE();
  const std::string listing = FileText(path);
  std::string solutions;
  // Collects each heading up to its line end, so that a missing, extra or misplaced radius changes
  // the joined text.
  for (size_t at = listing.find("Solution for"); at != std::string::npos; at = listing.find("Solution for", at + 1))
    solutions += listing.substr(at, listing.find('\n', at) - at) + "|";
  EXPECT_EQ(solutions,
            "Solution for iScan = 1 iRadius = 1:|Solution for iScan = 1 iRadius = 101:|Solution for iScan = 1 "
            "iRadius = 201:|Solution for iScan = 1 iRadius = 301:|Solution for iScan = 1 iRadius = 401:|");
  EXPECT_NE(listing.find("\niScan = 1 nRadii w/data = 412 iRadius = 301     A 2 x 1   b 2 x 1\n"), std::string::npos);
  EXPECT_NE(listing.find("    i   1 Protein     0  col of b\n"), std::string::npos) << listing.substr(0, 400);
  EXPECT_NE(listing.find("norm2 =   1.907349E-06"), std::string::npos);
  EXPECT_EQ(listing.find(" \n"), std::string::npos);
  // The last listed radius is 401, but point 412 must be solved all the same: the step of 100
  // thins the listing and not the solution.
  EXPECT_DOUBLE_EQ(DECONVCONC(412, 1, 1), 0.5);
}

}  // namespace
}  // namespace DECONVOLUTION
