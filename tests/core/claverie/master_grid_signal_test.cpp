// The signal on the master grid when every species has a grid of its own.
#include "core/claverie/master_grid_signal.h"

#include <gtest/gtest.h>

#include "tests/core/claverie/claverie_world.h"

namespace brunvel::testing {
namespace {

class MasterGrid : public ::testing::Test {
 protected:
  MasterGrid()
      : world_([] {
          ClaverieRunSpec p;
          p.points = 11;
          p.species = 2;
          return p;
        }()) {
    RUNINFO::NWAVELENGTHS(1) = 2;
    SCANDATA::SIM.deallocate();
    SCANDATA::SIM.allocate(11, 2, 1, 1);
    COMMON_SPECIES::EXTCOEFF.deallocate();
    COMMON_SPECIES::EXTCOEFF.allocate(2, 2, 1);
    for (int32_t w = 1; w <= 2; ++w) {
      COMMON_SPECIES::EXTCOEFF(1, w, 1) = 1.0 * w;
      COMMON_SPECIES::EXTCOEFF(2, w, 1) = 3.0 * w;
    }
    for (int32_t i = 1; i <= 11; ++i) {
      OBJECTIVE::SIMRADIUS(i, 2, 1) = OBJECTIVE::SIMRADIUS(i, 1, 1);
      CLAVERIEINFO::CM(i, 1, 1) = i;
      CLAVERIEINFO::CM(i, 2, 1) = 100.0 + i;
    }
  }
  ClaverieWorld world_;
};

TEST_F(MasterGrid, OnTheMasterGridTheSignalIsThePlainWeightedSum) {
  CLAVERIEGRIDMODULE::GRIDMASTERINTERPOLATE(1, 1);
  for (int32_t w = 1; w <= 2; ++w) {
    for (int32_t i = 1; i <= 11; ++i) EXPECT_DOUBLE_EQ(SCANDATA::SIM(i, w, 1, 1), w * (i + 3.0 * (100.0 + i)));
  }
}

TEST_F(MasterGrid, ASpeciesGridShiftedInwardAddsNothingOutsideItAndInterpolatesInside) {
  // Species 2 on a grid half a spacing further out: before its first point it
  // contributes nothing; between points it is interpolated linearly.
  const double h = CLAVERIEINFO::DR(1, 1);
  for (int32_t i = 1; i <= 11; ++i) OBJECTIVE::SIMRADIUS(i, 2, 1) = OBJECTIVE::SIMRADIUS(i, 1, 1) + h / 2.0;
  CLAVERIEGRIDMODULE::GRIDMASTERINTERPOLATE(1, 1);
  EXPECT_DOUBLE_EQ(SCANDATA::SIM(1, 1, 1, 1), 1.0);
  EXPECT_NEAR(SCANDATA::SIM(5, 1, 1, 1), 5.0 + 3.0 * (100.0 + 4.5), 1e-9);
}

TEST_F(MasterGrid, ARunWithoutWavelengthsWritesNothing) {
  RUNINFO::NWAVELENGTHS(1) = 0;
  SCANDATA::SIM.fill(-1.0);
  CLAVERIEGRIDMODULE::GRIDMASTERINTERPOLATE(1, 1);
  EXPECT_EQ(SCANDATA::SIM(3, 1, 1, 1), -1.0);
}

TEST_F(MasterGrid, ARunWithAGridPerSpeciesGivesItsSignalOnTheMasterGrid) {
  // A whole run with one grid per species: uniform loading stays uniform (no
  // gradient moves a point) and the signal is the weighted sum of the plateau.
  CLAVERIEINFO::VARIABLEGRID = 1;
  for (int32_t i = 1; i <= 11; ++i) {
    COMMON_CONCENTRATIONL::CONC(i, 1, 1) = 1.0;
    COMMON_CONCENTRATIONL::CONC(i, 2, 1) = 1.0;
  }
  COMMON_SPECIES::SED0(1) = COMMON_SPECIES::SED0(2) = 0.0;
  world_.simulate();
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 0);
  for (int32_t i = 1; i <= 11; ++i) EXPECT_NEAR(SCANDATA::SIM(i, 2, 1, 1), 2.0 + 6.0, 1e-9);
}

}  // namespace
}  // namespace brunvel::testing
