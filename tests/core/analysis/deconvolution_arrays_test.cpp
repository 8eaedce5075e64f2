// The deconvolution work arrays: allocation, the NO_VALUE fill, the
// accessors' answers out of range, and their reset when a job is granted.
#include "core/analysis/deconvolution_arrays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/analysis/deconvolve_scan.h"
#include "core/analysis/quorbin_data.h"
#include "core/data/values/core_capacities.h"
#include "core/data/records/species_records.h"
#include "core/data/services/job_gate.h"

namespace DECONVOLUTION {
namespace {

const float kNoValueF = static_cast<float>(NO_VALUE);

TEST(DeconvolutionArrays, AllocationFillsNoValueAndKeepsRadiiOnlyWhenAGridIsWanted) {
  COMMON_SPECIES::NSPECIES = 2;
  ASSERT_EQ(DECONVARRAYS_ALLOCATE(2, 3, 4, 5, false), 0);
  EXPECT_EQ(DECONVNSCANS, 3);
  EXPECT_EQ(DECONVNPOINTS, 5);
  EXPECT_EQ(DECONVRADII_COLUMN(0), nullptr);
  EXPECT_EQ(DECONVRADII_COLUMN(2), nullptr);
  std::vector<float> radii(5, 7.0f), values(5, 0.0f);
  DECONVRESULT_GET(1, 2, radii.data(), values.data());
  EXPECT_EQ(values, std::vector<float>(5, kNoValueF));
  EXPECT_EQ(radii, std::vector<float>(5, 7.0f));

  // A second allocation with a grid replaces everything; radii and values come back per scan.
  ASSERT_EQ(DECONVARRAYS_ALLOCATE(2, 2, 3, 4, true), 0);
  EXPECT_EQ(DECONVCONC.extent(1), 4);
  EXPECT_EQ(DECONVABSORB.extent(2), 3);
  for (double v : DECONVCONC) EXPECT_EQ(v, NO_VALUE);
  float* column = DECONVRADII_COLUMN(1);
  ASSERT_NE(column, nullptr);
  for (int i = 0; i < 4; ++i) column[i] = 6.0f + 0.1f * static_cast<float>(i);
  DECONVCONC(3, 2, 2) = 0.25;
  DECONVABSORB_COLUMN(2)[3] = 1.5f;
  EXPECT_EQ(DECONVABSORB(4, 3), 1.5f);
  std::vector<float> r(4, 0.0f), c(4, 0.0f);
  DECONVRESULT_GET(1, 1, r.data(), c.data());
  EXPECT_EQ(r, std::vector<float>(column, column + 4));
  EXPECT_EQ(c[2], 0.25f);
  double value = 1.0;
  DECONVCONC_VALUE(1, 1, 2, value);
  EXPECT_EQ(value, 0.25);
}

TEST(DeconvolutionArrays, OutOfRangeIndicesAnswerZeros) {
  COMMON_SPECIES::NSPECIES = 1;  // species 2 exists in the array, not in the core's count
  ASSERT_EQ(DECONVARRAYS_ALLOCATE(2, 2, 1, 3, true), 0);
  struct Case {
    int species, scan;
  };
  for (const Case& c : {Case{1, 0}, Case{0, 2}, Case{-1, 0}, Case{0, -1}}) {
    std::vector<float> radii(3, 9.0f), values(3, 9.0f);
    DECONVRESULT_GET(c.species, c.scan, radii.data(), values.data());
    EXPECT_EQ(values, std::vector<float>(3, 0.0f)) << c.species << "," << c.scan;
    EXPECT_EQ(radii, std::vector<float>(3, 9.0f));
    double value = 9.0;
    DECONVCONC_VALUE(c.species, c.scan, 0, value);
    EXPECT_EQ(value, 0.0);
  }
}

TEST(DeconvolutionArrays, NoPointsWritesNothingAndTooLargeIsRefused) {
  COMMON_SPECIES::NSPECIES = 1;
  ASSERT_EQ(DECONVARRAYS_ALLOCATE(1, 2, 1, 0, false), 0);
  float untouched = 3.0f;
  DECONVRESULT_GET(0, 0, &untouched, &untouched);
  EXPECT_EQ(untouched, 3.0f);
  double value = 1.0;
  DECONVCONC_VALUE(0, 0, 0, value);
  EXPECT_EQ(value, 0.0);

  EXPECT_NE(DECONVARRAYS_ALLOCATE(10, 9801, 2500, 100000, true), 0);
  EXPECT_FALSE(DECONVCONC.allocated());
  EXPECT_FALSE(DECONVABSORB.allocated());
  EXPECT_EQ(DECONVNPOINTS, 0);
  DECONVRESULT_GET(0, 0, &untouched, &untouched);
  EXPECT_EQ(untouched, 3.0f);
}

TEST(DeconvolutionArrays, RightHandSidesComeAndGoInPairs) {
  ASSERT_EQ(DECONVRHS_ALLOCATE(4, 3), 0);
  EXPECT_EQ(DECONVRHSSAVE.extent(1), 4);
  ASSERT_EQ(DECONVRHS_ALLOCATE(2, 5), 0);
  EXPECT_EQ(DECONVRHS.extent(2), 5);
  DECONVRHS_FREE();
  DECONVRHS_FREE();
  EXPECT_FALSE(DECONVRHS.allocated());
  EXPECT_FALSE(DECONVRHSSAVE.allocated());
  DECONVABSORB_FREE();
  DECONVABSORB_FREE();
  EXPECT_FALSE(DECONVABSORB.allocated());
}

// What a finished Quorbin analysis and a finished deconvolution leave behind.
void LeftByEarlierAnalyses() {
  QUORBIN::FITB3 = 2.5f;
  QUORBIN::SIGW(7) = 1.25f;
  QUORBIN::LETTERLAST(1) = 40;
  ASSERT_EQ(DECONVARRAYS_ALLOCATE(2, 3, 4, 5, true), 0);
  DECONVDEBUGUNIT = 99;
}

// Granting the Quorbin analysis or the deconvolution puts that job's own
// records back to a fresh process's values (arrays freed, the listing unit
// back to its number) and leaves the other's.
TEST(DeconvolutionArrays, GrantingAJobResetsItsOwnRecordsOnly) {
  LeftByEarlierAnalyses();
  std::string refusal;
  {
    const brunvel::JobGateHold hold = brunvel::JobGate::begin("The Quorbin analysis", brunvel::kQuorbinJob, refusal);
    ASSERT_TRUE(hold) << refusal;
    EXPECT_EQ(QUORBIN::FITB3, 0.0f);
    EXPECT_EQ(QUORBIN::SIGW(7), 0.0f);
    EXPECT_EQ(QUORBIN::LETTERLAST(1), 0);
    EXPECT_TRUE(DECONVCONC.allocated());
    EXPECT_EQ(DECONVNSCANS, 3);
    EXPECT_EQ(DECONVDEBUGUNIT, 99);
  }
  LeftByEarlierAnalyses();
  {
    const brunvel::JobGateHold hold =
        brunvel::JobGate::begin("The deconvolution", brunvel::kDeconvolutionJob, refusal);
    ASSERT_TRUE(hold) << refusal;
    for (const bool allocated : {DECONVABSORB.allocated(), DECONVCONC.allocated(), DECONVRADII.allocated()})
      EXPECT_FALSE(allocated);
    EXPECT_EQ(DECONVNSCANS, 0);
    EXPECT_EQ(DECONVNPOINTS, 0);
    EXPECT_EQ(DECONVGRIDWANTED, 0);
    EXPECT_EQ(DECONVDEBUGUNIT, kDeconvListingUnit);
    EXPECT_EQ(QUORBIN::FITB3, 2.5f);
  }
  // Nothing left behind for the next test.
  const brunvel::JobGateHold hold =
      brunvel::JobGate::begin("Both analyses", brunvel::kQuorbinJob | brunvel::kDeconvolutionJob, refusal);
  EXPECT_TRUE(hold) << refusal;
}

}  // namespace
}  // namespace DECONVOLUTION
