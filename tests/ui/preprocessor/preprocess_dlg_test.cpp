// The preprocessor screen offscreen: a set chosen in its centrifuge list, a
// cell data file read on a worker, the run type, a store through the name
// dialog, and OK, Cancel and Exit with and without changes.
#include "ui/preprocessor/preprocess_dlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <fstream>

#include "files/cell_data_file_reader.h"
#include "platform/app_profile.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/session_log_capture.h"
#include "tests/support/temp_dir.h"
#include "ui/framework/private_message.h"
#include "ui/framework/prompt_service.h"
#include "ui/framework/system_sound.h"
#include "ui/preprocessor/cell_filename_dlg.h"

namespace brunvel {
namespace {

using namespace testing;

// Takes the preprocessor screen from choosing a scan set to closing it, on small scan files
// written here: a signal of zero for 20 points, then a rise towards the given height. The fixture
// writes five of them, and tests load them through the centrifuge list, through Browse, or through
// an engine without a window that stores a run file first. Reading and plotting go on after the
// call that starts them, so tests let events run with SettleUntil before they look. They then
// compare the engine, the controls and the messages kept by the scripted answerer.
void WriteScan(const std::filesystem::path& path, int seconds, double height) {
  std::ofstream out(path, std::ios::binary);
  out << "Lysozyme\r\nR 1 20.0 50000 " << seconds << " 1.0E+09 280 1\r\n";
  // Radii run from 6.00 to 6.59. At i = 20 the exponential is 1 and the signal still 0, so the
  // curve has no step; at i = 25 it has reached about 63% of the height.
  for (int i = 0; i < 60; ++i)
    out << 6.0 + 0.01 * i << " " << height * (i < 20 ? 0.0 : 1.0 - std::exp(-(i - 20) / 5.0)) << " 0.01\r\n";
}

// Gives each test a fresh folder of scans, a profile inside it and a scripted answerer, so that
// neither stored files nor asked questions carry over to another test.
class PreprocessDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PromptService::SetAnswerer(&answerer_);
    // Writes 00001.RA1 to 00005.RA1 at 300 to 1500 seconds with heights 0.2 to 1.0. The fixed
    // "0000" gives five-digit names only while n is a single digit.
    for (int n = 1; n <= 5; ++n) WriteScan(dir_ / ("0000" + std::to_string(n) + ".RA1"), 300 * n, 0.2 * n);
  }
  void TearDown() override { PromptService::SetAnswerer(nullptr); }

  // Puts the set into list 1021 and chooses it there.
  void ChooseSet(CPreprocessDlg& dialog) {
    // The record names the first file and the range 1 to 5; the engine finds the other scans of
    // the set from these.
    auto record = std::make_shared<CFileInfo>();
    record->DirAndNameSet(dir_.path().string(), "00001.RA1");
    record->TypeSet(kSourceCentNormal);
    record->ScanRangeSet(1, 5);
    RunFileChoice list;
    list.entries.push_back({"00001-00005", record});
    list.selected = 0;
    // The list must be in place before OnCentDataSelected, which acts on the entry selected in it.
    dialog.ScanSetListSet(list);
    dialog.OnCentDataSelected();
    SettleUntil([&] { return !dialog.PlotRunning(); });
  }

  // The folder comes first because the profile's path is made from it, and answerer_ comes before
  // corePrompt_, which refers to it.
  TempDir dir_;
  AppProfile profile_{(dir_ / "Brunvel.ini").string()};
  ScriptedAnswerer answerer_;
  ScopedCorePrompt corePrompt_{answerer_};
};

