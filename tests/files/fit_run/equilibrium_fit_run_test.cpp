// Fits run end to end by the fit driver: equilibrium runs of one ideal
// species stored as cell data files from the closed-form profile plus seeded
// noise, handed over to the core as a control file would be, read by the
// program's reader, fitted by both minimisers with Monte Carlo or bootstrap
// series or F-statistics limits, and reported, logged and written to minimum
// files; a stop and a refused model end the run with their statuses.
#include <regex>

#include "core/data/records/fit_info.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/parameter_table.h"
#include "core/fit/fit_runner.h"
#include "core/fit/fstatistics.h"
#include "core/fit/fstatistics_entry.h"
#include "screens/fit/fit_status_rows.h"
#include "tests/files/control/control_test_support.h"
#include "tests/files/fit_run/fit_run_test.h"
#include "tests/support/status_posts_heard.h"

namespace brunvel::fitrun {
namespace {

constexpr double kTrueMolarMass = 30000.0;

class EquilibriumFitRun : public FitRunTest {
 protected:
  // An ideal species' equilibrium run at rpm loaded at c0 g/L.
  std::string EquilibriumRunStore(const std::string& name, int32_t rpm, double c0, uint32_t seed) {
    return FitRunTest::EquilibriumRunStore(name, rpm, seed, [&](const testruns::StoredRun& run) {
      return testruns::IdealEquilibriumSignal(species_, c0, run);
    });
  }
};

TEST_F(EquilibriumFitRun, BothMinimisersRecoverTheSpeciesWithinTheMonteCarloSpread) {
  testruns::IdealFitSetUp setUp;
  setUp.cellPaths = {EquilibriumRunStore("ideal", 20000, 0.5, 11)};
  setUp.molarMassStart = 24000.0;
  setUp.loadStarts = {0.4};
  setUp.errorEstimation = 2;
  setUp.subsets = 12;
  setUp.monteCarloSigma = kNoise;
  ASSERT_EQ(Fit(setUp), 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  const BestPoint levenberg = MinimumFileBest(Output("_01Min001.txt"));
  ASSERT_EQ(levenberg.params.size(), 2u);
  const auto spread = MeanTable(TheReportDocument().plainText());
  ASSERT_EQ(spread.size(), 2u);
  EXPECT_GT(spread[0].second, 0.0);
  EXPECT_LE(std::fabs(levenberg.params[0] - kTrueMolarMass), 3.0 * spread[0].second) << levenberg.params[0];
  EXPECT_LE(std::fabs(levenberg.params[1] - 0.5), 3.0 * spread[1].second) << levenberg.params[1];
  // 48 degrees of freedom: the RMS deviation lies near the noise.
  EXPECT_NEAR(levenberg.rms, kNoise, 0.25 * kNoise);
  // Every output of the run carries the run's one number; each of the 13
  // fits ends with its completion line and the elapsed time.
  EXPECT_TRUE(std::filesystem::exists(dir_ / "ideal fit_Log001.txt"));
  // The evaluations' elapsed times count from the start of this run's fits.
  const std::string log = Output("_Log001.txt");
  const std::regex elapsed(R"(Elapsed so far: (\d+):\d\d:\d\d)");
  int32_t elapsedLines = 0;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), elapsed); it != std::sregex_iterator(); ++it, ++elapsedLines)
    EXPECT_EQ((*it)[1].str(), "00") << it->str();
  EXPECT_GT(elapsedLines, 0);
  const std::string report = Output("_Report001.txt");
  const std::regex finished(R"(Above fit complete at \S+ +\S+ +Elapsed time was \d\d:\d\d:\d\d)");
  EXPECT_EQ(std::distance(std::sregex_iterator(report.begin(), report.end(), finished), std::sregex_iterator()), 13);

