// A user preprocesses scan files as the instrument wrote them and gets a cell
// data file that holds what the files say, or is told what it leaves out: a
// multi-wavelength scan whose wavelengths were taken minutes apart keeps the
// time and the omega-squared-t of one moment, and a run of more scans than a
// run holds is read up to that many scans, with a word on the rest.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "files/cell_scan_data.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/journey_runs.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/controls/combo_box_file.h"
#include "ui/preprocessor/preprocess_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class ScanSetReadingJourney : public JourneyTest {};

TEST_F(ScanSetReadingJourney, JourneyAMultiWavelengthScanKeepsTheTimeAndOmega2tOfOneMoment) {
  ASSERT_TRUE(Start());
  const fs::path experiment = DataFolder() / "spectra";
  fs::create_directories(experiment);
  InstrumentAbsorbanceRun run = LysozymeVelocityRun();
  run.times = {2400, 4800, 7200, 9600};
  run.secondsPerWavelength = 530;  // 260 nm first, 300 nm 1060 s later
  const MovingBoundary boundary;
  const std::vector<int> wavelengths = {260, 280, 300};
  const std::vector<fs::path> scans = InstrumentRunIdScansWrite(
      experiment, run, wavelengths, [&](int nm, double r, double t) { return boundary(r, t) * nm / 280.0; });
  const fs::path stored = Preprocess(scans, {false, "5.95", "7.2", "6.0", "7.1", "spectra"}, 4);
  ASSERT_FALSE(stored.empty());

  const std::unique_ptr<CellScanData2> read = StoredRunRead(stored);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->ScanCount(), 4);
  const double omega = run.rpm * 2.0 * M_PI / 60.0;
  for (int s = 0; s < 4; ++s) {
    const CentrifugeParams& params = read->scans[static_cast<size_t>(s)].params;
    // At one speed from the start, omega-squared-t over omega squared is the
    // time: both from one file, both the first wavelength's.
    EXPECT_EQ(params.elapsedSec, run.times[static_cast<size_t>(s)]) << "scan " << s + 1;
    EXPECT_NEAR(params.w2t / (omega * omega), params.elapsedSec, 1.0) << "scan " << s + 1;
  }
}

TEST_F(ScanSetReadingJourney, JourneyARunOfMoreScansThanARunHoldsIsReadUpToThatAndTheRestIsNamed) {
  ASSERT_TRUE(Start());
  const fs::path experiment = DataFolder() / "long";
  fs::create_directories(experiment);
  // 10,000 short scans, one every 30 s, over a narrow band of radii.
  InstrumentAbsorbanceRun run;
  run.firstRadius = 6.85;
  run.lastRadius = 6.95;
  for (int k = 0; k < 10000; ++k) run.times.push_back(600 + 30 * k);
  run.absorbance = [](double r, double) { return r > 6.88 ? 0.5 : 0.0; };
  const std::vector<fs::path> scans = InstrumentAbsorbanceScansWrite(experiment, run);
  const size_t shown = answerer_.messages().size();
  const fs::path stored = Preprocess(scans, {false, "6.88", "6.94", "6.89", "6.93", "long"}, 9801);
  ASSERT_FALSE(stored.empty());

  std::string told;
  const std::vector<PromptRequest> messages = answerer_.messages();
  for (size_t k = shown; k < messages.size(); ++k) told += messages[k].text + "\n";
  EXPECT_NE(told.find("The first 9801 scans are read, up to the file 09801.RA1; the 199 files from 09802.RA1 on are "
                      "left out."),
            std::string::npos)
      << told;
  const std::unique_ptr<CellScanData2> read = StoredRunRead(stored);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->ScanCount(), 9801);
  EXPECT_EQ(read->scans.front().params.elapsedSec, 600);
  EXPECT_EQ(read->scans.back().params.elapsedSec, 600 + 30 * 9800) << "the last scan read is scan 9801";

  // Back in the preprocessor, the folder's scans are offered as one set in
  // the Centrifuge list; chosen there, they are read up to what a run holds.
  const size_t before = answerer_.messages().size();
  int scansRead = 0;
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    auto& sets = *Child<CComboBoxFile>(dialog, CPreprocessDlg::kCentrifugeCombo);
    ASSERT_EQ(sets.count(), 1) << "the folder's scans offered as one set";
    ASSERT_NE(sets.ItemRecord(0), nullptr);
    sets.setCurrentIndex(0);
    Q_EMIT sets.activated(0);
    SettleUntil([&] { return dialog.Engine().CurrentRun() != nullptr && !dialog.PlotRunning(); }, 120000);
    if (dialog.Engine().CurrentRun() != nullptr) scansRead = dialog.Engine().CurrentRun()->ScanCount();
    dialog.reject();
  });
  Press('P');
  EXPECT_EQ(scansRead, 9801);
  told.clear();
  for (size_t k = before; k < answerer_.messages().size(); ++k) told += answerer_.messages()[k].text + "\n";
  EXPECT_NE(told.find("The scans numbered 1 - 9801 are read; those numbered above 9801 are left out."), std::string::npos) << told;
}

}  // namespace
}  // namespace brunvel
