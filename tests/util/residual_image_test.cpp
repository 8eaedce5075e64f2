// The residuals image without widgets: the built-in colour map at its
// breakpoints, the custom colour file, and grey, colour and custom images of
// a small fixture checked pixel by pixel against this test's own scaling.
#include "util/residual_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "core/data/values/core_capacities.h"
#include "tests/support/temp_dir.h"

namespace {

using brunvel::ResidualColourMode;
using brunvel::ResidualImageRequest;
using brunvel::ResidualScan;
using brunvel::ResidualsSnapshot;

// Red sits in the lowest byte and blue in the third, so Rgb(1, 2, 3) is 0x030201.
uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }
uint32_t Grey(uint32_t level) { return Rgb(level, level, level); }

TEST(ResidualColourMap, BuiltInAtItsBreakpoints) {
  const brunvel::ResidualColourMap map = brunvel::ResidualColourMapBuiltIn();
  ASSERT_EQ(map.size(), 65536u);
  struct Case {
    int32_t index;
    uint32_t colour;
  };
  // The map is five linear ramps: blue up, red up, blue down, green up and blue up again. The
  // first four are 12800 entries long and the last runs from 51200 to 65535. Halfway values are
  // cut, not rounded: index 6400 is 127.5 of blue and gives 127.
  const Case cases[] = {
      {0, Rgb(0, 0, 0)},         {6400, Rgb(0, 0, 127)},    {12800, Rgb(0, 0, 255)},  {19200, Rgb(127, 0, 255)},
      {25600, Rgb(255, 0, 255)}, {32000, Rgb(255, 0, 127)}, {38400, Rgb(255, 0, 0)},  {44800, Rgb(255, 127, 0)},
      {51200, Rgb(255, 255, 0)}, {58367, Rgb(255, 255, 127)}, {65535, Rgb(255, 255, 255)},
  };
  for (const Case& c : cases) EXPECT_EQ(map[static_cast<size_t>(c.index)], c.colour) << c.index;
}

TEST(ResidualColourMap, CustomLines) {
  const brunvel::ResidualColourMap map = brunvel::ResidualColourMapFromLines({
      "// index red green blue",
      "100 255 0 0",
      "200 1 2      // three numbers only",
      "7 256 257 511",
      "not a line",
  });
  // A line counts only with four numbers, so the entry for 200 stays black. Channels keep their
  // low eight bits: 256, 257 and 511 become 0, 1 and 255.
  EXPECT_EQ(map[100], Rgb(255, 0, 0));
  EXPECT_EQ(map[200], 0u);
  EXPECT_EQ(map[7], Rgb(0, 1, 255));
  // 65636 wraps onto 100 and replaces it.
  const brunvel::ResidualColourMap wrapped = brunvel::ResidualColourMapFromLines({"100 255 0 0", "65636 0 255 0"});
  EXPECT_EQ(wrapped[100], Rgb(0, 255, 0));
}

TEST(ResidualColourMap, CustomFileOrNone) {
  brunvel::testing::TempDir dir;
  // A missing file gives an empty map, which a caller can tell apart from a map that was read, as
  // that one has all 65536 entries even when few lines are usable.
  EXPECT_TRUE(brunvel::ResidualColourMapRead((dir / "ResidualColors.txt").string()).empty());
  std::ofstream(dir / "ResidualColors.txt") << "// custom\r\n100 255 0 0 // red\r\n3 4 5\n";
  const brunvel::ResidualColourMap map = brunvel::ResidualColourMapRead((dir / "ResidualColors.txt").string());
  ASSERT_EQ(map.size(), 65536u);
  EXPECT_EQ(map[100], Rgb(255, 0, 0));
  EXPECT_EQ(map[3], 0u);
}

// Two runs; run 1 has three rows on radii 6.0 .. 7.0 (five points), its first
// point unfitted in row 0; pixels fall on the data points.
class ResidualImage : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<double> radii = {6.0, 6.25, 6.5, 6.75, 7.0};
    snapshot_.runs.resize(2);
    // The first member is the index of the first fitted point, so 1 leaves out the 9.0. The third
    // scan stops at 6.5, which leaves two pixels at its end without data.
    snapshot_.runs[0].push_back(ResidualScan{1, radii, {9.0, -1.0, 0.0, 2.0, 3.0}});
    snapshot_.runs[0].push_back(ResidualScan{0, radii, {0.5, 0.5, 0.5, 0.5, 0.5}});
    snapshot_.runs[0].push_back(ResidualScan{0, {6.0, 6.25, 6.5}, {-1.0, 2.0, -1.0}});
    request_.width = 5;
    request_.height = 6;
    request_.xMin = 6.0;
    request_.xMax = 7.0;
  }
  // Builds the image anew from the current members, so a test changes request_ or snapshot_ and
  // simply calls it again.
  std::vector<std::vector<uint32_t>> Rows() const {
    return brunvel::ResidualImageRows(snapshot_, request_, colours_, custom_);
  }
  ResidualsSnapshot snapshot_;
  ResidualImageRequest request_;
  brunvel::ResidualColourMap colours_ = brunvel::ResidualColourMapBuiltIn();
  brunvel::ResidualColourMap custom_ = brunvel::ResidualColourMapFromLines({"0 1 2 3", "65535 4 5 6"});
};

