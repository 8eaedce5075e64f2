// The rate equations in the reaction extents and their Jacobian.
#include "core/kinetics/kinetic_rates.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "tests/core/kinetics/kinetic_models.h"

namespace {

using namespace KINETICSTEPMODULE;
using namespace kinetic_test;

// 2A + B ⇌ C, C ⇌ 2D, A + D ⇌ E + B and the source ∅ → A.
void MixedModel() {
  equilibrium_test::ModelClear(5, 4, 1);
  AddReaction(1, {{1, -2}, {2, -1}, {3, 1}}, 3.0, 0.7);
  AddReaction(2, {{3, -1}, {4, 2}}, 1.3, 2.1);
  AddReaction(3, {{1, -1}, {4, -1}, {5, 1}, {2, 1}}, 0.9, 0.4);
  AddReaction(4, {{1, 1}}, 0.2, 0.0);
}

TEST(KineticRates, RatesAtZeroExtentAreTheMassActionTerms) {
  MixedModel();
  std::array<double, 96> c0{0.5, 0.8, 0.3, 0.6, 0.2};
  const double xi[4] = {0, 0, 0, 0};
  double F[4];
  const int32_t N = 4;
  KINFCN(N, 0.0, xi, F, c0.data(), nullptr);
  EXPECT_DOUBLE_EQ(F[0], 3.0 * 0.5 * 0.5 * 0.8 - 0.7 * 0.3);
  EXPECT_DOUBLE_EQ(F[1], 1.3 * 0.3 - 2.1 * 0.6 * 0.6);
  EXPECT_DOUBLE_EQ(F[2], 0.9 * 0.5 * 0.6 - 0.4 * 0.2 * 0.8);
  EXPECT_DOUBLE_EQ(F[3], 0.2 - 0.0 * 0.5);  // no reactant: the forward rate is kf
  double D[4];
  KINDERIVS(0.0, xi, D, c0.data());
  for (int r = 0; r < 4; ++r) EXPECT_EQ(D[r], F[r]);
}

TEST(KineticRates, JacobianEqualsCentralDifferences) {
  MixedModel();
  std::array<double, 96> c0{0.5, 0.8, 0.3, 0.6, 0.2};
  double xi[4] = {0.01, -0.02, 0.03, 0.005};
  const int32_t N = 4;
  const int32_t ld = 6;
  double J[ld * N];
  KINJAC(N, 0.0, xi, J, ld, c0.data(), nullptr);
  for (int32_t q = 0; q < N; ++q) {
    const double h = 1e-6;
    double plus[4], minus[4];
    const double saved = xi[q];
    xi[q] = saved + h;
    KINFCN(N, 0.0, xi, plus, c0.data(), nullptr);
    xi[q] = saved - h;
    KINFCN(N, 0.0, xi, minus, c0.data(), nullptr);
    xi[q] = saved;
    for (int32_t r = 0; r < N; ++r) EXPECT_NEAR(J[r + q * ld], (plus[r] - minus[r]) / (2 * h), 1e-8) << r << "," << q;
  }
  // A reaction whose Jacobian row is not formed has a zero row, its rate unchanged.
  KINETICS::KINETICMODEL(2) = 0;
  KINJAC(N, 0.0, xi, J, ld, c0.data(), nullptr);
  for (int32_t q = 0; q < N; ++q) EXPECT_EQ(J[1 + q * ld], 0.0);
  EXPECT_NE(J[0], 0.0);
}

TEST(KineticRates, HandCodedSchemeEqualsTheGeneralRoutines) {
  equilibrium_test::ModelClear(4, 2, 1);
  AddReaction(1, {{1, -1}, {2, -1}, {3, 1}}, 2.5, 0.6);
  AddReaction(2, {{2, -1}, {3, -1}, {4, 1}}, 1.7, 0.3);
  ASSERT_TRUE(ModelIsAbcdScheme());
  std::array<double, 96> c0{0.9, 1.1, 0.4, 0.2};
  const double xi[2] = {0.05, -0.03};
  const int32_t N = 2;
  double F[2], G[2], Jg[4], Jh[4];
  KINFCN(N, 0.0, xi, F, c0.data(), nullptr);
  ABCDFCN(N, 0.0, xi, G, c0.data(), nullptr);
  KINJAC(N, 0.0, xi, Jg, N, c0.data(), nullptr);
  ABCDJAC(N, 0.0, xi, Jh, N, c0.data(), nullptr);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(F[i], G[i], 1e-14);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(Jg[i], Jh[i], 1e-14);
  double D[2];
  ABCDDERIVS(0.0, xi, D, c0.data());
  EXPECT_EQ(D[0], G[0]);

  // Another model is not the scheme, so option 17 falls back to the general routines.
  EXPECT_FALSE(AbcdRoutinesChosen());
  FITINFO::DEVELOPEROPTIONS(17) = 1;
  EXPECT_TRUE(AbcdRoutinesChosen());
  KINETICS::STOICH(4, 2) = 2;
  EXPECT_FALSE(ModelIsAbcdScheme());
  EXPECT_FALSE(AbcdRoutinesChosen());
  FITINFO::DEVELOPEROPTIONS(17) = 0;
}

}  // namespace
