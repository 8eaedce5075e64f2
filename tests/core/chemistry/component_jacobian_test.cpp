// The component Jacobian against its closed form and against central
// differences of the mass balances, homogeneous and scaled, in both precisions.
#include "core/chemistry/component_jacobian.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/chemistry/stoichiometry_transforms.h"
#include "core/data/records/fit_info.h"
#include "tests/core/chemistry/equilibrium_models.h"

namespace {

using namespace EQUILIBRIUMSOLVERS;
using namespace equilibrium_test;

// Compares COMPONENTJACOBIAN with closed forms and with difference quotients of MASSBALANCEFUNC.
// SlotStore owns the arrays that a solver slot points to, and the two functions exchange data
// through them: the mass balances leave species concentrations in the slot, and the Jacobian is
// formed from those. A test therefore builds a model, calls TablesBuild, brings the species to the
// wanted point and then asks for the Jacobian. DEVELOPEROPTIONS(8) is global and selects the
// precision.
struct SlotStore {
  double in[brunvel::kMaxSpecies] = {};
  double out[brunvel::kMaxSpecies] = {};
  double factor[brunvel::kMaxSpecies] = {};
  double target[brunvel::kMaxSpecies] = {};
  EquilibriumSlot slot;
  explicit SlotStore(brunvel::Logical homogeneous) {
    for (double& w : factor) w = 1.0;
    // The slot points into this very object, so a copied SlotStore would still refer to the arrays
    // of the one it came from.
    slot.in = in;
    slot.out = out;
    slot.factor = factor;
    slot.target = target;
    slot.homogeneous = homogeneous;
  }
};

// J(k, c) against (f_k(z + h e_c) − f_k(z − h e_c)) / 2h in the scaled
// variables z_c = x_c·factor(S_c).
void ExpectJacobianMatchesDifferences(SlotStore& store, const std::vector<double>& x) {
  const int32_t m = COMMON_SPECIES::NCOMPONENTS;
  std::vector<double> xc = x;
  double f[12];
  MASSBALANCEFUNC(store.slot, xc.data(), f);
  double J[12 * 12];
  // Must follow the mass balance at x and precede the loop, whose probes overwrite the species in
  // the slot.
  COMPONENTJACOBIAN(store.slot, J);
  for (int32_t c = 1; c <= m; ++c) {
    const double scale = store.factor[COMMON_SPECIES::COMPONENTISSPECIES(c) - 1];
    const double h = 1e-6 * x[static_cast<size_t>(c - 1)];
    double fp[12], fm[12];
    xc = x;
    xc[static_cast<size_t>(c - 1)] += h;
    MASSBALANCEFUNC(store.slot, xc.data(), fp);
    // xc already stands at x + h, so taking off 2h lands on x − h.
    xc[static_cast<size_t>(c - 1)] -= 2 * h;
    MASSBALANCEFUNC(store.slot, xc.data(), fm);
    for (int32_t k = 1; k <= m; ++k) {
      // A step h in x_c is a step h · scale in z_c, hence the extra divisor.
      const double diff = (fp[k - 1] - fm[k - 1]) / (2 * h * scale);
      const double jac = J[(c - 1) * kJacobianLeadingDimension + (k - 1)];
      // The small absolute term keeps entries that are zero from demanding an exact match.
      EXPECT_NEAR(jac, diff, 1e-6 * std::fabs(jac) + 1e-12) << "entry " << k << "," << c;
    }
  }
  MASSBALANCEFUNC(store.slot, x.data(), f);  // leave the species at x
}

TEST(ComponentJacobian, DimerHasTheClosedForm) {
  DimerModel(1e4);
  TablesBuild();
  SlotStore store(1);
  store.out[0] = 3e-5;
  // The dimer must agree with the monomer: K · c² = 1e4 · 9e-10 = 9e-6. The total c + 2 K c² then
  // has the derivative 1 + 4 K c = 2.2.
  store.out[1] = 1e4 * 9e-10;
  double J[12 * 12];
  COMPONENTJACOBIAN(store.slot, J);
  EXPECT_DOUBLE_EQ(J[0], 1.0 + 4.0 * 1e4 * 3e-5);
}

TEST(ComponentJacobian, MatchesCentralDifferences) {
  for (int32_t quad : {0, 1}) {
    FITINFO::DEVELOPEROPTIONS(8) = quad;
    ThreeComponentModel(1e5, 1e9);
    TablesBuild();
    SlotStore plain(1);
    ExpectJacobianMatchesDifferences(plain, {1e-5, 4e-6, 2e-5});
    SlotStore scaled(0);
    const double w[5] = {0.5, 2.0, 1.5, 3.0, 0.25};
    for (int32_t s = 0; s < 5; ++s) scaled.factor[s] = w[s];
    ExpectJacobianMatchesDifferences(scaled, {1e-5, 4e-6, 2e-5});

    FractionalModel(300.0);
    TablesBuild();
    SlotStore fractional(0);
    fractional.factor[0] = 1.7;
    fractional.factor[1] = 0.6;
    ExpectJacobianMatchesDifferences(fractional, {2e-4});
  }
  // The option is global and would otherwise carry quadruple precision into later tests.
  FITINFO::DEVELOPEROPTIONS(8) = 0;
}

TEST(ComponentJacobian, ZeroConstantTermIgnoresItsConcentrations) {
  ModelClear(2, 0, 1);
  Component(1, 1);
  Amount(1, 1, Frac(1));
  Amount(1, 2, Frac(1));
  Term(1, 1, Frac(1), {}, {});
  Term(2, 1, Frac(0), {}, {{1, Frac(-2)}});
  TablesBuild();
  SlotStore store(1);
  double J[12 * 12];
  // The mass balances are not called, so the species keep their initial 0. Raising 0 to −2 gives
  // infinity, and multiplying that by the zero constant would give NaN; the exact 1.0 shows the
  // term is left out.
  COMPONENTJACOBIAN(store.slot, J);  // species at 0 under the exponent −2
  EXPECT_EQ(J[0], 1.0);
}

TEST(ComponentJacobian, QuadruplePrecisionRoundsOnce) {
  ThreeComponentModel(1e5, 1e9);
  TablesBuild();
  SlotStore store(1);
  const double x[3] = {1e-5, 4e-6, 2e-5};
  double f[3];
  // Evaluated once, so both precisions start from the same species concentrations.
  MASSBALANCEFUNC(store.slot, x, f);
  double jd[144], jq[144];
  COMPONENTJACOBIAN(store.slot, jd);
  FITINFO::DEVELOPEROPTIONS(8) = 1;
  COMPONENTJACOBIAN(store.slot, jq);
  FITINFO::DEVELOPEROPTIONS(8) = 0;
  // J(2,2) = 1 + K1·A + K2·C², formed exactly in quadruple precision.
  const __float128 exact = 1 + static_cast<__float128>(1e5) * 1e-5 + static_cast<__float128>(1e9) * 2e-5 * 2e-5;
  // Element (2,2) is 1 + 1 + 0.4 = 2.4. Exact equality holds only if the sum is rounded to double
  // a single time, at the end.
  EXPECT_EQ(jq[1 * kJacobianLeadingDimension + 1], static_cast<double>(exact));
  EXPECT_NEAR(jd[1 * kJacobianLeadingDimension + 1], jq[1 * kJacobianLeadingDimension + 1], 1e-14);
}

}  // namespace
