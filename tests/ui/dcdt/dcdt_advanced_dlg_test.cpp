// Advanced settings reach the dialog's values and the core's WDA words, and
// Apply tells the screen, except while v-bar x density is too close to 1.
#include "ui/dcdt/dcdt_advanced_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "config/preference_set.h"
#include "core/wda/wda_settings.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/framework/private_message.h"

namespace {

using brunvel::testing::Child;

// Stands in as the dialog's parent window and counts the applied messages it receives. The tests
// read the count to tell whether an Apply went through or was refused; other events take QWidget's
// ordinary path.
class Screen : public QWidget {
 public:
  int applied = 0;
  bool event(QEvent* event) override {
    if (brunvel::PrivateMessageEvent::MessageOf(event) == CdcdtAdvancedDlg::kAppliedMessage) {
      ++applied;
      return true;
    }
    return QWidget::event(event);
  }
};

class AdvancedSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    brunvel::thePreferences.developerMode = true;
    // The radial points are global and counted from 1, so values left by an earlier test are
    // overwritten first. -1.0 is far from the radii typed here and so cannot match one.
    for (int i = 1; i <= WDA_ANALYSIS::kMaxRadialPoints; ++i) WDA_ANALYSIS::radialPoints(i) = -1.0;
    WDA_ANALYSIS::radialPoints(1) = 6.48;
    WDA_ANALYSIS::radialPoints(2) = 6.50;
    WDA_ANALYSIS::radialPoints(3) = 6.52;
    WDA_ANALYSIS::radialPoints(4) = 6.504;
    dialog_ = new CdcdtAdvancedDlg(&screen_);
    // Showing the dialog fills its boxes from the experiment values, so these are set before
    // show().
    dialog_->expDensity = 1.0;
    dialog_->expVbar = 0.73;
    dialog_->show();
  }
  void TearDown() override {
    brunvel::thePreferences.developerMode = false;
  }
  void Set(int id, const QString& text) { Child<QLineEdit>(*dialog_, id)->setText(text); }
  void Apply() { Child<QPushButton>(*dialog_, 1)->click(); }

  Screen screen_;
  CdcdtAdvancedDlg* dialog_ = nullptr;
};

TEST_F(AdvancedSettings, ApplyTakesTheSettingsAndTellsTheScreen) {
  Set(CdcdtAdvancedDlg::kViscosityRatioEdit, "1.1");
  Set(CdcdtAdvancedDlg::kAverageMinusEdit, "7");
  Set(CdcdtAdvancedDlg::kOutputRadiusEdit, "6.51");  // radial points at 6.50 and 6.52 only within 0.01
  Set(CdcdtAdvancedDlg::kOutputWavelengthEdit, "280");
  // The third check box stands for bit 2, hence dumpFlags 4 below.
  Child<QCheckBox>(*dialog_, CdcdtAdvancedDlg::kDumpCheckFirst + 2)->setChecked(true);
  Child<QRadioButton>(*dialog_, CdcdtAdvancedDlg::kComputedRadiiRadio)->setChecked(true);
  Apply();
  EXPECT_EQ(screen_.applied, 1);
  EXPECT_EQ(dialog_->viscosityRatio, 1.1);
  EXPECT_EQ(dialog_->avgConcMinus, 7);
  EXPECT_EQ(dialog_->dumpFlags, 4);
  EXPECT_EQ(dialog_->dumpSelectedOnly, 0);
  EXPECT_EQ(dialog_->dumpRadiusIndex, CdcdtAdvancedDlg::kNoRadius);
  // 280 typed is held as -2800, and an empty box as 0.
  EXPECT_EQ(dialog_->dumpWavelength, -2800);

  Set(CdcdtAdvancedDlg::kOutputRadiusEdit, "6.5");  // 6.50 (position 1) comes before 6.504 (position 3)
  Set(CdcdtAdvancedDlg::kOutputWavelengthEdit, "");
  Apply();
  EXPECT_EQ(dialog_->dumpRadiusIndex, 1);
  EXPECT_EQ(dialog_->dumpWavelength, 0);
  // With 6.50 gone, 6.504 (position 3 counted from 0) is 0.004 away and matches, while 6.51 above,
  // 0.006 away from it, found no radius. The two cases bracket the tolerance.
  WDA_ANALYSIS::radialPoints(2) = -1.0;
  Apply();
  EXPECT_EQ(dialog_->dumpRadiusIndex, 3);
  brunvel::testing::Screenshot(*dialog_, "dcdt_advanced_dlg");
}

TEST_F(AdvancedSettings, DensityTimesVbarNearOneIsRefusedWithTheWarning) {
  // 0.725 x 1.38 = 1.0005, the product the warning prints.
  Set(CdcdtAdvancedDlg::kVbarEdit, "0.725");
  Set(CdcdtAdvancedDlg::kDensityEdit, "1.38");
  Apply();
  EXPECT_EQ(screen_.applied, 0);
  const QLabel* warning = Child<QLabel>(*dialog_, CdcdtAdvancedDlg::kWarningLabel);
  EXPECT_TRUE(warning->isVisible());
  EXPECT_EQ(warning->text(), "v-bar * density too close to 1: 1.000500");
  EXPECT_EQ(dialog_->density, 1.0);  // the values in effect stay
  // setText does not emit textEdited, so the signal of a user's typing is emitted by hand; the box
  // itself still holds 1.38.
  Child<QLineEdit>(*dialog_, CdcdtAdvancedDlg::kDensityEdit)->textEdited("1.2");
  EXPECT_FALSE(warning->isVisible());
}

TEST_F(AdvancedSettings, ReopeningShowsTheExperimentValues) {
  Set(CdcdtAdvancedDlg::kDensityEdit, "1.1");
  Apply();
  EXPECT_EQ(dialog_->density, 1.1);
  // density keeps the applied 1.1, but the box is filled again from expDensity, 1.0, when the
  // dialog is shown.
  dialog_->hide();
  dialog_->show();
  EXPECT_EQ(Child<QLineEdit>(*dialog_, CdcdtAdvancedDlg::kDensityEdit)->text(), "1");
  EXPECT_EQ(Child<QLineEdit>(*dialog_, CdcdtAdvancedDlg::kCompressibilityEdit)->text(), "not used");
  Child<QPushButton>(*dialog_, CdcdtAdvancedDlg::kRestoreButton)->click();  // restore applies as well
  EXPECT_EQ(screen_.applied, 2);
}

}  // namespace
