// The spectra output dialog: its rows and column order, an edited name, and
// the files written after "Save spectra" on linear and logarithmic axes.
#include "ui/dcdt/spectra_write_dlg.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "files/spectra_files.h"
#include "tests/support/file_text.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

using brunvel::testing::FileText;

namespace brunvel {
namespace {

// Checks the spectra dialog and the file writer on one shared SpectraOutput. ThreePeaks fills it
// with limits, wavelengths and areas; the dialog lists a proposed name for each peak and puts the
// names into the same object when accepted, and SpectraFilesWrite then writes one file per peak
// from it. The dialog itself is not relied on to write, so a test can change the object between
// the two steps.
SpectraOutput ThreePeaks(const std::filesystem::path& folder) {
  SpectraOutput output;
  output.peakCount = 3;
  output.peakLimits[0] = {4.5e-13f, 5.2e-13f};
  output.peakLimits[1] = {8.0e-13f, 1.25e-12f};
  output.peakLimits[2] = {2.0e-12f, 3.0e-12f};
  output.wavelengths = {2300, 2805};
  output.areas = {{"1.5", "0.25", "3"}, {"2.5", "0.5", "4"}};
  output.inputFolder = folder.string();
  output.inputPath = (folder / "cell2.abr").string();
  output.runTitle = "Lysozyme";
  return output;
}

// Controls are found by object name, which is their id in decimal. A missing one comes back as
// null.
QTableWidget* List(const QDialog& dialog) {
  return dialog.findChild<QTableWidget*>(QString::number(SpectraWriteDlg::kSpectrumList));
}
QPushButton* Button(const QDialog& dialog, int id) { return dialog.findChild<QPushButton*>(QString::number(id)); }

TEST(SpectraWriteDlg, RowsShowNumberRangeAndProposedName) {
  testing::TempDir dir;
  SpectraOutput output = ThreePeaks(dir.path());
  SpectraWriteDlg dialog(output);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Output files for spectra");
  QTableWidget* list = List(dialog);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->rowCount(), 3);
  EXPECT_EQ(list->item(0, 1)->text(), "1");
  // Limits are stored in seconds and shown in units of 1e-13 s: 4.5e-13 becomes 4.500, and
  // 1.25e-12 becomes 12.500.
  EXPECT_EQ(list->item(0, 2)->text(), "4.500 - 5.200");
  EXPECT_EQ(list->item(0, 0)->text(), "A_spectrum.txt");
  EXPECT_EQ(list->item(2, 0)->text(), "C_spectrum.txt");
  EXPECT_EQ(list->item(1, 2)->text(), "8.000 - 12.500");
  // The header's sections are moved, so the order on screen differs from the item columns: items
  // keep the name in column 0, the number in 1 and the range in 2, while the screen shows number,
  // range, name.
  const QHeaderView* header = list->horizontalHeader();
  EXPECT_EQ(list->horizontalHeaderItem(header->logicalIndex(0))->text(), "#");
  EXPECT_EQ(list->horizontalHeaderItem(header->logicalIndex(1))->text(), "Range, S");
  EXPECT_EQ(list->horizontalHeaderItem(header->logicalIndex(2))->text(), "Filename");
  EXPECT_TRUE(list->item(0, 0)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(list->item(0, 2)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(Button(dialog, SpectraWriteDlg::kBrowseButton)->isEnabled());
  QDir().mkpath("screenshots");
  dialog.grab().save("screenshots/spectra_write_dlg.png");

  Button(dialog, 2)->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(output.fileNames[0], "") << "Cancel takes no name";
}

TEST(SpectraWriteDlg, SavedSpectraWithAnEditedNameOnBothAxes) {
  testing::TempDir dir;
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt prompt(answerer);
  SpectraOutput output = ThreePeaks(dir.path());
  SpectraWriteDlg dialog(output);
  dialog.show();
  List(dialog)->item(1, 0)->setText("lysozyme peak 2.txt");
  List(dialog)->item(2, 0)->setText(QString(300, 'x'));
  // Names are cut at 260 characters, here from 300.
  EXPECT_EQ(List(dialog)->item(2, 0)->text().size(), 260);
  Button(dialog, 1)->click();
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(output.fileNames[0], "A_spectrum.txt");
  EXPECT_EQ(output.fileNames[1], "lysozyme peak 2.txt");
  EXPECT_EQ(output.fileNames[2], std::string(260, 'x'));

  // Common file systems allow at most 255 bytes in a name, so the long one is replaced before
  // writing.
  output.fileNames[2] = "C_spectrum.txt";
  EXPECT_EQ(SpectraFilesWrite(output), 3);
  const std::string head = "Spectra output from dc/dt   File version 1\r\n";
  const std::string tail = "Input file: " + output.inputPath + "\r\nDescr: Lysozyme\r\nWL,nm    Area\r\n";
  // Areas are indexed by wavelength, then by peak, and copied as text: peak 1 takes the first
  // entry of each row, 1.5 and 2.5.
  EXPECT_EQ(FileText(dir / "A_spectrum.txt"), head + "Peak 1 (  4.5-  5.2)\r\n" + tail + "230.0 1.5\r\n280.5 2.5\r\n");
  // Limits are padded to five characters, so 8 gets four spaces in front.
  EXPECT_EQ(FileText(dir / "lysozyme peak 2.txt"),
            head + "Peak 2 (    8- 12.5)\r\n" + tail + "230.0 0.25\r\n280.5 0.5\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "B_spectrum.txt"));

  // On a logarithmic axis (ln s*) the limits are written as stored; without
  // selected wavelengths each file has its header alone.
  output.logarithmic = true;
  // No scaling to S takes place here. The limit -28.25 is longer than five characters and is
  // written whole, and the first of the two hyphens in the middle is the separator.
  output.peakLimits[0] = {-28.5f, -28.25f};
  output.wavelengths.clear();
  EXPECT_EQ(SpectraFilesWrite(output), 3);
  // The rows of the first writing are gone, so a second writing replaces the file and does not
  // append, and it does so without asking.
  EXPECT_EQ(FileText(dir / "A_spectrum.txt"), head + "Peak 1 (-28.5--28.25)\r\n" + tail);
  EXPECT_TRUE(answerer.messages().empty());
}

}  // namespace
}  // namespace brunvel
