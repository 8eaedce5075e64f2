// The dc/dt computation from the scans of a run to g(s*): a velocity run of
// known species solved with the Lamm equation, the pipe lines and progress
// messages of several wavelengths, the radial grid of several speed stages,
// the pairing of an odd number of scans, WDA mode and the refusals.
#include "core/dcdt/dcdt_compute.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/data/records/common_unclassified.h"
#include "core/data/services/log_services.h"
#include "core/data/services/progress_services.h"
#include "core/dcdt/dcdt_arrays.h"
#include "core/dcdt/dcdt_averages.h"
#include "core/dcdt/dcdt_listing.h"
#include "core/dcdt/dcdt_report_name.h"
#include "core/dcdt/dcdt_results.h"
#include "core/dcdt/sstar_interpolation.h"
#include "core/dcdt/weight_averages.h"
#include "core/lamm/crank_nicolson.h"
#include "core/output/output_header.h"
#include "core/output/output_names.h"
#include "tests/core/dcdt/lamm_velocity_run.h"
#include "tests/core/dcdt/synthetic_run.h"
#include "tests/support/file_text.h"
#include "tests/support/scoped_table.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

using brunvel::testing::FileLines;

namespace {

using brunvel::testing::EvenTimes;
using brunvel::testing::kLammBase;
using brunvel::testing::kLammMeniscus;
using brunvel::testing::kLammRpm;
using brunvel::testing::LammCellRun;
using brunvel::testing::LammSpecies;
using brunvel::testing::Omega2;
using brunvel::testing::SyntheticRun;
using brunvel::testing::SyntheticScan;
using brunvel::testing::VelocityRun;

// The screen's side of one computation: its arrays and outputs.
struct Screen {
  std::vector<int32_t> pointCounts = std::vector<int32_t>(4 * brunvel::kDcdtScanRows, 0);
  std::vector<double> temperatures = std::vector<double>(brunvel::kDcdtScanRows);
  std::vector<int32_t> rpms = std::vector<int32_t>(brunvel::kDcdtScanRows);
  std::vector<double> omegaSqTs = std::vector<double>(brunvel::kDcdtScanRows);
  std::vector<double> rGrid = std::vector<double>(brunvel::kDcdtMaxRGridPoints);
  double omSqTMean = 0, sedTimeHarmonic = 0, gridStep = 0;
  int32_t nScansToFit = 0, secondHalf = -7;

