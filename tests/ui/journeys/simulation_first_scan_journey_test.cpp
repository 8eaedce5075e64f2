// A new user simulates a velocity run without touching the first-scan box:
// it shows one interval, the user changes the interval, and the scans are
// written at the time the box showed and one new interval apart; the report
// and the stored control file say the same start.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>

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

class SimulationFirstScanJourney : public FitJourneyTest {};

TEST_F(SimulationFirstScanJourney, JourneyTheFirstScanShownIsTheFirstScanSimulated) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path folder = DataFolder() / "firstscan";
  fs::create_directories(folder);

  QString shownFirst;
  OnControlScreen([&](CFitParamsDlg& screen) {
    ModelChoose(screen, "Ideal");
    Child<QRadioButton>(screen, CFitParamsDlg::kSimulateRadio)->click();
    Settle();
    Type(screen, CFitParamsDlg::kMolParEditFirst, "400000");    // M of A
    Type(screen, CFitParamsDlg::kMolParEditFirst + 7, "8");     // s, in S
    Type(screen, CFitParamsDlg::kMolParEditFirst + 14, "0.27");  // density increment
    Type(screen, CFitParamsDlg::kMolParEditFirst + 21, "1");     // extinction coefficient
    QWidget& page = *screen.SimulationPage();
    Child<QRadioButton>(page, 1399)->click();  // absorbance
    Type(page, CFitSimulateDialog::kDescriptionEdit, "First scan journey");
    Type(page, kLoadConcEditId, "0.8");
    shownFirst = Child<QLineEdit>(page, CFitSimulateDialog::kFirstScanEdit)->text();
    Type(page, CFitSimulateDialog::kScanIntervalEdit, "1500");
    Type(page, CFitSimulateDialog::kTotalScansEdit, "4");
    Child<QLineEdit>(screen, CFitParamsDlg::kControlFileNameEdit)
        ->setText(QString::fromStdString((folder / "firstscan.abc").string()));
    Settle();
    ControlScreenStart(screen);  // Store control file and simulate
  });
  ASSERT_TRUE(RunEnded(120000)) << "the simulation ends";
  CMainMenu& menu = *App().mainWindow();
  Settle();
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
  ASSERT_FALSE(shownFirst.isEmpty());
  const double t0 = shownFirst.toDouble();
  ASSERT_GT(t0, 0.0) << "a new simulation's first scan is one interval in";

  const std::vector<fs::path> scans = SimulatedScansFind(folder);
  ASSERT_EQ(scans.size(), 4u);
  for (size_t k = 0; k < scans.size(); ++k)
    EXPECT_DOUBLE_EQ(SimulatedScanRead(scans[k]).seconds, t0 + 1500.0 * static_cast<double>(k)) << scans[k];
  const std::string report = TheReportDocument().plainText();
  EXPECT_NE(report.find("Start = " + shownFirst.toStdString()), std::string::npos) << report;

  QTest::mouseClick(&CFitScreen::Of(menu), Qt::LeftButton, {}, CFitScreen::Of(menu).stopButtonRect().center());
}

}  // namespace
}  // namespace brunvel
