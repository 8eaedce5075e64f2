// The velocity run simulation keeps its numbers: the step counts and profiles
// of small fixed runs, stored here as the simulation gave them before its
// time step was streamlined, must come out again to 1e-12 relative. One ideal
// species under the step settings a fit hands over by default (the corrections
// of a concentration-dependent species unused), and two species whose s and D
// fall with the total concentration (the corrections used).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/core/claverie/claverie_world.h"

namespace brunvel::testing {
namespace {

struct StoredRun {
  const char* name;
  ClaverieRunSpec spec;
  bool nonIdeal;
  int32_t steps;
  std::vector<double> species1, species2;  // at points kSampled
};

// Points of the profiles compared: meniscus, through the boundary, base.
const std::vector<int32_t> kSampled{1, 2, 4, 6, 8, 10, 13, 16, 20, 25, 30, 40, 60, 100, 150, 190, 195, 198, 200};

ClaverieRunSpec Standard() {
  ClaverieRunSpec p;
  p.points = 200;
  p.s = 4.3e-13;
  p.D = 6e-7;
  p.omegaSq = std::pow(2.0 * M_PI * 50000.0 / 60.0, 2);
  p.scanTimes.clear();
  for (int32_t k = 1; k <= 40; ++k) p.scanTimes.push_back(36.0 * k);
  p.dt0 = 0.01;
  p.concChange = 0.02;
  p.growth = 1.02;
  return p;
}

ClaverieRunSpec TwoSpecies() {
  ClaverieRunSpec p = Standard();
  p.species = 2;
  p.c0 = 3.0;
  p.scanTimes = {120.0, 240.0, 360.0, 480.0, 600.0};
  return p;
}

// s and D of both species fall with the total concentration (code 2).
void NonIdealSet() {
  for (int32_t k = 1; k <= 2; ++k) {
    COMMON_SPECIES::SCONCDEPENDENTUSED(k) = COMMON_SPECIES::DCONCDEPENDENTUSED(k) = 2;
    COMMON_SPECIES::KS(k) = 0.02 * k;
    COMMON_SPECIES::KS2(k) = 0.0;
    COMMON_SPECIES::BM1(k) = 0.005 * k;
    COMMON_SPECIES::CM1(k) = 0.0;
  }
  COMMON_SPECIES::SED0(2) = 7e-13;
  COMMON_SPECIES::DIFF0(2, 1) = 4e-7;
  COMMON_SPECIES::BM1MATRIXUSED = COMMON_SPECIES::KSMATRIXUSED = 0;
  COMMON_SPECIES::EPSMAXUSED = COMMON_SPECIES::ETAMINUSED = 0;
}

TEST(VelocityStepValues, StepCountsAndProfilesAreThoseStoredBeforeTheStepWasStreamlined) {
  const std::vector<StoredRun> runs{
      {"ideal",
       Standard(),
       false,
       536,
       {0.0026774859221104291, 0.0051597136404851543, 0.014468483070472282, 0.032799052903424178, 0.064605766927113964,
        0.11406944437797217, 0.22601280871690085, 0.37737463071960831, 0.6004005200866126, 0.82029116550865133,
        0.92741777381185342, 0.96584984990575817, 0.96662047787389227, 0.96662047906583126, 0.9666204790658357,
        0.96759276845684627, 1.1061817926530899, 3.5584730749506255, 18.878054244600719},
       {}},
      {"nonIdeal",
       TwoSpecies(),
       true,
       558,
       {0.15750827145463073, 0.29871250259292847, 0.76540127737097507, 1.4715788650602568, 2.2445742011165608,
        2.7769093880190461, 2.9837298041831515, 2.9757408132306473, 2.9706825046617955, 2.9705778371593832,
        2.9705779088033455, 2.9705779087761162, 2.9705779087761135, 2.9705779087761144, 2.9705779087761104,
        2.9713549343432102, 3.2758759286629746, 7.0686426468036716, 10.551858911716378},
       {0.0012437144099098885, 0.006611955614556196, 0.063470272373144954, 0.32312729041141353, 1.0059723152644762,
        1.9551379227248331, 2.7882302689418257, 2.9407986712109375, 2.952182317129032, 2.952251832645401,
        2.9522517989542871, 2.9522517989633146, 2.9522517989633181, 2.952251798963315, 2.9522517989633164,
        2.9523797256069453, 3.0239783224669567, 8.845441439404377, 19.283637484345086}},
  };
  for (const StoredRun& stored : runs) {
    SCOPED_TRACE(stored.name);
    ClaverieWorld world(stored.spec);
    CLAVERIEINFO::CONCFRACLIMIT = 1e-6;
    if (stored.nonIdeal) NonIdealSet();
    world.simulate();
    EXPECT_EQ(OBJECTIVE::RunSimStats(1).STEPS.load(), stored.steps);
    for (size_t m = 0; m < stored.species1.size(); ++m) {
      EXPECT_NEAR(world.conc(kSampled[m], 1, 1), stored.species1[m], 1e-12 * std::fabs(stored.species1[m]))
          << "point " << kSampled[m];
    }
    for (size_t m = 0; m < stored.species2.size(); ++m) {
      EXPECT_NEAR(world.conc(kSampled[m], 1, 2), stored.species2[m], 1e-12 * std::fabs(stored.species2[m]))
          << "point " << kSampled[m];
    }
  }
}

}  // namespace
}  // namespace brunvel::testing
