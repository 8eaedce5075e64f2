// Under a real window manager a user stores two control files, types a new
// molar mass over the second and, unstored, picks the first from the recent
// list "v" (which orders its entries by use, so a pick is easily the wrong
// one): the program's question about unsaved changes comes first. Cancel
// keeps what was typed; No lets it go and shows the file picked. "New" over
// typed work asks the same: Cancel keeps it, Yes stores it before the new
// file is begun. The screen is driven by clicks and keys through the window
// system; the question is answered by the test's answerer.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/file_text.h"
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

class ControlScreenTypedWorkWindowManagerJourney : public WindowManagerJourneyTest {
 protected:
  // The next question is answered so; Asked() is then its text.
  void NextQuestionAnswer(PromptAnswer answer) {
    answerer_.nextMessageAnswer(answer);
    asked_ = answerer_.messages().size();
  }
  std::string Asked() const {
    const std::vector<PromptRequest> messages = answerer_.messages();
    return messages.size() > asked_ ? messages[asked_].text : std::string();
  }
  size_t asked_ = 0;
};

TEST_F(ControlScreenTypedWorkWindowManagerJourney, JourneyAnotherFileOrANewOneAsksBeforeTheTypedWorkGoes) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path folder = DataFolder() / "expK";
  fs::create_directories(folder);
  const fs::path first = folder / "first.abc", second = folder / "second.abc";

  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  ShownByWindowManagerWait(menu);
  EXPECT_TRUE(ControlScreenJourney(menu, "f", [&](CFitParamsDlg& screen) {
    UserChoose(*Child<QComboBox>(screen, kModelCombo), "Ideal");
    QLineEdit& mass = *Child<QLineEdit>(screen, CFitParamsDlg::kMolParEditFirst);  // M of species A
    QLineEdit& name = *Child<QLineEdit>(screen, CFitParamsDlg::kControlFileNameEdit);
    const auto massType = [&](const char* text) {
      UserClick(mass);
      UserKeys(screen, "ctrl+a");
      UserType(screen, text);
      ASSERT_EQ(mass.text(), text);
    };
    const auto storeAs = [&](const fs::path& path) {
      Type(screen, CFitParamsDlg::kControlFileNameEdit, path.string().c_str());
      UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton));
      ASSERT_TRUE(SettleUntil([&] { return fs::exists(path); })) << path << " is stored";
    };
    massType("11111");
    storeAs(first);
    massType("22222");
    storeAs(second);
    massType("33333");  // typed over the second file, not stored
    const QString secondShown = name.text();

    QComboBox& recent = *Child<QComboBox>(screen, CFitParamsDlg::kRecentCombo);
    const auto firstPick = [&] {
      UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kRecentButton));
      ASSERT_TRUE(SettleUntil([&] { return recent.isVisible(); })) << "\"v\" shows the recent list";
      QString entry;
      for (int i = 0; i < recent.count(); ++i)
        if (recent.itemText(i).contains("first")) entry = recent.itemText(i);
      ASSERT_FALSE(entry.isEmpty()) << "the list offers the first file";
      // "v" has dropped the list down: the entry is clicked in it.
      QAbstractItemView& list = *recent.view();
      ShownByWindowManagerWait(*list.window());
      const QModelIndex item = recent.model()->index(recent.findText(entry), recent.modelColumn());
      list.scrollTo(item);
      UserClickAt(*list.viewport(), list.visualRect(item).center());
    };

    NextQuestionAnswer(PromptAnswer::Cancel);
    firstPick();
    EXPECT_EQ(Asked().rfind(kControlFileChangesQuestion, 0), 0u) << "the pick asked first: " << Asked();
    EXPECT_EQ(mass.text(), "33333") << "Cancel keeps what was typed";
    EXPECT_EQ(name.text(), secondShown);

    NextQuestionAnswer(PromptAnswer::No);
    firstPick();
    EXPECT_EQ(Asked().rfind(kControlFileChangesQuestion, 0), 0u) << Asked();
    EXPECT_TRUE(SettleUntil([&] { return mass.text() == "11111"; })) << "No shows the file picked: " << mass.text().toStdString();
    EXPECT_EQ(FileText(second).find("33333"), std::string::npos) << "No stores nothing";

    // "New" over typed work.
    massType("44444");
    NextQuestionAnswer(PromptAnswer::Cancel);
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kNewButton));
    EXPECT_EQ(Asked().rfind(kControlFileChangesQuestion, 0), 0u) << "New asked first: " << Asked();
    EXPECT_EQ(mass.text(), "44444") << "Cancel keeps what was typed";

    bool newAsked = false;
    WhenShown<CNewControlFileDlg>([&](CNewControlFileDlg& dialog) {
      ShownByWindowManagerWait(dialog);
      newAsked = true;
      UserKeys(dialog, "Escape");
    });
    NextQuestionAnswer(PromptAnswer::Yes);
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kNewButton));
    EXPECT_EQ(Asked().rfind(kControlFileChangesQuestion, 0), 0u) << Asked();
    EXPECT_NE(FileText(first).find("44444"), std::string::npos) << "Yes stored the typed work first";
    EXPECT_TRUE(newAsked) << "then the new file was begun";
    WhenShownDropPending();
  }));
}

}  // namespace
}  // namespace brunvel
