// Sizing of the objective's simulation work arrays at each evaluation.
#include "core/fit/sim_arrays.h"

#include <gtest/gtest.h>

#include "core/data/records/claverie_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/species_evaluation_records.h"
#include "core/data/records/species_records.h"

namespace {

// Checks the extents that SIMARRAYS_ALLOCATE gives the simulation arrays, and what SIMARRAYS_FREE
// releases. Inputs and results are both global records, so the fixture sets two runs of 400 and
// 600 points and three species before a test, and releases the arrays and clears the option
// switches after it. A test changes the records first and then calls the allocation, which takes
// the sizes as they stand at that call.
class SimArrays : public ::testing::Test {
 protected:
  void SetUp() override {
    RUNINFO::NRUNS = 2;
    RUNINFO::NPOINTSCALC(1) = 400;
    RUNINFO::NPOINTSCALC(2) = 600;
    COMMON_SPECIES::NSPECIES = 3;
  }
  void TearDown() override {
    OBJECTIVE::SIMRADIUS.deallocate();
    OBJECTIVE::SIMSPECIESPROFILE.deallocate();
    OBJECTIVE::COMPRESSPROFILE.deallocate();
    COMMON_SPECIES::SPRESSURE.deallocate();
    COMMON_SPECIES::DPRESSURE.deallocate();
    FITINFO::DEVELOPEROPTIONS.fill(0);
    COMMON_SPECIES::COMPRESSIBILITYUSED = 0;
  }
};

TEST_F(SimArrays, EveryRunGetsTheLargestRunsGridAndOneColumn) {
  ASSERT_EQ(SIMARRAYS_ALLOCATE(), 0);
  // The larger of 400 and 600 points sizes the grid for both runs.
  EXPECT_EQ(CLAVERIEINFO::NRADII, 600);
  EXPECT_EQ(OBJECTIVE::SIMRADIUS.extent(1), 600);
  EXPECT_EQ(OBJECTIVE::SIMRADIUS.extent(2), 1);
  EXPECT_EQ(OBJECTIVE::SIMRADIUS.extent(3), 2);
  EXPECT_EQ(OBJECTIVE::COMPRESSPROFILE.extent(1), 600);
  EXPECT_EQ(OBJECTIVE::COMPRESSPROFILE.extent(2), 2);
  EXPECT_FALSE(OBJECTIVE::SIMSPECIESPROFILE.allocated());
  EXPECT_FALSE(COMMON_SPECIES::SPRESSURE.allocated());
  // The next evaluation of the same runs keeps the grid where it is.
  const double* grid = OBJECTIVE::SIMRADIUS.data();
  ASSERT_EQ(SIMARRAYS_ALLOCATE(), 0);
  // Equal extents could also come from a release and a new allocation; the same address rules that
  // out.
  EXPECT_EQ(OBJECTIVE::SIMRADIUS.data(), grid);
}

TEST_F(SimArrays, PerSpeciesGridsAndCompressibilityAddTheirArrays) {
  FITINFO::DEVELOPEROPTIONS(2) = 1;
  COMMON_SPECIES::COMPRESSIBILITYUSED = 1;
  ASSERT_EQ(SIMARRAYS_ALLOCATE(), 0);
  EXPECT_EQ(OBJECTIVE::SIMRADIUS.extent(2), 3);
  // 600 points for each of 3 species, laid end to end in the first extent.
  EXPECT_EQ(OBJECTIVE::SIMSPECIESPROFILE.extent(1), 1800);
  for (auto* profile : {&COMMON_SPECIES::SPRESSURE, &COMMON_SPECIES::DPRESSURE}) {
    // One row more than the 600 points of the grid.
    EXPECT_EQ(profile->extent(1), 601);
    EXPECT_EQ(profile->extent(2), 3);
    EXPECT_EQ(profile->extent(3), 2);
  }
  // Compressibility off: the pressure profiles keep their last sizes.
  COMMON_SPECIES::COMPRESSIBILITYUSED = 0;
  // Run 2 is still the longest, 500 against 400, so the grid follows it down while 601 can only be
  // left from the first call.
  RUNINFO::NPOINTSCALC(2) = 500;
  ASSERT_EQ(SIMARRAYS_ALLOCATE(), 0);
  EXPECT_EQ(OBJECTIVE::SIMRADIUS.extent(1), 500);
  EXPECT_EQ(COMMON_SPECIES::SPRESSURE.extent(1), 601);
}

TEST_F(SimArrays, DeveloperOption24AloneSizesThePressureProfiles) {
  FITINFO::DEVELOPEROPTIONS(24) = 1;
  ASSERT_EQ(SIMARRAYS_ALLOCATE(), 0);
  EXPECT_EQ(COMMON_SPECIES::DPRESSURE.extent(1), 601);
}

TEST_F(SimArrays, FreeReleasesOnlyTheCompressibilityProfileAndMayBeRepeated) {
  ASSERT_EQ(SIMARRAYS_ALLOCATE(), 0);
  SIMARRAYS_FREE();
  EXPECT_FALSE(OBJECTIVE::COMPRESSPROFILE.allocated());
  EXPECT_TRUE(OBJECTIVE::SIMRADIUS.allocated());
  // This call meets an array that is already released.
  SIMARRAYS_FREE();
  EXPECT_FALSE(OBJECTIVE::COMPRESSPROFILE.allocated());
}

TEST_F(SimArrays, NoRunsGiveEmptyExtents) {
  // The points per run still hold 400 and 600, so the 0 below comes from the run count alone.
  RUNINFO::NRUNS = 0;
  ASSERT_EQ(SIMARRAYS_ALLOCATE(), 0);
  EXPECT_EQ(CLAVERIEINFO::NRADII, 0);
  EXPECT_EQ(OBJECTIVE::SIMRADIUS.size(), 0);
}

}  // namespace
