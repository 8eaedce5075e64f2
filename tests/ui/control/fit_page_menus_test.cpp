// The pages' ways into the control screen's dialogs: the cell menu of an
// analysis row's file box (weights, synthetic boundary, extinction files,
// back to the preprocessor) and the simulation page's spectrum and noise
// buttons, driven by mouse and answered as a user would.
#include "ui/control/fit_params_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <functional>
#include <memory>

#include "config/preference_set.h"
#include "config/preference_table.h"
#include "files/cell_info.h"
#include "models/model_file.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/ui/control/control_screen_fixture.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "ui/control/ext_coeff_file_dlg.h"
#include "ui/control/fit_analyze_page.h"
#include "ui/control/fit_simulate_page.h"
#include "ui/control/synthetic_boundary_dlg.h"
#include "ui/control/weight_dlg.h"
#include "ui/framework/prompt_service.h"

namespace brunvel {
namespace {

using namespace testing;

// Acts on the next popup menu as soon as it is open; stops looking when it goes.
class PopupWatch {
 public:
  // Polls every 10 ms rather than waiting, because a menu runs its own event loop inside the press
  // that opens it: the test's next statement runs only once the menu is gone, so the watch must
  // exist before the press. The act has to close the menu or choose an entry, or that press does
  // not return.
  explicit PopupWatch(std::function<void(QMenu&)> act) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this, act] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        // Stopped before act runs, since choosing an entry can open a dialog with an event loop of
        // its own, and a tick in there could act a second time.
        timer_.stop();
        shown_ = true;
        act(*menu);
      }
    });
    timer_.start();
  }
  bool shown() const { return shown_; }

 private:
  QTimer timer_;
  bool shown_ = false;
};

// Chooses the menu's entry of a command, as Enter on the highlighted entry does.
void Choose(QMenu& menu, int command) {
  // Entries are found by object name, which is the command's number as text, so the search does
  // not depend on their wording or position.
  QAction* action = menu.findChild<QAction*>(QString::number(command));
  ASSERT_NE(action, nullptr);
  menu.setActiveAction(action);
  QTest::keyClick(&menu, Qt::Key_Return);
}

class FitPageMenusTest : public ControlScreenFixture {
 protected:
  // The models file is written before the screen opens, because ScreenOpen picks the model "Pair"
  // from it by name.
  void SetUp() override {
    ControlScreenFixture::SetUp();
    ModelsWrite({AssociationModelRecord("Pair")});
    screen_ = ScreenOpen("Pair");
  }

  // Data sets 1 and 2 with files; data set 2's run has scans 3 and 4.
  void TwoDataSets(uint8_t secondFlags) {
    ControlFileRecord& c = screen_->Record();
    c.numDataSets = 2;
    for (size_t d = 0; d < 2; ++d) {
      c.cellFile[d].directory = dir_.path().string();
      c.cellFile[d].baseName = "run" + std::to_string(d + 1);
      c.cellFile[d].extension = "abr";
    }
    auto run = std::make_shared<CellScanData2>();
    // Numbers 3 and 4 sit at positions 0 and 1, so a test can tell a scan's number from its place
    // in the run.
    for (int number : {3, 4}) run->ScanAppend().params.scanNum = number;
    run->cellInfo.flags = secondFlags;
    c.cellRun[1] = run;
    c.syntheticBoundary[1] = -1;
  }
  // Rows count from zero, so row 1 is data set 2. When the row has a menu, the press returns only
  // after that menu and whatever dialog it led to have closed, which lets tests check the record
  // straight afterwards.
  void RightPress(int row) {
    QComboBox* box = screen_->AnalysisPage()->FileCombo(row);
    QTest::mousePress(box, Qt::RightButton, {}, box->rect().center());
  }

};

TEST_F(FitPageMenusTest, CellMenuOffersItsCommandsOnlyOnARowWithAFile) {
  TwoDataSets(0);
  QStringList texts;
  bool extEnabled = true;
  {
    // Kept in its own block so that its timer is gone before row 1 is pressed; left running, it
    // could close that menu before the other watch reads it.
    PopupWatch empty([](QMenu& menu) { menu.close(); });
    RightPress(2);  // a menu shows inside the press, as row 1's does below
    EXPECT_FALSE(empty.shown()) << "a row without a file has no menu";
  }

  PopupWatch watch([&](QMenu& menu) {
    for (const QAction* action : menu.actions()) texts << action->text();
    extEnabled = menu.findChild<QAction*>(QString::number(CFitAnalyzeDialog::kExtCoeffFile))->isEnabled();
    menu.close();
  });
  RightPress(1);
  ASSERT_TRUE(watch.shown());
  EXPECT_EQ(texts, (QStringList{"Select scans to fit", "Weights for this cell", "Synthetic boundary...",
                                "Extinction coeff file", "Preprocess this cell"}));
  EXPECT_FALSE(extEnabled) << "single-wavelength data have no spectrum files";
}

