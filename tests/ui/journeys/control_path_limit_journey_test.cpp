// A user stores a control file in an experiment folder whose path is so long
// that the file's path passes what a fit can be handed. The store refuses it
// with the limit named, and writes nothing, instead of storing a file that
// the fit then cannot find under its cut-short path.
#include <gtest/gtest.h>

#include <QPushButton>

#include <filesystem>
#include <string>

#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/journey_simulation.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

TEST_F(JourneyTest, JourneyAControlFilePathLongerThanAFitTakesIsRefusedAtTheStore) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path folder = DataFolder() / std::string(250, 'e');
  fs::create_directories(folder);
  const fs::path control = folder / "first.abc";
  ASSERT_GT(control.string().size(), 260u);
  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;

  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    SimulationType(screen, control);
    Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton)->click();
    Settle();
    screen.QDialog::done(QDialog::Rejected);
  });
  Press('F');
  Settle();

  const std::vector<std::string> told = MessagesSinceStart();
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.front(), "The path of the control file is " + std::to_string(control.string().size()) +
                              " characters long, but a fit can use at most 260:\n" + control.string() +
                              "\n\nChoose a shorter name, or a folder with a shorter path.");
  EXPECT_FALSE(fs::exists(control));
}

}  // namespace
}  // namespace brunvel
