// Under a real window manager a user whose experiment holds its runs one
// folder deeper than the date folders (an instrument's own folder between
// the experiment and them, as "C/XLA386/040505/125508") finds the experiment
// in Quorbin's Experiment list and the run in its cell data list, both picked
// by clicks; on another day, after another run was preprocessed since,
// Quorbin offers again the file it analysed last, not the preprocessor's.
#include <gtest/gtest.h>

#include <QString>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/journey_runs.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_system_user.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/analysis/quorbin_dlg.h"
#include "ui/controls/combo_box_file.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class QuorbinListsWindowManagerJourney : public WindowManagerJourneyTest {
 protected:
  // Quorbin opened from the main menu by its key, `act` run on it once the
  // window manager shows it, and the window closed.
  void OnQuorbin(const std::function<void(CQuorbinDlg&)>& act) {
    WhenShown<CQuorbinDlg>([&](CQuorbinDlg& dialog) {
      ShownByWindowManagerWait(dialog);
      act(dialog);
      dialog.reject();
    });
    CMainMenu& menu = *App().mainWindow();
    menu.repeatChoice = false;
    ShownByWindowManagerWait(menu);
    UserKeys(menu, "b");
  }
};

TEST_F(QuorbinListsWindowManagerJourney, JourneyQuorbinListsARunBelowAnInstrumentFolderAndOffersTheFileItAnalysedLast) {
  ASSERT_TRUE(Start());
  const fs::path deep = DataFolder() / "C" / "XLA386" / "040505" / "125508";
  fs::create_directories(deep);
  const fs::path analysed =
      Preprocess(InstrumentAbsorbanceScansWrite(deep, EquilibriumRun(EquilibriumGradient{}, "Lysozyme equilibrium")),
                 {true, "6.9", "7.2", "6.92", "7.18", "deep"});
  ASSERT_FALSE(analysed.empty());
  // Another day: the program started again, the data folder the preferences'.
  ASSERT_TRUE(Restart());

  bool ended = false;
  OnQuorbin([&](CQuorbinDlg& dialog) {
    UserChoose(*Child<CComboBoxFile>(dialog, CQuorbinDlg::kExperimentCombo), "C/XLA386");
    UserChoose(*Child<CComboBoxFile>(dialog, CQuorbinDlg::kCellDataCombo),
               QString::fromStdString(analysed.filename().string()));
    ended = SettleUntil([&] { return !dialog.Analysing(); });
  });
  ASSERT_TRUE(ended) << "the analysis ended";
  // Another run preprocessed since: the file the preprocessor wrote last.
  const fs::path later = Preprocess(SixScanVelocityRunWrite(DataFolder() / "B" / "121726" / "120000"),
                                    {false, "5.95", "7.2", "6.0", "7.1", "later"});
  ASSERT_FALSE(later.empty());

  std::string offered;
  QString experiment;
  OnQuorbin([&](CQuorbinDlg& dialog) {
    auto& files = *Child<CComboBoxFile>(dialog, CQuorbinDlg::kCellDataCombo);
    if (const CFileInfo* record = files.ItemRecord(files.currentIndex())) offered = record->ScanFilePath(0);
    experiment = Child<CComboBoxFile>(dialog, CQuorbinDlg::kExperimentCombo)->currentText();
  });
  EXPECT_EQ(offered, analysed.string()) << "the file analysed last, not " << later;
  EXPECT_EQ(experiment, "C/XLA386");
}

}  // namespace
}  // namespace brunvel
