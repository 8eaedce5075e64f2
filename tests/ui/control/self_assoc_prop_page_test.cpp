// The self-association page offscreen: what it shows, the checks that keep
// the user on it, the method only for isodesmic models, the control screen's
// sheet that stores only the pages shown, and the preferences' page.
#include "ui/control/self_assoc_prop_page.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>

#include "screens/control/control_screen_model.h"
#include "tests/ui/preferences/page_test_support.h"

namespace brunvel {
namespace {

using namespace testing;

// Exercises the page alone, inside the control screen's sheet and as a preferences page. In each
// case the boxes are filled from a set of values, and OnKillActive checks them and writes them
// back only if all are acceptable. Coefficients are fractions shown in pairs of boxes, numerator
// then denominator, so coefficient i has its boxes at kCoefficientFirst + 2i and the one after.
// For the sheet, SelfAssociationEdit carries the pages' values to the record on OK; for the
// preferences, Load and Store do so.
class SelfAssocPropPageTest : public PageTest {
 protected:
  // Builds a page with known values for a given model code, which decides whether the method can
  // be chosen. The data is set before the page is shown, because the boxes are filled from it.
  static CSelfAssocPropPage* NewPage(int32_t modelCode) {
    auto* page = new CSelfAssocPropPage("Rxn 1");
    page->data.reactionName = "A + An = An+1";
    page->data.modelCode = modelCode;
    PreferenceValues& values = page->settings();
    // A count of -1 means that none is set, and its box is shown empty.
    values.maxNMers = -1;
    values.polyMeth = 2;
    // The fractions cover different ways of showing a coefficient: 1/3 takes both boxes, 7/1000 is
    // shown as 0.007 with an empty denominator, and -1/10 has a negative numerator.
    const FRACTION coefficients[4] = {{1, 3}, {7, 1000}, {-1, 10}, {0, 1}};
    std::copy(std::begin(coefficients), std::end(coefficients), std::begin(values.expCoeffsS));
    return page;
  }
  static void Type(CPropertyPage& page, int id, const char* text) { Child<QLineEdit>(page, id)->setText(text); }
};

TEST_F(SelfAssocPropPageTest, ShowsTheReactionAndChecksWhatIsTyped) {
  CSelfAssocPropPage* page = NewPage(9);
  auto sheet = SheetShown(page);
  Settle();
  Screenshot(*sheet, "self_assoc_prop_page");
  QLabel* heading = Child<QLabel>(*page, CSelfAssocPropPage::kHeading);
  EXPECT_EQ(heading->text(), "A + An = An+1");
  EXPECT_TRUE(heading->font().bold());
  EXPECT_EQ(Child<QLineEdit>(*page, CSelfAssocPropPage::kMaxNMersEdit)->text(), "");
  EXPECT_EQ(Child<QLineEdit>(*page, CSelfAssocPropPage::kCoefficientFirst)->text(), "1");
  EXPECT_EQ(Child<QLineEdit>(*page, CSelfAssocPropPage::kCoefficientFirst + 1)->text(), "3");
  EXPECT_EQ(Child<QLineEdit>(*page, CSelfAssocPropPage::kCoefficientFirst + 2)->text(), "0.007");
  EXPECT_EQ(Child<QLineEdit>(*page, CSelfAssocPropPage::kCoefficientFirst + 3)->text(), "");
  EXPECT_EQ(Child<QLineEdit>(*page, CSelfAssocPropPage::kCoefficientFirst + 4)->text(), "-1");
  // Method codes start at 1 and radios at an offset of 0, so the stored 2 checks the radio at
  // kMethodFirst + 1.
  EXPECT_TRUE(Child<QRadioButton>(*page, CSelfAssocPropPage::kMethodFirst + 1)->isChecked());
  EXPECT_TRUE(Child<QGroupBox>(*page, CSelfAssocPropPage::kMethodGroup)->isEnabled());

  // Each attempt to leave stops at one fault, and the boxes are mended one by one so that the next
  // check is reached. The count is checked before the coefficients: empty, then 1001, just above
  // the limit of 1000, then an empty numerator for a2 and a zero denominator for a3. The message
  // list below relies on this order.
  EXPECT_FALSE(page->OnKillActive()) << "no maximum n-mer count";
  Type(*page, CSelfAssocPropPage::kMaxNMersEdit, "1001");
  EXPECT_FALSE(page->OnKillActive());
  Type(*page, CSelfAssocPropPage::kMaxNMersEdit, "250");
  Type(*page, CSelfAssocPropPage::kCoefficientFirst + 4, "");
  EXPECT_FALSE(page->OnKillActive());
  Type(*page, CSelfAssocPropPage::kCoefficientFirst + 4, "2.3");
  Type(*page, CSelfAssocPropPage::kCoefficientFirst + 6, "6");
  Type(*page, CSelfAssocPropPage::kCoefficientFirst + 7, "0");
  EXPECT_FALSE(page->OnKillActive());
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{
                                "Maximum number of n-mers is required", "Maximum number of n-mers must be 10 - 1000",
                                "A value for the coefficient a2 is required (it can be 0)",
                                "The denominator for the coefficient a3 must be a non-zero integer"}));
  EXPECT_EQ(page->settings().maxNMers, -1) << "a refused page stores nothing";

