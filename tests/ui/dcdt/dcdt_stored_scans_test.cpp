// The scans a user chose for a dc/dt are kept with the analysis: OK stores
// them with the run's scan count, and "Last" analyses the same scans again
// rather than the default pair it picks for a new file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "screens/dcdt/dcdt_control_file.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/ui/dcdt/dcdt_dlg_fixture.h"
#include "tests/ui/dcdt/velocity_run_files.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/preprocessor/cell_filename_dlg.h"
#include "ui/preprocessor/file_select_dlg.h"

namespace brunvel {
namespace {

using namespace testing;

TEST_F(DcdtDlgTest, LastAnalysesTheScansTheUserChoseAgain) {
  thePreferences.scanSelectChoice = 0;  // check boxes
  const std::string path = Write("abc_scans.abr", {});
  std::vector<bool> chosen, defaults;
  int scanCount = 0;
  {
    CdcdtDlg dialog(&profile_);
    ASSERT_TRUE(OpenedWithRun(dialog, path, false, {1000, 700}));
    defaults = dialog.Run()->selectedScans;
    scanCount = dialog.Run()->ScanCount();
    // The first two scans join the default pair.
    WhenShown<CFileSelectDlg>([](CFileSelectDlg& choice) {
      for (int s = 0; s < 2; ++s)
        if (!choice.selection->IsSelected(s)) MouseClick(choice.Field(), choice.PositionCentre(s + 1));
      Child<QPushButton>(choice, 1)->click();
    });
    QTest::mousePress(Child<QComboBox>(dialog, CdcdtDlg::kCellDataCombo), Qt::RightButton);
    ASSERT_TRUE(WaitIdle(dialog));
    chosen = dialog.Run()->selectedScans;
    WhenShown<CCellFilenameDlg>([](CCellFilenameDlg& names) { ClickOk(names); });
    Child<QPushButton>(dialog, 1)->click();
  }
  ASSERT_NE(chosen, defaults);
  ASSERT_EQ(std::count(chosen.begin(), chosen.end(), true), 4);

  const std::string dbc = (dir_ / "exp1" / "scans.dbc").string();
  std::ifstream file(dbc);
  ASSERT_TRUE(file) << dbc;
  DcdtControlValues stored;
  DcdtControlFileRead(file, dbc, stored);
  EXPECT_EQ(stored.numScansTaken, scanCount);

  CdcdtDlg dialog(&profile_);
  dialog.resize(1000, 700);
  dialog.show();
  Child<QPushButton>(dialog, CdcdtDlg::kLastControlFileButton)->click();
  ASSERT_TRUE(WaitIdle(dialog));
  ASSERT_TRUE(dialog.DataLoaded()) << (MessageTexts().empty() ? "" : MessageTexts().back());
  EXPECT_EQ(dialog.Run()->selectedScans, chosen);
  EXPECT_EQ(dialog.Screen().ScansTaken(), 4);
}

}  // namespace
}  // namespace brunvel
