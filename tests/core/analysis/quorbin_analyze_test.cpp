// The Quorbin driver on profiles fed through its run source: one ideal
// species gives back its sigma everywhere, a known baseline is found, an
// ideal monomer-dimer mixture gives its analytic point averages, and the
// refusals give their messages.
#include "core/analysis/quorbin_analyze.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "core/analysis/quorbin_data.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_info.h"
#include "core/data/services/alloc_status_check.h"
#include "core/fit/setup/fit_parameter_list.h"
#include "tests/core/analysis/quorbin_fed_run.h"

namespace QUORBIN {
namespace {

using QuorbinAnalyze = QuorbinFedRun;

TEST_F(QuorbinAnalyze, OneIdealSpeciesGivesItsSigmaAtEveryPoint) {
  const double sigma = 1.3;
  Feed([sigma](double x) { return 0.1 * std::exp(sigma * x); });
  for (const int quadratics : {1, 0}) {
    SCOPED_TRACE(quadratics != 0 ? "quadratics" : "cubics");
    QuorbinAnalyzeArgs args = Args(true);
    args.quadratics = quadratics;
    QUORBIN_ANALYZE(args, kFedRunJob);
    ASSERT_EQ(args.message, "");
    // Every average of one species is its sigma; z+1 exists with cubics only.
    const std::array<const PointArray*, 6> averages = {&SIGW, &SIGN, &SIGY1, &SIGY2, &SIGZ, &SIGZ1};
    for (int letter = 1; letter <= 6; ++letter) {
      const bool defined = LETTERFIRST(letter) < LETTERLAST(letter);
      EXPECT_EQ(defined, letter != 6 || quadratics == 0) << letter;
      for (int i = LETTERFIRST(letter); i <= LETTERLAST(letter); ++i) {
        EXPECT_NEAR((*averages[letter - 1])(i), sigma, 0.02 * sigma) << letter << " " << i;
      }
    }
    EXPECT_GT(LETTERLAST(1) - LETTERFIRST(1), 250);
  }
  QuorbinAnalyzeArgs args = Args(true);
  QUORBIN_ANALYZE(args, kFedRunJob);
  EXPECT_EQ(args.windowSizeUsed, 15);
  // Not given: sigma below 3 everywhere repeats the analysis with 22 points.
  args.windowSize = 0;
  QUORBIN_ANALYZE(args, kFedRunJob);
  EXPECT_EQ(args.message, "");
  EXPECT_EQ(args.windowSizeUsed, 22);
  EXPECT_DOUBLE_EQ(args.y0, 0.0);
  EXPECT_EQ(args.cScaleUsed, 1.0);
}

TEST_F(QuorbinAnalyze, AKnownBaselineIsFoundWhenNoOffsetIsGiven) {
  const double sigma = 1.3, baseline = 0.08;
  Feed([=](double x) { return baseline + 0.1 * std::exp(sigma * x); });
  QuorbinAnalyzeArgs args = Args(false);
  QUORBIN_ANALYZE(args, kFedRunJob);
  ASSERT_EQ(args.message, "");
  EXPECT_NEAR(args.y0, baseline, 0.01);
  for (int i = LETTERFIRST(1); i <= LETTERLAST(1); ++i) EXPECT_NEAR(SIGW(i), sigma, 0.03 * sigma) << i;
}

TEST_F(QuorbinAnalyze, ABaselineLargeAgainstSinglePrecisionStillEnds) {
  // At 5000 one step of single precision is about 0.0005: the offset search
  // must still end, near the baseline.
  Feed([](double x) { return 5000.0 + 0.1 * std::exp(1.3 * x); });
  QuorbinAnalyzeArgs args = Args(false);
  QUORBIN_ANALYZE(args, kFedRunJob);
  EXPECT_EQ(args.message, "");
  EXPECT_NEAR(args.y0, 5000.0, 0.05);
}

TEST_F(QuorbinAnalyze, MonomerDimerPointAveragesFollowTheMixture) {
  // c = c1 e^{s x} + k c1^2 e^{2 s x}: sigma_w = sum c s / sum c, sigma_z =
  // sum c s^2 / sum c s, sigma_n = sum c / sum (c / s).
  const double s1 = 1.0, c1 = 0.15, k = 1.5;
  auto parts = [=](double x) {
    const double m = c1 * std::exp(s1 * x);
    return std::pair{m, k * m * m};
  };
  Feed([=](double x) { return parts(x).first + parts(x).second; });
  QuorbinAnalyzeArgs args = Args(true);
  args.sigma1Given = 1;
  args.sigma1 = s1;
  args.nMer = 2;
  QUORBIN_ANALYZE(args, kFedRunJob);
  ASSERT_EQ(args.message, "");
  auto x = [](int i) { return static_cast<double>(XSAVE(i)) - kMeniscus * kMeniscus / 2; };
  int checked = 0;
  for (int i = LETTERFIRST(2) + 3; i <= LETTERLAST(2) - 6; ++i) {
    const auto [m, d] = parts(x(i));
    const double w = (m * s1 + d * 2 * s1) / (m + d);
    const double z = (m * s1 * s1 + d * 4 * s1 * s1) / (m * s1 + d * 2 * s1);
    const double n = (m + d) / (m / s1 + d / (2 * s1));
    EXPECT_NEAR(SIGW(i), w, 0.02 * w) << i;
    EXPECT_NEAR(SIGZ(i), z, 0.04 * z) << i;
    EXPECT_NEAR(SIGN(i), n, 0.03 * n) << i;
    ++checked;
  }
  EXPECT_GT(checked, 100);
}

TEST_F(QuorbinAnalyze, ARunThatCannotBeReadStopsTheAnalysisInsteadOfUsingTheLastOne) {
  Feed([](double x) { return 0.1 * std::exp(1.3 * x); });
  QuorbinAnalyzeArgs good = Args(true);
  QUORBIN_ANALYZE(good, kFedRunJob);  // leaves a readable run in the records
  ASSERT_EQ(good.message, "");
  QuorbinRunSource() = [] { return std::string("The cell data file x.abr could not be read (status 1, code 5)."); };
  QuorbinAnalyzeArgs args = Args(true);
  QUORBIN_ANALYZE(args, kFedRunJob);
  EXPECT_EQ(args.message, "The cell data file x.abr could not be read (status 1, code 5).");
}

TEST_F(QuorbinAnalyze, ARunReadAfterAFitAddsItsHeldParametersToAnEmptyTable) {
  ALLOCFAILURE_CLEAR();  // the check below is on this analysis's own allocations
  // A fit leaves its parameter table behind, full.
  PARAMETERS_ALLOCATE(9);
  COMMON_PARAMETERS::NPARAMTABLE = 9;
  Feed([](double x) { return 0.1 * std::exp(1.3 * x); });
  // As the cell data read does: the run's solvent and temperature, held.
  const QuorbinRunReader fed = QuorbinRunSource();
  QuorbinRunSource() = [fed] {
    for (const int32_t type : {3, 2, 41, 1}) PARAMETERADD(type, 1, 0, 99, 1.0, 1.0, 1.0, 0.0);
    return fed();
  };
  QuorbinAnalyzeArgs args = Args(true);
  QUORBIN_ANALYZE(args, kFedRunJob);
  EXPECT_EQ(args.message, "");
  EXPECT_EQ(ALLOCFAILURE_ANY(), 0);
  EXPECT_EQ(COMMON_PARAMETERS::NPARAMTABLE, 4);
}

TEST_F(QuorbinAnalyze, TheConcentrationFactorComesFromTheDataTypeUnlessGiven) {
  Feed([](double x) { return 3.29 * 0.1 * std::exp(1.3 * x); });
  const QuorbinRunReader feed = QuorbinRunSource();
  QuorbinRunSource() = [feed] {
    feed();
    DATAXFERCONTROL::XF_DATATYPE = 'P';
    return std::string();
  };
  const struct { double given, used; } cases[] = {{NO_VALUE, 3.29}, {0.0, 3.29}, {2.0, 2.0}};
  for (const auto& c : cases) {
    QuorbinAnalyzeArgs args = Args(true);
    args.cScale = c.given;
    QUORBIN_ANALYZE(args, kFedRunJob);
    EXPECT_EQ(args.message, "");
    EXPECT_FLOAT_EQ(static_cast<float>(args.cScaleUsed), static_cast<float>(c.used)) << c.given;
  }
  // Interference data in its own units: sigma is unchanged by the factor.
  QuorbinAnalyzeArgs args = Args(true);
  QUORBIN_ANALYZE(args, kFedRunJob);
  EXPECT_NEAR(SIGW(LETTERFIRST(1) + 50), 1.3f, 0.02f);
}

TEST_F(QuorbinAnalyze, ABadLastPointIsTrimmedAndTheSmoothingRunsAgain) {
  // The last point of the range to fit (point 295 of the scan) stands 0.1 too high.
  Feed([](double x) { return x > 2.075 && x < 2.08 ? 0.1 * std::exp(1.3 * x) + 0.1 : 0.1 * std::exp(1.3 * x); });
  QuorbinAnalyzeArgs args = Args(true);
  QUORBIN_ANALYZE(args, kFedRunJob);
  ASSERT_EQ(args.message, "");
  EXPECT_LT(LETTERLAST(1), kPoints - 10);
  for (int i = LETTERFIRST(1); i <= LETTERLAST(1); ++i) EXPECT_NEAR(SIGW(i), 1.3f, 0.03f) << i;
}

TEST_F(QuorbinAnalyze, PointsBelowTheStartConcentrationKeepTheirAbscissae) {
  // c starts at 0.02: the local fits start where c reaches 0.05.
  Feed([](double x) { return 0.02 * std::exp(1.3 * x); });
  QuorbinAnalyzeArgs args = Args(true);
  QUORBIN_ANALYZE(args, kFedRunJob);
  ASSERT_EQ(args.message, "");
  ASSERT_GT(LETTERFIRST(1), 20);
  EXPECT_LT(CWORK(1), 0.05f);
  for (int i = 1; i <= 20; ++i) {
    const double r = kMeniscus + 0.001 * (i + 5);
    EXPECT_NEAR(FITX(i), r * r / 2, 1e-4) << i;
  }
}

// A shallow profile, 0.1 exp(0.05 x) over x = 0 .. (7.2^2 - 6.9^2) / 2 =
// 2.115, spans at most 0.1 (e^0.1058 - 1) = 0.0112 in concentration: no
// window can reach the range of data even lowered by 0.1 at a time below 0.2,
// and the message says how far the data fall short of which minimum, naming
// the range of data it started from (the box's, or 0.6 when it is empty).
TEST_F(QuorbinAnalyze, NotEnoughDataNamesTheMinimumTheDataMiss) {
  Feed([](double x) { return 0.1 * std::exp(0.05 * x); });
  const struct {
    double range;  // the box; 0: empty
    const char* tail;
  } cases[] = {
      {0.0, "; a fit needs at least 0.1 (the range of data 0.6, lowered by 0.1 at a time)."},
      {0.45, "; a fit needs at least 0.15 (the range of data 0.45, lowered by 0.1 at a time)."},
      {0.6, "; a fit needs at least 0.1 (the range of data 0.6, lowered by 0.1 at a time)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range);
    QuorbinAnalyzeArgs args = Args(true);
    args.range = c.range;
    QUORBIN_ANALYZE(args, kFedRunJob);
    const std::string head = "NOT ENOUGH DATA: the points analysed span a concentration range of ";
    ASSERT_EQ(args.message.rfind(head, 0), 0u) << args.message;
    const std::string tail = c.tail;
    ASSERT_GT(args.message.size(), head.size() + tail.size());
    EXPECT_EQ(args.message.substr(args.message.size() - tail.size()), tail) << args.message;
    const double span = std::stod(args.message.substr(head.size()));
    EXPECT_GT(span, 0.0);
    EXPECT_LE(span, 0.0113);
    EXPECT_LE(args.message.size(), 160u) << "the dialog shows 160 characters";
    EXPECT_EQ(args.rangeUsed, c.range) << "the box keeps what the user gave";
  }
}

// The search lowers an unmet range by 0.1 and an unmet window by one point:
// from a range of 1e20 (where single precision no longer moves by 0.1) or a
// window of two billion points it must still end, on a range no wider than
// the profile's span 0.1 (e^{1.3 x_b} - 1) and the window a wide one ends on.
TEST_F(QuorbinAnalyze, ARangeOrWindowBeyondAnyProfileStillEnds) {
  const double sigma = 1.3;
  Feed([sigma](double x) { return 0.1 * std::exp(sigma * x); });
  const double xLast = (std::pow(kMeniscus + 0.001 * (kPoints - 5), 2) - kMeniscus * kMeniscus) / 2;
  const double span = 0.1 * (std::exp(sigma * xLast) - 1.0);
  for (const double range : {1e308, 1e20, HUGE_VAL, kQuorbinMostRange}) {
    SCOPED_TRACE(range);
    QuorbinAnalyzeArgs args = Args(true);
    args.range = range;
    QUORBIN_ANALYZE(args, kFedRunJob);
    ASSERT_EQ(args.message, "");
    EXPECT_GT(args.rangeUsed, 0.0);
    EXPECT_LE(args.rangeUsed, span);
    for (int i = LETTERFIRST(1); i <= LETTERLAST(1); ++i) EXPECT_NEAR(SIGW(i), sigma, 0.03 * sigma) << i;
  }
  QuorbinAnalyzeArgs wide = Args(true);
  wide.windowSize = kPoints;
  QUORBIN_ANALYZE(wide, kFedRunJob);
  ASSERT_EQ(wide.message, "");
  QuorbinAnalyzeArgs widest = Args(true);
  widest.windowSize = std::numeric_limits<int32_t>::max();
  QUORBIN_ANALYZE(widest, kFedRunJob);
  ASSERT_EQ(widest.message, "");
  EXPECT_EQ(widest.windowSizeUsed, wide.windowSizeUsed);
  EXPECT_LT(widest.windowSizeUsed, kPoints);
}

TEST_F(QuorbinAnalyze, RefusalsGiveTheirMessages) {
  Feed([](double x) { return 0.1 * std::exp(x); });
  QuorbinAnalyzeArgs args = Args(true);
  args.equilibrium = 0;
  QUORBIN_ANALYZE(args, kFedRunJob);
  EXPECT_EQ(args.message, kQuorbinNotEquilibrium);

  args = Args(true);
  QUORBIN_ANALYZE(args, kFedRunJob);
  ASSERT_EQ(args.message, "");
  args.read = 0;
  RUNINFO::RRANGE1(1) = kBase + 0.1;
  QUORBIN_ANALYZE(args, kFedRunJob);
  EXPECT_EQ(args.message, kQuorbinNoRange);
  RUNINFO::RRANGE1(1) = kBase - 0.01;
  RUNINFO::RM(1) = 0.0;
  RUNINFO::RRANGE0(1) = 0.5;
  QUORBIN_ANALYZE(args, kFedRunJob);
  EXPECT_EQ(args.message, kQuorbinNoMeniscus);
  // A speed whose meniscus and base were never placed, its range to fit set:
  // the message names what is missing, not the range.
  RUNINFO::RB(1) = 0.0;
  QUORBIN_ANALYZE(args, kFedRunJob);
  EXPECT_EQ(args.message, kQuorbinNoMeniscus);

  Feed([](double x) { return 0.1 * std::exp(x); }, 16);  // 6 points in the range
  args = Args(true);
  QUORBIN_ANALYZE(args, kFedRunJob);
  EXPECT_EQ(args.message, "NOT ENOUGH DATA: the range to fit holds 6 points; at least 8 are needed.");

  args = Args(true);
  args.path = "/" + std::string(300, 'a') + ".abr";
  QUORBIN_ANALYZE(args, kFedRunJob);
  EXPECT_NE(args.message.find("longer than 259 characters"), std::string::npos);
}

}  // namespace
}  // namespace QUORBIN
