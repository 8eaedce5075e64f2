// The compressibility profile against its closed forms, hydrostatic balance,
// its limits and its stop when the solvent cannot be compressed far enough.
#include "core/fit/compressibility_profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/run_cell_values.h"
#include "core/data/records/run_info.h"
#include "core/data/records/species_evaluation_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/unit_table.h"
#include "tests/support/temp_dir.h"

namespace {

using COMMON_SPECIES::DPRESSURE;
using COMMON_SPECIES::SPRESSURE;
using OBJECTIVE::COMPRESSPROFILE;

constexpr double kOmegaSq = 5.0e7;  // about 67,500 rpm
constexpr double kRm = 6.0, kRb = 7.2;
// No density, s or D can take this value, so a cell that still holds it after a call was not
// written.
constexpr double kUntouched = -777.0;

// Run 1: uniform grid from the meniscus to the base, water-like solvent and
// two species, the second with v̄ = 0.
class CompressibilityProfile : public ::testing::Test {
 protected:
  // 101 points over 1.2 cm give a step of 0.012 cm, with point 1 on the meniscus and point 101 on
  // the base.
  void SetUp() override { Build(101); }
  void TearDown() override {
    OBJECTIVE::SIMRADIUS.deallocate();
    COMPRESSPROFILE.deallocate();
    SPRESSURE.deallocate();
    DPRESSURE.deallocate();
    COMMON_UNCLASSIFIED::STOPWANTED = 0;
    FITINFO::GNLOG = 0;
  }

  // Needs n of at least 2, because the grid spacing divides by n − 1. Tests that change a run
  // value do so after this call and before COMPRESSIBILITY_PROFILE.
  void Build(int32_t n) {
    CLAVERIEINFO::NRADII = n;
    COMMON_SPECIES::NSPECIES = 2;
    // The arrays start unallocated, whatever an earlier test left.
    OBJECTIVE::SIMRADIUS.deallocate();
    COMPRESSPROFILE.deallocate();
    SPRESSURE.deallocate();
    ASSERT_EQ(OBJECTIVE::SIMRADIUS.allocate(n, 1, 1), 0);
    ASSERT_EQ(COMPRESSPROFILE.allocate(n, 1), 0);
    // s and D get one row more than there are radii; the closed-form test checks what the profile
    // leaves in that extra row.
    ASSERT_EQ(SPRESSURE.allocate(n + 1, 2, 1), 0);
    ASSERT_EQ(DPRESSURE.allocate(n + 1, 2, 1), 0);
    DPRESSURE.fill(kUntouched);
    for (int32_t i = 1; i <= n; ++i) OBJECTIVE::SIMRADIUS(i, 1, 1) = kRm + (kRb - kRm) * (i - 1) / (n - 1);
    RUNINFO::RM(1) = kRm;
    RUNINFO::DENSITY(1) = 0.9982;
    RUNINFO::RUNCOMPRESSIBILITY(1) = 4.6e-11;  // water, 1/Ba
    COMMON_SPECIES::SED0(1) = 4e-13;
    COMMON_SPECIES::SED0(2) = 9e-13;
    COMMON_SPECIES::DIFF0(1, 1) = 6e-7;
    COMMON_SPECIES::DIFF0(2, 1) = 3e-7;
    COMMON_SPECIES::VBAR(1, 1) = 0.73;
    COMMON_SPECIES::VBAR(2, 1) = 0.0;
    // The viscosity coefficient is off by default, so a test that reads the pressure back out of D
    // must set it first.
    FITINFO::DEVELOPERPARAMS(1) = NO_VALUE;
  }

