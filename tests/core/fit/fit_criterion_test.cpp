// The fit criterion of each FITTYPE against the test's own formulas.
#include "core/fit/fit_criterion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/data/records/fit_info.h"

namespace {

TEST(FitCriterion, EachTypeNamesAndComputesItsCriterion) {
  struct Case {
    int32_t fitType;
    const char* label;
    double expected;
  };
  // sum 50, 100 points, 3 parameters, weight total 8.
  for (const Case c : {Case{1, "RMS", 2.5}, Case{2, "Abs", 6.25}, Case{3, "Var", 6.25}, Case{4, "Chi2", 50.0 / 97.0}}) {
    SCOPED_TRACE(c.fitType);
    FITINFO::FITTYPE = c.fitType;
    brunvel::FixedText<20> label("old");
    EXPECT_DOUBLE_EQ(FITCRITERION_VALUE(50.0, 100, 3, 8.0, label), c.expected);
    EXPECT_EQ(label.str(), brunvel::FixedText<20>(c.label).str());
  }
}

TEST(FitCriterion, AnUnknownTypeGivesZeroAndKeepsTheLabel) {
  for (const int32_t fitType : {0, 5}) {
    FITINFO::FITTYPE = fitType;
    brunvel::FixedText<20> label("old");
    EXPECT_EQ(FITCRITERION_VALUE(50.0, 100, 3, 8.0, label), 0.0);
    EXPECT_EQ(label.trimmed(), "old");
  }
}

// Without weight or degrees of freedom the criterion would be infinite, NaN or
// negative; the limits penalty stands in for it.
TEST(FitCriterion, NoWeightOrNoDegreesOfFreedomGiveThePenalty) {
  brunvel::FixedText<20> label;
  for (const int32_t fitType : {1, 2, 3, 4}) {
    FITINFO::FITTYPE = fitType;
    EXPECT_EQ(FITCRITERION_VALUE(0.0, 10, 2, 0.0, label), kLimitsPenalty) << fitType;
  }
  FITINFO::FITTYPE = 4;
  EXPECT_EQ(FITCRITERION_VALUE(5.0, 3, 3, 1.0, label), kLimitsPenalty);
  EXPECT_EQ(FITCRITERION_VALUE(5.0, 2, 3, 1.0, label), kLimitsPenalty);
  EXPECT_DOUBLE_EQ(FITCRITERION_VALUE(5.0, 4, 3, 1.0, label), 5.0);
  EXPECT_EQ(kLimitsPenalty, static_cast<double>(2e30f));
}

}  // namespace
