// Under a real window manager a user starts a new control file with "New" in
// an experiment folder whose name has letters beyond ASCII, picked in the
// folder dialog: the offered name is selected whole, the user types a name
// over it, picks a model and stores, and the file gets exactly the typed name.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <filesystem>
#include <set>
#include <string>

#include "screens/control/control_screen_view.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/new_control_file_dlg.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class ControlScreenNewFileNonAsciiWindowManagerJourney : public WindowManagerJourneyTest {};

TEST_F(ControlScreenNewFileNonAsciiWindowManagerJourney, JourneyATypedNameOverTheOfferedOneIsTheNameStored) {
  ASSERT_TRUE(Start());
  ModelAdd(DimerWithMolarMassModelRecord());
  // Two letters of two bytes each in the folder's name.
  const std::string folderName =
      "Mesure sp\xC3\xA9"
      "ciale \xC3\xBC";
  const fs::path folder = DataFolder() / folderName;
  fs::create_directories(folder);
  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  ShownByWindowManagerWait(menu);

  bool journeyDone = false;
  QString offered, selected;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    ShownByWindowManagerWait(screen);
    WhenShown<CNewControlFileDlg>([&](CNewControlFileDlg& dialog) {
      ShownByWindowManagerWait(dialog);
      QTreeWidget& tree = *dialog.Tree();
      const QList<QTreeWidgetItem*> found =
          tree.findItems(QString::fromStdString(folderName), Qt::MatchExactly | Qt::MatchRecursive);
      ASSERT_EQ(found.size(), 1) << "the folder is offered in the tree";
      tree.scrollToItem(found.front());
      UserClickAt(*tree.viewport(), tree.visualItemRect(found.front()).center());
      UserKeys(dialog, "Return");
    });
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kNewButton));
    WhenShownDropPending();
    QLineEdit& name = *Child<QLineEdit>(screen, CFitParamsDlg::kControlFileNameEdit);
    ASSERT_TRUE(SettleUntil([&] { return name.text().endsWith("New_Control_Filename"); })) << name.text().toStdString();
    offered = name.text();
    selected = name.selectedText();
    UserType(screen, "ctrl a b");
    UserChoose(*Child<QComboBox>(screen, kModelCombo), "Dimer");
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton));
    SettleUntil([&] { return !fs::is_empty(folder); });
    journeyDone = true;
    screen.done(QDialog::Rejected);
  });
  UserKeys(menu, "f");
  ASSERT_TRUE(journeyDone);

  EXPECT_EQ(selected, "New_Control_Filename") << "offered " << offered.toStdString();
  std::set<std::string> stored;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    stored.insert(entry.path().filename().string());
  EXPECT_EQ(stored, std::set<std::string>{"ctrl a b.abc"});
}

}  // namespace
}  // namespace brunvel
