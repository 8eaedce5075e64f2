// Under a real window manager a user runs a script that loads a stored
// simulation and runs it again: the screens it opens come and go over the
// main menu, and once the script has finished its window, which says so,
// is the one in front with the keyboard, not hidden behind the main menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_simulation.h"
#include "tests/support/gui/journey_script.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scoped_table.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/fit/fit_screen.h"
#include "ui/shell/main_menu.h"
#include "ui/shell/script_select_dlg.h"
#include "util/script_file.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class ScriptFinishedInFrontWindowManagerJourney : public WindowManagerJourneyTest {};

TEST_F(ScriptFinishedInFrontWindowManagerJourney, JourneyTheScriptWindowIsInFrontOnceTheScriptHasFinished) {
  // The fit screen closes itself a while after each scripted fit; the journey
  // waits that pause out at a tenth of a user's.
  const ScopedTable<int> pause{CFitScreen::scriptCloseDelayMs};
  CFitScreen::scriptCloseDelayMs /= 10;
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path folder = DataFolder() / "simulated";
  fs::create_directories(folder);
  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  ShownByWindowManagerWait(menu);

  // The simulation the script runs again, stored from the control screen.
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    ShownByWindowManagerWait(screen);
    SimulationType(screen, folder / "again.abc");
    Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton)->click();
    EXPECT_TRUE(SettleUntil([&] { return fs::exists(folder / "again.abc"); }));
    screen.done(QDialog::Rejected);
  });
  UserKeys(menu, "f");
  ASSERT_TRUE(fs::exists(folder / "again.abc"));

  const fs::path script = DataFolder() / "again.abs";
  std::ofstream(script, std::ios::binary) << "Brunvel script 1\nMENU FIT\nLOAD simulated/again.abc\nFIT\n";
  // As after any fit, the control screen opens again when the fit screen
  // closes; shown so once the script has finished, the user closes it.
  menu.repeatChoice = true;
  const QListWidget* rows = nullptr;
  const auto finished = [&] { return ScriptFinished(rows); };
  ScriptScreenClosesWhenFinished(finished);
  UserKeys(menu, "s");
  ASSERT_TRUE(SettleUntil([&] { return !menu.scriptChooser.isNull(); }));
  CScriptSelectDlg& chooser = *menu.scriptChooser;
  ShownByWindowManagerWait(chooser);
  rows = Child<QListWidget>(chooser, CScriptSelectDlg::kLinesList);
  answerer_.nextFileAnswer(script.string());
  UserClick(*Child<QPushButton>(chooser, CScriptSelectDlg::kBrowseButton));
  UserClick(*Child<QPushButton>(chooser, CScriptSelectDlg::kRunButton));
  ASSERT_TRUE(SettleUntil([&] { return menu.mode == 0 && finished() && QApplication::activeModalWidget() == nullptr; },
                          180000))
      << "the script finishes and its screens close";
  EXPECT_TRUE(InFrontAndActive(chooser)) << "the script's window says it has finished, in front";
  EXPECT_TRUE(fs::exists(folder / "again_script001.abc")) << "the script's run kept its numbered copy";
  chooser.close();
  Settle();
}

}  // namespace
}  // namespace brunvel
