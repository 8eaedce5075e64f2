// Crank-Nicolson steps of the Lamm equation against exact properties: the
// discrete mass of pure diffusion, the convergence of the r·c mass and of the
// time stepping, invariant profiles, failure handling and the substep rule of
// the whole-step solution.
#include "core/lamm/crank_nicolson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/data/services/unit_table.h"
#include "core/lamm/faxen.h"
#include "tests/core/data/trace_recorder.h"
#include "tests/core/lamm/lamm_world.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace CLAVSIM_LAMMSOLNS;

constexpr double kPi = 3.14159265358979323846;

// A profile that meets the no-flux condition D·c' = s·ω²·r·c at both ends of
// [rm, rb]: the sedimentation-equilibrium shape times a cosine bump.
double Smooth(double r, double s, double D, double omSq, double rm, double rb) {
  return std::exp(s * omSq * r * r / (2.0 * D)) * (1.0 + 0.3 * std::cos(kPi * (r - rm) / (rb - rm)));
}

struct Problem {
  int32_t n;  // intervals
  double rm = 1.0, rb = 2.0, s = 0.5, D = 0.5, omSq = 1.0;
  double h() const { return (rb - rm) / n; }
  std::vector<double> radii() const {
    std::vector<double> r(static_cast<size_t>(n) + 1);
    for (int32_t i = 0; i <= n; ++i) r[static_cast<size_t>(i)] = i * h() + rm;
    return r;
  }
  std::vector<double> start() const {
    std::vector<double> c;
    for (const double r : radii()) c.push_back(Smooth(r, s, D, omSq, rm, rb));
    return c;
  }
  std::vector<double> advance(std::vector<double> c, double dt, int steps) const {
    std::vector<double> next(c.size());
    for (int k = 0; k < steps; ++k) {
      int32_t status = -1;
      CLAVSIM_CNUNIFORMSTEP(n, c.data(), 0.0, dt, h(), s, D, omSq, rm, rb, next.data(), status);
      EXPECT_EQ(status, 0);
      c.swap(next);
    }
    return c;
  }
};

double MaxDifference(const std::vector<double>& a, const std::vector<double>& b) {
  double e = 0.0;
  for (size_t i = 0; i < a.size(); ++i) e = std::max(e, std::fabs(a[i] - b[i]));
  return e;
}

TEST(CrankNicolson, PureDiffusionConservesTheDiscreteMassToRounding) {
  // With s = 0 the interior rows are in flux form, so h·(Σ r_i·c_i with the
  // end weights (r_0 + h/2)/2 and (r_n − h/2)/2) is conserved exactly.
  Problem p{40};
  p.s = 0.0;
  const std::vector<double> r = p.radii();
  const auto mass = [&](const std::vector<double>& c) {
    double m = 0.5 * (r.front() + p.h() / 2) * c.front() + 0.5 * (r.back() - p.h() / 2) * c.back();
    for (size_t i = 1; i + 1 < c.size(); ++i) m += r[i] * c[i];
    return m * p.h();
  };
  std::vector<double> c(r.size());
  for (size_t i = 0; i < r.size(); ++i) c[i] = std::exp(-20.0 * (r[i] - 1.3) * (r[i] - 1.3));  // off-centre pulse
  const double before = mass(c);
  const std::vector<double> after = p.advance(c, 0.01, 50);
  EXPECT_NEAR(mass(after), before, 1e-14 * before);
  EXPECT_GT(MaxDifference(after, c), 0.1);  // the pulse did spread
}

TEST(CrankNicolson, RadialMassErrorFallsAtSecondOrderWithTheGrid) {
  // The ghost-point boundaries conserve ∫ r·c dr up to O(h²): each halving of
  // the spacing divides the mass error by about four.
  std::vector<double> errors;
  for (const int32_t n : {20, 40, 80, 160}) {
    Problem p{n};
    p.s = 1.0;
    const std::vector<double> r = p.radii();
    std::vector<double> c(r.size());
    for (size_t i = 0; i < r.size(); ++i) c[i] = std::exp(1.5 * r[i]);
    const int32_t points = n + 1;
    const double before = RCINTEGRAL(points, r.data(), c.data());
    const std::vector<double> after = p.advance(c, 0.01, 10);
    errors.push_back(std::fabs(RCINTEGRAL(points, r.data(), after.data()) / before - 1.0));
  }
  for (size_t k = 1; k < errors.size(); ++k) {
    EXPECT_GT(errors[k - 1] / errors[k], 3.5) << k;
    EXPECT_LT(errors[k - 1] / errors[k], 4.5) << k;
  }
  EXPECT_LT(errors.back(), 2e-4);
}

TEST(CrankNicolson, ConvergesAtSecondOrderInTime) {
  const Problem p{40};
  const std::vector<double> reference = p.advance(p.start(), 0.2 / 4096, 4096);
  std::vector<double> errors;
  for (const int steps : {8, 16, 32}) errors.push_back(MaxDifference(p.advance(p.start(), 0.2 / steps, steps), reference));
  for (size_t k = 1; k < errors.size(); ++k) {
    const double ratio = errors[k - 1] / errors[k];
    EXPECT_GT(ratio, 3.5) << k;
    EXPECT_LT(ratio, 4.5) << k;
  }
}

