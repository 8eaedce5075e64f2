// A new user simulates a velocity run: one ideal species, set up on the
// fitting control screen from the main menu and simulated on the fit screen.
// The scan files it writes hold the boundary a sedimenting species makes: its
// midpoint at meniscus·exp(s ω²t) and its plateau diluted by exp(-2 s ω²t).
// The solvent typed in the simulation's experiment information is stored
// with the simulated run, also over a database that named no field's kind.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTest>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>

#include "config/configuration_location.h"
#include "config/preference_set.h"
#include "core/claverie/simulation_output.h"
#include "core/claverie/writers/sim_plot_update.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/fstat_records.h"
#include "core/data/records/run_info.h"
#include "core/output/report_document.h"
#include "files/cell_data_file_reader.h"
#include "files/experiment_database.h"
#include "files/file_job_settings.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/drawn_texts.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/journey_simulation.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/fit_simulate_page.h"
#include "ui/controls/colour_ref.h"
#include "ui/files/experiment_conditions_dialog.h"
#include "ui/fit/fit_screen.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class SimulateJourney : public FitJourneyTest {
 protected:
  // The journeys' velocity run typed and stored as controlFile and
  // simulated, the user's Stop pressed as its second scan is drawn; atScan
  // runs as each scan is drawn. Whether the store wrote the fitting control
  // file beside controlFile is kept in companionWritten_. Returns once the run
  // has ended on the fit screen.
  void StoppedSimulationRun(const fs::path& controlFile, const std::function<void(int32_t)>& atScan = {}) {
    SimulatedOutputWriters& writers = simulatedOutputWriters();
    const std::function<void(int32_t)> drawn = writers.plotUpdate;
    writers.plotUpdate = [drawn, atScan](int32_t scan) {
      if (drawn) drawn(scan);
      if (atScan) atScan(scan);
      if (scan == 2) COMMON_UNCLASSIFIED::STOPWANTED = 1;
    };
    const fs::path companion = fs::path(SimCompanionControlFilePath(controlFile.string()));
    WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
      SimulationType(screen, controlFile);
      Child<QPushButton>(screen, CFitParamsDlg::kOkButton)->click();  // Store control file and simulate
      companionWritten_ = fs::exists(companion);
      if (screen.isVisible()) screen.done(QDialog::Rejected);
    });
    CMainMenu& menu = *App().mainWindow();
    menu.repeatChoice = false;
    Press('F');
    const bool ended = QTest::qWaitFor([&] { return menu.mode == 2; }, 120000);
    writers.plotUpdate = drawn;
    ASSERT_TRUE(ended) << "the simulation ends";
    Settle();
  }
  bool companionWritten_ = false;
};

