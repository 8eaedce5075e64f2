// The n-mer averages, the isodesmic base coefficients with their cached
// distribution, and the correction vectors of both branches, on hand values.
#include "core/lamm/isodesmic_coefficients.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/data/services/unit_table.h"
#include "core/lamm/self_association_averages.h"
#include "tests/core/data/trace_recorder.h"
#include "tests/core/lamm/lamm_world.h"
#include "tests/support/temp_dir.h"

namespace {

using brunvel::testing::LammWorld;

// Two n-mers of self-association 1 in run 1: s = 2, 3 and D = 5, 4.
void TwoNmers() {
  SELFASSOCINFO::SNMER(1, 1, 1) = 2.0;
  SELFASSOCINFO::SNMER(2, 1, 1) = 3.0;
  SELFASSOCINFO::DNMER(1, 1, 1) = 5.0;
  SELFASSOCINFO::DNMER(2, 1, 1) = 4.0;
}

TEST(SelfAssociationAverages, OwnAndCommonConcentrations) {
  LammWorld world(3);
  TwoNmers();
  COMMON_SPECIES::KS(1) = 0.1;
  COMMON_SPECIES::BM1(1) = 0.02;
  const double cn[] = {1.0, 2.0};
  double sOwn, sCommon, dOwn, dCommon;
  SELFASSNAVERAGES(1, 1, 1, 2, 3.0, cn, sOwn, sCommon, dOwn, dCommon);
  // h = 1.1, 1.2 at the own concentrations and 1.3 at c = 3; t = 1.04, 1.08, 1.12.
  EXPECT_NEAR(sOwn, (2.0 * 1 / 1.1 + 3.0 * 2 / 1.2) / 3, 1e-15);
  EXPECT_NEAR(sCommon, (2.0 + 6.0) / 1.3 / 3, 1e-15);
  EXPECT_NEAR(dOwn, (5.0 * 1.04 / 1.1 + 16.0 * 1.08 / 1.2) / 5, 1e-15);
  EXPECT_NEAR(dCommon, 21.0 * 1.12 / 1.3 / 5, 1e-15);

  const double none[] = {0.0, 0.0};
  SELFASSNAVERAGES(1, 1, 1, 2, 3.0, none, sOwn, sCommon, dOwn, dCommon);
  EXPECT_EQ(std::vector<double>({sOwn, sCommon, dOwn, dCommon}), std::vector<double>(4, 0.0));
}

class OrdinaryCorrection : public ::testing::Test {
 protected:
  OrdinaryCorrection() : world(5) {
    for (int32_t m = 0; m <= 6; ++m) {
      CLAVERIEINFO::CM(m, 1, 1) = 1.0 + 0.5 * m;
      CLAVERIEINFO::CM(m, 2, 1) = 3.0;
    }
  }
  int32_t Calc() { return CLAVSIM_MATRICESMODULE::CUVWCALC(1, 1, totals, *world.ctx); }
  LammWorld world;
  brunvel::LammTotals totals{};
};

TEST_F(OrdinaryCorrection, NoCoefficientsNoCorrection) {
  for (auto* v : {&world.ctx->Cu, &world.ctx->Cv, &world.ctx->Cw, &world.ctx->Ca}) v->fill(9.0);
  EXPECT_EQ(Calc(), 0);
  for (int32_t m = 0; m <= 6; ++m) {
    EXPECT_EQ(world.ctx->Cu(m), 0.0);
    EXPECT_EQ(world.ctx->Cv(m), 0.0);
    EXPECT_EQ(world.ctx->Cw(m), 0.0);
    EXPECT_EQ(world.ctx->Ca(m), 0.0);
  }
  EXPECT_EQ(world.ctx->Cu(7), 9.0);  // beyond N + 1 nothing is touched
}

TEST_F(OrdinaryCorrection, VectorsFromEtaAndEps) {
  COMMON_SPECIES::KS(2) = 0.2;   // species 1 has no Ks of its own
  COMMON_SPECIES::BM1(1) = 0.05;
  Calc();
  const auto c = [](int32_t m) { return 1.0 + 0.5 * m; };
  const auto k = [&](int32_t) { return 0.6; };
  const auto v = [&](int32_t m) { return 2.0 * 0.05 * c(m); };
  const auto eta = [&](int32_t m) { return m < 1 || m > 5 ? 0.0 : (k(m) - v(m)) / (1.0 + k(m)); };
  const double eps = 0.6 / 1.6;
  for (int32_t m = 1; m <= 5; ++m) {
    EXPECT_NEAR(world.ctx->Cu(m), eta(m) * c(m + 1), 1e-15) << m;
    EXPECT_NEAR(world.ctx->Cv(m), eta(m) * c(m), 1e-15) << m;
    EXPECT_NEAR(world.ctx->Cw(m), eta(m + 1) * c(m), 1e-15) << m;
    EXPECT_NEAR(world.ctx->Ca(m), eps * c(m), 1e-15) << m;
  }
  EXPECT_EQ(world.ctx->Cw(5), 0.0);  // eta(N + 1) = 0
  EXPECT_EQ(world.ctx->Ca(6), 0.0);
}

TEST_F(OrdinaryCorrection, LimitsAndTheirListing) {
  COMMON_SPECIES::KS(2) = 0.2;
  COMMON_SPECIES::BM1(1) = 0.05;  // eta falls with c: (0.6 − 0.1·c)/1.6
  COMMON_SPECIES::EPSMAXUSED = 1;
  COMMON_SPECIES::EPSMAX(1) = 0.25;
  COMMON_SPECIES::ETAMINUSED = 1;
  COMMON_SPECIES::ETAMIN(1) = (0.6 - 0.1 * 2.0) / 1.6 - 1e-9;  // below from m = 3 (c = 2.5) on
  world.ctx->debugRadii = {1, 3, 5};
  brunvel::testing::TempDir dir;
  const std::string path = (dir / "bm1.txt").string();
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(40, path, "test"), 0);
  UNITTABLE::DEBUGOUTPUTUNIT(16) = 40;
  CLAVERIEINFO::DEBUGOUTPUTENABLED(16) = 1;
  Calc();
  CLAVERIEINFO::DEBUGOUTPUTENABLED(16) = 0;
  UNITTABLE::UNIT_CLOSE(40);
  for (int32_t m = 1; m <= 5; ++m) {
    const double c = 1.0 + 0.5 * m;
    EXPECT_NEAR(world.ctx->Ca(m), 0.25 * c, 1e-15);
    EXPECT_NEAR(world.ctx->Cv(m), std::max((0.6 - 0.1 * c) / 1.6, COMMON_SPECIES::ETAMIN(1)) * c, 1e-15);
  }
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u + 1 + 3 + 2);
  EXPECT_EQ(lines[0].rfind("BM1(1) = ", 0), 0u);
  EXPECT_NE(lines[0].find("  CM1(2) = "), std::string::npos);
  EXPECT_EQ(lines[2].size(), 5u + 1 + 12 + 1 + 4 * 25);
  EXPECT_EQ(lines[3].size(), lines[2].size());
  EXPECT_EQ(lines[6].rfind("eta limited at ie = 3  Before limit = ", 0), 0u);  // c(3) = 2.5
  EXPECT_NE(lines[6].find("Cm(1) = "), std::string::npos);
  EXPECT_EQ(lines[7].rfind("Cm(2) = ", 0), 0u);
}

