// The Claverie page: typing fractions and densities with the point counts
// following, the compaction message on leaving, and what each owner sees.
#include "ui/control/clav_params.h"

#include "core/data/values/core_capacities.h"
#include "tests/ui/preferences/page_test_support.h"

namespace brunvel {
namespace {

using testing::Child;

// Opens the page in a property sheet, types into its boxes and checks both the boxes and the
// page's data. Open builds a fresh page with 1000 points in all, either as the preferences show it
// or as the control screen does. Typing recounts the points at once, while OnKillActive tidies the
// regions as the page is left. The preferences test goes one step further and has Store write the
// page into a preference set.
class ClavPageTest : public testing::PageTest {
 protected:
  // The page gets its data, point total and mode before the sheet shows it. Calling this again
  // replaces the sheet held in sheet_ and destroys the former one, so finish with an earlier page
  // first.
  CClavParams* Open(bool preferences) {
    auto* page = new CClavParams;
    page->data = ClaverieParams{};
    page->totalPoints = 1000;
    page->preferenceUse = preferences;
    page->baseConcEdit = [] {};
    sheet_ = testing::SheetShown(page);
    return page;
  }
  // QLineEdit::setText does not emit textEdited, so the signal is sent by hand to look like a
  // user's typing.
  static void Type(QWidget& page, int id, const char* text) {
    auto* box = Child<QLineEdit>(page, id);
    box->setText(text);
    Q_EMIT box->textEdited(box->text());
  }
  static QString Text(QWidget& page, int id) { return Child<QLineEdit>(page, id)->text(); }
  std::unique_ptr<CPropertySheet> sheet_;
};

TEST_F(ClavPageTest, TypedFractionsAndDensitiesMoveRegionOneAndRecountThePoints) {
  CClavParams* page = Open(false);
  EXPECT_EQ(Text(*page, CClavParams::kPointsFirst), "999");
  Type(*page, CClavParams::kFractionFirst + 1, "0.5");
  EXPECT_EQ(Text(*page, CClavParams::kFractionFirst), "0.5");
  // The 999 intervals between 1000 points are shared by fraction times density: 0.5 * 1 against
  // 0.5 * 4, so 999 * 0.5 / 2.5 = 199.8 gives 200 and the other 799.
  Type(*page, CClavParams::kDensityFirst + 1, "4");
  EXPECT_EQ(Text(*page, CClavParams::kPointsFirst), "200");
  EXPECT_EQ(Text(*page, CClavParams::kPointsFirst + 1), "799");
  testing::Screenshot(*sheet_, "clav_params");

  Type(*page, CClavParams::kFractionFirst + 2, "0.8");
  EXPECT_EQ(Text(*page, CClavParams::kFractionFirst + 2), "0.5");  // only what region 1 had
  EXPECT_EQ(Text(*page, CClavParams::kFractionFirst), "0");
  Type(*page, CClavParams::kDensityFirst + 1, "x");
  EXPECT_EQ(Text(*page, CClavParams::kDensityFirst + 1), "4");  // refused: the previous density again
  EXPECT_EQ(page->data.gridDens[1], 4);
}

TEST_F(ClavPageTest, LeavingCompactsTheRegionsWithItsMessage) {
  CClavParams* page = Open(false);
  Type(*page, CClavParams::kFractionFirst + 1, "0.5");
  // Densities 2 and 3 leave no region at 1, which brings up the message on leaving. Region 1 is
  // then set to 1 and region 2 keeps its 3, with no rescaling to 1.5.
  Type(*page, CClavParams::kDensityFirst, "2");
  Type(*page, CClavParams::kDensityFirst + 1, "3");
  ASSERT_TRUE(page->OnKillActive());
  ASSERT_EQ(MessageTexts().size(), 1u);
  EXPECT_EQ(MessageTexts()[0], "One of the densities must be 1; others are relative to that\n\nMaking region 1 density = 1");
  EXPECT_EQ(page->data.gridDens[0], 1);
  EXPECT_EQ(page->data.gridDens[1], 3);
  EXPECT_EQ(Text(*page, CClavParams::kDensityFirst), "1");

  Type(*page, CClavParams::kFractionFirst + 2, "0.2");  // region 3 without a density is dropped on leaving
  ASSERT_TRUE(page->OnKillActive());
  EXPECT_EQ(page->data.nSpacings, 2);
  EXPECT_EQ(Text(*page, CClavParams::kFractionFirst + 2), "");
}

TEST_F(ClavPageTest, PreferencesEditTheDefaultPointsAndTheControlScreenTheCounts) {
  CClavParams* preferences = Open(true);
  EXPECT_TRUE(Child<QWidget>(*preferences, CClavParams::kSimulateVelocityPointsEdit)->isVisible());
  EXPECT_FALSE(Child<QWidget>(*preferences, CClavParams::kFitEquilibriumPointsEdit)->isVisible());
  EXPECT_FALSE(Child<QWidget>(*preferences, CClavParams::kPointsFirst)->isVisible());
  EXPECT_FALSE(Child<QWidget>(*preferences, CClavParams::kBaseConcButton)->isVisible());
  Child<QLineEdit>(*preferences, CClavParams::kSimulateVelocityPointsEdit)->setText("2000");
  ASSERT_TRUE(preferences->OnKillActive());
  // Store writes into a copy, so the shared preferences stay as they were for other tests.
  PreferenceSet stored = thePreferences;
  preferences->Store(stored);
  EXPECT_EQ(stored.claverie.nPointsDefSimSV, 2000);

  CClavParams* control = Open(false);
  EXPECT_FALSE(Child<QWidget>(*control, CClavParams::kSimulateVelocityPointsEdit)->isVisible());
  EXPECT_TRUE(Child<QWidget>(*control, CClavParams::kPointsFirst)->isVisible());
  EXPECT_TRUE(Child<QWidget>(*control, CClavParams::kBaseConcButton)->isVisible());
}

}  // namespace
}  // namespace brunvel
