// The whole WDA on synthetic runs whose answer is known: one ideal species
// gives gHat(s*) peaking at its s with the plateau concentration at the
// boundary, c0 (m/r)^2, as area, and g(s*) with c0; flotation, two speeds,
// parallel wavelengths, skipped radial points and the grid ends.
#include "core/wda/wda_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "core/data/services/log_services.h"
#include "core/data/services/progress_services.h"
#include "core/dcdt/dcdt_accessors.h"
#include "core/dcdt/dcdt_arrays.h"
#include "core/output/output_names.h"
#include "core/wda/wda_settings.h"
#include "core/wda/wda_table_file.h"
#include "tests/core/data/trace_recorder.h"
#include "core/data/records/common_unclassified.h"
#include "tests/core/wda/wda_run.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace brunvel::testing;
using namespace WDA_ANALYSIS;

const double kOmegaSq = OmegaSquared(50000);

// 200 scans 100 s apart from 300 s at 50000 rpm, three radial points.
WdaRun SingleSpeedRun(double s, double d, double c0, bool floating) {
  WdaRun run;
  run.scansAtSpeed = {200};
  run.menisci = {6.0};
  run.bases = {7.2};
  for (int32_t i = 0; i < 200; ++i) run.omegaSqT.push_back(kOmegaSq * (300.0 + 100.0 * i));
  run.radii = floating ? std::vector<double>{6.5, 6.7, 6.9} : std::vector<double>{6.3, 6.5, 6.7};
  run.signal = [=, omegaSqT = run.omegaSqT](int32_t i, double r, int32_t) {
    return FaxenSignal(r, omegaSqT[static_cast<size_t>(i - 1)], kOmegaSq, s, d, c0, floating ? 7.2 : 6.0);
  };
  return run;
}

class WdaDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    WdaSettingsReset();
    brunvel::progressServices().dcdtProgressPost = [this](int32_t kind, int32_t lParam) {
      const std::lock_guard lock(mutex_);
      posts.emplace_back(kind, lParam);
    };
    brunvel::logServices().displayPipeSend = [this](std::string_view text) {
      const std::lock_guard lock(mutex_);
      pipe.emplace_back(text);
    };
  }
  void TearDown() override {
    brunvel::progressServices().dcdtProgressPost = nullptr;
    brunvel::logServices().displayPipeSend = nullptr;
    DcdtArraysFree();
    WdaSettingsReset();
  }
  // Trapezoid integral over the grid of a column of a (grid point, radial point, wavelength) array.
  static double GridIntegral(const brunvel::AllocatableArray<double, 3>& a, int32_t j, int32_t w) {
    double sum = 0;
    for (int32_t k = 2; k <= DCDT::nSGridPoints; ++k)
      sum += 0.5 * (a(k, j, w) + a(k - 1, j, w)) * (DCDT::sStarGrid(k) - DCDT::sStarGrid(k - 1));
    return sum;
  }
  static double GridPeak(const brunvel::AllocatableArray<double, 3>& a, int32_t j, int32_t w) {
    int32_t peak = 1;
    for (int32_t k = 1; k <= DCDT::nSGridPoints; ++k)
      if (a(k, j, w) > a(peak, j, w)) peak = k;
    return DCDT::sStarGrid(peak);
  }
  // Trapezoid integral over the scans at radial point j (s* falls with the scan).
  static double ScanIntegral(const brunvel::AllocatableArray<double, 3>& a, int32_t j, int32_t n) {
    double sum = 0;
    for (int32_t i = 2; i <= n; ++i)
      sum += 0.5 * (a(i, j, 1) + a(i - 1, j, 1)) * (DCDT::sStar(i - 1, j) - DCDT::sStar(i, j));
    return sum;
  }

  std::mutex mutex_;
  std::vector<std::pair<int32_t, int32_t>> posts;
  std::vector<std::string> pipe;
};

