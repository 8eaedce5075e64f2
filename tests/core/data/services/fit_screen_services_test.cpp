/*
 * Checks how the fit hands its texts, points, sizes and styles to the screen through the entries
 * of progressServices(). A test installs lambdas as entries, calls a posting function and examines
 * what arrives. Posted records travel in a unique_ptr, so the receiver owns them and the caller
 * may reuse its buffers at once. Sizing instead returns the entry's answer to the caller, or 0
 * when there is none. The curve styles need no entry and are computed from the index alone.
 */
#include "core/data/services/fit_screen_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data/records/fit_screen_style.h"
#include "core/data/services/progress_services.h"
#include "tests/support/scoped_table.h"

namespace {

using namespace brunvel;

class FitScreenServicesTest : public ::testing::Test {
 protected:
  brunvel::testing::ScopedTable<ProgressServices> scoped_{progressServices()};
};

TEST_F(FitScreenServicesTest, PostedRecordsOwnCopiesAndCutTheirTexts) {
  std::unique_ptr<FStatLineRecord> line;
  std::unique_ptr<FStatTextRecord> caption;
  std::unique_ptr<FStatPointsRecord> points;
  progressServices().fstatLinePost = [&](std::unique_ptr<FStatLineRecord> r) { line = std::move(r); };
  progressServices().fstatTextPost = [&](std::unique_ptr<FStatTextRecord> r) { caption = std::move(r); };
  progressServices().fstatPointsPost = [&](std::unique_ptr<FStatPointsRecord> r) { points = std::move(r); };

  // One character more than the label keeps: 19 remain, so the final "e" is lost.
  std::string label = "F to match, and more";  // 20 characters
  FStatParamStatusPost(1, 2.5, 0xFF, 2, label.data(), static_cast<int32_t>(label.size()));
  label.assign(label.size(), '#');  // the caller's text may change once posted
  ASSERT_TRUE(line);
  EXPECT_EQ(line->label, "F to match, and mor");
  EXPECT_EQ(line->kind, 1);
  EXPECT_EQ(line->value, 2.5);

  const std::string text(150, 'c');
  FStatStatusTextPost(text.data(), 150);
  ASSERT_TRUE(caption);
  EXPECT_EQ(caption->text.size(), 100u);

  std::vector<double> x{1, 2}, y{3, 4};
  FStatPointsPost(2, x.data(), y.data(), 7);
  x[0] = 99;
  ASSERT_TRUE(points);
  EXPECT_EQ(points->x, (std::vector<double>{1, 2}));
  EXPECT_EQ(points->colour, 7);
}

TEST_F(FitScreenServicesTest, WithNoEntryPostsAreDroppedAndSizingAnswersZero) {
  const double x[] = {1.0};
  FStatCurvePost(1, x, x);  // the record is freed: a leak checker would say otherwise
  FitDriverSyncPost();
  const double observed[4] = {};
  EXPECT_EQ(FitDataSizesSet(observed, observed, 2, 1, 2), 0);
  // The registration holds the caller's pointer, not a copy, so the array must outlive any use of
  // it.
  EXPECT_EQ(FitRunDataRegistered.observed, observed);
  EXPECT_EQ(FitRunDataRegistered.wavelengthsPerScan, 2);
}

TEST_F(FitScreenServicesTest, SizingWaitsForTheWindowsAnswerAndTheStyleGoesAsACopy) {
  progressServices().fitDataSized = [] { return 5; };
  EXPECT_EQ(FitDataSizesSet(nullptr, nullptr, 0, 0, 0), 5);
  FitScreenStyleRecord handed;
  progressServices().fitScreenStyleSet = [&](const FitScreenStyleRecord& style) { handed = style; };
  FitScreenStyleCore.maxRunsToPlot = 3;
  FitScreenStyleSet();
  EXPECT_EQ(handed.maxRunsToPlot, 3);
  // The core style is global; resetting it keeps the 3 from later tests.
  FitScreenStyleCore = FitScreenStyleRecord{};
}

// The remainder by 11 picks the colour and the quotient the dash style: 21 gives colour 10 and
// style 1. Quotient 5 is back at style 0, as 55 and 60 show.
TEST(CalcCurveStyle, ColoursCycleByElevenAndDashesByTheQuotient) {
  const struct {
    int32_t index, colour, style;
  } cases[] = {
      {0, 0x000000, 0},  {1, 0x0000FF, 0},  {12, 0x0000FF, 1}, {21, 0x8080FF, 1},
      {60, 0x004080, 0}, {44, 0x000000, 4}, {55, 0x000000, 0}, {4, 0x4080FF, 0}, {11, 0x000000, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    int32_t colour = -1, style = -1, width = -1;
    CalcCurveStyleSet(c.index, colour, style, width);
    EXPECT_EQ(colour, c.colour);
    EXPECT_EQ(style, c.style);
    EXPECT_EQ(width, 1);
    int32_t colour2 = -1, style2 = -1, width2 = -1;
    CurveStyleGet(c.index, colour2, style2, width2);
    EXPECT_EQ(colour2, colour);
    EXPECT_EQ(style2, style);
  }
}

}  // namespace
