// A new user analyses a velocity run by dc/dt: instrument scan files made from
// a boundary sedimenting at 4.3 S, preprocessed from the main menu, then
// opened on the dc/dt screen: g(s*) peaks at the s the scans were made with.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/dcdt/dcdt_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class DcdtJourney : public JourneyTest {};

TEST_F(DcdtJourney, JourneyAPreprocessedVelocityRunGivesTheSOfItsBoundary) {
  ASSERT_TRUE(Start());
  const fs::path experiment = DataFolder() / "velocity";
  fs::create_directories(experiment);
  const MovingBoundary boundary;
  InstrumentAbsorbanceRun run;
  run.description = "Lysozyme velocity";
  for (int k = 0; k < 12; ++k) run.times.push_back(900 + 240 * k);
  run.absorbance = boundary;
  const fs::path stored =
      Preprocess(InstrumentAbsorbanceScansWrite(experiment, run), {false, "5.95", "7.2", "6.0", "7.1", "velocity"});
  ASSERT_FALSE(stored.empty());

  double peak = NAN;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    Child<QRadioButton>(dialog, CdcdtDlg::kDcdtRadio)->click();  // dc/dt
    answerer_.nextFileAnswer(stored.string());
    Child<QPushButton>(dialog, CdcdtDlg::kBrowseButton)->click();
    // The read and the dc/dt computation run one after the other; the curve is there once both have ended.
    SettleUntil([&] { return !dialog.Busy() && dialog.DataLoaded() && !dialog.RightCurveY().empty(); }, 120000);
    ASSERT_TRUE(dialog.DataLoaded());
    const std::vector<double>& x = dialog.RightCurveX();
    const std::vector<double>& y = dialog.RightCurveY();
    const auto top = std::max_element(y.begin(), y.end());
    if (top != y.end()) peak = x[static_cast<size_t>(top - y.begin())];
    Screenshot(dialog, "journey_dcdt");
    dialog.reject();
  });
  Press('D');
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
  EXPECT_NEAR(peak, boundary.s * 1e13, 0.05 * boundary.s * 1e13);
}

}  // namespace
}  // namespace brunvel