TEST_F(SimulateJourney, JourneyASimulatedVelocityRunWritesTheBoundaryOfItsSpecies) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path folder = DataFolder() / "simulated";
  fs::create_directories(folder);

  OnControlScreen([&](CFitParamsDlg& screen) {
    SimulationType(screen, folder / "journey.abc");
    Screenshot(screen, "journey_simulate_control_screen");
    ControlScreenStart(screen);  // Store control file and simulate
  });
  ASSERT_TRUE(RunEnded(120000)) << "the simulation ends";
  CMainMenu& menu = *App().mainWindow();
  Settle();
  Screenshot(menu, "journey_simulate_fit_screen");
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
  // The screen says the simulation, not a fit, completed.
  EXPECT_TRUE(CFitScreen::Of(menu).headerLines()[0].starts_with("Simulation complete   Simulation started "))
      << CFitScreen::Of(menu).headerLines()[0];
  // Every line and the list's heading say it ended; none says it runs.
  EXPECT_EQ(CFitScreen::Of(menu).headerLines()[1], "Simulation complete");
  for (const std::string& line : CFitScreen::Of(menu).headerLines())
    EXPECT_EQ(line.find("Simulating"), std::string::npos) << line;
  const QTreeWidget* list = CFitScreen::Of(menu).parameterList();
  QStringList shown;
  for (int column = 0; column < list->columnCount(); ++column) shown << list->headerItem()->text(column);
  for (int row = 0; row < list->topLevelItemCount(); ++row)
    for (int column = 0; column < list->columnCount(); ++column) shown << list->topLevelItem(row)->text(column);
  EXPECT_FALSE(shown.contains("Simulating")) << shown.join('|').toStdString();
  EXPECT_TRUE(shown.contains("Simulation complete")) << shown.join('|').toStdString();
  // And as the screen draws them, the header's lines and the list below.
  const QStringList drawn = DrawnTexts(CFitScreen::Of(menu));
  for (const QString& text : drawn) EXPECT_FALSE(text.contains("Simulating")) << text.toStdString();
  EXPECT_GE(drawn.count("Simulation complete"), 2) << drawn.join('|').toStdString();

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

  // The fit screen's plot holds the last two simulated scans on the run's
  // grid from the meniscus to the base, and they are the boundary made: each
  // midpoint at meniscus·exp(s ω²t), each plateau 0.8 g/L diluted by exp(-2 s ω²t).
  const FitRunData data = FitRunDataRegistered;
  ASSERT_NE(data.radii, nullptr);
  const int from = RUNINFO::NSTART(1, 1), to = RUNINFO::NCUTOFF(1, 1);
  ASSERT_GT(to - from + 1, 100);
  EXPECT_NEAR(data.radii[from - 1], kSimulatedMeniscus, 1e-6);
  EXPECT_NEAR(data.radii[to - 1], 7.2, 1e-6);
  SimulatedScan current, before;
  for (int j = from; j <= to; ++j) {
    current.radii.push_back(data.radii[j - 1]);
    current.values.push_back(SIMPLOTDATA::SIMPLOTSCAN(j, 1));
    before.radii.push_back(data.radii[j - 1]);
    before.values.push_back(SIMPLOTDATA::SIMPLOTPREVSCAN(j, 1));
  }
  for (const auto& [curve, file] : {std::pair{&current, scans[7]}, std::pair{&before, scans[6]}}) {
    const double w2t = SimulatedScanRead(file).w2t;
    const double plateau = ScanMean(*curve, 7.05, 7.12);
    EXPECT_NEAR(plateau, 0.8 * std::exp(-2.0 * kSimulatedS * w2t), 0.01) << file;
    EXPECT_NEAR(ScanMidpoint(*curve, plateau), kSimulatedMeniscus * std::exp(kSimulatedS * w2t), 0.01) << file;
  }

  // What the user looks at, on a laptop's screen: both curves drawn and both
  // axes labelled (a new profile's ticks on the radius axis, grid lines on the signal axis).
  CFitScreen& screen = CFitScreen::Of(menu);
  menu.resize(1366, 768);
  Settle();  // the layout's posted resizes
  Screenshot(menu, "journey_simulate_fit_screen_1366x768");
  const QRect plots(0, screen.togglesRect().bottom() + 1, screen.width(),
                    screen.parameterList()->geometry().top() - screen.togglesRect().bottom() - 1);
  const auto count = [&](const QImage& image, const QColor& colour, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) n += image.pixelColor(x, y) == colour ? 1 : 0;
    return n;
  };
  const QColor labels(0, 0, 255);  // tick labels, blue on white
  const QRect signalLabels(plots.left(), plots.top(), 60, plots.height() - 30);
  const QRect radiusLabels(0, screen.parameterList()->geometry().top() - 30, screen.width(), 30);
  const QImage image = screen.grab().toImage();
  const FitScreenStyleRecord& style = menu.fitScreenStyle;
  EXPECT_GT(count(image, QColorOf(static_cast<COLORREF>(style.calc1Color)), plots), 200) << "the scan just simulated";
  EXPECT_GT(count(image, QColorOf(static_cast<COLORREF>(style.calc0Color)), plots), 200) << "the scan before";
  EXPECT_GT(count(image, labels, signalLabels), 20) << "the signal axis";
  EXPECT_GT(count(image, labels, radiusLabels), 20) << "the radius axis";

  QTest::mouseClick(&screen, Qt::LeftButton, {}, screen.stopButtonRect().center());
}

