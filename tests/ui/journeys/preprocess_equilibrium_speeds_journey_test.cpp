// A new user preprocesses an absorbance equilibrium run made at three speeds
// and places the meniscus and the cell base at the first and the last speed,
// passing over the middle one. The store is refused with a message that names
// the middle speed and what it lacks, and the screen shows that speed; OK
// says the same and keeps the screen open. Once the middle speed has its
// marks the run is stored, and the program's reader finds every speed's
// meniscus and base in the file.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <cstdlib>
#include <string>

#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/preprocessor/preprocess_dlg.h"

namespace brunvel {
// A named namespace: unity builds put this file beside other journeys with
// speeds of their own.
namespace preprocess_equilibrium_speeds_journey {

using namespace testing;
namespace fs = std::filesystem;

constexpr std::array<int, 3> kSpeeds = {12000, 16000, 20000};  // rpm
constexpr int kScansPerSpeed = 3;
constexpr int kStageLength = 100000;  // s at each speed
// What the user types at each speed: the rotor stretches the column a little.
constexpr std::array<const char*, 3> kMeniscus = {"6.901", "6.904", "6.907"}, kBase = {"7.201", "7.204", "7.207"};

class PreprocessEquilibriumSpeedsJourney : public JourneyTest {
 protected:
  // The run's scan files as the instrument writes them, one species at
  // equilibrium at each speed.
  static std::vector<fs::path> ThreeSpeedRunWrite(const fs::path& folder) {
    fs::create_directories(folder);
    std::vector<fs::path> files;
    for (int stage = 0; stage < 3; ++stage) {
      InstrumentAbsorbanceRun run;
      run.description = "Three-speed equilibrium";
      run.rpm = kSpeeds[static_cast<size_t>(stage)];
      run.firstRadius = 6.75;
      run.lastRadius = 7.30;
      for (int k = 0; k < kScansPerSpeed; ++k) run.times.push_back(stage * kStageLength + 80000 + 3600 * k);
      EquilibriumGradient gradient;
      gradient.meniscus = 6.90 + 0.003 * stage;
      gradient.base = 7.20 + 0.003 * stage;
      gradient.reference = gradient.meniscus;
      gradient.rpm = run.rpm;
      run.absorbance = gradient;
      for (const fs::path& file : InstrumentAbsorbanceScansWrite(folder, run, stage * kScansPerSpeed + 1))
        files.push_back(file);
    }
    return files;
  }

  static void SpeedMarksType(CPreprocessDlg& dialog, int stage) {
    TypeAndEnter(dialog, CPreprocessDlg::kMeniscusEdit, kMeniscus[static_cast<size_t>(stage)]);
    TypeAndEnter(dialog, CPreprocessDlg::kCellBaseEdit, kBase[static_cast<size_t>(stage)]);
  }

  // One click on "Speed higher", and the wait until the next speed is drawn.
  static void SpeedHigher(CPreprocessDlg& dialog) {
    const int next = dialog.Engine().speedIndex + 1;
    auto* higher = Child<QPushButton>(dialog, CPreprocessDlg::kSpeedHigherButton);
    MouseClick(higher, higher->rect().center());
    EXPECT_TRUE(SettleUntil([&] { return dialog.Engine().speedIndex == next && !dialog.PlotRunning(); }, 5000));
  }

  static bool CellDataFileIn(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() == ".abr") return true;
    return false;
  }
};

TEST_F(PreprocessEquilibriumSpeedsJourney, JourneyASpeedLeftWithoutMeniscusAndBaseIsNamedBeforeTheStore) {
  ASSERT_TRUE(Start());
  const fs::path folder = DataFolder() / "Speeds" / "121726" / "090000";
  const std::vector<fs::path> scans = ThreeSpeedRunWrite(folder);
  const std::string refusal = "Speed 2 of 3 (16000 RPM) has no meniscus and cell base.";

  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    ScansOpen(dialog, scans);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(dialog.Engine().SpeedStageCount(), 3);
    Child<QRadioButton>(dialog, CPreprocessDlg::kEquilibriumRadio)->click();
    Child<QPushButton>(dialog, CPreprocessDlg::kSkipButton)->click();
    SpeedMarksType(dialog, 0);
    TypeAndEnter(dialog, CPreprocessDlg::kFitFromEdit, "6.93");
    TypeAndEnter(dialog, CPreprocessDlg::kFitToEdit, "7.17");
    SpeedHigher(dialog);
    SpeedHigher(dialog);  // the middle speed passed over
    SpeedMarksType(dialog, 2);

    // "Write adjusted data file...": told, nothing written, the middle speed shown.
    Child<QPushButton>(dialog, CPreprocessDlg::kWriteButton)->click();
    SettleUntil([&] { return !dialog.PlotRunning(); });
    ASSERT_EQ(MessagesSinceStart().size(), 1u);
    const std::string told = MessagesSinceStart().front();
    EXPECT_NE(told.find(refusal), std::string::npos) << told;
    EXPECT_EQ(told.find("Speed 1 of 3"), std::string::npos) << told;
    EXPECT_EQ(told.find("Speed 3 of 3"), std::string::npos) << told;
    EXPECT_FALSE(CellDataFileIn(folder));
    EXPECT_EQ(dialog.Engine().speedIndex, 1);
    EXPECT_EQ(Child<QLineEdit>(dialog, CPreprocessDlg::kSpeedField)->text(), "16,000");
    EXPECT_TRUE(Child<QLineEdit>(dialog, CPreprocessDlg::kMeniscusEdit)->text().isEmpty());
    Screenshot(dialog, "journey_preprocess_speed_without_marks_" + ScreenName());

    // OK stores as the screen closes: told again, and the screen stays.
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(MessagesSinceStart().size(), 2u);
    EXPECT_NE(MessagesSinceStart().back().find(refusal), std::string::npos);
    EXPECT_FALSE(CellDataFileIn(folder));

    // The user places the middle speed's marks where the screen now stands.
    SpeedMarksType(dialog, 1);
    RunFileStore(dialog, "speeds");
    EXPECT_TRUE(CellDataFileIn(folder));
    dialog.accept();
  });
  Press('P');
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(MessagesSinceStart().size(), 2u) << MessagesSinceStart().back();

  fs::path stored;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".abr") stored = entry.path();
  ASSERT_FALSE(stored.empty());
  const std::unique_ptr<CellScanData2> run = StoredRunRead(stored);
  ASSERT_NE(run, nullptr);
  ASSERT_EQ(CellInfoStageCount(run->cellInfo), 3);
  for (size_t s = 0; s < 3; ++s) {
    SCOPED_TRACE("speed " + std::to_string(s + 1));
    EXPECT_EQ(run->cellInfo.speedForScans[s], kSpeeds[s]);
    EXPECT_FLOAT_EQ(run->cellInfo.xMeniscus[s], std::strtof(kMeniscus[s], nullptr));
    EXPECT_FLOAT_EQ(run->cellInfo.xCellBase[s], std::strtof(kBase[s], nullptr));
  }
  EXPECT_FLOAT_EQ(run->cellInfo.xFitRange0, 6.93f);
  EXPECT_FLOAT_EQ(run->cellInfo.xFitRange1, 7.17f);
}

}  // namespace preprocess_equilibrium_speeds_journey
}  // namespace brunvel
