// The header viewer's window and the multi-wavelength header window beside it.
// The run's header first, in a block of its own: it names a parameter as
// Qt's keyword macros do.
#include "files/cell_scan_data.h"

#include "ui/files/header_info_dlg.h"

#include <memory>

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>

#include <cstring>

#include "files/cell_data_file_format.h"
#include "files/cell_data_file_reader.h"
#include "files/cell_data_file_writer.h"
#include "ui/files/mwl_header_dlg.h"
#include "ui/files/property_grid.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "ui/framework/prompt_service.h"

namespace brunvel {
namespace {

using testing::Child;

// Checks the header viewer and its multi-wavelength window on runs built in memory, then on a run
// that has been written to disk and loaded again. The viewer is given a run with CellSet and fills
// its grid with FieldsShow; the button that opens the second window is enabled for the
// multi-wavelength run and disabled for a plain one. Wavelengths are held in tenths of a
// nanometre, so 2800 and 2820 here appear as 280 and 282 in that window.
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
  // Without a run FieldsShow returns 11, and after CellSet it returns 0, so CellSet has to come
  // first.
  EXPECT_EQ(viewer.FieldsShow(), 11);

  CellScanData2 single;
  single.ScanAppend();
  viewer.CellSet(&single, 0);
  ASSERT_EQ(viewer.FieldsShow(), 0);
  auto* button = Child<QPushButton>(viewer, CHeaderInfoDlg::kShowMwlHeaderButton);
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isEnabled());
  auto* grid = Child<PropertyGrid>(viewer, CHeaderInfoDlg::kHeaderGrid);
  ASSERT_NE(grid, nullptr);
  QTreeWidget* tree = grid->tree();
  EXPECT_EQ(tree->headerItem()->text(0), "Field name");
  EXPECT_EQ(tree->headerItem()->text(1), "Field value");
  ASSERT_EQ(tree->topLevelItemCount(), 12);
  EXPECT_EQ(tree->topLevelItem(3)->text(0), "CellInfo");
  for (int i = 0; i < tree->topLevelItemCount(); ++i) EXPECT_FALSE(tree->topLevelItem(i)->isExpanded());

  // Choosing a row shows its description.
  QTreeWidgetItem* identifier = tree->topLevelItem(0)->child(0);
  // Making the row current from code is enough to update the description line; no mouse click is
  // needed.
  tree->setCurrentItem(identifier);
  EXPECT_TRUE(grid->descriptionLine()->text().contains("Describes identifier"));

  // Showing again rebuilds the grid rather than adding to it.
  viewer.FieldsShow();
  EXPECT_EQ(tree->topLevelItemCount(), 12);

  viewer.show();
  testing::Screenshot(viewer, "header_info_dlg");
}

