// A new user preprocesses a run from scan files browsed to in a folder of
// their own (no experiment chosen), stores it and leaves; "A" on the main
// menu then reopens the preprocessor with that set chosen in the Centrifuge
// list, not read until the user chooses it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/controls/combo_box_file.h"
#include "ui/preprocessor/preprocess_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class PreprocessorLastScansJourney : public JourneyTest {};

TEST_F(PreprocessorLastScansJourney, JourneyTheLetterAChoosesTheScanSetReadLast) {
  ASSERT_TRUE(Start());
  const fs::path folder = DataFolder() / "lysozyme" / "cell1";
  const std::vector<fs::path> scans = SixScanVelocityRunWrite(folder);
  const fs::path stored = Preprocess(scans, {false, "5.95", "7.2", "6.0", "7.1", "lysozyme"});
  ASSERT_FALSE(stored.empty());

  std::string chosenText, chosenFolder;
  bool runRead = true;
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    Settle();
    auto* sets = Child<CComboBoxFile>(dialog, CPreprocessDlg::kCentrifugeCombo);
    const int chosen = sets->currentIndex();
    chosenText = chosen >= 0 ? sets->itemText(chosen).toStdString() : "(nothing chosen)";
    const CFileInfo* set = sets->ItemRecord(chosen);
    chosenFolder = set != nullptr ? set->directory : "";
    const CellScanData2* run = dialog.Engine().CurrentRun();
    runRead = run != nullptr && run->ScanCount() > 0;
    dialog.reject();
  });
  Press('A');
  EXPECT_NE(chosenText, "(no files found)");
  EXPECT_EQ(fs::path(chosenFolder).lexically_normal(), folder.lexically_normal()) << chosenText;
  EXPECT_FALSE(runRead) << "the set is read only when the user chooses it";
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().back();
}

}  // namespace
}  // namespace brunvel
