// A user preprocesses scan files as the instrument wrote them and gets a cell
// data file that holds what the files say: a multi-wavelength scan whose
// wavelengths were taken minutes apart keeps the time and the
// omega-squared-t of one moment.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "files/cell_scan_data.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/journey_runs.h"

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

}  // namespace
}  // namespace brunvel
