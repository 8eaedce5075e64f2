// A new user simulates a velocity run: one ideal species, set up on the
// fitting control screen from the main menu and simulated on the fit screen.
// The scan files it writes hold the boundary a sedimenting species makes: its
// midpoint at meniscus·exp(s ω²t) and its plateau diluted by exp(-2 s ω²t).
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <cmath>

#include "core/output/report_document.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/journey_simulation.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/fitting/fit_params_dlg.h"
#include "ui/fitting/fit_screen.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class SimulateJourney : public JourneyTest {};

TEST_F(SimulateJourney, JourneyASimulatedVelocityRunWritesTheBoundaryOfItsSpecies) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealModel());
  const fs::path folder = DataFolder() / "simulated";
  fs::create_directories(folder);

  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    SimulationType(screen, folder / "journey.abc");
    Screenshot(screen, "journey_simulate_control_screen");
    Child<QPushButton>(screen, 1)->click();  // Store control file and simulate
    if (screen.isVisible()) screen.done(QDialog::Rejected);  // a refused store ends the test's modal loop
  });
  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  Press('F');
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu.mode == 2; }, 120000)) << "the simulation ends";
  Settle(50);
  Screenshot(menu, "journey_simulate_fit_screen");
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();

  const std::vector<fs::path> scans = SimulatedScansFind(folder);
  fs::path cellData;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.path().extension() == ".abr") cellData = entry.path();
  ASSERT_EQ(scans.size(), 8u) << "one scan file per simulated scan";
  EXPECT_FALSE(cellData.empty()) << "the simulated run is stored as a cell data file";

  const std::string report = TheReportDocument().plainText();
  // The report's line names the scan files and the cell data file written.
  const size_t written = report.find("Simulation, producing");
  ASSERT_NE(written, std::string::npos) << report;
  const std::string line = report.substr(written, report.find('\n', written) - written);
  EXPECT_NE(line.find("00001-00008" + scans.front().extension().string()), std::string::npos) << line;
  EXPECT_NE(line.find(cellData.filename().string()), std::string::npos) << line;
  // 0.005 as typed, written as 5.00000·10 with -3 raised.
  EXPECT_NE(report.find("Std dev of noise to be added = 5.00000\xB7" "10-3"), std::string::npos) << report;

  const SimulatedScan first = SimulatedScanRead(scans[2]);
  ASSERT_GT(first.radii.size(), 100u);
  EXPECT_NEAR(first.seconds, 3600.0, 1.0);
  for (size_t k : {3u, 5u, 7u}) {
    const SimulatedScan scan = SimulatedScanRead(scans[k]);
    const double plateau = ScanMean(scan, 7.05, 7.12);
    // Radial dilution: the plateau falls as exp(-2 s ω²t) from scan to scan.
    EXPECT_NEAR(plateau / ScanMean(first, 7.05, 7.12), std::exp(-2.0 * kSimulatedS * (scan.w2t - first.w2t)), 0.01)
        << scans[k];
    EXPECT_NEAR(ScanMidpoint(scan, plateau), kSimulatedMeniscus * std::exp(kSimulatedS * scan.w2t), 0.01)
        << scans[k];
  }
  QTest::mouseClick(&CFitScreen::Of(menu), Qt::LeftButton, {}, CFitScreen::Of(menu).stopButtonRect().center());
}

}  // namespace
}  // namespace brunvel
