// Two copies of the program, one control file. The first copy stores a fit's
// file and keeps its screen open; a second copy (a process of its own, on the
// same profile and data folder) opens the file with "Last", changes Keq and
// stores. The first copy then changes M and stores: it is asked first, the
// file named, and the second copy's change is not lost. "Go back" writes
// nothing, "Reread" shows the file as the second copy left it, and a store
// after that writes both changes without a question.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/child_test_process.h"
#include "tests/support/gui/journey_control_screen.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

constexpr const char* kHomeVariable = "BRUNVEL_TEST_FIRST_COPY_HOME";
constexpr const char* kFileVariable = "BRUNVEL_TEST_SHARED_CONTROL_FILE";
constexpr const char* kVerdict = "Second copy stored: ";

// The number a control file gives key (a line "key<TAB>number ..."), as
// anyone reading the text finds it; unset when the file has no such line.
std::optional<double> StoredValue(const fs::path& file, const std::string& key) {
  std::istringstream lines(FileText(file));
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with(key + "\t")) return std::strtod(line.c_str() + key.size() + 1, nullptr);
  return std::nullopt;
}

class ControlFileTwoCopiesSecond : public JourneyTest {};

// The second copy: started on the first copy's home, "Last", Keq typed, "Store".
TEST_F(ControlFileTwoCopiesSecond, DISABLED_OpensTheSharedFileChangesKeqAndStores) {
  const char* home = std::getenv(kHomeVariable);
  const char* file = std::getenv(kFileVariable);
  ASSERT_NE(home, nullptr);
  ASSERT_NE(file, nullptr);
  ::setenv("HOME", home, 1);
  ASSERT_TRUE(Start());
  std::string opened;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    Child<QPushButton>(screen, CFitParamsDlg::kLastButton)->click();
    Settle();
    opened = screen.Record().controlFilePath;
    Type(screen, CFitParamsDlg::kKeqEditFirst, "2e5");
    Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton)->click();
    Settle();
    screen.QDialog::done(QDialog::Rejected);
  });
  Press('F');
  ASSERT_EQ(opened, file);
  ASSERT_EQ(StoredValue(file, "Keq(1)"), 2e5);
  std::printf("%s%s\n", kVerdict, file);
}

class ControlFileTwoCopiesWindowManagerJourney : public WindowManagerJourneyTest {
 protected:
  void MassType(CFitParamsDlg& screen, const char* mass) {
    UserClick(*Child<QLineEdit>(screen, CFitParamsDlg::kMolParEditFirst));
    UserKeys(screen, "ctrl+a");
    UserType(screen, mass);
  }
};

TEST_F(ControlFileTwoCopiesWindowManagerJourney, JourneyAStoreOverAnotherCopysChangeAsksFirstAndKeepsIt) {
  ASSERT_TRUE(Start());
  ModelAdd(DimerWithMolarMassModelRecord());
  const fs::path folder = DataFolder() / "dimer";
  fs::create_directories(folder);
  const fs::path file = folder / "shared.abc";
  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  ShownByWindowManagerWait(menu);

  EXPECT_TRUE(ControlScreenJourney(menu, "f", [&](CFitParamsDlg& screen) {
    ModelChoose(screen, "Dimer");
    MassType(screen, "15000");
    Type(screen, CFitParamsDlg::kControlFileNameEdit, file.string().c_str());
    QPushButton& store = *Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton);
    UserClick(store);
    ASSERT_TRUE(SettleUntil([&] { return fs::exists(file); })) << file;
    ASSERT_EQ(StoredValue(file, "molPar(1,1)"), 15000.0);

    const FreshProcessRun second = TestsRunInFreshProcess("ControlFileTwoCopiesSecond.DISABLED_*",
                                                          {{kHomeVariable, Home().string()}, {kFileVariable, file.string()}},
                                                          300000);
    ASSERT_TRUE(second.ended) << second.output;
    ASSERT_EQ(second.exitCode, 0) << second.output;
    ASSERT_NE(second.output.find(kVerdict), std::string::npos) << second.output;
    const std::string secondsFile = FileText(file);

    // The first copy's change, stored over the second's: asked, and Go back.
    MassType(screen, "16000");
    const size_t asked = answerer_.choices().size();
    answerer_.nextChoiceAnswer({0});
    UserClick(store);
    Settle();
    ASSERT_EQ(answerer_.choices().size(), asked + 1) << "the store over the second copy's change asked nothing";
    const ChoiceRequest box = answerer_.choices().back();
    ASSERT_FALSE(box.texts.empty());
    EXPECT_NE(box.texts[0].find(file.string()), std::string::npos) << box.texts[0];
    ASSERT_GE(box.buttons.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(box.buttons.begin(), box.buttons.begin() + 3),
              (std::vector<std::string>{"Go back", "Reread", "Store anyway"}));
    EXPECT_EQ(FileText(file), secondsFile) << "Go back wrote";
    EXPECT_EQ(Child<QLineEdit>(screen, CFitParamsDlg::kMolParEditFirst)->text(), "16000") << "Go back kept the typing";

    // Reread: the screen shows the file as the second copy left it.
    answerer_.nextChoiceAnswer({1});
    UserClick(store);
    Settle();
    ASSERT_EQ(answerer_.choices().size(), asked + 2);
    EXPECT_EQ(FileText(file), secondsFile) << "Reread wrote";
    EXPECT_EQ(Child<QLineEdit>(screen, CFitParamsDlg::kMolParEditFirst)->text(), "15000");

    // The change made again on what was read: stored without a question.
    MassType(screen, "16000");
    UserClick(store);
    ASSERT_TRUE(SettleUntil([&] { return StoredValue(file, "molPar(1,1)") == 16000.0; })) << FileText(file);
    EXPECT_EQ(answerer_.choices().size(), asked + 2) << "asked about the file the screen had just read";
  }));
  // Both copies' changes are in the file.
  EXPECT_EQ(StoredValue(file, "Keq(1)"), 2e5) << FileText(file);
  EXPECT_EQ(StoredValue(file, "molPar(1,1)"), 16000.0) << FileText(file);
}

}  // namespace
}  // namespace brunvel
