// A new user sets up a simulation on the control screen, stores it, then
// types a new control-file name and presses Enter: asked whether to create
// it, Yes keeps the screen as set up, and "Store control file only" writes it
// under the new name. The main menu's "L" later brings that file back with
// what was typed.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/journey_simulation.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/fit_simulate_page.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class ControlFileNewNameJourney : public JourneyTest {};

TEST_F(ControlFileNewNameJourney, JourneyANewNameStoresTheScreenAsSetUp) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path folder = DataFolder() / "Trial";
  fs::create_directories(folder);
  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;

  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    SimulationType(screen, folder / "first.abc");
    Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton)->click();
    Settle();
    ASSERT_TRUE(fs::exists(folder / "first.abc")) << MessagesSinceStart().back();

    answerer_.nextMessageAnswer(PromptAnswer::Yes);
    QLineEdit* name = Child<QLineEdit>(screen, CFitParamsDlg::kControlFileNameEdit);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "sim1");
    QTest::keyClick(name, Qt::Key_Return);
    Settle();
    ASSERT_EQ(MessagesSinceStart().back(), "No such control file; do you want to create it?");
    EXPECT_EQ(Child<QComboBox>(screen, kModelCombo)->currentText(), "Ideal");
    Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton)->click();
    Settle();
    screen.reject();  // stored: leaving asks nothing
  });
  Press('F');
  Settle();
  ASSERT_TRUE(fs::exists(folder / "sim1.abc")) << (MessagesSinceStart().empty() ? "" : MessagesSinceStart().back());

  // "L" opens the control screen on the control file stored last.
  std::string description, speed, noise, molarMass, model;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    QWidget& page = *screen.SimulationPage();
    model = Child<QComboBox>(screen, kModelCombo)->currentText().toStdString();
    molarMass = Child<QLineEdit>(screen, CFitParamsDlg::kMolParEditFirst)->text().toStdString();
    description = Child<QLineEdit>(page, CFitSimulateDialog::kDescriptionEdit)->text().toStdString();
    speed = Child<QLineEdit>(page, CFitSimulateDialog::kSpeedEdit)->text().toStdString();
    noise = Child<QLineEdit>(page, CFitSimulateDialog::kNoiseEdit)->text().toStdString();
    EXPECT_EQ(screen.Record().controlFilePath, (folder / "sim1.abc").string());
    screen.reject();
  });
  Press('L');
  Settle();
  EXPECT_EQ(model, "Ideal");
  EXPECT_EQ(molarMass, "400000");
  EXPECT_EQ(description, "Journey simulation");
  EXPECT_EQ(speed, "40000");
  EXPECT_EQ(noise, "0.005");
}

}  // namespace
}  // namespace brunvel
