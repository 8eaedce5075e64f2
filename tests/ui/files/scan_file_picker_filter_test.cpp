// The scan-file picker shows the user's scans: it opens on the kind of scan
// files its folder holds, and a folder typed into it keeps a file type shown,
// the one of the scans there.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/gui/window_test_kit.h"
#include "tests/support/temp_dir.h"
#include "ui/files/run_file_pickers.h"

namespace brunvel {
namespace {

namespace fs = std::filesystem;

void ScansWrite(const fs::path& folder, const char* extension) {
  fs::create_directories(folder);
  for (int k = 1; k <= 3; ++k) std::ofstream(folder / ("0000" + std::to_string(k) + "." + extension)) << "scan\n";
}

// The file type shown, as the user reads it in "Files of type".
QString TypeShown(QFileDialog& dialog) { return testing::Child<QComboBox>(dialog, "fileTypeCombo")->currentText(); }

int Browse(const fs::path& folder) {
  RunFilePick pick;
  RunFileChoice experiments;
  CFileInfo set;
  return RunFilesBrowse("Select centrifuge data files to process (^A for all)", folder.string(), "", "",
                        kScanFileFilter, pick, experiments, set, true);
}

TEST(ScanFilePickerFilter, OpensOnTheKindOfScansInItsFolder) {
  testing::TempDir dir;
  struct Case {
    const char* extension;
    const char* type;
  };
  for (const Case& c : {Case{"RA1", "Ultracentrifuge absorbance"}, Case{"IP2", "Ultracentrifuge interference"},
                        Case{"FI3", "Ultracentrifuge fluorescence"}}) {
    const fs::path folder = dir.path() / c.extension;
    ScansWrite(folder, c.extension);
    QString shown;
    testing::WhenShown<QFileDialog>([&](QFileDialog& dialog) {
      shown = TypeShown(dialog);
      dialog.reject();
    });
    EXPECT_EQ(Browse(folder), 2);
    EXPECT_TRUE(shown.startsWith(c.type)) << shown.toStdString();
  }
}

// A folder path typed and entered: the dialog goes there, "Files of type"
// shows the kind of the scans there, and they are listed.
TEST(ScanFilePickerFilter, AFolderTypedKeepsAFileTypeShownAndListsItsScans) {
  testing::TempDir dir;
  const fs::path empty = dir.path() / "start";
  fs::create_directories(empty);
  const fs::path run = dir.path() / "run";
  ScansWrite(run, "RA1");
  QString shown;
  QString folderShown;
  testing::WhenShown<QFileDialog>([&](QFileDialog& dialog) {
    auto* name = testing::Child<QLineEdit>(dialog, "fileNameEdit");
    name->setText(QString::fromStdString(run.string()));
    QTest::keyClick(name, Qt::Key_Return);
    testing::SettleUntil([&] { return dialog.directory().absolutePath() == QString::fromStdString(run.string()); });
    folderShown = dialog.directory().absolutePath();
    shown = TypeShown(dialog);
    dialog.reject();
  });
  EXPECT_EQ(Browse(empty), 2);
  EXPECT_EQ(folderShown.toStdString(), run.string());
  EXPECT_TRUE(shown.startsWith("Ultracentrifuge absorbance")) << "shown: \"" << shown.toStdString() << "\"";
}

}  // namespace
}  // namespace brunvel
