// Under a real window manager a user starts a new control file with "New"
// and, without typing anything, goes back to the last file with "Last": the
// screen asks nothing about unsaved changes, since the new file holds only
// the defaults. A value typed after New is asked about. On both calculators
// a file just stored and taken again with "Last" asks nothing either, and
// none of these roads warns about the model.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_control_screen.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/new_control_file_dlg.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

constexpr const char* kNewFileChangesQuestion = "Do you want to save the changes to the control file";

class ControlScreenNewFileWindowManagerJourney : public WindowManagerJourneyTest {
 protected:
  // The texts shown since message number from.
  std::vector<std::string> TextsSince(size_t from) {
    std::vector<std::string> texts;
    const std::vector<PromptRequest> messages = answerer_.messages();
    for (size_t m = from; m < messages.size(); ++m) texts.push_back(messages[m].text);
    return texts;
  }

  // "New" with an existing folder typed into its dialog; the screen then
  // offers the placeholder name in that folder.
  void NewTake(CFitParamsDlg& screen, const fs::path& folder) {
    WhenShown<CNewControlFileDlg>([&](CNewControlFileDlg& dialog) {
      ShownByWindowManagerWait(dialog);
      UserClick(*Child<QLineEdit>(dialog, CNewControlFileDlg::kFolderEdit));
      UserKeys(dialog, "ctrl+a");
      UserType(dialog, QString::fromStdString(folder.string()));
      UserKeys(dialog, "Return");
    });
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kNewButton));
    WhenShownDropPending();
    ASSERT_TRUE(SettleUntil([&] { return screen.Record().controlFilePath.ends_with("New_Control_Filename"); }))
        << screen.Record().controlFilePath;
  }

  // On the calculator the main menu opens with key: the Dimer's calculation
  // typed by type, stored with "Store" as folder/name, then "Last".
  void CalculatorStoreThenLast(CMainMenu& menu, const char* key, void (*type)(CFitParamsDlg&), const fs::path& file) {
    bool done = false;
    WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
      ShownByWindowManagerWait(screen);
      type(screen);
      Type(screen, CFitParamsDlg::kControlFileNameEdit, file.string().c_str());
      const size_t before = answerer_.messages().size();
      UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton));
      EXPECT_TRUE(SettleUntil([&] { return fs::exists(file); })) << file << " is stored";
      UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kLastButton));
      Settle();
      UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kLastButton));
      Settle();
      EXPECT_EQ(screen.Record().controlFilePath, file.string());
      EXPECT_EQ(TextsSince(before), std::vector<std::string>{}) << "stored, then Last twice, on the calculator " << key;
      done = true;
      screen.done(QDialog::Rejected);
    });
    UserKeys(menu, key);
    EXPECT_TRUE(done) << key;
  }

  // The last file opened, New, Last: nothing asked. New again with a value
  // typed, Last: asked, and Cancel keeps the new file as typed.
  void NewRoadsTake(CFitParamsDlg& screen, const fs::path& folder, const fs::path& last) {
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kLastButton));
    ASSERT_TRUE(SettleUntil([&] { return screen.Record().controlFilePath == last.string(); }));
    size_t before = answerer_.messages().size();
    ASSERT_NO_FATAL_FAILURE(NewTake(screen, folder));
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kLastButton));
    ASSERT_TRUE(SettleUntil([&] { return screen.Record().controlFilePath == last.string(); }))
        << screen.Record().controlFilePath;
    EXPECT_EQ(TextsSince(before), std::vector<std::string>{}) << "New, then Last at once";
    EXPECT_FALSE(fs::exists(folder / "New_Control_Filename.abc")) << "nothing stored under the offered name";

    ASSERT_NO_FATAL_FAILURE(NewTake(screen, folder));
    QLineEdit& mass = *Child<QLineEdit>(screen, CFitParamsDlg::kMolParEditFirst);  // M of species A
    UserClick(mass);
    UserKeys(screen, "ctrl+a");
    UserType(screen, "15000");
    before = answerer_.messages().size();
    answerer_.nextMessageAnswer(PromptAnswer::Cancel);
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kLastButton));
    Settle();
    const std::vector<std::string> asked = TextsSince(before);
    ASSERT_EQ(asked.size(), 1u) << "the typed value is asked about";
    EXPECT_TRUE(asked[0].starts_with(kNewFileChangesQuestion)) << asked[0];
    EXPECT_TRUE(screen.Record().controlFilePath.ends_with("New_Control_Filename")) << "Cancel keeps the new file";
    EXPECT_EQ(mass.text(), "15000");
  }
};

TEST_F(ControlScreenNewFileWindowManagerJourney, JourneyANewFileLeftUntouchedIsNotAskedAbout) {
  ASSERT_TRUE(Start());
  ModelAdd(DimerWithMolarMassModelRecord());
  const fs::path folder = DataFolder() / "dimer";
  fs::create_directories(folder);
  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  ShownByWindowManagerWait(menu);
  CalculatorStoreThenLast(menu, "k", DimerKineticCalculationType, folder / "kin1.abc");
  CalculatorStoreThenLast(menu, "e", DimerEquilibriumCalculationType, folder / "eq1.abc");
  const fs::path last = folder / "eq1.abc";

  EXPECT_TRUE(ControlScreenJourney(menu, "f", [&](CFitParamsDlg& screen) {
    NewRoadsTake(screen, folder, last);
  }));
}

}  // namespace
}  // namespace brunvel
