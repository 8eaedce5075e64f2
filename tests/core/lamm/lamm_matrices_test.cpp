// The step matrix and right-hand side of the finite-element Lamm step: the
// mass-matrix limit, the coefficient cases, the non-ideal correction and the
// self-association failure box.
#include "core/lamm/lamm_matrices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/data/services/unit_table.h"
#include "core/lamm/isodesmic_coefficients.h"
#include "tests/core/lamm/lamm_world.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace {

using brunvel::LammBand;
using brunvel::testing::LammWorld;
using CLAVSIM_MATRICESMODULE::GCALC;

constexpr int32_t kN = 6;

class LammMatrices : public ::testing::Test {
 protected:
  LammMatrices() : world(kN) {
    for (int32_t i = 1; i <= kN; ++i) {
      for (int32_t k = 1; k <= 3; ++k) {
        (*a1)(i, k) = 0.3 * i - 0.7 * k + 0.11;
        (*a2)(i, k) = std::sin(1.0 * i + 2.0 * k);
        (*b)(i, k) = 1.0 + 0.1 * i + 0.01 * k;
        (*u)(k, i) = 0.5 + 0.1 * k;
        (*v)(k, i) = -0.2 * i;
        (*w)(k, i) = 0.05 * (i + k);
      }
    }
    world.ctx->u = u.get();
    world.ctx->v = v.get();
    world.ctx->w = w.get();
    world.ctx->dt = 0.01;
    RUNINFO::OMEGASQ(1) = 1.7;
    for (int32_t i = 0; i <= kN + 1; ++i) {
      CLAVERIEINFO::CM(i, 1, 1) = 2.0 + 0.25 * i;
      if (i >= 1) totals(i, 1) = CLAVERIEINFO::CM(i, 1, 1);
    }
    z->fill(-5.0);
    g->fill(-5.0);
  }
  int32_t Build(int32_t run = 1) {
    int32_t parallel = 0;
    const int32_t result = GCALC(parallel, world.ctx->t, run, 1, *a1, *a2, *b, totals, *z, *g, *world.ctx);
    EXPECT_EQ(parallel, 0);
    return result;
  }
  double BTimesC(int32_t i) const {
    const auto c = [](int32_t m) { return CLAVERIEINFO::CM(m, 1, 1); };
    return (*b)(i, 1) * c(i - 1) + (*b)(i, 2) * c(i) + (*b)(i, 3) * c(i + 1);
  }
  LammWorld world;
  std::unique_ptr<LammBand> a1 = std::make_unique<LammBand>(), a2 = std::make_unique<LammBand>(),
                            b = std::make_unique<LammBand>(), g = std::make_unique<LammBand>();
  std::unique_ptr<brunvel::GridWeightTable> u = std::make_unique<brunvel::GridWeightTable>(),
                                            v = std::make_unique<brunvel::GridWeightTable>(),
                                            w = std::make_unique<brunvel::GridWeightTable>();
  std::unique_ptr<brunvel::LammVector> z = std::make_unique<brunvel::LammVector>();
  brunvel::LammTotals totals{};
};

TEST_F(LammMatrices, WithoutTransportTheStepMatrixIsTheMassMatrix) {
  for (int32_t i = 0; i <= kN + 1; ++i) CLAVERIEINFO::CM(i, 1, 1) = 2.5;
  EXPECT_EQ(Build(), 1);
  for (int32_t i = 1; i <= kN; ++i) {
    const double gc = (*g)(i, 1) * 2.5 + (*g)(i, 2) * 2.5 + (*g)(i, 3) * 2.5;
    EXPECT_EQ(gc, BTimesC(i)) << i;
    EXPECT_EQ((*z)(i), BTimesC(i)) << i;
  }
}

TEST_F(LammMatrices, ConstantCoefficientsScaleTheBands) {
  COMMON_SPECIES::SED0(1) = 0.3;
  COMMON_SPECIES::DIFF0(1, 1) = 0.2;
  Build();
  const double dt = 0.01, omSq = 1.7;
  for (int32_t i = 1; i <= kN; ++i) {
    for (int32_t k = 1; k <= 3; ++k) {
      const bool corner = (i == 1 && k == 1) || (i == kN && k == 3);
      const double expected =
          corner ? (*b)(i, k) : dt * 0.2 * (*a1)(i, k) + (*b)(i, k) - dt * omSq * 0.3 * (*a2)(i, k);
      EXPECT_NEAR((*g)(i, k), expected, 1e-15) << i << "," << k;
    }
    EXPECT_EQ((*z)(i), BTimesC(i));  // no concentration dependence: no correction
  }
}

