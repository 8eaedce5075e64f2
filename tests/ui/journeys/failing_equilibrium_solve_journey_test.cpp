// A user fits four equilibrium runs with a model whose species is strongly
// non-ideal: the second virial coefficient held at the top of the range the
// screen takes (100 mL/mg), far too large for the sample, so that the non-ideal equilibrium solve fails at every run at every
// evaluation, on the objective's threads at once, each failure posting its
// alert. The fit, started from the control screen, goes on to its end, and
// the fit screen shows the failure while it runs. scripts/sanitize-address
// and scripts/sanitize run it.
#include <gtest/gtest.h>

#include <QTimer>

#include <map>
#include <string>

#include "screens/models/param_list.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_fit.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/fit/fit_screen.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

constexpr int kFailingRuns = 4;

// One species whose equilibrium table has M, the density increment, the
// extinction coefficient and the second virial coefficient BM1.
ModelRecord StronglyNonIdealModelRecord() {
  ModelRecord model = IdealSpeciesModelRecord("Nonideal");
  for (ParamListRow& row : ParamListFill('E'))
    if (row.TypeCode() == 81) ParamAdd(model.equilibriumParams, row);
  return model;
}

class FailingEquilibriumSolveJourney : public FitJourneyTest {};

TEST_F(FailingEquilibriumSolveJourney, JourneyAFitWhoseSolveFailsAtEveryRunShowsTheFailureToItsEnd) {
  ASSERT_TRUE(Start());
  ModelAdd(StronglyNonIdealModelRecord());
  const fs::path experiment = DataFolder() / "nonideal";
  fs::create_directories(experiment);
  const fs::path stored = EquilibriumRunPreprocessed(experiment, 30000.0, "nonideal");
  ASSERT_FALSE(stored.empty());

  // What the fit screen's status line says while the fit runs.
  CMainMenu& menu = *App().mainWindow();
  int failuresShown = 0;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (menu.mode == 1 &&
        CFitScreen::Of(menu).statusText().find("Equilibrium simulator didn't converge") != std::string::npos)
      ++failuresShown;
  });
  watch.start(20);
  const std::map<std::string, double> fitted =
      Fit({.model = "Nonideal",
           .cellData = stored,
           .controlFile = experiment / "nonideal",
           .values = {{MolecularBox(0), "18000"}, {MolecularBox(1), "0.27"}, {MolecularBox(2), "1"},
                      {MolecularBox(3), "100"}},
           .loadingConcentrations = {"0.2"},
           .yOffset = "0",
           .fitted = {MolecularBox(0)},
           .name = "failing_equilibrium_solve",
           .beforeStart = [&](CFitParamsDlg& screen) {
             DataSetsAdd(screen, stored, kFailingRuns, "0.2", "0");
           }});
  watch.stop();
  ASSERT_FALSE(HasFailure());
  EXPECT_FALSE(fitted.empty()) << "the fit ran to its end";
  EXPECT_GT(failuresShown, 0) << "the screen showed the failing solve";
}

}  // namespace
}  // namespace brunvel
