// The fit analysis page offscreen inside the control screen: marking by
// mouse, the meniscus question, row-number links, a header's units square,
// the limits dialog, Browse at 32 data sets, tooltips and a screenshot of
// twelve data sets with chains, held, log and best-fit fields.
#include "ui/control/fit_analyze_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "config/preference_set.h"
#include "config/preference_table.h"
#include "files/cell_data_file_writer.h"
#include "models/model_file.h"
#include "screens/control/analysis_page_tips.h"
#include "tests/support/files/cell_data_file_test_runs.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/control/control_screen_fixture.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/limits_dlg.h"
#include "ui/framework/prompt_service.h"
#include "ui/framework/system_sound.h"

namespace brunvel {
namespace {

using namespace testing;

// Two components A and B (no reactions); velocity rows M and s.
ModelRecord PairModel() {
  ModelRecord model = DimerModelRecord("Pair");
  model.reactionCount = 0;
  model.componentCount = 2;
  model.componentSpecies[0] = 0;
  model.componentSpecies[1] = 1;
  model.speciesNames[0] = "A";
  model.speciesNames[1] = "B";
  return model;
}

class FitAnalyzePageTest : public ControlScreenFixture {
 protected:
  void SetUp() override {
    ControlScreenFixture::SetUp();
    ModelsWrite({PairModel()});
    screen_ = ScreenOpen("Pair");
  }

  // n data sets, each its own cell data file.
  void DataSetsFill(int n) {
    ControlFileRecord& c = screen_->Record();
    CellDataWriteRequest request = testruns::Request(false);
    for (int d = 0; d < n; ++d) {
      const std::string name = "cell" + std::to_string(d + 1) + ".abr";
      request.description = "Run " + std::to_string(d + 1);
      CellScanData2 run = testruns::SingleWavelengthRun();
      std::string error;
      ASSERT_TRUE(CellDataFileWrite(request, run, run, (dir_ / name).string(), error)) << error;
      c.cellFile[d].DirAndNameSet(dir_.path().string(), name);
      for (int k = 0; k < 2; ++k) {
        c.loadConcType[d][k] = 0;
        c.loadConcUnits[d][k] = 1;
        c.loadConc[d][k] = 1e-5 * (d + 1);
      }
    }
    c.numDataSets = n;
    c.molPar[0][0] = 50000.0;
    c.molPar[0][1] = 20000.0;
  }

