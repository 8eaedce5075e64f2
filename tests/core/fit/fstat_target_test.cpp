// The target F of each formula, shared by the search and the calculator.
#include "core/fit/fstat_target.h"

#include <gtest/gtest.h>

#include "core/fit/f_distributions.h"

namespace {

using brunvel::FStatTargetF;

TEST(FStatTarget, FormulasForThreeParametersAndFiftyPoints) {
  EXPECT_NEAR(FStatTargetF(0, 3, 50, 0.95, 0.0), 1.618423, 1e-6);
  EXPECT_NEAR(FStatTargetF(1, 3, 50, 0.95, 0.0), 1.174879, 1e-6);
  EXPECT_NEAR(FStatTargetF(2, 3, 50, 0.95, 0.0), 1.178105, 1e-6);
  EXPECT_NEAR(FStatTargetF(3, 3, 50, 0.95, 0.0), 1.623994, 1e-6);
  EXPECT_NEAR(FStatTargetF(4, 3, 50, 0.95, 0.0), 1.086109, 1e-6);
  EXPECT_EQ(FStatTargetF(5, 3, 50, 0.95, 2.5), 2.5);
  EXPECT_EQ(FStatTargetF(9, 3, 50, 0.95, 0.0), FStatTargetF(0, 3, 50, 0.95, 0.0));
}

TEST(FStatTarget, DegreesOfFreedomOfEachFormula) {
  EXPECT_EQ(FStatTargetF(0, 3, 10, 0.95, 0.0), FDISTRIBUTIONS::FINV(7, 8, 0.95));
  EXPECT_DOUBLE_EQ(FStatTargetF(1, 3, 10, 0.95, 0.0), 1.0 + 3.0 / 8.0 * FDISTRIBUTIONS::FINV(3, 8, 0.95));
  // Formula 4 is 1 + t^2/D with the t quantile at (1 + conf)/2: t(0.975; 10) = 2.228139.
  EXPECT_NEAR(FStatTargetF(4, 2, 12, 0.95, 0.0), 1.0 + 2.228139 * 2.228139 / 10.0, 1e-6);
}

}  // namespace
