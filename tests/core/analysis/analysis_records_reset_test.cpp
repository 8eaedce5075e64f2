// The job gate and the records of the Quorbin analysis and the deconvolution:
// granting one of them puts its own records back to a fresh process's values
// (arrays freed, the listing unit back to its number) and leaves the other's.
#include <gtest/gtest.h>

#include <string>

#include "core/analysis/deconvolution_arrays.h"
#include "core/analysis/deconvolve_scan.h"
#include "core/analysis/quorbin_data.h"
#include "core/data/services/job_gate.h"

namespace brunvel {
namespace {

// What a finished Quorbin analysis and a finished deconvolution leave behind.
void LeftByEarlierJobs() {
  QUORBIN::FITB3 = 2.5f;
  QUORBIN::SIGW(7) = 1.25f;
  QUORBIN::LETTERLAST(1) = 40;
  ASSERT_EQ(DECONVOLUTION::DECONVARRAYS_ALLOCATE(2, 3, 4, 5, true), 0);
  DECONVOLUTION::DECONVDEBUGUNIT = 99;
}

TEST(AnalysisRecordsReset, GrantingAJobResetsItsOwnRecordsOnly) {
  LeftByEarlierJobs();
  std::string refusal;
  {
    const JobGateHold hold = JobGate::begin("The Quorbin analysis", kQuorbinJob, refusal);
    ASSERT_TRUE(hold) << refusal;
    EXPECT_EQ(QUORBIN::FITB3, 0.0f);
    EXPECT_EQ(QUORBIN::SIGW(7), 0.0f);
    EXPECT_EQ(QUORBIN::LETTERLAST(1), 0);
    EXPECT_TRUE(DECONVOLUTION::DECONVCONC.allocated());
    EXPECT_EQ(DECONVOLUTION::DECONVNSCANS, 3);
    EXPECT_EQ(DECONVOLUTION::DECONVDEBUGUNIT, 99);
  }
  LeftByEarlierJobs();
  {
    const JobGateHold hold = JobGate::begin("The deconvolution", kDeconvolutionJob, refusal);
    ASSERT_TRUE(hold) << refusal;
    for (const bool allocated : {DECONVOLUTION::DECONVABSORB.allocated(), DECONVOLUTION::DECONVCONC.allocated(),
                                 DECONVOLUTION::DECONVRADII.allocated()}) {
      EXPECT_FALSE(allocated);
    }
    EXPECT_EQ(DECONVOLUTION::DECONVNSCANS, 0);
    EXPECT_EQ(DECONVOLUTION::DECONVNPOINTS, 0);
    EXPECT_EQ(DECONVOLUTION::DECONVGRIDWANTED, 0);
    EXPECT_EQ(DECONVOLUTION::DECONVDEBUGUNIT, DECONVOLUTION::kDeconvListingUnit);
    EXPECT_EQ(QUORBIN::FITB3, 2.5f);
  }
  // Nothing left behind for the next test.
  const JobGateHold hold = JobGate::begin("Both analyses", kQuorbinJob | kDeconvolutionJob, refusal);
  EXPECT_TRUE(hold) << refusal;
}

}  // namespace
}  // namespace brunvel
