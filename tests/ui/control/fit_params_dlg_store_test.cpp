// Leaving the control screen offscreen: "Store control file only" and its
// balloon, Cancel's question and a store that fails, a stored file loaded
// again whose unchanged scan choice asks nothing on leaving, Enter in the name box,
// the file-name table's limit, and the whole road of a fit: two runs and a
// model, stored only, closed, reopened with "Last", stored and started, then
// the best values of a minimum file loaded with "B".
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

#include "config/preference_set.h"
#include "files/cell_data_file_writer.h"
#include "files/recent_file_list.h"
#include "screens/control/last_control_file.h"
#include "tests/support/files/cell_data_file_test_runs.h"
#include "tests/support/files/control_file_history.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/control/control_screen_fixture.h"
#include "ui/controls/balloon_help.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/framework/prompt_service.h"
#include "ui/framework/system_sound.h"
#include "ui/preprocessor/file_select_dlg.h"
#include "ui/preprocessor/scan_select_dlg.h"
#include "util/script_playback.h"
#include "util/session_files.h"

namespace brunvel {
namespace {

using namespace testing;

class FitParamsStoreTest : public ControlScreenFixture {
 protected:
  void SetUp() override {
    ControlScreenFixture::SetUp();
    thePreferences.actualPathData = (dir_ / "data").string();
    savedDataDir_ = std::exchange(CurrentDataDir, thePreferences.actualPathData);
    std::filesystem::create_directories(dir_ / "data" / "exp");
    ModelRecord model = DimerModelRecord("Dimer");
    model.speciesNames[0] = "A", model.speciesNames[1] = "A2";
    // A valid velocity table: M, s, density increment and extinction coefficient.
    ModelParamTable& table = model.velocityParams;
    table.analysis = 'V';
    table.paramCount = 4;
    table.types = {4, 30, 15, 6};
    table.names = {"Molar mass", "Sed coeff", "Dens incr", "Ext coeff"};
    table.symbols = {"M", "s", "di", "e"};
    for (int p = 0; p < 4; ++p) table.scales[p] = 1.0;
    ModelsWrite({model});
  }

  void TearDown() override {
    CurrentDataDir = savedDataDir_;
    ControlScreenFixture::TearDown();
  }

  static std::unique_ptr<CFitParamsDlg> Open() { return ScreenShow(); }
  static void Choose(CFitParamsDlg& screen) { ModelChoose(screen, "Dimer"); }
  static void NameType(CFitParamsDlg& screen, const std::string& text) {
    Child<QLineEdit>(screen, CFitParamsDlg::kControlFileNameEdit)->setText(QString::fromStdString(text));
  }
  static void Click(CFitParamsDlg& screen, int id) {
    QTest::mouseClick(Child<QPushButton>(screen, id), Qt::LeftButton);
  }
  std::string ExpPath(const std::string& name) const { return (dir_ / "data" / "exp" / name).string(); }
  // The model chosen and one data set, run1.abr of the experiment folder, at
  // a loading of 0.4; the caller shows the data once it has added its own.
  void OneRunChoose(CFitParamsDlg& screen) {
    RunWrite("run1.abr");
    Choose(screen);
    ControlFileRecord& c = screen.Record();
    c.numDataSets = 1;
    c.cellFile[0].PathSplit(ExpPath("run1.abr"));
    c.cellFile[0].TypeSet(8);
    c.loadConc[0][0] = 0.4;
  }
  // A velocity run stored as a cell data file of the experiment folder.
  void RunWrite(const std::string& name) {
    CellScanData2 run = testruns::SingleWavelengthRun();
    CellDataWriteRequest request = testruns::Request(false);
    request.description = name;
    std::string error;
    ASSERT_TRUE(CellDataFileWrite(request, run, run, ExpPath(name), error)) << error;
  }
  // Set up: the model, two runs of the experiment folder (the second linked
  // to the first), fitted values with their limits, then "Store control file
  // only" under path and Cancel.
  void FitSetUpStore(CFitParamsDlg& first, const std::string& path) {
    RunWrite("run1.abr");
    RunWrite("run2.abr");
    Choose(first);
    ControlFileRecord& c = first.Record();
    c.numDataSets = 2;
    for (int d = 0; d < 2; ++d) {
      c.cellFile[d].PathSplit(ExpPath("run" + std::to_string(d + 1) + ".abr"));
      c.cellFile[d].TypeSet(8);
    }
    c.masterCell[1] = 0;
    c.Keq[0] = 2e4, c.KeqLo[0] = 10, c.KeqHi[0] = 1e8, c.KeqHeld[0] = false, c.KeqLog[0] = true;
    c.molPar[0][0] = 30000, c.molParLo[0][0] = 1000, c.molParHi[0][0] = 1e6, c.molParHeld[0][0] = false;
    c.molPar[1][0] = 3e-13, c.molPar[0][1] = 60000, c.molPar[1][1] = 4.5e-13;
    for (int s = 0; s < 2; ++s) {
      c.molPar[2][s] = 0.27, c.molPar[3][s] = 1.0;
      c.molParCell[s].fill(1.0);
    }
    c.scansToFit[0] = c.scansToFit[1] = ControlBitSet{{0x1Fu}, 5};  // every scan of the runs
    for (int d = 0; d < 2; ++d) c.loadConc[d][0] = 0.4;
    c.ptsMenToBase = 800;
    first.ShowControlData();
    NameType(first, path);
    Click(first, CFitParamsDlg::kStoreOnlyButton);
    Settle();
    ASSERT_TRUE(std::filesystem::exists(path)) << LastText();
    EXPECT_TRUE(first.Balloon()->isVisible());
    Click(first, 2);
    ASSERT_FALSE(first.isVisible()) << LastText();
  }