TEST(CrankNicolson, RunGridStepMatchesTheUniformStep) {
  // The step on a grid vector and the step on a start radius and spacing
  // solve the same system (one scaled by dt).
  const Problem p{30};
  const std::vector<double> r = p.radii();
  const std::vector<double> c = p.start();
  std::vector<double> onGrid(c.size()), uniform(c.size());
  int32_t status = -1;
  const int32_t points = p.n + 1;
  const double dt = 0.02, h = p.h();
  CLAVSIM_CNSTEP(points, c.data(), 0.0, dt, r.data(), h, p.s, p.D, p.omSq, p.rm, p.rb, onGrid.data(), status);
  EXPECT_EQ(status, 0);
  CLAVSIM_CNUNIFORMSTEP(p.n, c.data(), 0.0, dt, h, p.s, p.D, p.omSq, p.rm, p.rb, uniform.data(), status);
  EXPECT_LT(MaxDifference(onGrid, uniform), 1e-12);
}

TEST(CrankNicolson, InvariantProfiles) {
  Problem p{1};
  // Two points only: both rows are boundary rows.
  for (const int32_t n : {1, 25}) {
    p.n = n;
    p.s = 0.0;
    const std::vector<double> flat(static_cast<size_t>(n) + 1, 3.25);
    const std::vector<double> after = p.advance(flat, 0.05, 3);
    for (const double v : after) EXPECT_NEAR(v, 3.25, 1e-13);
    p.s = 0.7;
    const std::vector<double> zero(static_cast<size_t>(n) + 1, 0.0);
    EXPECT_EQ(p.advance(zero, 0.05, 3), zero);
  }
}

TEST(CrankNicolson, SingularSystemReportsAndWritesNoProfile) {
  // Two points, s = 0 and dt = ∞: A = (D/h²)·[[1, −1], [−1, 1]] is singular.
  brunvel::testing::TraceRecorder trace;
  const std::vector<double> c{1.0, 2.0};
  std::vector<double> out{-1.0, -1.0};
  int32_t status = 0;
  const double dt = INFINITY;
  CLAVSIM_CNUNIFORMSTEP(1, c.data(), 0.0, dt, 0.5, 0.0, 1.0, 1.0, 1.0, 1.5, out.data(), status);
  EXPECT_EQ(status, kCrankNicolsonSingular);
  EXPECT_EQ(out, (std::vector<double>{-1.0, -1.0}));  // no old profile passed off as the step's result
  ASSERT_EQ(trace.lines().size(), 1u);
  EXPECT_NE(trace.lines()[0].find("INFO = 2"), std::string::npos);
}

TEST(CrankNicolson, DiffusionCoefficientThatIsNotPositiveIsRefused) {
  // The no-flux ghost points divide by D: 0, a negative D and NaN are refused.
  const std::vector<double> c{1.0, 2.0, 3.0};
  for (const double D : {0.0, -0.5, std::nan("")}) {
    std::vector<double> out(3, -1.0);
    int32_t status = 0;
    CLAVSIM_CNUNIFORMSTEP(2, c.data(), 0.0, 0.01, 0.5, 0.5, D, 1.0, 1.0, 2.0, out.data(), status);
    EXPECT_EQ(status, kCrankNicolsonNoDiffusion) << D;
    EXPECT_EQ(out, std::vector<double>(3, -1.0)) << D;
  }
}

TEST(CrankNicolson, RunEntryRefusesAGridOfSeveralSpacings) {
  brunvel::testing::LammWorld world(6, 1.0, 2.0);
  const std::vector<double> c{1, 2, 3, 4, 5, 6};
  std::vector<double> out(6, -1.0);
  int32_t status = -1;
  const double dr = 0.2;
  CLAVSIM_FESTEP(1, 6, c.data(), 0.0, 0.01, dr, 0.5, 0.5, 1.0, 1.0, 2.0, out.data(), status, *world.ctx);
  EXPECT_EQ(status, 0);
  EXPECT_NE(out, c);

  brunvel::testing::TraceRecorder trace;
  std::fill(out.begin(), out.end(), -1.0);
  world.grid(4, 1, 1) += 0.05;  // a finer region would shift the points
  CLAVSIM_FESTEP(1, 6, c.data(), 0.0, 0.01, dr, 0.5, 0.5, 1.0, 1.0, 2.0, out.data(), status, *world.ctx);
  EXPECT_EQ(status, kCrankNicolsonGridNotUniform);
  EXPECT_EQ(out, std::vector<double>(6, -1.0));
  EXPECT_EQ(trace.lines().size(), 1u);
}