// An isodesmic model with one self-association of two n-mers; the
// equilibrium puts a third of each total into the monomer.
class IsodesmicCorrection : public ::testing::Test {
 protected:
  IsodesmicCorrection() : world(4) {
    KINETICS::KINETICANALYTICMODEL(1) = 8;
    SELFASSOCINFO::NSELFASSN = 1;
    SELFASSOCINFO::SPECIESSELFASSN(1) = 1;
    TwoNmers();
    COMMON_SPECIES::SED0(2) = 7.0;
    COMMON_SPECIES::DIFF0(2, 1) = 8.0;
    world.ctx->isodesmic.equilibrium = [this](int32_t run, const std::array<double, 2>& t, int32_t,
                                              std::array<int32_t, 2>& nMers, double& species2) {
      ++equilibria;
      nMers[0] = 2;
      SELFASSOCINFO::CONCNMER(1, 1, run) = t[0] / 3;
      SELFASSOCINFO::CONCNMER(2, 1, run) = 2 * t[0] / 3;
      SELFASSOCINFO::CONCTOTALNMER(1, run) = t[0];
      species2 = 0.125;
      return succeed;
    };
    for (int32_t m = 1; m <= 5; ++m) totals(m, 1) = 0.9;
    for (int32_t m = 0; m <= 5; ++m) CLAVERIEINFO::CM(m, 1, 1) = 0.9;
  }
  int32_t Calc(int32_t species) { return CLAVSIM_MATRICESMODULE::CUVWCALC(species, 1, totals, *world.ctx); }
  LammWorld world;
  brunvel::LammTotals totals{};
  int equilibria = 0;
  bool succeed = true;
};

