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
using brunvel::testing::Child;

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
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  // Formula value fields in formula order 0..4.
  const int valueIds[5] = {4425, 4428, 4426, 4430, 4445};
};

TEST_F(FCalculatorDlgTest, OpensWithTheValueOfEachFormula) {
  FCalculatorDlg dialog;
  dialog.show();
  EXPECT_EQ(Text(dialog, 4422), "3");
  EXPECT_EQ(Text(dialog, 4423), "50");
  EXPECT_EQ(Text(dialog, 4424), "95.000000");
  const char* shown[] = {"1.618423", "1.174879", "1.178105", "1.623994", "1.086109"};
  for (int formula = 0; formula < 5; ++formula) {
    EXPECT_EQ(Text(dialog, valueIds[formula]), shown[formula]) << formula;
    EXPECT_TRUE(Child<QLineEdit>(dialog, valueIds[formula])->isReadOnly());
  }
  EXPECT_TRUE(Child<QRadioButton>(dialog, 4429)->isChecked());
  EXPECT_FALSE(Child<QLineEdit>(dialog, 4431)->isEnabled());
  EXPECT_EQ(dialog.windowTitle(), "Calculator for F-statistics");
  brunvel::testing::Screenshot(dialog, "fcalculator_dlg");
}

TEST_F(FCalculatorDlgTest, InputOutOfRangeKeepsTheValues) {
  for (const auto& [id, text] : {std::pair{4424, "100"}, std::pair{4424, "40"}, std::pair{4423, "3"}}) {
    FCalculatorDlg fresh;
    Type(fresh, id, text);
    EXPECT_EQ(Text(fresh, 4425), "1.618423") << id << " " << text;
    EXPECT_EQ(Text(fresh, 4445), "1.086109") << id << " " << text;
  }
  FCalculatorDlg dialog;
  Type(dialog, 4423, "10");  // in range again: recomputed, F(7, 8) at 95 %
  EXPECT_EQ(Text(dialog, 4425), "3.500464");
  Type(dialog, 4422, "1");
  Type(dialog, 4423, "2");
  Type(dialog, 4424, "99");
  EXPECT_EQ(Text(dialog, 4426), "\u2014");
}

TEST_F(FCalculatorDlgTest, OtherValueChoiceStoredOnOk) {
  FSTATISTICSMODULE::fFormula = 5;
  FSTATISTICSMODULE::fUserValue = 2.5;
  FCalculatorDlg dialog;
  EXPECT_TRUE(Child<QRadioButton>(dialog, 4435)->isChecked());
  EXPECT_TRUE(Child<QLineEdit>(dialog, 4431)->isEnabled());
  EXPECT_EQ(Text(dialog, 4431), "2.500000");
  QTest::mouseClick(Child<QRadioButton>(dialog, 4433), Qt::LeftButton);
  EXPECT_FALSE(Child<QLineEdit>(dialog, 4431)->isEnabled());
  QTest::mouseClick(Child<QRadioButton>(dialog, 4435), Qt::LeftButton);
  EXPECT_TRUE(Child<QLineEdit>(dialog, 4431)->isEnabled());
  Child<QLineEdit>(dialog, 4431)->clear();
  QTest::mouseClick(Child<QPushButton>(dialog, 1), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(FSTATISTICSMODULE::fFormula.load(), 5);
  EXPECT_EQ(FSTATISTICSMODULE::fUserValue.load(), 0.0);
}

TEST_F(FCalculatorDlgTest, CancelStoresNothing) {
  FSTATISTICSMODULE::fUserValue = 1.75;
  FCalculatorDlg dialog;
  EXPECT_EQ(Text(dialog, 4431), "1.750000");
  QTest::mouseClick(Child<QRadioButton>(dialog, 4434), Qt::LeftButton);
  QTest::mouseClick(Child<QPushButton>(dialog, 2), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(FSTATISTICSMODULE::fFormula.load(), 0);
  EXPECT_EQ(FSTATISTICSMODULE::fUserValue.load(), 1.75);
  brunvel::testing::WhenShown<FCalculatorDlg>([](FCalculatorDlg& shown) {
    QTest::mouseClick(Child<QRadioButton>(shown, 4446), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(shown, 1), Qt::LeftButton);
  });
  FCalculatorRun(nullptr);
  EXPECT_EQ(FSTATISTICSMODULE::fFormula.load(), 4);
}

}  // namespace
