// A fit started from a control file as the program stores it: the control
// screen's record of an equilibrium fit of one ideal species, written by the
// control-file writer, is read back on the fit's road by the installed
// reader and fitted by the driver; the result is the fit of the same run
// handed over in code.
#include <regex>

#include "core/data/services/job_gate.h"
#include "screens/fit/fit_job_values.h"
#include "tests/files/fit_run/control_file_fit_run.h"

namespace brunvel::fitrun {
namespace {

TEST_F(ControlFileFitRun, AStoredControlFileFitsLikeTheHandOverInCode) {
  testruns::StoredRun run;
  for (int k = 0; k < 50; ++k) run.radii.push_back(static_cast<float>(6.9 + 0.3 * k / 49));
  run.scans.push_back({90000, testruns::IdealEquilibriumSignal(species_, 0.5, run), {}});
  const std::string cellPath = RunStore("ideal", run, 11);

  // The fit handed over in code: the reference minimum.
  testruns::IdealFitSetUp setUp;
  setUp.cellPaths = {cellPath};
  setUp.molarMassStart = 24000.0;
  setUp.loadStarts = {0.4};
  ASSERT_EQ(Fit(setUp), 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  const BestPoint inCode = MinimumFileBest(Output("_01Min001.txt"));
  ASSERT_EQ(inCode.params.size(), 2u);
  ReportClear();

  ModelStore();
  ControlDataSet set;
  set.cellPath = cellPath;
  set.scans = ScanBits(0, 1);
  set.geometryGiven = true;
  set.meniscus = 6.9, set.base = 7.2;
  ControlFileStore({set}, 24000.0);
  // The installed reader in place of the hand-over in code.
  const int32_t status = StoredControlFileFit();
  ASSERT_EQ(status, 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  const BestPoint stored = MinimumFileBest(Output("_01Min002.txt"));
  ASSERT_EQ(stored.params.size(), 2u);
  EXPECT_EQ(stored.types, inCode.types);
  EXPECT_NEAR(stored.params[0], inCode.params[0], 1e-4 * inCode.params[0]);
  EXPECT_NEAR(stored.params[1], inCode.params[1], 1e-4 * inCode.params[1]);
  EXPECT_NEAR(stored.rms, inCode.rms, 1e-6 * inCode.rms);
  EXPECT_NEAR(stored.params[0], 30000.0, 0.05 * 30000.0);
  EXPECT_TRUE(prompts_.texts.empty()) << prompts_.texts.front();
}

// The parameter display format the fit screen's style carries from the
// preferences reaches the numbers of the status rows the fit screen lists.
TEST_F(ControlFileFitRun, TheStylesParameterFormatWritesTheStatusRowsNumbers) {
  const ControlDataSet set = IdealRunStored();
  ControlFileStore({set}, 24000.0);

  const std::regex wide(R"(-?\d\.\d{10}E[+-]\d\d)");  // %17.10E: eleven figures
  for (const char* format : {"%15.8E", "%17.10E"}) {
    std::string refusal;
    JobGateHold fit = JobGate::begin("The fit", kFitJob, refusal);
    ASSERT_TRUE(fit) << refusal;
    FitJobInput input;
    std::snprintf(input.fitScreenStyle.paramFmt, sizeof input.fitScreenStyle.paramFmt, "%s", format);
    const FitJobResult result =
        FitJobRun(input, [this](std::string&, int32_t&, int32_t&, int32_t& status, const RunDataJob&) {
          status = StoredControlFileFit();
        });
    ASSERT_EQ(result.status, 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
    fit.end();
    const std::string rows = FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Page, FITSTATUS::NSTATUSPAGES.load());
    ASSERT_NE(rows.find('\t'), std::string::npos) << rows;
    EXPECT_EQ(std::regex_search(rows, wide), std::string(format) == "%17.10E") << format << "\n" << rows;
    ReportClear();
  }
}

// A fit of several runs prints the same numbers whatever the threads that
// share its runs: each run is simulated and scored on its own, and the runs'
// sums are added in run order.
// The minimum file from its best point on: the criterion, every fitted value
// and its codes as printed (what comes before names the file and its time).
std::string BestPointText(const std::string& minimum) {
  const size_t at = minimum.find("*%* Std dev");
  EXPECT_NE(at, std::string::npos) << minimum;
  return at == std::string::npos ? std::string() : minimum.substr(at);
}

TEST_F(ControlFileFitRun, AFitOfSixRunsPrintsTheSameNumbersOnOneThreadAndOnSeveral) {
  ModelStore();
  std::vector<ControlDataSet> sets;
  for (int32_t r = 1; r <= 6; ++r) {
    ControlDataSet set;
    set.cellPath = EquilibriumRunStore("run" + std::to_string(r), 14000 + 1000 * r, 20 + r,
                                       [&](const testruns::StoredRun& run) {
                                         return testruns::IdealEquilibriumSignal(species_, 0.5, run);
                                       });
    set.scans = ScanBits(0, 1);
    set.geometryGiven = true;
    set.meniscus = 6.9, set.base = 7.2;
    sets.push_back(set);
  }
  ControlFileStore(sets, 24000.0);
  if (HasFatalFailure()) return;

  // Several threads first: a fit's first evaluation takes the whole team.
  omp_set_num_threads(4);
  ASSERT_EQ(StoredControlFileFit(), 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  const std::string several = Output("_01Min001.txt");
  ReportClear();
  omp_set_num_threads(1);
  ASSERT_EQ(StoredControlFileFit(), 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  const std::string one = Output("_01Min002.txt");

  const BestPoint best = MinimumFileBest(one);
  ASSERT_EQ(best.params.size(), 7u) << "the molar mass and six loadings";
  EXPECT_NEAR(best.params[0], 30000.0, 0.05 * 30000.0);
  EXPECT_EQ(BestPointText(several), BestPointText(one));
  EXPECT_TRUE(prompts_.texts.empty()) << prompts_.texts.front();
}

}  // namespace
}  // namespace brunvel::fitrun
