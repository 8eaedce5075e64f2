// The scan summary window and the speed-stage choice offscreen: the offsets
// panel of a multi-wavelength run opened and closed, a refill closing it;
// the speed list, OK without a row and a double click on one.
#include "ui/preprocessor/scan_summary_dlg.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "files/cell_scan_data.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/preprocessor/speed_select_dlg.h"

namespace brunvel {
namespace {

using namespace testing;

CellScanData2 MultiWavelengthRun() {
  CellInfo info;
  info.dataType = 'R';
  CellScanData2 run(info);
  run.MwlFormatSet(3);
  // Wavelengths are held in tenths of a nanometre: 2600 and 2800 appear in the window as 260.0 and
  // 280.0.
  run.columnWavelengths = {{0, 2600}, {1, 2800}};
  for (int s = 0; s < 3; ++s) {
    ScanRecord& scan = run.ScanAppend();
    scan.params.scanNum = static_cast<int16_t>(s + 1);
    scan.params.speedRpm = 45000;
    for (int c = 0; c < 2; ++c) {
      ScanColumn& column = scan.columns.emplace_back();
      // The first column has offset 0 and the second 1.5, so a value shown against the wrong
      // wavelength would be noticed.
      column.timeOffset = 1.5f * static_cast<float>(c);
      for (int i = 0; i < 10; ++i) column.points.push_back({6.0f + 0.01f * static_cast<float>(i), 0.5f, 0.0f, 0.0f});
    }
  }
  return run;
}

TEST(ScanSummaryDlgTest, OffsetsPanelOpensWiderAndARefillClosesIt) {
  const CellScanData2 run = MultiWavelengthRun();
  CScanSummaryDlg dialog;
  dialog.run = &run;
  dialog.SummaryFill({{}, 0, 0, 1});
  // The window is shown without a modal loop, so the steps below run directly and each result can
  // be checked at once.
  dialog.show();
  auto* toggle = Child<QPushButton>(dialog, CScanSummaryDlg::kShowOffsetsButton);
  EXPECT_TRUE(toggle->isEnabled());
  EXPECT_EQ(Child<QLineEdit>(dialog, CScanSummaryDlg::kWavelengthRangeEdit)->text(), "260.0 - 280.0");
  EXPECT_EQ(Child<QTableWidget>(dialog, CScanSummaryDlg::kScanTable)->item(0, 9)->text(), "need m+b");
  const int narrow = dialog.width();

  toggle->click();
  EXPECT_TRUE(dialog.OffsetsShown());
  EXPECT_GT(dialog.width(), narrow);
  EXPECT_TRUE(toggle->text().startsWith("Hide"));
  auto* offsets = Child<QTableWidget>(dialog, CScanSummaryDlg::kOffsetTable);
  // Until a scan is selected the table holds a single row with a prompt. Selecting a scan replaces
  // it with one row per wavelength, so row 1 is the second column, 280.0 nm with offset 1.5.
  ASSERT_EQ(offsets->rowCount(), 1);
  EXPECT_EQ(offsets->item(0, 0)->text(), "Select");
  Child<QTableWidget>(dialog, CScanSummaryDlg::kScanTable)->selectRow(1);
  ASSERT_EQ(offsets->rowCount(), 2);
  EXPECT_EQ(offsets->item(1, 2)->text(), "280.0");
  EXPECT_EQ(offsets->item(1, 3)->text().trimmed(), "1.5");
  Screenshot(dialog, "preprocess_scan_summary_offsets");

  // Even a refill with the same arguments closes the panel, and the window returns to exactly the
  // width it had before.
  dialog.SummaryFill({{}, 0, 0, 1});
  EXPECT_FALSE(dialog.OffsetsShown());
  EXPECT_EQ(dialog.width(), narrow);
  EXPECT_EQ(toggle->text(), "Show MWL\nscan offsets");
}

TEST(SpeedSelectDlgTest, OkWithoutARowGivesMinusOneAndADoubleClickTakesItsRow) {
  SpeedStageList stages;
  stages.fileNumbers = {1, 2, 3, 4, 5};
  // Each stage is a speed with the first and last index into fileNumbers. The second stage,
  // indexes 2 to 4, is therefore listed as files 3 to 5.
  stages.stages = {{20000, 0, 1}, {50000, 2, 4}};
  {
    CSpeedSelectDlg dialog(stages);
    auto* list = Child<QTableWidget>(dialog, CSpeedSelectDlg::kSpeedTable);
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->item(1, 0)->text(), " 2");
    EXPECT_EQ(list->item(1, 1)->text(), "50000");
    EXPECT_EQ(list->item(1, 2)->text(), "    3");
    EXPECT_EQ(list->item(1, 3)->text(), "    5");
    // The dialog writes its result into this same list. Starting from 7 shows that OK without a
    // row really stores -1 and does not just leave an old value.
    stages.chosen = 7;
    ClickOk(dialog);
    EXPECT_EQ(stages.chosen, -1);
  }
  CSpeedSelectDlg dialog(stages);
  auto* list = Child<QTableWidget>(dialog, CSpeedSelectDlg::kSpeedTable);
  // The signal is raised directly, so no mouse position is needed. The row decides the choice,
  // whichever column was hit.
  Q_EMIT list->cellDoubleClicked(1, 2);
  EXPECT_EQ(stages.chosen, 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace brunvel
