// Scan comparison against analytic profiles. Radii are multiples of 1/64 cm
// and the grid step 1/32 cm, so the grid and the interpolation are exact and
// the expected values follow from the linear profiles alone.
#include "files/scan_comparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "util/value_text_formats.h"

namespace brunvel {
namespace {

constexpr double kStep = 1.0 / 32;

// Points at 6 + k/64 cm for k = k0..64 with signal offset + slope (r - 6).
std::vector<PointTriple> LinearPoints(double offset, double slope, int k0 = 0) {
  std::vector<PointTriple> points;
  for (int k = k0; k <= 64; ++k) {
    const double r = 6.0 + k / 64.0;
    points.push_back({static_cast<float>(r), static_cast<float>(offset + slope * (r - 6.0)), 0.0f});
  }
  return points;
}

CellScanData2 RunOf(const std::vector<std::pair<double, double>>& profiles) {
  CellScanData2 run;
  for (const auto& [offset, slope] : profiles) {
    ScanColumn& column = run.ScanAppend().columns.emplace_back();
    for (const PointTriple& p : LinearPoints(offset, slope)) column.points.push_back({p.radius, p.signal, 0, 0});
  }
  return run;
}

ScanComparisonSettings SettingsFor(const CellScanData2& run) {
  ScanComparisonSettings settings;
  settings.gridStep = kStep;
  settings.scanCount = run.ScanCount();
  settings.defaultEnd = run.ScanCount();
  return settings;
}

TEST(ScanComparison, GridInterpolateIsExactForLinearData) {
  ScanGrid grid{33, 6.0, 7.0, kStep, 0, 33};
  GridValues out;
  const auto points = LinearPoints(1.0, 2.0, 16);  // starts at 6.25 cm
  GridInterpolate(grid, points, 0, static_cast<int>(points.size()) - 1, out);
  EXPECT_EQ(out.validFirst, 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(out.values[i], NO_VALUE);
  // The walk stops once its left neighbour reaches the last usable point but one.
  EXPECT_EQ(out.validLast, 31);
  ASSERT_EQ(out.values.size(), 32u);
  double sum = 0;
  for (int i = 8; i < 32; ++i) {
    const double expected = 1.0 + 2.0 * (i * kStep);
    EXPECT_NEAR(out.values[i], expected, 1e-6) << i;
    sum += expected;
  }
  EXPECT_EQ(out.count, 24);
  EXPECT_NEAR(out.sum, sum, 1e-5);

  GridValues none;
  ScanGrid early{4, 5.0, 5.09375, kStep, 0, 4};
  GridInterpolate(early, points, 0, static_cast<int>(points.size()) - 1, none);
  EXPECT_EQ(none.validFirst, 4);  // every grid point lies before the data
  EXPECT_EQ(none.validLast, 4);
}

TEST(ScanComparison, IdenticalAndShiftedScans) {
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt scope(answerer);
  CellScanData2 run = RunOf({{1.0, 2.0}, {1.5, 2.0}, {1.0, 2.0}});
  ScanComparisonSettings settings = SettingsFor(run);
  int first = 0, last = 2;
  double from = NO_VALUE, to = NO_VALUE;
  std::vector<double> rmsd{9}, angles{9};
  EXPECT_EQ(run.ScanComparisonCompute(settings, first, last, from, to, rmsd, angles), 0);
  EXPECT_TRUE(answerer.messages().empty());
  EXPECT_DOUBLE_EQ(from, 6.02);
  EXPECT_DOUBLE_EQ(to, 6.98);
  ASSERT_EQ(rmsd.size(), 3u);
  ASSERT_EQ(angles.size(), 3u);
  EXPECT_NEAR(rmsd[0], 0.0, 1e-6);  // identical to the reference
  EXPECT_NEAR(angles[0], 0.0, 0.01);
  EXPECT_NEAR(rmsd[1], 0.0, 1e-6);  // a constant apart: the offset removes it
  EXPECT_GT(angles[1], 1.0);
  EXPECT_NEAR(rmsd[2], 0.0, 1e-6);  // the reference itself
}

TEST(ScanComparison, RmsdAndAngleOfDifferentSlopes) {
  // Scan s has slope 2 + 0.5 s; the reference (scan 4) slope 4; scan 1 is bad.
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt scope(answerer);
  CellScanData2 run = RunOf({{1.0, 2.0}, {1.0, 2.5}, {1.0, 3.0}, {1.0, 3.5}, {1.0, 4.0}});
  run.cellInfo.badScanSet = {1};
  ScanComparisonSettings settings = SettingsFor(run);
  int first = 0, last = 4;
  double from = NO_VALUE, to = NO_VALUE;
  std::vector<double> rmsd, angles;
  ASSERT_EQ(run.ScanComparisonCompute(settings, first, last, from, to, rmsd, angles), 0);
  ASSERT_EQ(rmsd.size(), 5u);
  ASSERT_EQ(angles.size(), 4u);  // no gap
  EXPECT_EQ(rmsd[1], NO_VALUE);
  EXPECT_NEAR(rmsd[4], 0.0, 1e-6);

  // Grid x_j = 6 + j/32, values for j = 0..31; the window from 6.02 to 6.98 cm
  // covers j = 1..30. dev_j = -db ((x_j - 6) - mean over all values of (x - 6)).
  const double meanAll = 31.0 / 64.0;
  for (int s : {0, 2, 3}) {
    const double slope = 2.0 + 0.5 * s, db = slope - 4.0;
    double dev2 = 0, dp = 0, mag2 = 0, magRef2 = 0;
    for (int j = 1; j < 31; ++j) {
      const double u = j * kStep;
      dev2 += std::pow(db * (u - meanAll), 2);
      dp += (1 + slope * u) * (1 + 4.0 * u);
      mag2 += std::pow(1 + slope * u, 2);
      magRef2 += std::pow(1 + 4.0 * u, 2);
    }
    EXPECT_NEAR(rmsd[s], std::sqrt(dev2 / 30), 1e-5) << s;
    const double angle = std::acos(dp / std::sqrt(mag2 * magRef2)) * 180.0 / 3.14159265358979323846;
    EXPECT_NEAR(angles[s == 0 ? 0 : s - 1], angle, 1e-3) << s;
  }
}

TEST(ScanComparison, FewerThanTwoScans) {
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt scope(answerer);
  CellScanData2 run = RunOf({{1.0, 2.0}, {1.0, 2.0}});
  run.scans[1].columns[0].points.clear();  // no points: not compared
  ScanComparisonSettings settings = SettingsFor(run);
  int first = 0, last = 1;
  double from = NO_VALUE, to = NO_VALUE;
  std::vector<double> rmsd{1}, angles{1};
  EXPECT_EQ(run.ScanComparisonCompute(settings, first, last, from, to, rmsd, angles), -1);
  EXPECT_TRUE(rmsd.empty());
  EXPECT_TRUE(angles.empty());
}

// A scan that ends before the comparison window leaves the window without
// points for it and, the window staying narrowed, for the reference after it:
// no RMSD (the marker the plots leave out) and the angle of opposite vectors.
TEST(ScanComparison, AWindowWithoutPointsHasNoRmsdAndAnAngleOf180Degrees) {
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt scope(answerer);
  CellScanData2 run = RunOf({{1.0, 2.0}, {1.0, 2.0}});
  run.scans[0].columns[0].points.resize(4);  // 6.0 to 6.047 cm
  ScanComparisonSettings settings = SettingsFor(run);
  int first = 0, last = 1;
  double from = 6.5, to = 6.9;
  std::vector<double> rmsd, angles;
  ASSERT_EQ(run.ScanComparisonCompute(settings, first, last, from, to, rmsd, angles), 0);
  ASSERT_EQ(rmsd.size(), 2u);
  ASSERT_EQ(angles.size(), 2u);
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(rmsd[k], NO_VALUE) << k;
    EXPECT_DOUBLE_EQ(angles[k], 180.0) << k;
  }
}

TEST(ScanComparison, DebugListing) {
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt scope(answerer);
  testing::TempDir dir;
  const auto path = dir / "AppEq_Detail000.txt";
  CellScanData2 run = RunOf({{1.0, 2.0}, {1.0, 3.0}, {1.0, 4.0}});
  run.sourceName = "cell.abr";
  run.sourceKind = kSourceRun;
  ScanComparisonSettings settings = SettingsFor(run);
  DebugOutputFile& entry = settings.approachDetails;
  entry.enabled = true;
  entry.params[0].intValue = 2;  // every second scan
  entry.params[1].intValue = 0;  // below 2: every point
  std::ofstream* opened = nullptr;
  const DebugFileOpener open = [&path, &opened](DebugOutputFile& e) {
    e.openFile = std::make_unique<std::ofstream>(path);
    opened = e.openFile.get();
    return true;
  };
  int first = 0, last = 2;
  double from = NO_VALUE, to = NO_VALUE;
  std::vector<double> rmsd, angles;
  ASSERT_EQ(run.ScanComparisonCompute(settings, first, last, from, to, rmsd, angles, open), 0);
  EXPECT_NE(opened, nullptr);
  EXPECT_FALSE(entry.openFile);  // opened into the comparison's own copy, closed at its end

  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::string listing = text.str();
  EXPECT_EQ(listing.rfind("cell.abr Run \nScan freq = 2  Point freq = 1  i0Ref = 1  i1Ref = 31 magRef = ", 0), 0u)
      << listing.substr(0, 200);
  // The sums over the 32 grid values of 1 + 2 u and 1 + 4 u, u = j / 32.
  EXPECT_NE(listing.find("iScanU = 0  iScan = 0 (user 1)  sumI = 6.30000000e+01  sumRef = 9.40000000e+01"),
            std::string::npos);
  EXPECT_EQ(listing.find("iScan = 1 (user 2)"), std::string::npos);  // not a multiple of the scan frequency
  EXPECT_NE(listing.find("iScanU = 2  iScan = 2 (user 3)"), std::string::npos);
  EXPECT_NE(listing.find("i0 = 1  i1 = 31\n"), std::string::npos);
  EXPECT_NE(listing.find("iPoint     n        rad"), std::string::npos);
  EXPECT_NE(listing.find("nDummy=0"), std::string::npos);
}

}  // namespace
}  // namespace brunvel
