// The error-estimation page's decisions: the method shown, the additional
// fits offered, what leaving stores with its warnings, and the confidence
// levels offered the new level.
#include "screens/control/error_estimation_page.h"

#include <gtest/gtest.h>

#include "core/data/values/core_capacities.h"

namespace brunvel {
namespace {

// Checks the page's decisions as plain function calls: what it shows on opening, what leaving it
// stores, and which confidence levels take the new one. The F-statistics switch outranks the
// stored method. A stored count of 0 additional fits shows as 10 for bootstrap and Monte Carlo,
// while -1 stays as it is and F-statistics keep the 0.
TEST(ErrorEstimationPage, OpensWithFStatisticsWheneverItsSwitchIsSet) {
  EXPECT_EQ(ErrorEstimationMethodShown(kBootstrap, true), kFStatistics);
  EXPECT_EQ(ErrorEstimationMethodShown(kMonteCarlo, false), kMonteCarlo);
  EXPECT_EQ(AdditionalFitsShown(0, kBootstrap), 10);
  EXPECT_EQ(AdditionalFitsShown(0, kMonteCarlo), 10);
  EXPECT_EQ(AdditionalFitsShown(-1, kBootstrap), -1);
  EXPECT_EQ(AdditionalFitsShown(0, kFStatistics), 0);
}

TEST(ErrorEstimationPage, LeavingStoresTheMethodAndItsCorrections) {
  const std::string clamped = "Confidence level must be from 0.6827 - 0.999; it has been changed to ";
  const std::string monteCarlo = "Warning: You requested Monte Carlo";
  // Each row gives the inputs on leaving, then the values expected afterwards. A radio of -1
  // counts as no error estimation, which clears the subsets and the noise. Only F-statistics
  // correct the confidence level: 0.5 rises to 0.6827, 1.5 falls to 0.999, an unset one becomes
  // 0.95, and the two limits themselves pass. Monte Carlo without noise warns but is still stored.
  const struct {
    int32_t radio;
    double noise, confidence;
    int32_t method;
    bool fstat;
    int32_t nSubsets;
    double noiseAfter, confidenceAfter;
    std::string warningStart;  // empty: none
  } cases[] = {
      {kNoErrorEstimation, 0.01, 0.5, 0, false, 0, NO_VALUE, 0.5, ""},
      {-1, 0.01, 0.5, 0, false, 0, NO_VALUE, 0.5, ""},
      {kBootstrap, 0.01, 0.5, 1, false, 7, 0.01, 0.5, ""},
      {kMonteCarlo, 0.0, 0.5, 2, false, 7, 0.0, 0.5, monteCarlo},
      {kMonteCarlo, NO_VALUE, 0.5, 2, false, 7, NO_VALUE, 0.5, monteCarlo},
      {kMonteCarlo, 0.01, 0.5, 2, false, 7, 0.01, 0.5, ""},
      {kFStatistics, 0.01, 0.5, 3, true, 7, 0.01, 0.6827, clamped + "0.6827"},
      {kFStatistics, 0.01, NO_VALUE, 3, true, 7, 0.01, 0.95, clamped + "0.95"},
      {kFStatistics, 0.01, 1.5, 3, true, 7, 0.01, 0.999, clamped + "0.999"},
      {kFStatistics, 0.01, 0.6827, 3, true, 7, 0.01, 0.6827, ""},
      {kFStatistics, 0.01, 0.999, 3, true, 7, 0.01, 0.999, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.radio);
    // Starts from method 1 with F-statistics on and 7 subsets, so rows that expect other values
    // prove that leaving wrote them.
    ErrorEstimationValues values{c.radio, 1, true, 7, c.noise, c.confidence};
    const std::vector<std::string> warnings = ErrorEstimationLeave(values);
    EXPECT_EQ(values.errEstMethod, c.method);
    EXPECT_EQ(values.fStatistics, c.fstat);
    EXPECT_EQ(values.nSubsets, c.nSubsets);
    EXPECT_EQ(values.noiseStdDev, c.noiseAfter);
    EXPECT_EQ(values.confidenceLevel, c.confidenceAfter);
    if (c.warningStart.empty()) {
      EXPECT_TRUE(warnings.empty());
    } else {
      ASSERT_EQ(warnings.size(), 1u);
      // Searching backwards from position 0 can match only at the start, so the rest of the
      // message is left open.
      EXPECT_EQ(warnings[0].rfind(c.warningStart, 0), 0u) << warnings[0];
    }
  }
}

TEST(ErrorEstimationPage, OnlyLevelsSetAndDifferentAreOfferedAndYesChangesOnlyTheSetOnes) {
  double keq1 = 0.9, keq2 = 0.95, unset = NO_VALUE, zero = 0.0;
  // Pointers, so that applying a level writes into the variables themselves. NO_VALUE and 0 both
  // count as not set, and keq2 already equals 0.95, which leaves one level to ask about.
  const std::vector<double*> levels{&keq1, &keq2, &unset, &zero};
  EXPECT_EQ(ConfidenceLevelsOther(levels, 0.95), 1);
  EXPECT_EQ(ConfidenceLevelsQuestion(1, 0.95),
            "WARNING: there are 1 variables that already had their\nF-statistics confidence levels set. Do you want "
            "to\nchange all these to 0.950000 also?");
  ConfidenceLevelsApply(levels, 0.95);
  EXPECT_EQ(keq1, 0.95);
  EXPECT_EQ(keq2, 0.95);
  EXPECT_EQ(unset, NO_VALUE);
  EXPECT_EQ(zero, 0.0);
}

}  // namespace
}  // namespace brunvel
