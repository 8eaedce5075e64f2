// The wavelength choice dialog over two to eight wavelengths: the choices and
// notes it shows, OK only after a choice, and the choice it returns.
#include "ui/preprocessor/wavelength_select_dlg.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <string>

#include "config/preference_set.h"

namespace brunvel {
namespace {

// Builds n wavelengths 50 nm apart from 230 nm, with one scan fewer at each: 20 at 230, 19 at 280,
// 18 at 330, 17 at 380 and so on. The differing counts let the expected texts show which
// wavelength a number came from.
ScanWavelengthTally Tally(int n) {
  ScanWavelengthTally tally;
  tally.count = n;
  for (int i = 0; i < n; ++i) {
    tally.wavelengths[static_cast<size_t>(i)] = 230.0f + 50.0f * static_cast<float>(i);
    tally.scanCounts[static_cast<size_t>(i)] = 20 - i;
  }
  return tally;
}

// The tolerance is a global preference that the dialog quotes in its note, so it is saved and put
// back around each test to keep one test from affecting another.
class WavelengthSelectTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = thePreferences.sameWavelengthTolerance; }
  void TearDown() override { thePreferences.sameWavelengthTolerance = saved_; }
  double saved_ = 0;
};

template <class Widget>
Widget* Control(const QWidget& dialog, int id) {
  // Controls carry their number as object name. A lookup that fails is reported with the number
  // that was not found.
  auto* widget = dialog.findChild<Widget*>(QString::number(id));
  EXPECT_NE(widget, nullptr) << id;
  return widget;
}

TEST_F(WavelengthSelectTest, ShowsOneChoicePerWavelengthUpToThreeAndTheNotesBeyond) {
  thePreferences.sameWavelengthTolerance = 4.0;
  for (int n = 2; n <= 8; ++n) {
    SCOPED_TRACE(n);
    CWavelengthSelectDlg dialog(Tally(n));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Scans with multiple wavelengths detected");
    // The choice at offset 4 is offered for every count of wavelengths, whereas those at 0 to 2
    // stand for single wavelengths and the third needs n >= 3.
    EXPECT_TRUE(Control<QRadioButton>(dialog, CWavelengthSelectDlg::kFirstChoice + 4)->isVisible());
    EXPECT_EQ(Control<QRadioButton>(dialog, CWavelengthSelectDlg::kFirstChoice)->text(),
              "Preprocess only scans at 230.0 nm (20 scans)");
    EXPECT_EQ(Control<QRadioButton>(dialog, CWavelengthSelectDlg::kFirstChoice + 1)->text(),
              "Preprocess only scans at 280.0 nm (19 scans)");
    EXPECT_EQ(Control<QRadioButton>(dialog, CWavelengthSelectDlg::kFirstChoice + 2)->isVisible(), n >= 3);
    // The fourth wavelength never gets a button of its own. From n = 4 on it is described in the
    // further note instead.
    EXPECT_FALSE(Control<QRadioButton>(dialog, CWavelengthSelectDlg::kFirstChoice + 3)->isVisible());
    auto* further = Control<QLabel>(dialog, CWavelengthSelectDlg::kFurtherNote);
    auto* tolerance = Control<QLabel>(dialog, CWavelengthSelectDlg::kToleranceNote);
    EXPECT_EQ(further->isVisible(), n > 3);
    EXPECT_EQ(tolerance->isVisible(), n > 3);
    if (n == 4) {
      // The listed scans are 20 + 19 + 18 = 57, and the 17 are those of the fourth wavelength.
      EXPECT_EQ(further->text(), "In addition to the 57 scans listed, there are 17 scans at wavelengths 380.0 nm.");
    }
    if (n == 8) {
      // The note names at most three further wavelengths and adds up the rest: the seventh and
      // eighth have 14 + 13 = 27 scans.
      EXPECT_EQ(further->text(),
                "In addition to the 57 scans listed, there are 17 scans at wavelengths 380.0 nm; 16 at 430.0 nm; 15 "
                "at 480.0 nm; and 27 other scans.");
      EXPECT_EQ(tolerance->text(),
                "You may want to increase the wavelength tolerance from its present value of 4.0 nm to include "
                "these. To change the tolerance, use Preferences/Preprocessor.");
      EXPECT_EQ(further->palette().color(QPalette::WindowText), QColor(255, 0, 0));
      EXPECT_EQ(further->palette().color(QPalette::Window), QColor(255, 255, 192));
      // Saving an image does not create its folder, so the folder is made first.
      QDir().mkpath("screenshots");
      dialog.grab().save("screenshots/wavelength_select_notes.png");
    }
  }
}

TEST_F(WavelengthSelectTest, OkWaitsForAChoiceAndTheLastChoiceCounts) {
  struct Case {
    int clicked;
    int32_t choice;
  };
  for (const Case c : {Case{CWavelengthSelectDlg::kFirstChoice, 0}, Case{CWavelengthSelectDlg::kFirstChoice + 2, 2},
                       Case{CWavelengthSelectDlg::kFirstChoice + 4, 4}}) {
    CWavelengthSelectDlg dialog(Tally(5));
    dialog.show();
    auto* ok = Control<QPushButton>(dialog, 1);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(dialog, 2)->isEnabled());
    // This first choice enables OK and is then replaced by the case's own click. Choice 1 is none
    // of the expected results, so a dialog that kept the first click would fail.
    Control<QRadioButton>(dialog, CWavelengthSelectDlg::kFirstChoice + 1)->click();
    EXPECT_TRUE(ok->isEnabled());
    Control<QRadioButton>(dialog, c.clicked)->click();
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The choice is the clicked button's offset from kFirstChoice.
    EXPECT_EQ(dialog.choice, c.choice);
  }
  CWavelengthSelectDlg cancelled(Tally(2));
  cancelled.show();
  Control<QPushButton>(cancelled, 2)->click();
  EXPECT_EQ(cancelled.result(), QDialog::Rejected);
  // Cancel without a click leaves -1, which can't be confused with choice 0, the first wavelength.
  EXPECT_EQ(cancelled.choice, -1);
}

}  // namespace
}  // namespace brunvel
