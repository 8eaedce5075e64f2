// The parallel kinetics step and the parallel equilibrium option of the
// serial one: the same results as the serial step on any number of threads,
// and the parallel step's own dispatch.
#include <omp.h>

#include <gtest/gtest.h>

#include <cmath>

#include "core/kinetics/kinetic_step.h"
#include "tests/core/kinetics/kinetic_models.h"

namespace {

using namespace KINETICSTEPMODULE;
using namespace kinetic_test;

constexpr int32_t kParallelRun = 4;
constexpr int32_t kPoints = 37;

KineticConcentrations& Copy() {
  static KineticConcentrations copy;
  return copy;
}

void AssociationPoints() {
  AssociationKineticModel(2e4, 0.05);
  Controls(1e-9);
  for (int32_t i = 1; i <= kPoints; ++i) {
    SetMolar(i, 1, 1e-7 * i);
    SetMolar(i, 2, 4e-6);
    SetMolar(i, 3, 2e-7 * (kPoints - i));
  }
  Copy() = Conc();
}

int32_t Serial(KineticConcentrations& conc, const KineticMethodPair& methods, double dt, int32_t run = kParallelRun) {
  int32_t flag = -1;
  double ratio = 0.0;
  KINETICSTEP(run, dt, conc, Totals(), kPoints, methods, 250, flag, ratio);
  return flag;
}

int32_t Parallel(KineticConcentrations& conc, const KineticMethodPair& methods, double dt, double* ratio = nullptr) {
  int32_t flag = -1;
  double r = -1.0;
  KINETICSTEPMODULE_PARALLEL::KINETICSTEP_PARALLEL(kParallelRun, dt, conc, Totals(), kPoints, methods, 250, flag, r);
  if (ratio != nullptr) *ratio = r;
  return flag;
}

void ExpectSame(const KineticConcentrations& a, const KineticConcentrations& b, double relative) {
  for (int32_t i = 1; i <= kPoints; ++i)
    for (int32_t s = 1; s <= 3; ++s) EXPECT_NEAR(a(i, s), b(i, s), relative * std::fabs(b(i, s))) << i << "," << s;
}

TEST(KineticStepParallel, IntegrationOnFourThreadsEqualsTheSerialStep) {
  omp_set_num_threads(4);
  for (int32_t method : {2, 4}) {
    AssociationPoints();
    OneGroup(0);
    EXPECT_EQ(Serial(Conc(), Methods(method, 1), 30.0), 0);
    EXPECT_EQ(Parallel(Copy(), Methods(method, 1), 30.0), 0);
    ExpectSame(Copy(), Conc(), 0.0);
  }
}

TEST(KineticStepParallel, ClosedFormGroupsAreIntegratedAndDop853IsTheBulirschStoerDriver) {
  omp_set_num_threads(3);
  AssociationPoints();
  OneGroup(5);
  double ratio = -1.0;
  EXPECT_EQ(Parallel(Copy(), Methods(4, 1), 30.0, &ratio), 0);
  EXPECT_EQ(ratio, 0.0);
  EXPECT_EQ(Serial(Conc(), Methods(4, 1), 30.0), 0);  // the closed form
  ExpectSame(Copy(), Conc(), 1e-7);
  // Method 5 is served by the Bulirsch-Stoer driver: the same as method 2.
  OneGroup(0);
  AssociationPoints();
  Parallel(Copy(), Methods(5, 1), 30.0);
  Parallel(Conc(), Methods(2, 1), 30.0);
  ExpectSame(Copy(), Conc(), 0.0);
}

TEST(KineticStepParallel, NoGroupsLeaveTheConcentrations) {
  AssociationPoints();
  KINETICS::NRXNGROUPS = 0;
  EXPECT_EQ(Parallel(Copy(), Methods(2, 1), 30.0), 1);
  ExpectSame(Copy(), Conc(), 0.0);
}

TEST(KineticStepParallel, EquilibriumPathsOnSeveralThreadsEqualTheSerialOne) {
  omp_set_num_threads(4);
  AssociationPoints();
  equilibrium_test::TablesBuild();
  OneGroup(0);
  EXPECT_EQ(Serial(Conc(), Methods(3, 1), 0.0), 1);
  for (int32_t i = 1; i <= kPoints; ++i)
    EXPECT_NEAR(Molar(i, 3) / (Molar(i, 1) * Molar(i, 2)), 4e5, 1e-8 * 4e5) << i;
  static KineticConcentrations serial;
  serial = Conc();
  // Developer option 29 runs the serial step's points in parallel.
  AssociationPoints();
  FITINFO::DEVELOPEROPTIONS(29) = 1;
  Serial(Conc(), Methods(3, 1), 0.0);
  FITINFO::DEVELOPEROPTIONS(29) = 0;
  ExpectSame(Conc(), serial, 1e-13);
  // The parallel step's equilibrium path.
  AssociationPoints();
  EXPECT_EQ(Parallel(Conc(), Methods(3, 1), 0.0), 1);
  ExpectSame(Conc(), serial, 1e-13);
  EXPECT_EQ(KINETICSTEPMODULE_PARALLEL::KINTHREADCOUNT.load(), 4);
}

TEST(KineticStepParallel, RunsSteppedOnSeveralThreadsAtOnceEqualOneAtATime) {
  // The fit's loop over runs calls the serial step from several threads, each
  // for its own run; the parallel step inside it runs on the calling thread.
  AssociationPoints();
  OneGroup(0);
  static KineticConcentrations alone[2];
  static KineticConcentrations together[2];
  for (int32_t k = 0; k < 2; ++k) alone[k] = together[k] = Conc();
  Serial(alone[0], Methods(4, 1), 30.0, 1);
  Parallel(alone[1], Methods(2, 1), 30.0);
  int32_t flags[2] = {-1, -1};
#pragma omp parallel for num_threads(2)
  for (int32_t k = 0; k < 2; ++k) {
    double ratio = 0.0;
    if (k == 0)
      KINETICSTEP(1, 30.0, together[0], Totals(), kPoints, Methods(4, 1), 201, flags[0], ratio);
    else
      KINETICSTEPMODULE_PARALLEL::KINETICSTEP_PARALLEL(kParallelRun, 30.0, together[1], Totals(), kPoints,
                                                       Methods(2, 1), 201, flags[1], ratio);
  }
  EXPECT_EQ(flags[0], 0);
  EXPECT_EQ(flags[1], 0);
  ExpectSame(together[0], alone[0], 0.0);
  ExpectSame(together[1], alone[1], 0.0);
}

TEST(KineticStepParallel, InsideAParallelLoopTheStepStaysOnItsThreadEvenWhereNestingIsAllowed) {
  // The fit's loop over runs already holds the cores; a team of the step's
  // own in every run would multiply the threads.
  omp_set_num_threads(4);
  const int levels = omp_get_max_active_levels();
  omp_set_max_active_levels(2);
  AssociationPoints();
  equilibrium_test::TablesBuild();
  OneGroup(0);
  static KineticConcentrations alone, nested;
  alone = nested = Conc();
  EXPECT_EQ(Parallel(alone, Methods(3, 1), 0.0), 1);
  EXPECT_EQ(KINETICSTEPMODULE_PARALLEL::KINTHREADCOUNT.load(), 4);
  int32_t flag = -1;
#pragma omp parallel num_threads(2)
  {
    if (omp_get_thread_num() == 0) flag = Parallel(nested, Methods(3, 1), 0.0);
  }
  omp_set_max_active_levels(levels);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(KINETICSTEPMODULE_PARALLEL::KINTHREADCOUNT.load(), 1);
  ExpectSame(nested, alone, 0.0);
}

}  // namespace
