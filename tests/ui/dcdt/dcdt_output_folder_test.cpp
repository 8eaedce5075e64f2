// The report and the control file of an analysis go to the folder of the run
// analysed, whichever folder the screen opened on: here the run folder the
// preprocessor worked in last, while the user browses to another run.
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <string>

#include "screens/dcdt/dcdt_control_file.h"
#include "tests/ui/dcdt/dcdt_dlg_fixture.h"
#include "ui/preprocessor/cell_filename_dlg.h"

namespace brunvel::testing {
namespace {

namespace fs = std::filesystem;

TEST_F(DcdtDlgTest, TheReportAndControlFileGoToTheFolderOfTheRunBrowsedTo) {
  // Run C was preprocessed last: the screen opens on its run folder.
  const fs::path runC = dir_ / "XLA386" / "040505" / "125508";
  const fs::path runB = dir_ / "expB" / "040606" / "101500";
  for (const fs::path& folder : {runC, runB}) fs::create_directories(folder);
  std::string error;
  ASSERT_TRUE(VelocityRunFileWrite({}, (runC / "runC.abr").string(), error)) << error;
  const std::string fileB = (runB / "runB.abr").string();
  ASSERT_TRUE(VelocityRunFileWrite({}, fileB, error)) << error;
  profile_.ProfileStringWrite("Preprocessor", "centDataBrowseDir", runC.string());

  CdcdtDlg dialog(&profile_);
  auto* experiment = Child<QLineEdit>(dialog, CdcdtDlg::kExperimentEdit);
  EXPECT_EQ(experiment->text().toStdString(), "XLA386/040505/125508");
  ASSERT_TRUE(OpenedWithRun(dialog, fileB, false, {1000, 700}));
  EXPECT_EQ(experiment->text().toStdString(), "expB/040606/101500") << "the box follows the run loaded";

  std::string report;
  WhenShown<CCellFilenameDlg>([&report](CCellFilenameDlg& names) {
    ClickOk(names);
    report = names.paths.empty() ? std::string() : names.paths[0];
  });
  Child<QPushButton>(dialog, CdcdtDlg::kReportFileButton)->click();
  EXPECT_EQ(fs::path(report).parent_path(), runB);
  ASSERT_FALSE(MessageTexts().empty());
  EXPECT_EQ(MessageTexts().back(), "This file was written:\n" + report);

  Child<QPushButton>(dialog, 1)->click();  // OK
  EXPECT_FALSE(dialog.isVisible());
  const std::string dbc = dialog.ControlFilePath();
  EXPECT_EQ(fs::path(dbc).parent_path(), runB);
  EXPECT_EQ(MessageTexts().back(), "This file was written:\n" + dbc);

  // Read back from the run's own folder: the control file names run B, and
  // nothing was written beside run C.
  std::ifstream file(dbc);
  ASSERT_TRUE(file);
  DcdtControlValues values;
  DcdtControlFileRead(file, dbc, values);
  EXPECT_EQ(values.cellDataFile, fileB);
  EXPECT_TRUE(fs::exists(report));
  for (const auto& entry : fs::directory_iterator(runC)) EXPECT_EQ(entry.path().filename(), "runC.abr");
}

// OK on results not yet reported writes both, and one box names both.
TEST_F(DcdtDlgTest, OkNamesTheControlFileAndTheReportItWrote) {
  const std::string path = Write("one.abr", {});
  CdcdtDlg dialog(&profile_);
  ASSERT_TRUE(OpenedWithRun(dialog, path, false, {1000, 700}));
  std::string report;
  WhenShown<CCellFilenameDlg>([&report](CCellFilenameDlg& names) {
    ClickOk(names);
    report = names.paths.empty() ? std::string() : names.paths[0];
  });
  Child<QPushButton>(dialog, 1)->click();
  EXPECT_FALSE(dialog.isVisible());
  ASSERT_FALSE(report.empty());
  ASSERT_FALSE(MessageTexts().empty());
  EXPECT_EQ(MessageTexts().back(), "These files were written:\n" + dialog.ControlFilePath() + "\n" + report);
  EXPECT_EQ(fs::path(dialog.ControlFilePath()).parent_path(), dir_ / "exp1");
}

}  // namespace
}  // namespace brunvel::testing
