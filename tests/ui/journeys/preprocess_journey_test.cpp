// A new user preprocesses a velocity run: from the main menu, scan files of
// two cells in one experiment folder, cell 1's scans chosen, meniscus, base
// and range typed, the cell data file stored and read back as it was made.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <memory>

#include "files/cell_data_file_reader.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/files/experiment_conditions_dialog.h"
#include "ui/preprocessor/preprocess_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// A boundary moving out from the meniscus at 5.95 cm.
const MovingBoundary Absorbance;

class PreprocessJourney : public JourneyTest {};

TEST_F(PreprocessJourney, JourneyScansOfOneCellBecomeAStoredCellDataFile) {
  ASSERT_TRUE(Start());
  const fs::path experiment = DataFolder() / "run1";
  fs::create_directories(experiment);
  InstrumentAbsorbanceRun cell1;
  cell1.description = "Lysozyme cell 1";
  for (int k = 1; k <= 8; ++k) cell1.times.push_back(600 + 300 * k);
  cell1.absorbance = Absorbance;
  const std::vector<fs::path> scans = InstrumentAbsorbanceScansWrite(experiment, cell1);
  InstrumentAbsorbanceRun cell2 = cell1;
  cell2.cell = 2;
  cell2.description = "Buffer cell 2";
  cell2.seed = 7;
  InstrumentAbsorbanceScansWrite(experiment, cell2);

  const fs::path stored = Preprocess(scans, {false, "5.95", "7.2", "6.0", "7.1", "journey"});
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
  ASSERT_FALSE(stored.empty()) << "no cell data file was stored";
  std::unique_ptr<CellScanData2> run;
  uint32_t tags = 0, status = 0;
  ASSERT_EQ(CellDataFileLoad(stored.string(), false, false, false, false, tags, run, status, nullptr), kCellReadOk);
  ASSERT_EQ(run->ScanCount(), 8);
  EXPECT_FLOAT_EQ(run->cellInfo.xMeniscus[0], 5.95f);
  EXPECT_FLOAT_EQ(run->cellInfo.xCellBase[0], 7.2f);
  EXPECT_FLOAT_EQ(run->cellInfo.xFitRange0, 6.0f);
  EXPECT_FLOAT_EQ(run->cellInfo.xFitRange1, 7.1f);
  // The scans keep their own radii, beginning before the meniscus.
  std::vector<std::vector<float>> radii;
  run->ScanRadiiGet(0, radii);
  ASSERT_FALSE(radii.empty());
  ASSERT_GT(radii[0].size(), 400u);
  EXPECT_NEAR(radii[0].front(), 5.85f, 1e-4);
  EXPECT_NEAR(radii[0][1] - radii[0][0], 0.001 * std::round((radii[0][1] - radii[0][0]) * 1000), 1e-5);
  // The last scan's plateau is the absorbance the files were made with.
  const ScanColumn& last = run->scans[7].columns[0];
  float plateau = 0.0f;
  for (const ScanPoint& point : last.points)
    if (std::abs(point.radius - 7.0f) < 0.002f) plateau = point.signal;
  EXPECT_NEAR(plateau, Absorbance(7.0, 600 + 300 * 8), 1e-4);
}

TEST_F(PreprocessJourney, JourneyFilesOfTwoCellsAskWhichCellAndNeverMerge) {
  ASSERT_TRUE(Start());
  const fs::path experiment = DataFolder() / "run2";
  fs::create_directories(experiment);
  InstrumentAbsorbanceRun cell1;
  cell1.description = "Lysozyme cell 1";
  cell1.times = {900, 1200, 1500};
  cell1.absorbance = Absorbance;
  std::vector<fs::path> all = InstrumentAbsorbanceScansWrite(experiment, cell1);
  InstrumentAbsorbanceRun cell2 = cell1;
  cell2.cell = 2;
  cell2.description = "Buffer cell 2";
  cell2.times = {900, 1200, 1500, 1800};
  for (const fs::path& path : InstrumentAbsorbanceScansWrite(experiment, cell2)) all.push_back(path);

  // "Select all" in the folder, then cell 2 in the question.
  answerer_.nextChoiceAnswer({0, 1, -1});
  const fs::path stored = Preprocess(all, {false, "5.95", "7.2", "6.0", "7.1", "cell2"}, 4);
  ASSERT_EQ(answerer_.choices().size(), 1u);
  EXPECT_EQ(answerer_.choices()[0].comboChoices,
            (std::vector<std::string>{"*.RA1  (3 files)", "*.RA2  (4 files)"}));
  ASSERT_FALSE(stored.empty());
  std::unique_ptr<CellScanData2> run;
  uint32_t tags = 0, status = 0;
  ASSERT_EQ(CellDataFileLoad(stored.string(), false, false, false, false, tags, run, status, nullptr), kCellReadOk);
  EXPECT_EQ(run->ScanCount(), 4);
  EXPECT_EQ(std::string(run->title.descr), "Buffer cell 2");
}

