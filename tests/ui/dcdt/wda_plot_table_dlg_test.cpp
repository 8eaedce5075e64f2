// The WDA plot table shows the rows it is given in its three columns.
#include "ui/dcdt/wda_plot_table_dlg.h"

#include <gtest/gtest.h>

#include "tests/support/gui/window_test_kit.h"
#include "ui/controls/keyboard_list.h"

// Rows added through RowAdd are read back as cell text, where 1.25e-3 appears as 0.00125 and the
// first column holds the number passed in; RowsClear then has to leave the list empty.
TEST(WdaPlotTable, ColumnsAndRows) {
  CWDAPlotTableDlg dialog;
  CListCtrlKeyboard& list = *dialog.list();
  ASSERT_EQ(list.columnCount(), 3);
  EXPECT_EQ(list.horizontalHeaderItem(2)->text(), "s* x gHat(s*)");
  dialog.RowAdd(1, 0.5, 1.25e-3);
  dialog.RowAdd(2, 0.75, 2.5e-3);
  ASSERT_EQ(list.rowCount(), 2);
  EXPECT_EQ(list.item(1, 0)->text(), "2");
  EXPECT_EQ(list.item(0, 1)->text(), "0.5");
  EXPECT_EQ(list.item(0, 2)->text(), "0.00125");
  dialog.show();
  brunvel::testing::Screenshot(dialog, "wda_plot_table_dlg");
  dialog.RowsClear();
  EXPECT_EQ(list.rowCount(), 0);
}