  std::string LastText() const {
    const auto messages = answerer_.messages();
    return messages.empty() ? std::string() : messages.back().text;
  }

  ScopedControlFileHistory history_{dir_.path()};
  std::string savedDataDir_;
};

TEST_F(FitParamsStoreTest, StoreOnlyConfirmsInTheBalloonAndLeavingAsksNothing) {
  auto screen = Open();
  Choose(*screen);
  NameType(*screen, ExpPath("only.abc"));
  Click(*screen, CFitParamsDlg::kStoreOnlyButton);
  Settle();
  ASSERT_TRUE(std::filesystem::exists(ExpPath("only.abc"))) << LastText();
  CBalloonHelp* balloon = screen->Balloon();
  ASSERT_NE(balloon, nullptr);
  EXPECT_TRUE(balloon->isVisible());
  EXPECT_EQ(balloon->Title(), "Control file stored");
  EXPECT_EQ(balloon->Text().toStdString(), ExpPath("only.abc"));
  EXPECT_EQ(balloon->Timeout(), 5000);
  const QPoint corner = Child<QPushButton>(*screen, CFitParamsDlg::kStoreOnlyButton)->mapTo(screen.get(), QPoint(0, 0));
  EXPECT_EQ(balloon->pos() + balloon->PointerTip(), corner) << "the pointer's tip on the button's corner";
  EXPECT_TRUE(screen->isVisible()) << "storing only stays on the screen";
  Screenshot(*screen, "fit_params_store_balloon");

  const size_t before = answerer_.messages().size();
  Click(*screen, 2);
  EXPECT_FALSE(screen->isVisible());
  EXPECT_EQ(answerer_.messages().size(), before) << "nothing changed since the store";
  EXPECT_EQ(screen->Outcome().exitAction, 0);
}

// What the screen says when a store or a command cannot go on, from what the
// user typed and clicked.
TEST_F(FitParamsStoreTest, RefusalsNameTheirCauseInTheScreensMessages) {
  struct Case {
    const char* what;
    std::function<void(CFitParamsDlg&)> act;
    std::string message;
  };
  const Case cases[] = {
      // The model names no reaction, so the row label names it.
      {"Keq typed above its limit",
       [](CFitParamsDlg& screen) {
         Child<QLineEdit>(screen, CFitParamsDlg::kKeqEditFirst)->setText("1e21");
         Click(screen, CFitParamsDlg::kStoreOnlyButton);
       },
       "The equilibrium constant for the reaction Reaction 1 must be in the range 0 - 1e+20"},
      {"best values of a control file that was never fitted",
       [this](CFitParamsDlg& screen) {
         NameType(screen, ExpPath("unfitted.abc"));
         Click(screen, CFitParamsDlg::kStoreOnlyButton);
         Settle();
         ASSERT_TRUE(std::filesystem::exists(ExpPath("unfitted.abc"))) << LastText();
         Click(screen, CFitParamsDlg::kBestFitButton);
       },
       "No best-fit information is available for the control file\nunfitted.abc.\n\nTo have a fit store the best-fit "
       "parameters,\n   - click Output files... on the control screen,\n   - select the Minima tab,\n   - check "
       "\"Produce concentration files at minima\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto screen = Open();
    Choose(*screen);
    NameType(*screen, ExpPath("refused.abc"));
    c.act(*screen);
    Settle();
    EXPECT_EQ(LastText(), c.message);
    screen->done(QDialog::Rejected);
  }
}

TEST_F(FitParamsStoreTest, AStoredFileLoadedAgainAndLeftAsksNothing) {
  const std::string path = ExpPath("loaded.abc");
  auto first = Open();
  OneRunChoose(*first);
  first->Record().scansToFit[0] = ControlBitSet{{0x1Bu}, 5};  // scan 2 is the run's bad scan
  first->ShowControlData();
  NameType(*first, path);
  Click(*first, CFitParamsDlg::kStoreOnlyButton);
  Settle();
  ASSERT_TRUE(std::filesystem::exists(path)) << LastText();

  // The file holds six flags a character; the run rebuilds the selection over
  // its own five scans when the unchanged choice is confirmed.
  auto again = Open();
  ASSERT_TRUE(again->ControlFileChoose(path, true)) << LastText();
  Settle();
  ASSERT_EQ(again->Record().scansToFit[0].bitCount, 6);
  thePreferences.scanSelectChoice = 1;
  bool confirmed = false;
  WhenShown<CScanSelectDlg>([&](CScanSelectDlg& dialog) {
    confirmed = true;
    dialog.accept();
  });
  again->ScanSelectMenu(0);
  EXPECT_TRUE(confirmed);
  EXPECT_EQ(again->Record().scansToFit[0].words.at(0), 0x1Bu);
  const size_t before = answerer_.messages().size();
  Click(*again, 2);
  EXPECT_FALSE(again->isVisible());
  EXPECT_EQ(answerer_.messages().size(), before) << LastText();
}

// A loaded file's box shows its path below the data folder; a whole path typed
// over it is taken as it stands, not put below the data folder again.
TEST_F(FitParamsStoreTest, AWholePathTypedOverALoadedFilesNameIsStoredWhereItSays) {
  auto first = Open();
  OneRunChoose(*first);
  first->ShowControlData();
  NameType(*first, ExpPath("loaded.abc"));
  Click(*first, CFitParamsDlg::kStoreOnlyButton);
  Settle();
  ASSERT_TRUE(std::filesystem::exists(ExpPath("loaded.abc"))) << LastText();

  auto again = Open();
  ASSERT_TRUE(again->ControlFileChoose(ExpPath("loaded.abc"), true)) << LastText();
  Settle();
  ASSERT_EQ(Child<QLineEdit>(*again, CFitParamsDlg::kControlFileNameEdit)->text().toStdString(), "exp/loaded.abc");
  NameType(*again, ExpPath("copy.abc"));
  Click(*again, CFitParamsDlg::kStoreOnlyButton);
  Settle();
  EXPECT_TRUE(std::filesystem::exists(ExpPath("copy.abc"))) << LastText();
}

// The hint of the scan dialog that data set 1's scan menu opens; the dialog
// is closed unchanged.
template <typename Dialog>
std::string ScanDialogHint(CFitParamsDlg& screen) {
  std::string shown;
  WhenShown<Dialog>([&shown](Dialog& dialog) {
    shown = Child<QLabel>(dialog, Dialog::kInstructionsLabel)->text().toStdString();
    dialog.reject();
  });
  screen.ScanSelectMenu(0);
  return shown;
}

// The scan dialog the user's preference chooses tells, in its own form of the
// hint, that bad marks made here are not stored.
TEST_F(FitParamsStoreTest, TheScanDialogsHintSaysBadMarksAreNotStored) {
  RunWrite("run1.abr");
  const std::string path = ExpPath("hint.abc");
  auto first = Open();
  Choose(*first);
  ControlFileRecord& c = first->Record();
  c.numDataSets = 1;
  c.cellFile[0].PathSplit(ExpPath("run1.abr"));
  c.cellFile[0].TypeSet(8);
  c.loadConc[0][0] = 0.4;
  first->ShowControlData();
  NameType(*first, path);
  Click(*first, CFitParamsDlg::kStoreOnlyButton);
  Settle();
  ASSERT_TRUE(std::filesystem::exists(path)) << LastText();
  auto screen = Open();
  ASSERT_TRUE(screen->ControlFileChoose(path, true)) << LastText();
  Settle();

  const std::string notStored =
      "\nBad scan marks will NOT be stored in cell data file; use Preprocessor to permanently mark a scan bad.";
  struct Case {
    int scanSelectChoice;
    std::string (*hintShown)(CFitParamsDlg&);
    std::string hint;
  };
  const Case cases[] = {
      {1, &ScanDialogHint<CScanSelectDlg>,
       "Right-click on a scan to mark it bad, or to change it from bad to good." + notStored},
      // The check boxes put their own first sentence in place of the "^".
      {0, &ScanDialogHint<CFileSelectDlg>,
       "Right-click on a data scan to mark it bad, or to change it from bad to good." + notStored},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.scanSelectChoice);
    thePreferences.scanSelectChoice = row.scanSelectChoice;
    EXPECT_EQ(row.hintShown(*screen), row.hint);
  }
}

TEST_F(FitParamsStoreTest, CancelAsksAboutChangesAndAFailedStoreKeepsTheScreenOpen) {
  auto screen = Open();
  Choose(*screen);  // a model chosen: the data differ from the stored copy

  answerer_.nextMessageAnswer(PromptAnswer::Cancel);
  Click(*screen, 2);
  EXPECT_TRUE(screen->isVisible());
  EXPECT_EQ(LastText(), "Do you want to save the changes to the control file not yet named (Status=10)?");
  EXPECT_EQ(answerer_.messages().back().buttons, PromptButtons::YesNoCancel);

  // Yes with no name: the Save As dialog asks for one; cancelled, nothing is
  // stored and the screen and its data stay, without a further box.
  answerer_.nextMessageAnswer(PromptAnswer::Yes);
  const size_t asked = answerer_.messages().size();
  Click(*screen, 2);
  EXPECT_TRUE(screen->isVisible());
  ASSERT_EQ(answerer_.fileDialogs().size(), 1u);
  EXPECT_EQ(answerer_.fileDialogs()[0].kind, FileDialogKind::Save);
  EXPECT_EQ(answerer_.messages().size(), asked + 1) << LastText();

  answerer_.nextMessageAnswer(PromptAnswer::No);
  Click(*screen, 2);
  EXPECT_FALSE(screen->isVisible());
  EXPECT_FALSE(screen->Outcome().accepted);
}

TEST_F(FitParamsStoreTest, StoringWithoutAPlaceAsksForItInASaveAsDialogOfTheExperimentFolder) {
  auto screen = Open();
  OneRunChoose(*screen);
  screen->ShowControlData();
  NameType(*screen, "dimer fit");  // a bare name: no place yet
  answerer_.nextFileAnswer(ExpPath("dimer fit.abc"));
  Click(*screen, CFitParamsDlg::kStoreOnlyButton);
  Settle();
  ASSERT_EQ(answerer_.fileDialogs().size(), 1u);
  const FileDialogRequest request = answerer_.fileDialogs()[0];
  EXPECT_EQ(request.kind, FileDialogKind::Save);
  EXPECT_EQ(request.directory, (dir_ / "data" / "exp").string());
  EXPECT_EQ(request.fileName, "dimer fit");
  EXPECT_EQ(request.defaultExtension, "abc");
  EXPECT_EQ(request.filter, "Fitting control files (*.abc);;All files (*)");
  ASSERT_TRUE(std::filesystem::exists(ExpPath("dimer fit.abc"))) << LastText();
  EXPECT_EQ(Child<QLineEdit>(*screen, CFitParamsDlg::kControlFileNameEdit)->text().toStdString(),
            ExpPath("dimer fit.abc"));
  EXPECT_TRUE(screen->Balloon()->isVisible());

  // Named now: a second store asks no more.
  Click(*screen, CFitParamsDlg::kStoreOnlyButton);
  Settle();
  EXPECT_EQ(answerer_.fileDialogs().size(), 1u);
}

TEST_F(FitParamsStoreTest, EnterInTheNameBoxNeverClosesTheScreen) {
  auto screen = Open();
  Choose(*screen);
  QLineEdit* box = Child<QLineEdit>(*screen, CFitParamsDlg::kControlFileNameEdit);
  const int beeps = SystemSoundCount(SystemSound::Beep);
  box->setFocus();
  box->setText("newrun");
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_TRUE(screen->isVisible());
  EXPECT_EQ(SystemSoundCount(SystemSound::Beep), beeps + 1);
  EXPECT_EQ(LastText().rfind("Brunvel doesn't know which directory the new control file goes in.", 0), 0u);

  // With a recent control file a bare name goes beside it, ".abc" added.
  RecentFilesUpdate(kRecentControlFilesList, "", ExpPath("old.abc"), 'F', 0, nullptr);
  answerer_.nextMessageAnswer(PromptAnswer::Yes);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_TRUE(screen->isVisible());
  EXPECT_EQ(LastText(), "No such control file; do you want to create it?");
  EXPECT_EQ(screen->Record().controlFilePath, ExpPath("newrun.abc"));
}

TEST_F(FitParamsStoreTest, EnterInTheNameBoxOpensAStoredFile) {
  const std::string path = ExpPath("fit.abc");
  auto first = Open();
  FitSetUpStore(*first, path);
  const size_t before = answerer_.messages().size();
  auto screen = Open();
  QLineEdit* box = Child<QLineEdit>(*screen, CFitParamsDlg::kControlFileNameEdit);
  box->setFocus();
  box->setText(QString::fromStdString(path));
  QTest::keyClick(box, Qt::Key_Return);
  Settle();
  EXPECT_TRUE(screen->isVisible());
  EXPECT_EQ(screen->Record().controlFilePath, path);
  EXPECT_EQ(screen->Record().numDataSets, 2);
  for (size_t k = before; k < answerer_.messages().size(); ++k)
    EXPECT_EQ(answerer_.messages()[k].text.find("save"), std::string::npos) << answerer_.messages()[k].text;
}

TEST_F(FitParamsStoreTest, TheFileNameTableHoldsAtMost999Sets) {
  auto screen = Open();
  for (int i = 0; i < 999; ++i) ASSERT_TRUE(screen->FileInfoRegister(new CFileInfo));
  auto refused = std::make_unique<CFileInfo>();
  EXPECT_FALSE(screen->FileInfoRegister(refused.get())) << "the caller keeps the 1000th";
}

TEST_F(FitParamsStoreTest, AFitIsSetUpStoredReopenedStartedAndItsBestValuesLoaded) {
  const std::string path = ExpPath("fit.abc");
  auto first = Open();
  FitSetUpStore(*first, path);

  // Reopened from the main window's entry: "Last" brings every field back;
  // the default button stores, closes and hands the path to the fit start.
  const ControlFileRecord& set = first->Record();
  bool reloaded = false;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& again) {
    Click(again, CFitParamsDlg::kLastButton);
    Settle();
    const ControlFileRecord& r = again.Record();
    reloaded = true;
    EXPECT_EQ(r.controlFilePath, path);
    EXPECT_EQ(r.numDataSets, 2);
    for (int d = 0; d < 2; ++d) {
      EXPECT_EQ(r.cellFile[d].ScanFilePath(0), set.cellFile[d].ScanFilePath(0));
      EXPECT_EQ(r.loadConc[d][0], 0.4);
      EXPECT_EQ(r.scansToFit[d].words, set.scansToFit[d].words);
    }
    EXPECT_EQ(r.masterCell[1], 0);
    EXPECT_EQ(r.Keq[0], 2e4);
    EXPECT_EQ(r.KeqLo[0], 10);
    EXPECT_EQ(r.KeqHi[0], 1e8);
    EXPECT_FALSE(r.KeqHeld[0]);
    EXPECT_TRUE(r.KeqLog[0]);
    EXPECT_EQ(r.molPar, set.molPar);
    EXPECT_EQ(r.molParLo[0][0], 1000);
    EXPECT_EQ(r.molParHeld, set.molParHeld);
    EXPECT_EQ(r.ptsMenToBase, 800);
    EXPECT_EQ(ControlScreenModel::CompareControlData(again.Model(), again.Model().StoredCopy()), 0);
    Click(again, 1);
    if (again.isVisible()) again.done(QDialog::Rejected);  // a refused store: end the test's modal loop
  });
  const ControlScreenOutcome outcome = TheMainWorkflows().controlScreen({nullptr, QRect(0, 0, 100, 100)}, {});
  EXPECT_TRUE(reloaded);
  EXPECT_TRUE(outcome.accepted) << LastText();
  EXPECT_EQ(outcome.exitAction, 1);
  EXPECT_EQ(outcome.controlFilePath, path);
  EXPECT_EQ(TheLastControlFile().path, path);

