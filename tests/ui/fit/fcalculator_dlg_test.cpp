// The F-statistics calculator offscreen: its values per formula, input it
// ignores, and what OK and Cancel store.
#include "ui/fit/fcalculator_dlg.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/fit/fstatistics_module.h"
#include "tests/support/gui/window_test_kit.h"

namespace {

using namespace brunvel;
using brunvel::testing::Child;

// The calculator works on values shared by the whole program in FSTATISTICSMODULE: a dialog reads
// them when it is built, recomputes its five F values as the inputs are typed, and writes the
// chosen formula and user value back on OK. The tests therefore set the module first, build the
// dialog after that, and look at the module again once it has closed. SetUp gives each test the
// same start, on which the expected numbers depend.
class FCalculatorDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FSTATISTICSMODULE::calcNParams = 3;
    FSTATISTICSMODULE::calcNPoints = 50;
    FSTATISTICSMODULE::calcConfLevel = 0.95;
    FSTATISTICSMODULE::fFormula = 0;
    FSTATISTICSMODULE::fUserValue = 0.0;
  }
  QString Text(const QWidget& dialog, int id) { return Child<QLineEdit>(dialog, id)->text(); }
  void Type(const QWidget& dialog, int id, const QString& text) {
    QLineEdit* edit = Child<QLineEdit>(dialog, id);
    // Selecting the old text makes the typing replace it. The keys arrive one at a time, so the
    // dialog also sees the partial input: "100" passes through "1" and "10".
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  // Formula value fields in formula order 0..4.
  const int valueIds[5] = {FCalculatorDlg::kBrunvelFValue, FCalculatorDlg::kPemberlyQuillValue, FCalculatorDlg::kNonLinF1Value, FCalculatorDlg::kNonLinF2Value, FCalculatorDlg::kMarrowTesselValue};
};

TEST_F(FCalculatorDlgTest, OpensWithTheValueOfEachFormula) {
  FCalculatorDlg dialog;
  dialog.show();
  EXPECT_EQ(Text(dialog, FCalculatorDlg::kParamsEdit), "3");
  EXPECT_EQ(Text(dialog, FCalculatorDlg::kPointsEdit), "50");
  EXPECT_EQ(Text(dialog, FCalculatorDlg::kPercentEdit), "95.000000");
  // The position is the formula number that fFormula stores. The first value belongs to 50 - 3 =
  // 47 and 48 degrees of freedom at 95 %.
  const char* shown[] = {"1.618423", "1.174879", "1.178105", "1.623994", "1.086109"};
  for (int formula = 0; formula < 5; ++formula) {
    EXPECT_EQ(Text(dialog, valueIds[formula]), shown[formula]) << formula;
    EXPECT_TRUE(Child<QLineEdit>(dialog, valueIds[formula])->isReadOnly());
  }
  EXPECT_TRUE(Child<QRadioButton>(dialog, FCalculatorDlg::kBrunvelFRadio)->isChecked());
  EXPECT_FALSE(Child<QLineEdit>(dialog, FCalculatorDlg::kOtherValueEdit)->isEnabled());
  EXPECT_EQ(dialog.windowTitle(), "Calculator for F-statistics");
  brunvel::testing::Screenshot(dialog, "fcalculator_dlg");
}

TEST_F(FCalculatorDlgTest, InputOutOfRangeKeepsTheValues) {
  for (const auto& [id, text] :
       {std::pair{FCalculatorDlg::kPercentEdit, "100"}, std::pair{FCalculatorDlg::kPercentEdit, "40"}, std::pair{FCalculatorDlg::kPointsEdit, "3"}}) {
    // A new dialog for each case starts from valid inputs, so the values compared are those
    // computed at opening and not left from the case before. Three points with three parameters
    // leave 3 - 3 = 0 degrees of freedom.
    FCalculatorDlg fresh;
    Type(fresh, id, text);
    EXPECT_EQ(Text(fresh, FCalculatorDlg::kBrunvelFValue), "1.618423") << id << " " << text;
    EXPECT_EQ(Text(fresh, FCalculatorDlg::kMarrowTesselValue), "1.086109") << id << " " << text;
  }
  FCalculatorDlg dialog;
  Type(dialog, FCalculatorDlg::kPointsEdit, "10");  // in range again: recomputed, F(7, 8) at 95 %
  EXPECT_EQ(Text(dialog, FCalculatorDlg::kBrunvelFValue), "3.500464");
  Type(dialog, FCalculatorDlg::kParamsEdit, "1");
  Type(dialog, FCalculatorDlg::kPointsEdit, "2");
  Type(dialog, FCalculatorDlg::kPercentEdit, "99");
  // With 2 points and 1 parameter this formula has no number to show and the field gets a dash,
  // unlike input out of range, which leaves the old value standing.
  EXPECT_EQ(Text(dialog, FCalculatorDlg::kNonLinF1Value), "\u2014");
}

