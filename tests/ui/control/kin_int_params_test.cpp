// The kinetic-integration page: method codes shown as radios and stored
// back (hidden radios included), and the boxes read back with their empties.
#include "ui/control/kin_int_params.h"

#include "core/data/values/core_capacities.h"
#include "tests/ui/preferences/page_test_support.h"

namespace brunvel {
namespace {

using testing::Child;

// Shows the kinetic-integration page filled from the shared preferences and checks what it reads
// back. Each test sets the preferences first, then calls Open, which loads the page before showing
// it in a sheet. Edits go through the radios and boxes, OnKillActive moves them into the page's
// data, and Store copies that data into a preference set. The sheet is held by the fixture, so
// that it outlives Open while the test goes on using the page.
class KinIntPageTest : public testing::PageTest {
 protected:
  CKinIntParams* Open() {
    auto* page = new CKinIntParams;
    page->Load(thePreferences);
    sheet_ = testing::SheetShown(page);
    return page;
  }
  static bool Checked(QWidget& page, int id) { return Child<QRadioButton>(page, id)->isChecked(); }
  std::unique_ptr<CPropertySheet> sheet_;
};

TEST_F(KinIntPageTest, MethodCodesShowAsRadiosAndHiddenChoicesSurvive) {
  PreferenceSet& p = thePreferences;
  p.initialEquilKinMeth[0] = 4;  // no analytic solution: SEulEx
  p.initialEquilKinMeth[1] = 1;  // analytic solution
  p.runEquilKinMeth[0] = 1;      // no radio in its row
  p.runEquilKinMeth[1] = 3;
  p.equilibFitEquilKinMeth[0] = 3;
  p.equilibFitEquilKinMeth[1] = 2;  // a hidden radio
  CKinIntParams* page = Open();
  EXPECT_TRUE(Checked(*page, CKinIntParams::kInitialNoAnalyticSEulExRadio));
  EXPECT_TRUE(Checked(*page, CKinIntParams::kInitialAnalyticRadio));
  EXPECT_TRUE(Checked(*page, CKinIntParams::kRunNRRadio));
  for (int id : {CKinIntParams::kRunNoAnalyticBulStRadio, CKinIntParams::kRunNoAnalyticSEulExRadio, CKinIntParams::kRunNoAnalyticNRRadio})
    EXPECT_FALSE(Checked(*page, id)) << id;
  EXPECT_TRUE(Checked(*page, CKinIntParams::kFitNoAnalyticNRRadio));
  EXPECT_TRUE(Checked(*page, CKinIntParams::kFitBulStRadio));
  EXPECT_FALSE(Child<QWidget>(*page, CKinIntParams::kFitBulStRadio)->isVisible());
  testing::Screenshot(*sheet_, "kin_int_params");

  // Nothing has been clicked yet, so all six codes must come back as they were. That includes the
  // 1 that checks no radio in its row and the 2 whose checked radio is not visible.
  ASSERT_TRUE(page->OnKillActive());
  EXPECT_EQ(page->data.methods[0], (std::array<int32_t, 2>{4, 1}));
  EXPECT_EQ(page->data.methods[1], (std::array<int32_t, 2>{1, 3}));
  EXPECT_EQ(page->data.methods[2], (std::array<int32_t, 2>{3, 2}));
  // One click changes only its own row: the second code of the last pair goes from 2 to 3, and the
  // first stays 3.
  Child<QRadioButton>(*page, CKinIntParams::kFitNRRadio)->click();
  ASSERT_TRUE(page->OnKillActive());
  EXPECT_EQ(page->data.methods[2], (std::array<int32_t, 2>{3, 3}));
  PreferenceSet stored = p;
  page->Store(stored);
  EXPECT_EQ(stored.equilibFitEquilKinMeth[1], 3);
  EXPECT_EQ(stored.initialEquilKinMeth[0], 4);
}

TEST_F(KinIntPageTest, BoxesReadBackWithTheirEmpties) {
  // Five thousand million is beyond a 32-bit integer, whose largest value is 2147483647, so the
  // step count must stay 64 bits wide on its way to the box.
  thePreferences.maxKIntSteps = 5000000000LL;
  CKinIntParams* page = Open();
  EXPECT_EQ(Child<QLineEdit>(*page, CKinIntParams::kMaxStepsEdit)->text(), "5000000000");
  // A fraction in the step count is cut off, not rounded: 12345.9 is read as 12345. The boxes
  // emptied next each have their own mark for empty: NO_VALUE for the accuracy, -1 for the step
  // halvings and, further down, 0 for the step count.
  Child<QLineEdit>(*page, CKinIntParams::kMaxStepsEdit)->setText("12345.9");
  Child<QLineEdit>(*page, CKinIntParams::kAccuracyEdit)->clear();
  Child<QLineEdit>(*page, CKinIntParams::kStepHalvingsEdit)->clear();
  Child<QLineEdit>(*page, CKinIntParams::kReverseRateEdit)->setText("0.5");
  ASSERT_TRUE(page->OnKillActive());
  EXPECT_EQ(page->data.maxKIntSteps, 12345);
  EXPECT_EQ(page->data.kIntAccuracy, NO_VALUE);
  EXPECT_EQ(page->data.stepSizeHalved, -1);
  EXPECT_EQ(page->data.krEquilibrium, 0.5);
  Child<QLineEdit>(*page, CKinIntParams::kMaxStepsEdit)->clear();
  ASSERT_TRUE(page->OnKillActive());
  EXPECT_EQ(page->data.maxKIntSteps, 0);
}

}  // namespace
}  // namespace brunvel