TEST_F(WdaDriver, OneSpeciesPeaksAtItsSWithTheDilutedPlateauAsArea) {
  struct Case {
    bool floating;
    double s;
  };
  for (const Case& c : {Case{false, 5e-13}, Case{true, -4e-13}}) {
    SCOPED_TRACE(c.floating ? "flotation" : "sedimentation");
    const double c0 = 0.9;
    const WdaRun run = SingleSpeedRun(c.s, 5e-8, c0, c.floating);
    flotation = c.floating;
    run.Load();
    run.Analyse();
    ASSERT_EQ(DCDT::nSGridPoints, 1001);
    const double reference = c.floating ? 7.2 : 6.0, a = c.floating ? -2 : 2;
    for (int32_t j = 1; j <= 3; ++j) {
      SCOPED_TRACE(j);
      const double r = run.radii[static_cast<size_t>(j - 1)];
      const double plateau = c0 * std::pow(reference / r, 2);
      EXPECT_NEAR(GridPeak(DCDT::gHatGrid, j, 1) / std::abs(c.s), 1.0, 0.03);
      EXPECT_NEAR(GridIntegral(DCDT::gHatGrid, j, 1) / plateau, 1.0, 0.03);
      EXPECT_NEAR(GridIntegral(DCDT::gGrid, j, 1) / c0, 1.0, 0.03);
      EXPECT_NEAR(ScanIntegral(DCDT::gHat, j, 200) / plateau, 1.0, 0.03);
      EXPECT_NEAR(ScanIntegral(DCDT::g, j, 200) / c0, 1.0, 0.03);
      // g carries the dilution factor with the run's sign, per scan and on the grid.
      for (int32_t i : {1, 60, 200}) {
        EXPECT_DOUBLE_EQ(DCDT::g(i, j, 1), DCDT::gHat(i, j, 1) * std::exp(a * DCDT::omSqT(i) * DCDT::sStar(i, j)));
        EXPECT_DOUBLE_EQ(DCDT::sStar_x_g(i, j, 1),
                         DCDT::sStar_x_gHat(i, j, 1) * std::exp(a * DCDT::omSqT(i) * DCDT::sStar(i, j)));
      }
      const int32_t k = (iGrid0(j) + iGrid1(j)) / 2;
      EXPECT_DOUBLE_EQ(DCDT::gGrid(k, j, 1),
                       DCDT::gHatGrid(k, j, 1) * std::exp(a * DCDT::omSqTGrid(k, j) * DCDT::sStarGrid(k)));
    }
    // Where all three radial points reach, the average is the mean of their s* gHat curves.
    const int32_t k = std::max({iGrid0(1), iGrid0(2), iGrid0(3)});
    ASSERT_LE(k, std::min({iGrid1(1), iGrid1(2), iGrid1(3)}));
    double sum = 0;
    for (int32_t j = 1; j <= 3; ++j) sum += DCDT::sStarGrid_x_gHatGrid(k, j, 1);
    EXPECT_DOUBLE_EQ(DCDT::sStarGrid_x_gHatGridAvg(k, 1), sum / 3);
    DcdtArraysFree();
  }
}

TEST_F(WdaDriver, GridSpansTheSStarOfTheDataEndToEnd) {
  const WdaRun run = SingleSpeedRun(5e-13, 5e-8, 1.0, false);
  run.Load();
  run.Analyse();
  // Largest s*: first scan at the outermost radius; smallest: last scan at the innermost.
  const double sMax = std::log(6.7 / 6.0) / run.omegaSqT.front(), sMin = std::log(6.3 / 6.0) / run.omegaSqT.back();
  ASSERT_EQ(DCDT::nSGridPoints, 1001);
  EXPECT_NEAR(DCDT::sStarGrid(1) / sMin, 1.0, 1e-14);
  EXPECT_EQ(DCDT::sStarLogGrid(1001), std::log(sMax));
  EXPECT_NEAR(DCDT::sStarGrid(1001) / sMax, 1.0, 1e-14);
  EXPECT_NEAR(DCDT::sStarLogGrid(2) - DCDT::sStarLogGrid(1), std::log(sMax / sMin) / 1000, 1e-12);
  // The outermost radius's first scan reaches the last grid point.
  EXPECT_EQ(iGrid1(3), 1001);
  EXPECT_EQ(iGrid0(1), 1);
  EXPECT_EQ(nSmoothPoints, 20);
}

