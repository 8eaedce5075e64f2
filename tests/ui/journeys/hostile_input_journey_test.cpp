// A user meets damaged input on the program's own roads: scan files with a
// bad radius and values that are no numbers a scan can hold, loaded with the
// preprocessor's Browse. What the user is told names the damage, in a few
// boxes, and every good point is kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "files/cell_data_file_reader.h"
#include "tests/support/file_text.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/journey.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class HostileInputJourney : public JourneyTest {
 protected:
  // Replaces the text of data line `line` (1-based, counting from the first
  // point line) of the scan file by `text`.
  static void PointLineReplace(const fs::path& scan, int line, const std::string& text) {
    std::string bytes = FileText(scan);
    size_t at = 0;
    for (int skipped = 0; skipped < line + 1; ++skipped) at = bytes.find('\n', at) + 1;
    const size_t end = bytes.find('\r', at);
    bytes.replace(at, end - at, text);
    std::ofstream(scan, std::ios::binary | std::ios::trunc) << bytes;
  }
  static int PointLines(const fs::path& scan) {
    const std::string bytes = FileText(scan);
    return static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')) - 2;
  }
  std::vector<fs::path> VelocityScans(const fs::path& folder) {
    fs::create_directories(folder);
    InstrumentAbsorbanceRun run;
    run.description = "Damaged velocity run";
    run.times = {1200, 1600, 2000};
    run.absorbance = MovingBoundary{};
    return InstrumentAbsorbanceScansWrite(folder, run);
  }
};

// One scan with a radius that is no number, one with signals that are
// infinite or no number: the run keeps all three scans and every good point,
// and each file's trouble is told once, naming its lines.
TEST_F(HostileInputJourney, JourneyABadRadiusOrValueLosesOnlyItsLine) {
  ASSERT_TRUE(Start());
  const std::vector<fs::path> scans = VelocityScans(DataFolder() / "damaged");
  const int points = PointLines(scans[0]);
  ASSERT_GT(points, 400);
  PointLineReplace(scans[1], 300, "nan 0.5000 0.0000");
  PointLineReplace(scans[2], 100, "6.0500 inf 0.0000");
  PointLineReplace(scans[2], 101, "6.0520 -1.0E+999 0.0000");
  PointLineReplace(scans[2], 102, "6.0540 nan 0.0000");

  const fs::path stored = Preprocess(scans, {false, "5.95", "7.2", "6.0", "7.1", "damaged"});
  const std::vector<std::string> told = MessagesSinceStart();
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0].rfind("Bad radius nan seen in file " + scans[1].filename().string() + " at line 302:", 0), 0u)
      << told[0];
  EXPECT_EQ(told[1], "Some values in file " + scans[2].filename().string() +
                         " are not numbers a scan can hold.\nNot read, as their signal or radius is not a number: "
                         "line 104.\nStored at the bound -1000000 or 1000000, as their signal is infinite: lines 102, "
                         "103.");
  ASSERT_FALSE(stored.empty());
  std::unique_ptr<CellScanData2> run;
  uint32_t tags = 0, status = 0;
  ASSERT_EQ(CellDataFileLoad(stored.string(), false, false, false, false, tags, run, status, nullptr), kCellReadOk);
  ASSERT_EQ(run->ScanCount(), 3);
  EXPECT_EQ(run->scans[0].columns[0].points.size(), static_cast<size_t>(points));
  EXPECT_EQ(run->scans[1].columns[0].points.size(), 299u);  // the points before the bad radius
  const std::vector<ScanPoint>& third = run->scans[2].columns[0].points;
  ASSERT_EQ(third.size(), static_cast<size_t>(points - 1));
  EXPECT_EQ(third[99].signal, 1.0e6f);
  EXPECT_EQ(third[100].signal, -1.0e6f);
  for (const ScanPoint& point : third) EXPECT_TRUE(std::isfinite(point.signal));
}

}  // namespace
}  // namespace brunvel