  // The simplex from the same start, with two refits, finds the same minimum
  // (the outputs take the next run's number).
  ReportClear();
  setUp.method = 1;
  setUp.iterations = 600;
  setUp.errorEstimation = 0;
  setUp.subsets = 0;
  setUp.perturbations = 2;
  ASSERT_EQ(Fit(setUp), 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  // The report and the records show the best of the three runs, whatever
  // run came last.
  EXPECT_EQ(FITRUNNER::RUNCRITERION, FITRUNNER::BESTCRITERION);
  for (int32_t i = 1; i <= COMMON_PARAMETERS::NPARAMS; ++i) {
    EXPECT_EQ(FITRUNNER::RUNENDPARAMS(i), FITRUNNER::BESTPARAMS(i));
    EXPECT_EQ(COMMON_PARAMETERS::PARAMTABLE(i).BESTVALUE, FITRUNNER::BESTPARAMS(i));
  }
  const BestPoint simplex = MinimumFileBest(Output("_01Min002.txt"));
  ASSERT_EQ(simplex.params.size(), 2u);
  EXPECT_NEAR(simplex.params[0], levenberg.params[0], 0.5 * spread[0].second);
  EXPECT_NEAR(simplex.params[1], levenberg.params[1], 0.5 * spread[1].second);
  EXPECT_NEAR(simplex.rms, levenberg.rms, 1e-3 * levenberg.rms);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "ideal fit_Report002.txt"));
}

TEST_F(EquilibriumFitRun, AGlobalFitOfThreeSpeedsSharesTheMolarMassAndKeepsEachLoading) {
  const std::vector<int32_t> speeds = {15000, 20000, 25000};
  const std::vector<double> loads = {0.3, 0.5, 0.7};
  testruns::IdealFitSetUp setUp;
  for (size_t k = 0; k < speeds.size(); ++k)
    setUp.cellPaths.push_back(EquilibriumRunStore("speed" + std::to_string(k + 1), speeds[k], loads[k], static_cast<uint32_t>(20 + k)));
  setUp.molarMassStart = 26000.0;
  setUp.loadStarts = {0.25, 0.6, 0.6};
  setUp.errorEstimation = 2;
  setUp.subsets = 12;
  setUp.monteCarloSigma = kNoise;
  ASSERT_EQ(Fit(setUp), 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  BestWithinSpreadOfTruth({kTrueMolarMass, loads[0], loads[1], loads[2]});
  for (const char* run : {"_01Min001.txt", "_02Min001.txt", "_03Min001.txt"})
    EXPECT_TRUE(std::filesystem::exists(dir_ / (std::string("ideal fit") + run))) << run;
}

TEST_F(EquilibriumFitRun, AStopDuringFitThreeOfFiveKeepsTheFinishedFits) {
  testruns::IdealFitSetUp setUp;
  setUp.cellPaths = {EquilibriumRunStore("ideal", 20000, 0.5, 7)};
  setUp.loadStarts = {0.4};
  setUp.errorEstimation = 1;  // bootstrap: the fit to the data and four subsets
  setUp.subsets = 4;
  // The stop comes as fit 3 starts to read its data.
  const testing::StatusPostsHeard job([](const JobStatusPost&) {
    brunvel::FixedText<1000> line;
    FITSTATUS::FITSTATUSLINEGET(line, 2);
    if (FITDRIVER::FITNUMBER == 2 && line.trimmed().rfind("Reading in data", 0) == 0)
      COMMON_UNCLASSIFIED::STOPWANTED = 1;
  });
  EXPECT_EQ(Fit(setUp), -1);
  EXPECT_EQ(FITINFO::NFITS, 2);
  const std::string report = Output("_Report001.txt");
  size_t at = 0;
  // Each replicate's heading takes the place the driver kept for it, above
  // the replicate's own table.
  for (const char* line : {"Above fit complete at ", "Bootstrap            fit 1 of 4", "Above fit complete at ",
                           "fit 2 of 4", "Fit interrupted by user at ", "Fit_#", "\tMean\tStd dev"}) {
    at = report.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << report;
  }
  EXPECT_EQ(report.find("Subset fit 1 of 4"), std::string::npos);
  EXPECT_EQ(report.find("Subset fit 3 of 4"), std::string::npos);
}

TEST_F(EquilibriumFitRun, AMissingMinimumFileEndsTheSeriesAsAnErrorNotAsAStop) {
  testruns::IdealFitSetUp setUp;
  setUp.cellPaths = {EquilibriumRunStore("ideal", 20000, 0.5, 5)};
  setUp.loadStarts = {0.4};
  setUp.errorEstimation = 2;
  setUp.subsets = 3;
  setUp.monteCarloSigma = kNoise;
  // Fit 1's minimum file goes away as fit 2 starts to read its data.
  const std::filesystem::path minimum = dir_ / "ideal fit_01Min001.txt";
  FITDRIVER::FITNUMBER = 0;
  const testing::StatusPostsHeard job([minimum](const JobStatusPost&) {
    brunvel::FixedText<1000> line;
    FITSTATUS::FITSTATUSLINEGET(line, 2);
    if (FITDRIVER::FITNUMBER == 1 && line.trimmed().rfind("Reading in data", 0) == 0)
      std::filesystem::remove(minimum);
  });
  EXPECT_EQ(Fit(setUp), FITDRIVER::kFitErrorStatus);
  const std::string status = FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  EXPECT_NE(status.find("ideal fit_01Min001.txt"), std::string::npos) << status;
  EXPECT_EQ(FITINFO::NFITS, 1);
  const std::string report = Output("_Report001.txt");
  const size_t complete = report.find("Above fit complete at ");
  ASSERT_NE(complete, std::string::npos) << report;
  EXPECT_NE(report.find("Fit stopped by an error at ", complete), std::string::npos) << report;
  EXPECT_EQ(report.find("interrupted by user"), std::string::npos);
}

TEST_F(EquilibriumFitRun, AMissingQuantityEndsTheRunAsAnErrorThatNamesIt) {
  testruns::IdealFitSetUp setUp;
  setUp.cellPaths = {EquilibriumRunStore("ideal", 20000, 0.5, 7)};
  setUp.loadStarts = {0.4};
  setUp.species.densityIncrement = NO_VALUE;  // its box left empty on the control screen
  EXPECT_EQ(Fit(setUp), FITDRIVER::kFitErrorStatus);
  // The fit screen shows the reason whole, from its first letter.
  const std::vector<std::string> alert = StatusAlertLines(FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1));
  ASSERT_FALSE(alert.empty());
  EXPECT_EQ(alert[0].rfind("Fit stopped: the density increment is not set", 0), 0u) << alert[0];
  const std::string report = Output("_Report001.txt");
  EXPECT_NE(report.find("Fit stopped by an error at "), std::string::npos) << report;
  EXPECT_EQ(report.find("interrupted by user"), std::string::npos) << report;
}

