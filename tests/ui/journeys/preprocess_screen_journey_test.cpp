// A new user's second hour on the preprocessor, on instrument scan files:
// radii typed key by key, a second run opened after one was stored, and the
// companion windows ("Summary of scans", "Scans' approach to equilibrium")
// on a laptop's screen as on a large one.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>

#include <memory>

#include "files/cell_data_file_reader.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/dcdt/rmsd_plot_dlg.h"
#include "ui/preprocessor/preprocess_dlg.h"
#include "ui/preprocessor/scan_summary_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class PreprocessScreenJourney : public JourneyTest {
 protected:
  // Scans of one ideal species at equilibrium, two hours apart, as a cell's last hours give them.
  static std::vector<fs::path> EquilibriumScansWrite(const fs::path& folder, int cell = 1, int wavelength = 280,
                                                     int scans = 4) {
    InstrumentAbsorbanceRun run;
    run.description = "Equilibrium cell " + std::to_string(cell);
    run.cell = cell;
    run.wavelength = wavelength;
    run.rpm = 20000;
    run.firstRadius = 6.80;
    run.lastRadius = 7.25;
    for (int k = 0; k < scans; ++k) run.times.push_back(72000 + 7200 * k);
    run.absorbance = EquilibriumGradient{};
    run.seed = static_cast<unsigned>(cell);
    fs::create_directories(folder);
    return InstrumentAbsorbanceScansWrite(folder, run);
  }

  // The window lies wholly on the screen's available area and leaves the
  // preprocessor's OK and Cancel free.
  static void OnScreenAndOffTheButtons(const CPreprocessDlg& dialog, const QWidget& window) {
    const QRect available = dialog.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(available.contains(frame)) << window.windowTitle().toStdString() << " at " << frame.x() << ","
                                           << frame.y() << " " << frame.width() << "x" << frame.height() << " on "
                                           << available.width() << "x" << available.height();
    const auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    const QRect buttonRow(buttons->mapToGlobal(QPoint(0, 0)), buttons->size());
    EXPECT_FALSE(frame.intersects(buttonRow)) << window.windowTitle().toStdString() << " covers OK and Cancel";
  }
};

// "6" of "6.85" is no radius: a typed value counts once it is whole, on
// Enter, which keeps the screen open and the focus in the box; the stored
// run has the meniscus typed.
TEST_F(PreprocessScreenJourney, JourneyATypedMeniscusIsTakenWholeOnEnterAndTheScreenStays) {
  ASSERT_TRUE(Start());
  const fs::path experiment = DataFolder() / "typed";
  const std::vector<fs::path> scans = EquilibriumScansWrite(experiment);
  bool stayed = false;
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    ScansOpen(dialog, scans);
    ASSERT_FALSE(HasFatalFailure());
    const CellScanData2& run = *dialog.Engine().CurrentRun();
    Child<QRadioButton>(dialog, 3316)->click();  // equilibrium
    Child<QPushButton>(dialog, 3105)->click();   // skip the jitter step
    auto* meniscus = Child<QLineEdit>(dialog, 1022);
    Type(dialog, 1022, "6");
    SettleUntil([&] { return meniscus->text() == "6"; });  // the key stroke handled: the box shows it
    EXPECT_EQ(run.cellInfo.xMeniscus[0], -1.0f) << "the first key stroke is no radius";
    EXPECT_EQ(dialog.focusWidget(), meniscus) << "the focus stays where the user types";
    for (const char* key : {".", "8", "5"}) KeyClick(meniscus, key[0], Qt::NoModifier, key);
    KeyClick(meniscus, Qt::Key_Return);
    SettleUntil([&] { return run.cellInfo.xMeniscus[0] == 6.85f; });
    EXPECT_FLOAT_EQ(run.cellInfo.xMeniscus[0], 6.85f);
    EXPECT_EQ(meniscus->text(), "6.85");
    EXPECT_EQ(dialog.focusWidget(), meniscus);
    stayed = dialog.isVisible() && dialog.result() == 0 && MessagesSinceStart().empty();
    // The rest as usual; the meniscus is not typed again.
    PlacementsType(dialog, {true, "", "7.2", "6.92", "7.18", "typed"});
    RunFileStore(dialog, "typed");
    dialog.accept();
  });
  Press('P');
  EXPECT_TRUE(stayed) << "Enter in the box neither stored the run nor ended the screen";
  fs::path stored;
  for (const auto& entry : fs::directory_iterator(experiment))
    if (entry.path().extension() == ".abr") stored = entry.path();
  ASSERT_FALSE(stored.empty());
  std::unique_ptr<CellScanData2> run;
  uint32_t tags = 0, status = 0;
  ASSERT_EQ(CellDataFileLoad(stored.string(), false, false, false, false, tags, run, status, nullptr), kCellReadOk);
  EXPECT_FLOAT_EQ(run->cellInfo.xMeniscus[0], 6.85f);
  EXPECT_FLOAT_EQ(run->cellInfo.xFitRange1, 7.18f);
}

