// The non-ideal point solve: the non-ideal Boltzmann relation evaluated by
// the test at the returned concentrations, the meniscus factors of every
// form, and the debug records of a logged point.
#include "core/equilibrium/candn_solve.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "core/chemistry/boltzmann_residuals.h"
#include "core/chemistry/equilibrium_slot.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/equilibrium_run_records.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/unit_table.h"

namespace EQUILIBRIUMRUNSIMULATE {
namespace {

constexpr int32_t kRun = 4;
constexpr double kMeniscus = 6.5;
constexpr double kRadius = 6.9;
const double kSigma[2] = {1.4, 3.1};      // cm⁻²
const double kCm[2] = {0.02, 0.004};      // meniscus concentrations, mol/L
const double kBm[2] = {20.0, 35.0};       // BM1·M, L/mol
const double kCmTerm[2] = {150.0, 90.0};  // CM1·M², (L/mol)²

// ln γ = 2·Σ BM·c + 1.5·Σ CM·c², the same for both species.
double LnGamma(const double* c) {
  // At the meniscus concentrations this is 2·(0.4 + 0.14) + 1.5·(0.06 + 0.00144) = 1.17216, so γ
  // there is about 3.23, far enough from 1 for a missing factor to show.
  return 2.0 * (kBm[0] * c[0] + kBm[1] * c[1]) + 1.5 * (kCmTerm[0] * c[0] * c[0] + kCmTerm[1] * c[1] * c[1]);
}

// The solver's inputs and the meniscus factors live in global arrays, so SetUp writes them for the
// run's slot before each test and a test changes only what it is about. The global arrays count
// species from 1, the constants and x from 0.
class CandNSolve : public ::testing::Test {
 protected:
  void SetUp() override {
    COMMON_UNCLASSIFIED::CURRENTRUN = kRun;
    NEWTONFUNCTION::SOLVERADIUS(kRun) = kRadius;
    for (int32_t k = 1; k <= 2; ++k) {
      NEWTONFUNCTION::HALFSIGMA(k, kRun) = kSigma[k - 1] / 2;
      // Adding this to HALFSIGMA·r² gives σ/2·(r² − rm²), the exponent that Boltzmann() works out
      // independently.
      NEWTONFUNCTION::LNBOLTZREF(k, kRun) = -kSigma[k - 1] / 2 * kMeniscus * kMeniscus;
      EQUILIBRIUMSOLVERS::EQCONCOUT(k, kRun) = kCm[k - 1];
      NEWTONFUNCTION::BMTERM(k) = kBm[k - 1];
      NEWTONFUNCTION::CMTERM(k) = kCmTerm[k - 1];
    }
    // These switches select the virial form of ln γ that LnGamma repeats; the cross-term test
    // overrides the last of them.
    COMMON_SPECIES::LNGAMMALIMITON = 0;
    COMMON_SPECIES::BM1MATRIXUSED = 0;
    KINETICS::ISODESMICTOTAL = 0;
    COMMON_SPECIES::DCONCDEPENDENTUSED(1) = 0;
    USEUPSILON = 1;
    CANDNLOGSTEP(kRun) = 0;
    IRADCURRENT(kRun) = 1;
  }
  void TearDown() override {
    // The globals outlive the fixture, so switches and virial terms left set would carry over into
    // later tests of the same program.
    USEUPSILON = 1;
    COMMON_SPECIES::DCONCDEPENDENTUSED(1) = 0;
    CLAVERIEINFO::DEBUGOUTPUTENABLED(22) = 0;
    CANDNLOGSTEP(kRun) = 0;
    for (int32_t k = 1; k <= 2; ++k) NEWTONFUNCTION::BMTERM(k) = NEWTONFUNCTION::CMTERM(k) = 0.0;
  }

  // Solves the point; returns the status.
  int32_t Solve() {
    int32_t status = 0;
    CANDNSOLVE(kRun, x, 2, nonI, status);
    return status;
  }