  // The fraction 6/-4 is stored reduced, with the sign moved to the numerator: -3/2. A decimal is
  // turned into a fraction in the same way, so the 2.3 typed for a2 becomes 23/10.
  Type(*page, CSelfAssocPropPage::kCoefficientFirst + 7, "-4");
  // The radio at offset 2 is stored as method 3.
  Child<QRadioButton>(*page, CSelfAssocPropPage::kMethodFirst + 2)->setChecked(true);
  ASSERT_TRUE(page->OnKillActive());
  EXPECT_EQ(page->settings().maxNMers, 250);
  EXPECT_EQ(page->settings().polyMeth, 3);
  EXPECT_EQ(page->settings().expCoeffsS[1].NUMERATOR, 7);
  EXPECT_EQ(page->settings().expCoeffsS[1].DENOMINATOR, 1000) << "0.007 shown is 7/1000 again";
  EXPECT_EQ(page->settings().expCoeffsS[2].NUMERATOR, 23);
  EXPECT_EQ(page->settings().expCoeffsS[2].DENOMINATOR, 10);
  EXPECT_EQ(page->settings().expCoeffsS[3].NUMERATOR, -3);
  EXPECT_EQ(page->settings().expCoeffsS[3].DENOMINATOR, 2);
}

TEST_F(SelfAssocPropPageTest, OtherModelsKeepTheirMethod) {
  // With model code 1, unlike 9 in the test before, the method group is disabled. Leaving the page
  // must still write back the stored method 2 and not clear it.
  CSelfAssocPropPage* page = NewPage(1);
  auto sheet = SheetShown(page);
  EXPECT_FALSE(Child<QGroupBox>(*page, CSelfAssocPropPage::kMethodGroup)->isEnabled());
  Type(*page, CSelfAssocPropPage::kMaxNMersEdit, "100");
  ASSERT_TRUE(page->OnKillActive());
  EXPECT_EQ(page->settings().polyMeth, 2);
}

