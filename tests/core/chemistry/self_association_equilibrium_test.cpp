// The self-association branch of the equilibrium calculation: the isodesmic
// distribution and its plot, the kinetics step it calls, and its refusals.
#include "core/chemistry/self_association_equilibrium.h"

#include <gtest/gtest.h>

#include "core/chemistry/equilibrium_calc.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/fstat_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/self_association_records.h"
#include "core/data/services/progress_services.h"
#include "tests/core/chemistry/equilibrium_models.h"
#include "tests/support/fit_status_line.h"
#include "tests/support/scoped_table.h"
#include "tests/support/status_posts_heard.h"

namespace {

using namespace EQUILIBRIUMSOLVERS;
using namespace equilibrium_test;

constexpr int32_t kRun = 2;

void IsodesmicModel(double K, double total) {
  ModelClear(2, 1, 1);
  MODELINFO::MODEL.NSELFASSN = 1;
  KINETICS::KEQ(1) = K;
  COMMON_SPECIES::MOLARMASS(1) = 5e4;
  MODELINFO::MODEL.SPECIESNAME(1) = "Mono";
  DATAXFERCONTROL::XF_MAXNMERS(1) = 200;
  SELFASSOCINFO::MAXNMERS(1) = 200;
  EQCONCIN(1, kRun) = total;
  EQCONCOUT(1, kRun) = total;
  COMMON_UNCLASSIFIED::CONCTREADY = 0;
}

TEST(SelfAssociationEquilibrium, IsodesmicTotalGivesTheBalancedDistributionAndItsPlot) {
  IsodesmicModel(1e5, 2e-5);
  KINETICS::ISODESMICTOTAL = 1;
  FITSTATUS::NSTATUSPAGES = FITSTATUS::kMaxStatusPages;
  brunvel::testing::ScopedTable saved(brunvel::progressServices());
  std::vector<std::pair<int32_t, int32_t>> posts;
  const brunvel::testing::StatusPostsHeard job(
      [&posts](const brunvel::JobStatusPost& post) { posts.emplace_back(post.reset ? 1 : 0, post.pages ? 1 : 0); });
  int32_t status = -1;
  EQUILIBRIUMCALC(kRun, 20000000, 1, 1, nullptr, status);
  ASSERT_EQ(status, 0);
  double sum = 0.0;
  for (int32_t n = 1; n <= 200; ++n) sum += n * SELFASSOCINFO::CONCNMER(n, 1, kRun);
  EXPECT_NEAR(sum, 2e-5, 1e-18);
  EXPECT_EQ(SELFASSOCINFO::SIGNMERS(1), 200);
  // The monomer solves total = c₁/(1 − K·c₁)².
  const double c1 = SELFASSOCINFO::CONCNMER(1, 1, kRun);
  EXPECT_NEAR(c1 / ((1 - 1e5 * c1) * (1 - 1e5 * c1)), 2e-5, 1e-16);
  EXPECT_NEAR(COMMON_UNCLASSIFIED::PLOTCURVES(200, 2, kRun), 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(COMMON_UNCLASSIFIED::PLOTCURVES(1, 1, kRun), static_cast<float>(c1 / 2e-5));
  EXPECT_EQ(COMMON_UNCLASSIFIED::PLOTYMAX(2, kRun), 1.0f);
  EXPECT_EQ(RUNINFO::NCUTOFF(1, 1), 200);
  EXPECT_EQ(COMMON_UNCLASSIFIED::CONCTREADY, 1);
  // The posted "init" row comes first; the ready message last.
  ASSERT_FALSE(posts.empty());
  EXPECT_EQ(posts.back(), std::make_pair(1, 0));
  EXPECT_EQ(brunvel::NmerResultsRegistered.values, &SELFASSOCINFO::CONCNMER(1, 1, kRun));
  EXPECT_EQ(brunvel::NmerResultsRegistered.count, 200);
  EXPECT_EQ(FITSTATUS::STATUSNMERCOLUMNS, 1);
  EXPECT_EQ(FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Page, 1), "i-mer of Mono, mol/L");
  EXPECT_EQ(FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Page, 3), "equi");
  KINETICS::ISODESMICTOTAL = 0;
}