TEST_F(LammMatrices, PerPointCoefficientsFollowTheLaw) {
  // Code 1 for s and D: s(i) = s0/(1 + Ks·c), D(i) = D0·(1 + 2·BM1·c)/(1 + Ks·c).
  COMMON_SPECIES::SED0(1) = 0.3;
  COMMON_SPECIES::DIFF0(1, 1) = 0.2;
  COMMON_SPECIES::KS(1) = 0.5;
  COMMON_SPECIES::BM1(1) = 0.1;
  COMMON_SPECIES::SCONCDEPENDENTUSED(1) = 1;
  COMMON_SPECIES::DCONCDEPENDENTUSED(1) = 1;
  Build();
  const double c = totals(3, 1);
  const double s = 0.3 / (1 + 0.5 * c), d = 0.2 * (1 + 0.2 * c) / (1 + 0.5 * c);
  EXPECT_NEAR((*g)(3, 2), 0.01 * d * (*a1)(3, 2) + (*b)(3, 2) - 0.01 * 1.7 * s * (*a2)(3, 2), 1e-15);
}

TEST_F(LammMatrices, ConcentrationDependentSpeciesGetTheCorrection) {
  COMMON_SPECIES::SED0(1) = 0.3;
  COMMON_SPECIES::DIFF0(1, 1) = 0.2;
  COMMON_SPECIES::SCONCDEPENDENTUSED(1) = 3;
  COMMON_SPECIES::DCONCDEPENDENTUSED(1) = 3;
  // Without any non-ideality coefficient the correction vectors vanish.
  ASSERT_EQ(CLAVSIM_MATRICESMODULE::CUVWCALC(1, 1, totals, *world.ctx), 0);
  Build();
  for (int32_t i = 1; i <= kN; ++i) EXPECT_NEAR((*z)(i), BTimesC(i), 1e-15);

  COMMON_SPECIES::KS(1) = 0.4;
  COMMON_SPECIES::BM1(1) = 0.3;
  CLAVSIM_MATRICESMODULE::CUVWCALC(1, 1, totals, *world.ctx);
  Build();
  const auto& ctx = *world.ctx;
  for (int32_t i = 1; i <= kN; ++i) {
    const double uCu = (*u)(1, i) * ctx.Cu(i - 1) + (*u)(2, i) * ctx.Cu(i) + (*u)(3, i) * ctx.Cu(i + 1);
    const double vCv = (*v)(1, i) * ctx.Cv(i - 1) + (*v)(2, i) * ctx.Cv(i) + (*v)(3, i) * ctx.Cv(i + 1);
    const double wCw = (*w)(1, i) * ctx.Cw(i - 1) + (*w)(2, i) * ctx.Cw(i) + (*w)(3, i) * ctx.Cw(i + 1);
    const double aCa = (*a2)(i, 1) * ctx.Ca(i - 1) + (*a2)(i, 2) * ctx.Ca(i) + (*a2)(i, 3) * ctx.Ca(i + 1);
    const double expected = BTimesC(i) + 0.01 * (0.2 * (uCu + vCv + wCw) - 0.3 * 1.7 * aCa);
    EXPECT_NEAR((*z)(i), expected, 1e-14) << i;
    EXPECT_NE((*z)(i), BTimesC(i));
    EXPECT_EQ(CLAVSIM_MATRICESMODULE::ZCALC(1, i, 1, *a2, *b, *world.ctx), (*z)(i));
  }
}

TEST_F(LammMatrices, NonidealDetailListsTheDebugRadii) {
  COMMON_SPECIES::SCONCDEPENDENTUSED(1) = 3;
  COMMON_SPECIES::KS(1) = 0.4;
  CLAVSIM_MATRICESMODULE::CUVWCALC(1, 1, totals, *world.ctx);
  world.ctx->debugRadii = {2, 5};
  brunvel::testing::TempDir dir;
  const std::string path = (dir / "detail.txt").string();
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(41, path, "test"), 0);
  UNITTABLE::DEBUGOUTPUTUNIT(26) = 41;
  CLAVERIEINFO::DEBUGOUTPUTENABLED(26) = 1;
  Build();
  CLAVERIEINFO::DEBUGOUTPUTENABLED(26) = 0;
  UNITTABLE::UNIT_CLOSE(41);
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind("---> iTime=0  iSp=1  t=", 0), 0u);
  EXPECT_EQ(lines[1].substr(0, 19), " iRad    Cu(iRad-1)");
  EXPECT_EQ(lines[1].size(), 5u + 20 * 14);
  EXPECT_EQ(lines[2].substr(0, 5), "    2");
  EXPECT_EQ(lines[3].substr(0, 5), "    5");
  EXPECT_EQ(lines[3].size(), 5u + 20 * 14);
}

