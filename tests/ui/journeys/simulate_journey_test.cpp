// A new user simulates a velocity run: one ideal species, set up on the
// fitting control screen from the main menu and simulated on the fit screen.
// The scan files it writes hold the boundary a sedimenting species makes: its
// midpoint at meniscus·exp(s ω²t) and its plateau diluted by exp(-2 s ω²t).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "core/output/report_document.h"
#include "models/model_file.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/fitting/fit_params_dlg.h"
#include "ui/fitting/fit_screen.h"
#include "ui/fitting/fit_simulate_page.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

constexpr double kMeniscus = 6.0;
constexpr double kS = 8e-13;  // sedimentation coefficient, seconds

// A scan file as the instrument writes it: description, then "R cell temp
// rpm time w2t wavelength count", then radius, value and spread per line.
struct Scan {
  double seconds = 0.0, w2t = 0.0;
  std::vector<double> radii, values;
};

Scan ScanRead(const fs::path& path) {
  Scan scan;
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  std::getline(in, line);
  std::istringstream header(line);
  std::string kind;
  double cell = 0, temperature = 0, rpm = 0;
  header >> kind >> cell >> temperature >> rpm >> scan.seconds >> scan.w2t;
  for (double r, v; std::getline(in, line);) {
    std::istringstream fields(line);
    if (fields >> r >> v) scan.radii.push_back(r), scan.values.push_back(v);
  }
  return scan;
}

double Mean(const Scan& scan, double from, double to) {
  double sum = 0.0;
  int count = 0;
  for (size_t k = 0; k < scan.radii.size(); ++k)
    if (scan.radii[k] >= from && scan.radii[k] <= to) sum += scan.values[k], ++count;
  return count > 0 ? sum / count : NAN;
}

// The radius where a smoothed scan first climbs through half its plateau.
double Midpoint(const Scan& scan, double plateau) {
  for (size_t k = 5; k + 5 < scan.radii.size(); ++k) {
    double local = 0.0;
    for (size_t j = k - 5; j <= k + 5; ++j) local += scan.values[j];
    if (local / 11.0 >= plateau / 2.0) return scan.radii[k];
  }
  return NAN;
}

class SimulateJourney : public JourneyTest {};

TEST_F(SimulateJourney, JourneyASimulatedVelocityRunWritesTheBoundaryOfItsSpecies) {
  ASSERT_TRUE(Start());
  {
    ModelRecord model = IdealSpeciesModelRecord("Ideal");
    ModelFileWriteFlags flags;
    std::string error;
    int counter = 0;
    ASSERT_EQ(ModelFileWrite(&model, nullptr, (DataFolder() / "ModelEditor" / "ModelInfo.txt").string(), error,
                             flags, nullptr, counter),
              kModelFileWriteDone)
        << error;
  }
  const fs::path folder = DataFolder() / "simulated";
  fs::create_directories(folder);

  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    auto* models = Child<QComboBox>(screen, 1233);
    models->setCurrentIndex(models->findText("Ideal"));
    Settle();
    Child<QRadioButton>(screen, 1391)->click();  // Simulate data
    Settle();
    Type(screen, 1312, "400000");      // M of A
    Type(screen, 1312 + 7, "8");       // s, in S
    Type(screen, 1312 + 14, "0.27");   // density increment
    Type(screen, 1312 + 21, "1");      // extinction coefficient
    QWidget& page = *screen.SimulationPage();
    Child<QRadioButton>(page, 1399)->click();  // absorbance
    Type(page, 2948, "Journey simulation");
    Type(page, 1088, "6.0");
    Type(page, 1140, "7.2");
    Type(page, 1405, "40000");
    Type(page, 2800, "0.8");  // loading concentration of A
    Type(page, 1408, "1200");
    Type(page, 1396, "1200");
    Type(page, 1393, "8");
    Type(page, 2930, "0.005");
    Child<QLineEdit>(screen, 1128)->setText(QString::fromStdString((folder / "journey.abc").string()));
    Settle(20);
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

  std::vector<fs::path> scans;
  fs::path cellData;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string stem = entry.path().stem().string();
    if (stem.size() == 5 && std::all_of(stem.begin(), stem.end(), ::isdigit)) scans.push_back(entry.path());
    if (entry.path().extension() == ".abr") cellData = entry.path();
  }
  std::sort(scans.begin(), scans.end());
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

  const Scan first = ScanRead(scans[2]);
  ASSERT_GT(first.radii.size(), 100u);
  EXPECT_NEAR(first.seconds, 3600.0, 1.0);
  for (size_t k : {3u, 5u, 7u}) {
    const Scan scan = ScanRead(scans[k]);
    const double plateau = Mean(scan, 7.05, 7.12);
    // Radial dilution: the plateau falls as exp(-2 s ω²t) from scan to scan.
    EXPECT_NEAR(plateau / Mean(first, 7.05, 7.12), std::exp(-2.0 * kS * (scan.w2t - first.w2t)), 0.01) << scans[k];
    EXPECT_NEAR(Midpoint(scan, plateau), kMeniscus * std::exp(kS * scan.w2t), 0.01) << scans[k];
  }
  QTest::mouseClick(&CFitScreen::Of(menu), Qt::LeftButton, {}, CFitScreen::Of(menu).stopButtonRect().center());
}

}  // namespace
}  // namespace brunvel