TEST_F(FitPageMenusTest, WeightsAndSyntheticBoundaryEditThatRowsDataSet) {
  TwoDataSets(0);
  ControlFileRecord& c = screen_->Record();
  const int firstChoice = c.weighting[0].weightingChoice;
  // The dialog's answer is set up before the menu is opened: the press, the menu and the dialog
  // nest inside RightPress, and no line of the test runs between them.
  WhenShown<CWeightDlg>([](CWeightDlg& dialog) {
    Child<QRadioButton>(dialog, CWeightDlg::kStdDevRadio)->click();
    Child<QLineEdit>(dialog, CWeightDlg::kStdDevEdit)->setText("0.02");
    ClickOk(dialog);
  });
  PopupWatch weights([](QMenu& menu) { Choose(menu, CFitAnalyzeDialog::kWeights); });
  RightPress(1);
  EXPECT_EQ(c.weighting[1].weightingChoice, 3);
  EXPECT_EQ(c.weighting[1].stdDevUser, 0.02);
  EXPECT_EQ(c.weighting[0].weightingChoice, firstChoice) << "the other data set keeps its weights";

  WhenShown<CSyntheticBoundaryDlg>([](CSyntheticBoundaryDlg& dialog) {
    Child<QCheckBox>(dialog, CSyntheticBoundaryDlg::kSyntheticBoundaryCheck)->click();
    // The edit takes a scan number, while the record keeps the scan's position: in a run of scans
    // 3 and 4, typing 4 stores 1.
    Child<QLineEdit>(dialog, CSyntheticBoundaryDlg::kScanEdit)->setText("4");
    ClickOk(dialog);
  });
  PopupWatch boundary([](QMenu& menu) { Choose(menu, CFitAnalyzeDialog::kSyntheticBoundary); });
  RightPress(1);
  EXPECT_EQ(c.syntheticBoundary[1], 1) << "scan 4 is the run's second scan";
  EXPECT_EQ(c.syntheticBoundary[0], -1);
}

TEST_F(FitPageMenusTest, ExtinctionFilesOpenForAMultiWavelengthRowsDataSet) {
  TwoDataSets(kCellMultiWavelength);
  ControlFileRecord& c = screen_->Record();
  const std::string spectrum = (dir_ / "a.txt").string();
  std::ofstream(spectrum) << "250 0.5\n260 0.6\n";
  // The second index is the data set, so this is the first file of data set 2; the first data
  // set's path is left alone, and a dialog opened for the wrong one would not show this path.
  c.extCoeffPath[0][1] = spectrum;
  std::string pathShown;
  WhenShown<ExtinctionCoeffFileDlg>([&pathShown](ExtinctionCoeffFileDlg& dialog) {
    pathShown = Child<QLineEdit>(dialog, ExtinctionCoeffFileDlg::kFileEditFirst)->text().toStdString();
    ClickCancel(dialog);
  });
  PopupWatch watch([](QMenu& menu) {
    EXPECT_TRUE(menu.findChild<QAction*>(QString::number(CFitAnalyzeDialog::kExtCoeffFile))->isEnabled());
    Choose(menu, CFitAnalyzeDialog::kExtCoeffFile);
  });
  RightPress(1);
  EXPECT_EQ(pathShown, spectrum) << "the dialog shows the row's data set, not the first";
}

TEST_F(FitPageMenusTest, PreprocessThisCellLeavesForThePreprocessorUnlessTheUserStays) {
  TwoDataSets(0);
  answerer_.nextMessageAnswer(PromptAnswer::Cancel);
  PopupWatch stay([](QMenu& menu) { Choose(menu, CFitAnalyzeDialog::kPreprocess); });
  RightPress(1);
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_NE(answerer_.messages()[0].text.find("Do you want to save the changes"), std::string::npos);
  EXPECT_TRUE(screen_->isVisible()) << "Cancel keeps the screen";

  answerer_.nextMessageAnswer(PromptAnswer::No);
  // The watch named stay is still in scope, but its timer stopped when it acted, so only this one
  // sees the second menu.
  PopupWatch leave([](QMenu& menu) { Choose(menu, CFitAnalyzeDialog::kPreprocess); });
  RightPress(1);
  EXPECT_FALSE(screen_->isVisible());
  const ControlScreenOutcome outcome = screen_->Outcome();
  EXPECT_FALSE(outcome.accepted);
  EXPECT_EQ(outcome.exitAction, 2);
  EXPECT_EQ(outcome.cellDataFilePath, (dir_ / "run2.abr").string()) << "the row's file, not the first data set's";
}

