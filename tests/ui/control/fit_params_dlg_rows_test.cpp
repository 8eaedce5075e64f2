// The control screen's data rows and their cell data files: showing the rows
// again takes the loaded run, while choosing a file or loading control data
// reads the file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <filesystem>
#include <string>

#include "files/cell_data_file_writer.h"
#include "tests/support/files/cell_data_file_test_runs.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/ui/control/control_screen_fixture.h"
#include "ui/control/fit_analyze_page.h"
#include "ui/control/fit_params_dlg.h"

namespace brunvel {
namespace {

using namespace testing;

class FitParamsDlgRowsTest : public ControlScreenFixture {
 protected:
  void SetUp() override {
    ControlScreenFixture::SetUp();
    ModelsWrite({DimerModelRecord("Dimer")});
    screen_ = ScreenOpen("Dimer");
  }

  // Writes (or rewrites) a cell data file of the folder with this description.
  void RunWrite(const std::string& name, const std::string& description) {
    CellDataWriteRequest request = testruns::Request(false);
    request.description = description;
    CellScanData2 run = testruns::SingleWavelengthRun();
    std::string error;
    ASSERT_TRUE(CellDataFileWrite(request, run, run, (dir_ / name).string(), error)) << error;
  }

  // Data set 0 names the file; the screen shows the control data.
  void FirstDataSetShow(const std::string& name) {
    ControlFileRecord& c = screen_->Record();
    c.cellFile[0].DirAndNameSet(dir_.path().string(), name);
    c.numDataSets = 1;
    screen_->ShowControlData();
    Settle();
  }

  std::string ShownDescription() {
    return Child<QLineEdit>(*screen_->AnalysisPage(), kRowDescriptionEdit)->text().toStdString();
  }

  // Picks a file of the folder in row 0's box, as the user does.
  void RowZeroChoose(const std::string& name) {
    screen_->Run(ControlScreenOperation::kCellDataFileChoicesFill);
    QComboBox* box = screen_->AnalysisPage()->FileCombo(0);
    const int index = box->findText(QString::fromStdString(name));
    ASSERT_GE(index, 0) << name;
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
    Settle();
  }
};

TEST_F(FitParamsDlgRowsTest, ShowingAgainTakesTheLoadedRunNotTheFile) {
  RunWrite("cell1.abr", "first");
  FirstDataSetShow("cell1.abr");
  ControlFileRecord& c = screen_->Record();
  ASSERT_TRUE(c.cellRun[0]);
  const CellScanData2* loaded = c.cellRun[0].get();
  EXPECT_EQ(ShownDescription(), "first");

  // The file changes on disk and then goes: the rows show the loaded run.
  RunWrite("cell1.abr", "rewritten");
  screen_->ShowControlData();
  std::filesystem::remove(dir_ / "cell1.abr");
  screen_->ShowControlData();
  Settle();
  EXPECT_EQ(c.cellRun[0].get(), loaded);
  EXPECT_EQ(c.runDescription[0], "first");
  EXPECT_EQ(ShownDescription(), "first");
  EXPECT_EQ(c.numDataSets, 1);
}

TEST_F(FitParamsDlgRowsTest, ChoosingAFileReadsItEvenWhenAlreadyLoaded) {
  RunWrite("cell1.abr", "first");
  RunWrite("cell2.abr", "second");
  screen_->Record().controlFileDir = dir_.path().string();
  FirstDataSetShow("cell1.abr");
  ControlFileRecord& c = screen_->Record();
  ASSERT_TRUE(c.cellRun[0]);

  RowZeroChoose("cell2.abr");
  EXPECT_EQ(c.runDescription[0], "second");
  EXPECT_EQ(ShownDescription(), "second");

  // The same file chosen again after it changed on disk is read again.
  RunWrite("cell2.abr", "second, rewritten");
  RowZeroChoose("cell2.abr");
  EXPECT_EQ(c.runDescription[0], "second, rewritten");
  EXPECT_EQ(ShownDescription(), "second, rewritten");
}

// Row 2 holds a file of another folder, its box's own item after the folder's
// files: picked again after it changed on disk, it is read again, as Browse
// reads it.
TEST_F(FitParamsDlgRowsTest, PickingRowTwosOwnFileAgainReadsIt) {
  RunWrite("cell1.abr", "first");
  std::filesystem::create_directories(dir_ / "other");
  RunWrite("other/cell9.abr", "elsewhere");
  ControlFileRecord& c = screen_->Record();
  c.controlFileDir = dir_.path().string();
  c.cellFile[0].DirAndNameSet(dir_.path().string(), "cell1.abr");
  c.cellFile[1].DirAndNameSet((dir_ / "other").string(), "cell9.abr");
  c.numDataSets = 2;
  screen_->Run(ControlScreenOperation::kCellDataFileChoicesFill);
  screen_->ShowControlData();
  Settle();
  ASSERT_EQ(c.runDescription[1], "elsewhere");

  RunWrite("other/cell9.abr", "elsewhere, stored anew");
  QComboBox* box = screen_->AnalysisPage()->FileCombo(1);
  const int own = box->findText("cell9.abr", Qt::MatchStartsWith);
  ASSERT_EQ(own, box->count() - 1) << "the row's own file follows the folder's";
  box->setCurrentIndex(own);
  Q_EMIT box->activated(own);
  Settle();
  EXPECT_EQ(c.runDescription[1], "elsewhere, stored anew");
  EXPECT_EQ(Child<QLineEdit>(*screen_->AnalysisPage(), kRowDescriptionEdit + 1)->text().toStdString(),
            "elsewhere, stored anew");
}

TEST_F(FitParamsDlgRowsTest, NewControlDataReadTheirFiles) {
  RunWrite("cell1.abr", "first");
  FirstDataSetShow("cell1.abr");
  ASSERT_EQ(screen_->Record().runDescription[0], "first");

  // A control file naming the same file after it changed: the reset that
  // precedes the load lets the show read it.
  RunWrite("cell1.abr", "rewritten");
  screen_->Model().ControlDataReset();
  FirstDataSetShow("cell1.abr");
  EXPECT_EQ(screen_->Record().runDescription[0], "rewritten");
  EXPECT_EQ(ShownDescription(), "rewritten");
}

// A simulation's data set 1 names the run it will make ("simulated.abr" in a
// folder of its date and time), which no row offers; turned into a fit by the
// user, the screen leaves data set 1 to the file the user chooses.
TEST_F(FitParamsDlgRowsTest, TheRunASimulationWillMakeIsNoRowsFile) {
  Child<QRadioButton>(*screen_, CFitParamsDlg::kSimulateRadio)->click();
  Settle();
  ControlFileRecord& c = screen_->Record();
  c.cellFile[0].PathSet((dir_ / "121726" / "133211" / "simulated.abr").string());
  c.numDataSets = 1;
  screen_->ShowControlData();
  screen_->FileChoicesShow();
  Settle();
  QComboBox* box = screen_->AnalysisPage()->FileCombo(0);
  EXPECT_EQ(box->findText("simulated.abr"), -1) << "offered in row 1";

  Child<QRadioButton>(*screen_, CFitParamsDlg::kAnalyzeRadio)->click();
  Settle();
  EXPECT_EQ(c.numDataSets, 0);
  EXPECT_TRUE(c.cellFile[0].baseName.empty());
  EXPECT_EQ(box->currentText(), "");
  EXPECT_EQ(box->findText("simulated.abr"), -1) << "offered in row 1 of the fit";
}

}  // namespace
}  // namespace brunvel
