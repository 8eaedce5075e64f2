// The Quorbin dialog's widget-free rules: preference digits to buttons, box
// reading, and the result state behind the save question.
#include "screens/shell/quorbin_dialog_model.h"

#include <gtest/gtest.h>

#include "core/data/records/core_capacities.h"

namespace brunvel {
namespace {

TEST(QuorbinDialogModel, PreferenceDigitsLatchTheButtonsFromTheLeft) {
  using Six = std::array<bool, 6>;
  const struct {
    int32_t value;
    Six on;  // w, n, Y1, Y2, z, z+1
  } cases[] = {
      {110010, {true, true, false, false, true, false}},   // the default: w, n, z
      {1, {false, false, false, false, false, true}},      // only z+1
      {7110010, {true, true, false, false, true, false}},  // only the last six digits count
      {0, {}},
      {999999, {true, true, true, true, true, true}},
  };
  for (const auto& c : cases) EXPECT_EQ(QuorbinButtonDigits<6>(c.value), c.on) << c.value;
  // The default of plot 3: Hy, z and w.
  EXPECT_EQ(QuorbinButtonDigits<4>(1110), (std::array<bool, 4>{true, true, true, false}));
  EXPECT_EQ(QuorbinButtonMask(QuorbinButtonDigits<6>(110010)), 1 | 2 | 16);
}

TEST(QuorbinDialogModel, BoxesReadTheirLeadingNumbers) {
  QuorbinBoxTexts texts;
  texts.points = "17 points";
  texts.nMer = "x";
  texts.y0 = "0.05abc";
  texts.sigma1 = "";
  texts.range = " 0.4";
  texts.max12 = "[none]";
  texts.cScale = "";
  QuorbinBoxValues v = QuorbinBoxesRead(texts);
  EXPECT_EQ(v.points, 17);
  EXPECT_EQ(v.nMer, 0);
  EXPECT_TRUE(v.y0Given);
  EXPECT_DOUBLE_EQ(v.y0, 0.05);
  EXPECT_FALSE(v.sigma1Given);
  EXPECT_DOUBLE_EQ(v.range, 0.4);
  EXPECT_EQ(v.max12, 0.0);
  EXPECT_EQ(v.cScale, NO_VALUE);
  texts.cScale = "[none]";
  texts.y0 = "abc";
  texts.sigma1 = "2";
  v = QuorbinBoxesRead(texts);
  EXPECT_EQ(v.cScale, NO_VALUE);
  EXPECT_TRUE(v.y0Given);
  EXPECT_EQ(v.y0, 0.0);
  EXPECT_TRUE(v.sigma1Given);
  EXPECT_EQ(v.sigma1, 2.0);
  texts.cScale = "3.29";
  EXPECT_DOUBLE_EQ(QuorbinBoxesRead(texts).cScale, 3.29);
}

TEST(QuorbinDialogModel, ResultStateDecidesTheSaveQuestion) {
  QuorbinResultState state;
  EXPECT_FALSE(state.LeavingAsks());
  state.AnalysisEnded(true, false);  // a message: nothing changes
  EXPECT_FALSE(state.exists());
  state.AnalysisEnded(false, false);
  EXPECT_TRUE(state.LeavingAsks());
  state.AnalysisEnded(false, true);
  EXPECT_TRUE(state.exists());
  EXPECT_FALSE(state.LeavingAsks());
  state.AnalysisEnded(true, false);
  EXPECT_TRUE(state.saved());
  state.AnalysisEnded(false, false);  // a redraw after saving is unsaved again
  EXPECT_TRUE(state.LeavingAsks());
  state.ExperimentChanged();
  EXPECT_FALSE(state.exists());
  EXPECT_FALSE(state.saved());
  EXPECT_FALSE(state.LeavingAsks());
}

}  // namespace
}  // namespace brunvel
