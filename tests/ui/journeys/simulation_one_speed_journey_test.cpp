// A new user types three rotor speeds into an equilibrium simulation's speed
// box, as a multi-speed run is spun. A simulation runs at one speed: the list
// is refused with a box that says so, nothing is simulated, and the speed then
// typed alone is the speed the scan file and the report carry.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/output/report_document.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/journey_control_screen.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/journey_simulation.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/fit_params_pages.h"
#include "ui/control/fit_simulate_page.h"
#include "ui/fit/fit_screen.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class SimulationOneSpeedJourney : public FitJourneyTest {};

// The rotor speed in a scan file's second line: "R cell temp rpm time ...".
double ScanFileRpm(const fs::path& scan) {
  std::ifstream in(scan);
  std::string line;
  std::getline(in, line);
  std::getline(in, line);
  std::istringstream fields(line);
  std::string kind;
  double cell = 0.0, temperature = 0.0, rpm = 0.0;
  fields >> kind >> cell >> temperature >> rpm;
  return rpm;
}

TEST_F(SimulationOneSpeedJourney, JourneyAListOfSpeedsIsRefusedAndOneSpeedIsSimulated) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("OneSpecies"));
  const fs::path folder = DataFolder() / "speeds";
  fs::create_directories(folder);

  std::string refusal;
  bool stayed = false;
  OnControlScreen([&](CFitParamsDlg& screen) {
    ModelChoose(screen, "OneSpecies");
    Child<QRadioButton>(screen, CFitParamsDlg::kSimulateRadio)->click();
    Settle();
    QWidget& page = *screen.SimulationPage();
    Child<QRadioButton>(page, CFitSimulateDialog::kEquilibriumRadio)->click();
    Settle();
    Type(screen, MolecularBox(0), "50000");  // M
    Type(screen, MolecularBox(1), "0.27");   // density increment
    Type(screen, MolecularBox(2), "1");      // extinction coefficient
    Child<QRadioButton>(page, CFitSimulateDialog::kAbsorbanceRadio)->click();
    Type(page, CFitSimulateDialog::kDescriptionEdit, "Three speeds");
    Type(page, CFitSimulateDialog::kMeniscusEdit, "6.9");
    Type(page, CFitSimulateDialog::kBaseEdit, "7.2");
    Type(page, kLoadConcEditId, "0.5");
    Type(page, CFitSimulateDialog::kFirstScanEdit, "172800");
    Type(page, CFitSimulateDialog::kSpeedEdit, "10000,14000,18000");
    Type(screen, CFitParamsDlg::kControlFileNameEdit, (folder / "speeds.abc").c_str());
    Settle();
    auto* start = Child<QPushButton>(screen, CFitParamsDlg::kOkButton);
    start->setFocus(Qt::MouseFocusReason);
    MouseClick(start, start->rect().center());
    SettleUntil([&] { return !MessagesSinceStart().empty() || !screen.isVisible(); });
    refusal = MessagesSinceStart().empty() ? "" : MessagesSinceStart().back();
    stayed = screen.isVisible();
    if (!stayed) return;
    EXPECT_TRUE(SimulatedScansFind(folder).empty()) << "nothing simulated";
    Type(page, CFitSimulateDialog::kSpeedEdit, "14000");
    Settle();
    ControlScreenStart(screen);  // Store control file and simulate
  });
  EXPECT_EQ(refusal,
            "\"10000,14000,18000\" is not one speed.\n\nA simulation spins at one rotor speed: type one speed in "
            "rpm into the box \"Speed, rpm\", and simulate each further speed as a simulation of its own.");
  ASSERT_TRUE(stayed) << "the screen stays with the speeds typed";
  ASSERT_TRUE(RunEnded(120000)) << "the simulation ends";
  CMainMenu& menu = *App().mainWindow();
  Settle();
  EXPECT_EQ(MessagesSinceStart().size(), 1u) << MessagesSinceStart().back();
  const std::vector<fs::path> scans = SimulatedScansFind(folder);
  ASSERT_EQ(scans.size(), 1u);
  EXPECT_DOUBLE_EQ(ScanFileRpm(scans[0]), 14000.0) << scans[0];
  const std::string report = TheReportDocument().plainText();
  EXPECT_NE(report.find("Speed = 14000 RPM"), std::string::npos) << report;

  MouseClick(&CFitScreen::Of(menu), CFitScreen::Of(menu).stopButtonRect().center());
}

}  // namespace
}  // namespace brunvel
