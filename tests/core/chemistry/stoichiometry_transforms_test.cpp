// Species from reaction extents and from free components, and the mass
// balances of a solve slot.
#include "core/chemistry/stoichiometry_transforms.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/data/records/fit_info.h"
#include "tests/core/chemistry/equilibrium_models.h"

namespace {

using namespace EQUILIBRIUMSOLVERS;
using namespace equilibrium_test;

// The extents are applied in place to the amounts already in y. An extent of 0.1 takes 0.1 from
// both reactants and adds it to the product: 1, 2, 3 become 0.9, 1.9, 3.1.
TEST(StoichiometryTransforms, ExtentsMoveReactantsToProducts) {
  HeteroModel(1.0);
  double y[3] = {1.0, 2.0, 3.0};
  const double zero[1] = {0.0};
  SPECIESFROMEXTENTS(zero, y);
  EXPECT_EQ(y[0], 1.0);
  const double v[1] = {0.1};
  SPECIESFROMEXTENTS(v, y);
  EXPECT_DOUBLE_EQ(y[0], 0.9);
  EXPECT_DOUBLE_EQ(y[1], 1.9);
  EXPECT_DOUBLE_EQ(y[2], 3.1);
}

TEST(StoichiometryTransforms, SpeciesFromComponentsInBothPrecisions) {
  for (int32_t quad : {0, 1}) {
    FITINFO::DEVELOPEROPTIONS(8) = quad;
    HeteroModel(100.0);
    TablesBuild();
    // The -7 in the product's place must be overwritten, not used as input: 100 · 0.1 · 0.1 = 1.
    double y[3] = {0.1, 0.1, -7.0};
    COMPONENTTOTALSQ(SPECIESK.data(), QPSPECIESK.data(), y);
    EXPECT_DOUBLE_EQ(y[2], 1.0) << "quad " << quad;

    FractionalModel(2.0);
    // The call takes the constants from the tables, so they are built again after the model
    // changes.
    TablesBuild();
    double z[2] = {4.0, 0.0};
    COMPONENTTOTALSQ(SPECIESK.data(), QPSPECIESK.data(), z);
    // The 8 is 4 to the power 1.5, which checks an exponent that is not whole.
    EXPECT_DOUBLE_EQ(z[1], 2.0 * 8.0) << "quad " << quad;
  }
  // The option is a global record, so it is put back to 0 for the tests that run later.
  FITINFO::DEVELOPEROPTIONS(8) = 0;
}

// Species 3 is K · y1^-3 · y2^4. With 0.5 and 3 that is 2 · 8 · 81 = 1296, where the 8 comes from
// dividing by 0.5 three times.
TEST(StoichiometryTransforms, NegativeWholeExponentsDivide) {
  ModelClear(3, 1, 2);
  Expression(1, 3, {{1, Frac(1)}}, {{1, Frac(-3)}, {2, Frac(4)}});
  KINETICS::KEQ(1) = 2.0;
  TablesBuild();
  for (int32_t quad : {0, 1}) {
    FITINFO::DEVELOPEROPTIONS(8) = quad;
    double y[3] = {0.5, 3.0, 0.0};
    COMPONENTTOTALSQ(SPECIESK.data(), QPSPECIESK.data(), y);
    EXPECT_DOUBLE_EQ(y[2], 2.0 * 8.0 * 81.0);
  }
  FITINFO::DEVELOPEROPTIONS(8) = 0;
}

// The starting amounts are computed from the same free concentrations x that are then passed in,
// so the totals on both sides agree and the residuals vanish up to rounding.
TEST(StoichiometryTransforms, MassBalancesVanishAtTheirOwnTotals) {
  ThreeComponentModel(1e5, 1e9);
  TablesBuild();
  const double x[3] = {1e-5, 4e-6, 2e-5};
  // The species these free concentrations produce, as starting amounts.
  double in[5] = {x[0], x[1], x[2], 1e5 * x[0] * x[1], 1e9 * x[1] * (x[2] * x[2])};
  double out[5] = {}, factor[5] = {1, 1, 1, 1, 1};
  EquilibriumSlot slot;
  slot.in = in;
  slot.out = out;
  slot.factor = factor;
  slot.target = in;
  slot.homogeneous = 1;
  double f[3];
  MASSBALANCEFUNC(slot, x, f);
  for (double v : f) EXPECT_NEAR(v, 0.0, 1e-20);
  EXPECT_DOUBLE_EQ(out[4], in[4]);

  // Inhomogeneous: species counted with their factors against the targets.
  double target[5] = {1e-5, 0, 0, 0, 0};
  // The slot refers to the test's own array, so the new factors take effect without setting
  // slot.factor again. Species 5 holds two of component 3, hence the inner 2.0 in f[2], whose
  // target is 0.
  for (double& w : factor) w = 2.0;
  slot.target = target;
  slot.homogeneous = 0;
  MASSBALANCEFUNC(slot, x, f);
  EXPECT_DOUBLE_EQ(f[0], 2.0 * (out[0] + out[3]) - 1e-5);
  EXPECT_DOUBLE_EQ(f[2], 2.0 * (out[2] + 2.0 * out[4]));
}

}  // namespace