  CFitAnalyzeDialog& Page() { return *screen_->AnalysisPage(); }
  QLineEdit* Edit(int id) { return Child<QLineEdit>(Page(), id); }
  void Press(QWidget* widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             QPoint at = QPoint(5, 5)) {
    QTest::mousePress(widget, button, modifiers, at);
    QTest::mouseRelease(widget, button, modifiers, at);
    Settle();
  }

};

TEST_F(FitAnalyzePageTest, MouseMarksFieldsAndLinksRuns) {
  DataSetsFill(4);
  screen_->ShowControlData();
  ControlFileRecord& c = screen_->Record();
  Page().show();
  Settle();

  // Right click holds a loading concentration; Shift + right click on a y offset gives log form.
  Press(Edit(kRowLoadConcEdit + 4 * 1 + 1), Qt::RightButton);
  EXPECT_TRUE(c.loadConcHeld[1][1]);
  Press(Edit(kRowYOffsetEdit + 2), Qt::RightButton, Qt::ShiftModifier);
  EXPECT_TRUE(c.yOffsetLog[2]);
  EXPECT_TRUE(Edit(kRowYOffsetEdit + 2)->font().italic());

  // The preprocessor's meniscus becomes fittable after Yes, with limits 5% of 5.9 cm wide.
  answerer_.nextMessageAnswer(PromptAnswer::Yes);
  Press(Edit(kRowMeniscusEdit), Qt::RightButton);
  ASSERT_FALSE(answerer_.messages().empty());
  EXPECT_EQ(answerer_.messages().back().text, "Do you want to allow fitting of meniscus in run 1?");
  EXPECT_TRUE(c.meniscusGiven[0]);
  EXPECT_FALSE(c.meniscusHeld[0]);
  EXPECT_FALSE(Edit(kRowMeniscusEdit)->isReadOnly());
  const double m = c.meniscus[0];
  EXPECT_NEAR(c.meniscusLo[0], m - m * 0.05 / 5.9, 1e-9);

  // Data sets 2 and 3 linked to 1; clicking 4 links it to 1 too, and the tip says so.
  c.masterCell[1] = c.masterCell[2] = 0;
  Press(Child<QLabel>(Page(), kRowNumber + 3), Qt::LeftButton);
  EXPECT_EQ(c.masterCell[3], 0);
  EXPECT_TRUE(Edit(kRowLoadConcEdit + 4 * 3)->isReadOnly());
  EXPECT_EQ(Page().TipText(kRowNumber + 1).substr(0, 40), "Runs 1 - 4 are all the same physical cel");
  EXPECT_EQ(Page().TipText(kRowFitFromEdit + 2), FitFromTip(3));
  // The range to fit is the cell data file's: its boxes take no typing.
  for (int id : {kRowFitFromEdit + 2, kRowFitToEdit + 2}) {
    EXPECT_TRUE(Edit(id)->isReadOnly()) << id;
    Press(Edit(id), Qt::RightButton);
    EXPECT_TRUE(Edit(id)->isReadOnly()) << id;
  }

  // The units square of B's header: mol/L to g/L keeps each amount.
  QWidget* header = Child<QWidget>(Page(), kLoadConcHeadingId + 1);
  Press(header, Qt::LeftButton, Qt::NoModifier, QPoint(header->width() - 3, header->height() - 3));
  EXPECT_EQ(c.loadConcUnits[0][1], 0);
  EXPECT_NEAR(c.loadConc[0][1], 1e-5 * 20000.0, 1e-9);
  EXPECT_EQ(Edit(kRowLoadConcEdit + 1)->text(), "0.2");
}

TEST_F(FitAnalyzePageTest, LimitsDialogEditsTheFocusedField) {
  DataSetsFill(2);
  screen_->ShowControlData();
  ControlFileRecord& c = screen_->Record();
  Page().show();
  Settle();
  bool shown = false;
  WhenShown<CLimitsDlg>([&](CLimitsDlg& dialog) {
    shown = true;
    EXPECT_EQ(dialog.captionText, "Load conc (mol/L) of component 1 in cell 2");
    dialog.minimumText = "1e-7";
    dialog.maximumText = "";
    dialog.QDialog::accept();
  });
  Press(Edit(kRowLoadConcEdit + 4), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_TRUE(shown);
  EXPECT_EQ(c.loadConcLo[1][0], 1e-7);
  EXPECT_EQ(c.loadConcHi[1][0], NO_VALUE);
}

TEST_F(FitAnalyzePageTest, BrowseAtThirtyTwoDataSetsIsRefused) {
  ControlFileRecord& c = screen_->Record();
  c.numDataSets = 32;
  const int beeps = SystemSoundCount(SystemSound::Beep);
  Page().OnBrowse();
  EXPECT_EQ(SystemSoundCount(SystemSound::Beep), beeps + 1);
  ASSERT_FALSE(answerer_.messages().empty());
  EXPECT_EQ(answerer_.messages().back().text,
            "You already have the maximum of 32 run files; you must delete one of them if you want select another");
  EXPECT_EQ(c.numDataSets, 32);
}

TEST_F(FitAnalyzePageTest, TwelveDataSetsScreenshot) {
  DataSetsFill(12);
  ControlFileRecord& c = screen_->Record();
  c.masterCell[1] = c.masterCell[2] = 0;
  c.masterCell[5] = 4;
  c.loadConcHeld[3][0] = true;
  c.loadConcLog[6][1] = true;
  c.loadConcFromFit[7][0] = true;
  c.yOffsetHeld[8] = true;
  screen_->ShowControlData();
  Page().RowState().listsFolder[9] = false;  // a browsed file
  Page().ColoursRefresh();
  Settle();
  Screenshot(*screen_, "fit_analyze_page_12_sets");
  // Scrolling down to the last rows and back keeps what was typed.
  Page().show();
  Edit(kRowLoadConcEdit + 4 * 9 + 1)->setText("0.75");
  Page().RowBar()->triggerAction(QAbstractSlider::SliderToMaximum);
  Settle();
  EXPECT_EQ(c.firstRow, 22);
  EXPECT_EQ(c.loadConc[9][1], 0.75);
  Page().RowBar()->triggerAction(QAbstractSlider::SliderToMinimum);
  Settle();
  EXPECT_EQ(Edit(kRowLoadConcEdit + 4 * 9 + 1)->text(), "0.75");

  // The focused box's data set keeps the focus when it moves up a row.
  screen_->activateWindow();
  QApplication::setActiveWindow(screen_.get());
  Edit(kRowMeniscusEdit + 2)->setFocus();  // data set 3's meniscus
  Settle();
  ASSERT_TRUE(Edit(kRowMeniscusEdit + 2)->hasFocus());
  Page().RowBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  Settle();
  EXPECT_EQ(c.firstRow, 1);
  EXPECT_TRUE(Edit(kRowMeniscusEdit + 1)->hasFocus());
}

}  // namespace
}  // namespace brunvel

namespace brunvel {
namespace {

TEST_F(FitAnalyzePageTest, DeleteKeyRemovesADataSet) {
  DataSetsFill(3);
  ControlFileRecord& c = screen_->Record();
  c.masterCell[1] = 0;
  screen_->ShowControlData();
  Page().show();
  Settle();
  QComboBox* box = Child<QComboBox>(Page(), kRowFileBox);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Delete);
  Settle();
  EXPECT_EQ(c.numDataSets, 2);
  EXPECT_EQ(c.cellFile[0].baseName, "cell2");
  EXPECT_EQ(c.masterCell[0], -1) << "the next data set heads the chain no more";
  EXPECT_EQ(Child<QLineEdit>(Page(), kRowDescriptionEdit)->text(), "Run 2");
  // A row without a file only beeps.
  const int beeps = SystemSoundCount(SystemSound::Beep);
  QComboBox* empty = Child<QComboBox>(Page(), kRowFileBox + 5);
  empty->setFocus();
  QTest::keyClick(empty, Qt::Key_Delete);
  EXPECT_EQ(SystemSoundCount(SystemSound::Beep), beeps + 1);
  EXPECT_EQ(c.numDataSets, 2);
}

}  // namespace
}  // namespace brunvel