// The step advances the isodesmic equilibrium as a group of its own: the
// model's groups (here two, the first by its integrator and model 12) are
// neither used nor changed, so the steps of other runs still see them.
TEST(SelfAssociationEquilibrium, KineticsStepGivesTheIsodesmicDistributionInMassUnits) {
  IsodesmicModel(1e5, 3e-5);
  KINETICS::AKIN.EQUILIBFITEQUILKINMETH(1) = 2;
  KINETICS::AKIN.EQUILIBFITEQUILKINMETH(2) = 1;
  KINETICS::NRXNGROUPS = 2;
  KINETICS::GROUPMETHSLOT(1) = 1;
  KINETICS::KINETICANALYTICMODEL(1) = 12;
  int32_t status = -1;
  const double factors[2] = {1.0, 1.0};
  EQUILIBRIUMCALC(kRun, 10000000, 0, 0, factors, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(KINETICS::NRXNGROUPS, 2);
  EXPECT_EQ(KINETICS::GROUPMETHSLOT(1), 1);
  EXPECT_EQ(KINETICS::KINETICANALYTICMODEL(1), 12);
  EXPECT_EQ(COMMON_SPECIES::MOLARMASS(1), 5e4);   // restored after the step
  EXPECT_EQ(COMMON_UNCLASSIFIED::CONCTREADY, 0);  // no plot in the inhomogeneous mode
  // With unit molar mass the step works in mass units: c_i = i·K^(i−1)·c₁^i,
  // Σ c_i = total, and c₁ solves total = c₁/(1 − K·c₁)².
  double sum = 0.0;
  for (int32_t n = 1; n <= 200; ++n) sum += SELFASSOCINFO::CONCNMER(n, 1, kRun);
  EXPECT_NEAR(sum, 3e-5, 1e-18);
  const double c1 = SELFASSOCINFO::CONCNMER(1, 1, kRun);
  EXPECT_NEAR(c1 / ((1 - 1e5 * c1) * (1 - 1e5 * c1)), 3e-5, 1e-15);
  EXPECT_NEAR(SELFASSOCINFO::CONCNMER(2, 1, kRun), 2 * 1e5 * c1 * c1, 1e-20);
  EXPECT_EQ(SELFASSOCINFO::CONCTOTALNMER(1, kRun), 3e-5);
  KINETICS::NRXNGROUPS = 0;
  KINETICS::GROUPMETHSLOT(1) = 0;
  KINETICS::KINETICANALYTICMODEL(1) = 0;
}

TEST(SelfAssociationEquilibrium, RefusesWhatWouldNotEnd) {
  IsodesmicModel(1e5, 3e-5);
  int32_t status = 0;
  KINETICS::AKIN.EQUILIBFITEQUILKINMETH(2) = kNewtonRaphsonMethod;
  EQUILIBRIUMCALC(kRun, 20000000, 1, 0, nullptr, status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(brunvel::testing::FitStatusLine(4).find("refused"), std::string::npos);

  KINETICS::AKIN.EQUILIBFITEQUILKINMETH(2) = 1;
  int32_t inParallel = 0;
#pragma omp parallel num_threads(2)
  {
#pragma omp single
    {
      int32_t s = 0;
      EquilibriumSlot slot = EquilibriumSlotOfRun(kRun, 1);
      EQUILIBRIUMCALC(slot, 20000000, 0, s);
      inParallel = s;
    }
  }
  EXPECT_EQ(inParallel, 1);
  EXPECT_NE(brunvel::testing::FitStatusLine(4).find("inside a parallel region"), std::string::npos);
}

TEST(SelfAssociationEquilibrium, AFailedKineticsStepFailsTheSolve) {
  IsodesmicModel(1e5, 3e-5);
  KINETICS::AKIN.EQUILIBFITEQUILKINMETH(2) = 1;
  SELFASSOCINFO::MAXNMERS(1) = 1001;  // the root solver refuses a degree beyond its table
  const int32_t before = KINETICS::KINTERRORCOUNT(1, 3);
  int32_t status = 0;
  EQUILIBRIUMCALC(kRun, 20000000, 1, 0, nullptr, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(KINETICS::KINTERRORCOUNT(1, 3), before + 1);
  EXPECT_NE(brunvel::testing::FitStatusLine(4).find("Isodesmic equil error 1 Loss of precision"), std::string::npos);
}

}  // namespace
