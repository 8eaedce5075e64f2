// A user simulates the same velocity run twice from the fitting control
// screen, the second time with the output settings of the simulation page: a
// radius error of the output grid, signal limits and an uncompressed cell
// data file. What the files and the Claverie window show comes from what was
// typed, through the stored control file and its hand-over.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/journey_simulation.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/fit_simulate_page.h"
#include "ui/fit/fit_clavsim_window.h"
#include "ui/fit/fit_running_windows.h"
#include "ui/fit/fit_screen.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// What the simulation page of the second run holds beyond the first.
struct OutputSettings {
  const char* radiusError = "0";
  const char* lowerLimit = "";
  const char* upperLimit = "";
  bool compressed = true;
  const char* description = "";
};

constexpr double kRadiusError = 0.002;  // cm
constexpr double kLowerLimit = 0.1;
constexpr double kUpperLimit = 0.7;  // below the early scans' plateau, above the late ones'
constexpr int kOutputPoints = 600;

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class SimulationOutputSettingsJourney : public FitJourneyTest {
 protected:
  // Simulates the journeys' velocity run without noise on 600 output points,
  // stored in its own folder; returns the folder.
  fs::path Simulate(const std::string& name, const OutputSettings& settings) {
    const fs::path folder = DataFolder() / name;
    fs::create_directories(folder);
    OnControlScreen([&](CFitParamsDlg& screen) {
      SimulationType(screen, folder / (name + ".abc"));
      QWidget& page = *screen.SimulationPage();
      Type(page, CFitSimulateDialog::kNoiseEdit, "0");
      Type(page, CFitSimulateDialog::kOutputGridPointsEdit, std::to_string(kOutputPoints).c_str());
      Type(page, CFitSimulateDialog::kRadiusNoiseEdit, settings.radiusError);
      Type(page, CFitSimulateDialog::kSignalFromEdit, settings.lowerLimit);
      Type(page, CFitSimulateDialog::kSignalToEdit, settings.upperLimit);
      Child<QCheckBox>(page, CFitSimulateDialog::kCompressCheck)->setChecked(settings.compressed);
      Type(page, CFitSimulateDialog::kDescriptionEdit, settings.description);
      Settle();
      ControlScreenStart(screen);  // Store control file and simulate
    });
    EXPECT_TRUE(RunEnded(120000)) << "the simulation ends";
    return folder;
  }
  void FitScreenClose() {
    CMainMenu& menu = *App().mainWindow();
    QTest::mouseClick(&CFitScreen::Of(menu), Qt::LeftButton, {}, CFitScreen::Of(menu).stopButtonRect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.mode == 0; }, 10000)) << "the fit screen closes";
  }
  static std::vector<SimulatedScan> ScansOf(const fs::path& folder) {
    std::vector<SimulatedScan> scans;
    for (const fs::path& file : SimulatedScansFind(folder)) scans.push_back(SimulatedScanRead(file));
    return scans;
  }
  static fs::path CellDataFileIn(const fs::path& folder) {
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.path().extension() == ".abr") return entry.path();
    return {};
  }
};

