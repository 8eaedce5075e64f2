// The dialog that lists the available cell data files.
#include "ui/controls/file_list_dlg.h"

#include <gtest/gtest.h>

#include <QTreeWidget>

#include "tests/support/gui/window_test_kit.h"

namespace {

// Opens CFileListDlg, finds its tree by control id, checks that list() gives the same widget and
// fills it with headings and one row.
TEST(CFileListDlg, OneListUnderItsCaption) {
  CFileListDlg dialog;
  EXPECT_EQ(dialog.windowTitle(), "Available cell data files");
  QTreeWidget* list = brunvel::testing::Child<QTreeWidget>(dialog, CFileListDlg::kFileList);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list, &dialog.list());
  list->setHeaderLabels({"Run date", "File", "Cell", "Optics", "RPM", "Temp", "Scan #s", "Description"});
  list->addTopLevelItem(new QTreeWidgetItem(QStringList{"10/22/24", "00001.RA1", "1"}));
  // The row has three texts only; the eight columns come from the labels.
  EXPECT_EQ(list->columnCount(), 8);
  EXPECT_EQ(list->topLevelItemCount(), 1);
  dialog.show();
  brunvel::testing::Screenshot(dialog, "file_list_dlg");
}

}  // namespace