TEST_F(WdaDriver, RoundingThatAsksForAnExtraPointKeepsTheGridWhole) {
  // Move the innermost radius until ceil(range / (range / 1000)) is 1001, the
  // count that exceeds the grid's 1001 points.
  WdaRun run = SingleSpeedRun(5e-13, 5e-8, 1.0, false);
  double L0 = 0, L1 = std::log(std::log(6.7 / 6.0) / run.omegaSqT.front());
  bool found = false;
  for (double r = 6.3; r < 6.31 && !found; r += 1e-6) {
    L0 = std::log(std::log(r / 6.0) / run.omegaSqT.back());
    found = std::ceil((L1 - L0) / ((L1 - L0) / 1000)) > 1000;
    run.radii[0] = r;
  }
  ASSERT_TRUE(found) << "no radius found that exercises the rounding";
  const TempDir dir;
  OUTPUTNAMES::OUTPUTBASE = (dir / "run").string();
  wdaDumpFlags = 1 << 2;
  run.Load();
  const TraceRecorder trace;
  run.Analyse();
  OUTPUTNAMES::OUTPUTBASE.clear();
  ASSERT_EQ(DCDT::nSGridPoints, 1001);
  EXPECT_EQ(DCDT::sStarLogGrid(1), L0);
  EXPECT_EQ(DCDT::sStarLogGrid(1001), L1);
  EXPECT_NEAR(DCDT::sStarLogGrid(1001) - DCDT::sStarLogGrid(1000), (L1 - L0) / 1000, 1e-12);
  const auto lines = trace.lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("DCDT_WIDEDISTRIBUTION: Coarser:", 0) == 0; }),
            1);
  EXPECT_TRUE(std::filesystem::exists(dir / "run_WDAdata_wl0000.txt"));
}

TEST_F(WdaDriver, TwoSpeedsUseTheirOwnMenisci) {
  WdaRun run;
  run.scansAtSpeed = {60, 80};
  run.menisci = {6.0, 6.03};
  run.bases = {7.2, 7.2};
  const double w1 = OmegaSquared(30000), w2 = OmegaSquared(50000);
  for (int32_t i = 0; i < 60; ++i) run.omegaSqT.push_back(w1 * (600.0 + 200.0 * i));
  const double switchOver = run.omegaSqT.back();
  for (int32_t i = 1; i <= 80; ++i) run.omegaSqT.push_back(switchOver + w2 * 150.0 * i);
  run.radii = {6.4, 6.6};
  const double s = 8e-13;
  run.signal = [&](int32_t i, double r, int32_t) {
    const double m = i <= 60 ? 6.0 : 6.03;
    return FaxenSignal(r, run.omegaSqT[static_cast<size_t>(i - 1)], w2, s, 5e-8, 1.0, m);
  };
  speedChangeSplit = true;
  run.Load();
  run.Analyse();
  for (int32_t j = 1; j <= 2; ++j) {
    for (int32_t i : {1, 60, 61, 140}) {
      const double m = i <= 60 ? 6.0 : 6.03;
      EXPECT_DOUBLE_EQ(DCDT::sStar(i, j), std::log(run.radii[static_cast<size_t>(j - 1)] / m) / DCDT::omSqT(i));
    }
    EXPECT_EQ(speedOfScan(60), 1);
    EXPECT_EQ(speedOfScan(61), 2);
    // Both speeds fill grid points of their own.
    EXPECT_LE(speedGridRange(1, 1, j), speedGridRange(2, 1, j));
    EXPECT_LE(speedGridRange(1, 2, j), speedGridRange(2, 2, j));
    EXPECT_LT(speedGridRange(2, 2, j), speedGridRange(1, 1, j));  // the later speed has the smaller s*
    EXPECT_NEAR(GridPeak(DCDT::gHatGrid, j, 1) / s, 1.0, 0.05);
    for (int32_t k = 1; k <= DCDT::nSGridPoints; ++k) ASSERT_TRUE(std::isfinite(DCDT::gGrid(k, j, 1)));
  }

  // Without the plateau correction y = s* dc/ds*: next to the speed change the
  // derivative is one-sided within each speed, or central across it when not split.
  nPlateauIterations = 0;
  auto y = [](int32_t i, int32_t a, int32_t b) {
    return DCDT::sStar(i, 1) * (DCDT::cAvg(b, 1, 1) - DCDT::cAvg(a, 1, 1)) / (DCDT::sStar(b, 1) - DCDT::sStar(a, 1));
  };
  for (bool split : {true, false}) {
    SCOPED_TRACE(split);
    speedChangeSplit = split;
    run.Analyse();
    EXPECT_DOUBLE_EQ(DCDT::sStar_x_gHat(60, 1, 1), split ? y(60, 59, 60) : y(60, 59, 61));
    EXPECT_DOUBLE_EQ(DCDT::sStar_x_gHat(61, 1, 1), split ? y(61, 61, 62) : y(61, 60, 62));
    EXPECT_DOUBLE_EQ(DCDT::sStar_x_gHat(30, 1, 1), y(30, 29, 31));
  }
}

