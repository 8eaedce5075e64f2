// The weights dialog offscreen: the heading names the data set, the read-out
// follows the choice and the scans' own errors, choice 4 needs
// multi-wavelength data, and OK stores even a standard deviation of 0.
#include "ui/control/weight_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "config/preference_set.h"
#include "tests/support/gui/window_test_kit.h"

namespace brunvel {
namespace {

using namespace testing;

// Opens CWeightDlg on a WeightSpec and compares its two read-out boxes, where the weight is 1
// divided by the square of the standard deviation. Two tests construct the dialog directly and
// read its weights member after accept(). The last one goes through WeightsEdit, which returns
// true on OK and false on cancel, and changes the caller's WeightSpec only on OK.
QString Shown(const CWeightDlg& dialog, int id) { return Child<QLineEdit>(dialog, id)->text(); }

TEST(WeightDlgTest, ReadOutFollowsTheChoiceAndTheScansOwnErrors) {
  // Choice 1 takes its deviation from this global preference, set before the dialog is built: 1 /
  // (0.01 * 0.01) = 10000.
  thePreferences.stdDevAbsorbanceScans = 0.01;
  WeightSpec weights;
  weights.weightingChoice = 1;
  CellInfo velocity;
  velocity.dataType = 'R';
  // The index 2 counts from 0 and appears as "cell 3" in the heading.
  CWeightDlg dialog(weights, 2, false, velocity);
  dialog.show();
  Settle();
  Screenshot(dialog, "weight_dlg");
  QLabel* heading = Child<QLabel>(dialog, CWeightDlg::kHeading);
  EXPECT_EQ(heading->text(), "Weighting for cell 3");
  EXPECT_TRUE(heading->font().bold());
  EXPECT_EQ(heading->font().pointSize(), 16);
  EXPECT_TRUE(Child<QLabel>(dialog, CWeightDlg::kScanPairNote)->isVisible()) << "velocity weights are for scan pairs";
  EXPECT_EQ(Shown(dialog, CWeightDlg::kStdDevShown), "0.01");
  EXPECT_EQ(Shown(dialog, CWeightDlg::kWeightShown), "10000");
  EXPECT_FALSE(Child<QRadioButton>(dialog, CWeightDlg::kStdDevFileRadio)->isEnabled());
  EXPECT_FALSE(Child<QRadioButton>(dialog, CWeightDlg::kFromPlateauRadio)->isEnabled());
  EXPECT_FALSE(Child<QLineEdit>(dialog, CWeightDlg::kStdDevEdit)->isEnabled());

  Child<QRadioButton>(dialog, CWeightDlg::kNoWeightingRadio)->click();
  EXPECT_EQ(Shown(dialog, CWeightDlg::kStdDevShown), "1");
  EXPECT_EQ(Shown(dialog, CWeightDlg::kWeightShown), "1");

  Child<QRadioButton>(dialog, CWeightDlg::kStdDevRadio)->click();
  QLineEdit* stdDev = Child<QLineEdit>(dialog, CWeightDlg::kStdDevEdit);
  ASSERT_TRUE(stdDev->isEnabled());
  // Typed keys are inserted into the present text, so the box is emptied first. The read-out
  // follows the typing: 0.5 gives 1 / 0.25 = 4.
  stdDev->clear();
  QTest::keyClicks(stdDev, "0.5");
  EXPECT_EQ(Shown(dialog, CWeightDlg::kStdDevShown), "0.5");
  EXPECT_EQ(Shown(dialog, CWeightDlg::kWeightShown), "4");
  // Zero would mean a division by zero, so the message is spread over the two boxes in place of
  // numbers.
  stdDev->setText("0");
  EXPECT_EQ(Shown(dialog, CWeightDlg::kStdDevShown), "ERROR");
  EXPECT_EQ(Shown(dialog, CWeightDlg::kWeightShown), "must be >0");

  // The scans' own errors take precedence over the chosen deviation, although its radio button
  // stays selected.
  Child<QCheckBox>(dialog, CWeightDlg::kUseScanErrorsCheck)->click();
  EXPECT_EQ(Shown(dialog, CWeightDlg::kStdDevShown), "data-dependent");
  EXPECT_FALSE(stdDev->isEnabled());
  Child<QCheckBox>(dialog, CWeightDlg::kUseScanErrorsCheck)->click();
  EXPECT_TRUE(stdDev->isEnabled()) << "without the scans' errors the chosen deviation is editable again";
  // The typed 0 survived switching the scans' errors on and off.
  EXPECT_EQ(Shown(dialog, CWeightDlg::kStdDevShown), "ERROR");

  dialog.accept();
  EXPECT_EQ(dialog.weights.weightingChoice, 3);
  EXPECT_EQ(dialog.weights.stdDevUser, 0.0) << "not refused here: the check before storing refuses it";
  EXPECT_FALSE(dialog.weights.weightUseError);
}

TEST(WeightDlgTest, MultiWavelengthDataTakesAFileAndEquilibriumDataHasNoPairNote) {
  WeightSpec weights;
  weights.weightingChoice = 4;
  weights.stdDevPath = "/data/sd.txt";
  CellInfo equilibrium;
  equilibrium.flags = 1;
  equilibrium.dataType = 'I';
  CWeightDlg dialog(weights, 0, true, equilibrium);
  dialog.show();
  Settle();
  // The dialog is shown, so a false isVisible() means the note itself is hidden. Before show() it
  // would be false in either case.
  EXPECT_FALSE(Child<QLabel>(dialog, CWeightDlg::kScanPairNote)->isVisible());
  EXPECT_TRUE(Child<QRadioButton>(dialog, CWeightDlg::kStdDevFileRadio)->isChecked());
  EXPECT_TRUE(Child<QLineEdit>(dialog, CWeightDlg::kStdDevFileEdit)->isEnabled());
  // A file gives no single deviation, so both boxes carry words.
  EXPECT_EQ(Shown(dialog, CWeightDlg::kStdDevShown), "by wavelength");
  EXPECT_EQ(Shown(dialog, CWeightDlg::kWeightShown), "by wavelength");
  dialog.accept();
  EXPECT_EQ(dialog.weights.weightingChoice, 4);
  EXPECT_EQ(dialog.weights.stdDevPath, "/data/sd.txt");
}

TEST(WeightDlgTest, CancelKeepsTheDataSetsWeights) {
  WeightSpec weights;
  weights.weightingChoice = 3;
  weights.stdDevUser = 0.02;
  // Set up beforehand, because WeightsEdit has an answer to return only once the dialog has been
  // closed.
  WhenShown<CWeightDlg>([](CWeightDlg& dialog) {
    Child<QRadioButton>(dialog, CWeightDlg::kNoWeightingRadio)->click();
    ClickCancel(dialog);
  });
  EXPECT_FALSE(WeightsEdit(weights, 0, false, CellInfo(), nullptr));
  // The radio click changed the dialog's choice only; the caller still has 3.
  EXPECT_EQ(weights.weightingChoice, 3);
  WhenShown<CWeightDlg>([](CWeightDlg& dialog) {
    Child<QRadioButton>(dialog, CWeightDlg::kNoWeightingRadio)->click();
    ClickOk(dialog);
  });
  EXPECT_TRUE(WeightsEdit(weights, 0, false, CellInfo(), nullptr));
  EXPECT_EQ(weights.weightingChoice, 0);
  // Choosing no weighting stores 0 as the choice but keeps the deviation of 0.02, ready for a
  // return to choice 3.
  EXPECT_EQ(weights.stdDevUser, 0.02);
}

}  // namespace
}  // namespace brunvel
