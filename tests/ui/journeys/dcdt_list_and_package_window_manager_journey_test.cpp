// Under a real window manager a user opens the dc/dt screen on the
// experiment just preprocessed, whose cell data list holds its one file.
// One click on that list reads the file and analyses it; another time the
// list reached by Tab and Enter does the same. The Package... button is in
// sight as the screen opens, on every screen, without scrolling to it.
#include <gtest/gtest.h>

#include <QPushButton>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_system_keyboard.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/controls/combo_box_file.h"
#include "ui/dcdt/dcdt_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class DcdtListAndPackageWindowManagerJourney : public WindowManagerJourneyTest {
 protected:
  // The dc/dt screen opened from the main menu; `pick` picks the list's one
  // file. Whether the screen then read and analysed the run; whether the
  // Package button was whole in sight as the screen opened, in `packageWhole`.
  bool OneFilePicked(const std::function<void(CdcdtDlg&, QWidget& list)>& pick, bool& packageWhole) {
    bool loaded = false;
    WhenShown<CdcdtDlg>([&](CdcdtDlg& dialog) {
      ShownByWindowManagerWait(dialog);
      auto& package = *Child<QPushButton>(dialog, CdcdtDlg::kPackageButton);
      packageWhole = package.isVisible() && package.visibleRegion().boundingRect() == package.rect();
      auto& list = *Child<CComboBoxFile>(dialog, CdcdtDlg::kCellDataCombo);
      EXPECT_EQ(list.count(), 1) << "the experiment's one cell data file is listed";
      if (list.count() == 1) {
        pick(dialog, list);
        loaded = SettleUntil([&] { return dialog.DataLoaded() && !dialog.Busy(); }, 60000);
      }
      Screenshot(dialog, "journey_window_manager_dcdt_one_file_" + ScreenName());
      answerer_.nextMessageAnswer(PromptAnswer::Yes);  // leave
      UserKeys(dialog, "Escape");
    });
    Press('D');
    WhenShownDropPending();
    return loaded;
  }
};

TEST_F(DcdtListAndPackageWindowManagerJourney, JourneyOneClickOrEnterPicksTheOneFileAndPackageIsInSight) {
  ASSERT_TRUE(Start());
  LammBoundary boundary;
  const fs::path experiment = DataFolder() / "onefile";
  fs::create_directories(experiment);
  InstrumentAbsorbanceRun run;
  run.description = "One file";
  for (int k = 0; k < 12; ++k) run.times.push_back(600 + 300 * k);
  run.absorbance = boundary;
  const fs::path stored =
      Preprocess(InstrumentAbsorbanceScansWrite(experiment, run), {false, "5.95", "7.2", "6.0", "7.1", "onefile"});
  ASSERT_FALSE(stored.empty());

  bool packageWhole = false;
  EXPECT_TRUE(OneFilePicked([](CdcdtDlg&, QWidget& list) { UserClick(list); }, packageWhole))
      << "one click on the list of one file reads it";
  EXPECT_TRUE(packageWhole) << "Package... is in sight without scrolling";
  EXPECT_TRUE(OneFilePicked(
      [](CdcdtDlg& dialog, QWidget& list) {
        UserTabTo(dialog, list);
        UserKeys(dialog, "Return");
      },
      packageWhole))
      << "Enter on the list of one file reads it";
}

}  // namespace
}  // namespace brunvel
