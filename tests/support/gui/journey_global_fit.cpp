// The road of a global velocity fit run by a script.
#include "tests/support/gui/journey_global_fit.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <fstream>
#include <string>
#include <utility>

#include "platform/app_profile.h"
#include "tests/support/gui/journey_control_screen.h"
#include "tests/support/gui/journey_script.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_analyze_page.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/fit_params_pages.h"
#include "ui/fit/fit_screen.h"
#include "ui/shell/main_menu.h"
#include "ui/shell/script_select_dlg.h"
#include "util/script_file.h"

namespace brunvel::testing {

namespace fs = std::filesystem;

// Prepares a BSA interference run, stores a control file that fits it as several data sets, and
// runs that fit from a script. GlobalFitStore makes the cell data file and then has
// GlobalControlFileStore build the control file from it. FitScriptWrite names a control file in a
// script, and ScriptRun plays the script, so the control file has to be stored before the run.
// SetUp and TearDown shorten and restore a delay held by CFitScreen itself.
InterferenceRunSpec BsaInterferenceRun() {
  InterferenceRunSpec bsa;
  bsa.s = kBsaS;
  // Svedberg relation D = sRT / (M × density increment) in cgs units, with R in erg/(mol K) and
  // 293.15 K: 4.4e-13 × 8.314e7 × 293.15 / (66500 × 0.27) is about 5.97e-7 cm²/s.
  bsa.d = kBsaS * 8.314462618e7 * 293.15 / (kBsaM * kBsaDensityIncrement);
  bsa.meniscus = 6.233;
  bsa.base = 7.2;
  bsa.scans = 8;
  // The eight scans run from 1,200 s to 1,200 + 7 × 300 = 3,300 s.
  bsa.firstTime = 1200;
  bsa.timeStep = 300;
  bsa.disturbed = true;
  bsa.fitFrom = 6.30;
  bsa.fitTo = 7.10;
  return bsa;
}

// The delay is a static of CFitScreen and outlives the test, so the old value is kept in pause_
// for TearDown. The division is whole-number: 2,500 ms would become 250.
void GlobalFitJourneyTest::SetUp() {
  FitJourneyTest::SetUp();
  pause_ = CFitScreen::scriptCloseDelayMs;
  CFitScreen::scriptCloseDelayMs = pause_ / 10;
}

void GlobalFitJourneyTest::TearDown() {
  CFitScreen::scriptCloseDelayMs = pause_;
  FitJourneyTest::TearDown();
}

// Counts from data set 0, so the screen must hold none beforehand; otherwise the count check below
// fails.
void GlobalFitJourneyTest::EveryDataSetBrowse(CFitParamsDlg& screen, const fs::path& cellData, int runs,
                                              const char* loading) {
  CFitAnalyzeDialog& page = *screen.AnalysisPage();
  for (int d = 0; d < runs; ++d) {
    answerer_.nextFileAnswer(cellData.string());
    Child<QPushButton>(page, CFitAnalyzeDialog::kBrowseButton)->click();
    Settle();
  }
  ASSERT_EQ(screen.Record().numDataSets, runs);
  for (int d = 0; d < runs; ++d) {
    while (d >= screen.Record().firstRow + kAnalysisRows) {
      page.RowBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      Settle();
    }
    Type(page, kLoadConcEditId + 4 * (d - screen.Record().firstRow), loading);
  }
}

void GlobalFitJourneyTest::GlobalControlFileStore(const fs::path& cellData, const fs::path& controlFile, int runs) {
  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    screen.resize(1366, 768);
    ModelChoose(screen, "Ideal");
    Child<QRadioButton>(screen, 1390)->click();  // Analyze data
    Settle();
    EveryDataSetBrowse(screen, cellData, runs, "2.1");
    // Parameter rows are seven ids apart, so rows 0 to 3 are the boxes 1312, 1319, 1326 and 1333:
    // M, s, density increment and extinction.
    for (const auto& [box, text] : {std::pair{MolecularBox(0), "45000"}, std::pair{MolecularBox(1), "4.5"},
                                    std::pair{MolecularBox(2), "0.27"}, std::pair{MolecularBox(3), "1"}})
      Type(screen, box, text);
    for (const int box : {MolecularBox(0), MolecularBox(1)}) {
      auto* edit = Child<QLineEdit>(screen, box);
      QTest::mousePress(edit, Qt::RightButton, {}, QPoint(5, 5));
      QTest::mouseRelease(edit, Qt::RightButton, {}, QPoint(5, 5));
      Settle();
    }
    Type(screen, CFitParamsDlg::kControlFileNameEdit, controlFile.string().c_str());
    Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton)->click();
    // Waits for the file on disk before the screen is dismissed, so Rejected leaves an already
    // stored control file behind.
    EXPECT_TRUE(SettleUntil([&] { return fs::exists(controlFile); })) << "the control file is stored";
    screen.done(QDialog::Rejected);
  });
  Press('F');
}

