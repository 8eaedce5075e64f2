// A stored control file of 32 runs of one equilibrium scan, M started at
// 1e8 g/mol for a species of a few ten thousand: the simulated gradient
// overflows in every run at the first evaluation. The fit ends as failed,
// says why, and its report calls no value a best fit; the same file started
// near the species' M completes as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fit/fit_driver.h"
#include "core/fit/fit_no_minimum.h"
#include "tests/files/fit_run/control_file_fit_run.h"

namespace brunvel::fitrun {
namespace {

constexpr int kDivergingRuns = 32;

class NoMinimumFitRun : public ControlFileFitRun {};

TEST_F(NoMinimumFitRun, ThirtyTwoRunsThatDivergeEveryOneEndAsAFailedFitThatSaysWhy) {
  const ControlDataSet set = IdealRunStored();
  ControlFileStore(std::vector<ControlDataSet>(kDivergingRuns, set), 1e8);
  EXPECT_EQ(FitInAJob(), FITDRIVER::kFitFailedStatus);
  // The fit minimises the standard deviation.
  const std::string why = "standard deviation is not a number (Equilibrium simulator main iteration diverged)";
  EXPECT_EQ(FitNoMinimumReason(), why);
  const std::string report = Output("_Report001.txt");
  EXPECT_EQ(report.find("Best fit"), std::string::npos) << report;
  EXPECT_EQ(report.find("complete"), std::string::npos) << report;
  EXPECT_NE(report.find("Fit failed: standard deviation = "), std::string::npos) << report;
  EXPECT_NE(report.find("\nAbove fit failed: " + why + " at "), std::string::npos) << report;
}

TEST_F(NoMinimumFitRun, TheSameRunsStartedNearTheirMolarMassCompleteWithABestFit) {
  const ControlDataSet set = IdealRunStored();
  ControlFileStore(std::vector<ControlDataSet>(kDivergingRuns, set), 0.9 * species_.molarMass);
  EXPECT_EQ(FitInAJob(), 0);
  EXPECT_EQ(FitNoMinimumReason(), "");
  const std::string report = Output("_Report001.txt");
  EXPECT_NE(report.find("Best fit standard deviation = "), std::string::npos) << report;
  EXPECT_NE(report.find("\nAbove fit complete at "), std::string::npos) << report;
}

}  // namespace
}  // namespace brunvel::fitrun