TEST_F(PreprocessDlgTest, SetChosenPlottedTypedAndStoredThroughTheNameDialog) {
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_);
  dialog.resize(900, 700);
  dialog.show();
  EXPECT_NE(Child<QMenuBar>(dialog, 131), nullptr);
  ChooseSet(dialog);
  ASSERT_NE(dialog.Engine().CurrentRun(), nullptr);
  EXPECT_EQ(dialog.Engine().CurrentRun()->ScanCount(), 5);
  // One scan is drawn per posted message.
  SettleUntil([&] { return dialog.ScansPlotted() == 5; });
  EXPECT_EQ(dialog.ScansPlotted(), 5);
  EXPECT_EQ(Child<QLineEdit>(dialog, CPreprocessDlg::kDescriptionEdit)->text(), "Lysozyme");
  Screenshot(dialog, "preprocess_dlg_plotted_run");

  // Storing before the run type is chosen is refused.
  Child<QPushButton>(dialog, CPreprocessDlg::kWriteButton)->click();
  EXPECT_EQ(answerer_.messages().back().text,
            "You must choose the type of run (sedimentation velocity/equilibrium)");

  // Clicking the radio button sets runTypeChosen, the condition the refused store was lacking.
  Child<QRadioButton>(dialog, CPreprocessDlg::kVelocityRadio)->click();
  EXPECT_TRUE(dialog.Engine().runTypeChosen);
  // Registered before the Write click, since the name dialog comes up while that click is being
  // handled.
  WhenShown<CCellFilenameDlg>([](CCellFilenameDlg& names) {
    names.findChild<QLineEdit*>(QString::number(CCellFilenameDlg::kSuffixEdit))->setText("lysozyme");
    Screenshot(names, "cell_filename_dlg");
    ClickOk(names);
  });
  Child<QPushButton>(dialog, CPreprocessDlg::kWriteButton)->click();
  int stored = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    const std::string name = entry.path().filename().string();
    // "_lysozyme.abr" takes 13 of the 21 characters, which leaves 8 for the date in front.
    if (name.size() == 21 && name.ends_with("_lysozyme.abr")) ++stored;  // the run date, then the suffix
  }
  EXPECT_EQ(stored, 1);
  // The store also puts the new file into the cell data list as its current entry.
  const std::string listed = Child<QComboBox>(dialog, CPreprocessDlg::kCellDataCombo)->currentText().toStdString();
  EXPECT_NE(listed.find("lysozyme"), std::string::npos) << listed;
  // The store clears the change bits, which is what lets accept() close without storing again.
  EXPECT_EQ(dialog.Engine().changes, 0u);

  // Nothing changed since: OK closes at once.
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PreprocessDlgTest, BrowsePickOfScanFilesIsReadAsANamedSet) {
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_);
  dialog.show();
  // Queued before the click: the answerer returns these three paths in place of a file picker.
  answerer_.nextFilesAnswer(std::vector<std::string>{(dir_ / "00002.RA1").string(), (dir_ / "00003.RA1").string(),
                                                     (dir_ / "00004.RA1").string()});
  Child<QPushButton>(dialog, CPreprocessDlg::kCentrifugeBrowseButton)->click();
  SettleUntil([&] { return dialog.Engine().CurrentRun() != nullptr; });
  ASSERT_NE(dialog.Engine().CurrentRun(), nullptr);
  EXPECT_EQ(dialog.Engine().CurrentRun()->ScanCount(), 3);
  // A scan keeps the number from its file name, so index 0 is scan 2 here, and the current set
  // spans 2 to 4.
  EXPECT_EQ(dialog.Engine().CurrentRun()->ScanNumber(0), 2);
  EXPECT_EQ(dialog.Engine().currentSet.firstScan, 2);
  EXPECT_EQ(dialog.Engine().currentSet.lastScan, 4);
}

// A Browse given up leaves the scans read, and the list they were chosen
// from, as they were: the run type chosen next keeps that set in sight.
TEST_F(PreprocessDlgTest, ABrowseCancelledKeepsTheScanSetListedThroughTheRunType) {
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_);
  dialog.show();
  answerer_.nextFilesAnswer(std::vector<std::string>{(dir_ / "00002.RA1").string(), (dir_ / "00003.RA1").string()});
  auto* browse = Child<QPushButton>(dialog, CPreprocessDlg::kCentrifugeBrowseButton);
  browse->click();
  SettleUntil([&] { return dialog.Engine().CurrentRun() != nullptr; });
  ASSERT_NE(dialog.Engine().CurrentRun(), nullptr);
  auto* centrifuge = Child<QComboBox>(dialog, CPreprocessDlg::kCentrifugeCombo);
  const QString listed = centrifuge->currentText();

  // No value stands for a picker that was cancelled.
  answerer_.nextFilesAnswer(std::nullopt);
  browse->click();
  Child<QRadioButton>(dialog, CPreprocessDlg::kVelocityRadio)->click();
  // Exactly one entry: choosing the run type has neither emptied the list nor added the set a
  // second time. The assertion stops the test before an empty list is looked into.
  ASSERT_EQ(centrifuge->count(), 1);
  EXPECT_EQ(centrifuge->currentIndex(), 0);
  EXPECT_EQ(centrifuge->currentText(), listed);
  EXPECT_EQ(dialog.Engine().CurrentRun()->ScanCount(), 2);
}

TEST_F(PreprocessDlgTest, ResizingTheScreenIsNotedInTheSessionLog) {
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_);
  dialog.show();
  // Built from the present size, so the resize is a real change whatever size the screen opened
  // with.
  const QSize larger = dialog.size() + QSize(100, 50);
  // Created after show() and right before the resize, to gather the lines that the resize brings.
  SessionLogCapture log;
  dialog.resize(larger);
  SettleUntil([&] { return dialog.size() == larger; });
  const std::vector<std::string> lines = log.Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Preprocessor Size"), lines.end());
}

