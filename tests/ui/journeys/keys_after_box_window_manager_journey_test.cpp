// Under a real window manager a box that asks from inside a dialog hands the
// keyboard back to that dialog when it closes: a user who begins a new
// control file types a folder that does not exist, answers No to the
// program's "create it?" box, and goes on typing: the text lands in the
// dialog's folder box, with no click to wake the dialog first.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <string>

#include "tests/support/gui/journey_control_screen.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_system_leaving.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/new_control_file_dlg.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class KeysAfterBoxWindowManagerJourney : public WindowManagerJourneyTest {};

TEST_F(KeysAfterBoxWindowManagerJourney, JourneyTextTypedAfterTheCreateItBoxLandsInTheNewFileDialog) {
  ASSERT_TRUE(Start());
  const fs::path missing = DataFolder() / "not_yet";
  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  ShownByWindowManagerWait(menu);

  BoxSeen asked;
  QString typedAfter;
  EXPECT_TRUE(ControlScreenJourney(menu, "f", [&](CFitParamsDlg& screen) {
    WhenShown<CNewControlFileDlg>([&](CNewControlFileDlg& dialog) {
      ShownByWindowManagerWait(dialog);
      QLineEdit& folder = *Child<QLineEdit>(dialog, CNewControlFileDlg::kFolderEdit);
      UserClick(folder);
      UserKeys(dialog, "ctrl+a");
      UserType(dialog, QString::fromStdString(missing.string()));
      {
        const RealBoxes boxes;
        BoxAnswer(QDialogButtonBox::No, asked);
        UserKeys(dialog, "Return");
        ASSERT_TRUE(SettleUntil([&] { return asked.shown; })) << "the dialog asks about the folder";
      }
      KeysReachAgain(dialog);
      ASSERT_FALSE(HasFatalFailure());
      UserType(dialog, "_b");
      SettleUntil([&] { return folder.text().endsWith("_b"); });
      typedAfter = folder.text();
      dialog.reject();
    });
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kNewButton));
    WhenShownDropPending();
  }));
  EXPECT_NE(asked.text.find("does not exist"), std::string::npos) << asked.text;
  EXPECT_EQ(typedAfter.toStdString(), missing.string() + "_b") << "the keys typed after the box reach the dialog";
  EXPECT_FALSE(fs::exists(missing)) << "No creates nothing";
}

}  // namespace
}  // namespace brunvel
