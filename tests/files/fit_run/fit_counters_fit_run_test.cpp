// The fit screen's "Iteration" and "Func eval" boxes after fits started from a
// control file as the program stores it, read back by the program's reader:
// an equilibrium fit by each minimiser. The Iteration box of an equilibrium
// fit shows the equilibrium fit's own counter; Func eval counts the
// objective's evaluations of the minimisation, which the objective numbers
// itself (the evaluation number of its log), so the two counts come from
// different places.
#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_progress_counters.h"
#include "screens/fit/fit_progress_texts.h"
#include "tests/files/fit_run/control_file_fit_run.h"

namespace brunvel::fitrun {
namespace {

// The boxes' texts from the core's counters, as the fit screen's timer reads them.
FitProgressTexts BoxesNow() {
  FitProgressCounters c;
  c.equilibriumFit = COMMON_UNCLASSIFIED::EQUILIBRIUMFITU != 0;
  c.iteration = FITPROGRESS::FitIterationCounter;
  c.equilibriumIteration = FITPROGRESS::EQUILITERATIONS;
  c.functionEvaluations = FITPROGRESS::FUNCEVALS;
  return FitProgressTextsMake(c);
}

TEST_F(ControlFileFitRun, TheIterationAndFuncEvalBoxesCountTheEquilibriumFitOfEachMinimiser) {
  const ControlDataSet set = IdealRunStored();
  struct Case {
    const char* name;
    int32_t fitMethod;
  };
  for (const Case& method : {Case{"simplex", 1}, Case{"Levenberg-Marquardt", 2}}) {
    ControlFileStore({set}, 24000.0, [&](ControlScreenModel& screen) { screen.record().fitMethod = method.fitMethod; });
    ASSERT_EQ(StoredControlFileFit(), 0) << method.name << ": "
                                         << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
    ASSERT_NE(COMMON_UNCLASSIFIED::EQUILIBRIUMFITU, 0);
    const int32_t iterations = FITPROGRESS::FitIterationCounter;
    EXPECT_GT(iterations, 1) << method.name;
    const FitProgressTexts boxes = BoxesNow();
    EXPECT_EQ(boxes.iteration, std::to_string(iterations)) << method.name;
    EXPECT_EQ(boxes.functionEvaluations, std::to_string(COMMON_UNCLASSIFIED::ITERATIONS_SO_FAR.load())) << method.name;
    ReportClear();
  }
}

}  // namespace
}  // namespace brunvel::fitrun