// Every array the WDA fills, as bytes.
std::vector<unsigned char> Results() {
  std::vector<unsigned char> bytes;
  auto add = [&](const auto& a) {
    const auto* p = reinterpret_cast<const unsigned char*>(a.data());
    bytes.insert(bytes.end(), p, p + a.size() * sizeof(*a.data()));
  };
  using namespace DCDT;
  add(gHat), add(g), add(sStar_x_gHat), add(sStar_x_g), add(gHatGrid), add(gGrid), add(gHatGridU), add(gGridU);
  add(sStarGrid_x_gHatGrid), add(sStarGrid_x_gGrid), add(sStarGrid_x_gHatGridU), add(sStarGrid_x_gGridU);
  add(sStarGrid_x_gHatGridAvg), add(omSqTGrid), add(sStar), add(sStarGrid), add(sStarLogGrid);
  return bytes;
}

TEST_F(WdaDriver, ThreeWavelengthsOnThreeThreadsEqualOneThread) {
  WdaRun run = SingleSpeedRun(5e-13, 5e-8, 1.0, false);
  run.nWL = 3;
  run.radii = {6.3, -1, 6.5, 6.7};
  const auto base = run.signal;
  run.signal = [base](int32_t i, double r, int32_t w) {
    return base(i, r, 1) * (1 + 0.1 * w) + 1e-4 * std::sin(i * w);
  };
  run.Load();
  run.Analyse(1);
  const std::vector<unsigned char> one = Results();
  ASSERT_EQ(posts.size(), 3u);
  DcdtArraysFree();
  run.Load();
  run.Analyse(3);
  const std::vector<unsigned char> three = Results();
  ASSERT_EQ(one.size(), three.size());
  EXPECT_EQ(std::memcmp(one.data(), three.data(), one.size()), 0);
  EXPECT_EQ(posts.size(), 6u);
  for (const auto& post : posts) EXPECT_EQ(post, std::make_pair(3, 0));
  // The pipe: the run's message, then per run "$N!.100" once and "$N" once.
  EXPECT_EQ(pipe.front(), "dcdt_WideDistribution nWL=   3");
  EXPECT_EQ(std::count(pipe.begin(), pipe.end(), "$N!.100"), 2);
  EXPECT_EQ(std::count(pipe.begin(), pipe.end(), "$N"), 2);
  EXPECT_EQ(std::count_if(pipe.begin(), pipe.end(),
                          [](const std::string& m) { return m.find("WDA_Analyze thr=") != std::string::npos; }),
            6);
  EXPECT_NE(std::find(pipe.begin(), pipe.end(), ".WDA_Analyze thr=0 w=   1"), pipe.end());
}