// A run stored, then the scans of another run opened in the same session
// (all files of a two-cell folder, cell 1): the companion windows leave the
// stored run before it is freed and show the new one; the approach to
// equilibrium shows it once it is chosen as an equilibrium run. Under
// AddressSanitizer this is the road of the use after free.
TEST_F(PreprocessScreenJourney, JourneyASecondRunOpenedAfterAStoredOneIsWhatTheCompanionsShow) {
  ASSERT_TRUE(Start());
  const std::vector<fs::path> first = EquilibriumScansWrite(DataFolder() / "first");
  std::vector<fs::path> second = EquilibriumScansWrite(DataFolder() / "second", 1, 230, 3);
  for (const fs::path& path : EquilibriumScansWrite(DataFolder() / "second", 2, 230)) second.push_back(path);
  answerer_.nextChoiceAnswer({0, 0, -1});  // "Select all", then cell 1 in the question
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    ScansOpen(dialog, first);
    ASSERT_FALSE(HasFatalFailure());
    RunStore(dialog, {true, "6.9", "7.2", "6.92", "7.18", "first"});
    auto* approach = dialog.findChild<RMSDPlotDlg*>();
    ASSERT_NE(approach, nullptr);
    EXPECT_TRUE(approach->isVisible()) << "an equilibrium run shows its approach";
    EXPECT_EQ(approach->nScans, 4);
    auto* summary = dialog.findChild<CScanSummaryDlg*>();
    ASSERT_NE(summary, nullptr);
    const int firstRows = Child<QTableWidget>(*summary, CScanSummaryDlg::kScanTable)->rowCount();

    ScansOpen(dialog, second, 3);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(summary->isVisible());
    EXPECT_EQ(Child<QTableWidget>(*summary, CScanSummaryDlg::kScanTable)->rowCount(), firstRows - 1)
        << "one scan fewer: the new run's";
    EXPECT_FALSE(approach->isVisible()) << "the new scans' run type is not chosen yet";
    Child<QRadioButton>(dialog, 3316)->click();
    SettleUntil([&] { return approach->isVisible() && approach->nScans == 3; });
    EXPECT_TRUE(approach->isVisible());
    EXPECT_EQ(approach->nScans, 3) << "the new run";
    EXPECT_TRUE(Child<QLineEdit>(*approach, RMSDPlotDlg::kWavelengthEdit)->text().contains("230"));
    Screenshot(dialog, "journey_preprocess_second_run");
    EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
    answerer_.nextMessageAnswer(PromptAnswer::No);  // Cancel: the run on the screen is not kept
    dialog.reject();
  });
  Press('P');
}

// On whatever screen the journeys run (the suite runs them again on a
// 1366x768 laptop): the scan summary opens on the screen and off the
// preprocessor's OK and Cancel; the approach to equilibrium stays closed for
// a velocity run and opens, placed the same way, for an equilibrium run.
TEST_F(PreprocessScreenJourney, JourneyCompanionWindowsStayOnTheScreenAndOffTheButtons) {
  ASSERT_TRUE(Start());
  InstrumentAbsorbanceRun velocity;
  velocity.description = "Velocity cell 1";
  for (int k = 1; k <= 6; ++k) velocity.times.push_back(600 + 300 * k);
  velocity.absorbance = MovingBoundary{};
  fs::create_directories(DataFolder() / "velocity");
  const std::vector<fs::path> velocityScans = InstrumentAbsorbanceScansWrite(DataFolder() / "velocity", velocity);
  const std::vector<fs::path> equilibriumScans = EquilibriumScansWrite(DataFolder() / "equilibrium");
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    ScansOpen(dialog, velocityScans);
    ASSERT_FALSE(HasFatalFailure());
    auto* summary = dialog.findChild<CScanSummaryDlg*>();
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->isVisible());
    OnScreenAndOffTheButtons(dialog, *summary);
    Child<QRadioButton>(dialog, 3126)->click();  // velocity
    // The run type taken shows that the choice was handled.
    SettleUntil([&] { return dialog.Engine().runTypeChosen; });
    const auto* approach = dialog.findChild<RMSDPlotDlg*>();
    EXPECT_TRUE(approach == nullptr || !approach->isVisible()) << "no approach to equilibrium in a velocity run";
    Screenshot(dialog, "journey_preprocess_companions_velocity_" + ScreenName());

    ScansOpen(dialog, equilibriumScans);
    ASSERT_FALSE(HasFatalFailure());
    Child<QRadioButton>(dialog, 3316)->click();  // equilibrium
    SettleUntil([&] {
      const auto* shown = dialog.findChild<RMSDPlotDlg*>();
      return shown != nullptr && shown->isVisible();
    });
    approach = dialog.findChild<RMSDPlotDlg*>();
    ASSERT_NE(approach, nullptr);
    EXPECT_TRUE(approach->isVisible());
    OnScreenAndOffTheButtons(dialog, *approach);
    OnScreenAndOffTheButtons(dialog, *summary);
    Screenshot(dialog, "journey_preprocess_companions_equilibrium_" + ScreenName());
    answerer_.nextMessageAnswer(PromptAnswer::No);  // Cancel: the run on the screen is not kept
    dialog.reject();
  });
  Press('P');
}

}  // namespace
}  // namespace brunvel
