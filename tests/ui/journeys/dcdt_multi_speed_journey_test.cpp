// A new user analyses one speed of a velocity run made at two rotor speeds.
// The instrument's scan files hold a boundary sedimenting at 4.3 S, first at
// 40,000 rpm, then at 50,000 rpm. Preprocessed with the meniscus placed at
// both speeds, dc/dt on the second speed analyses scans of that speed only and
// g(s*) peaks at the boundary's s. Preprocessed with the meniscus placed at
// the first speed only, dc/dt on the second speed and the wide distribution
// analysis of the whole run each name the speed whose meniscus is missing.
// The report of the second speed's analysis names that speed, and "Last"
// after a restart analyses that speed again without asking for it.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/gui/two_speed_velocity_journey.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/preprocessor/cell_filename_dlg.h"

namespace brunvel {
namespace dcdt_multi_speed_journey {

using namespace testing;
namespace fs = std::filesystem;

class DcdtMultiSpeedJourney : public TwoSpeedVelocityJourney<JourneyTest> {
 protected:
  // Opens the cell data file on the dc/dt screen in the mode asked for; in
  // dc/dt mode the speed question is answered with the second speed.
  void Open(CdcdtDlg& dialog, const fs::path& file, bool wide) {
    Child<QRadioButton>(dialog, wide ? CdcdtDlg::kWideDistributionRadio : CdcdtDlg::kDcdtRadio)->click();
    if (!wide) answerer_.nextChoiceAnswer({1, 1, -1});  // "Use dc/dt on selected speed", the second
    answerer_.nextFileAnswer(file.string());
    Child<QPushButton>(dialog, CdcdtDlg::kBrowseButton)->click();
    SettleUntil([&] { return !dialog.Busy(); }, 120000);
    Settle();
  }
};

TEST_F(DcdtMultiSpeedJourney, JourneyTheChosenSpeedIsAnalysedAndAMissingMeniscusIsNamed) {
  ASSERT_TRUE(Start());
  const std::vector<fs::path> scans = ScansWrite(DataFolder() / "two-speeds");
  const fs::path both = PreprocessVelocity(scans, true, "both");
  ASSERT_FALSE(both.empty());
  const fs::path firstOnly = PreprocessVelocity(scans, false, "first");
  ASSERT_FALSE(firstOnly.empty());
  const MovingBoundary boundary;

  std::vector<int> analysedSpeeds;
  double peak = NAN;
  size_t messagesBefore = 0;
  std::vector<std::string> refusals;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    Open(dialog, both, false);
    ASSERT_TRUE(dialog.DataLoaded());
    const CellScanData2* run = dialog.Run();
    for (int s = run->NextSelectedScan(-1); s >= 0; s = run->NextSelectedScan(s))
      analysedSpeeds.push_back(run->ScanAt(s)->params.speedRpm);
    const std::vector<double>& x = dialog.RightCurveX();
    const std::vector<double>& y = dialog.RightCurveY();
    const auto top = std::max_element(y.begin(), y.end());
    if (top != y.end()) peak = x[static_cast<size_t>(top - y.begin())];
    Screenshot(dialog, "journey_dcdt_second_speed");

    messagesBefore = MessagesSinceStart().size();
    Open(dialog, firstOnly, false);
    EXPECT_FALSE(dialog.DataLoaded());
    Open(dialog, firstOnly, true);
    EXPECT_FALSE(dialog.DataLoaded());
    const std::vector<std::string> messages = MessagesSinceStart();
    refusals.assign(messages.begin() + static_cast<std::ptrdiff_t>(std::min(messagesBefore, messages.size())),
                    messages.end());
    answerer_.nextMessageAnswer(PromptAnswer::Yes);  // leave
    dialog.reject();
  });
  Press('D');
  ASSERT_FALSE(analysedSpeeds.empty());
  for (const int rpm : analysedSpeeds) EXPECT_EQ(rpm, kSecondSpeed);
  EXPECT_NEAR(peak, boundary.s * 1e13, 0.05 * boundary.s * 1e13);
  ASSERT_EQ(refusals.size(), 2u);
  for (const std::string& refusal : refusals)
    EXPECT_NE(refusal.find("meniscus located at speed 2 of 2 (50000 rpm)"), std::string::npos) << refusal;
}

// The speed the report's "speed=" line gives; 0 when it has none.
int ReportedSpeed(const fs::path& report) {
  std::ifstream file(report);
  std::string line;
  while (std::getline(file, line))
    if (line.rfind("speed=", 0) == 0) return std::atoi(line.c_str() + 6);
  return 0;
}

TEST_F(DcdtMultiSpeedJourney, JourneyTheReportAndLastKeepTheSpeedAnalysed) {
  ASSERT_TRUE(Start());
  const fs::path stored = PreprocessVelocity(ScansWrite(DataFolder() / "two-speeds"), true, "both");
  ASSERT_FALSE(stored.empty());

  std::string report;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    Open(dialog, stored, false);
    ASSERT_TRUE(dialog.DataLoaded());
    WhenShown<CCellFilenameDlg>([&report](CCellFilenameDlg& names) {
      ClickOk(names);
      report = names.paths.empty() ? std::string() : names.paths[0];
    });
    Child<QPushButton>(dialog, 1)->click();  // OK: the control file and the report
  });
  Press('D');
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(ReportedSpeed(report), kSecondSpeed);

  ASSERT_TRUE(Restart());
  size_t speedQuestions = 0;
  std::vector<int> analysedSpeeds;
  WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
    const size_t choicesBefore = answerer_.choices().size();
    Child<QPushButton>(dialog, CdcdtDlg::kLastControlFileButton)->click();
    SettleUntil([&] { return !dialog.Busy(); }, 120000);
    Settle();
    speedQuestions = answerer_.choices().size() - choicesBefore;
    if (dialog.DataLoaded()) {
      const CellScanData2* run = dialog.Run();
      for (int s = run->NextSelectedScan(-1); s >= 0; s = run->NextSelectedScan(s))
        analysedSpeeds.push_back(run->ScanAt(s)->params.speedRpm);
    }
    answerer_.nextMessageAnswer(PromptAnswer::Yes);  // leave
    dialog.reject();
  });
  Press('D');
  EXPECT_EQ(speedQuestions, 0u);
  ASSERT_FALSE(analysedSpeeds.empty());
  for (const int rpm : analysedSpeeds) EXPECT_EQ(rpm, kSecondSpeed);
}

}  // namespace dcdt_multi_speed_journey
}  // namespace brunvel
