// A user stores a run from the preprocessor and comes back: the preprocessor
// opened again, and Quorbin, list the cell data file just written, in the
// folder the user worked in, without a pick of the experiment first. Quorbin
// lists an experiment whose runs lie one folder deeper (an instrument's own
// folder between the experiment and the date folders), and offers again the
// file it analysed last rather than the preprocessor's.
#include <gtest/gtest.h>

#include <QComboBox>

#include <filesystem>

#include "tests/support/files/instrument_scans.h"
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

// Chooses the entry of that text, as a click in the open list does.
void Choose(CComboBoxFile& combo, const QString& text) {
  const int index = combo.findText(text);
  ASSERT_GE(index, 0) << text.toStdString() << " is listed";
  combo.setCurrentIndex(index);
  Q_EMIT combo.activated(index);
}

TEST_F(CellDataListsJourney, JourneyQuorbinListsARunBelowAnInstrumentFolderAndOffersTheFileItAnalysedLast) {
  ASSERT_TRUE(Start());
  const fs::path deep = DataFolder() / "C" / "XLA386" / "040505" / "125508";
  fs::create_directories(deep);
  const fs::path analysed =
      Preprocess(InstrumentAbsorbanceScansWrite(deep, EquilibriumRun(EquilibriumGradient{}, "Lysozyme equilibrium")),
                 {true, "6.9", "7.2", "6.92", "7.18", "deep"});
  ASSERT_FALSE(analysed.empty());
  // Another day: the program started again, the data folder the preferences'.
  ASSERT_TRUE(Restart());

  bool ended = false;
  WhenShown<CQuorbinDlg>([&](CQuorbinDlg& dialog) {
    Choose(*Child<CComboBoxFile>(dialog, CQuorbinDlg::kExperimentCombo), "C/XLA386");
    Choose(*Child<CComboBoxFile>(dialog, CQuorbinDlg::kCellDataCombo),
           QString::fromStdString(analysed.filename().string()));
    ended = SettleUntil([&] { return !dialog.Analysing(); });
    dialog.reject();
  });
  Press('B');
  ASSERT_TRUE(ended) << "the analysis ended";
  // Another run preprocessed since: the file the preprocessor wrote last.
  const fs::path later =
      Preprocess(SixScanVelocityRunWrite(DataFolder() / "B" / "121726" / "120000"), {false, "5.95", "7.2", "6.0", "7.1", "later"});
  ASSERT_FALSE(later.empty());

  std::string offered;
  QString experiment;
  WhenShown<CQuorbinDlg>([&](CQuorbinDlg& dialog) {
    auto& files = *Child<CComboBoxFile>(dialog, CQuorbinDlg::kCellDataCombo);
    if (const CFileInfo* record = files.ItemRecord(files.currentIndex())) offered = record->ScanFilePath(0);
    experiment = Child<CComboBoxFile>(dialog, CQuorbinDlg::kExperimentCombo)->currentText();
    dialog.reject();
  });
  Press('B');
  EXPECT_EQ(offered, analysed.string()) << "the file analysed last, not " << later;
  EXPECT_EQ(experiment, "C/XLA386");
}

}  // namespace cell_data_lists_journey
}  // namespace brunvel