  // Neither start value can be a result here, so an entry that the solver leaves alone can be
  // recognised afterwards.
  double x[2] = {-1.0, -1.0};
  double nonI[2] = {-7.0, -7.0};
};

// The ideal ratio of c(r) to c(rm), k from 0: for the first species exp(0.7·(47.61 − 42.25)) =
// exp(3.752), about 42.6.
double Boltzmann(int32_t k) { return std::exp(kSigma[k] / 2 * (kRadius * kRadius - kMeniscus * kMeniscus)); }

TEST_F(CandNSolve, EveryComponentSatisfiesTheNonIdealBoltzmannRelation) {
  EXPECT_EQ(Solve(), 0);
  const double upsilon = std::exp(LnGamma(kCm));
  const double lnGamma = LnGamma(x);
  for (int32_t k = 0; k < 2; ++k) {
    EXPECT_DOUBLE_EQ(EQUILIBRIUMRUNSIMULATE::GAMMAREF(k + 1, kRun), upsilon);
    EXPECT_NEAR(nonI[k], lnGamma, 1e-12);
    // The relation is implicit, x·γ(x) = cm·γ(cm)·B, so the test puts the returned x back into it
    // instead of solving it a second time.
    const double expected = kCm[k] * upsilon * Boltzmann(k);
    EXPECT_NEAR(x[k] * std::exp(lnGamma) / expected, 1.0, 1e-9) << k;
    EXPECT_LT(x[k], expected);  // repulsive non-ideality lowers the concentration below its ideal value
  }
}

TEST_F(CandNSolve, WithoutTheMeniscusFactorUpsilonIsOne) {
  // The right side is now cm·B alone, so the meniscus value itself is no longer a solution at r =
  // rm: there x·γ(x) = cm gives x below cm.
  USEUPSILON = 0;
  EXPECT_EQ(Solve(), 0);
  const double lnGamma = LnGamma(x);
  for (int32_t k = 0; k < 2; ++k) {
    EXPECT_EQ(EQUILIBRIUMRUNSIMULATE::GAMMAREF(k + 1, kRun), 1.0);
    EXPECT_NEAR(x[k] * std::exp(lnGamma) / (kCm[k] * Boltzmann(k)), 1.0, 1e-9);
  }
}

TEST_F(CandNSolve, CrossTermFormGivesEveryComponentTheSameRatioAndWritesOnlyTheFirstValue) {
  COMMON_SPECIES::DCONCDEPENDENTUSED(1) = 4;
  COMMON_SPECIES::KS(1) = 2.0;
  COMMON_SPECIES::KS(2) = 1.0;
  COMMON_SPECIES::KS2(1) = 5.0;
  COMMON_SPECIES::KS2(2) = 0.0;
  // With only the first coefficient set, the denominator stays linear in the volume fraction.
  for (int32_t k = 1; k <= 6; ++k) COMMON_SPECIES::VFC(k) = k == 1 ? 1.5 : 0.0;
  VOLFRACMOLAR(1) = 0.7;
  VOLFRACMOLAR(2) = 0.2;
  // At kCm this is 1.046 / 1.0222, about 1.0233.
  const auto ratio = [](const double* c) {
    return (1.0 + 2.0 * c[0] + 1.0 * c[1] + 5.0 * c[0] * c[0]) / (1.0 + 1.5 * (0.7 * c[0] + 0.2 * c[1]));
  };
  EXPECT_EQ(Solve(), 0);
  EXPECT_DOUBLE_EQ(EQUILIBRIUMRUNSIMULATE::GAMMAREF(1, kRun), ratio(kCm));
  EXPECT_DOUBLE_EQ(EQUILIBRIUMRUNSIMULATE::GAMMAREF(2, kRun), ratio(kCm));
  // In this form nonI holds the ratio itself, not its logarithm as in the virial form.
  EXPECT_NEAR(nonI[0], ratio(x), 1e-14);
  EXPECT_EQ(nonI[1], -7.0);
}

TEST_F(CandNSolve, ZeroMeniscusConcentrationsGiveZeroProfile) {
  // With γ positive, x·γ(x) = 0 leaves x = 0 as the only solution, hence the exact comparisons.
  for (int32_t k = 1; k <= 2; ++k) EQUILIBRIUMSOLVERS::EQCONCOUT(k, kRun) = 0.0;
  EXPECT_EQ(Solve(), 0);
  EXPECT_EQ(x[0], 0.0);
  EXPECT_EQ(x[1], 0.0);
}

TEST_F(CandNSolve, LogsEveryTenthPointAndNothingWithAStepOfZero) {
  // The process id keeps test processes running side by side from writing to the same file.
  const std::string path = ::testing::TempDir() + "candn_debug_" + std::to_string(getpid()) + ".txt";
  constexpr int32_t kUnit = 52;
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(kUnit, path, "non-ideal solve"), 0);
  UNITTABLE::DEBUGOUTPUTUNIT(22) = kUnit;
  CLAVERIEINFO::DEBUGOUTPUTENABLED(22) = 1;
  Solve();  // step 0: nothing
  CANDNLOGSTEP(kRun) = 10;
  IRADCURRENT(kRun) = 12;
  Solve();  // not a logged point
  // Point 11 is logged at step 10, so the logged points are not the multiples of ten.
  IRADCURRENT(kRun) = 11;
  Solve();
  // The unit is closed before the file is read back, so that the records are complete on disk.
  UNITTABLE::UNIT_CLOSE(kUnit);
  UNITTABLE::DEBUGOUTPUTUNIT(22) = 0;
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Four lines are the records of one solve, so this also proves the first two calls silent; it
  // must stop the test because the lines are indexed below.
  ASSERT_EQ(lines.size(), 4u);
  // τ = 1e-8 times the smallest meniscus concentration.
  EXPECT_EQ(lines[0].substr(0, 58), "CandNSolve iRun=4=4  r =  6.900000 xtol =  4.000000000E-11");
  EXPECT_NE(lines[0].find(" concEq(2) =  4.0000000000000E-03"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1].substr(0, 17), "iRun=4=4  iter = ");
  EXPECT_NE(lines[1].find(" termcd = 1 "), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2].substr(0, 15), "     nonI(1) = ");
  EXPECT_NE(lines[3].find(" upsilon(2) = "), std::string::npos);
}

}  // namespace
}  // namespace EQUILIBRIUMRUNSIMULATE