  int32_t Compute(const SyntheticRun& run, int32_t doWide = 0, int32_t nR = 1600, double deltaSStar = 0) {
    DCDT::nDcdtSGridPoints = 1000;
    DCDT::wdaChosen = doWide;
    const int32_t flotation = 0;
    const double factor = 1.0;
    return dcdt_dcdtCompute(&run, doWide, flotation, nR, pointCounts.data(), temperatures.data(), rpms.data(),
                            omegaSqTs.data(), omSqTMean, nScansToFit, secondHalf, sedTimeHarmonic, rGrid.data(),
                            gridStep, deltaSStar, factor);
  }
};

// Records, in fake log and progress tables, each message the computation sends
// to the pipe and each step it posts to the screen.
struct ServiceRecorder {
  brunvel::testing::ScopedTable<brunvel::LogServices> logTable{brunvel::logServices()};
  brunvel::testing::ScopedTable<brunvel::ProgressServices> progressTable{brunvel::progressServices()};
  std::mutex lock;
  std::vector<std::string> pipe;
  std::vector<std::pair<int32_t, int32_t>> progress;
  ServiceRecorder() {
    brunvel::logServices().displayPipeSend = [this](std::string_view text) {
      const std::lock_guard guard(lock);
      pipe.emplace_back(text);
    };
    brunvel::progressServices().dcdtProgressPost = [this](int32_t kind, int32_t lParam) {
      const std::lock_guard guard(lock);
      progress.emplace_back(kind, lParam);
    };
  }
};

class DcdtCompute : public ::testing::Test {
 protected:
  void TearDown() override {
    DcdtArraysFree();
    DCDT::scanTimeDcdt.deallocate();
  }
  brunvel::testing::ScriptedAnswerer answerer;
  brunvel::testing::ScopedCorePrompt prompts{answerer};
};

// The peak of g(s*), its area over s/2..3s/2 and the weight averages there.
struct Answer {
  double peak = 0;
  DCDT::WeightAverageRecord gHat, g;
};
Answer AnswerAround(double s) {
  Answer a;
  int32_t peak = 1;
  for (int32_t i = 1; i <= DCDT::nDcdtSGridPoints; ++i)
    if (DCDT::g(i, 1, 1) > DCDT::g(peak, 1, 1)) peak = i;
  a.peak = DCDT::sStarDcdtGrid(peak);
  const int32_t first = static_cast<int32_t>(std::ceil(0.5 * s / DCDT::sStarGridStep));
  const int32_t count = static_cast<int32_t>(s / DCDT::sStarGridStep);
  DCDT_WEIGHTAVERAGES(0, 1, first, count, a.gHat, a.g);
  return a;
}

// Weight averages are taken over the boundary's s* range, as a user does.
// Over the whole grid they are not a measure of s: the back-diffusion that
// piles material up at the cell base makes dc/dt negative at the largest s*,
// and those points weigh with s*^2 (with D = 2e-7 the whole-grid Sw falls 10
// to 90 % short while the boundary range stays within about 1 %).
TEST_F(DcdtCompute, OneSpeciesGivesItsSAndItsLoadingConcentration) {
  const double s = 5e-13, c0 = 0.8;
  // Ten scans 60 s apart from 2000 s: each pair spans at most 1.15 times
  // its earlier time, so the pairs' own spread stays well below 1 %.
  const SyntheticRun run = VelocityRun({{s, 1e-7, c0}}, EvenTimes(10, 2000, 60));
  Screen screen;
  ASSERT_EQ(screen.Compute(run), 0);
  ASSERT_EQ(DCDT_AVGSTDDEVMEAN(&run, screen.sedTimeHarmonic, 0, 0.0, 1, DCDT::nDcdtSGridPoints, 0), 0);
  const Answer a = AnswerAround(s);
  EXPECT_NEAR(a.peak, s, 2 * DCDT::sStarGridStep);
  EXPECT_NEAR(a.g.area / c0, 1.0, 0.03);
  EXPECT_NEAR(a.g.sw / s, 1.0, 0.01);
  EXPECT_LT(a.gHat.area, a.g.area);  // gHat's area is the radially diluted plateau
  EXPECT_TRUE(answerer.messages().empty());
}

// A nearly sharp boundary seen by one pair at t and 1.5 t fills s* from
// s (1 + x) / 2x to s (1 + x) / 2 (x = 1.5, harmonic-mean time) with
// g ~ 1/s*, whose weight average is s (1 + x)(x - 1) / (2 x ln x): the
// method's own spread, which the computation must reproduce.
TEST_F(DcdtCompute, OnePairOfASharpBoundaryHasTheMethodsSpread) {
  const double s = 5e-13, x = 1.5;
  const SyntheticRun run = VelocityRun({{s, 1e-8, 0.8}}, {1000, 1000 * x});
  Screen screen;
  ASSERT_EQ(screen.Compute(run), 0);
  ASSERT_EQ(DCDT_AVGSTDDEVMEAN(&run, screen.sedTimeHarmonic, 0, 0.0, 1, DCDT::nDcdtSGridPoints, 0), 0);
  EXPECT_NEAR(AnswerAround(s).g.sw / s, (1 + x) * (x - 1) / (2 * x * std::log(x)), 0.004);
}

TEST_F(DcdtCompute, TwoSpeciesGiveTwoPeaks) {
  const SyntheticRun run = VelocityRun({{3e-13, 0.6e-7, 0.5}, {9e-13, 0.4e-7, 0.5}}, EvenTimes(10, 2500, 50));
  Screen screen;
  ASSERT_EQ(screen.Compute(run), 0);
  const int32_t n = DCDT::nDcdtSGridPoints;
  ASSERT_EQ(DCDT_AVGSTDDEVMEAN(&run, screen.sedTimeHarmonic, 0, 0.0, 1, n, 0), 0);
  std::vector<double> peaks;
  for (int32_t i = 2; i < n; ++i) {
    const double v = DCDT::g(i, 1, 1);
    if (v > DCDT::g(i - 1, 1, 1) && v >= DCDT::g(i + 1, 1, 1) && v > 0.1 * 0.5 / 1e-13)
      peaks.push_back(DCDT::sStarDcdtGrid(i));
  }
  ASSERT_EQ(peaks.size(), 2u);
  EXPECT_NEAR(peaks[0], 3e-13, 0.03e-13);
  EXPECT_NEAR(peaks[1], 9e-13, 0.09e-13);
}

// A sedimenting boundary of the Faxen form, quick to build, for the cases
// that do not measure s.
double Boundary(double r, double t) {
  const double s = 5e-13, d = 1e-7, omega2 = Omega2(kLammRpm);
  const double rb = kLammMeniscus * std::exp(omega2 * s * t);
  return std::exp(-2 * omega2 * s * t) * 0.5 * std::erfc((rb - r) / (2 * std::sqrt(d * t)));
}

SyntheticRun BoundaryRun(int32_t scans, int32_t columns) {
  SyntheticRun run = LammCellRun(columns);
  for (int32_t k = 0; k < scans; ++k) {
    SyntheticScan scan;
    const double t = 1500 + 100 * k;
    scan.values.rpm = kLammRpm;
    scan.values.omegaSqT = Omega2(kLammRpm) * t;
    scan.values.temperature = 20 + 0.1 * k;
    scan.r.resize(static_cast<size_t>(columns));
    scan.y.resize(scan.r.size());
    scan.w.resize(scan.r.size());
    for (int32_t c = 0; c < columns; ++c)
      for (int32_t p = 0; p <= 300 + c; ++p) {
        const double r = kLammMeniscus + (kLammBase - kLammMeniscus) * p / (300 + c);
        scan.r[static_cast<size_t>(c)].push_back(static_cast<float>(r));
        scan.y[static_cast<size_t>(c)].push_back(static_cast<float>((c + 1) * Boundary(r, t)));
        scan.w[static_cast<size_t>(c)].push_back(1.0f);
      }
    run.scans.push_back(scan);
  }
  return run;
}

TEST_F(DcdtCompute, EachWavelengthHasItsPlanesItsPipeLineAndItsProgressStep) {
  ServiceRecorder recorder;
  const SyntheticRun run = BoundaryRun(8, 3);
  Screen screen;
  ASSERT_EQ(screen.Compute(run, 0, 400), 0);

  // The display command after the allocation line is a message of its own.
  ASSERT_EQ(recorder.pipe.size(), 6u);
  EXPECT_EQ(recorder.pipe[0], "dcdt_dcdtCompute nWLAlloc =    3");
  EXPECT_EQ(recorder.pipe[1], "$N!.100");
  EXPECT_EQ(recorder.pipe.back(), "$N");
  std::vector<std::string> lines(recorder.pipe.begin() + 2, recorder.pipe.end() - 1);
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{"!dcdt_dcdtCompute w=   1", "!dcdt_dcdtCompute w=   2",
                                             ".dcdt_dcdtCompute w=   3"}));
  std::sort(recorder.progress.begin(), recorder.progress.end());
  EXPECT_EQ(recorder.progress, (std::vector<std::pair<int32_t, int32_t>>{{2, 3333}, {2, 6666}, {2, 10000}}));

  for (int32_t w = 1; w <= 3; ++w)
    for (int32_t k = 1; k <= 8; ++k)
      EXPECT_EQ(screen.pointCounts[static_cast<size_t>((w - 1) * brunvel::kDcdtScanRows + k - 1)], 300 + w);
  // Column c holds c times the signal of column 1 (on its own radii), so its
  // dc/dt is c times as large wherever the curves are well resolved.
  double largest = 0;
  for (int32_t i = 1; i <= DCDT::nDcdtSGridPoints; ++i) largest = std::max(largest, DCDT::dcdt(i, 2, 1));
  for (int32_t i = 1; i <= DCDT::nDcdtSGridPoints; ++i)
    for (int32_t w = 2; w <= 3; ++w) EXPECT_NEAR(DCDT::dcdt(i, 2, w), w * DCDT::dcdt(i, 2, 1), 0.02 * w * largest);
  EXPECT_FALSE(DCDT::r_xl.allocated());  // the points are released after a computation

  // The screen's re-application of its settings recomputes every wavelength.
  std::vector<double> before(DCDT::dcdt.begin(), DCDT::dcdt.end());
  DCDT::dcdt.fill(0);
  const double meniscus = static_cast<float>(kLammMeniscus),
               base = static_cast<float>(kLammBase);  // as the header holds them
  ASSERT_EQ(DCDT_SSTARINTERPOLATE(-1, 400, screen.rGrid.data(), 0, meniscus, base, 0.0, 1.0), 0);
  EXPECT_EQ(std::vector<double>(DCDT::dcdt.begin(), DCDT::dcdt.end()), before);
}

