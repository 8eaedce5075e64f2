/*
 * Pins down the arithmetic behind the fit screen: where its parts and panes lie for a window size,
 * font height and scale, how paging moves, and which colours, hover texts and image names result.
 * The functions are called with plain values and compared with exact pixels or strings, so a
 * change in rounding shows up here at once.
 */
#include "screens/fit/fit_screen_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/data/values/core_capacities.h"

namespace {

using namespace brunvel;

TEST(FitScreenLayout, PartsLieAtTheirScaledPlaces) {
  const FitScreenLayout one = FitScreenLayoutCompute(1000, 700, 16, 1.0);
  EXPECT_EQ(one.listHeight, 118);
  EXPECT_EQ(one.listTop, 582);
  EXPECT_EQ(one.plotArea, (PixelRect{5, 90, 995, 577}));
  EXPECT_EQ(one.stopRect, (PixelRect{920, 10, 970, 40}));
  EXPECT_EQ(one.toolbarRect, (PixelRect{816, 50, 990, 77}));
  EXPECT_EQ(one.toggleRect, (PixelRect{776, 40, 801, 54}));
  EXPECT_EQ(one.togglesRect.bottom, 82);  // three toggles of 14
  EXPECT_EQ(one.arrowsRect, (PixelRect{741, 47, 766, 77}));

  const FitScreenLayout big = FitScreenLayoutCompute(1500, 1050, 24, 1.5);
  EXPECT_EQ(big.headerLeft, 15);
  EXPECT_EQ(big.headerTop, 8);  // 7.5 rounds away from zero
  EXPECT_EQ(big.stopRect, (PixelRect{1380, 15, 1455, 60}));
  // Each 5-pixel margin is scaled and rounded by itself before the sum: 120 + 8 + 8 = 136, where
  // rounding the sum of two 7.5s would give 135.
  EXPECT_EQ(big.plotArea.top, 5 * 24 + 8 + 8);
}

TEST(FitScreenLayout, PanesFollowTheRowTable) {
  const std::vector<std::vector<int>> rows{{1},    {2},    {3},    {2, 2}, {2, 3}, {3, 3},
                                           {3, 4}, {4, 4}, {4, 5}, {5, 5}, {5, 6}, {6, 6}};
  for (int panes = 1; panes <= 12; ++panes) EXPECT_EQ(PaneRowCounts(panes), rows[static_cast<size_t>(panes - 1)]);
  // Five panes make rows of two and three. Widths are whole pixels, 301 / 2 = 150 and 301 / 3 =
  // 100, so the last pixel column stays uncovered in both rows.
  const std::vector<PixelRect> rects = PaneRects({0, 0, 301, 200}, 5);
  ASSERT_EQ(rects.size(), 5u);
  EXPECT_EQ(rects[1], (PixelRect{150, 0, 300, 100}));
  EXPECT_EQ(rects[4], (PixelRect{200, 100, 300, 200}));
  EXPECT_EQ(PanesShown(false, 4, 7), 4);
  EXPECT_EQ(PanesShown(true, 4, 7), 1);
  EXPECT_EQ(PanesShown(false, 40, 20), 12);  // held to the pane table
  EXPECT_EQ(PanesShown(false, 0, 3), 1);
}

TEST(FitScreenLayout, PagingStopsAtBothEnds) {
  // A click moves by one pane, not by a full page. With 7 runs and 4 panes the last first pane is
  // 7 - 4 = 3; beyond either end the result is -1, which is no position and must not be stored as
  // one.
  int first = 0;
  for (int click = 0; click < 3; ++click) first = PageStep(first, true, 7, 4);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(PageStep(first, true, 7, 4), -1);  // beep
  EXPECT_EQ(PageStep(0, false, 7, 4), -1);
  EXPECT_EQ(PageStep(3, false, 7, 4), 2);
}

TEST(FitScreenLayout, TintsAndContrast) {
  // Colours hold red in the lowest byte. A channel of 128 or more is scaled down, a lower one is
  // raised by 128.
  EXPECT_EQ(ToggleTint(0x0000FF), 0x808000 | 0xA0);  // R 255 -> (160*255+160)/256 = 160, G, B 0 -> 128
  EXPECT_EQ(ToggleTint(0x7F8000), 0xFF5080);  // G 128 -> 80, B 127 -> 255
  EXPECT_EQ(ContrastColour(0x000000, 0xC0C0C0), 0xC0C0C0);
  EXPECT_EQ(ContrastColour(0x00FFFF, 0xC0C0C0), 0);
  // Blue counts half in the brightness. A sum of 381 is bright enough for black, while 200 still
  // takes the light colour passed in.
  EXPECT_EQ(ContrastColour(0xFE00FE, 0xC0C0C0), 0);  // 254 + 0 + 127 = 381
  EXPECT_EQ(ContrastColour(0x0000C8, 0xC0C0C0), 0xC0C0C0);  // 200 + 0 + 0
}

TEST(FitScreenLayout, StatusBoxGrowsWithTheMouseOverLine) {
  const PixelRect plot{5, 90, 995, 577};
  EXPECT_EQ(StatusBoxRect(plot, 200, 48, false, 1.0), (PixelRect{13, 137, 222, 191}));
  // The extra line adds 20 pixels below: 191 + 20 = 211.
  EXPECT_EQ(StatusBoxRect(plot, 200, 48, true, 1.0).bottom, 211);
}

TEST(FitScreenLayout, HoverTextsFillPlaceholdersAndDropStrayPercents) {
  std::array<int32_t, 10> integers{};
  std::array<double, 10> reals{};
  integers[0] = 3;
  integers[1] = 2;
  reals[0] = 1.5;
  // A real without a value leaves its place in the text empty, hence the two spaces before
  // "mol/L".
  reals[1] = NO_VALUE;
  EXPECT_EQ(StatusHoverText(6, integers, reals),
            "Conservation of mass failed for run 3. There are 2 components; component 1 concentration was  mol/L.\r\n"
            "Total component 1 in cell is 1.500000e+00");
  EXPECT_EQ(StatusHoverText(0, integers, reals), "No further information available");
  EXPECT_EQ(StatusHoverText(9, integers, reals), "No further information available");
}

TEST(FitScreenLayout, ImageNamesTakeALetterFromTheSecondImage) {
  EXPECT_EQ(ScreenImageName("/out/fit1.rpt", 1), "/out/fit1");
  // Letters run a to z, then A to Z, for images 2 to 53; image 54 starts the 52 letters over.
  EXPECT_EQ(ScreenImageName("/out/fit1.rpt", 2), "/out/fit1a");
  EXPECT_EQ(ScreenImageName("/out/fit1.rpt", 53), "/out/fit1Z");
  EXPECT_EQ(ScreenImageName("/out/fit1.rpt", 54), "/out/fit1a");
  EXPECT_EQ(ScreenImageName("", 3), "");
}

}  // namespace