TEST_F(IsodesmicCorrection, BaseCoefficientsAreCachedNmerMeans) {
  double s0 = 0, d0 = 0, c = 0;
  const std::array<double, 2> t{0.9, 0.0};
  SEDCOEFFMOD::SEDCOEFF_ISA(1, 1, 1, t, s0, c, *world.ctx);
  DIFFCOEFFMOD::DIFFCOEFF_ISA(1, 1, 1, t, d0, c, *world.ctx);
  EXPECT_NEAR(s0, 8.0 / 3, 1e-15);       // (2·1 + 3·2)/3
  EXPECT_NEAR(d0, 21.0 / 5, 1e-15);      // (1·5·1 + 2·4·2)/(1 + 4)
  EXPECT_EQ(c, 0.9);
  EXPECT_EQ(equilibria, 1);              // the second routine found the totals unchanged
  SEDCOEFFMOD::SEDCOEFF_ISA(1, 1, 2, t, s0, c, *world.ctx);
  EXPECT_EQ(equilibria, 1);
  // A species in no self-association: its own coefficients and the sum of the totals.
  SEDCOEFFMOD::SEDCOEFF_ISA(1, 2, 1, t, s0, c, *world.ctx);
  EXPECT_EQ(s0, 7.0);
  EXPECT_EQ(c, 0.9);
}

TEST_F(IsodesmicCorrection, EtaAndEpsFromTheCommonConcentration) {
  COMMON_SPECIES::KS(1) = 0.1;
  COMMON_SPECIES::BM1(1) = 0.02;
  EXPECT_EQ(Calc(1), 0);
  EXPECT_EQ(equilibria, 1);
  // sCommon = s0/Hc and dCommon = D0·Tc/Hc with Hc = 1.09, Tc = 1.036.
  for (int32_t m = 1; m <= 4; ++m) {
    EXPECT_NEAR(world.ctx->Ca(m), (1.0 - 1.0 / 1.09) * 0.9, 1e-15);
    EXPECT_NEAR(world.ctx->Cv(m), (1.0 - 1.036 / 1.09) * 0.9, 1e-15);
  }
  // A forced D replaces D0: eta = 1 − dCommon/DISOFORCED.
  COMMON_SPECIES::DISOFORCED = 2.1;
  Calc(1);
  EXPECT_NEAR(world.ctx->Cv(2), (1.0 - 4.2 * 1.036 / 1.09 / 2.1) * 0.9, 1e-14);
}

TEST_F(IsodesmicCorrection, NoCorrectionWithoutAssociationOrBase) {
  COMMON_SPECIES::KS(1) = 0.1;
  for (auto* v : {&world.ctx->Cu, &world.ctx->Cv, &world.ctx->Cw, &world.ctx->Ca}) v->fill(NAN);
  Calc(2);  // species 2 belongs to no self-association
  for (int32_t m = 0; m <= 5; ++m) EXPECT_EQ(world.ctx->Ca(m), 0.0);
  totals(2, 1) = 0.0;  // an empty distribution at point 2: s0 = D0 = 0
  Calc(1);
  EXPECT_EQ(world.ctx->Ca(2), 0.0);
  EXPECT_EQ(world.ctx->Cv(2), 0.0);
  EXPECT_EQ(SELFASSOCINFO::CONCNMER(1, 1, 1), 0.3);  // recomputed at point 3
  EXPECT_TRUE(std::isfinite(world.ctx->Cu(1)));
}

TEST_F(IsodesmicCorrection, FailedEquilibriumIsReportedNotUsed) {
  brunvel::testing::TraceRecorder trace;
  COMMON_SPECIES::KS(1) = 0.1;
  succeed = false;
  EXPECT_EQ(Calc(1), CLAVSIM_MATRICESMODULE::kEquilibriumFailed);
  EXPECT_GE(equilibria, 4);  // tried again at every point
  for (int32_t m = 1; m <= 4; ++m) EXPECT_EQ(world.ctx->Ca(m), 0.0);
  EXPECT_EQ(trace.lines().size(), 1u);  // once per run
  succeed = true;
  EXPECT_EQ(Calc(1), 0);
  EXPECT_NE(world.ctx->Ca(1), 0.0);
}

TEST_F(IsodesmicCorrection, ModelTwelveStoresSpeciesTwo) {
  KINETICS::KINETICANALYTICMODEL(1) = 12;
  totals(3, 1) = 0.7;
  Calc(1);
  EXPECT_EQ(CLAVERIEINFO::CM(1, 2, 1), 0.125);  // computed at point 1
  EXPECT_EQ(CLAVERIEINFO::CM(2, 2, 1), 0.0);    // unchanged totals: no equilibrium
  EXPECT_EQ(CLAVERIEINFO::CM(3, 2, 1), 0.125);
}

}  // namespace