TEST_F(DcdtCompute, ScanValuesPairingAndTimesOfAnOddNumberOfScans) {
  const SyntheticRun run = BoundaryRun(7, 1);
  Screen screen;
  ASSERT_EQ(screen.Compute(run), 0);
  EXPECT_EQ(screen.nScansToFit, 7);
  EXPECT_EQ(DCDT::nScanPairs, 3);
  EXPECT_EQ(DCDT::iPairSecond, 4);
  EXPECT_EQ(screen.secondHalf, 4);
  EXPECT_EQ(DCDT::nScans(1), 7);
  EXPECT_DOUBLE_EQ(DCDT::omegaSqDcdt, Omega2(kLammRpm));
  double inverses = 0, sum = 0;
  for (int32_t k = 1; k <= 7; ++k) {
    const double t = 1500 + 100 * (k - 1);
    EXPECT_NEAR(DCDT::scanTimeDcdt(k), t, 1e-9 * t);
    EXPECT_EQ(screen.rpms[static_cast<size_t>(k - 1)], kLammRpm);
    EXPECT_DOUBLE_EQ(screen.temperatures[static_cast<size_t>(k - 1)], 20 + 0.1 * (k - 1));
    inverses += 1 / t;
    sum += Omega2(kLammRpm) * t;
  }
  EXPECT_NEAR(screen.sedTimeHarmonic, 7 / inverses, 1e-9);
  EXPECT_NEAR(screen.omSqTMean, sum / 7, 1e-6 * sum);
  EXPECT_EQ(screen.rGrid[0], kLammMeniscus);
  EXPECT_EQ(screen.rGrid[1599], static_cast<float>(kLammBase));  // the header holds single precision
  EXPECT_NEAR(screen.gridStep, (static_cast<float>(kLammBase) - kLammMeniscus) / 1599, 1e-15);
}