TEST(CHeaderInfoDlg, MultiWavelengthHeaderOpensBesideTheViewer) {
  CellScanData2 run = MultiWavelengthRun();
  CHeaderInfoDlg viewer;
  viewer.CellSet(&run, 0);
  viewer.FieldsShow();
  viewer.move(40, 30);
  viewer.show();
  auto* button = Child<QPushButton>(viewer, CHeaderInfoDlg::kShowMwlHeaderButton);
  ASSERT_TRUE(button->isEnabled());
  button->click();
  MWLHeaderDlg* window = viewer.mwlHeaderWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "Multi-wavelength scan file contents");
  // For a top-level window pos() includes the frame, so the expected place is worked out from the
  // viewer's frame geometry: its right edge plus a gap of 5, with the tops level.
  EXPECT_EQ(window->pos(),
            QPoint(viewer.frameGeometry().x() + viewer.frameGeometry().width() + 5, viewer.frameGeometry().y()));
  auto* table = Child<QTableWidget>(*window, MWLHeaderDlg::kHeaderTable);
  ASSERT_EQ(table->rowCount(), 22);
  EXPECT_EQ(table->item(12, 1)->text(), "Header not available for .abr, only .mws files");
  EXPECT_EQ(Child<QLabel>(*window, MWLHeaderDlg::kHeaderLabel)->text(), "From file /data/Exp1/061523/143010/run.mwrs");

  // The boxes start at the first scan and wavelength; Go lists the points.
  auto* scanBox = Child<QSpinBox>(*window, MWLHeaderDlg::kScanSpin);
  auto* wavelengthBox = Child<QSpinBox>(*window, MWLHeaderDlg::kWavelengthSpin);
  // The box holds the scan's own number, 5, and not its index in the run, which is 0.
  EXPECT_EQ(scanBox->value(), 5);
  EXPECT_EQ(wavelengthBox->maximum(), 282);
  // The run has no wavelength of 281, only 280 and 282. Go settles on a stored one, and the edit
  // and the listing both report 282.0 as the wavelength really used.
  wavelengthBox->setValue(281);
  Child<QPushButton>(*window, MWLHeaderDlg::kGoButton)->click();
  EXPECT_EQ(Child<QLineEdit>(*window, MWLHeaderDlg::kUsedWavelengthEdit)->text(), "282.0");
  EXPECT_TRUE(Child<QPlainTextEdit>(*window, MWLHeaderDlg::kListingEdit)
                  ->toPlainText()
                  .startsWith("Scan 5  wavelength 282.0 nm\n"));
  testing::Screenshot(*window, "mwl_header_dlg");

  // Closing only hides it; a later press refreshes the same window.
  window->reject();
  EXPECT_FALSE(window->isVisible());
  button->click();
  // The same window object comes back, so the table pointer taken earlier is still good. Its 22
  // rows show that the refresh refills the table and does not append to it.
  EXPECT_EQ(viewer.mwlHeaderWindow(), window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(table->rowCount(), 22);
}

}  // namespace
}  // namespace brunvel

