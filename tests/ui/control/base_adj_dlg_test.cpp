// The near-base dialog offscreen: unset counts show empty and stay unset, an
// emptied limit is unset, the developer pane only in developer mode, and the
// caller's record changes only on OK.
#include "ui/control/base_adj_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "config/preference_set.h"
#include "tests/support/gui/window_test_kit.h"
#include "util/value_text_formats.h"

namespace brunvel {
namespace {

using namespace testing;

// Drives the dialog of BaseAdjEdit through its controls and then looks at the record the call was
// given. WhenShown takes a handler first, because BaseAdjEdit returns after the handler has
// pressed OK or Cancel, with true or false to match. Checks inside the handler cover what the
// boxes show, and those after the call cover what reached the record. The developer mode
// preference is shared between tests, so the fixture clears it after each one.
class BaseAdjDlgTest : public ::testing::Test {
 protected:
  // Without this, developer mode set by one test would carry into the next, and the check that the
  // developer pane is hidden would depend on test order.
  void TearDown() override { thePreferences.developerMode = false; }
};

TEST_F(BaseAdjDlgTest, UnsetCountsStayUnsetAndAnEmptiedLimitIsUnset) {
  BaseAdjParams params;  // counts -1
  params.flags[0] = true;
  WhenShown<BaseAdjDlg>([](BaseAdjDlg& dialog) {
    Screenshot(dialog, "base_adj_dlg");
    for (int id : {BaseAdjDlg::kCountEdit, BaseAdjDlg::kSmoothEdit, BaseAdjDlg::kDegreeEdit}) EXPECT_EQ(Child<QLineEdit>(dialog, id)->text(), "") << id;
    EXPECT_TRUE(Child<QRadioButton>(dialog, BaseAdjDlg::kFractionRadio)->isChecked());
    EXPECT_EQ(Child<QLineEdit>(dialog, BaseAdjDlg::kFractionEdit)->text(), "0.05");
    EXPECT_EQ(Child<QLineEdit>(dialog, BaseAdjDlg::kMaximumEdit)->text(), "100");
    EXPECT_TRUE(Child<QCheckBox>(dialog, BaseAdjDlg::kExponentialCheck)->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(dialog, BaseAdjDlg::kPolynomialCheck)->isEnabled());
    EXPECT_FALSE(Child<QLineEdit>(dialog, BaseAdjDlg::kDegreeEdit)->isEnabled());
    EXPECT_FALSE(Child<QPlainTextEdit>(dialog, BaseAdjDlg::kDeveloperPane)->isVisible());
    EXPECT_TRUE(
        Child<QPlainTextEdit>(dialog, BaseAdjDlg::kExplanationPane)->toPlainText().startsWith("Concentrations of each species"));

    // Emptying the box that showed 100 must come back as NO_VALUE, not as 0 or the old limit.
    Child<QLineEdit>(dialog, BaseAdjDlg::kMaximumEdit)->clear();
    Child<QCheckBox>(dialog, BaseAdjDlg::kSmoothCheck)->setChecked(true);
    Child<QLineEdit>(dialog, BaseAdjDlg::kSmoothEdit)->setText("5");
    Child<QRadioButton>(dialog, BaseAdjDlg::kCountRadio)->setChecked(true);
    EXPECT_FALSE(Child<QCheckBox>(dialog, BaseAdjDlg::kPolynomialCheck)->isEnabled()) << "no control enables another";
    ClickOk(dialog);
  });
  ASSERT_TRUE(BaseAdjEdit(params, nullptr));
  // The count radio was chosen but its box left empty, so useCount turns true while nPoints keeps
  // its unset -1.
  EXPECT_EQ(params.nPoints, -1);
  EXPECT_EQ(params.polyDegree, -1);
  EXPECT_EQ(params.nSmooth, 5);
  EXPECT_EQ(params.concLimitHi, NO_VALUE);
  EXPECT_EQ(params.concLimitLo, 0.0);
  EXPECT_TRUE(params.useCount);
  // Flag 0 was set before the call and must survive it, while flag 4 comes from ticking the
  // smoothing box.
  EXPECT_TRUE(params.flags[0] && params.flags[4]);
  EXPECT_EQ(params.smoothCoeffs[20], 1) << "the smoothing filter is carried through";
}

TEST_F(BaseAdjDlgTest, DeveloperPaneShowsAndCancelKeepsTheRecord) {
  thePreferences.developerMode = true;
  BaseAdjParams params;
  params.nPoints = 12;
  WhenShown<BaseAdjDlg>([](BaseAdjDlg& dialog) {
    Screenshot(dialog, "base_adj_dlg_developer");
    EXPECT_TRUE(Child<QPlainTextEdit>(dialog, BaseAdjDlg::kDeveloperPane)->isVisible());
    EXPECT_TRUE(Child<QPlainTextEdit>(dialog, BaseAdjDlg::kDeveloperPane)
                    ->toPlainText()
                    .startsWith("Developers: You should remove DO 31."));
    EXPECT_EQ(Child<QLineEdit>(dialog, BaseAdjDlg::kCountEdit)->text(), "12");
    Child<QLineEdit>(dialog, BaseAdjDlg::kCountEdit)->setText("40");
    ClickCancel(dialog);
  });
  // The typed 40 is dropped on Cancel, so the record still holds 12.
  EXPECT_FALSE(BaseAdjEdit(params, nullptr));
  EXPECT_EQ(params.nPoints, 12);
}

}  // namespace
}  // namespace brunvel