  // The fit's minimum file of data set 1: Keq, M of A and data set 1's loading concentration.
  std::ofstream(ExpPath("fit_01.min")) << "Run 1\n*%* StdDev   =  1.0E-002 Params:  3.5E+004  3.2E+004\n"
                                          "  0.55\nParam codes:   12      1    4      1    7   1001\n";
  auto third = Open();
  Click(*third, CFitParamsDlg::kLastButton);
  Click(*third, CFitParamsDlg::kBestFitButton);
  Settle();
  const ControlFileRecord& b = third->Record();
  EXPECT_EQ(b.Keq[0], 3.5e4);
  EXPECT_TRUE(b.KeqFromFit[0]);
  EXPECT_EQ(b.molPar[0][0], 32000.0);
  EXPECT_TRUE(b.molParFromFit[0][0]);
  EXPECT_EQ(b.loadConc[0][0], 0.55);
  EXPECT_EQ(b.loadConc[1][0], 0.55) << "the linked data set follows";
  EXPECT_TRUE(b.loadConcFromFit[1][0]);
}

TEST_F(FitParamsStoreTest, APlayingScriptLoadsAFileAndItsFitLineStoresACopyAndStarts) {
  const std::string path = ExpPath("fit.abc");
  {
    auto first = Open();
    FitSetUpStore(*first, path);
  }
  ScriptCopyNumber = 1;
  TheScriptPlayback().chooserOpen = true;
  TheScriptPlayback().Start({"LOAD " + path, "FIT", "MENU FIT"});
  std::vector<std::string> copiesShown;
  TheScriptPlayback().copyPathShow = [&](const std::string& copy) { copiesShown.push_back(copy); };
  auto screen = Open();
  Settle();
  TheScriptPlayback().End();
  EXPECT_EQ(copiesShown, std::vector<std::string>{ExpPath("fit_script001.abc")}) << "the chooser is told the copy";
  TheScriptPlayback().chooserOpen = false;
  EXPECT_FALSE(screen->isVisible()) << LastText();
  EXPECT_EQ(screen->result(), QDialog::Accepted);
  EXPECT_EQ(screen->Outcome().exitAction, 1);
  EXPECT_EQ(screen->Record().controlFilePath, ExpPath("fit_script001.abc"));
  EXPECT_TRUE(std::filesystem::exists(ExpPath("fit_script001.abc"))) << "the script's own file stays as it was";
  EXPECT_EQ(screen->Record().Keq[0], 2e4);
}

}  // namespace
}  // namespace brunvel