// Two stages of two scans: the radial grid spans the stages whose scans are
// selected, and the stage of the last selected scan gives the s* reference. A
// stage nobody analyses may lack its meniscus; one that is analysed is named.
TEST_F(DcdtCompute, TheSelectedScansStagesGiveTheGridAndTheReference) {
  struct Case {
    const char* what;
    std::vector<bool> selected;
    float secondMeniscus;
    int32_t status;
    double gridFirst, gridLast, reference;
  };
  const std::vector<Case> cases = {
      {"both stages", {true, true, true, true}, 6.0f, 0, 5.9f, 7.2, 6.0f},
      {"the first stage", {true, true, false, false}, 6.0f, 0, 5.9f, 7.1f, 5.9f},
      {"the first stage, the second unplaced", {true, true, false, false}, -1.0f, 0, 5.9f, 7.1f, 5.9f},
      {"the second stage", {false, false, true, true}, 6.0f, 0, 6.0f, 7.2, 6.0f},
      {"the second stage unplaced", {false, false, true, true}, -1.0f, brunvel::kDcdtNoMeniscus, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    brunvel::testing::ScriptedAnswerer answers;
    brunvel::testing::ScopedCorePrompt scoped(answers);
    SyntheticRun run = BoundaryRun(4, 1);
    run.header.nSpeeds = 2;
    run.header.firstScan[1] = 2;
    run.header.meniscus[0] = 5.9f;
    run.header.base[0] = 7.1f;
    run.header.meniscus[1] = c.secondMeniscus;
    run.header.base[1] = -1.0f;  // not recorded: 7.2 cm
    for (size_t k = 0; k < 4; ++k) run.scans[k].selected = c.selected[k];
    run.scans[2].values.rpm = run.scans[3].values.rpm = 42000;
    Screen screen;
    ASSERT_EQ(screen.Compute(run, 0, 200), c.status);
    if (c.status != 0) {
      ASSERT_EQ(answers.messages().size(), 1u);
      EXPECT_NE(answers.messages()[0].text.find("meniscus located at speed 2 of 2 (42000 rpm)"), std::string::npos)
          << answers.messages()[0].text;
      continue;
    }
    EXPECT_TRUE(answers.messages().empty());
    EXPECT_EQ(screen.rGrid[0], c.gridFirst);
    EXPECT_EQ(screen.rGrid[199], c.gridLast);
    EXPECT_EQ(DCDT::refRadiusMid, c.reference);
    DcdtArraysFree();
  }
}

TEST_F(DcdtCompute, WdaModeReadsAndPlacesTheScansButLeavesThePairsAlone) {
  ServiceRecorder recorder;
  const SyntheticRun run = BoundaryRun(6, 1);
  int32_t* counts = nullptr;
  ASSERT_EQ(NScansAllocate(3, counts), 0);
  counts[0] = counts[1] = counts[2] = 6;
  Screen screen;
  ASSERT_EQ(screen.Compute(run, 1, 200), 0);
  EXPECT_FALSE(DCDT::sStarGrid.allocated());
  EXPECT_EQ(DCDT::nScans.size(), 3);
  EXPECT_EQ(screen.secondHalf, -7);
  EXPECT_GT(DCDT::scans(100, 6, 1), 0.0f);
  EXPECT_EQ(recorder.progress.size(), 1u);
}

TEST_F(DcdtCompute, RunsThatGiveNoAnswerAreRefusedWithAMessage) {
  struct Case {
    const char* what;
    int32_t expected;
    int32_t nR;
    std::function<void(SyntheticRun&)> change;
  };
  const std::vector<Case> cases = {
      {"one selected scan", brunvel::kDcdtTooFewScans, 200,
       [](SyntheticRun& r) {
         for (size_t k = 1; k < r.scans.size(); ++k) r.scans[k].selected = false;
       }},
      {"a one-point radial grid", brunvel::kDcdtBadGrid, 1, [](SyntheticRun&) {}},
      {"no speed stage", brunvel::kDcdtBadGrid, 200, [](SyntheticRun& r) { r.header.nSpeeds = 0; }},
      {"a scan at rest", brunvel::kDcdtScanAtRest, 200, [](SyntheticRun& r) { r.scans[2].values.rpm = 0; }},
      {"a scan without points at a wavelength", brunvel::kDcdtScanWithoutPoints, 200,
       [](SyntheticRun& r) {
         r.scans[3].r[1].clear();
         r.scans[3].y[1].clear();
         r.scans[3].w[1].clear();
       }},
      {"a column the scan does not have", -2, 200, [](SyntheticRun& r) { r.scans[3].r.resize(1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    brunvel::testing::ScriptedAnswerer answers;
    brunvel::testing::ScopedCorePrompt scoped(answers);
    SyntheticRun run = BoundaryRun(4, 2);
    c.change(run);
    Screen screen;
    EXPECT_EQ(screen.Compute(run, 0, c.nR), c.expected);
    EXPECT_EQ(answers.messages().size(), 1u);
    DcdtArraysFree();
  }
}

TEST_F(DcdtCompute, AMeniscusNotYetChosenIsRefusedWithTheMessageThatSendsTheUserToThePreprocessor) {
  ServiceRecorder recorder;
  SyntheticRun run = BoundaryRun(4, 1);
  run.header.meniscus[0] = -1;
  Screen screen;
  EXPECT_EQ(screen.Compute(run), brunvel::kDcdtNoMeniscus);
  ASSERT_EQ(answerer.messages().size(), 1u);
  EXPECT_EQ(answerer.messages()[0].text,
            "This cell data file has not had the meniscus located, or the selected meniscus is invalid.\n\nUse the "
            "main menu \"Preprocess centrifuge data\" option to do so before doing dc/dt analysis.");
  EXPECT_TRUE(recorder.progress.empty());
}

}  // namespace

namespace {

int64_t CountStarting(const std::vector<std::string>& lines, std::string_view head) {
  return std::count_if(lines.begin(), lines.end(), [head](const std::string& l) { return l.starts_with(head); });
}

// The debugging listing, named after the run's outputs: which parts each
// setting of the switch writes, its sampled tables, and a second computation
// appending to the first.
TEST_F(DcdtCompute, DebuggingListingWritesThePartsItsSwitchSelects) {
  struct Case {
    int32_t dump;
    bool raw, interpolated, pairs, grid;
  };
  const std::vector<Case> cases = {{1, true, false, true, false},
                                   {2, false, true, true, false},
                                   {3, true, true, true, false},
                                   {4, false, false, false, true}};
  const SyntheticRun run = BoundaryRun(4, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dump);
    const brunvel::testing::TempDir dir;
    const std::string cell = (dir / "cell 1.abr").string();
    DCDT_REPORTNAMESET(cell.c_str(), static_cast<int32_t>(cell.size()));
    DCDT::dumpDcdtData = c.dump;
    Screen screen;
    ASSERT_EQ(screen.Compute(run, 0, 200), 0);
    const auto path = dir / "cell 1_DcdtData.txt";
    std::vector<std::string> lines = FileLines(path);
    const std::string header2 = OUTPUTHEADERDATA::OUTPUTHEADERLINES(2).trimmed();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), header2), 2);  // once per wavelength
    EXPECT_EQ(CountStarting(lines, "Original data  iWavelengthF = 2 nScansToFit = 4"), 1);
    // 301 points at the first wavelength: 1-4, 151-153 and 297-301 listed.
    EXPECT_EQ(CountStarting(lines, "iScanToFit = 1  nPoints = 301"), c.raw ? 1 : 0);
    EXPECT_EQ(CountStarting(lines, "Interpolated scans  iScanToFit = 4 nRGridPoints = 200"), c.interpolated ? 2 : 0);
    EXPECT_EQ(CountStarting(lines, "dc/dt calculation   iScanToFit = 4start = 3 nScans = 4 skip = 2 tSed = "),
              c.pairs ? 2 : 0);
    EXPECT_EQ(CountStarting(lines, "Interpolated dc/dt   iWavelengthF = 1 nSGridPoints = 1000 iScan-start+1 = 2"),
              c.grid ? 1 : 0);
    if (c.interpolated) {
      const auto at = std::find(lines.begin(), lines.end(), "Interpolated scans  iScanToFit = 1 nRGridPoints = 200");
      ASSERT_NE(at, lines.end());
      EXPECT_EQ(at[1], "    rGrid(iPoint)scans(iPoint, iScanToFit, iWavelengthF)");
      EXPECT_EQ(at[2].substr(0, 17), "     6.000000E+00");
      EXPECT_EQ(at[14], "Interpolated scans  iScanToFit = 2 nRGridPoints = 200");  // 12 of the 200 points listed
      EXPECT_EQ(at[13].substr(0, 17), "     7.200000E+00");
    }
    if (c.raw) {
      const auto at = std::find(lines.begin(), lines.end(), "iScanToFit = 1  nPoints = 301");
      ASSERT_NE(at, lines.end());
      EXPECT_EQ(at[1], "             r_xl             y_xl");
      EXPECT_EQ(at[14], "iScanToFit = 2  nPoints = 301");
    }

    ASSERT_EQ(screen.Compute(run, 0, 200), 0);
    const std::vector<std::string> again = FileLines(path);
    EXPECT_EQ(again.size(), 2 * lines.size());
    EXPECT_TRUE(std::equal(lines.begin(), lines.end(), again.begin()));
  }
  DCDT::dumpDcdtData = 0;
  OUTPUTNAMES::OUTPUTBASE.clear();
}

}  // namespace

namespace {

TEST_F(DcdtCompute, AStopBeforeAWavelengthEndsWithItsOwnStatusAndNoMessage) {
  const SyntheticRun run = VelocityRun({{5e-13, 1e-7, 0.8}}, EvenTimes(6, 2000, 60));
  COMMON_UNCLASSIFIED::STOPWANTED = 1;
  Screen screen;
  const int32_t status = screen.Compute(run);
  COMMON_UNCLASSIFIED::STOPWANTED = 0;
  EXPECT_EQ(status, brunvel::kDcdtStopped);
  EXPECT_TRUE(answerer.messages().empty());
}

}  // namespace
