// Velocity fits run end to end by the fit driver: scans of one ideal species
// made by the program's velocity simulator at known s, D and loading
// concentrations, stored with seeded noise as cell data files, and fitted
// back by Levenberg-Marquardt from perturbed starts with a Monte Carlo series,
// one run alone and three runs sharing s and D (the same report and minimum
// files on one thread and on eight); F-statistics limits, whole or stopped by
// the user.
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <regex>
#include <sstream>
#include <string>

#include "core/data/records/objective_records.h"
#include "core/data/records/scan_data.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/fstat_records.h"
#include "core/fit/fstatistics.h"
#include "core/fit/fstatistics_entry.h"
#include "core/fit/fstatistics_module.h"
#include "screens/fit/fit_screen_frame.h"
#include "tests/files/fit_run/fit_run_test.h"

namespace brunvel::fitrun {
namespace {

// Scans at 50,000 rpm on the simulator's grid of 200 points from the meniscus
// at 6.0 cm to the base at 7.2 cm; the data radii are grid points, or, for
// instrument-shaped scans, each scan's own step radii from 0.1 cm before the
// meniscus to 0.1 cm past the base, fitted between the same radii.
constexpr int32_t kGrid = 200, kFirst = 4, kLast = 190, kScans = 8, kScanSeconds = 1200;
constexpr double kS = 4.0, kD = 6.0;
constexpr float kOffScale = 3.0f;  // what the detector reads past the cell base

// y(x) on the ascending grid r(1..n) by straight lines between its points.
double OnGrid(const std::function<double(int32_t)>& r, const std::function<double(int32_t)>& y, int32_t n, double x) {
  int32_t j = 1;
  while (j + 1 < n && r(j + 1) < x) ++j;
  const double t = (x - r(j)) / (r(j + 1) - r(j));
  return y(j) + t * (y(j + 1) - y(j));
}

class VelocityFitRun : public FitRunTest {
 protected:
  VelocityFitRun() {
    blank_.equilibrium = false;
    blank_.speedRpm = 50000;
    blank_.meniscus = 6.0f;
    blank_.base = 7.2f;
    for (int32_t j = kFirst; j <= kLast; ++j)
      blank_.radii.push_back(static_cast<float>(6.0 + 1.2 * (j - 1) / (kGrid - 1)));
    for (int32_t k = 1; k <= kScans; ++k)
      blank_.scans.push_back({kScanSeconds * k, std::vector<float>(blank_.radii.size(), 0.0f), {}});
    setUp_.velocity = true;
    setUp_.meniscus = 6.0;
    setUp_.base = 7.2;
    setUp_.gridPoints = kGrid;
  }

