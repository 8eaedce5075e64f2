// A new user preprocesses a velocity run: from the main menu, scan files of
// two cells in one experiment folder, cell 1's scans chosen, meniscus, base
// and range typed, the cell data file stored and read back as it was made.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <memory>

#include "files/cell_data_file_reader.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/preprocessor/cell_filename_dlg.h"
#include "ui/preprocessor/preprocess_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

constexpr double kMeniscus = 5.95;
constexpr double kBase = 7.20;

// A boundary moving out from the meniscus (s = 4.3 S at 50,000 rpm), nothing
// above the meniscus or below the base.
double Absorbance(double r, double t) {
  if (r < kMeniscus || r > kBase) return 0.0;
  const double omega = 50000 * 2.0 * 3.14159265358979 / 60.0;
  const double boundary = kMeniscus * std::exp(4.3e-13 * omega * omega * t);
  return 0.8 * 0.5 * (1.0 + std::erf((r - boundary) / 0.02));
}

void Type(QWidget& dialog, int box, const char* text) {
  auto* edit = Child<QLineEdit>(dialog, box);
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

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

  std::vector<std::string> chosen;
  for (const fs::path& scan : scans) chosen.push_back(scan.string());
  answerer_.nextFilesAnswer(chosen);
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    Child<QPushButton>(dialog, 1217)->click();
    for (int i = 0; i < 300 && (dialog.Engine().CurrentRun() == nullptr || dialog.PlotRunning()); ++i) Settle(10);
    ASSERT_NE(dialog.Engine().CurrentRun(), nullptr);
    EXPECT_EQ(dialog.Engine().CurrentRun()->ScanCount(), 8);
    Child<QRadioButton>(dialog, 3126)->click();  // velocity
    Child<QPushButton>(dialog, 3105)->click();   // no jitter to adjust in absorbance data: Skip
    Type(dialog, 1022, "5.95");
    Type(dialog, 1026, "7.2");
    Type(dialog, 1204, "6.0");
    Type(dialog, 1205, "7.1");
    Settle(20);
    Screenshot(dialog, "journey_preprocess_placed");
    WhenShown<CCellFilenameDlg>([](CCellFilenameDlg& names) {
      names.findChild<QLineEdit*>("1212")->setText("journey");
      ClickOk(names);
    });
    Child<QPushButton>(dialog, 1035)->click();
    dialog.accept();
  });
  Press('P');
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();

  fs::path stored;
  for (const auto& entry : fs::directory_iterator(experiment))
    if (entry.path().extension() == ".abr") stored = entry.path();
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

}  // namespace
}  // namespace brunvel