namespace brunvel {
namespace {

// Looks the entry up within one group, since a name means something only together with its group.
// An entry that is not found gives "<missing>", so a comparison fails with readable text and no
// null pointer is followed.
std::string ValueIn(const PropertyList& list, const std::string& group, const std::string& name) {
  const PropertyEntry* entry = list.Find(name, list.GroupIndex(group));
  return entry == nullptr ? "<missing>" : entry->value.DisplayText();
}

// A run stored by the writer and loaded by the reader, as the preprocessor
// opens the viewer on a file.
TEST(CHeaderInfoDlg, StoredCellDataFile) {
  // The answerer is in place while the file is written and loaded, so a prompt raised there would
  // go to it and not wait for a user.
  testing::ScriptedAnswerer answerer;
  PromptService::SetAnswerer(&answerer);
  CellScanData2 run;
  CellInfo& info = run.cellInfo;
  info.flags = kCellEquilibrium;
  info.dataType = 'R';
  info.nSpeeds = 1;
  info.speedForScans[0] = 40000;
  info.xMeniscus[0] = 6.0f;
  info.xCellBase[0] = 6.03f;
  info.cellNum = 2;
  info.channel = 'B';
  info.scan0Number = 1;
  run.WavelengthsSetFromVector({2800});
  for (int s = 0; s < 3; ++s) {
    ScanRecord& scan = run.ScanAppend();
    scan.params.speedRpm = scan.params.speedRpmNominal = 40000;
    scan.params.elapsedSec = 600 + 300 * s;
    scan.params.waveLengthNm = 280.0f;
    scan.params.scanNum = static_cast<int16_t>(s + 1);
    scan.params.nPoints = 20;
    ScanColumn& column = scan.columns.emplace_back();
    // Radii run from 6.0 to 6.0133 (k = 19 gives 133 / 10000), which keeps all twenty points
    // between the meniscus at 6.0 and the cell base at 6.03.
    for (int k = 0; k < 20; ++k)
      column.points.push_back({6.0f + static_cast<float>(k * 7) / 10000.0f, 0.5f, 0.0f, 0.0f});
  }
  info.numScansTaken = 3;
  // Marks are set with zero-based numbers and shown one-based: the 1 and the 3 here come back
  // below as "Scan 2" with the value "4".
  run.ScanMarkAdd(1, 0, 3);
  // The third scan is marked bad both in the set and on its own record, so the two agree. Index 2
  // is displayed as 3 in the bad scan list.
  info.badScanSet = {2};
  run.scans[2].badScan = true;
  run.nDeconvSpecies = 1;
  std::strcpy(run.deconvSpecies[0].name, "BSA");
  std::strcpy(run.deconvSpecies[0].extCoeffPath, "/data/ext/bsa.txt");

  testing::TempDir dir;
  const std::string path = (dir / "cell2.abr").string();
  CellDataWriteRequest request;
  request.description = "Header viewer check";
  request.runTime = 1765700000;
  std::string error;
  ASSERT_TRUE(CellDataFileWrite(request, run, run, path, error)) << error;
  std::unique_ptr<CellScanData2> stored;
  uint32_t tags = 0, status = 0;
  ASSERT_EQ(CellDataFileLoad(path, false, false, false, false, tags, stored, status, nullptr), kCellReadOk);
  PromptService::SetAnswerer(nullptr);

  CHeaderInfoDlg viewer;
  // The tags come from the load and must be passed on with the run they belong to. The viewer gets
  // a bare pointer while stored keeps ownership; stored is declared first, so it outlives the
  // viewer.
  viewer.CellSet(stored.get(), tags);
  ASSERT_EQ(viewer.FieldsShow(), 0);
  const PropertyList& list = viewer.properties();
  EXPECT_EQ(ValueIn(list, "Index", "fileFormatVersion"), std::to_string(stored->fileIndex.fileFormatVersion));
  EXPECT_EQ(ValueIn(list, "Index", "title section").find("unavail"), std::string::npos);
  // The run was given no additional scan file names, and both halves of the section's entry read
  // "unavail".
  EXPECT_EQ(ValueIn(list, "Index", "additionalScanFilenames section"), "unavail   unavail");
  EXPECT_EQ(ValueIn(list, "Index", "fileFormatFlags").substr(0, 12), "Uncompressed");
  EXPECT_EQ(ValueIn(list, "Title", "descr"), "Header viewer check");
  // Only the shape is checked, ten characters with a dash after the first four, so the result does
  // not hang on which calendar day the run time falls in.
  const std::string date = ValueIn(list, "Title", "centrifugeRunDate");
  EXPECT_EQ(date.size(), 10u);
  EXPECT_EQ(date[4], '-');
  EXPECT_EQ(ValueIn(list, "Environment", "pgmVersion"), "794");
  EXPECT_EQ(ValueIn(list, "CellInfo", "flags").substr(0, 10), "Equil run ");
  EXPECT_EQ(ValueIn(list, "CellInfo", "channel"), "B");
  EXPECT_EQ(ValueIn(list, "CellInfo", "Bad scan list"), "3");
  // The group's title is put together from the species index and its name, here 0 and BSA.
  EXPECT_EQ(ValueIn(list, "Species 0 BSA", "Ext coeff path"), "/data/ext/bsa.txt");
  EXPECT_EQ(ValueIn(list, "Bad scan points", "Scan 2"), "4");
  EXPECT_EQ(ValueIn(list, "Simulation info", ""), "[no simulation info]");
  EXPECT_EQ(ValueIn(list, "Raw data", "nTimes"), "3");
  // The grid shows the stored tenths, 2800, where the multi-wavelength window shows nanometres.
  // The trailing space is part of the text.
  EXPECT_EQ(ValueIn(list, "Wavelengths", "Wavelengths 0"), "2800 ");
}

}  // namespace
}  // namespace brunvel