  // The simulator's scans of one run per loading concentration at the true
  // s and D (one evaluation, nothing fitted), stored with seeded noise; the
  // set-up then names the stored runs. Instrument-shaped scans take the
  // simulated signal at their own radii, on straight lines between grid
  // points, air before the meniscus and the detector's limit past the base.
  void SimulatedRunsStore(const std::vector<double>& loads, bool instrumentShaped = false) {
    setUp_.cellPaths.clear();
    for (size_t k = 0; k < loads.size(); ++k) {
      setUp_.cellPaths.push_back((dir_ / ("blank" + std::to_string(k + 1) + ".abr")).string());
      ASSERT_TRUE(testruns::StoredRunWrite(blank_, setUp_.cellPaths.back()));
    }
    setUp_.sStart = kS;
    setUp_.dStart = kD;
    setUp_.loadStarts = loads;
    setUp_.fitted = false;
    setUp_.method = 1;
    ASSERT_EQ(Fit(setUp_), 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
    ReportClear();
    std::vector<testruns::StoredRun> runs(loads.size(), blank_);
    std::mt19937 random(29);
    for (int32_t r = 1; r <= static_cast<int32_t>(loads.size()); ++r) {
      testruns::StoredRun& run = runs[static_cast<size_t>(r - 1)];
      if (instrumentShaped) {
        run.fitFrom = run.radii.front();
        run.fitTo = run.radii.back();
        for (int32_t k = 1; k <= kScans; ++k) {
          testruns::StoredScan& scan = run.scans[static_cast<size_t>(k - 1)];
          scan.radii = testruns::StepScanRadii(run.meniscus - 0.1, run.base + 0.1, random);
          scan.values.clear();
          for (const float x : scan.radii) {
            const auto grid = [r](int32_t j) { return OBJECTIVE::SIMRADIUS(j, 1, r); };
            const auto sim = [r, k](int32_t j) { return SCANDATA::SIM(j, 1, k, r); };
            scan.values.push_back(x < run.meniscus ? 0.0f
                                  : x > run.base   ? kOffScale
                                                   : static_cast<float>(OnGrid(grid, sim, kGrid, x)));
          }
        }
        continue;
      }
      for (int32_t k = 1; k <= kScans; ++k) {
        std::vector<float>& values = run.scans[static_cast<size_t>(k - 1)].values;
        for (int32_t j = kFirst; j <= kLast; ++j) {
          ASSERT_NEAR(OBJECTIVE::SIMRADIUS(j, 1, r), run.radii[static_cast<size_t>(j - kFirst)], 1e-5);
          values[static_cast<size_t>(j - kFirst)] = static_cast<float>(SCANDATA::SIM(j, 1, k, r));
        }
      }
      ASSERT_GT(run.scans.back().values.back(), 0.6 * loads[static_cast<size_t>(r - 1)]) << "the plateau holds the species";
    }
    setUp_.cellPaths.clear();
    for (size_t k = 0; k < runs.size(); ++k)
      setUp_.cellPaths.push_back(RunStore("velocity" + std::to_string(k + 1), runs[k], static_cast<uint32_t>(3 + k)));
    simulated_ = std::move(runs);
  }

  // Fits the stored runs by Levenberg-Marquardt from the given starts with
  // a Monte Carlo series; every fitted parameter of the best point lies
  // within three standard deviations of the series from its true value.
  void FitAndCheck(const std::vector<double>& loads, const std::vector<double>& loadStarts, int32_t subsets,
                   const std::string& minimumFile) {
    setUp_.fitted = true;
    setUp_.method = 2;
    setUp_.sStart = 3.4;
    setUp_.dStart = 7.0;
    setUp_.loadStarts = loadStarts;
    setUp_.errorEstimation = 2;
    setUp_.subsets = subsets;
    setUp_.monteCarloSigma = kNoise;
    ASSERT_EQ(Fit(setUp_), 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
    const BestPoint best = MinimumFileBest(Output(minimumFile));
    const auto spread = MeanTable(TheReportDocument().plainText());
    const size_t n = 2 + loads.size();
    ASSERT_EQ(best.params.size(), n);
    ASSERT_EQ(best.types.size(), n);
    ASSERT_EQ(spread.size(), n);
    size_t load = 0;
    for (size_t i = 0; i < n; ++i) {
      SCOPED_TRACE(best.types[i]);
      const double truth = best.types[i] == 30 ? kS : best.types[i] == 20 ? kD : loads[load++];
      EXPECT_GT(spread[i].second, 0.0);
      EXPECT_LE(std::fabs(best.params[i] - truth), 3.0 * spread[i].second) << best.params[i];
    }
    EXPECT_EQ(load, loads.size());
    // Pairs of scans are fitted: the differences carry the noise of two scans.
    EXPECT_NEAR(best.rms, kNoise * std::sqrt(2.0), 0.25 * kNoise * std::sqrt(2.0));
  }

  // The F-statistics installed for a test and taken away after it, with no
  // pause between the searches.
  struct FStatisticsInstalled {
    testing::ScopedTable<FStatisticsEntry> entry{TheFStatistics()};
    testing::ScopedTable<std::function<void()>> pause{FStatPause()};
    FStatisticsInstalled() {
      InstallFStatistics();
      FStatPause() = [] {};
    }
  };
  // One run of loading 0.5 fitted by Levenberg-Marquardt from starts away
  // from the values it was made with, its F-statistics asked for.
  void OneRunWithFStatisticsSetUp() {
    SimulatedRunsStore({0.5}, true);
    setUp_.fitted = true;
    setUp_.method = 2;
    setUp_.sStart = 3.8;
    setUp_.dStart = 6.5;
    setUp_.loadStarts = {0.45};
    setUp_.fStatistics = true;
  }

  testruns::StoredRun blank_;
  testruns::IdealFitSetUp setUp_;
  std::vector<testruns::StoredRun> simulated_;
};

TEST_F(VelocityFitRun, LevenbergMarquardtRecoversSedimentationDiffusionAndLoadingFromStepScans) {
  SimulatedRunsStore({0.5}, true);
  FitAndCheck({0.5}, {0.42}, 8, "_01Min002.txt");
}

TEST_F(VelocityFitRun, AGlobalFitOfThreeLoadingsSharesSAndDAndKeepsEachLoading) {
  const std::vector<double> loads = {0.3, 0.6, 0.9};
  SimulatedRunsStore(loads);
  // Independent of the simulator: between boundary and base the plateau
  // dilutes radially, c0 exp(-2 s w^2 t), at 7.02 cm in the last scan.
  const double w = 50000.0 * 2.0 * M_PI / 60.0;
  const double t = kScanSeconds * kScans;
  const size_t plateau = 170 - kFirst;
  for (size_t r = 0; r < loads.size(); ++r)
    EXPECT_NEAR(simulated_[r].scans.back().values[plateau], loads[r] * std::exp(-2.0 * kS * 1e-13 * w * w * t),
                0.01 * loads[r])
        << r;
  FitAndCheck(loads, {0.25, 0.7, 0.8}, 6, "_01Min002.txt");
  // Each run has its own minimum file.
  for (const char* file : {"_02Min002.txt", "_03Min002.txt"}) EXPECT_FALSE(Output(file).empty()) << file;
}

// A fit's file without what names its hour, its folder or its own number: the
// lines that hold a date and time, the test's folder or the report's name.
std::string WithoutClockAndFolderLines(const std::string& text, const std::string& folder) {
  static const std::regex clock(R"(\d{4}-\d{2}-\d{2} +\d{2}:\d{2}:\d{2})");
  std::istringstream lines(text);
  std::string kept;
  for (std::string line; std::getline(lines, line);)
    if (!std::regex_search(line, clock) && line.find(folder) == std::string::npos &&
        line.find("This report file is") == std::string::npos)
      kept += line + "\n";
  return kept;
}

TEST_F(VelocityFitRun, AGlobalFitOfThreeRunsWritesTheSameReportAndMinimumFilesOnOneThreadAndOnEight) {
  // Runs of different loadings, so that one run's differences laid into
  // another's place would change the numbers; on eight threads the three
  // runs are interpolated and laid out at once.
  SimulatedRunsStore({0.3, 0.6, 0.9});
  setUp_.fitted = true;
  setUp_.method = 2;
  setUp_.sStart = 3.4;
  setUp_.dStart = 7.0;
  setUp_.loadStarts = {0.25, 0.7, 0.8};
  omp_set_num_threads(8);
  ASSERT_EQ(Fit(setUp_), 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  ReportClear();
  omp_set_num_threads(1);
  ASSERT_EQ(Fit(setUp_), 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  const std::string folder = dir_.path().string();
  for (const std::string& name : {"_Report", "_01Min", "_02Min", "_03Min"}) {
    SCOPED_TRACE(name);
    const std::string eight = Output(name + "002.txt"), one = Output(name + "003.txt");
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(WithoutClockAndFolderLines(eight, folder), WithoutClockAndFolderLines(one, folder));
  }
}

// Thirty-two runs evaluated on the objective's team while a frame is taken
// at every post the screen hears of, as when the screen wants every status
// write: the runs' status lines, written on the team's threads, and the
// fit's plots reach the frames, and the last frame holds all 32 runs.
TEST_F(VelocityFitRun, ThirtyTwoRunsFitWhileAFrameIsTakenAtEveryPost) {
  std::vector<double> loads;
  for (int32_t r = 0; r < 32; ++r) loads.push_back(0.3 + 0.02 * r);
  SimulatedRunsStore(loads);
  std::string refusal;
  JobGateHold job = JobGate::begin("The fit", 0, refusal);
  job.statusTo(FitScreenFrameSink([](const JobStatusPost&) { FitScreenFrameTake(); }));
  progressServices().fitScreenShown = [] { return -1; };
  ASSERT_EQ(Fit(setUp_), 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  const std::shared_ptr<const FitScreenFrame> last = FitScreenFrameTake();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->plots->runCount, 32);
  EXPECT_TRUE(last->plots->plotsReady);
  ASSERT_NE(last->residuals, nullptr);
  EXPECT_EQ(last->residuals->runs.size(), 32u);
  EXPECT_NE(last->status.shown.headerLines[0].value_or("").find("started"), std::string::npos)
      << last->status.shown.headerLines[0].value_or("");
}

TEST_F(VelocityFitRun, FStatisticsLimitsBracketTheValuesTheScansWereMadeWith) {
  const FStatisticsInstalled installed;
  OneRunWithFStatisticsSetUp();
  ASSERT_EQ(Fit(setUp_), 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  // s, D and the loading lie far apart: each one's row is the one whose best
  // value lies nearest it.
  const std::vector<double> truths = {kS, kD, 0.5};
  const std::vector<FStatisticsRow> rows = FStatisticsRows(Output("_Report002.txt"), truths.size());
  ASSERT_EQ(rows.size(), truths.size());
  for (const double truth : truths) {
    SCOPED_TRACE(truth);
    const auto row = std::min_element(rows.begin(), rows.end(), [truth](const auto& a, const auto& b) {
      return std::fabs(std::log(a.best / truth)) < std::fabs(std::log(b.best / truth));
    });
    EXPECT_LT(row->lower, row->best);
    EXPECT_LT(row->best, row->upper);
    EXPECT_LT(row->lower, truth);
    EXPECT_GT(row->upper, truth);
  }
}

TEST_F(VelocityFitRun, AStopDuringTheFStatisticsEndsTheRunAsInterruptedAndLeavesTheLimitsNotFoundWithoutValue) {
  const FStatisticsInstalled installed;
  OneRunWithFStatisticsSetUp();
  // The user stops as the second parameter's upper limit is searched, the
  // first parameter's limits and the second's lower limit found.
  int32_t upperSearches = 0;
  bool secondParameter = false;
  double largestOffset = 0.0;  // of the second parameter's plot, D in its list's units (1e-7 cm²/s)
  progressServices().fstatTextPost = [&](std::unique_ptr<FStatTextRecord> record) {
    secondParameter = record->text.find("Ld01") == std::string::npos;
    if (record->text.ends_with("Direction +") && secondParameter && ++upperSearches == 1)
      COMMON_UNCLASSIFIED::STOPWANTED = 1;
  };
  progressServices().fstatCurvePost = [&](std::unique_ptr<FStatCurveRecord> curve) {
    for (const double x : curve->x)
      if (secondParameter) largestOffset = std::max(largestOffset, std::fabs(x));
  };
  EXPECT_EQ(Fit(setUp_), -1);
  // D's limits lie about 1 % from its best value of about 6: offsets of a few
  // hundredths as the parameter list shows D, not of 1e-9 cm²/s.
  EXPECT_GT(largestOffset, 0.005);
  EXPECT_LT(largestOffset, 1.0);
  const std::string report = Output("_Report002.txt");
  // The search, not the fit, was interrupted: the fit's values are its best
  // fit, the search's limits those found before the stop.
  EXPECT_NE(report.find("F-statistics interrupted by user at "), std::string::npos) << report;
  EXPECT_NE(report.find("\nF-statistics interrupted by user: the limits are those found before the stop\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("\tBest fit "), std::string::npos) << report;
  EXPECT_NE(report.find("\tInitial value\tBest fit\tLimits (low - high)\n"), std::string::npos) << report;
  EXPECT_EQ(report.find("At the stop"), std::string::npos) << report;
  EXPECT_EQ(report.find("Above fit complete"), std::string::npos) << report;
  const size_t table = report.find("Conf level : F\tMin\tBest fit\tMax");
  ASSERT_NE(table, std::string::npos) << report;
  // Every row in its own units: the stopped parameter's lower limit lies
  // below its best value, its upper limit has no value.
  std::smatch stopped;
  const std::string rows = report.substr(table);
  ASSERT_TRUE(std::regex_search(rows, stopped, std::regex(R"(\t([0-9.e-]+)\t([0-9.e-]+)\t\[none\]\*?\n)")))
      << rows;
  EXPECT_LT(std::stod(stopped[1]), std::stod(stopped[2]));
  EXPECT_NE(rows.find(":[not completed]"), std::string::npos) << rows;
  EXPECT_EQ(report.find("9.87654"), std::string::npos) << report;
}

TEST_F(VelocityFitRun, AStopInsideTheRootSearchLogsOnlyTheRefitsThatRanAndNoFailedSearch) {
  const FStatisticsInstalled installed;
  OneRunWithFStatisticsSetUp();
  setUp_.fStatLog = true;
  // The user stops once the first limit is bracketed and the search has
  // refitted at its first interpolated point; the refits that would follow
  // never run.
  int32_t curves = 0;
  double lastF = 0.0;
  progressServices().fstatCurvePost = [&](std::unique_ptr<FStatCurveRecord> curve) {
    ++curves;
    if (curve->y.size() >= 2) lastF = curve->y[curve->y.size() - 2];  // the last one holds the target
    if (FSTATISTICSMODULE::bracketFound != 0) COMMON_UNCLASSIFIED::STOPWANTED = 1;
  };
  EXPECT_EQ(Fit(setUp_), -1);
  const std::string log = Output("_FStatLog002.txt");
  const size_t heading = log.find("Pt#");
  ASSERT_NE(heading, std::string::npos) << log;
  // A point line: point number, evaluations, termination code, then the held
  // value, the RMSD, F and the other parameters in scientific notation.
  static const std::regex point(R"(^ *(\d+) +\d+ +-?\d+ +(\S+) +(\S+) +(\S+)( +\S+)*$)");
  std::istringstream lines(log.substr(heading));
  std::vector<std::pair<double, double>> rows;  // RMSD and F of each refit logged
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_match(line, m, point)) rows.emplace_back(std::stod(m[3]), std::stod(m[4]));
  }
  // One curve opens the parameter's plot; each later one follows a refit.
  ASSERT_EQ(rows.size(), static_cast<size_t>(curves - 1)) << log;
  ASSERT_GE(rows.size(), 2u) << log;
  for (const auto& [rmsd, f] : rows) {
    EXPECT_GT(rmsd, 0.5 * kNoise) << log;
    EXPECT_GT(f, 0.9) << log;
  }
  EXPECT_NEAR(rows.back().second, lastF, 1e-9 * lastF);
  EXPECT_EQ(log.find("Desired F cannot be achieved"), std::string::npos) << log;
  EXPECT_EQ(log.find("Failed to converge"), std::string::npos) << log;
  EXPECT_NE(log.find("\xB2 The reason the fitter terminated:"), std::string::npos) << log;
  EXPECT_EQ(FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1).find("Original fit may not have been best"),
            std::string::npos);
  EXPECT_NE(Output("_Report002.txt").find("F-statistics interrupted by user: the limits are those found before the stop"),
            std::string::npos);
}

}  // namespace
}  // namespace brunvel::fitrun
