// Under a real window manager a user has stored a fit's control file, then a
// kinetic course on the kinetic calculator. "Last" on the fitting screen opens
// the fit's file, not the calculator's (which that screen refuses), and
// nothing is asked on leaving. When "Last" fails (the file's model has left
// the model file) the screen says so, shows no file (a Store would otherwise
// put the cleared screen in its place) and asks nothing on leaving.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_control_screen.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class ControlScreenLastOfItsKindWindowManagerJourney : public WindowManagerJourneyTest {
 protected:
  void SetUp() override {
    WindowManagerJourneyTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(Start());
    ModelAdd(DimerWithMolarMassModelRecord());
    fs::create_directories(folder());
    menu().repeatChoice = false;
    ShownByWindowManagerWait(menu());
  }
  CMainMenu& menu() { return *App().mainWindow(); }
  fs::path folder() const { return DataFolder() / "dimer"; }

  // On the screen the key opens: the Dimer set up by type, stored as file
  // with "Store", and the screen left.
  void StoreOn(const char* key, void (*type)(CFitParamsDlg&), const fs::path& file) {
    EXPECT_TRUE(ControlScreenJourney(menu(), key, [&](CFitParamsDlg& screen) {
      type(screen);
      Type(screen, CFitParamsDlg::kControlFileNameEdit, file.string().c_str());
      UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton));
      EXPECT_TRUE(SettleUntil([&] { return fs::exists(file); })) << file << " is stored";
    }));
  }

  // Cancel on the screen, which closes it; the texts shown from message from on.
  std::vector<std::string> CancelAndTell(CFitParamsDlg& screen, size_t from) {
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kCancelButton));
    EXPECT_TRUE(SettleUntil([&] { return !screen.isVisible(); })) << "Cancel left the screen";
    std::vector<std::string> texts;
    const std::vector<PromptRequest> messages = answerer_.messages();
    for (size_t m = from; m < messages.size(); ++m) texts.push_back(messages[m].text);
    return texts;
  }
};

void FitType(CFitParamsDlg& screen) {
  ModelChoose(screen, "Dimer");
  JourneyTest::Type(screen, CFitParamsDlg::kMolParEditFirst, "15000");
}

TEST_F(ControlScreenLastOfItsKindWindowManagerJourney, JourneyLastOnTheFitScreenOpensTheFitsFileNotTheCalculators) {
  const fs::path fit = folder() / "fit1.abc";
  StoreOn("f", FitType, fit);
  StoreOn("k", DimerKineticCalculationType, folder() / "kin1.abc");

  EXPECT_TRUE(ControlScreenJourney(menu(), "f", [&](CFitParamsDlg& screen) {
    const size_t before = answerer_.messages().size();
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kLastButton));
    Settle();
    EXPECT_EQ(screen.Record().controlFilePath, fit.string());
    EXPECT_EQ(Child<QLineEdit>(screen, CFitParamsDlg::kMolParEditFirst)->text(), "15000");
    EXPECT_EQ(CancelAndTell(screen, before), std::vector<std::string>{}) << "Last, then Cancel";
  }));
}

TEST_F(ControlScreenLastOfItsKindWindowManagerJourney, JourneyAFailedLastAsksNothingAndLeavesTheFileAlone) {
  const fs::path fit = folder() / "fit1.abc";
  StoreOn("f", FitType, fit);
  // The file now names a model the model file does not hold.
  std::string text = FileText(fit);
  const size_t name = text.find("\"Dimer\"");
  ASSERT_NE(name, std::string::npos) << text;
  text.replace(name, 7, "\"Gone dimer\"");
  std::ofstream(fit, std::ios::binary | std::ios::trunc) << text;

  EXPECT_TRUE(ControlScreenJourney(menu(), "f", [&](CFitParamsDlg& screen) {
    const size_t before = answerer_.messages().size();
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kLastButton));
    Settle();
    const std::vector<PromptRequest> told = answerer_.messages();
    ASSERT_EQ(told.size(), before + 1) << "the refusal";
    EXPECT_NE(told.back().text.find("Gone dimer"), std::string::npos) << told.back().text;
    EXPECT_EQ(Child<QLineEdit>(screen, CFitParamsDlg::kControlFileNameEdit)->text(), "")
        << "the screen shows no file it did not read";

    EXPECT_EQ(CancelAndTell(screen, answerer_.messages().size()), std::vector<std::string>{})
        << "a failed Last, then Cancel";
  }));
  EXPECT_EQ(FileText(fit), text) << "the refused file is left as it was";
}

}  // namespace
}  // namespace brunvel
