// Under a real window manager a user who works from the keyboard preprocesses
// an equilibrium run: choosing the run type opens the summary of scans
// and the approach to equilibrium, and the keys typed next still reach the
// preprocessor's boxes, not those windows; Escape in each companion closes
// it, and it stays closed when the next step refreshes the screen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_system_keyboard.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/dcdt/rmsd_plot_dlg.h"
#include "ui/preprocessor/preprocess_dlg.h"
#include "ui/preprocessor/scan_summary_dlg.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Twelve scans of an equilibrium run at 20000 rpm, an hour apart.
std::vector<fs::path> EquilibriumScansWrite(const fs::path& folder) {
  fs::create_directories(folder);
  InstrumentAbsorbanceRun run;
  run.description = "Equilibrium by keys";
  run.rpm = 20000;
  run.firstRadius = 6.75;
  run.lastRadius = 7.30;
  for (int k = 0; k < 12; ++k) run.times.push_back(3600 * (k + 1));
  EquilibriumGradient gradient;
  gradient.rpm = run.rpm;
  run.absorbance = gradient;
  return InstrumentAbsorbanceScansWrite(folder, run, 1);
}

class PreprocessCompanionKeysWindowManagerJourney : public WindowManagerJourneyTest {};

TEST_F(PreprocessCompanionKeysWindowManagerJourney, JourneyTheCompanionsTakeNoKeysAndEscapeClosesEach) {
  ASSERT_TRUE(Start());
  const std::vector<fs::path> scans = EquilibriumScansWrite(DataFolder() / "EqKeys");
  bool walked = false;
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    ShownByWindowManagerWait(dialog);
    std::vector<std::string> picked;
    for (const fs::path& scan : scans) picked.push_back(scan.string());
    answerer_.nextFilesAnswer(picked);
    UserClick(*Child<QPushButton>(dialog, CPreprocessDlg::kCentrifugeBrowseButton));
    ASSERT_TRUE(SettleUntil(
        [&] { return dialog.Engine().CurrentRun() != nullptr && !dialog.ReadUnderWay() && !dialog.PlotRunning(); },
        30000));
    // A failed step leaves the screen, so that the journey ends on its reason.
    const auto leave = [&] {
      answerer_.nextMessageAnswer(PromptAnswer::No);
      dialog.reject();
    };

    // The run type chosen: the companions open beside the screen.
    auto& equilibrium = *Child<QRadioButton>(dialog, CPreprocessDlg::kEquilibriumRadio);
    UserClick(equilibrium);
    RMSDPlotDlg* approach = nullptr;
    CScanSummaryDlg* summary = nullptr;
    if (!SettleUntil([&] {
          approach = dialog.findChild<RMSDPlotDlg*>();
          summary = dialog.findChild<CScanSummaryDlg*>();
          return approach != nullptr && approach->isVisible() && summary != nullptr && summary->isVisible();
        })) {
      ADD_FAILURE() << "the summary of scans and the approach to equilibrium open";
      return leave();
    }
    ShownByWindowManagerWait(*approach);
    ShownByWindowManagerWait(*summary);
    SettleUntil([&] { return !dialog.PlotRunning(); });

    // The user goes on typing in the preprocessor: a plot limit, by Tab and keys.
    EXPECT_EQ(QApplication::activeWindow(), &dialog)
        << "the preprocessor keeps the keyboard; the active window is "
        << (QApplication::activeWindow() != nullptr ? QApplication::activeWindow()->windowTitle().toStdString() : "none");
    auto& xMinimum = *Child<QLineEdit>(dialog, CPreprocessDlg::kPlotLimitFirst);
    UserTabTo(dialog, xMinimum);
    if (HasFatalFailure()) return leave();
    UserKeysServed(dialog, "ctrl+a");
    UserType(dialog, "6.85");
    EXPECT_TRUE(SettleUntil([&] { return xMinimum.text() == "6.85"; }))
        << "the typing reached the x minimum: " << xMinimum.text().toStdString();

    // Escape in each companion closes it, as the user chose.
    for (QDialog* companion : {static_cast<QDialog*>(approach), static_cast<QDialog*>(summary)}) {
      UserClickAt(*companion, QPoint(companion->width() / 2, 4));
      ActiveWait(*companion);
      if (HasFatalFailure()) return leave();
      UserKeys(*companion, "Escape");
      EXPECT_TRUE(SettleUntil([&] { return !companion->isVisible(); }))
          << companion->windowTitle().toStdString() << " closes on Escape";
    }
    // The next step of the work leaves them closed.
    UserClick(*Child<QRadioButton>(dialog, CPreprocessDlg::kVelocityRadio));
    UserClick(equilibrium);
    SettleUntil([&] { return !dialog.PlotRunning(); });
    EXPECT_FALSE(approach->isVisible()) << "the approach to equilibrium came back";
    EXPECT_FALSE(summary->isVisible()) << "the summary of scans came back";
    walked = true;
    leave();
  });
  UserKeys(*App().mainWindow(), "p");
  EXPECT_TRUE(walked);
}

}  // namespace
}  // namespace brunvel
