// The absorbance columns of a deconvolved scan: deleted points filled from
// their kept neighbours, the common radius grid and the resampling onto it.
#include "files/deconvolution/deconvolution_columns.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/data/values/core_capacities.h"

namespace brunvel {
namespace {

constexpr float kNo = static_cast<float>(NO_VALUE);

TEST(DeletedPointsFill, KeptNeighboursGiveTheValueOfADeletedPoint) {
  const std::vector<float> radii{6.0f, 6.1f, 6.2f, 6.4f, 6.5f};
  const std::vector<float> values{1.0f, 99.0f, 99.0f, 1.8f, 99.0f};  // linear 1 + 2(r - 6) where kept
  struct Case {
    const char* what;
    std::vector<bool> deleted;
    std::vector<float> expected;
  };
  const Case cases[] = {
      {"two inside, by radius", {false, true, true, false, false}, {1.0f, 1.2f, 1.4f, 1.8f, 99.0f}},
      {"the first takes the next kept", {true, false, false, false, false}, {99.0f, 99.0f, 99.0f, 1.8f, 99.0f}},
      {"the last takes the previous kept", {false, true, true, false, true}, {1.0f, 1.2f, 1.4f, 1.8f, 1.8f}},
      {"every point deleted", {true, true, true, true, true}, {kNo, kNo, kNo, kNo, kNo}},
  };
  for (const Case& c : cases) {
    const std::vector<float> out = DeletedPointsFill(values, radii, c.deleted, 7);
    ASSERT_EQ(out.size(), 7u) << c.what;
    for (size_t p = 0; p < 5; ++p) EXPECT_NEAR(out[p], c.expected[p], 1e-6) << c.what << " point " << p;
    EXPECT_EQ(out[5], kNo) << c.what;
    EXPECT_EQ(out[6], kNo) << c.what;
  }
}

TEST(ScanGridBuild, SpansTheRangeAllColumnsCover) {
  const std::vector<std::vector<float>> radii{{5.9f, 6.0f, 7.0f}, {}, {5.95f, 6.5f, 6.9f}};
  const std::vector<float> grid = ScanGridBuild(radii, 5);
  ASSERT_EQ(grid.size(), 5u);
  EXPECT_EQ(grid.front(), 5.95f);
  EXPECT_EQ(grid.back(), 6.9f);  // exactly the smallest last radius
  for (size_t i = 0; i + 1 < grid.size(); ++i) EXPECT_NEAR(grid[i], 5.95 + 0.2375 * i, 1e-6);
  EXPECT_EQ(ScanGridBuild(radii, 1), std::vector<float>{6.9f});
}

TEST(ColumnsResample, InterpolatesInsideAndMarksTheRestAsNoValue) {
  // y = 3 r - 10 on uneven radii; the grid runs past both ends.
  const std::vector<std::vector<float>> radii{{6.0f, 6.05f, 6.3f, 6.4f}, {}};
  std::vector<std::vector<float>> values{{}, {1.0f}};
  for (float r : radii[0]) values[0].push_back(3.0f * r - 10.0f);
  const std::vector<float> grid{5.9f, 6.0f, 6.1f, 6.2f, 6.35f, 6.4f, 6.5f};
  std::vector<std::vector<float>> result{{42.0f}};
  ColumnsResample(radii, values, grid, result);
  ASSERT_EQ(result.size(), 2u);
  ASSERT_EQ(result[0].size(), grid.size());
  EXPECT_EQ(result[0][0], kNo);  // below the first radius
  for (size_t i = 1; i <= 4; ++i) EXPECT_NEAR(result[0][i], 3.0 * grid[i] - 10.0, 5e-6) << i;
  EXPECT_EQ(result[0][5], kNo);  // at the last radius
  EXPECT_EQ(result[0][6], kNo);
  EXPECT_EQ(result[1], std::vector<float>(grid.size(), kNo));  // a column without points
}

}  // namespace
}  // namespace brunvel
