// Each concentration-dependence law on hand-computed values, the base value
// choices, the density correction and the non-ideality sample listing.
#include "core/lamm/concentration_dependence.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/data/services/unit_table.h"
#include "tests/core/lamm/lamm_world.h"
#include "tests/support/temp_dir.h"

namespace {

using brunvel::testing::LammWorld;

// Two species at radial index 1 of run 1 with c1 = 2, c2 = 3 (total 5) and
// s0 = 10, D0 = 6 for species 1.
class ConcentrationDependence : public ::testing::Test {
 protected:
  ConcentrationDependence() : world(4) {
    CLAVERIEINFO::CM(1, 1, 1) = 2.0;
    CLAVERIEINFO::CM(1, 2, 1) = 3.0;
    COMMON_SPECIES::SED0(1) = 10.0;
    COMMON_SPECIES::DIFF0(1, 1) = 6.0;
    COMMON_SPECIES::KS(1) = 0.1, COMMON_SPECIES::KS(2) = 0.2;
    COMMON_SPECIES::KS2(1) = 0.01, COMMON_SPECIES::KS2(2) = 0.02;
    COMMON_SPECIES::BM1(1) = 0.04, COMMON_SPECIES::BM1(2) = 0.03;
    COMMON_SPECIES::CM1(1) = 0.001, COMMON_SPECIES::CM1(2) = 0.002;
    COMMON_SPECIES::KSMATRIX(1, 1) = 0.3, COMMON_SPECIES::KSMATRIX(1, 2) = 0.1;
    COMMON_SPECIES::BM1MATRIX(1, 1) = 0.02, COMMON_SPECIES::BM1MATRIX(1, 2) = 0.05;
    COMMON_SPECIES::VOLFRAC(1) = 0.1, COMMON_SPECIES::VOLFRAC(2) = 0.2;
    COMMON_SPECIES::VFC(1) = 1.0, COMMON_SPECIES::VFC(2) = 2.0;
  }
  double S(int32_t mode) {
    COMMON_SPECIES::SCONCDEPENDENTUSED(1) = mode;
    return SEDCOEFFMOD::SEDCOEFF(1, 1, 1, totals, *world.ctx);
  }
  double D(int32_t mode) {
    COMMON_SPECIES::DCONCDEPENDENTUSED(1) = mode;
    return DIFFCOEFFMOD::DIFFCOEFF(1, 1, 1, totals, *world.ctx);
  }
  LammWorld world;
  std::array<double, 2> totals{5.0, 0.0};
};

TEST_F(ConcentrationDependence, EachLawOnHandValues) {
  // ΣKs·c = 0.2 + 0.6, ΣKs2·c² = 0.04 + 0.18, ΣBM1·c = 0.08 + 0.09,
  // ΣCM1·c² = 0.004 + 0.018, ΣKSMATRIX(1,k)·c = 0.6 + 0.3,
  // ΣBM1MATRIX(1,k)·c = 0.04 + 0.15, Σ_n VFC_n·Σ(volFrac·c)^n = (0.2 + 0.6) + 2·(0.04 + 0.36).
  struct Case {
    int32_t mode;
    double s, d;
  };
  const Case cases[] = {
      {0, 10.0, 6.0},
      {1, 10.0 / 1.5, 6.0 * 1.4 / 1.5},
      {2, 10.0 / 1.8, 6.0 * 1.34 / 1.8},
      {3, 10.0 / 2.02, 6.0 * 1.373 / 2.02},
      {4, 10.0 / 1.9, 6.0},
      {5, 10.0, 6.0 * 2.6 / 2.02},
      {6, 10.0 / 1.9, 6.0 * 1.38 / 1.9},
      {7, 10.0, 6.0},
      {-3, 10.0, 6.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(S(c.mode), c.s, 1e-13) << c.mode;
    EXPECT_NEAR(D(c.mode), c.d, 1e-13) << c.mode;
  }
}

TEST_F(ConcentrationDependence, EverySpeciesActsWithItsOwnCoefficient) {
  COMMON_SPECIES::KS(1) = 0.0;  // species 1 itself has no Ks, species 2 slows it
  EXPECT_NEAR(S(2), 10.0 / 1.6, 1e-13);
  COMMON_SPECIES::NSPECIES = 0;  // no species to sum over
  EXPECT_EQ(S(3), 10.0);
  EXPECT_EQ(D(3), 6.0);
}

TEST_F(ConcentrationDependence, PressureCorrectedBaseAndDensityCorrection) {
  ASSERT_EQ(COMMON_SPECIES::SPRESSURE.allocate(5, 2, 2), 0);
  COMMON_SPECIES::SPRESSURE(1, 1, 1) = 12.0;
  COMMON_SPECIES::COMPRESSIBILITYUSED = 1;
  EXPECT_NEAR(S(2), 12.0 / 1.8, 1e-13);
  EXPECT_EQ(D(0), 6.0);  // D is never pressure-corrected here
  COMMON_SPECIES::COMPRESSIBILITYUSED = 0;
  COMMON_SPECIES::SPRESSURE.deallocate();

  FITINFO::DEVELOPEROPTIONS(19) = 1;
  COMMON_SPECIES::VBAR(1, 1) = 0.7;
  COMMON_SPECIES::VBAR(2, 1) = 0.75;
  EXPECT_NEAR(S(0), 10.0 * (1.0 - 0.001 * (1.4 + 2.25)), 1e-13);
  COMMON_SPECIES::VBAR(1, 1) = 250.0;  // Σ VBAR·c = 500 + 500
  COMMON_SPECIES::VBAR(2, 1) = 500.0 / 3.0;
  EXPECT_NEAR(S(4), 0.0, 1e-15);
  EXPECT_EQ(D(0), 6.0);
}

TEST_F(ConcentrationDependence, SampleListingWhenDue) {
  brunvel::testing::TempDir dir;
  const std::string path = (dir / "log.txt").string();
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(9, path, "details of fit"), 0);
  FITINFO::GNLOG = 1;
  COMMON_SPECIES::NONIDEALSAMPLES = 1;
  SEDCOEFFMOD::SEDCOEFFCALLS = 0;  // the first call of the program writes the matrix first
  S(6);
  S(6);  // call 2: not due
  DIFFCOEFFMOD::DIFFCOEFFCALLS = 300;
  D(6);  // call 301 would be due, but the one sample has been written
  UNITTABLE::UNIT_CLOSE(9);

  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "Ks matrix");
  EXPECT_EQ(lines[1].size(), 50u);
  EXPECT_EQ(lines[3].rfind("s: Species 1   iRadius=1   nonIdeal=", 0), 0u);
  EXPECT_NEAR(std::stod(lines[3].substr(lines[3].find("nonIdeal=") + 9)), 1.9, 1e-15);
  EXPECT_EQ(lines[3].size(), std::string("s: Species 1   iRadius=1   nonIdeal=").size() + 23);
  EXPECT_EQ(lines[4].substr(0, 7), "c      ");
  EXPECT_EQ(lines[4].size(), 7u + 50);
  EXPECT_EQ(lines[5].substr(0, 7), "c*k_ij ");
  EXPECT_EQ(lines[6], "==== c*k_ij sample calculations end");
  EXPECT_EQ(COMMON_SPECIES::NONIDEALSAMPLES, 0);
  FITINFO::GNLOG = 0;
}

}  // namespace