// A simulation the user stops after its second scan: its report names the
// two scan files written and neither the cell data file nor the fitting
// control file, and no fitting control file is left naming data that was
// never written.
TEST_F(SimulateJourney, JourneyAStoppedSimulationNamesOnlyTheFilesItWrote) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path folder = DataFolder() / "stopped";
  fs::create_directories(folder);
  StoppedSimulationRun(folder / "stopped.abc");
  ASSERT_FALSE(HasFatalFailure());
  CMainMenu& menu = *App().mainWindow();
  EXPECT_TRUE(companionWritten_) << "the store wrote the fitting control file for the data to come";
  EXPECT_TRUE(
      CFitScreen::Of(menu).headerLines()[0].starts_with("Simulation interrupted by user   Simulation started "))
      << CFitScreen::Of(menu).headerLines()[0];

  const std::vector<fs::path> scans = SimulatedScansFind(folder);
  ASSERT_EQ(scans.size(), 2u) << "the scans before the stop";
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    EXPECT_NE(entry.path().extension(), ".abr") << entry.path();
  EXPECT_FALSE(fs::exists(folder / "stopped_FIT.abc")) << "a control file naming a cell data file never written";

  const std::string report = TheReportDocument().plainText();
  const size_t at = report.find("Simulation, producing");
  ASSERT_NE(at, std::string::npos) << report;
  const std::string line = report.substr(at, report.find('\n', at) - at);
  EXPECT_NE(line.find("00001-00002" + scans.front().extension().string()), std::string::npos) << line;
  EXPECT_EQ(line.find(".abr"), std::string::npos) << line;
  EXPECT_EQ(line.find("_FIT.abc"), std::string::npos) << line;
  QTest::mouseClick(&CFitScreen::Of(menu), Qt::LeftButton, {}, CFitScreen::Of(menu).stopButtonRect().center());
}

// The user keeps a fitting control file of their own, named as the one the
// store writes beside a simulation's control file. The store asks before it
// writes over it, naming it; "Go back" leaves it as it was and simulates
// nothing.
TEST_F(SimulateJourney, JourneyAFittingControlFileOfTheUsersIsWrittenOverOnlyWhenTheUserSaysSo) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path folder = DataFolder() / "own";
  const std::map<std::string, std::string> userFiles = {{"run_FIT.abc", "my own fitting control file\n"}};
  FilesPut(folder, userFiles);
  answerer_.nextChoiceAnswer({.button = 1});  // Go back
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    SimulationType(screen, folder / "run.abc");
    Child<QPushButton>(screen, CFitParamsDlg::kOkButton)->click();  // Store control file and simulate
    EXPECT_TRUE(screen.isVisible()) << "the screen stays after Go back";
    if (screen.isVisible()) screen.done(QDialog::Rejected);
  });
  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  Press('F');
  Settle();
  const std::vector<ChoiceRequest> choices = answerer_.choices();
  ASSERT_EQ(choices.size(), 1u) << "one question";
  EXPECT_NE(choices[0].texts.at(0).find((folder / "run_FIT.abc").string()), std::string::npos) << choices[0].texts[0];
  ASSERT_GE(choices[0].buttons.size(), 2u);
  EXPECT_EQ(choices[0].buttons[0], "Overwrite");
  EXPECT_EQ(choices[0].buttons[1], "Go back");
  const std::map<std::string, std::string> after = FilesIn(folder);
  ASSERT_TRUE(after.count("run_FIT.abc"));
  EXPECT_EQ(after.at("run_FIT.abc"), userFiles.at("run_FIT.abc")) << "the user's file keeps its bytes";
  EXPECT_TRUE(SimulatedScansFind(folder).empty()) << "nothing was simulated";
}

