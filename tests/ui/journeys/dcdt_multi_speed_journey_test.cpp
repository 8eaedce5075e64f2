// A new user analyses one speed of a velocity run made at two rotor speeds.
// The instrument's scan files hold a boundary sedimenting at 4.3 S, first at
// 40,000 rpm, then at 50,000 rpm. Preprocessed with the meniscus placed at
// both speeds, dc/dt on the second speed analyses scans of that speed only and
// g(s*) peaks at the boundary's s. Preprocessed with the meniscus placed at
// the first speed only, dc/dt on the second speed and the wide distribution
// analysis of the whole run each name the speed whose meniscus is missing.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/preprocessor/preprocess_dlg.h"

namespace brunvel {
namespace dcdt_multi_speed_journey {

using namespace testing;
namespace fs = std::filesystem;

constexpr int kScansPerSpeed = 12;
constexpr int kSecondSpeed = 50000;

class DcdtMultiSpeedJourney : public JourneyTest {
 protected:
  // The two speeds' scans in one folder, numbered on from one speed to the next.
  std::vector<fs::path> ScansWrite(const fs::path& folder) {
    fs::create_directories(folder);
    std::vector<fs::path> scans;
    for (const int rpm : {40000, kSecondSpeed}) {
      InstrumentAbsorbanceRun run;
      run.description = "Lysozyme two speeds";
      run.rpm = rpm;
      MovingBoundary boundary;
      boundary.rpm = rpm;
      run.absorbance = boundary;
      const int first = static_cast<int>(scans.size());
      for (int k = 0; k < kScansPerSpeed; ++k) run.times.push_back(900 + 240 * (first + k));
      const std::vector<fs::path> written = InstrumentAbsorbanceScansWrite(folder, run, first + 1);
      scans.insert(scans.end(), written.begin(), written.end());
    }
    return scans;
  }

  // The preprocessor's road for a velocity run: the meniscus and base typed
  // at the first speed and, when bothSpeeds, at the second too.
  fs::path PreprocessVelocity(const std::vector<fs::path>& scans, bool bothSpeeds, const char* name) {
    WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
      ScansOpen(dialog, scans);
      ASSERT_FALSE(HasFatalFailure());
      ASSERT_EQ(dialog.Engine().SpeedStageCount(), 2);
      Child<QRadioButton>(dialog, CPreprocessDlg::kVelocityRadio)->click();
      Child<QPushButton>(dialog, CPreprocessDlg::kSkipButton)->click();
      PlacementsType(dialog, {false, "5.95", "7.2", "6.0", "7.1", name});
      if (bothSpeeds) {
        auto* higher = Child<QPushButton>(dialog, CPreprocessDlg::kSpeedHigherButton);
        MouseClick(higher, higher->rect().center());
        SettleUntil([&dialog] { return dialog.Engine().speedIndex == 1 && !dialog.PlotRunning(); }, 5000);
        ASSERT_EQ(dialog.Engine().speedIndex, 1);
        for (const auto& [box, text] :
             {std::pair{CPreprocessDlg::kMeniscusEdit, "5.95"}, std::pair{CPreprocessDlg::kCellBaseEdit, "7.2"}}) {
          Type(dialog, box, text);
          KeyClick(Child<QLineEdit>(dialog, box), Qt::Key_Return);
        }
        SettleUntil([&dialog] { return !dialog.PlotRunning(); });
      }
      RunFileStore(dialog, name);
      dialog.accept();
    });
    Press('P');
    for (const auto& entry : fs::directory_iterator(scans.front().parent_path()))
      if (entry.path().extension() == ".abr" && entry.path().stem().string().ends_with(name)) return entry.path();
    return {};
  }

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

}  // namespace dcdt_multi_speed_journey
}  // namespace brunvel
