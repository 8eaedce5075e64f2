// Under a real window manager, a new user analyses the second speed of a
// velocity run made at 40,000 then 50,000 rpm (one species of 4.3 S) with
// dc/dt and chooses its scans: the right click on the cell data list opens
// the scan choice on the 50,000 rpm scans, a click on a 40,000 rpm scan ticks
// nothing (the dialog says only that speed's scans can be chosen), and the two
// scans ticked are analysed alone: g(s*) peaks at the s computed here from
// the boundary's own movement.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "screens/preprocessor/scan_check_layout.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/gui/two_speed_velocity_journey.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/preprocessor/file_select_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// The radius where the boundary stands at half its plateau at time t (s),
// found by bisection in the cell.
double BoundaryMidpoint(const MovingBoundary& boundary, double t) {
  double inside = boundary.meniscus + 1e-6, outside = boundary.base - 1e-6;
  for (int k = 0; k < 60; ++k) {
    const double r = 0.5 * (inside + outside);
    (boundary(r, t) < 0.5 * boundary.plateau ? inside : outside) = r;
  }
  return 0.5 * (inside + outside);
}

// The check-box position that shows scan index `scan`; -1 when none does.
int PositionOfScan(const CFileSelectDlg& choice, int scan) {
  for (int p = 0; p < kCheckVisiblePositions; ++p)
    if (choice.PositionAt(p).scan == scan) return p;
  return -1;
}

class DcdtSpeedStageWindowManagerJourney : public TwoSpeedVelocityJourney<WindowManagerJourneyTest> {};

TEST_F(DcdtSpeedStageWindowManagerJourney, JourneyTheScanChoiceOfTheSecondSpeedChoosesAmongItsScans) {
  ASSERT_TRUE(Start());
  const std::vector<fs::path> scans = ScansWrite(DataFolder() / "two-speeds");
  const fs::path stored = PreprocessVelocity(scans, true, "both");
  ASSERT_FALSE(stored.empty());

  // Two neighbouring scans of the second speed, which dc/dt pairs (its
  // difference quotient needs scans close in time), away from the default
  // middle pair; and the s they give, from where the boundary stands in each.
  const int first = kScansPerSpeed, last = 2 * kScansPerSpeed - 1;
  const std::vector<int> wanted{first + 2, first + 3};
  MovingBoundary boundary;
  boundary.rpm = kSecondSpeed;
  const double omega = kSecondSpeed * 2.0 * 3.14159265358979323846 / 60.0;
  const double t1 = ScanTime(wanted[0]), t2 = ScanTime(wanted[1]);
  const double expectedS =
      std::log(BoundaryMidpoint(boundary, t2) / BoundaryMidpoint(boundary, t1)) / (omega * omega * (t2 - t1));

  std::vector<int> analysed;
  std::vector<int> analysedSpeeds;
  double peak = NAN;
  std::string instructions;
  bool firstSpeedTicked = false;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    ShownByWindowManagerWait(dialog);
    UserClick(*Child<QRadioButton>(dialog, CdcdtDlg::kDcdtRadio));
    answerer_.nextChoiceAnswer({1, 1, -1});  // "Use dc/dt on selected speed": 50000
    answerer_.nextFileAnswer(stored.string());
    UserClick(*Child<QPushButton>(dialog, CdcdtDlg::kBrowseButton));
    SettleUntil([&] { return !dialog.Busy(); }, 120000);
    ASSERT_TRUE(dialog.DataLoaded());

    WhenShown<CFileSelectDlg>([&](CFileSelectDlg& choice) {
      ShownByWindowManagerWait(choice);
      EXPECT_TRUE(OnScreen(choice));
      instructions = Child<QLabel>(choice, CFileSelectDlg::kInstructionsLabel)->text().toStdString();
      // A scan of the first speed: the click ticks nothing.
      UserClickAt(*choice.Field(), choice.PositionCentre(PositionOfScan(choice, 3)));
      for (int s = 0; s < first; ++s) firstSpeedTicked = firstSpeedTicked || choice.selection->IsSelected(s);
      // The default scans go; the two wanted are ticked.
      for (int s = first; s <= last; ++s)
        if (choice.selection->IsSelected(s))
          UserClickAt(*choice.Field(), choice.PositionCentre(PositionOfScan(choice, s)));
      for (const int s : wanted) UserClickAt(*choice.Field(), choice.PositionCentre(PositionOfScan(choice, s)));
      Screenshot(choice, "journey_window_manager_dcdt_speed_scans_" + ScreenName());
      UserClick(*Child<QPushButton>(choice, 1));
    });
    UserRightClick(*Child<QComboBox>(dialog, CdcdtDlg::kCellDataCombo));
    SettleUntil([&] { return !dialog.Busy(); }, 120000);
    ASSERT_TRUE(dialog.DataLoaded());
    const CellScanData2* run = dialog.Run();
    for (int s = run->NextSelectedScan(-1); s >= 0; s = run->NextSelectedScan(s)) {
      analysed.push_back(s);
      analysedSpeeds.push_back(run->ScanAt(s)->params.speedRpm);
    }
    const std::vector<double>& x = dialog.RightCurveX();
    const std::vector<double>& y = dialog.RightCurveY();
    const auto top = std::max_element(y.begin(), y.end());
    if (top != y.end()) peak = x[static_cast<size_t>(top - y.begin())];
    answerer_.nextMessageAnswer(PromptAnswer::Yes);  // leave
    UserKeys(dialog, "Escape");
  });
  Press('D');
  EXPECT_NE(instructions.find("(50000 RPM, scans 13-24)"), std::string::npos) << instructions;
  EXPECT_FALSE(firstSpeedTicked) << "a scan of 40000 rpm was ticked";
  EXPECT_EQ(analysed, wanted);
  for (const int rpm : analysedSpeeds) EXPECT_EQ(rpm, kSecondSpeed);
  EXPECT_NEAR(peak, expectedS * 1e13, 0.03 * expectedS * 1e13);
}

}  // namespace
}  // namespace brunvel