TEST_F(FCalculatorDlgTest, OtherValueChoiceStoredOnOk) {
  // Formulas 0 to 4 are computed; 5 means the value the user types, and that field is enabled just
  // while its radio button is chosen.
  FSTATISTICSMODULE::fFormula = 5;
  FSTATISTICSMODULE::fUserValue = 2.5;
  FCalculatorDlg dialog;
  EXPECT_TRUE(Child<QRadioButton>(dialog, FCalculatorDlg::kOtherValueRadio)->isChecked());
  EXPECT_TRUE(Child<QLineEdit>(dialog, FCalculatorDlg::kOtherValueEdit)->isEnabled());
  EXPECT_EQ(Text(dialog, FCalculatorDlg::kOtherValueEdit), "2.500000");
  QTest::mouseClick(Child<QRadioButton>(dialog, FCalculatorDlg::kNonLinF1Radio), Qt::LeftButton);
  EXPECT_FALSE(Child<QLineEdit>(dialog, FCalculatorDlg::kOtherValueEdit)->isEnabled());
  QTest::mouseClick(Child<QRadioButton>(dialog, FCalculatorDlg::kOtherValueRadio), Qt::LeftButton);
  EXPECT_TRUE(Child<QLineEdit>(dialog, FCalculatorDlg::kOtherValueEdit)->isEnabled());
  // An emptied field is accepted by OK and stored as 0.0, replacing the 2.5 from before.
  Child<QLineEdit>(dialog, FCalculatorDlg::kOtherValueEdit)->clear();
  QTest::mouseClick(Child<QPushButton>(dialog, FCalculatorDlg::kOkButton), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(FSTATISTICSMODULE::fFormula.load(), 5);
  EXPECT_EQ(FSTATISTICSMODULE::fUserValue.load(), 0.0);
}

// Escape closes an untouched calculator as Cancel does; after a new choice it
// leaves the calculator open, and OK or Cancel decides.
TEST_F(FCalculatorDlgTest, EscapeKeepsANewChoiceOnScreen) {
  FCalculatorDlg untouched;
  untouched.show();
  QTest::keyClick(&untouched, Qt::Key_Escape);
  EXPECT_FALSE(untouched.isVisible());
  EXPECT_EQ(untouched.result(), QDialog::Rejected);

  FCalculatorDlg dialog;
  dialog.show();
  QTest::mouseClick(Child<QRadioButton>(dialog, FCalculatorDlg::kNonLinF2Radio), Qt::LeftButton);
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_TRUE(dialog.isVisible());
  QTest::mouseClick(Child<QPushButton>(dialog, FCalculatorDlg::kOkButton), Qt::LeftButton);
  // The choice made before Escape is still there for OK to store: 3 is the position of this
  // formula in valueIds.
  EXPECT_EQ(FSTATISTICSMODULE::fFormula.load(), 3);
}

TEST_F(FCalculatorDlgTest, CancelStoresNothing) {
  FSTATISTICSMODULE::fUserValue = 1.75;
  FCalculatorDlg dialog;
  // The stored user value is shown even though formula 0 is selected and the field is disabled.
  EXPECT_EQ(Text(dialog, FCalculatorDlg::kOtherValueEdit), "1.750000");
  QTest::mouseClick(Child<QRadioButton>(dialog, FCalculatorDlg::kNonLinF2Radio), Qt::LeftButton);
  QTest::mouseClick(Child<QPushButton>(dialog, FCalculatorDlg::kCancelButton), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // The click had moved the choice to formula 3, so 0 here shows that choices stay in the dialog
  // until OK.
  EXPECT_EQ(FSTATISTICSMODULE::fFormula.load(), 0);
  EXPECT_EQ(FSTATISTICSMODULE::fUserValue.load(), 1.75);
  // FCalculatorRun does not return until its dialog is closed, so the clicks have to be arranged
  // before the call.
  brunvel::testing::WhenShown<FCalculatorDlg>([](FCalculatorDlg& shown) {
    QTest::mouseClick(Child<QRadioButton>(shown, FCalculatorDlg::kMarrowTesselRadio), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(shown, FCalculatorDlg::kOkButton), Qt::LeftButton);
  });
  FCalculatorRun(nullptr);
  EXPECT_EQ(FSTATISTICSMODULE::fFormula.load(), 4);
}

}  // namespace