TEST_F(PreprocessDlgTest, OkWithChangesStoresWithoutAskingAndStaysWhenTheNameIsCancelled) {
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_);
  dialog.show();
  ChooseSet(dialog);
  Child<QRadioButton>(dialog, CPreprocessDlg::kVelocityRadio)->click();
  Child<QLineEdit>(dialog, CPreprocessDlg::kDescriptionEdit)->setText("Lysozyme, cell 3");
  // Taken before the first accept(), so that the later comparison covers both the cancelled and
  // the completed store.
  const size_t asked = answerer_.messages().size();
  WhenShown<CCellFilenameDlg>([](CCellFilenameDlg& names) { ClickCancel(names); });
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());  // the store was cancelled: the dialog stays with its changes
  // The change bit outlives the cancelled store, so the second accept() tries to store again and
  // asks for the name once more.
  EXPECT_NE(dialog.Engine().changes & kChangeDescription, 0u);
  WhenShown<CCellFilenameDlg>([](CCellFilenameDlg& names) {
    names.findChild<QLineEdit*>(QString::number(CCellFilenameDlg::kSuffixEdit))->setText("cell3");
    ClickOk(names);
  });
  dialog.accept();
  EXPECT_EQ(answerer_.messages().size(), asked);  // no question on OK
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
}

// A stored run whose plot scale its boxes show in fewer digits than it holds
// (a signal just above 1, another near -0.1): opened and closed, stored and
// followed by the next run, nothing was changed and nothing is asked.
TEST_F(PreprocessDlgTest, ARunOpenedStoredAndLeftAsksNothingOfAPlotScaleNobodyChanged) {
  // Two stored runs, so that moving from one to the other is tried as well as closing the screen.
  const std::string first = (dir_ / "first.abr").string(), second = (dir_ / "second.abr").string();
  for (const std::string& path : {first, second}) {
    PreprocessorEngine engine{PreprocessorSettings{}};
    CFileInfo set;
    set.DirAndNameSet(dir_.path().string(), "00001.RA1");
    set.TypeSet(kSourceCentNormal);
    set.ScanRangeSet(1, 5);
    ASSERT_EQ(engine.CentDataSelect(&set, "00001-00005", 0), 0);
    // False is the velocity run: a later test passes true and finds the equilibrium button
    // checked.
    ASSERT_TRUE(engine.RunTypeSet(false));
    // The last limit, 1.0000046, appears in its box as "1". Taking the box's text back as the
    // value would differ from the stored number, and that difference must not count as a change by
    // the user.
    engine.plotRanges = {5.95f, 6.6f, -0.104567891f, 1.0000046f};
    std::string stored = path;
    ASSERT_TRUE(engine.RunFileStore(stored, false, false));
  }
  const auto open = [&](CPreprocessDlg& dialog, const std::string& path) {
    CFileInfo file;
    file.PathSplit(path);
    file.TypeSet(kSourceRun);
    dialog.CellFilePreset(file);
    // Both conditions are needed, as the plot follows the read: a check on the plot alone could be
    // met before the file is in.
    SettleUntil([&] { return !dialog.ReadUnderWay() && !dialog.PlotRunning(); });
  };
  {
    CPreprocessDlg dialog(PreprocessorSettings{}, &profile_);
    dialog.show();
    open(dialog, first);
    // Limits count from kPlotLimitFirst, so + 3 is the fourth, the 1.0000046 stored above. This
    // confirms that the box really shows fewer digits than the run holds.
    EXPECT_EQ(Child<QLineEdit>(dialog, CPreprocessDlg::kPlotLimitFirst + 3)->text(), "1");
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible()) << "closed without a question";
  }
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_);
  dialog.show();
  open(dialog, first);
  Child<QPushButton>(dialog, CPreprocessDlg::kWriteButton)->click();
  // The stored file's folder is listed again; the user chooses the next run there.
  auto* list = Child<QComboBox>(dialog, CPreprocessDlg::kCellDataCombo);
  ASSERT_GE(list->findText("second.abr"), 0);
  // Setting the index from code does not emit the combo box's activated signal, which a user's
  // choice would, so the test starts the read itself on the next line.
  list->setCurrentIndex(list->findText("second.abr"));
  dialog.CellDataReadStart();
  SettleUntil([&] { return !dialog.ReadUnderWay() && !dialog.PlotRunning(); });
  // Shows that the second run was really read; otherwise the close below would only repeat the
  // case of the first.
  EXPECT_EQ(dialog.Engine().currentSet.ScanFilePath(0), second);
  dialog.reject();
  EXPECT_FALSE(dialog.isVisible());
  // The streamed text is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(answerer_.messages().empty()) << answerer_.messages().front().text;
}