class SimulationButtonsTest : public FitPageMenusTest {
 protected:
  // The base set-up has already opened the screen with "Pair"; switching it to simulation comes
  // next, and the page is fetched once the events of that switch have run.
  void SetUp() override {
    FitPageMenusTest::SetUp();
    Child<QRadioButton>(*screen_, CFitParamsDlg::kSimulateRadio)->click();
    Settle();
    page_ = screen_->SimulationPage();
  }
  // Borrowed from screen_, so it is valid only as long as that screen is.
  CFitSimulateDialog* page_ = nullptr;
};

TEST_F(SimulationButtonsTest, ExtinctionButtonWantsAMultiWavelengthFormatFirst) {
  auto* format = Child<QComboBox>(*page_, CFitSimulateDialog::kScanFormatCombo);
  format->setEnabled(true);
  // Enabled by hand, since click() on a disabled button does nothing and the test is about what
  // the handler does with the format.
  Child<QPushButton>(*page_, CFitSimulateDialog::kExtCoeffsButton)->setEnabled(true);
  format->setCurrentIndex(format->findData(0));
  Child<QPushButton>(*page_, CFitSimulateDialog::kExtCoeffsButton)->click();
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_EQ(answerer_.messages()[0].text,
            "You have to select a multi-wavelength format before you can specify the wavelengths.");

  format->setCurrentIndex(format->findData(3));
  bool shown = false;
  WhenShown<ExtinctionCoeffFileDlg>([&shown](ExtinctionCoeffFileDlg& dialog) {
    shown = Child<QLineEdit>(dialog, ExtinctionCoeffFileDlg::kFileEditFirst)->isVisible() && !dialog.noiseMode;
    ClickCancel(dialog);
  });
  Child<QPushButton>(*page_, CFitSimulateDialog::kExtCoeffsButton)->click();
  EXPECT_TRUE(shown);
  EXPECT_EQ(answerer_.messages().size(), 1u);
}

TEST_F(SimulationButtonsTest, NoiseSpectrumFileReplacesTheTypedNoiseUntilItIsCleared) {
  const std::string noiseFile = (dir_ / "noise.txt").string();
  std::ofstream(noiseFile) << "200 0.01\n";
  auto* noise = Child<QLineEdit>(*page_, CFitSimulateDialog::kNoiseEdit);
  auto* button = Child<QPushButton>(*page_, CFitSimulateDialog::kNoiseSpectrumButton);
  button->setEnabled(true);
  noise->setText("0.005");
  // Arms one dialog answer and must be called before each click. The path is captured by value
  // because the handler runs later, when this function's argument is gone.
  const auto answer = [](const std::string& path) {
    WhenShown<ExtinctionCoeffFileDlg>([path](ExtinctionCoeffFileDlg& dialog) {
      EXPECT_TRUE(dialog.noiseMode);
      Child<QLineEdit>(dialog, ExtinctionCoeffFileDlg::kFileEditFirst)->setText(QString::fromStdString(path));
      ClickOk(dialog);
    });
  };
  answer(noiseFile);
  button->click();
  EXPECT_EQ(screen_->Record().noiseSpectrumPath, noiseFile);
  EXPECT_EQ(noise->text(), "FILE");
  EXPECT_FALSE(noise->isEnabled());

  // Were the box's text saved again here, "FILE" would replace the kept 0.005, and clearing the
  // file below could not bring the number back.
  answer(noiseFile);
  button->click();
  EXPECT_EQ(noise->text(), "FILE") << "a second file keeps the typed value saved";

  answer("");
  button->click();
  EXPECT_EQ(screen_->Record().noiseSpectrumPath, "");
  EXPECT_EQ(noise->text(), "0.005");
  EXPECT_TRUE(noise->isEnabled());

  // A record that names a noise file (as one read from a control file) shows "FILE" too.
  screen_->Record().noiseSpectrumPath = noiseFile;
  // Differs from the 0.005 typed earlier, so the text shown after the file is cleared must come
  // from the record and not from the saved box text.
  screen_->Record().simSettings.noiseStdDev = 0.002;
  screen_->ShowControlData();
  EXPECT_EQ(noise->text(), "FILE");
  EXPECT_FALSE(noise->isEnabled());
  screen_->Record().noiseSpectrumPath.clear();
  screen_->ShowControlData();
  EXPECT_EQ(noise->text(), "0.002");
  EXPECT_TRUE(noise->isEnabled());
}

}  // namespace
}  // namespace brunvel
