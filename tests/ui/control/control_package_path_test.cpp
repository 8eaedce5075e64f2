// The package dialog opened from the control screen (Package...), importing:
// a package path typed into the path field and left with Tab lists what the
// package holds, as Enter and Browse do; a click elsewhere lists nothing.
// Left without writing, it leaves none of its temporary copies behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/files/control_file_history.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/files/zip_archive_build.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/ui/control/control_screen_fixture.h"
#include "ui/files/package_dlg.h"
#include "ui/control/fit_params_dlg.h"
#include "util/session_files.h"

namespace brunvel {
namespace {

using namespace testing;

class ControlPackagePathTest : public ControlScreenFixture {
 protected:
  void SetUp() override {
    ControlScreenFixture::SetUp();
    ModelsWrite({DimerModelRecord("Dimer")});
  }
  static QStringList Lines(const CPackageDlg& dialog) {
    QStringList lines;
    const QListWidget* list = Child<QListWidget>(dialog, CPackageDlg::kFileList);
    for (int row = 0; row < list->count(); ++row) lines << list->item(row)->text();
    return lines;
  }

  ScopedControlFileHistory history_{dir_.path()};
};

TEST_F(ControlPackagePathTest, ATypedPathLeftWithTabListsThePackage) {
  const std::string package = (dir_ / "sent.zip").string();
  ArchiveBuild(package, {{"Data/Exp1/run1.abc", "FITC", "control"}, {"Data/Exp1/cell1.abr", "CELL", "cell"}});
  auto screen = ScreenOpen("Dimer");
  QStringList afterClick, afterTab;
  WhenShown<CPackageDlg>([&](CPackageDlg& dialog) {
    Child<QRadioButton>(dialog, CPackageDlg::kImportRadio)->click();
    QApplication::setActiveWindow(&dialog);  // the keys reach the dialog the user looks at
    QLineEdit* path = Child<QLineEdit>(dialog, CPackageDlg::kPathEdit);
    // Typed, then a click on the list: nothing is listed yet.
    WindowClick(dialog, WindowPointOf(*path));
    WindowType(dialog, QString::fromStdString(package));
    WindowClick(dialog, WindowPointOf(*Child<QListWidget>(dialog, CPackageDlg::kFileList)));
    afterClick = Lines(dialog);
    WindowClick(dialog, WindowPointOf(*path));
    WindowKeyClick(dialog, Qt::Key_Tab);
    afterTab = Lines(dialog);
    Child<QPushButton>(dialog, 2)->click();  // Exit without importing anything
  });
  Child<QPushButton>(*screen, CFitParamsDlg::kPackageButton)->click();
  Settle();
  EXPECT_TRUE(afterClick.isEmpty()) << "a click elsewhere lists nothing";
  EXPECT_EQ(afterTab, (QStringList{"Data/Exp1/run1.abc", "Data/Exp1/cell1.abr"}));
}

// The dialog opens in export mode and makes its copies (the model, the
// preferences without the developer key) at once; the user looks, ticks
// "Session files", then turns to import and leaves without importing.
TEST_F(ControlPackagePathTest, LeftWithoutWritingTheDialogLeavesNoTemporaryCopy) {
  namespace fs = std::filesystem;
  const fs::path data = dir_ / "Data";
  fs::create_directories(data);
  const std::string savedDataDir = CurrentDataDir;
  CurrentDataDir = data.string();
  // A copy an older build left in the start folder is not this dialog's.
  std::error_code error;
  const fs::path startFolderCopy = fs::current_path(error) / "ModelInfo.tmp";
  const auto startFolderCopyTime = [&] {
    std::error_code none;
    return fs::last_write_time(startFolderCopy, none);
  };
  const fs::file_time_type startFolderCopyBefore = startFolderCopyTime();
  auto screen = ScreenOpen("Dimer");
  std::vector<fs::path> copies;
  WhenShown<CPackageDlg>([&](CPackageDlg& dialog) {
    const auto copiesTake = [&] {
      for (const FileListEntry& entry : dialog.exportList())
        if (entry.temporary) copies.push_back(entry.path);
    };
    copiesTake();
    Child<QCheckBox>(dialog, CPackageDlg::kSessionFilesCheck)->click();
    copiesTake();
    Child<QRadioButton>(dialog, CPackageDlg::kImportRadio)->click();
    Child<QPushButton>(dialog, 2)->click();
  });
  Child<QPushButton>(*screen, CFitParamsDlg::kPackageButton)->click();
  Settle();
  CurrentDataDir = savedDataDir;
  ASSERT_FALSE(copies.empty()) << "the model copy was made";
  for (const fs::path& copy : copies) {
    EXPECT_FALSE(fs::exists(copy)) << copy;
    EXPECT_FALSE(fs::exists(copy.parent_path())) << copy.parent_path();
  }
  EXPECT_TRUE(fs::is_empty(data)) << "nothing made in the data folder";
  EXPECT_EQ(startFolderCopyTime(), startFolderCopyBefore) << "nor in the folder the program started in";
}

}  // namespace
}  // namespace brunvel