// The second Browse opens where the first one took the scans from, not in
// the profile's data folder; given up, it leaves the Centrifuge list holding
// the scans read, through the run type chosen next.
TEST_F(PreprocessJourney, JourneyASecondBrowseOpensInTheFolderOfTheScansRead) {
  ASSERT_TRUE(Start());
  const fs::path experiment = Home() / "elsewhere" / "run3";
  fs::create_directories(experiment);
  InstrumentAbsorbanceRun cell;
  cell.times = {900, 1200, 1500};
  cell.absorbance = Absorbance;
  const std::vector<fs::path> scans = InstrumentAbsorbanceScansWrite(experiment, cell);
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    ScansOpen(dialog, scans);
    auto* centrifuge = Child<QComboBox>(dialog, CPreprocessDlg::kCentrifugeCombo);
    const QString listed = centrifuge->currentText();
    answerer_.nextFilesAnswer(std::nullopt);
    Child<QPushButton>(dialog, CPreprocessDlg::kCentrifugeBrowseButton)->click();
    Child<QRadioButton>(dialog, CPreprocessDlg::kVelocityRadio)->click();
    EXPECT_EQ(centrifuge->count(), 1);
    EXPECT_EQ(centrifuge->currentIndex(), 0);
    EXPECT_EQ(centrifuge->currentText(), listed);
    answerer_.nextMessageAnswer(PromptAnswer::No);
    dialog.reject();
  });
  Press('P');
  const std::vector<FileDialogRequest> asked = answerer_.fileDialogs();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(fs::path(asked[1].directory), experiment);
}

// On a fresh profile the experiment database is made by the first
// experiment-information dialog; the solvent typed there is the run's solvent
// in the stored file's cell information, which the run's description and
// dc/dt read, and not water's.
TEST_F(PreprocessJourney, JourneyTheSolventTypedAsExperimentInformationIsTheStoredRunsSolvent) {
  ASSERT_TRUE(Start());
  const fs::path experiment = DataFolder() / "solvent";
  fs::create_directories(experiment);
  InstrumentAbsorbanceRun cell;
  for (int k = 1; k <= 8; ++k) cell.times.push_back(600 + 300 * k);
  cell.absorbance = Absorbance;
  const std::vector<fs::path> scans = InstrumentAbsorbanceScansWrite(experiment, cell);

  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    ScansOpen(dialog, scans);
    Child<QRadioButton>(dialog, 3126)->click();  // velocity: the run's type comes first
    WhenShown<CExperimentConditionsDlg>([](CExperimentConditionsDlg& conditions) {
      Child<QLineEdit>(conditions, CExperimentConditionsDlg::kViscosityRatioEdit)->setText("1.02");
      Child<QLineEdit>(conditions, CExperimentConditionsDlg::kDensityEdit)->setText("1.005");
      Child<QLineEdit>(conditions, CExperimentConditionsDlg::kPartialSpecificVolumeEdit)->setText("0.73");
      conditions.OnOK();
    });
    Child<QPushButton>(dialog, CPreprocessDlg::kExperimentInfoButton)->click();
    Settle();
    if (!HasFatalFailure()) RunStore(dialog, {false, "5.95", "7.2", "6.0", "7.1", "solvent"});
    dialog.accept();
  });
  Press('P');
  fs::path stored;
  for (const auto& entry : fs::directory_iterator(experiment))
    if (entry.path().extension() == ".abr") stored = entry.path();
  ASSERT_FALSE(stored.empty()) << "no cell data file was stored";
  std::unique_ptr<CellScanData2> run;
  uint32_t tags = 0, status = 0;
  ASSERT_EQ(CellDataFileLoad(stored.string(), false, false, false, false, tags, run, status, nullptr), kCellReadOk);
  EXPECT_FLOAT_EQ(run->cellInfo.viscRatio, 1.02f);
  EXPECT_FLOAT_EQ(run->cellInfo.density, 1.005f);
  EXPECT_FLOAT_EQ(run->cellInfo.psv, 0.73f);

  // dc/dt, opened from the main menu on the stored file, analyses with it.
  double viscosityRatio = NAN, density = NAN, vbar = NAN;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    Child<QRadioButton>(dialog, CdcdtDlg::kDcdtRadio)->click();
    answerer_.nextFileAnswer(stored.string());
    Child<QPushButton>(dialog, CdcdtDlg::kBrowseButton)->click();
    SettleUntil([&] { return !dialog.Busy() && dialog.DataLoaded(); }, 120000);
    viscosityRatio = dialog.Screen().ViscosityRatio();
    density = dialog.Screen().Density();
    vbar = dialog.Screen().Vbar();
    answerer_.nextMessageAnswer(PromptAnswer::Yes);  // leave the analysis
    dialog.reject();
  });
  Press('D');
  EXPECT_NEAR(viscosityRatio, 1.02, 1e-6);
  EXPECT_NEAR(density, 1.005, 1e-6);
  EXPECT_NEAR(vbar, 0.73, 1e-6);
}

}  // namespace
}  // namespace brunvel
