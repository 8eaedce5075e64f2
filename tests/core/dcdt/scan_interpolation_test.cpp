#include "core/dcdt/scan_interpolation.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/data/records/fit_info.h"
#include "core/data/services/alloc_status_check.h"
#include "core/dcdt/dcdt_arrays.h"

namespace {

TEST(ScanInterpolation, EachScanOfTheWavelengthLandsOnTheCommonGrid) {
  FITINFO::SIMULATION = 0;
  // Two scans, two wavelengths; scan s at wavelength w reads 10 w + s + r on
  // its own radii (scan 2 has one point fewer), weight 1.
  ASSERT_EQ(XlDataAllocate(4, 2, 2), 0);
  const int32_t nPoints[2] = {4, 3};
  for (int32_t s = 1; s <= 2; ++s)
    for (int32_t p = 1; p <= 4; ++p) {
      for (int32_t w = 1; w <= 2; ++w) {
        DCDT::r_xl(p, w, s) = 6.0f + 0.25f * static_cast<float>(p - 1);
        DCDT::y_xl(p, w, s) = static_cast<float>(10 * w + s) + DCDT::r_xl(p, w, s);
        DCDT::w_xl(p, w, s) = 1.0f;
      }
    }
  ASSERT_EQ(ScansAllocate(3, 2, 2), 0);
  const std::vector<double> z{6.125, 6.5, 6.75};
  std::vector<float> weights(6, -1.0f);
  ASSERT_EQ(INTERPSCANS(2, nPoints, 2, weights.data(), 3, z.data()), 0);
  EXPECT_FLOAT_EQ(DCDT::scans(1, 1, 2), 21 + 6.125f);
  EXPECT_FLOAT_EQ(DCDT::scans(3, 1, 2), 21 + 6.75f);
  EXPECT_FLOAT_EQ(DCDT::scans(2, 2, 2), 22 + 6.5f);
  EXPECT_EQ(DCDT::scans(3, 2, 2), 0.0f);  // beyond scan 2's last radius
  EXPECT_EQ(weights[5], 1e-10f);
  EXPECT_EQ(weights[0], 1.0f);
  EXPECT_EQ(DCDT::scans(1, 1, 1), 0.0f);  // the other wavelength is untouched

  // More scans or points than the arrays hold are refused.
  const int32_t tooMany[2] = {5, 3};
  EXPECT_EQ(INTERPSCANS(2, tooMany, 1, weights.data(), 3, z.data()), brunvel::kAllocStatusOutsideExtent);
  EXPECT_EQ(INTERPSCANS(3, nPoints, 1, weights.data(), 3, z.data()), brunvel::kAllocStatusOutsideExtent);
  EXPECT_EQ(DCDT::scans(1, 1, 1), 0.0f);
  DcdtArraysFree();
}

}  // namespace
