// A fit's list of record families is complete: the fit gives the answer of a
// fresh process after another fit has run (another run, another species'
// start, the other minimiser) and every family its list leaves out has then
// been filled with poison (huge numbers, switches on, texts of DEL
// characters). A family the fit reads but does not name keeps the other
// fit's values or the poison through the gate's reset and changes the fit's
// minimum. The fits start from control files read back by the program's
// reader, as the control screen starts them.
#include "core/data/services/job_gate.h"
#include "core/data/services/record_families.h"
#include "tests/files/fit_run/control_file_fit_run.h"

namespace brunvel::fitrun {
namespace {

TEST_F(ControlFileFitRun, AFitGivesItsFreshAnswerWithEveryFamilyOutsideItsListPoisoned) {
  const ControlDataSet set = IdealRunStored();
  testruns::StoredRun other;
  for (int k = 0; k < 40; ++k) other.radii.push_back(static_cast<float>(6.85 + 0.25 * k / 39));
  other.scans.push_back({60000, testruns::IdealEquilibriumSignal(species_, 0.9, other), {}});
  ControlDataSet otherSet;
  otherSet.cellPath = RunStore("other", other, 12);
  otherSet.scans = ScanBits(0, 1);
  otherSet.geometryGiven = true;
  otherSet.meniscus = 6.85, otherSet.base = 7.1;

  const auto fit = [&] {
    std::string refusal;
    JobGateHold hold = JobGate::begin("The fit", kFitJob, refusal);
    EXPECT_TRUE(hold) << refusal;
    EXPECT_EQ(StoredControlFileFit(), 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  };
  ControlFileStore({set}, 24000.0);
  fit();  // in this test's fresh records
  const std::string fresh = Output("_01Min001.txt");
  ReportClear();
  ControlFileStore({otherSet}, 40000.0, [](ControlScreenModel& screen) { screen.record().fitMethod = 1; });
  fit();
  ReportClear();
  ControlFileStore({set}, 24000.0);
  RecordFamiliesPoison(kFitJob);
  fit();
  const std::string poisoned = Output("_01Min003.txt");
  ASSERT_FALSE(HasFailure());
  const BestPoint a = MinimumFileBest(fresh), b = MinimumFileBest(poisoned);
  ASSERT_EQ(a.params.size(), 2u);
  EXPECT_EQ(b.params, a.params);
  EXPECT_EQ(b.rms, a.rms);
  EXPECT_EQ(b.types, a.types);
  EXPECT_TRUE(prompts_.texts.empty()) << prompts_.texts.front();
}

}  // namespace
}  // namespace brunvel::fitrun