// The store wrote the fitting control file; while the run goes on, the user
// makes it their own (edits and saves it), then stops the run before its cell
// data file: the file the user saved stays.
TEST_F(SimulateJourney, JourneyAFittingControlFileTheUserChangedDuringTheRunOutlivesItsStop) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  const fs::path folder = DataFolder() / "edited";
  fs::create_directories(folder);
  const fs::path companion = folder / "stopped_FIT.abc";
  const std::string edited = "my own fitting control file, edited during the run\n";
  StoppedSimulationRun(folder / "stopped.abc", [&](int32_t scan) {
    if (scan == 1) FilesPut(folder, {{companion.filename().string(), edited}});
  });
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(companionWritten_) << "the store wrote the fitting control file";
  const std::map<std::string, std::string> after = FilesIn(folder);
  ASSERT_TRUE(after.count(companion.filename().string())) << "the user's file stays";
  EXPECT_EQ(after.at(companion.filename().string()), edited);
  CFitScreen& screen = CFitScreen::Of(*App().mainWindow());
  QTest::mouseClick(&screen, Qt::LeftButton, {}, screen.stopButtonRect().center());
}

TEST_F(SimulateJourney, JourneyTheSolventTypedInTheExperimentInformationIsInTheSimulatedCellDataFile) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  // An experiment database made by another installation's dialog: its
  // standard fields, stored with kind 0, read as the start-up reads it.
  ExperimentDatabase made;
  made.nFields = static_cast<uint32_t>(ExperimentStandardFieldsFill(made.experimentFields));
  ASSERT_EQ(ExperimentDatabaseWrite(made, ExperimentDatabasePathFor(DataFolder().string())), 0);
  ExperimentDatabaseLoad(DataFolder().string());
  ASSERT_TRUE(thePreferences.experimentDatabaseLoaded);
  const fs::path folder = DataFolder() / "solvent";
  fs::create_directories(folder);

  OnControlScreen([&](CFitParamsDlg& screen) {
    SimulationType(screen, folder / "solvent.abc");
    WhenShown<CExperimentConditionsDlg>([](CExperimentConditionsDlg& dialog) {
      Child<QLineEdit>(dialog, CExperimentConditionsDlg::kDensityEdit)->setText("1.02");
      Child<QLineEdit>(dialog, CExperimentConditionsDlg::kViscosityRatioEdit)->setText("1.1");
      Child<QLineEdit>(dialog, CExperimentConditionsDlg::kCompressibilityEdit)->setText("1e-10");
      dialog.OnOK();
    });
    Child<QPushButton>(*screen.SimulationPage(), CFitSimulateDialog::kExperimentInfoButton)->click();
    Settle();
    ControlScreenStart(screen);  // Store control file and simulate
  });
  ASSERT_TRUE(RunEnded(120000)) << "the simulation ends";
  CMainMenu& menu = *App().mainWindow();
  Settle();
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();

  fs::path cellData;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.path().extension() == ".abr") cellData = entry.path();
  ASSERT_FALSE(cellData.empty()) << "the simulated run is stored as a cell data file";
  std::ifstream in(cellData, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  CellDataReadOptions options;
  options.fetchExperimentInfo = true;
  options.database = &theExperimentDatabase;
  const CellDataLoadResult loaded = CellDataFileLoadBytes(cellData.string(), bytes, options);
  ASSERT_EQ(loaded.code, 0);
  std::vector<int32_t> kinds;
  for (const ExperimentFieldText& field : ExperimentFieldTexts(theExperimentDatabase)) kinds.push_back(field.kind);
  EXPECT_DOUBLE_EQ(loaded.run->ExperimentFieldValue(kFieldKindDensity, kinds), 1.02);
  EXPECT_DOUBLE_EQ(loaded.run->ExperimentFieldValue(kFieldKindViscosityRatio, kinds), 1.1);
  EXPECT_DOUBLE_EQ(loaded.run->ExperimentFieldValue(kFieldKindCompressibility, kinds), 1e-10);

  QTest::mouseClick(&CFitScreen::Of(menu), Qt::LeftButton, {}, CFitScreen::Of(menu).stopButtonRect().center());
}

}  // namespace
}  // namespace brunvel
