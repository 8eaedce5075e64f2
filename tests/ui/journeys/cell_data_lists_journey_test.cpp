// A user stores a run from the preprocessor and comes back: the preprocessor
// opened again, and Quorbin, list the cell data file just written, in the
// folder the user worked in, without a pick of the experiment first.
#include <gtest/gtest.h>

#include <QComboBox>

#include <filesystem>

#include "tests/support/gui/journey.h"
#include "tests/support/gui/journey_runs.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/analysis/quorbin_dlg.h"
#include "ui/controls/combo_box_file.h"
#include "ui/preprocessor/preprocess_dlg.h"

namespace brunvel {
namespace cell_data_lists_journey {

using namespace testing;
namespace fs = std::filesystem;

class CellDataListsJourney : public JourneyTest {};

// The entry of the list that names the file, or -1.
int Listed(const CComboBoxFile& list, const fs::path& file) {
  for (int i = 0; i < list.count(); ++i)
    if (const CFileInfo* record = list.ItemRecord(i); record != nullptr && fs::path(record->ScanFilePath(0)) == file)
      return i;
  return -1;
}

TEST_F(CellDataListsJourney, JourneyTheFileJustStoredIsListedWhenThePreprocessorAndQuorbinOpenAgain) {
  ASSERT_TRUE(Start());
  const fs::path folder = DataFolder() / "Lysozyme" / "121726" / "120000";
  const fs::path stored =
      Preprocess(SixScanVelocityRunWrite(folder), {false, "5.95", "7.2", "6.0", "7.1", "listed"});
  ASSERT_FALSE(stored.empty());

  int inPreprocessor = -1, inQuorbin = -1;
  QString experiment;
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    inPreprocessor = Listed(*Child<CComboBoxFile>(dialog, CPreprocessDlg::kCellDataCombo), stored);
    EXPECT_EQ(dialog.Engine().CurrentRun(), nullptr) << "listed, not read";
    dialog.reject();
  });
  Press('P');
  WhenShown<CQuorbinDlg>([&](CQuorbinDlg& dialog) {
    inQuorbin = Listed(*Child<CComboBoxFile>(dialog, CQuorbinDlg::kCellDataCombo), stored);
    experiment = Child<CComboBoxFile>(dialog, CQuorbinDlg::kExperimentCombo)->currentText();
    dialog.reject();
  });
  Press('B');
  EXPECT_GE(inPreprocessor, 0) << "the preprocessor lists " << stored;
  EXPECT_GE(inQuorbin, 0) << "Quorbin lists " << stored;
  EXPECT_EQ(experiment, "Lysozyme");
}

}  // namespace cell_data_lists_journey
}  // namespace brunvel
