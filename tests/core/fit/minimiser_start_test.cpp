// The starting simplex rules with their final check, the restart points and
// the Levenberg-Marquardt set-up.
#include "core/fit/minimiser_start.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/data/numerics/normal_deviates.h"
#include "tests/core/fit/minpack_problems.h"

namespace {

using namespace brunvel;
using COMMON_PARAMETERS::PARAMS;

// PARAMS after SIMPLEXSTART around start with the rule; columns as rows.
std::vector<std::vector<double>> Build(const std::vector<double>& start, int32_t rule,
                                       const std::vector<int32_t>& perturbType = {}) {
  const auto n = static_cast<int32_t>(start.size());
  // Sets the parameter count and allocates the table for n, so it has to run before the start is
  // written into PARAMS.
  brunvel::testing::MinimiserStateReset(n, 0);
  COMMON_PARAMETERS::SIMPLEXINITMETHOD = rule;
  for (int32_t i = 1; i <= n; ++i) {
    PARAMS(i, 1) = start[static_cast<size_t>(i - 1)];
    COMMON_PARAMETERS::PARAMPERTURBTYPE(i) = perturbType.empty() ? 0 : perturbType[static_cast<size_t>(i - 1)];
  }
  SIMPLEXSTART();
  std::vector<std::vector<double>> columns;
  // There are n + 1 vertices, one per column, and the last one is the start itself. With n = 0 the
  // loop still runs once and returns a single empty column.
  for (int32_t c = 1; c <= n + 1; ++c) {
    columns.emplace_back();
    for (int32_t i = 1; i <= n; ++i) columns.back().push_back(PARAMS(i, c));
  }
  return columns;
}

using Columns = std::vector<std::vector<double>>;

TEST(SimplexStart, TheThreeRules) {
  // The rule 3 factors are expected in single precision: 1.01 rounded to float, and its square
  // rounded again by f. The double 1.01 would differ by far more than EXPECT_DOUBLE_EQ allows.
  const double b = static_cast<double>(1.01f);
  const auto f = [](double v) { return static_cast<double>(static_cast<float>(v)); };
  struct Case {
    const char* what;
    std::vector<double> start;
    int32_t rule;
    std::vector<int32_t> types;
    Columns expected;
  };
  // Under rule 1 column c moves only coordinate c. Under rule 2 the first and last columns are the
  // start, and column j + 1 scales coordinate i by 1 + 0.02 j i for odd j and 1 - 0.02 j i for
  // even j: j = 2, i = 3 gives 1 - 0.12.
  const Case cases[] = {
      {"rule 1: add 0.1, or times 1.1 for type 2", {2.0, 3.0}, 1, {0, 2}, {{2.1, 3.0}, {2.0, 3.0 * 1.1}, {2.0, 3.0}}},
      {"rule 2: graded, held at 0 below zero",
       {1.0, 1.0, 1.0},
       2,
       {},
       {{1.0, 1.0, 1.0}, {1.02, 1.04, 1.06}, {1.0 - 0.04, 1.0 - 0.08, 1.0 - 0.12}, {1.0, 1.0, 1.0}}},
      {"rule 3 with n = 2", {2.0, 5.0}, 3, {}, {{2.0 * f(b), 5.0 * f(b * b)}, {2.0, 5.0 * f(b)}, {2.0, 5.0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Columns got = Build(c.start, c.rule, c.types);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t j = 0; j < got.size(); ++j)
      for (size_t i = 0; i < got[j].size(); ++i) EXPECT_DOUBLE_EQ(got[j][i], c.expected[j][i]) << j << "," << i;
  }
  // Rule 2, even j: the factor 1 - 0.02 j i is held at 0 once 0.02 j i >= 1.
  const Columns wide = Build(std::vector<double>(60, 2.0), 2);
  // Index 2 is the column of j = 2 and index 24 is i = 25, where 0.02 * 2 * 25 reaches exactly 1.
  // At i = 31 the factor would be -0.24 if it were not held.
  EXPECT_EQ(wide[2][24], 0.0);      // j = 2, i = 25
  EXPECT_EQ(wide[2][30], 0.0);
  EXPECT_DOUBLE_EQ(wide[1][49], 2.0 * (1.0 + 0.02 * 50));  // j = 1, i = 50
}

TEST(SimplexStart, FinalCheckShiftsVertexOneOfARowThatNeverChanges) {
  struct Case {
    const char* what;
    std::vector<double> start;
    int32_t rule;
    std::vector<int32_t> types;
    std::vector<bool> shifted;  // per row
  };
  // Each shifted row is one where the rule leaves all vertices equal, which would make the simplex
  // flat in that coordinate: 0 times 1.1 is still 0, rule 2 with n = 1 has no graded column, and 7
  // selects no rule.
  const Case cases[] = {
      {"rule 1, a zero stepped by a factor", {0.0, 1.0}, 1, {2, 0}, {true, false}},
      {"rule 2 with n = 1", {4.0}, 2, {}, {true}},
      {"no rule", {1.0, 2.0, 3.0}, 7, {}, {true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Columns got = Build(c.start, c.rule, c.types);
    for (size_t i = 0; i < c.start.size(); ++i) {
      if (c.shifted[i]) {
        // The shift is a draw from [0, 0.1), so a shift of exactly zero has to pass too.
        EXPECT_GE(got[0][i], c.start[i]);
        EXPECT_LT(got[0][i], c.start[i] + 0.1);
        for (size_t j = 1; j < got.size(); ++j) EXPECT_EQ(got[j][i], c.start[i]);
      }
    }
    // The start has to survive in the last column whether or not a row was shifted.
    EXPECT_EQ(got.back(), c.start);
  }
}

TEST(SimplexStart, NothingForNoParameters) {
  EXPECT_EQ(Build({}, 1), Columns{{}});
}

TEST(RestartPoint, CoordinatesLieInTheBandsAndAFixedSeedRepeats) {
  MINIMISERS::PERTURBFRACTMIN = 0.2;
  MINIMISERS::PERTURBFRACTMAX = 0.9;
  SeedUniformRandom(12345);
  const std::vector<double> x(2000, 3.0);
  std::vector<double> y(x.size());
  RESTARTPOINT_PERTURB(0, x, y);
  int below = 0, above = 0;
  for (double v : y) {
    const double ratio = v / 3.0;
    // The bands are 1 minus and 1 plus a fraction between 0.2 and 0.9, so 0.1 to 0.8 and 1.2 to
    // 1.9. The gap between them keeps a restart from landing near the old point.
    const bool low = ratio >= 0.1 && ratio < 0.8;
    const bool high = ratio >= 1.2 && ratio < 1.9;
    EXPECT_TRUE(low || high) << ratio;
    below += low;
    above += high;
  }
  // Even odds would put about 1000 of the 2000 draws on each side with a spread of about 22, so
  // 800 only catches a lopsided choice of side.
  EXPECT_GT(below, 800);
  EXPECT_GT(above, 800);
  SeedUniformRandom(12345);
  std::vector<double> again(x.size());
  RESTARTPOINT_PERTURB(0, x, again);
  EXPECT_EQ(again, y);
  // Zero stays zero; copyOnly copies.
  const std::vector<double> mixed{0.0, -2.0};
  std::vector<double> out(2);
  RESTARTPOINT_PERTURB(0, mixed, out);
  EXPECT_EQ(out[0], 0.0);
  RESTARTPOINT_PERTURB(1, mixed, out);
  EXPECT_EQ(out, mixed);
}

TEST(LmFitSetup, RecordsTheFitAndSizesTheArrays) {
  // Has to be set before the call, because LMFIT_SETUP takes the row count of the Jacobian and the
  // residual length from it, not from an argument.
  MINIMISERS::NRESIDUALS = 17;
  const std::vector<double> x0{1.5, -2.5, 3.5};
  EXPECT_TRUE(LMFIT_SETUP(4, 3, x0));
  EXPECT_EQ(MINIMISERS::REPLICATEINDEX, 4);
  EXPECT_EQ(MINIMISERS::STARTPOINT(3), 3.5);
  EXPECT_EQ(MINIMISERS::LMJACOBIAN.extent(1), 17);
  EXPECT_EQ(MINIMISERS::LMJACOBIAN.extent(2), 3);
  EXPECT_EQ(MINIMISERS::LMRESIDUALS.size(), 17);
  MINIMISERS::NRESIDUALS = -4;  // counts as 0
  EXPECT_TRUE(LMFIT_SETUP(1, 3, x0));
  EXPECT_EQ(MINIMISERS::LMRESIDUALS.size(), 0);
}

}  // namespace
