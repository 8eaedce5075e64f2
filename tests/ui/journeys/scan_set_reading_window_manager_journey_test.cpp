// Under a real window manager a user preprocesses a run folder of 10,000
// scan files, more than a run holds: the run is read up to the 9,801 scans a
// run holds, and the program says which file the read stopped at and how many
// are left out. Chosen again as the folder's scan set in the preprocessor's
// Centrifuge list, by clicks, the set is read up to as many, and the box the
// user reads says which scans are read and which are left.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "files/cell_scan_data.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_system_leaving.h"
#include "tests/support/gui/window_system_user.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/controls/combo_box_file.h"
#include "ui/preprocessor/preprocess_dlg.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class ScanSetReadingWindowManagerJourney : public WindowManagerJourneyTest {};

TEST_F(ScanSetReadingWindowManagerJourney, JourneyARunOfMoreScansThanARunHoldsIsReadUpToThatAndTheRestIsNamed) {
  ASSERT_TRUE(Start());
  const fs::path experiment = DataFolder() / "long";
  fs::create_directories(experiment);
  // 10,000 short scans, one every 30 s, over a narrow band of radii.
  InstrumentAbsorbanceRun run;
  run.firstRadius = 6.85;
  run.lastRadius = 6.95;
  for (int k = 0; k < 10000; ++k) run.times.push_back(600 + 30 * k);
  run.absorbance = [](double r, double) { return r > 6.88 ? 0.5 : 0.0; };
  const std::vector<fs::path> scans = InstrumentAbsorbanceScansWrite(experiment, run);
  const size_t shown = answerer_.messages().size();
  const fs::path stored = Preprocess(scans, {false, "6.88", "6.94", "6.89", "6.93", "long"}, 9801);
  ASSERT_FALSE(stored.empty());

  std::string told;
  const std::vector<PromptRequest> messages = answerer_.messages();
  for (size_t k = shown; k < messages.size(); ++k) told += messages[k].text + "\n";
  EXPECT_NE(told.find("The first 9801 scans are read, up to the file 09801.RA1; the 199 files from 09802.RA1 on are "
                      "left out."),
            std::string::npos)
      << told;
  const std::unique_ptr<CellScanData2> read = StoredRunRead(stored);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->ScanCount(), 9801);
  EXPECT_EQ(read->scans.front().params.elapsedSec, 600);
  EXPECT_EQ(read->scans.back().params.elapsedSec, 600 + 30 * 9800) << "the last scan read is scan 9801";

  // Back in the preprocessor, the folder's scans are offered as one set in
  // the Centrifuge list; chosen there, they are read up to what a run holds,
  // and the program's own box says so.
  int scansRead = 0;
  std::vector<BoxSeen> boxes;
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    ShownByWindowManagerWait(dialog);
    auto& sets = *Child<CComboBoxFile>(dialog, CPreprocessDlg::kCentrifugeCombo);
    ASSERT_EQ(sets.count(), 1) << "the folder's scans offered as one set";
    ASSERT_NE(sets.ItemRecord(0), nullptr);
    {
      const BoxesAnswered answered({});
      UserChoose(sets, sets.itemText(0));
      SettleUntil([&] { return dialog.Engine().CurrentRun() != nullptr && !dialog.PlotRunning(); }, 120000);
      boxes = answered.messages();
    }
    if (dialog.Engine().CurrentRun() != nullptr) scansRead = dialog.Engine().CurrentRun()->ScanCount();
    dialog.reject();
  });
  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  UserKeys(menu, "p");
  EXPECT_EQ(scansRead, 9801);
  told.clear();
  for (const BoxSeen& box : boxes) told += box.text + "\n";
  EXPECT_NE(told.find("The scans numbered 1 - 9801 are read; those numbered above 9801 are left out."), std::string::npos) << told;
}

}  // namespace
}  // namespace brunvel