TEST_F(ResidualImage, GreyScaledToTheRunsRange) {
  // Range of the shown values: -1 .. 3 (the unfitted 9.0 is not shown).
  const auto level = [](double v) { return Grey(static_cast<uint32_t>(std::lround((v + 1.0) / 4.0 * 255.0))); };
  const uint32_t outside = brunvel::kResidualOutsideColour;
  // One scale serves the whole run, so the constant row 1 is grey and not black: 0.5 gives 1.5 / 4
  // * 255 = 95.6, level 96. Without fill, three scans give three rows although the height is 6.
  const std::vector<std::vector<uint32_t>> expected = {
      {outside, Grey(0), level(0.0), level(2.0), Grey(255)},
      {level(0.5), level(0.5), level(0.5), level(0.5), level(0.5)},
      {Grey(0), level(2.0), Grey(0), outside, outside},
  };
  EXPECT_EQ(Rows(), expected);
}

TEST_F(ResidualImage, AllEqualValuesAreBlack) {
  // Dropping the first and third scans leaves only the row of 0.5. Its highest and lowest values
  // are equal, so there is no span to divide by, and black is the agreed result.
  snapshot_.runs[0].resize(2);
  snapshot_.runs[0].erase(snapshot_.runs[0].begin());
  EXPECT_EQ(Rows(), std::vector<std::vector<uint32_t>>(1, std::vector<uint32_t>(5, Grey(0))));
}

TEST_F(ResidualImage, AbsoluteLimitsClipInGreyColourAndCustom) {
  request_.low = -0.01;
  request_.high = 0.01;
  // Row 0 of the image is now the third scan, with values -1, 2 and -1. They lie far outside the
  // limits on both sides and must land on the ends of the scale instead of running past the colour
  // map.
  request_.firstRow = 2;
  EXPECT_EQ(Rows()[0][1], Grey(255));
  request_.mode = ResidualColourMode::Colour;
  EXPECT_EQ(Rows()[0][1], colours_[65535]);
  EXPECT_EQ(Rows()[0][0], colours_[0]);
  request_.mode = ResidualColourMode::Custom;
  EXPECT_EQ(Rows()[0][1], Rgb(4, 5, 6));
  EXPECT_EQ(Rows()[0][0], Rgb(1, 2, 3));
  EXPECT_EQ(Rows()[0][3], brunvel::kResidualOutsideColour);
}

TEST_F(ResidualImage, ColourIndexRoundsHalfAwayFromZero) {
  request_.mode = ResidualColourMode::Colour;
  request_.low = 0.0;
  request_.high = 2.0;
  request_.firstRow = 1;
  // 0.5 of 0 .. 2 is a quarter: 16383.75 rounds to 16384.
  EXPECT_EQ(Rows()[0][0], colours_[16384]);
}

TEST_F(ResidualImage, NthRowFillAndScrolling) {
  request_.step = 2;
  request_.fill = true;
  const std::vector<std::vector<uint32_t>> rows = Rows();
  // Three rows in range fill 6 pixels with 2 each; every second row shows.
  ASSERT_EQ(rows.size(), 4u);
  // Each shown scan is repeated as two equal pixel rows, so rows 0 and 1 come from scan 0, and
  // rows 2 and 3 from scan 2.
  EXPECT_EQ(rows[0], rows[1]);
  EXPECT_EQ(rows[2], rows[3]);
  EXPECT_EQ(rows[2][4], brunvel::kResidualOutsideColour);  // row 2 ends at 6.5

  // The horizontal scroll position leaves out the points before it.
  request_ = ResidualImageRequest{};
  // The request was reset to its defaults, so size and radius range have to be set again.
  request_.width = 5;
  request_.height = 6;
  request_.xMin = 6.0;
  request_.xMax = 7.0;
  request_.firstPoint = 3;
  request_.firstRow = 1;
  request_.low = 0.0;
  request_.high = 1.0;
  const std::vector<uint32_t> scrolled = Rows()[0];
  // Points before the scroll position are blanked, but the others keep their pixel: point 3 is
  // still drawn in column 3. Its 0.5 on 0 .. 1 is 127.5, which rounds up to 128.
  EXPECT_EQ(scrolled[2], brunvel::kResidualOutsideColour);
  EXPECT_EQ(scrolled[3], Grey(128));
}

TEST_F(ResidualImage, NothingForARunOutsideOrWithoutRows) {
  // Runs -1 and 2 are out of range, while run 1 exists but holds no scans. All three must give an
  // empty image.
  for (const int32_t run : {-1, 1, 2}) {
    request_.run = run;
    EXPECT_TRUE(Rows().empty()) << run;
  }
  request_.run = 0;
  // Three scans have the indices 0 to 2, so 3 is the first row past the end.
  request_.firstRow = 3;
  EXPECT_TRUE(Rows().empty());
  request_.firstRow = 0;
  request_.step = 0;  // taken as 1
  EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(ResidualImage, LayoutOfAllRuns) {
  // The first fitted index is 2, so 5.8 and 5.9 must not lower the minimum radius below 6.0. The
  // last point, index 5 at 7.5, sets both maxima, while the row count and the lowest first index
  // come from run 0.
  snapshot_.runs[1].push_back(ResidualScan{2, {5.8, 5.9, 6.0, 6.5, 7.25, 7.5}, {0, 0, 0, 0, 0, 0}});
  const brunvel::ResidualLayout layout = brunvel::ResidualLayoutFind(snapshot_);
  EXPECT_EQ(layout.maxRows, 3);
  EXPECT_EQ(layout.minFirst, 0);
  EXPECT_EQ(layout.maxLast, 5);
  EXPECT_EQ(layout.minRadius, 6.0);
  EXPECT_EQ(layout.maxRadius, 7.5);
}

}  // namespace
