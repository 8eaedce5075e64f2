// Unpacking of the equilibrium description and the constants formed from the
// equilibrium constants and molar masses.
#include "core/chemistry/equilibrium_tables.h"

#include <gtest/gtest.h>

#include "core/data/records/fit_info.h"
#include "tests/core/chemistry/equilibrium_models.h"

namespace {

using namespace EQUILIBRIUMSOLVERS;
using namespace equilibrium_test;

TEST(EquilibriumTables, WholeExponentsAreMarkedAndFractionsSentToThePower) {
  ModelClear(4, 1, 1);
  Expression(1, 4, {{1, Frac(1)}}, {{1, Frac(3)}, {2, Frac(1, 2)}, {3, Frac(-4)}});
  // 2/2 equals 1 but its denominator is not 1, so it is still marked as fractional: the mark goes
  // by the form of the fraction, not by its value.
  MODELINFO::MODEL.EQINFO.EEX(1).Q(4) = FRACTION{2, 2};
  SPECIESARRAYSINIT();
  EXPECT_EQ(EEXQINT(1, 1), 3);
  EXPECT_EQ(EEXQINT(1, 2), kFractionalExponent);
  EXPECT_EQ(EEXQINT(1, 3), -4);
  EXPECT_EQ(EEXQINT(1, 4), kFractionalExponent);
  // Species 4 is the one that expression 1 gives; 0 means that no expression gives the species.
  EXPECT_EQ(SPECIESRXN(4), 1);
  EXPECT_EQ(SPECIESRXN(1), 0);
}

TEST(EquilibriumTables, MassConstantOfAnAssociationUsesTheMolarMasses) {
  HeteroModel(1e6);
  COMMON_SPECIES::MOLARMASS(1) = 10;
  COMMON_SPECIES::MOLARMASS(2) = 20;
  COMMON_SPECIES::MOLARMASS(3) = 30;
  TablesBuild();
  // The factor is the product's mass over those of the reactants, 30 / (10·20) = 0.15, which makes
  // 1.5e5 out of 1e6.
  EXPECT_DOUBLE_EQ(KINETICS::KEQMASS(1), 1e6 * 30.0 / 200.0);
  EXPECT_DOUBLE_EQ(SPECIESK(3), 1e6);
  EXPECT_DOUBLE_EQ(SPECIESKMASS(3), 1e6 * 30.0 / 200.0);
  // A is a component without an expression, so its constant is the neutral 1.
  EXPECT_DOUBLE_EQ(SPECIESK(1), 1.0);
  EXPECT_DOUBLE_EQ(JTERMK(3, 1), 1e6);
  EXPECT_EQ(static_cast<double>(QPSPECIESK(3)), 1e6);
  EXPECT_EQ(static_cast<double>(QPJTERMK(3, 2)), 1e6);
  // Entries beyond the species count keep their unset markers.
  EXPECT_EQ(SPECIESK(4), -1.0);
  EXPECT_EQ(SPECIESKMASS(4), -2.0);
}

TEST(EquilibriumTables, FractionalConstantPowers) {
  ModelClear(2, 1, 1);
  Component(1, 1);
  Expression(1, 2, {{1, Frac(1, 2)}}, {{1, Frac(1)}});
  Term(2, 1, Frac(3, 2), {{1, Frac(-1, 2)}}, {});
  KINETICS::KEQ(1) = 4.0;
  TablesBuild();
  // The constant is 4^(1/2) = 2, and the derivative term is (3/2)·4^(-1/2) = 0.75. Both are exact
  // in binary, which lets the quad values be compared for equality.
  EXPECT_DOUBLE_EQ(SPECIESK(2), 2.0);
  EXPECT_DOUBLE_EQ(JTERMK(2, 1), 0.75);
  EXPECT_EQ(static_cast<double>(QPSPECIESK(2)), 2.0);
  EXPECT_EQ(static_cast<double>(QPJTERMK(2, 1)), 0.75);
}

TEST(EquilibriumTables, KineticModelHasNoExpressionSpecies) {
  HeteroModel(1e6);
  // The flag is set after HeteroModel, which clears it, and before the tables are built.
  MODELINFO::MODEL.KINETICMODEL = 1;
  TablesBuild();
  for (int32_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(SPECIESRXN(i), 0);
    EXPECT_EQ(SPECIESK(i), 1.0);
    EXPECT_EQ(SPECIESKMASS(i), 1.0);
  }
  EXPECT_EQ(EEXQINT(1, 1), 1);  // the exponents are still unpacked
}

TEST(EquilibriumTables, NoReactionsGiveThePlainTermCoefficients) {
  ModelClear(2, 0, 1);
  Component(1, 1);
  // Without reactions there is no constant to multiply in, so the term is just P = 5/4.
  Term(2, 1, Frac(5, 4), {}, {});
  Amount(1, 2, Frac(1, 3));
  TablesBuild();
  EXPECT_EQ(SPECIESK(2), 1.0);
  EXPECT_EQ(JTERMK(2, 1), 1.25);
  EXPECT_DOUBLE_EQ(CONREAL(1, 2), 1.0 / 3.0);
}

}  // namespace