  // Hydrostatic balance with ρ = ρ0·exp(β·P) integrates to exp(−β·P) = 1 − u, which gives both ρ =
  // ρ0/(1 − u) and P = −ln(1 − u)/β. With the default values u grows from 0 at the meniscus to
  // about 0.018 at the base, and no solution exists once u reaches 1.
  static double U(int32_t i) {
    const double r = OBJECTIVE::SIMRADIUS(i, 1, 1);
    return 0.5 * RUNINFO::DENSITY(1) * RUNINFO::RUNCOMPRESSIBILITY(1) * kOmegaSq * (r * r - kRm * kRm);
  }
  // The pressure recovered from the viscosity factor D0 / D = 1 + γ·P.
  static double Pressure(int32_t i, double gamma) { return (DIFF0() / DPRESSURE(i, 1, 1) - 1.0) / gamma; }
  static double DIFF0() { return COMMON_SPECIES::DIFF0(1, 1); }
};

// At the base P is about 4.0e8 Ba, so γ·P is about 0.8 and the viscosity factor v about 0.56. The
// density rises to about 1.0167 there, which lowers the buoyancy term of species 1 by a further 5
// %.
TEST_F(CompressibilityProfile, DensityPressureAndSFollowTheClosedForms) {
  const double gamma = 2e-9;
  FITINFO::DEVELOPERPARAMS(1) = gamma;
  COMPRESSIBILITY_PROFILE(1, kOmegaSq);
  const double rho0 = RUNINFO::DENSITY(1), beta = RUNINFO::RUNCOMPRESSIBILITY(1);
  for (int32_t i : {1, 17, 60, 101}) {
    const double u = U(i);
    const double rho = rho0 / (1.0 - u);
    const double p = -std::log(1.0 - u) / beta;
    const double v = 1.0 / (1.0 + gamma * p);
    EXPECT_NEAR(COMPRESSPROFILE(i, 1), rho, 1e-15 * rho) << i;
    EXPECT_NEAR(DPRESSURE(i, 1, 1), DIFF0() * v, 1e-14 * DIFF0()) << i;
    EXPECT_NEAR(SPRESSURE(i, 1, 1), 4e-13 * (1.0 - 0.73 * rho) / (1.0 - 0.73 * rho0) * v, 1e-26) << i;
    // v̄ = 0: buoyancy does not change, only the viscosity factor applies.
    EXPECT_NEAR(SPRESSURE(i, 2, 1), 9e-13 * v, 1e-26) << i;
  }
  // Row 102 lies past the last radius: s is set to zero there, while D keeps its fill value.
  EXPECT_EQ(SPRESSURE(102, 1, 1), 0.0);
  EXPECT_EQ(SPRESSURE(102, 2, 1), 0.0);
  EXPECT_EQ(DPRESSURE(102, 1, 1), kUntouched);
  // At the meniscus nothing is compressed.
  EXPECT_EQ(COMPRESSPROFILE(1, 1), rho0);
  // Exact equality is fair here: u is exactly 0 at the meniscus, so the buoyancy and viscosity
  // factors are both exactly 1.
  EXPECT_EQ(SPRESSURE(1, 1, 1), 4e-13);
  EXPECT_EQ(DPRESSURE(1, 2, 1), 3e-7);
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED, 0);
}

TEST_F(CompressibilityProfile, PressureIsInHydrostaticBalance) {
  // dP/dr = ρ(r)·ω²·r: the central difference of the pressure against the
  // density the profile gives at the midpoint.
  FITINFO::DEVELOPERPARAMS(1) = 1e-9;
  // u reaches about 0.158 at the base, so the density there is about 19 % above its meniscus
  // value.
  RUNINFO::RUNCOMPRESSIBILITY(1) = 4e-10;  // strongly compressible, so ρ varies visibly
  COMPRESSIBILITY_PROFILE(1, kOmegaSq);
  EXPECT_GT(COMPRESSPROFILE(101, 1) / COMPRESSPROFILE(1, 1), 1.0 + 1e-3);
  // i runs 2, 9, ..., 100, so both neighbours i − 1 and i + 1 stay within the 101 points.
  for (int32_t i = 2; i <= 100; i += 7) {
    const double h = OBJECTIVE::SIMRADIUS(i + 1, 1, 1) - OBJECTIVE::SIMRADIUS(i - 1, 1, 1);
    const double dpdr = (Pressure(i + 1, 1e-9) - Pressure(i - 1, 1e-9)) / h;
    const double expected = COMPRESSPROFILE(i, 1) * kOmegaSq * OBJECTIVE::SIMRADIUS(i, 1, 1);
    EXPECT_NEAR(dpdr, expected, 1e-5 * expected) << i;
  }
}

// With β = 1e-24, u is only about 4e-16 at the base, a few rounding steps of 1.0. Taking the
// logarithm of a rounded 1 − u would lose nearly all digits of P, so agreement to 1e-12 with the β
// = 0 result also checks that small u keeps its accuracy.
TEST_F(CompressibilityProfile, ZeroCompressibilityIsTheSmallBetaLimit) {
  FITINFO::DEVELOPERPARAMS(1) = 1e-9;
  RUNINFO::RUNCOMPRESSIBILITY(1) = 1e-24;
  COMPRESSIBILITY_PROFILE(1, kOmegaSq);
  // Copies are needed because the second call overwrites the same arrays.
  std::vector<double> d, s;
  for (int32_t i = 1; i <= 101; ++i) d.push_back(DPRESSURE(i, 1, 1)), s.push_back(SPRESSURE(i, 1, 1));

  // −ln(1 − u)/β cannot be evaluated at β = 0; the pressure must become ½·ρ0·ω²·(r² − rm²), about
  // 3.95e8 Ba at the base.
  RUNINFO::RUNCOMPRESSIBILITY(1) = 0.0;
  COMPRESSIBILITY_PROFILE(1, kOmegaSq);
  const double r = kRb;
  const double incompressible = 0.5 * 0.9982 * kOmegaSq * (r * r - kRm * kRm);
  EXPECT_NEAR(Pressure(101, 1e-9), incompressible, 1e-9 * incompressible);
  for (int32_t i = 1; i <= 101; ++i) {
    EXPECT_EQ(COMPRESSPROFILE(i, 1), 0.9982);
    EXPECT_NEAR(DPRESSURE(i, 1, 1), d[i - 1], 1e-12 * d[i - 1]);
    EXPECT_NEAR(SPRESSURE(i, 1, 1), s[i - 1], 1e-12 * s[i - 1]);
  }
}