TEST_F(WdaDriver, SkippedRadialPointAndScanWithoutOmegaSquaredT) {
  WdaRun run = SingleSpeedRun(5e-13, 5e-8, 1.0, true);
  run.radii = {6.5, -1, 6.9};
  run.omegaSqT[4] = 0;
  flotation = true;
  run.Load();
  run.Analyse();
  for (int32_t i = 1; i <= 200; ++i) {
    EXPECT_EQ(DCDT::sStar(i, 2), -1);
    EXPECT_EQ(DCDT::g(i, 2, 1), 0);
    EXPECT_EQ(DCDT::gHat(i, 2, 1), 0);
  }
  for (int32_t k = 1; k <= DCDT::nSGridPoints; ++k) {
    EXPECT_EQ(DCDT::gGrid(k, 2, 1), 0);
    EXPECT_EQ(DCDT::sStarGrid_x_gGridU(k, 2, 1), 0);
  }
  // The scan at omega^2 t = 0 carries 1e-30 at the valid radial points, and g = 0 there.
  EXPECT_EQ(DCDT::sStar(5, 1), kNoSStar);
  EXPECT_EQ(DCDT::g(5, 3, 1), 0);
  // SStarGet does not wait after the WDA.
  int32_t status = -1;
  double* column = nullptr;
  SStarGet(2, status, column);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(column, &DCDT::sStar(1, 3));
}

TEST_F(WdaDriver, NothingToAnalyse) {
  WdaRun run = SingleSpeedRun(5e-13, 5e-8, 1.0, false);
  run.nWL = 0;
  run.Load();
  run.Analyse();
  EXPECT_TRUE(posts.empty());
  EXPECT_TRUE(DCDT::gHatGrid.allocated());

  // No positive s*: every radial point skipped. Traced, no grid, no progress.
  run.nWL = 1;
  run.radii = {-1, -1};
  run.Load();
  const TraceRecorder trace;
  run.Analyse();
  EXPECT_EQ(DCDT::nSGridPoints, 0);
  EXPECT_TRUE(posts.empty());
  const auto lines = trace.lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "DCDT_WIDEDISTRIBUTION: fewer than two distinct positive s*; nothing analysed"),
            lines.end());
  int32_t status = -1;
  double* column = nullptr;
  SStarGet(0, status, column);  // released on the way out
  EXPECT_EQ(status, 0);
}

TEST_F(WdaDriver, SmoothingWindowFromThePercentage) {
  struct Case {
    double percent;
    int32_t points;
  };
  WdaRun run = SingleSpeedRun(5e-13, 5e-8, 1.0, false);
  run.Load();
  for (const Case& c : {Case{2.0, 20}, Case{2.5, 25}, Case{0.05, 1}}) {
    smoothPct = c.percent;
    run.Analyse();
    ASSERT_EQ(DCDT::nSGridPoints, 1001);  // 1001 points: the window is a share of them
    EXPECT_EQ(nSmoothPoints, c.points) << c.percent;
  }
  // Without plateau iterations y is s* dc/ds* as differentiated.
  nPlateauIterations = 0;
  run.Analyse();
  const double y =
      DCDT::sStar(10, 1) * (DCDT::cAvg(11, 1, 1) - DCDT::cAvg(9, 1, 1)) / (DCDT::sStar(11, 1) - DCDT::sStar(9, 1));
  EXPECT_DOUBLE_EQ(DCDT::sStar_x_gHat(10, 1, 1), y);
}

TEST_F(WdaDriver, AStopLeavesTheWavelengthsNotYetStartedUnanalysed) {
  WdaRun run = SingleSpeedRun(5e-13, 5e-8, 1.0, false);
  run.Load();
  COMMON_UNCLASSIFIED::STOPWANTED = 1;
  run.Analyse(1);
  COMMON_UNCLASSIFIED::STOPWANTED = 0;
  EXPECT_TRUE(posts.empty());
  double largest = 0;
  for (int32_t i = 1; i <= DCDT::nSGridPoints; ++i) largest = std::max(largest, std::fabs(DCDT::gGrid(i, 2, 1)));
  EXPECT_EQ(largest, 0.0);
}

}  // namespace
