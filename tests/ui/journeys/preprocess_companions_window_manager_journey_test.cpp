// Under a real window manager, a new user opens, through Browse, every third
// scan of an equilibrium run of 90 scans at three speeds in the preprocessor
// (an equilibrium run keeps at most 50), then one of its files alone. The Centrifuge box names each pick's own scans, and the two
// companion windows of an equilibrium run (the summary of scans and the
// approach to equilibrium) show their fields and labels whole: a speed of
// 12000 rpm reads 12000, not its last digits.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>

#include <string>
#include <vector>

#include "screens/preprocessor/experiment_file_lists.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/controls/combo_box_file.h"
#include "ui/dcdt/rmsd_plot_dlg.h"
#include "ui/preprocessor/preprocess_dlg.h"
#include "ui/preprocessor/scan_summary_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

constexpr int kSpeeds[3] = {12000, 16000, 20000};  // rpm
constexpr int kScansPerSpeed = 30;

std::vector<fs::path> NinetyScanRunWrite(const fs::path& folder) {
  fs::create_directories(folder);
  std::vector<fs::path> files;
  for (int stage = 0; stage < 3; ++stage) {
    InstrumentAbsorbanceRun run;
    run.description = "Equilibrium at three speeds";
    run.rpm = kSpeeds[stage];
    run.firstRadius = 6.75;
    run.lastRadius = 7.30;
    for (int k = 0; k < kScansPerSpeed; ++k) run.times.push_back(stage * 100000 + 3600 + 1800 * k);
    EquilibriumGradient gradient;
    gradient.rpm = run.rpm;
    run.absorbance = gradient;
    for (const fs::path& file : InstrumentAbsorbanceScansWrite(folder, run, stage * kScansPerSpeed + 1))
      files.push_back(file);
  }
  return files;
}

// The second line of the Centrifuge box for the set chosen.
std::string CentrifugeBoxRange(CPreprocessDlg& dialog) {
  auto* sets = Child<CComboBoxFile>(dialog, CPreprocessDlg::kCentrifugeCombo);
  const CFileInfo* set = sets->ItemRecord(sets->currentIndex());
  return set == nullptr ? std::string() : CentrifugeSetItemText(sets->currentText().toStdString(), *set).second;
}

// Each field's text and each label's text fits the room the window gives it.
void TextsWhole(QWidget& window) {
  for (const QLineEdit* field : window.findChildren<QLineEdit*>()) {
    if (!field->isVisible() || field->text().isEmpty()) continue;
    QStyleOptionFrame option;
    option.initFrom(field);
    const QRect inside = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    EXPECT_GE(inside.width() - 4, field->fontMetrics().horizontalAdvance(field->text()))
        << window.windowTitle().toStdString() << ": field " << field->objectName().toStdString() << " \""
        << field->text().toStdString() << "\" in " << field->width() << " pixels";
  }
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    if (!label->isVisible() || label->text().isEmpty() || label->wordWrap()) continue;
    EXPECT_GE(label->width(), label->minimumSizeHint().width())
        << window.windowTitle().toStdString() << ": label \"" << label->text().toStdString() << "\" cut";
  }
}

class PreprocessCompanionsWindowManagerJourney : public WindowManagerJourneyTest {};

TEST_F(PreprocessCompanionsWindowManagerJourney, JourneyEachPickIsNamedAndTheCompanionsReadWhole) {
  ASSERT_TRUE(Start());
  const std::vector<fs::path> scans = NinetyScanRunWrite(DataFolder() / "Eq3" / "121726" / "120000");
  bool checked = false;
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    ShownByWindowManagerWait(dialog);
    auto* browse = Child<QPushButton>(dialog, CPreprocessDlg::kCentrifugeBrowseButton);
    std::vector<std::string> everyThird;
    for (size_t k = 0; k < scans.size(); k += 3) everyThird.push_back(scans[k].string());
    answerer_.nextFilesAnswer(everyThird);
    UserClick(*browse);
    ASSERT_TRUE(SettleUntil(
        [&] { return dialog.Engine().CurrentRun() != nullptr && !dialog.ReadUnderWay() && !dialog.PlotRunning(); },
        30000));
    EXPECT_EQ(dialog.Engine().CurrentRun()->ScanCount(), 30);
    EXPECT_EQ(CentrifugeBoxRange(dialog).substr(0, 15), "00001-00088.RA1");

    UserClick(*Child<QRadioButton>(dialog, CPreprocessDlg::kEquilibriumRadio));
    RMSDPlotDlg* approach = nullptr;
    CScanSummaryDlg* summary = nullptr;
    // A failed wait leaves the screen, so that the journey ends.
    if (!SettleUntil([&] {
      approach = dialog.findChild<RMSDPlotDlg*>();
      summary = dialog.findChild<CScanSummaryDlg*>();
      return approach != nullptr && approach->isVisible() && summary != nullptr && summary->isVisible();
    })) {
      ADD_FAILURE() << "the summary of scans and the approach to equilibrium open";
      answerer_.nextMessageAnswer(PromptAnswer::No);
      dialog.reject();
      return;
    }
    ShownByWindowManagerWait(*approach);
    ShownByWindowManagerWait(*summary);
    SettleUntil([&] { return !dialog.PlotRunning(); });
    EXPECT_EQ(Child<QLineEdit>(*approach, RMSDPlotDlg::kSpeedEdit)->text(), "12000");
    TextsWhole(*approach);
    TextsWhole(*summary);
    EXPECT_TRUE(OnScreen(*approach));
    EXPECT_TRUE(OnScreen(*summary));
    Screenshot(dialog.screen()->grabWindow(0).toImage(), "journey_wm_preprocess_companions_" + ScreenName());

    // One file of the 90 alone: the box names the one file picked.
    answerer_.nextFilesAnswer(std::vector<std::string>{scans[44].string()});
    answerer_.nextMessageAnswer(PromptAnswer::No);  // the run read before is not stored
    UserClick(*browse);
    ASSERT_TRUE(SettleUntil(
        [&] {
          const CellScanData2* run = dialog.Engine().CurrentRun();
          return run != nullptr && run->ScanCount() == 1 && !dialog.ReadUnderWay() && !dialog.PlotRunning();
        },
        30000));
    EXPECT_EQ(CentrifugeBoxRange(dialog).substr(0, 14), "1 selected  .R");
    checked = true;
    answerer_.nextMessageAnswer(PromptAnswer::No);  // nothing stored on leaving
    dialog.reject();
  });
  Press('P');
  EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace brunvel