namespace brunvel {
namespace {

TEST_F(FitAnalyzePageTest, BrowsedFileTakesTheNextDataSet) {
  DataSetsFill(1);
  screen_->ShowControlData();
  CellScanData2 run = testruns::SingleWavelengthRun();
  CellDataWriteRequest request = testruns::Request(false);
  std::string error;
  const std::filesystem::path other = dir_ / "elsewhere";
  std::filesystem::create_directories(other);
  ASSERT_TRUE(CellDataFileWrite(request, run, run, (other / "browsed.abr").string(), error)) << error;
  answerer_.nextFileAnswer((other / "browsed.abr").string());
  QTest::mouseClick(Child<QPushButton>(Page(), CFitAnalyzeDialog::kBrowseButton), Qt::LeftButton);
  ControlFileRecord& c = screen_->Record();
  EXPECT_EQ(c.numDataSets, 2);
  EXPECT_EQ(c.cellFile[1].baseName, "browsed");
  EXPECT_EQ(Child<QComboBox>(Page(), kRowFileBox + 1)->currentText(), "browsed.abr");
  EXPECT_FALSE(Page().RowState().listsFolder[1]);
  EXPECT_EQ(Page().DataFiles().ForDataSet(1).size(), 1u);
  EXPECT_EQ(Page().DataFiles().ForDataSet(0).size(), 0u);
  ASSERT_TRUE(c.cellRun[1]);
  EXPECT_EQ(c.scansToFit[1].bitCount, static_cast<int32_t>(c.cellRun[1]->scans.size()));
}

}  // namespace
}  // namespace brunvel

namespace brunvel {
namespace {

TEST_F(FitAnalyzePageTest, TypingIntoAChainHeadShowsInItsMembers) {
  DataSetsFill(3);
  ControlFileRecord& c = screen_->Record();
  c.masterCell[1] = c.masterCell[2] = 0;
  screen_->ShowControlData();
  Page().show();
  Settle();
  QLineEdit* head = Edit(kRowLoadConcEdit + 1);
  head->setFocus();
  head->selectAll();
  QTest::keyClicks(head, "0.5");
  Settle();
  EXPECT_EQ(Edit(kRowLoadConcEdit + 1 + 4)->text(), "0.5");
  EXPECT_EQ(Edit(kRowLoadConcEdit + 1 + 8)->text(), "0.5");
}

}  // namespace
}  // namespace brunvel