TEST_F(EquilibriumFitRun, AModelThatRefusesTheFitEndsTheRunWithItsOwnStatus) {
  testruns::IdealFitSetUp setUp;
  setUp.cellPaths = {EquilibriumRunStore("ideal", 20000, 0.5, 3)};
  setUp.loadStarts = {0.0};  // fitted as its logarithm: no start value
  setUp.loadLog = true;
  testing::PromptCatcher prompts;
  EXPECT_EQ(Fit(setUp), FITDRIVER::kModelRefusedStatus);
  ASSERT_EQ(prompts.texts.size(), 1u);  // the model says why
  EXPECT_EQ(prompts.icons[0], PromptIcon::Error);
}

TEST_F(EquilibriumFitRun, FStatisticsLimitsOfARealFitEncloseTheBestValues) {
  testing::ScopedTable<FStatisticsEntry> entry{TheFStatistics()};
  testing::ScopedTable<std::function<void()>> pause{FStatPause()};
  InstallFStatistics();
  FStatPause() = [] {};
  testruns::IdealFitSetUp setUp;
  setUp.cellPaths = {EquilibriumRunStore("ideal", 20000, 0.5, 11)};
  setUp.loadStarts = {0.4};
  setUp.fStatistics = true;
  ASSERT_EQ(Fit(setUp), 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  // The report's table: name, confidence level and F, lower limit, best, upper limit.
  const std::vector<double> truths = {kTrueMolarMass, 0.5};
  const std::vector<FStatisticsRow> rows = FStatisticsRows(Output("_Report001.txt"), truths.size());
  ASSERT_EQ(rows.size(), truths.size());
  for (size_t i = 0; i < truths.size(); ++i) {
    SCOPED_TRACE(truths[i]);
    EXPECT_LT(rows[i].lower, rows[i].best);
    EXPECT_LT(rows[i].best, rows[i].upper);
    // The 95 % interval of this data set holds the value it was made with.
    EXPECT_LT(rows[i].lower, truths[i]);
    EXPECT_GT(rows[i].upper, truths[i]);
  }
}

}  // namespace
}  // namespace brunvel::fitrun