// An absent coefficient and a zero one must act alike: D is not written at all, and s changes
// through buoyancy alone.
TEST_F(CompressibilityProfile, WithoutViscosityCoefficientDIsLeftAlone) {
  for (double gamma : {NO_VALUE, 0.0}) {
    FITINFO::DEVELOPERPARAMS(1) = gamma;
    COMPRESSIBILITY_PROFILE(1, kOmegaSq);
    EXPECT_EQ(DPRESSURE(50, 1, 1), kUntouched);
    EXPECT_EQ(SPRESSURE(50, 2, 1), 9e-13);  // v̄ = 0: constant s
    EXPECT_LT(SPRESSURE(50, 1, 1), 4e-13);  // denser solvent, more buoyancy
  }
}

TEST_F(CompressibilityProfile, SolventThatCannotBeCompressedSoFarStopsTheFit) {
  // u is about 0.72 at point 3 and 1.08 at point 4, so only the first three radii have a solution.
  RUNINFO::RUNCOMPRESSIBILITY(1) = 1e-7;  // u passes 1 inside the cell
  COMPRESSPROFILE.fill(kUntouched);
  SPRESSURE.fill(kUntouched);
  COMPRESSIBILITY_PROFILE(1, kOmegaSq);
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED, 1);
  EXPECT_EQ(COMPRESSPROFILE(101, 1), kUntouched);
  // Even the meniscus, where u = 0, gets no s: the stop comes before any species value is stored.
  EXPECT_EQ(SPRESSURE(1, 1, 1), kUntouched);
  const std::string text = FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  EXPECT_NE(text.find("run 1"), std::string::npos) << text;
}

TEST_F(CompressibilityProfile, ListingShowsEveryFourthPointOfAHundred) {
  // SetUp has already built 101 points. This frees all four arrays before they are allocated again
  // for 100; it also clears GNLOG, so the log switch has to be set afterwards.
  TearDown();
  Build(100);
  brunvel::testing::TempDir dir;
  const std::string path = (dir / "log.txt").string();
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(9, path, "details of fit"), 0);
  FITINFO::GNLOG = 1;
  FITINFO::DEVELOPERPARAMS(1) = 1e-9;
  COMPRESSIBILITY_PROFILE(1, kOmegaSq);
  UNITTABLE::UNIT_CLOSE(9);

  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Three heading lines, then point 1 and the 25 multiples of four from 4 to 100. Hence lines[3]
  // is point 1, lines[4] point 4 and lines[28] point 100.
  ASSERT_EQ(lines.size(), 3u + 26u);
  EXPECT_EQ(lines[0].substr(0, 27), "Run 1: Density at 1 atm =  ");
  EXPECT_EQ(lines[0].substr(50, 29), "Isothermal compressibility = ");
  EXPECT_NE(lines[0].find(" vBar(2) =    0.000000E+00"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1], std::string(50, ' ') + "Viscosity pressure coefficient =    1.000000E-09 Ba^-1");
  EXPECT_EQ(lines[2], " iRad  Radius     Pressure, Ba Density, g/cm3       s( 1), S       s( 2), S       D( 1), F"
                      "       D( 2), F");
  EXPECT_EQ(lines[3].substr(0, 15), "    1  6.0000  ");
  EXPECT_EQ(lines[4].substr(0, 5), "    4");
  EXPECT_EQ(lines[28].substr(0, 15), "  100  7.2000  ");
  // s is listed in units of 1e-13 s and D in units of 1e-7 cm²/s: 4e-13 shows as 4 and 6e-7 as 6.
  // Point 1 is the meniscus, so these are the unchanged input values.
  EXPECT_NE(lines[3].find("   4.000000E+00   9.000000E+00   6.000000E+00   3.000000E+00"), std::string::npos)
      << lines[3];
}

}  // namespace
