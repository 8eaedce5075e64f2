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
#include "tests/support/scoped_table.h"

namespace {

using namespace EQUILIBRIUMSOLVERS;
using namespace equilibrium_test;

constexpr int32_t kRun = 2;

void IsodesmicModel(double K, double total) {
  ModelClear(2, 1, 1);
  MODELINFO::MODEL.NSELFASSN = 1;
  KINETICS::KEQ(1) = K;
  COMMON_SPECIES::MOLARMASS(1) = 5e4;
  COMMON_SPECIES::SPECIESNAME(1) = "Mono";
  DATAXFERCONTROL::XF_MAXNMERS(1) = 200;
  SELFASSOCINFO::MAXNMERS(1) = 200;
  EQCONCIN(1, kRun) = total;
  EQCONCOUT(1, kRun) = total;
  COMMON_UNCLASSIFIED::CONCTREADY = 0;
}

std::string Line4() {
  brunvel::FixedText<1000> text;
  FITSTATUS::FITSTATUSLINEGET(text, 4);
  return text.trimmed();
}

TEST(SelfAssociationEquilibrium, IsodesmicTotalGivesTheBalancedDistributionAndItsPlot) {
  IsodesmicModel(1e5, 2e-5);
  KINETICS::ISODESMICTOTAL = 1;
  FITSTATUS::NSTATUSPAGES = FITSTATUS::kMaxStatusPages;
  brunvel::testing::ScopedTable saved(brunvel::progressServices());
  std::vector<std::pair<int32_t, int32_t>> posts;
  brunvel::progressServices().fitProgressPost = [&](int32_t a, int32_t b) { posts.emplace_back(a, b); };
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
  EXPECT_EQ(KINETICS::KINETICANALYTICMODEL(1), 8);
  KINETICS::ISODESMICTOTAL = 0;
}

TEST(SelfAssociationEquilibrium, KineticsStepRunsWithUnitMolarMass) {
  IsodesmicModel(1e5, 3e-5);
  KINETICS::AKIN.EQUILIBFITEQUILKINMETH(1) = 2;
  KINETICS::AKIN.EQUILIBFITEQUILKINMETH(2) = 1;
  brunvel::testing::ScopedTable saved(selfAssociationKineticsStep());
  int32_t calls = 0;
  selfAssociationKineticsStep() = [&](int32_t run, double dt, double* conc, double total, int32_t points,
                                      const brunvel::FixedArray<int32_t, brunvel::Dim1(2)>& methods,
                                      int32_t caller, int32_t& status, double&) {
    ++calls;
    EXPECT_EQ(run, kRun);
    EXPECT_EQ(dt, 0.0);
    EXPECT_EQ(conc[0], 3e-5);
    EXPECT_EQ(total, 3e-5);
    EXPECT_EQ(points, 1);
    EXPECT_EQ(methods(2), 1);
    EXPECT_EQ(caller, 400 + kRun);
    EXPECT_EQ(COMMON_SPECIES::MOLARMASS(1), 1.0);
    EXPECT_EQ(KINETICS::GROUPMETHSLOT(1), 2);
    EXPECT_EQ(KINETICS::NRXNGROUPS, 1);
    status = 0;
  };
  int32_t status = -1;
  const double factors[2] = {1.0, 1.0};
  EQUILIBRIUMCALC(kRun, 10000000, 0, 0, factors, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(COMMON_SPECIES::MOLARMASS(1), 5e4);
  EXPECT_EQ(COMMON_UNCLASSIFIED::CONCTREADY, 0);  // no plot in the inhomogeneous mode
}

TEST(SelfAssociationEquilibrium, RefusesWhatWouldNotEnd) {
  IsodesmicModel(1e5, 3e-5);
  brunvel::testing::ScopedTable saved(selfAssociationKineticsStep());
  int32_t calls = 0;
  selfAssociationKineticsStep() = [&](int32_t, double, double*, double, int32_t,
                                      const brunvel::FixedArray<int32_t, brunvel::Dim1(2)>&, int32_t,
                                      int32_t& status, double&) {
    ++calls;
    status = 3;
  };
  int32_t status = 0;
  KINETICS::AKIN.EQUILIBFITEQUILKINMETH(2) = kNewtonRaphsonMethod;
  EQUILIBRIUMCALC(kRun, 20000000, 1, 0, nullptr, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(calls, 0);
  EXPECT_NE(Line4().find("refused"), std::string::npos);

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
  EXPECT_EQ(calls, 0);

  status = 0;
  EQUILIBRIUMCALC(kRun, 20000000, 1, 0, nullptr, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Line4(), "Self-association equilibrium: kinetics step failed with status 3");
}

}  // namespace
