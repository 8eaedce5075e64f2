// The scan schedule dialog offscreen: the grid it fills, copying the first
// row's times, OK reading back with the time warning (none at equality), an
// unsound schedule refused, and Cancel keeping the list.
#include "ui/developer/mwl_schedule_dlg.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "ui/controls/grid_ctrl.h"
#include "ui/framework/prompt_service.h"

namespace brunvel {
namespace {

using testing::Child;

// Gives the schedule dialog three entries and checks the grid, the copy button and what OK or
// Cancel leaves in the schedule; the last test uses a single entry instead. Orders are stored from
// 0 and shown from 1, and they deliberately differ from the row order here, so a mix-up of the two
// is noticed. The scan and wait times add up to 10 + 10 + 15 = 35 s, the figure on which the time
// warning turns.
std::vector<MwlScheduleEntry> Three() {
  return {{0, 2805, 10.0f, 0.0f}, {2, 2600, 10.0f, 0.0f}, {1, 4100, 10.0f, 5.0f}};
}

// The answerer collects the messages in place of a user, and is removed again before it is
// destroyed.
class MwlScheduleDlgTest : public ::testing::Test {
 protected:
  void SetUp() override { PromptService::SetAnswerer(&answerer_); }
  void TearDown() override { PromptService::SetAnswerer(nullptr); }
  testing::ScriptedAnswerer answerer_;
};

TEST_F(MwlScheduleDlgTest, FillsTheGridWithHeadersWavelengthsOrdersAndTimes) {
  MWLScheduleDlg dialog(Three(), 40.0f);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Mult-wavelength schedule for scans by wavelength");
  CGridCtrl& grid = dialog.grid();
  // One header row and three entries.
  EXPECT_EQ(grid.rowCount(), 4);
  EXPECT_EQ(grid.columnCount(), 4);
  const QString headers[] = {"Wavelength, nm", "Order", "Scan, sec", "Wait, sec"};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(grid.CellText(0, k), headers[k]);
    EXPECT_EQ(grid.CellColour(0, k), QColor(255, 213, 255));
    EXPECT_TRUE(grid.item(0, k)->font().bold());
    EXPECT_TRUE(grid.CellReadOnly(0, k));
  }
  // Wavelengths are stored in tenths of a nanometre, so 2805 is shown as 280.5.
  EXPECT_EQ(grid.CellText(1, 0), "280.5");
  // The second entry has stored order 2, shown as 3.
  EXPECT_EQ(grid.CellText(2, 1), "3");
  EXPECT_EQ(grid.CellText(3, 3), "5");
  EXPECT_TRUE(grid.CellReadOnly(2, 0));
  EXPECT_EQ(grid.CellColour(2, 0), QColor(255, 255, 192));
  EXPECT_FALSE(grid.CellReadOnly(2, 2));
  EXPECT_TRUE(
      Child<QLabel>(dialog, MWLScheduleDlg::kInstructionsNote)->text().startsWith(" For each of the wavelengths you have chosen"));
  testing::Screenshot(dialog, "mwl_schedule_dlg");
}

TEST_F(MwlScheduleDlgTest, CopiesTheFirstRowsTimesAndReadsTheGridBackOnOk) {
  MWLScheduleDlg dialog(Three(), 30.0f);
  dialog.show();
  // The new times are typed into the first row only; the copy button has to carry them to the
  // others, checked below in the last row.
  dialog.grid().SetCellText(1, 2, "7");
  dialog.grid().SetCellText(1, 3, "2.5");
  Child<QPushButton>(dialog, MWLScheduleDlg::kCopyTimesButton)->click();
  EXPECT_EQ(dialog.grid().CellText(3, 2), "7");
  EXPECT_EQ(dialog.grid().CellText(3, 3), "2.5");
  // The shown orders go from 1, 3, 2 to 2, 3, 1, which still uses each number once, so OK accepts
  // them.
  dialog.grid().SetCellText(1, 1, "2");
  dialog.grid().SetCellText(3, 1, "1");
  testing::ClickOk(dialog);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(answerer_.messages().empty());  // 3 x 9.5 = 28.5 fits into 30
  ASSERT_EQ(dialog.schedule.size(), 3u);
  EXPECT_EQ(dialog.schedule[0].order, 1);
  EXPECT_EQ(dialog.schedule[2].order, 0);  // shown as 1, stored as 0
  EXPECT_EQ(dialog.schedule[2].wavelength, 4100);
  EXPECT_EQ(dialog.schedule[1].scanTime, 7.0f);
  EXPECT_EQ(dialog.schedule[1].waitTime, 2.5f);
}

TEST_F(MwlScheduleDlgTest, WarnsWhenTheScheduleExceedsTheTimeBetweenScansButTakesIt) {
  // The schedule needs 35 s: a gap of 30 s brings the warning, and a gap of exactly 35 s does not.
  // OK closes the dialog in both cases.
  for (const float between : {30.0f, 35.0f}) {
    SCOPED_TRACE(between);
    // Each pass gets its own answerer, so its message count starts from zero.
    testing::ScriptedAnswerer answerer;
    PromptService::SetAnswerer(&answerer);
    MWLScheduleDlg dialog(Three(), between);
    dialog.show();
    testing::ClickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    if (between < 35.0f) {
      ASSERT_EQ(answerer.messages().size(), 1u);
      EXPECT_EQ(answerer.messages()[0].icon, PromptIcon::Warning);
      // Only the beginning of the message is compared; a match at position 0 is the sole one this
      // search can find.
      EXPECT_EQ(answerer.messages()[0].text.rfind("WARNING: Scanning all 3 wavelengths requires 35 sec.\n\nThe time "
                                                  "between scans, 30 sec, must",
                                                  0),
                0u);
    } else {
      EXPECT_TRUE(answerer.messages().empty());
    }
  }
}

TEST_F(MwlScheduleDlgTest, AnUnsoundScheduleIsRefusedAndCancelKeepsTheList) {
  MWLScheduleDlg dialog(Three(), 100.0f);
  dialog.show();
  dialog.grid().SetCellText(2, 1, "1");  // order 1 twice
  testing::ClickOk(dialog);
  // A refusal leaves the dialog open with the entries in place, so they can be corrected.
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_EQ(answerer_.messages()[0].text, "The orders must be the numbers 1 to 3, each used once.");
  // The order is put right first, so the second refusal can come only from the empty scan time.
  dialog.grid().SetCellText(2, 1, "3");
  dialog.grid().SetCellText(2, 2, "");
  testing::ClickOk(dialog);
  EXPECT_TRUE(dialog.isVisible());
  // One message from each refused OK.
  EXPECT_EQ(answerer_.messages().size(), 2u);
  testing::ClickCancel(dialog);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  const std::vector<MwlScheduleEntry> given = Three();
  // The two refused attempts must not have written anything either, so the schedule still equals
  // the one given.
  for (size_t i = 0; i < given.size(); ++i) {
    EXPECT_EQ(dialog.schedule[i].order, given[i].order);
    EXPECT_EQ(dialog.schedule[i].scanTime, given[i].scanTime);
  }
}

TEST_F(MwlScheduleDlgTest, CopyingWithOneEntryChangesNothing) {
  // With a single entry there is no other row to copy to, and the copy must neither add a row nor
  // alter the times.
  MWLScheduleDlg dialog({{0, 2800, 4.0f, 1.0f}}, 10.0f);
  dialog.show();
  Child<QPushButton>(dialog, MWLScheduleDlg::kCopyTimesButton)->click();
  EXPECT_EQ(dialog.grid().rowCount(), 2);
  EXPECT_EQ(dialog.grid().CellText(1, 2), "4");
  EXPECT_EQ(dialog.grid().CellText(1, 3), "1");
}

}  // namespace
}  // namespace brunvel
