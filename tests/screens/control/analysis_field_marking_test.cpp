// Fit marking of the analysis page's fields: right clicks by field kind and
// Shift over each state, the meniscus and base questions, limits, colours and
// chain groups.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "screens/control/analysis_field_marking.h"

namespace brunvel {
namespace {

struct Asker {
  bool answer = true;
  std::vector<std::string> asked;
  YesNoAsk Ask() {
    return [this](const std::string& text) {
      asked.push_back(text);
      return answer;
    };
  }
};

class FieldMarkingTest : public ::testing::Test {
 protected:
  FieldMarkingTest() : c_(std::make_unique<ControlFileRecord>()) { c().cellFile[2].baseName = "run"; }
  ControlFileRecord& c() { return *c_; }
  std::unique_ptr<ControlFileRecord> c_;
  Asker asker_;
};

TEST_F(FieldMarkingTest, LoadingConcentrationAndYOffsetStates) {
  // Shift frees log form on a fitted loading concentration, a plain click holds it and drops log.
  FieldMarkChange change = AnalysisFieldRightClick(c(), AnalysisField::kLoadConc, 2, 1, true, 0, asker_.Ask());
  EXPECT_TRUE(c().loadConcLog[2][1]);
  EXPECT_EQ(change.refreshKind, 18);
  EXPECT_EQ(change.font, FieldFont::kLog);
  change = AnalysisFieldRightClick(c(), AnalysisField::kLoadConc, 2, 1, false, 0, asker_.Ask());
  EXPECT_TRUE(c().loadConcHeld[2][1]);
  EXPECT_FALSE(c().loadConcLog[2][1]);
  EXPECT_EQ(change.font, FieldFont::kHeld);
  // Shift on a held loading concentration frees it like a plain click.
  change = AnalysisFieldRightClick(c(), AnalysisField::kLoadConc, 2, 1, true, 0, asker_.Ask());
  EXPECT_FALSE(c().loadConcHeld[2][1]);
  EXPECT_EQ(change.refreshKind, 19);
  EXPECT_EQ(change.font, FieldFont::kFit);
  // A locked loading concentration ignores clicks.
  c().loadConcReadOnly[2][1] = true;
  EXPECT_FALSE(AnalysisFieldRightClick(c(), AnalysisField::kLoadConc, 2, 1, false, 0, asker_.Ask()).toggled);

  // The y offset keeps its log form while held and is log again when freed.
  AnalysisFieldRightClick(c(), AnalysisField::kYOffset, 2, 0, true, 0, asker_.Ask());
  EXPECT_TRUE(c().yOffsetLog[2]);
  change = AnalysisFieldRightClick(c(), AnalysisField::kYOffset, 2, 0, false, 0, asker_.Ask());
  EXPECT_TRUE(c().yOffsetHeld[2]);
  EXPECT_TRUE(c().yOffsetLog[2]);
  EXPECT_EQ(change.font, FieldFont::kLog);
  // Shift on a held y offset does nothing.
  EXPECT_FALSE(AnalysisFieldRightClick(c(), AnalysisField::kYOffset, 2, 0, true, 0, asker_.Ask()).toggled);
  AnalysisFieldRightClick(c(), AnalysisField::kYOffset, 2, 0, false, 0, asker_.Ask());
  EXPECT_FALSE(c().yOffsetHeld[2]);
  EXPECT_TRUE(c().yOffsetLog[2]);
}

TEST_F(FieldMarkingTest, MeniscusAndBaseQuestions) {
  // A preprocessor meniscus of 5.9: Yes allows fitting with limits 5.85 .. 5.95, left fitted.
  c().meniscusReadOnly[2] = true;
  FieldMarkChange change = AnalysisFieldRightClick(c(), AnalysisField::kMeniscus, 2, 0, false, 5.9f, asker_.Ask());
  ASSERT_EQ(asker_.asked.size(), 1u);
  EXPECT_EQ(asker_.asked[0], "Do you want to allow fitting of meniscus in run 3?");
  EXPECT_NEAR(c().meniscusLo[2], 5.85, 1e-6);
  EXPECT_NEAR(c().meniscusHi[2], 5.95, 1e-6);
  EXPECT_FALSE(c().meniscusHeld[2]);
  EXPECT_TRUE(c().meniscusGiven[2]);
  EXPECT_FALSE(c().meniscusReadOnly[2]);
  EXPECT_EQ(change.readOnly, false);

  // A base of 7.2 gives 7.15 .. 7.25.
  c().baseReadOnly[2] = true;
  AnalysisFieldRightClick(c(), AnalysisField::kBase, 2, 0, false, 7.2f, asker_.Ask());
  EXPECT_NEAR(c().baseLo[2], 7.15, 1e-6);
  EXPECT_NEAR(c().baseHi[2], 7.25, 1e-6);

  // Shift + Yes goes back to the preprocessor's value: held, read-only, no limits.
  change = AnalysisFieldRightClick(c(), AnalysisField::kBase, 2, 0, true, 7.2f, asker_.Ask());
  EXPECT_EQ(asker_.asked.back(),
            "Do you want to use cell base values from the preprocessor, and NOT allow fitting, in run 3?");
  EXPECT_EQ(c().base[2], NO_VALUE);
  EXPECT_EQ(c().baseLo[2], NO_VALUE);
  EXPECT_TRUE(c().baseHeld[2]);
  EXPECT_TRUE(c().baseReadOnly[2]);
  EXPECT_FALSE(c().baseGiven[2]);
  EXPECT_EQ(change.text, "7.200000");

  // No to either question changes nothing.
  asker_.answer = false;
  const std::unique_ptr<ControlFileRecord> before = std::make_unique<ControlFileRecord>(c());
  EXPECT_FALSE(AnalysisFieldRightClick(c(), AnalysisField::kBase, 2, 0, false, 7.2f, asker_.Ask()).toggled);
  EXPECT_FALSE(AnalysisFieldRightClick(c(), AnalysisField::kMeniscus, 2, 0, true, 5.9f, asker_.Ask()).toggled);
  EXPECT_EQ(c().baseHeld, before->baseHeld);
  EXPECT_EQ(c().meniscusLo, before->meniscusLo);
  EXPECT_EQ(c().meniscusGiven, before->meniscusGiven);

  // A fitted own value toggles held without a question; a row without a file ignores clicks.
  const size_t asked = asker_.asked.size();
  AnalysisFieldRightClick(c(), AnalysisField::kMeniscus, 2, 0, false, 5.9f, asker_.Ask());
  EXPECT_TRUE(c().meniscusHeld[2]);
  EXPECT_EQ(asker_.asked.size(), asked);
  EXPECT_FALSE(AnalysisFieldRightClick(c(), AnalysisField::kMeniscus, 5, 0, false, 5.9f, asker_.Ask()).toggled);
}

TEST(FieldLimits, FillAndApply) {
  LimitsDialogFill fill = LimitsDialogFillFor("Meniscus in cell 1", 5.85, NO_VALUE, 0.0, 0.95);
  EXPECT_EQ(fill.low, "5.85");
  EXPECT_EQ(fill.high, "");
  EXPECT_FALSE(fill.fStatistics);
  EXPECT_EQ(fill.level, 0.95);
  EXPECT_EQ(fill.levelText, "");
  fill = LimitsDialogFillFor("", 1, 2, 0.68, 0.95);
  EXPECT_TRUE(fill.fStatistics);
  EXPECT_EQ(fill.levelText, "0.68");

  double lo = 1, hi = 2, level = 0.68;
  // A new level alone is no change; an emptied limit is NO_VALUE.
  EXPECT_FALSE(LimitsDialogApply("1", "2", true, "0.9", lo, hi, level));
  EXPECT_EQ(level, 0.9);
  EXPECT_TRUE(LimitsDialogApply("1", "", false, "0.9", lo, hi, level));
  EXPECT_EQ(hi, NO_VALUE);
  EXPECT_EQ(level, 0.0);

  EXPECT_EQ(AnalysisFieldLimitsCaption(AnalysisField::kLoadConc, 2, 1, 3, 1),
            "Load conc ratio (mol/L) of component 2 in cell 3");
  EXPECT_EQ(AnalysisFieldLimitsCaption(AnalysisField::kLoadConc, 0, 0, 0, 0), "Load conc (g/L) of component 1 in cell 1");
  EXPECT_EQ(AnalysisFieldLimitsCaption(AnalysisField::kYOffset, 4, 0, 0, 0), "y offset in cell 5");
}

TEST(FieldColoursByState, TableOfStates) {
  const struct {
    bool locked, held, log, bestFit;
    int32_t background, text;
  } cases[] = {
      {true, true, true, true, kLockedColour, -1},
      {false, true, false, false, kHeldColour, -1},
      {false, false, false, false, kFittedColour, -1},
      {false, false, true, false, kFittedColour, kLogTextColour},
      {false, false, true, true, kFittedColour, kBestFitTextColour},
      {false, true, false, true, kHeldColour, kBestFitTextColour},
  };
  for (const auto& t : cases) {
    const FieldColours colours = AnalysisFieldColours(t.locked, t.held, t.log, t.bestFit);
    EXPECT_EQ(colours.background, t.background);
    EXPECT_EQ(colours.text, t.text);
  }
  EXPECT_EQ(FieldFitFont(true, true), FieldFont::kLog);
  EXPECT_EQ(FieldFitFont(true, false), FieldFont::kHeld);
  EXPECT_EQ(FieldFitFont(false, false), FieldFont::kFit);
}

TEST(ChainGroups, RunsOneCellShareAColour) {
  // Runs 1-3 one cell, run 4 alone, runs 5-6 one cell.
  std::array<int32_t, 32> master;
  master.fill(-1);
  master[1] = master[2] = 0;
  master[5] = 4;
  for (int cell : {0, 1, 2}) EXPECT_EQ(RowNumberColour(master, cell), kChainGroupColours[0]) << cell;
  EXPECT_EQ(RowNumberColour(master, 3), std::nullopt);
  for (int cell : {4, 5}) EXPECT_EQ(RowNumberColour(master, cell), kChainGroupColours[1]) << cell;
  EXPECT_EQ(RowNumberColour(master, 6), std::nullopt);
  // Two chains back to back are two groups.
  master[6] = -1;
  master[7] = 6;
  EXPECT_EQ(ChainGroupOf(master, 6), 2);
}

}  // namespace
}  // namespace brunvel
