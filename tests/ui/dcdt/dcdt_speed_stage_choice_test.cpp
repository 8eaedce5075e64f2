// The scan choice of dc/dt on one speed of a run made at two rotor speeds:
// it opens on the chosen speed's scans, the other speed's cannot be ticked,
// and the scans chosen give g(s*) at the boundary's s.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "screens/preprocessor/scan_check_layout.h"
#include "tests/ui/dcdt/dcdt_dlg_fixture.h"
#include "ui/preprocessor/file_select_dlg.h"

namespace brunvel::testing {
namespace {

// The check-box position that shows scan index `scan`; -1 when none does.
int PositionOfScan(const CFileSelectDlg& choice, int scan) {
  for (int p = 0; p < kCheckVisiblePositions; ++p)
    if (choice.PositionAt(p).scan == scan) return p;
  return -1;
}

TEST_F(DcdtDlgTest, DcdtOfTheSecondSpeedChoosesAmongThatSpeedsScans) {
  thePreferences.scanSelectChoice = 0;  // check boxes
  VelocityRunShape shape;
  shape.rpms = {40000, 50000};
  shape.scansPerSpeed = 20;
  const std::string path = Write("twospeeds.abr", shape);
  CdcdtDlg dialog(&profile_);
  answerer_.nextChoiceAnswer({1, 1, -1});  // "Use dc/dt on selected speed": 50000
  ASSERT_TRUE(OpenedWithRun(dialog, path, false, {1000, 700}));

  const int first = shape.scansPerSpeed, last = 2 * shape.scansPerSpeed - 1;
  const std::vector<int> wanted{first + 6, first + 13};
  bool shown = false;
  WhenShown<CFileSelectDlg>([&](CFileSelectDlg& choice) {
    shown = true;
    const std::string instructions = Child<QLabel>(choice, CFileSelectDlg::kInstructionsLabel)->text().toStdString();
    // The note says why: dc/dt pairs the scans of the speed it analyses. No
    // preference reaches the other speed's scans here.
    EXPECT_NE(instructions.find("the speed that dc/dt analyses (50000 RPM, scans 21-40)"), std::string::npos)
        << instructions;
    EXPECT_EQ(instructions.find("Use grid always"), std::string::npos) << instructions;
    for (int s = 0; s <= last; ++s) {
      const int p = PositionOfScan(choice, s);
      ASSERT_GE(p, 0) << s;
      EXPECT_EQ(choice.PositionAt(p).enabled, s >= first) << s;
      EXPECT_FALSE(s < first && choice.PositionAt(p).checked) << "no scan of 40000 rpm is ticked: " << s;
    }
    // A click on a scan of the first speed ticks nothing.
    MouseClick(choice.Field(), choice.PositionCentre(PositionOfScan(choice, 3)));
    EXPECT_FALSE(choice.selection->IsSelected(3));
    // The defaults go; two scans of the second speed are ticked.
    for (int s = first; s <= last; ++s)
      if (choice.selection->IsSelected(s)) MouseClick(choice.Field(), choice.PositionCentre(PositionOfScan(choice, s)));
    for (const int s : wanted) MouseClick(choice.Field(), choice.PositionCentre(PositionOfScan(choice, s)));
    Child<QPushButton>(choice, 1)->click();
  });
  QTest::mousePress(Child<QComboBox>(dialog, CdcdtDlg::kCellDataCombo), Qt::RightButton);
  ASSERT_TRUE(shown);
  ASSERT_TRUE(WaitIdle(dialog));
  ASSERT_TRUE(dialog.DataLoaded());
  std::vector<int> analysed;
  for (int s = dialog.Run()->NextSelectedScan(-1); s >= 0; s = dialog.Run()->NextSelectedScan(s)) {
    analysed.push_back(s);
    EXPECT_EQ(dialog.Run()->ScanAt(s)->params.speedRpm, 50000);
  }
  EXPECT_EQ(analysed, wanted);
  // The boundary's s, which the run was made with.
  EXPECT_NEAR(PeakX(dialog.RightCurveX(), dialog.RightCurveY()), shape.s * 1e13, 0.05 * shape.s * 1e13);
}

}  // namespace
}  // namespace brunvel::testing