TEST(CrankNicolson, TestDriverRunsThreeGridsWithTheMassListing) {
  brunvel::testing::LammWorld world(2);
  struct Call {
    int32_t n;
    double first, last, x0, xn;
  };
  std::vector<Call> calls;
  world.ctx->totalMass = [&](int32_t n, int32_t species, const double* c, const double* x) {
    EXPECT_EQ(species, 1);
    EXPECT_EQ(c[0], 0.0);
    EXPECT_EQ(c[n + 1], 0.0);
    calls.push_back({n, c[1], c[n], x[0], x[n - 1]});
    return 0.0;
  };
  CLAVSIM_CNSTEPTEST(world.ctx.get());
  ASSERT_EQ(calls.size(), 6u);
  const int32_t sizes[] = {11, 101, 1001};
  for (size_t k = 0; k < 3; ++k) {
    const Call& old = calls[2 * k];
    EXPECT_EQ(old.n, sizes[k]);
    EXPECT_EQ(calls[2 * k + 1].n, sizes[k]);
    EXPECT_DOUBLE_EQ(old.first, std::exp(1.5));
    EXPECT_NEAR(old.last, std::exp(3.0), 1e-12);
    EXPECT_DOUBLE_EQ(old.x0, 1.0);
    EXPECT_NEAR(old.xn, 2.0, 1e-12);
  }
}

class CrankNicolsonSolution : public ::testing::Test {
 protected:
  CrankNicolsonSolution() : world(41, 1.0, 2.0) {
    COMMON_SPECIES::SED0(2) = 0.5;
    COMMON_SPECIES::DIFF0(2, 1) = 0.5;
    for (int32_t i = 1; i <= 41; ++i) CLAVERIEINFO::CM(i, 2, 1) = Smooth(world.radius(i), 0.5, 0.5, 1.0, 1.0, 2.0);
  }
  std::vector<double> Solve(double dt) {
    world.ctx->dt = dt;
    std::vector<double> cp(41, 7.0);
    EXPECT_EQ(CLAVSIM_CRANKNICOLSONSOLN(1, 2, dr, 1.0, cp.data(), *world.ctx), 0);
    return cp;
  }
  std::vector<double> Start() const {
    std::vector<double> c;
    for (int32_t i = 1; i <= 41; ++i) c.push_back(CLAVERIEINFO::CM(i, 2, 1));
    return c;
  }
  brunvel::testing::LammWorld world;
  const double dr = 1.0 / 40;
};

TEST_F(CrankNicolsonSolution, CoversTheWholeStepInEqualSubsteps) {
  Problem p{40};
  // 0.25 takes three substeps of 0.25/3; 2.05 takes 21 of 2.05/21.
  EXPECT_LT(MaxDifference(Solve(0.25), p.advance(Start(), 0.25 / 3, 3)), 1e-12);
  EXPECT_LT(MaxDifference(Solve(2.05), p.advance(Start(), 2.05 / 21, 21)), 1e-12);
}

TEST_F(CrankNicolsonSolution, NonPositiveStepReturnsTheStartingProfile) {
  EXPECT_EQ(Solve(0.0), Start());
  EXPECT_EQ(Solve(-1.0), Start());
  EXPECT_EQ(Solve(NAN), Start());
}

TEST_F(CrankNicolsonSolution, ListingsOfParallelRunsKeepWholeLines) {
  brunvel::testing::TempDir dir;
  const std::string path = (dir / "cn.txt").string();
  const int32_t unit = 31;
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(unit, path, "test"), 0);
  UNITTABLE::DEBUGOUTPUTUNIT(15) = unit;
  CLAVERIEINFO::DEBUGOUTPUTENABLED(15) = 1;
  world.ctx->dt = 0.5;
  std::vector<std::thread> threads;
  for (int k = 0; k < 4; ++k) {
    threads.emplace_back([&] {
      auto ctx = std::make_unique<brunvel::LammContext>();
      ctx->r = &world.grid;
      ctx->dt = 0.5;
      std::vector<double> cp(41, 1.0);
      for (int repeat = 0; repeat < 5; ++repeat) CLAVSIM_CRANKNICOLSONSOLN(1, 2, dr, 1.0, cp.data(), *ctx);
    });
  }
  for (std::thread& t : threads) t.join();
  UNITTABLE::UNIT_CLOSE(unit);
  CLAVERIEINFO::DEBUGOUTPUTENABLED(15) = 0;

  std::ifstream in(path);
  std::string line;
  int rows = 0, heads = 0;
  while (std::getline(in, line)) {
    if (line.rfind("t=", 0) == 0) {
      ++heads;
      EXPECT_NE(line.find("CN_dt="), std::string::npos);
    } else if (line.find("cNew") != std::string::npos) {
      EXPECT_EQ(line.size(), 9u + 24 + 24 + 1 + 24 + 1 + 5 + 12 + 12);
    } else {
      ++rows;
      EXPECT_EQ(line.size(), 5u + 9 + 24 + 24 + 1 + 24 + 1 + 12 + 12) << line;
    }
  }
  EXPECT_EQ(heads, 4 * 5 * 5);          // 5 substeps per call
  EXPECT_EQ(rows, 4 * 5 * 5 * 40);      // rows 1..20 and 22..41
}

}  // namespace
