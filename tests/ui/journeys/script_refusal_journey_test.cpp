// A user picks a script from the main menu's Script choice that is not a
// script at all: a thousand lines the program cannot run, one of them ten
// million characters long. One box tells it, short enough to read: the first
// lines by number, the long one by its head and tail with its length, and the
// count of the others; the chooser stays open and nothing runs.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include <fstream>
#include <string>

#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/shell/main_menu.h"
#include "ui/shell/script_select_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

TEST_F(JourneyTest, JourneyAScriptOfAThousandBadLinesGivesOneShortBox) {
  ASSERT_TRUE(Start());
  const fs::path script = DataFolder() / "notes.abs";
  {
    std::ofstream out(script, std::ios::binary);
    out << "Brunvel script 1\r\nMENU " << std::string(10'000'000, 'A') << "\r\n";
    for (int n = 1; n <= 999; ++n) out << "Fit run " << n << " again\r\n";
  }

  Press('S');
  CMainMenu& menu = *App().mainWindow();
  ASSERT_FALSE(menu.scriptChooser.isNull());
  CScriptSelectDlg& chooser = *menu.scriptChooser;
  answerer_.nextFileAnswer(script.string());
  Child<QPushButton>(chooser, CScriptSelectDlg::kBrowseButton)->click();  // Browse...
  Settle();

  const std::vector<std::string> told = MessagesSinceStart();
  ASSERT_EQ(told.size(), 1u);
  const std::string& box = told[0];
  EXPECT_EQ(box.rfind("Script file " + script.string() + " has lines that cannot be run:\n", 0), 0u)
      << box.substr(0, 300);
  EXPECT_NE(box.find("\nline 2: MENU " + std::string(75, 'A') + "\n"), std::string::npos);
  EXPECT_NE(box.find("\n[... 10000005 characters in all ...]\n"), std::string::npos);
  EXPECT_NE(box.find("\nline 3: Fit run 1 again\n"), std::string::npos);
  EXPECT_TRUE(box.ends_with("\n… and 988 more lines that cannot be run")) << box.substr(box.size() - 200);
  EXPECT_LT(box.size(), 4000u);
  EXPECT_EQ(Child<QListWidget>(chooser, CScriptSelectDlg::kLinesList)->count(), 0) << "nothing is loaded to run";
  EXPECT_FALSE(Child<QPushButton>(chooser, CScriptSelectDlg::kRunButton)->isEnabled());
  chooser.close();
  Settle();
}

}  // namespace
}  // namespace brunvel