TEST_F(SelfAssocPropPageTest, TheScreensSheetStoresOnlyThePagesShown) {
  ControlScreenModel screen;
  ModelRecord& model = screen.currentModel();
  model.reactionCount = 3;
  model.reactionNames = {};
  model.reactionNames[0] = "first";
  model.reactionNames[2] = "third";
  model.selfAssociationCount = 2;
  // The two self-associations belong to reactions 0 and 2. Tabs count reactions from 1 and skip
  // the one between, so they read Rxn 1 and Rxn 3.
  model.selfAssociationReaction = {0, 2};
  model.analyticSolution[0] = 10;
  ControlFileRecord& record = screen.record();
  // The different counts and the 1/4 below let the checks tell an untouched second entry from one
  // overwritten by the first page's values.
  record.selfAssociation[0].maxNMers = 50;
  record.selfAssociation[1].maxNMers = 60;
  record.selfAssociation[1].expCoeffsS[0] = {1, 4};

  WhenShown<CPropertySheet>([](CPropertySheet& sheet) {
    ASSERT_EQ(sheet.PageCount(), 2);
    EXPECT_EQ(sheet.tabs()->tabText(0), "Rxn 1");
    EXPECT_EQ(sheet.tabs()->tabText(1), "Rxn 3");
    Screenshot(sheet, "self_assoc_prop_sheet");
    // Only the first page is edited, and the second tab is never opened before OK. The 0.5 arrives
    // in the record as 1/2.
    Child<QLineEdit>(*sheet.Page(0), CSelfAssocPropPage::kMaxNMersEdit)->setText("500");
    Child<QLineEdit>(*sheet.Page(0), CSelfAssocPropPage::kCoefficientFirst)->setText("0.5");
    ClickOk(sheet);
  });
  EXPECT_TRUE(SelfAssociationEdit(screen, nullptr));
  EXPECT_EQ(record.selfAssociation[0].maxNMers, 500);
  EXPECT_EQ(record.selfAssociation[0].expCoeffsS[0].NUMERATOR, 1);
  EXPECT_EQ(record.selfAssociation[0].expCoeffsS[0].DENOMINATOR, 2);
  EXPECT_EQ(record.selfAssociation[1].maxNMers, 60) << "the page never shown keeps its reaction's values";
  EXPECT_EQ(record.selfAssociation[1].expCoeffsS[0].DENOMINATOR, 4);

  WhenShown<CPropertySheet>([](CPropertySheet& sheet) {
    // The 20 is within the accepted 10 to 1000, so it is Cancel and not a failed check that keeps
    // the 500 from the first run.
    Child<QLineEdit>(*sheet.Page(0), CSelfAssocPropPage::kMaxNMersEdit)->setText("20");
    ClickCancel(sheet);
  });
  EXPECT_FALSE(SelfAssociationEdit(screen, nullptr));
  EXPECT_EQ(record.selfAssociation[0].maxNMers, 500);
}

TEST_F(SelfAssocPropPageTest, ThePreferencesPageEditsTheDefaults) {
  PreferenceSet& p = thePreferences;
  p.maxNMers = 123;
  p.polyMeth = 1;
  p.expCoeffsS[1] = {2, 3};
  CSelfAssocPropPage* page = SelfAssociationPreferencePage();
  // Load has to come before the page is shown, and OnKillActive before Store, which would
  // otherwise pass on the values as loaded.
  page->Load(p);
  auto sheet = SheetShown(page);
  EXPECT_EQ(page->caption(), "Indefinite self-association");
  EXPECT_EQ(Child<QLineEdit>(*page, CSelfAssocPropPage::kMaxNMersEdit)->text(), "123");
  EXPECT_EQ(Child<QLineEdit>(*page, CSelfAssocPropPage::kCoefficientFirst + 3)->text(), "3");
  ASSERT_TRUE(Child<QGroupBox>(*page, CSelfAssocPropPage::kMethodGroup)->isEnabled()) << "no model restricts the default method";
  Child<QRadioButton>(*page, CSelfAssocPropPage::kMethodFirst + 2)->setChecked(true);
  // Box 6 is the numerator of the last coefficient, so 1.5 is stored as 3/2 in expCoeffsS[3]. The
  // 2/3 in expCoeffsS[1] is not touched and must keep its denominator of 3.
  Child<QLineEdit>(*page, CSelfAssocPropPage::kCoefficientFirst + 6)->setText("1.5");
  ASSERT_TRUE(page->OnKillActive());
  page->Store(p);
  EXPECT_EQ(p.polyMeth, 3);
  EXPECT_EQ(p.expCoeffsS[3].NUMERATOR, 3);
  EXPECT_EQ(p.expCoeffsS[3].DENOMINATOR, 2);
  EXPECT_EQ(p.expCoeffsS[1].DENOMINATOR, 3);
}

}  // namespace
}  // namespace brunvel
