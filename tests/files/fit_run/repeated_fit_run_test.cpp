// A fit run as a job of the session (the gate taken first, as the fit screen
// does) gives the same answer whatever fit ran before it: the gate puts the
// fit's records back to a fresh process's values when it grants the fit.
#include <string>
#include <vector>

#include "core/data/records/fit_status.h"
#include "core/data/services/job_gate.h"
#include "core/fit/fit_runner.h"
#include "core/fit/fstatistics.h"
#include "core/fit/fstatistics_entry.h"
#include "core/fit/fstatistics_module.h"
#include "core/fit/minimiser_records.h"
#include "tests/files/fit_run/fit_run_test.h"

namespace brunvel::fitrun {
namespace {

// What a fit leaves for the fit screen: the best run's end point (every
// entry, also those beyond the fit's own parameters), its criterion and the
// F-statistics table of its report.
struct FitAnswer {
  std::vector<double> bestParams;
  double bestCriterion = 0.0;
  std::vector<FStatisticsRow> limits;
};

class RepeatedFitRun : public FitRunTest {
 protected:
  void SetUp() override {
    FitRunTest::SetUp();
    InstallFStatistics();
    FStatPause() = [] {};
  }

  std::string EquilibriumRun(const std::string& name, double c0, uint32_t seed) {
    return EquilibriumRunStore(name, 20000, seed, [&](const testruns::StoredRun& run) {
      return testruns::IdealEquilibriumSignal(species_, c0, run);
    });
  }

  // The fit as the fit screen starts it: the gate first, then the driver.
  FitAnswer FitAsAJob(const testruns::IdealFitSetUp& setUp, const std::string& report) {
    std::string refusal;
    JobGateHold fit = JobGate::begin("The fit", kFitJob, refusal);
    EXPECT_TRUE(fit) << refusal;
    EXPECT_EQ(Fit(setUp), 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
    fit.end();
    FitAnswer answer;
    for (int32_t i = 1; i <= kMaxFitParameters; ++i) answer.bestParams.push_back(FITRUNNER::BESTPARAMS(i));
    answer.bestCriterion = FITRUNNER::BESTCRITERION;
    answer.limits = FStatisticsRows(Output(report), 2);
    ReportClear();
    return answer;
  }

  testing::ScopedTable<FStatisticsEntry> fStatistics_{TheFStatistics()};
  testing::ScopedTable<std::function<void()>> fStatPause_{FStatPause()};
};

TEST_F(RepeatedFitRun, AFitAfterAnotherFitGivesItsFirstAnswerBitForBit) {
  testruns::IdealFitSetUp one;
  one.cellPaths = {EquilibriumRun("one", 0.5, 11)};
  one.molarMassStart = 24000.0;
  one.loadStarts = {0.4};
  one.fStatistics = true;
  // Two runs, so three fitted parameters: its best point is longer than the first fit's.
  testruns::IdealFitSetUp two = one;
  two.cellPaths = {EquilibriumRun("two a", 0.3, 12), EquilibriumRun("two b", 0.7, 13)};
  two.molarMassStart = 40000.0;
  two.loadStarts = {0.2, 0.9};

  const FitAnswer first = FitAsAJob(one, "_Report001.txt");
  ASSERT_EQ(first.limits.size(), 2u);
  FitAsAJob(two, "_Report002.txt");
  const FitAnswer again = FitAsAJob(one, "_Report003.txt");

  EXPECT_EQ(again.bestParams, first.bestParams);
  EXPECT_EQ(again.bestCriterion, first.bestCriterion);
  ASSERT_EQ(again.limits.size(), first.limits.size());
  for (size_t i = 0; i < first.limits.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(again.limits[i].lower, first.limits[i].lower);
    EXPECT_EQ(again.limits[i].best, first.limits[i].best);
    EXPECT_EQ(again.limits[i].upper, first.limits[i].upper);
  }
}

TEST_F(RepeatedFitRun, TheNextFitStartsFromFreshRecordsWhileOtherJobsLeaveThemForTheScreen) {
  testruns::IdealFitSetUp setUp;
  setUp.cellPaths = {EquilibriumRun("one", 0.5, 11)};
  setUp.loadStarts = {0.4};
  setUp.fStatistics = true;
  FitAsAJob(setUp, "_Report001.txt");
  ASSERT_NE(FITRUNNER::BESTCRITERION, FITRUNNER::kNoBestCriterion);
  ASSERT_GT(FSTATISTICSMODULE::calcNPoints.load(), 0);

  std::string refusal;
  {
    const JobGateHold dcdt = JobGate::begin("The dc/dt computation", kDcdtJob, refusal);
    EXPECT_NE(FITRUNNER::BESTCRITERION, FITRUNNER::kNoBestCriterion) << "the fit screen still shows the fit";
  }
  const JobGateHold fit = JobGate::begin("The fit", kFitJob, refusal);
  EXPECT_EQ(FITRUNNER::BESTCRITERION, FITRUNNER::kNoBestCriterion);
  EXPECT_EQ(FITRUNNER::BESTPARAMS(1), 0.0);
  // The F calculator's presets are gone, and the search's own defaults are back.
  EXPECT_EQ(FSTATISTICSMODULE::calcNPoints.load(), 0);
  EXPECT_EQ(FSTATISTICSMODULE::triesMax, 16);
  EXPECT_EQ(FSTATISTICSMODULE::direction, -1);
  EXPECT_FALSE(FSTATISTICSMODULE::fToMatch.allocated());
  EXPECT_EQ(MINIMISERS::PERTURBFRACTMAX, 0.9);
  EXPECT_EQ(REPORTLINES::REPORTLINEMAX, 0);
}

}  // namespace
}  // namespace brunvel::fitrun
