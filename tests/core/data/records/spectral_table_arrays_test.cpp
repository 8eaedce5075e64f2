// The deconvolution's spectral tables and the releases beside them.
#include "core/data/records/spectral_table_arrays.h"

#include <gtest/gtest.h>

#include "core/data/records/run_data_arrays.h"
#include "core/data/records/species_records.h"
#include "core/data/services/cell_data_fetch.h"

namespace SCANDATA {
namespace {

// The three calls run on the same module tables without a release between them, so each allocation
// must replace the sizes of the one before. With 2 species, 7 wavelengths and a last argument of
// 1, EXTCOEFF holds 2 * 7 * 1 = 14 elements, each preset to 5.0e10.
TEST(DeconvolutionAllocate, TablesOfTheLastSizesWithCoefficientsNotYetRead) {
  COMMON_SPECIES::NSPECIES = 3;
  int32_t status = -1;
  Deconvolution_Allocate(status, 40, 2);
  ASSERT_EQ(status, 0);
  COMMON_SPECIES::NSPECIES = 2;
  Deconvolution_Allocate(status, 7, 1);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(WAVELENGTHS.size(), 7);
  EXPECT_EQ(WLSTDDEV.extent(1), 7);
  EXPECT_EQ(COMMON_SPECIES::EXTCOEFF.extent(1), 2);
  EXPECT_EQ(COMMON_SPECIES::EXTCOEFF.size(), 14);
  for (double e : COMMON_SPECIES::EXTCOEFF) EXPECT_EQ(e, 5.0e10);

  // Zero species with a negative last argument is no error: EXTCOEFF becomes empty while
  // WAVELENGTHS still gets its 5 elements.
  COMMON_SPECIES::NSPECIES = 0;
  Deconvolution_Allocate(status, 5, -3);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(COMMON_SPECIES::EXTCOEFF.size(), 0);
  EXPECT_TRUE(WAVELENGTHS.allocated());
  EXPECT_EQ(WAVELENGTHS.extent(1), 5);
}

TEST(DeconvolutionAllocate, TablesBeyondTheLimitAreRefusedAndLeaveNothing) {
  COMMON_SPECIES::NSPECIES = 96;
  int32_t status = 0;
  // EXTCOEFF would need 96 * 2000000000 * 32, about 6.1e12 elements. The refusal must also leave
  // the smaller tables unallocated.
  Deconvolution_Allocate(status, 2000000000, 32);
  EXPECT_NE(status, 0);
  EXPECT_FALSE(WAVELENGTHS.allocated());
  EXPECT_FALSE(COMMON_SPECIES::EXTCOEFF.allocated());
  EXPECT_FALSE(WLSTDDEV.allocated());
}

TEST(ArrayReleases, EachReleasesWhatIsAllocatedAndMayBeRepeated) {
  ASSERT_EQ(CELLDATA::R_XL.allocate(2, 2), 0);
  ASSERT_EQ(CELLDATA::W_XL.allocate(2, 2, 2), 0);
  // Y_XL is not allocated here, so the first call already meets a mixed set; the second finds
  // nothing left to release.
  FREEWORKARRAYS3();
  FREEWORKARRAYS3();
  EXPECT_FALSE(CELLDATA::R_XL.allocated());
  EXPECT_FALSE(CELLDATA::Y_XL.allocated());
  EXPECT_FALSE(CELLDATA::W_XL.allocated());

  brunvel::AllocatableArray<double, 1> first;
  brunvel::AllocatableArray<int32_t, 2> second;
  ASSERT_EQ(second.allocate(3, 3), 0);
  FREEARRAYPAIR(first, second);
  FREEARRAYPAIR(first, second);
  EXPECT_FALSE(first.allocated());
  EXPECT_FALSE(second.allocated());
}

}  // namespace
}  // namespace SCANDATA
