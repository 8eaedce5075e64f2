// A user imports a package from another machine on the control screen's
// package dialog: its runs are sound, its model entry cannot be read. The
// import says so once and places nothing: no run, no new folder, no model.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "models/model_file.h"
#include "tests/support/file_text.h"
#include "tests/support/files/cell_data_file_test_runs.h"
#include "tests/support/files/zip_archive_build.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/files/package_dlg.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/shell/main_menu.h"
#include "util/session_files.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class HostilePackageJourney : public JourneyTest {
 protected:
  // The bytes of a run stored by the program's own writer, as a colleague's
  // machine stores it.
  std::string StoredRunBytes(const std::string& name) {
    const fs::path path = Home() / "colleague" / name;
    fs::create_directories(path.parent_path());
    CellScanData2 run = testruns::SingleWavelengthRun();
    std::string error;
    EXPECT_TRUE(CellDataFileWrite(testruns::Request(false), run, run, path.string(), error)) << error;
    return FileText(path);
  }
  // Every file and folder below the folder, as paths relative to it.
  static std::vector<std::string> Below(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      found.push_back(entry.path().lexically_relative(folder).string());
    std::sort(found.begin(), found.end());
    return found;
  }
};

TEST_F(HostilePackageJourney, JourneyAPackageWhoseModelCannotBeReadPlacesNothing) {
  ASSERT_TRUE(Start());
  // The model entry holds its header line only: the sender's data folder is
  // C:\Data, so the runs would go to the folder Shared of the user's current
  // data folder.
  const fs::path package = Home() / "colleague" / "shared_Package.zip";
  const std::string run1 = StoredRunBytes("cell1.abr"), run2 = StoredRunBytes("cell2.abr");
  ArchiveBuild(package, {{"Models\\ModelInfo.txt", "MODL", "// File C:\\Data\\ModelInfo.tmp contains model information\n"},
                         {"Data\\Shared\\cell1.abr", "CELL", run1},
                         {"Data\\Shared\\cell2.abr", "CELL", run2}});
  const fs::path models = DataFolder() / "ModelEditor" / kModelFileName;
  std::vector<std::string> dataBefore;
  std::string modelsBefore;
  size_t before = 0;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    WhenShown<CPackageDlg>([&](CPackageDlg& dialog) {
      Child<QRadioButton>(dialog, CPackageDlg::kImportRadio)->click();
      answerer_.nextFileAnswer(package.string());
      Child<QPushButton>(dialog, CPackageDlg::kBrowseButton)->click();
      Settle();
      before = MessagesSinceStart().size();
      dataBefore = Below(CurrentDataDir);
      modelsBefore = FileText(models);
      Child<QPushButton>(dialog, 1)->click();  // OK: import
      // The refusal's message shows that the import was handled.
      SettleUntil([&] { return MessagesSinceStart().size() > before; });
      EXPECT_TRUE(dialog.isVisible()) << "a refused import keeps the dialog open";
      Child<QPushButton>(dialog, 2)->click();  // Cancel
    });
    Child<QPushButton>(screen, CFitParamsDlg::kPackageButton)->click();
    Settle();
    screen.reject();
  });
  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  Press('F');
  WhenShownDropPending();

  const std::vector<std::string> told = MessagesSinceStart();
  ASSERT_EQ(told.size(), before + 1) << told.back();
  EXPECT_EQ(told.back(), "The model in the package cannot be read.");
  ASSERT_FALSE(CurrentDataDir.empty());
  EXPECT_EQ(Below(CurrentDataDir), dataBefore) << "no run and no folder were placed";
  EXPECT_FALSE(fs::exists(fs::path(CurrentDataDir) / "Shared"));
  EXPECT_EQ(FileText(models), modelsBefore);
}

}  // namespace
}  // namespace brunvel
