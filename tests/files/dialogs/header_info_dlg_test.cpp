// The header viewer's window and the multi-wavelength header window beside it.
// The run's header first: it names a parameter as Qt's keyword macros do.
#include "files/cell_scan_data.h"
#include "files/dialogs/header_info_dlg.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>

#include <cstring>

#include "files/dialogs/mwl_header_dlg.h"
#include "files/dialogs/property_grid.h"

namespace brunvel {
namespace {

// Drives the cell data viewer and the multi-wavelength window it opens, finding the controls by
// object name and comparing what they show with small runs built in memory. A viewer is given its
// run with CellSet, and FieldsShow then fills the grid; its button opens the second window only
// for a multi-wavelength run. The run built here has two wavelengths, stored in tenths of a
// nanometre (2820 is 282.0 nm), and one scan numbered 5, so that a scan number cannot be mistaken
// for an index.
CellScanData2 MultiWavelengthRun() {
  CellScanData2 run;
  run.MwlFormatSet(3);
  run.WavelengthsSetFromVector({2800, 2820});
  std::strncpy(run.cellInfo.scanFilePath, "/data/Exp1/061523/143010/run.mwrs", sizeof run.cellInfo.scanFilePath - 1);
  ScanRecord& scan = run.ScanAppend();
  scan.params.scanNum = 5;
  for (int32_t column : {0, 1}) {
    ScanColumn entry;
    entry.column = column;
    entry.points = {{6.0f, 0.5f, 0.0f, 0.0f}};
    scan.columns.push_back(entry);
  }
  return run;
}

TEST(CHeaderInfoDlg, ShowsTheRunWithEveryGroupCollapsed) {
  CHeaderInfoDlg viewer;
  EXPECT_TRUE(viewer.windowTitle().startsWith("Display cell data file (developer only) v"));
  EXPECT_FALSE(viewer.windowTitle().contains("version"));
  // Without a run FieldsShow returns a nonzero code; after CellSet the same call returns 0.
  EXPECT_EQ(viewer.FieldsShow(), 11);

  CellScanData2 single;
  single.ScanAppend();
  viewer.CellSet(&single, 0);
  ASSERT_EQ(viewer.FieldsShow(), 0);
  // The name 4415 also belongs to the Go button of the header window, so each search starts from
  // the window that owns the wanted button.
  auto* button = viewer.findChild<QPushButton*>("4415");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isEnabled());
  auto* grid = viewer.findChild<PropertyGrid*>("5565");
  ASSERT_NE(grid, nullptr);
  QTreeWidget* tree = grid->tree();
  EXPECT_EQ(tree->headerItem()->text(0), "Field name");
  EXPECT_EQ(tree->headerItem()->text(1), "Field value");
  ASSERT_EQ(tree->topLevelItemCount(), 12);
  EXPECT_EQ(tree->topLevelItem(3)->text(0), "CellInfo");
  for (int i = 0; i < tree->topLevelItemCount(); ++i) EXPECT_FALSE(tree->topLevelItem(i)->isExpanded());

  // Choosing a row shows its description.
  QTreeWidgetItem* identifier = tree->topLevelItem(0)->child(0);
  tree->setCurrentItem(identifier);
  EXPECT_TRUE(grid->descriptionLine()->text().contains("Describes identifier"));

  // Showing again rebuilds the grid rather than adding to it.
  viewer.FieldsShow();
  // A second filling that appended would give 24 groups.
  EXPECT_EQ(tree->topLevelItemCount(), 12);

  viewer.show();
  // The result of save is not tested, so a picture that cannot be written does not fail the test.
  viewer.grab().save("header_info_dlg.png");
}

TEST(CHeaderInfoDlg, MultiWavelengthHeaderOpensBesideTheViewer) {
  CellScanData2 run = MultiWavelengthRun();
  CHeaderInfoDlg viewer;
  viewer.CellSet(&run, 0);
  viewer.FieldsShow();
  viewer.move(40, 30);
  viewer.show();
  auto* button = viewer.findChild<QPushButton*>("4415");
  // Clicking a disabled button does nothing, so this is settled before the click. The click runs
  // its handler at once, and the window can be asked for on the next line.
  ASSERT_TRUE(button->isEnabled());
  button->click();
  MWLHeaderDlg* window = viewer.mwlHeaderWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "Multi-wavelength scan file contents");
  // The window opens 5 pixels to the right of the viewer's outer frame, with the tops level.
  EXPECT_EQ(window->pos(), QPoint(viewer.frameGeometry().x() + viewer.frameGeometry().width() + 5, viewer.frameGeometry().y()));
  auto* table = window->findChild<QTableWidget*>("6678");
  ASSERT_EQ(table->rowCount(), 22);
  EXPECT_EQ(table->item(12, 1)->text(), "Header not available for .abr, only .mws files");
  EXPECT_EQ(window->findChild<QLabel*>("6681")->text(), "From file /data/Exp1/061523/143010/run.mwrs");

  // The boxes start at the first scan and wavelength; Go lists the points.
  auto* scanBox = window->findChild<QSpinBox*>("5523");
  auto* wavelengthBox = window->findChild<QSpinBox*>("5524");
  EXPECT_EQ(scanBox->value(), 5);
  EXPECT_EQ(wavelengthBox->maximum(), 282);
  // 281 nm was not recorded and lies equally far from 280.0 and 282.0. Go settles on the higher
  // one, as the two checks below show.
  wavelengthBox->setValue(281);
  window->findChild<QPushButton*>("4415")->click();
  EXPECT_EQ(window->findChild<QLineEdit*>("5525")->text(), "282.0");
  EXPECT_TRUE(window->findChild<QPlainTextEdit*>("5526")->toPlainText().startsWith("Scan 5  wavelength 282.0 nm\n"));
  window->grab().save("mwl_header_dlg.png");

  // Closing only hides it; a later press refreshes the same window.
  window->reject();
  EXPECT_FALSE(window->isVisible());
  button->click();
  EXPECT_EQ(viewer.mwlHeaderWindow(), window);
  EXPECT_TRUE(window->isVisible());
  // The count is still 22, not 44: the table is filled afresh, and the pointer taken earlier is
  // still good because the window was kept.
  EXPECT_EQ(table->rowCount(), 22);
}

}  // namespace
}  // namespace brunvel
