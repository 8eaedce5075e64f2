// The equilibrium calculation against hand-solved quadratics, mass-action laws
// and conservation, in both modes and precisions, and its failure paths.
#include "core/chemistry/equilibrium_calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/data/records/fit_info.h"
#include "core/data/records/fit_status.h"
#include "tests/core/chemistry/equilibrium_models.h"

namespace {

using namespace EQUILIBRIUMSOLVERS;
using namespace equilibrium_test;

constexpr int32_t kCalcRun = 3;

// Sets the run's input and start; the component start is `start` times its total.
void Load(const std::vector<double>& in, double start) {
  for (size_t s = 0; s < in.size(); ++s) {
    EQCONCIN(static_cast<int32_t>(s) + 1, kCalcRun) = in[s];
    EQCONCOUT(static_cast<int32_t>(s) + 1, kCalcRun) = in[s] * start;
  }
}

double Out(int32_t s) { return EQCONCOUT(s, kCalcRun); }

TEST(EquilibriumCalc, DimerMeetsTheClosedFormFromPoorStarts) {
  const double K = 1e5, total = 1e-4;  // molar monomer units
  // total = A + 2K·A², the root written without cancellation.
  const double a = 2.0 * total / (1.0 + std::sqrt(1.0 + 8.0 * K * total));
  for (int32_t quad : {0, 1})
    for (double start : {1e-9, 0.3, 1.0, 20.0}) {
      FITINFO::DEVELOPEROPTIONS(8) = quad;
      DimerModel(K);
      TablesBuild();
      Load({total, 0.0}, start);
      int32_t status = -1;
      EQUILIBRIUMCALC(kCalcRun, 20000000, 1, 0, nullptr, status);
      EXPECT_EQ(status, 0) << "start " << start << " quad " << quad;
      EXPECT_NEAR(Out(1), a, 1e-10 * a) << "start " << start << " quad " << quad;
      EXPECT_NEAR(Out(1) + 2 * Out(2), total, 1e-13 * total);
    }
  FITINFO::DEVELOPEROPTIONS(8) = 0;
}

TEST(EquilibriumCalc, HeteroAssociationMeetsTheQuadratic) {
  const double K = 1e6, a0 = 1e-5, b0 = 3e-5;
  // AB² − (a0 + b0 + 1/K)·AB + a0·b0 = 0, the smaller root.
  const double s = a0 + b0 + 1.0 / K;
  const double ab = 2.0 * a0 * b0 / (s + std::sqrt(s * s - 4.0 * a0 * b0));
  for (int32_t quad : {0, 1})
    for (double start : {1e-6, 1.0, 5.0}) {
      FITINFO::DEVELOPEROPTIONS(8) = quad;
      HeteroModel(K);
      TablesBuild();
      Load({a0, b0, 0.0}, start);
      int32_t status = -1;
      EQUILIBRIUMCALC(kCalcRun, 20000000, 1, 0, nullptr, status);
      EXPECT_EQ(status, 0);
      EXPECT_NEAR(Out(3), ab, 1e-10 * ab) << "start " << start << " quad " << quad;
      EXPECT_NEAR(Out(1), a0 - ab, 1e-10 * (a0 - ab));
      EXPECT_NEAR(Out(2), b0 - ab, 1e-10 * (b0 - ab));
    }
  FITINFO::DEVELOPEROPTIONS(8) = 0;
}

TEST(EquilibriumCalc, ThreeComponentsMeetEveryLawAndKeepTheirTotals) {
  const double K1 = 2e5, K2 = 5e9;
  ThreeComponentModel(K1, K2);
  TablesBuild();
  // Part of the loading already as complexes.
  Load({1e-5, 2e-5, 1e-5, 5e-6, 2e-6}, 1.0);
  int32_t status = -1;
  EQUILIBRIUMCALC(kCalcRun, 20000000, 1, 0, nullptr, status);
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(Out(4), K1 * Out(1) * Out(2), 1e-12 * Out(4));
  EXPECT_NEAR(Out(5), K2 * Out(2) * Out(3) * Out(3), 1e-12 * Out(5));
  EXPECT_NEAR(Out(1) + Out(4), 1.5e-5, 1e-20);
  EXPECT_NEAR(Out(2) + Out(4) + Out(5), 2.7e-5, 1e-20);
  EXPECT_NEAR(Out(3) + 2 * Out(5), 1.4e-5, 1e-20);
}

TEST(EquilibriumCalc, InhomogeneousModeConservesTheWeightedTargets) {
  ThreeComponentModel(2e5, 5e9);
  TablesBuild();
  const double w[5] = {0.8, 1.3, 2.0, 0.5, 1.1};
  const double x0[5] = {1e-5, 2e-5, 1e-5, 5e-6, 2e-6};
  for (int32_t s = 1; s <= 5; ++s) {
    EQTARGET(s, kCalcRun) = x0[s - 1];
    EQCONCOUT(s, kCalcRun) = x0[s - 1];
  }
  int32_t status = -1;
  EQUILIBRIUMCALC(kCalcRun, 10000000, 0, 0, w, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(EQHOMOGENEOUS.load(), 0);
  for (int32_t c = 1; c <= 3; ++c) {
    double kept = 0.0, wanted = 0.0;
    for (int32_t s = 1; s <= 5; ++s) {
      kept += CONREAL(c, s) * w[s - 1] * Out(s);
      wanted += CONREAL(c, s) * x0[s - 1];
    }
    EXPECT_NEAR(kept, wanted, 1e-12 * wanted) << "component " << c;
  }
  EXPECT_NEAR(Out(4), 2e5 * Out(1) * Out(2), 1e-12 * Out(4));

  // Factors 1 give the homogeneous result for targets equal to the input.
  const double ones[5] = {1, 1, 1, 1, 1};
  for (int32_t s = 1; s <= 5; ++s) EQCONCOUT(s, kCalcRun) = x0[s - 1];
  EQUILIBRIUMCALC(kCalcRun, 10000000, 0, 0, ones, status);
  double inhomogeneous[5];
  for (int32_t s = 1; s <= 5; ++s) inhomogeneous[s - 1] = Out(s);
  Load({x0[0], x0[1], x0[2], x0[3], x0[4]}, 1.0);
  EQUILIBRIUMCALC(kCalcRun, 20000000, 1, 0, nullptr, status);
  for (int32_t s = 1; s <= 5; ++s) EXPECT_DOUBLE_EQ(Out(s), inhomogeneous[s - 1]);
}

TEST(EquilibriumCalc, OneIdealSpeciesCarriesItsTargetOverItsFactor) {
  ModelClear(1, 0, 1);
  Component(1, 1);
  Amount(1, 1, Frac(1));
  Term(1, 1, Frac(1), {}, {});
  TablesBuild();
  EQTARGET(1, kCalcRun) = 4e-5;
  EQCONCOUT(1, kCalcRun) = 1e-7;
  const double w[1] = {2.5};
  int32_t status = -1;
  EQUILIBRIUMCALC(kCalcRun, 10000000, 0, 0, w, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(Out(1) * 2.5, 4e-5, 1e-20);
}

// A component no balance holds (as a kinetic model's all-zero conservation
// gives): the first step is singular, and the status says so rather than
// reporting an iteration limit and a cell total the calculator never had.
TEST(EquilibriumCalc, SingularJacobianFailsWithTheLastIterateAndSaysSo) {
  ModelClear(1, 0, 1);
  Component(1, 1);
  Term(1, 1, Frac(1), {}, {});  // no amount of the component anywhere
  TablesBuild();
  Load({1e-5}, 0.5);
  int32_t status = 0;
  EQUILIBRIUMCALC(kCalcRun, 20000000, 1, 0, nullptr, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(Out(1), 0.5e-5);
  const std::string text = FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  EXPECT_EQ(text, kSingularFirstStepText);
  EXPECT_EQ(text.find("converge"), std::string::npos);
  EXPECT_EQ(FITSTATUS::FITDETAILCOPY.INTEGERS[0], kCalcRun);
}

TEST(EquilibriumCalc, ToleranceOfZeroConvergesOnceTheIterationStopsMoving) {
  DimerModel(1e5);
  TablesBuild();
  KINETICS::AKIN.NRFCHGMIN = 0.0;  // as a user may type them on the advanced page
  KINETICS::AKIN.NRCHGMIN = 0.0;
  Load({1e-4, 0.0}, 1.0);
  FITSTATUS::FITSTATUSSET("");  // no earlier text
  int32_t status = 0;
  EQUILIBRIUMCALC(kCalcRun, 20000000, 1, 0, nullptr, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1), "");
  // Mass conservation and the dimerisation constant, K = c2 / c1^2.
  EXPECT_NEAR(Out(1) + 2 * Out(2), 1e-4, 1e-17);
  EXPECT_NEAR(Out(2) / (Out(1) * Out(1)), 1e5, 1e-6 * 1e5);
}

}  // namespace

namespace {

TEST(EquilibriumCalc, EightThreadsOnPrivateSlotsGiveTheSerialResults) {
  ThreeComponentModel(2e5, 5e9);
  TablesBuild();
  auto load = [](int32_t run) {
    const double scale = 1.0 + 0.37 * run;
    const double in[5] = {1e-5 * scale, 2e-5, 1e-5 / scale, 5e-6, 2e-6 * scale};
    for (int32_t s = 1; s <= 5; ++s) EQCONCIN(s, run) = EQCONCOUT(s, run) = in[s - 1];
  };
  double serial[8][5];
  for (int32_t run = 1; run <= 8; ++run) {
    load(run);
    EquilibriumSlot slot = EquilibriumSlotOfRun(run, 1);
    int32_t status = -1;
    EQUILIBRIUMCALC(slot, 40000000, 0, status);
    ASSERT_EQ(status, 0);
    for (int32_t s = 1; s <= 5; ++s) serial[run - 1][s - 1] = EQCONCOUT(s, run);
  }
  int32_t failures = 0;
#pragma omp parallel for num_threads(8) reduction(+ : failures)
  for (int32_t run = 1; run <= 8; ++run) {
    load(run);
    EquilibriumSlot slot = EquilibriumSlotOfRun(run, 1);
    int32_t status = -1;
    EQUILIBRIUMCALC(slot, 30000000, 0, status);
    failures += status;
  }
  EXPECT_EQ(failures, 0);
  for (int32_t run = 1; run <= 8; ++run)
    for (int32_t s = 1; s <= 5; ++s) EXPECT_EQ(EQCONCOUT(s, run), serial[run - 1][s - 1]) << run << "," << s;
}

}  // namespace
