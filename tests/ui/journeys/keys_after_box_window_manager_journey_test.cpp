// Under a real window manager a box that asks from inside a window hands
// the keyboard back to that window when it closes, however it is answered:
// a user who begins a new control file types a folder that does not exist,
// answers No to the program's "create it?" box with its key, and goes on
// typing: the text lands in the dialog's folder box, with no click to wake
// the dialog first, and the next click picks a folder in the dialog's tree.
// On the dc/dt screen the user asks to compare plots from the report
// library, which is not set up yet, answers the box with Enter, and the
// next click on "Report file" opens the report's naming dialog.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <filesystem>
#include <string>

#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/journey_control_screen.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_system_leaving.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/new_control_file_dlg.h"
#include "ui/controls/combo_box_file.h"
#include "ui/controls/message_box_dlg.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/framework/message_box_window.h"
#include "ui/preprocessor/cell_filename_dlg.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class KeysAfterBoxWindowManagerJourney : public WindowManagerJourneyTest {};

TEST_F(KeysAfterBoxWindowManagerJourney, JourneyTypingAndAClickAfterTheCreateItBoxAnsweredByKeyReachTheNewFileDialog) {
  ASSERT_TRUE(Start());
  const fs::path missing = DataFolder() / "not_yet";
  const fs::path runs = DataFolder() / "runs";
  fs::create_directories(runs);
  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  ShownByWindowManagerWait(menu);

  std::string asked;
  QString typedAfter, pickedAfter;
  EXPECT_TRUE(ControlScreenJourney(menu, "f", [&](CFitParamsDlg& screen) {
    WhenShown<CNewControlFileDlg>([&](CNewControlFileDlg& dialog) {
      ShownByWindowManagerWait(dialog);
      QLineEdit& folder = *Child<QLineEdit>(dialog, CNewControlFileDlg::kFolderEdit);
      UserClick(folder);
      UserKeys(dialog, "ctrl+a");
      UserType(dialog, QString::fromStdString(missing.string()));
      {
        const RealBoxes boxes;
        WhenShown<MessageBoxWindow>([&](MessageBoxWindow& box) {
          ShownByWindowManagerWait(box);
          asked = box.text().toStdString();
          UserKeys(box, "alt+n");
        });
        UserKeys(dialog, "Return");
      }
      ASSERT_FALSE(asked.empty()) << "the dialog asks about the folder";
      UserTypeOnAfterBox(dialog, "_b");
      typedAfter = folder.text();
      QTreeWidget& tree = *dialog.Tree();
      QTreeWidgetItem& runsItem = *tree.findItems("runs", Qt::MatchExactly | Qt::MatchRecursive).value(0);
      UserClickAt(*tree.viewport(), tree.visualItemRect(&runsItem).center());
      pickedAfter = folder.text();
      dialog.reject();
    });
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kNewButton));
    WhenShownDropPending();
  }));
  EXPECT_NE(asked.find("does not exist"), std::string::npos) << asked;
  EXPECT_EQ(typedAfter.toStdString(), missing.string() + "_b") << "the keys typed after the box reach the dialog";
  EXPECT_EQ(pickedAfter.toStdString(), runs.string()) << "the click after the box picks the tree's folder";
  EXPECT_FALSE(fs::exists(missing)) << "No creates nothing";
}

TEST_F(KeysAfterBoxWindowManagerJourney, JourneyAClickOnReportFileAfterTheReportLibraryBoxOpensTheReportNaming) {
  ASSERT_TRUE(Start());
  LammBoundary boundary;
  const fs::path experiment = DataFolder() / "library";
  fs::create_directories(experiment);
  InstrumentAbsorbanceRun run;
  run.description = "Library box";
  for (int k = 0; k < 12; ++k) run.times.push_back(600 + 300 * k);
  run.absorbance = boundary;
  const fs::path stored =
      Preprocess(InstrumentAbsorbanceScansWrite(experiment, run), {false, "5.95", "7.2", "6.0", "7.1", "library"});
  ASSERT_FALSE(stored.empty());

  std::string asked;
  bool namingShown = false;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    ShownByWindowManagerWait(dialog);
    UserClick(*Child<CComboBoxFile>(dialog, CdcdtDlg::kCellDataCombo));
    ASSERT_TRUE(SettleUntil([&] { return dialog.DataLoaded() && !dialog.Busy(); }, 60000)) << "the run is analysed";
    {
      const RealBoxes boxes;
      WhenShown<CMessageBoxDlg>([&](CMessageBoxDlg& box) {
        ShownByWindowManagerWait(box);
        for (const QString& text : box.texts) asked += text.toStdString();
        UserKeys(box, "Return");
      });
      UserClick(*Child<QPushButton>(dialog, CdcdtDlg::kLibraryCompareButton));
    }
    ASSERT_FALSE(asked.empty()) << "the screen says the library is not set up";
    WhenShown<CCellFilenameDlg>([&](CCellFilenameDlg& naming) {
      ShownByWindowManagerWait(naming);
      namingShown = true;
      naming.reject();
    });
    UserClick(*Child<QPushButton>(dialog, CdcdtDlg::kReportFileButton));
    WhenShownDropPending();
    answerer_.nextMessageAnswer(PromptAnswer::Yes);  // leave
    dialog.reject();
  });
  Press('D');
  WhenShownDropPending();
  EXPECT_NE(asked.find("set up the library"), std::string::npos) << asked;
  EXPECT_TRUE(namingShown) << "the click on Report file after the box opens the report's naming";
}

}  // namespace
}  // namespace brunvel
