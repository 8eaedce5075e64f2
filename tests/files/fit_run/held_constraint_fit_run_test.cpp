// A stored control file whose user equation sets a ratio that the file's own
// relation lines compute from the loading concentrations ("rw(1,1)=1.0" for
// the first component) is refused when the fit reads it, with the reason:
// its report would list a constraint the fit never kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/files/fit_run/control_file_fit_run.h"

namespace brunvel::fitrun {
namespace {

class HeldConstraintFitRun : public ControlFileFitRun {};

TEST_F(HeldConstraintFitRun, AUserValueOfAComputedRatioIsRefusedWhenTheStoredFileIsFitted) {
  const ControlDataSet set = IdealRunStored();
  ControlFileStore({set}, species_.molarMass,
                   [](ControlScreenModel& screen) { screen.record().eqnU = {"rw(1,1) = 1.5"}; });
  EXPECT_NE(FitInAJob(), 0);
  const std::string failure = FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  EXPECT_NE(failure.find("The equation \"rw(1,1) = 1.5\" cannot hold: the fit computes rw(1,1) from the loading "
                         "concentrations by the equation \"rw(1,1)=1.0\"."),
            std::string::npos)
      << failure;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "ideal fit_Report001.txt")) << "no report lists the constraint";
}

}  // namespace
}  // namespace brunvel::fitrun
