// The evaluation-wide coefficients: molar units, the caps of ln γ, the
// meniscus switch, the monomer's content and the isodesmic arrays.
#include "core/equilibrium/evaluation_setup.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/chemistry/boltzmann_residuals.h"
#include "core/chemistry/equilibrium_tables.h"
#include "core/data/records/equilibrium_run_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/self_association_records.h"
#include "core/data/records/species_records.h"
#include "core/equilibrium/isodesmic_amount.h"

namespace EQUILIBRIUMRUNSIMULATE {
namespace {

// Writes species inputs into global records, runs EQRUNSIM_EVALUATIONSETUP and checks the globals
// it derives from them. The fixture has no members of its own: SetUp describes two species, and a
// test may change an input before it calls the setup. A change made after that call shows only
// once the setup runs again, as the tests that call it twice do. Because the records outlive a
// test, TearDown switches the options off and frees the isodesmic arrays, so the next test finds
// them unallocated.
class EvaluationSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    COMMON_SPECIES::NSPECIES = 2;
    COMMON_SPECIES::MOLARMASS(1) = 1000.0;
    COMMON_SPECIES::MOLARMASS(2) = 3000.0;
    COMMON_SPECIES::BM1(1) = 2e-4;
    COMMON_SPECIES::BM1(2) = 1e-4;
    COMMON_SPECIES::CM1(1) = 1e-6;
    COMMON_SPECIES::CM1(2) = 0.0;
    COMMON_SPECIES::VOLFRAC(1) = 7e-4;
    COMMON_SPECIES::VOLFRAC(2) = 5e-4;
    COMMON_SPECIES::BM1MATRIXUSED = 1;
    COMMON_SPECIES::BM1MATRIX(1, 2) = 4e-4;
    COMMON_SPECIES::BM1MATRIX(2, 1) = 4e-4;
    SELFASSOCINFO::NSELFASSN = 0;
  }
  void TearDown() override {
    COMMON_SPECIES::BM1MATRIXUSED = 0;
    FITINFO::DEVELOPEROPTIONS(33) = 0;
    SELFASSOCINFO::NSELFASSN = 0;
    ISODESMICARRAYS_FREE();
    for (int32_t j = 1; j <= 2; ++j) COMMON_SPECIES::BM1(j) = COMMON_SPECIES::CM1(j) = 0.0;
  }
};

// Linear coefficients are multiplied by the molar mass and the CM1 coefficient by its square: 2e-4
// · 1000 = 0.2 and 1e-6 · 1000² = 1. The cross terms lose the symmetry of their matrix, since 4e-4
// · 3000 = 1.2 but 4e-4 · 1000 = 0.4.
TEST_F(EvaluationSetup, CoefficientsTakeMolarUnits) {
  EQRUNSIM_EVALUATIONSETUP(100, 2);
  EXPECT_DOUBLE_EQ(NEWTONFUNCTION::BMTERM(1), 0.2);
  EXPECT_DOUBLE_EQ(NEWTONFUNCTION::BMTERM(2), 0.3);
  EXPECT_DOUBLE_EQ(NEWTONFUNCTION::CMTERM(1), 1.0);
  EXPECT_DOUBLE_EQ(NEWTONFUNCTION::BMCROSSTERM(1, 2), 1.2);  // scaled by the second species' mass
  EXPECT_DOUBLE_EQ(NEWTONFUNCTION::BMCROSSTERM(2, 1), 0.4);
  EXPECT_DOUBLE_EQ(VOLFRACMOLAR(1), 0.7);
  EXPECT_DOUBLE_EQ(VOLFRACMOLAR(2), 1.5);
  EXPECT_EQ(USEUPSILON, 1);
  EXPECT_FALSE(CMONOMERPOINT.allocated());
}

TEST_F(EvaluationSetup, DeveloperOptionSwitchesTheMeniscusNonIdealityOff) {
  FITINFO::DEVELOPEROPTIONS(33) = 1;
  EQRUNSIM_EVALUATIONSETUP(100, 2);
  EXPECT_EQ(USEUPSILON, 0);
  FITINFO::DEVELOPEROPTIONS(33) = 0;
  EQRUNSIM_EVALUATIONSETUP(100, 2);
  EXPECT_EQ(USEUPSILON, 1);
}

// The "Max D/Do" limits as the control hand-over keeps them (1 − limit, and
// −huge for a blank cell) cap ln γ at the limit less 1; without any limit
// nothing is capped.
TEST_F(EvaluationSetup, MaxDOverD0LimitsCapLnGamma) {
  COMMON_SPECIES::ETAMINUSED = -1;
  COMMON_SPECIES::ETAMIN(1) = 1.0 - 1.3;
  COMMON_SPECIES::ETAMIN(2) = -std::numeric_limits<double>::max();
  EQRUNSIM_EVALUATIONSETUP(100, 2);
  EXPECT_NE(COMMON_SPECIES::LNGAMMALIMITON, 0);
  // The cap is the stored value with its sign turned: 1 − 1.3 = −0.3 gives 0.3, with a tolerance
  // because that difference is rounded. The blank cell gives the largest double, which no finite
  // ln γ exceeds.
  EXPECT_NEAR(COMMON_SPECIES::LNGAMMALIMIT(1), 0.3, 1e-15);
  EXPECT_EQ(COMMON_SPECIES::LNGAMMALIMIT(2), std::numeric_limits<double>::max());
  COMMON_SPECIES::ETAMINUSED = 0;
  EQRUNSIM_EVALUATIONSETUP(100, 2);
  EXPECT_EQ(COMMON_SPECIES::LNGAMMALIMITON, 0);
}

TEST_F(EvaluationSetup, OneSelfAssociationSizesTheIsodesmicArraysAndCountsTheMonomer) {
  SELFASSOCINFO::NSELFASSN = 1;
  // Cleared first, so that the 1 read below can only come from the setup.
  EQUILIBRIUMSOLVERS::CONREAL(1, 1) = 0.0;
  EQRUNSIM_EVALUATIONSETUP(250, 3);
  EXPECT_EQ(EQUILIBRIUMSOLVERS::CONREAL(1, 1), 1.0);
  ASSERT_TRUE(CTOTALPOINT.allocated());
  EXPECT_EQ(CTOTALPOINT.ubound(1), 250);
  EXPECT_EQ(CMONOMERPOINT.ubound(2), 3);
  EQRUNSIM_EVALUATIONSETUP(10, 1);  // the next evaluation resizes
  EXPECT_EQ(NONIDEALPOINT.ubound(1), 10);
  EXPECT_EQ(NONIDEALPOINT.ubound(2), 1);
}

}  // namespace
}  // namespace EQUILIBRIUMRUNSIMULATE