TEST_F(PreprocessDlgTest, CancelAndExitAskWithChangesAndStayOnCancel) {
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_);
  dialog.show();
  ChooseSet(dialog);
  Child<QRadioButton>(dialog, CPreprocessDlg::kEquilibriumRadio)->click();
  // The question lists the description before the run type although it is changed after it, so the
  // wording does not follow the order of the edits.
  Child<QLineEdit>(dialog, CPreprocessDlg::kDescriptionEdit)->setText("Lysozyme, cell 1");

  // Answers are queued ahead of the call that asks. Cancel must keep the screen open, with its
  // changes still there for the Exit command below.
  answerer_.nextMessageAnswer(PromptAnswer::Cancel);
  dialog.reject();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(answerer_.messages().back().text,
            "Description was changed.\nRun type was changed.\n\nDo you want to write out the data you just processed "
            "before exiting?");

  // No leaves without writing, so the Exit command closes the screen and the result is Rejected.
  // The action is found by its object name, the command number in decimal.
  answerer_.nextMessageAnswer(PromptAnswer::No);
  QAction* exit = dialog.findChild<QAction*>("32804");
  ASSERT_NE(exit, nullptr);
  exit->trigger();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(PreprocessDlgTest, EmptyChoiceSoundsAndCellDataFileIsReadOnAWorker) {
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_);
  dialog.show();
  // The count may already hold sounds from before, so the test compares against this start and
  // expects exactly one more.
  const int sounds = SystemSoundCount(SystemSound::Question);
  RunFileChoice empty;
  // An entry without a record is only a line of text; choosing it sounds and leaves the engine
  // without a run.
  empty.entries.push_back({"(no files found)", nullptr});
  empty.selected = 0;
  dialog.ScanSetListSet(empty);
  dialog.OnCentDataSelected();
  EXPECT_EQ(SystemSoundCount(SystemSound::Question), sounds + 1);
  EXPECT_EQ(dialog.Engine().CurrentRun(), nullptr);

  // Store a run windowless, then read it through the screen.
  {
    PreprocessorEngine engine{PreprocessorSettings{}};
    CFileInfo set;
    set.DirAndNameSet(dir_.path().string(), "00001.RA1");
    set.TypeSet(kSourceCentNormal);
    set.ScanRangeSet(1, 5);
    ASSERT_EQ(engine.CentDataSelect(&set, "00001-00005", 0), 0);
    // True makes it an equilibrium run, which the screen must show by its radio button after
    // reading the file.
    engine.RunTypeSet(true);
    std::string path = (dir_ / "eq.abr").string();
    ASSERT_TRUE(engine.RunFileStore(path, false, false));
  }
  CFileInfo file;
  file.DirAndNameSet(dir_.path().string(), "eq.abr");
  dialog.CellFilePreset(file);
  // The read is still going on when CellFilePreset returns; a file read inside the call would fail
  // here.
  EXPECT_TRUE(dialog.ReadUnderWay());
  SettleUntil([&] { return !dialog.ReadUnderWay(); });
  // Stops the test if the wait ended without the read being finished, before the run is looked at.
  ASSERT_FALSE(dialog.ReadUnderWay());
  ASSERT_NE(dialog.Engine().CurrentRun(), nullptr);
  EXPECT_EQ(dialog.Engine().CurrentRun()->ScanCount(), 5);
  EXPECT_TRUE(Child<QRadioButton>(dialog, CPreprocessDlg::kEquilibriumRadio)->isChecked());
  // The default asked for is 0, so -1 can only come from a value the screen stored in the profile.
  EXPECT_EQ(profile_.ProfileIntGet("Preprocessor", "Centrifuge", 0), -1);
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PreprocessDlgTest, DeconvolutionOutputWrittenListsTheExperimentsFilesAnew) {
  PreprocessDlgSettings screen;
  // The pattern admits names ending in .abr in either case.
  screen.cellDataFilter = RunFileFilter(2, std::regex("\\.abr$", std::regex::icase));
  CPreprocessDlg dialog(PreprocessorSettings{}, &profile_, nullptr, screen);
  dialog.show();
  dialog.Engine().experimentFolder = dir_.path().string();
  dialog.ExperimentFilesList(dialog.Engine().experimentFolder);
  auto* cellFiles = Child<QComboBox>(dialog, CPreprocessDlg::kCellDataCombo);
  // The starting point: the name is missing now, so finding it later means that the folder was
  // listed again.
  EXPECT_EQ(cellFiles->findText("species1", Qt::MatchContains), -1);
  // One byte is enough, because the file only has to be listed by name, not read.
  std::ofstream(dir_ / "species1.abr", std::ios::binary) << "x";
  // The message is posted, so the new listing happens once events are handled; the test does not
  // ask for it directly.
  PostPrivateMessage(&dialog, kPreprocessorDeconvolutionDone);
  SettleUntil([&] { return cellFiles->findText("species1", Qt::MatchContains) != -1; });
  EXPECT_NE(cellFiles->findText("species1", Qt::MatchContains), -1);
}

}  // namespace
}  // namespace brunvel