fs::path GlobalFitJourneyTest::GlobalFitStore(const fs::path& experiment, const std::string& controlName, int runs) {
  const fs::path scans = DataFolder() / "bsa-fringes";
  fs::create_directories(experiment);
  fs::create_directories(scans);
  const InterferenceRunSpec bsa = BsaInterferenceRun();
  const fs::path stored = experiment / "bsa.abr";
  const fs::path controlFile = experiment / controlName;
  EXPECT_TRUE(InterferenceRunPreprocess(bsa, InterferenceScansWrite(bsa, scans), AppProfile::Instance(), stored.string()));
  // Stops before the control screen is opened when the cell data file was not stored. The path is
  // returned either way, so callers must look at the test's failure state, not at the path.
  if (::testing::Test::HasFailure()) return controlFile;
  GlobalControlFileStore(stored, controlFile, runs);
  EXPECT_TRUE(fs::exists(controlFile));
  // front() is evaluated only when the expectation fails, that is, when there is at least one
  // message.
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
  return controlFile;
}

// The temporary stream is closed at the end of the statement, so the script is complete on return.
// Binary mode keeps each line end a single "\n" on every platform.
void GlobalFitJourneyTest::FitScriptWrite(const fs::path& script, const std::string& controlFile) {
  std::ofstream(script, std::ios::binary) << "Brunvel script 1\n"
                                             "MENU FIT\n"
                                             "LOAD "
                                          << controlFile << "\nFIT\n";
}

bool GlobalFitJourneyTest::ScriptRun(const fs::path& script) {
  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = true;
  const QListWidget* rows = nullptr;
  // Captures `rows` by reference: ScriptFinished gets null until the chooser's list is assigned
  // after the Run click, and the list from then on.
  const auto finished = [&] { return ScriptFinished(rows); };
  ScriptScreenClosesWhenFinished(finished, [this](CFitParamsDlg& screen) {
    if (MessagesSinceStart().empty()) return;
    ADD_FAILURE() << "the script's screen said: " << MessagesSinceStart().front();
    // The qualified call runs QDialog's own done directly, past any override in CFitParamsDlg.
    screen.QDialog::done(QDialog::Rejected);
  });
  Press('S');
  if (menu.scriptChooser.isNull()) return false;
  CScriptSelectDlg& chooser = *menu.scriptChooser;
  answerer_.nextFileAnswer(script.string());
  Child<QPushButton>(chooser, CScriptSelectDlg::kBrowseButton)->click();
  Settle();
  Child<QPushButton>(chooser, CScriptSelectDlg::kRunButton)->click();
  rows = Child<QListWidget>(chooser, CScriptSelectDlg::kLinesList);
  // Needs both the main menu back (mode 0) and the script finished, for up to 15 minutes. On a
  // timeout the mode, the script's rows and the messages go into the failure text, and the chooser
  // is closed in either case.
  const bool ended = QTest::qWaitFor([&] { return menu.mode == 0 && finished(); }, 900000);
  if (!ended) {
    std::string state = "mode " + std::to_string(menu.mode) + ", rows:";
    for (int i = 0; i < rows->count(); ++i) state += "\n  " + rows->item(i)->text().toStdString();
    for (const std::string& text : MessagesSinceStart()) state += "\nmessage: " + text;
    ADD_FAILURE() << state;
  }
  chooser.close();
  Settle();
  return ended;
}

}  // namespace brunvel::testing
