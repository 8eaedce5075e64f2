// The F-statistics calculator offscreen: its values per formula, input it
// ignores, and what OK and Cancel store.
#include "ui/fitting/fcalculator_dlg.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/fit/fstatistics_module.h"
#include "tests/support/gui/window_test_kit.h"

namespace {

using namespace brunvel;
using enum FCalculatorDlg::ControlId;
using brunvel::testing::Child;

// The calculator's settings live in the module's globals, which outlast a dialog and a test. SetUp
// therefore puts them back before each test, and a test that needs other values sets them before
// it constructs its dialog.
class FCalculatorDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FSTATISTICSMODULE::calcNParams = 3;
    FSTATISTICSMODULE::calcNPoints = 50;
    // The level is stored as a fraction but shown and typed as a percentage, so 0.95 here reads
    // 95.000000 in the dialog.
    FSTATISTICSMODULE::calcConfLevel = 0.95;
    FSTATISTICSMODULE::fFormula = 0;
    FSTATISTICSMODULE::fUserValue = 0.0;
  }
  QString Text(const QWidget& dialog, int id) { return Child<QLineEdit>(dialog, id)->text(); }
  // The keys arrive one at a time and the first replaces the selected text, so the dialog also
  // meets the unfinished numbers: typing 100 passes through 1 and 10.
  void Type(const QWidget& dialog, int id, const QString& text) {
    QLineEdit* edit = Child<QLineEdit>(dialog, id);
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  // Formula value fields in formula order 0..4.
  const int valueIds[5] = {kBrunvelFValue, kPemberlyQuillValue, kNonLinF1Value, kNonLinF2Value, kMarrowTesselValue};
};

TEST_F(FCalculatorDlgTest, OpensWithTheValueOfEachFormula) {
  FCalculatorDlg dialog;
  dialog.show();
  EXPECT_EQ(Text(dialog, kParamsEdit), "3");
  EXPECT_EQ(Text(dialog, kPointsEdit), "50");
  EXPECT_EQ(Text(dialog, kPercentEdit), "95.000000");
  // These belong to 3 parameters, 50 points and 95 %, in the order of valueIds. They are compared
  // as text, so the six decimals are part of the check.
  const char* shown[] = {"1.618423", "1.174879", "1.178105", "1.623994", "1.086109"};
  for (int formula = 0; formula < 5; ++formula) {
    EXPECT_EQ(Text(dialog, valueIds[formula]), shown[formula]) << formula;
    EXPECT_TRUE(Child<QLineEdit>(dialog, valueIds[formula])->isReadOnly());
  }
  EXPECT_TRUE(Child<QRadioButton>(dialog, kBrunvelFRadio)->isChecked());
  EXPECT_FALSE(Child<QLineEdit>(dialog, kOtherValueEdit)->isEnabled());
  EXPECT_EQ(dialog.windowTitle(), "Calculator for F-statistics");
  brunvel::testing::Screenshot(dialog, "fcalculator_dlg");
}

TEST_F(FCalculatorDlgTest, InputOutOfRangeKeepsTheValues) {
  for (const auto& [id, text] :
       {std::pair{kPercentEdit, "100"}, std::pair{kPercentEdit, "40"}, std::pair{kPointsEdit, "3"}}) {
    // A new dialog for each case starts from the opening values, so one rejected input cannot hide
    // the effect of the next. The 3 points are out of range because 3 parameters leave no degree
    // of freedom.
    FCalculatorDlg fresh;
    Type(fresh, id, text);
    EXPECT_EQ(Text(fresh, kBrunvelFValue), "1.618423") << id << " " << text;
    EXPECT_EQ(Text(fresh, kMarrowTesselValue), "1.086109") << id << " " << text;
  }
  FCalculatorDlg dialog;
  // The first key leaves 1 point, fewer than the 3 parameters; only the complete 10 is in range.
  Type(dialog, kPointsEdit, "10");  // in range again: recomputed, F(7, 8) at 95 %
  EXPECT_EQ(Text(dialog, kBrunvelFValue), "3.500464");
  // Two points less one parameter leave a single degree of freedom; at 99 % this formula's field
  // shows a dash instead of a number.
  Type(dialog, kParamsEdit, "1");
  Type(dialog, kPointsEdit, "2");
  Type(dialog, kPercentEdit, "99");
  EXPECT_EQ(Text(dialog, kNonLinF1Value), "\u2014");
}

TEST_F(FCalculatorDlgTest, OtherValueChoiceStoredOnOk) {
  // The computed formulas take 0 to 4, so 5 stands for the user's own value, whose field is
  // enabled only while its radio button is chosen.
  FSTATISTICSMODULE::fFormula = 5;
  FSTATISTICSMODULE::fUserValue = 2.5;
  FCalculatorDlg dialog;
  EXPECT_TRUE(Child<QRadioButton>(dialog, kOtherValueRadio)->isChecked());
  EXPECT_TRUE(Child<QLineEdit>(dialog, kOtherValueEdit)->isEnabled());
  EXPECT_EQ(Text(dialog, kOtherValueEdit), "2.500000");
  QTest::mouseClick(Child<QRadioButton>(dialog, kNonLinF1Radio), Qt::LeftButton);
  EXPECT_FALSE(Child<QLineEdit>(dialog, kOtherValueEdit)->isEnabled());
  QTest::mouseClick(Child<QRadioButton>(dialog, kOtherValueRadio), Qt::LeftButton);
  EXPECT_TRUE(Child<QLineEdit>(dialog, kOtherValueEdit)->isEnabled());
  // An emptied field is accepted by OK and stored as 0.0, replacing the 2.5 set above.
  Child<QLineEdit>(dialog, kOtherValueEdit)->clear();
  QTest::mouseClick(Child<QPushButton>(dialog, kOkButton), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(FSTATISTICSMODULE::fFormula.load(), 5);
  EXPECT_EQ(FSTATISTICSMODULE::fUserValue.load(), 0.0);
}

TEST_F(FCalculatorDlgTest, CancelStoresNothing) {
  FSTATISTICSMODULE::fUserValue = 1.75;
  FCalculatorDlg dialog;
  EXPECT_EQ(Text(dialog, kOtherValueEdit), "1.750000");
  QTest::mouseClick(Child<QRadioButton>(dialog, kNonLinF2Radio), Qt::LeftButton);
  QTest::mouseClick(Child<QPushButton>(dialog, kCancelButton), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(FSTATISTICSMODULE::fFormula.load(), 0);
  EXPECT_EQ(FSTATISTICSMODULE::fUserValue.load(), 1.75);
  // The answer is arranged before the call because the stored choice is checked as soon as
  // FCalculatorRun returns, so the dialog has to be answered while that call is still running.
  brunvel::testing::WhenShown<FCalculatorDlg>([](FCalculatorDlg& shown) {
    QTest::mouseClick(Child<QRadioButton>(shown, kMarrowTesselRadio), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(shown, kOkButton), Qt::LeftButton);
  });
  FCalculatorRun(nullptr);
  EXPECT_EQ(FSTATISTICSMODULE::fFormula.load(), 4);
}

}  // namespace