TEST_F(LammMatrices, PressureArraysSupplyTheCoefficients) {
  ASSERT_EQ(COMMON_SPECIES::SPRESSURE.allocate(kN + 1, 2, 2), 0);
  ASSERT_EQ(COMMON_SPECIES::DPRESSURE.allocate(kN + 1, 2, 2), 0);
  COMMON_SPECIES::SPRESSURE.fill(0.0);
  COMMON_SPECIES::DPRESSURE.fill(0.0);
  COMMON_SPECIES::SED0(1) = 0.3;
  COMMON_SPECIES::DIFF0(1, 1) = 0.2;
  for (int32_t i = 1; i <= kN; ++i) COMMON_SPECIES::SPRESSURE(i, 1, 1) = 0.3 + 0.01 * i;
  for (int32_t i = 1; i <= kN; ++i) COMMON_SPECIES::DPRESSURE(i, 1, 1) = 0.2 - 0.01 * i;
  const auto g22 = [&] { return (*g)(2, 2) - (*b)(2, 2); };
  COMMON_SPECIES::COMPRESSIBILITYUSED = 1;
  Build();
  EXPECT_NEAR(g22(), 0.01 * 0.2 * (*a1)(2, 2) - 0.01 * 1.7 * 0.32 * (*a2)(2, 2), 1e-15);
  COMMON_SPECIES::PRESSUREVISCOSITYUSED = 1;
  Build();
  EXPECT_NEAR(g22(), 0.01 * 0.18 * (*a1)(2, 2) - 0.01 * 1.7 * 0.32 * (*a2)(2, 2), 1e-15);
  COMMON_SPECIES::COMPRESSIBILITYUSED = COMMON_SPECIES::PRESSUREVISCOSITYUSED = 0;
  COMMON_SPECIES::SPRESSURE.deallocate();
  COMMON_SPECIES::DPRESSURE.deallocate();
}

TEST_F(LammMatrices, NoPointsAndDumpOnlyWriteNothing) {
  int32_t parallel = 1;
  EXPECT_EQ(GCALC(parallel, world.ctx->t, 1, 1, *a1, *a2, *b, totals, *z, *g, *world.ctx), 1);
  EXPECT_EQ(parallel, 0);
  CLAVERIEINFO::NRADII = 0;
  EXPECT_EQ(Build(), 1);
  EXPECT_EQ((*z)(1), -5.0);
  EXPECT_EQ((*g)(1, 2), -5.0);
}

class SelfAssociationBox : public LammMatrices {
 protected:
  SelfAssociationBox() {
    KINETICS::KINETICANALYTICMODEL(1) = 10;
    SELFASSOCINFO::NSELFASSN = 1;
    SELFASSOCINFO::SPECIESSELFASSN(1) = 1;
    SELFASSOCINFO::SNMER(1, 1, 1) = SELFASSOCINFO::SNMER(1, 1, 2) = 0.4;
    SELFASSOCINFO::DNMER(1, 1, 1) = SELFASSOCINFO::DNMER(1, 1, 2) = 0.1;
    world.ctx->nMers = {1, 0};
    world.ctx->isodesmic.quadRootSolve = [this](int32_t mode, double cTot, double& x, int32_t nMers, double* cN,
                                                double& cTotN, brunvel::SELFASSNSTATUS& status) {
      EXPECT_EQ(mode, 1);
      EXPECT_EQ(nMers, 1);
      x = cN[0] = cTotN = cTot;
      if (status.radialIndex == failAt) {
        status.code = 3;
        status.text = "Error 3: isodesmic equilibrium diverges";
      }
    };
  }
  int32_t failAt = 4;
};

TEST_F(SelfAssociationBox, CancelStopsTheRunOnce) {
  brunvel::testing::ScriptedAnswerer answerer;
  const brunvel::testing::ScopedCorePrompt scope(answerer);
  answerer.nextMessageAnswer(brunvel::PromptAnswer::Cancel);
  EXPECT_EQ(Build(1), -1);
  EXPECT_EQ((*z)(1), -5.0);  // nothing written
  EXPECT_EQ((*g)(2, 2), -5.0);
  ASSERT_EQ(answerer.messages().size(), 1u);
  const brunvel::PromptRequest box = answerer.messages()[0];
  EXPECT_EQ(box.caption, "Unable to complete Claverie simulation");
  EXPECT_EQ(box.text, "Error 3: isodesmic equilibrium diverges");
  EXPECT_EQ(box.buttons, brunvel::PromptButtons::CancelTryContinue);
  EXPECT_EQ(box.icon, brunvel::PromptIcon::Warning);

  // Shown once per run: the next step of run 1 goes on silently.
  EXPECT_EQ(Build(1), 1);
  EXPECT_EQ(answerer.messages().size(), 1u);
  // s and D are the n-mer averages: one n-mer, no dependence.
  EXPECT_NEAR((*g)(2, 2), 0.01 * 0.1 * (*a1)(2, 2) + (*b)(2, 2) - 0.01 * 1.7 * 0.4 * (*a2)(2, 2), 1e-15);

  // Another run asks again; Continue goes on.
  answerer.nextMessageAnswer(brunvel::PromptAnswer::Continue);
  RUNINFO::OMEGASQ(2) = 1.7;
  for (int32_t i = 0; i <= kN + 1; ++i) CLAVERIEINFO::CM(i, 1, 2) = 1.0;
  EXPECT_EQ(Build(2), 1);
  EXPECT_EQ(answerer.messages().size(), 2u);
}

}  // namespace