TEST_F(SimulationOutputSettingsJourney, JourneyOutputSettingsShapeTheSimulatedFiles) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));

  const fs::path plainFolder = Simulate("plain", {});
  ASSERT_FALSE(HasFailure());
  const std::vector<SimulatedScan> plain = ScansOf(plainFolder);
  const fs::path plainCells = CellDataFileIn(plainFolder);
  // The Claverie window shows the threads the simulation ran on: one run, one thread.
  CFitClavsimWindow* claverie = RunningClaverieWindow();
  ASSERT_NE(claverie, nullptr);
  EXPECT_EQ(Child<QLineEdit>(*claverie, CFitClavsimWindow::kClaverieThreadsUsedBox)->text(), "1");
  FitScreenClose();

  const fs::path settingsFolder = Simulate("settings", {"0.002", "0.1", "0.7", false, "SimEq"});
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
  const std::vector<SimulatedScan> settings = ScansOf(settingsFolder);
  ASSERT_EQ(plain.size(), 8u);
  ASSERT_EQ(settings.size(), 8u);

  // The compression check box decides whether the scans are zstd frames.
  const std::string zstdFrame = "\x28\xB5\x2F\xFD";
  ASSERT_FALSE(plainCells.empty());
  ASSERT_FALSE(CellDataFileIn(settingsFolder).empty());
  EXPECT_NE(FileBytes(plainCells).find(zstdFrame), std::string::npos) << "compressed as checked";
  EXPECT_EQ(FileBytes(CellDataFileIn(settingsFolder)).find(zstdFrame), std::string::npos) << "stored uncompressed";

  double squaredErrors = 0.0;
  int boundaryPoints = 0, plateauPoints = 0, atLower = 0, atUpper = 0;
  for (size_t k = 2; k < plain.size(); ++k) {
    SCOPED_TRACE(k);
    const SimulatedScan& a = plain[k];
    const SimulatedScan& b = settings[k];
    ASSERT_EQ(a.radii.size(), b.radii.size());
    size_t first = 0;  // the first point from the meniscus on: the points before it are noise alone
    while (first < a.radii.size() && a.radii[first] < kSimulatedMeniscus - 1e-6) ++first;
    ASSERT_EQ(a.radii.size() - first, static_cast<size_t>(kOutputPoints)) << "the output grid's points";
    for (size_t i = first; i < a.radii.size(); ++i) {
      // Each point is written at its nominal radius, whatever radius it was sampled at.
      ASSERT_NEAR(a.radii[i], b.radii[i], 1e-9);
      // The limits clamp every written signal.
      EXPECT_GE(b.values[i], kLowerLimit - 1e-9) << b.radii[i];
      EXPECT_LE(b.values[i], kUpperLimit + 1e-9) << b.radii[i];
      atLower += std::fabs(b.values[i] - kLowerLimit) < 1e-9 ? 1 : 0;
      atUpper += std::fabs(b.values[i] - kUpperLimit) < 1e-9 ? 1 : 0;
      // Inside the limits, a point sampled at r + e differs from its twin by
      // the boundary's slope times e: nothing on the plateau, most where it is steep.
      if (i == first || i + 1 >= a.radii.size()) continue;
      const double slope = (a.values[i + 1] - a.values[i - 1]) / (a.radii[i + 1] - a.radii[i - 1]);
      const bool inside = a.values[i] > kLowerLimit + 0.05 && a.values[i] < kUpperLimit - 0.05;
      if (inside && std::fabs(slope) < 1e-3) {
        EXPECT_NEAR(b.values[i], a.values[i], 1e-4) << a.radii[i];
        ++plateauPoints;
      }
      if (inside && std::fabs(slope) > 1.0) {
        const double error = (b.values[i] - a.values[i]) / slope;
        squaredErrors += error * error;
        ++boundaryPoints;
      }
    }
  }
  EXPECT_GT(atLower, 0) << "the signal before the boundary is lifted to the lower limit";
  EXPECT_GT(atUpper, 0) << "the early plateaus are cut at the upper limit";
  EXPECT_GT(plateauPoints, 20) << "the late plateaus lie inside the limits";
  ASSERT_GT(boundaryPoints, 50) << "the boundary crosses enough output points";
  EXPECT_NEAR(std::sqrt(squaredErrors / boundaryPoints), kRadiusError, 0.3 * kRadiusError)
      << "the radius error seen on the boundary's slope";

  // The information file states the settings it was given.
  fs::path infoFile;
  for (const auto& entry : fs::recursive_directory_iterator(settingsFolder))
    if (entry.path().filename() == "XLIinfo.RAS") infoFile = entry.path();
  const std::string info = FileBytes(infoFile);
  ASSERT_FALSE(info.empty());
  // A single-wavelength run's one wavelength, 278 nm, in every file it writes.
  EXPECT_NE(info.find("Wavelength  278.0 nm   Radius noise std dev =     2.0000000E-03   Signal noise std dev = "
                      "    0.0000000E+00"),
            std::string::npos)
      << info;
  EXPECT_NE(info.find("Output 600 radii"), std::string::npos) << info;
  // Each scan file begins with the description typed, and names that wavelength.
  for (const fs::path& file : SimulatedScansFind(settingsFolder)) {
    std::istringstream lines(FileBytes(file));
    std::string description, parameters;
    std::getline(lines, description);
    std::getline(lines, parameters);
    EXPECT_EQ(description.substr(0, description.find_last_not_of(' ') + 1), "SimEq") << file;
    EXPECT_TRUE(parameters.ends_with(" 278 1")) << file << ": " << parameters;
  }
  // The stored control file keeps the description for the next time it is opened.
  EXPECT_NE(FileBytes(settingsFolder / "settings.abc").find("\ndescription\t\"SimEq\""), std::string::npos);
  FitScreenClose();
}

}  // namespace
}  // namespace brunvel
