// The control screen's file choice and other commands offscreen: browsing to
// a control file and "Last" bring it back as stored; the recent list loads
// its entry; "B" loads a fit's best values, marked; the limit summary is one
// window listing what is fitted; the point count reaches the simulation page;
// cancelled developer options change nothing; help names its topic; a row's
// run is described; the developers' run list; the fit input window lists one
// set of output files.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <fstream>

#include "config/preference_set.h"
#include "core/data/services/unit_table.h"
#include "files/cell_scan_data.h"
#include "files/control/control_file_writer.h"
#include "files/recent_file_list.h"
#include "platform/app_profile.h"
#include "platform/help_topics.h"
#include "screens/control/developer_run_list.h"
#include "screens/control/last_control_file.h"
#include "screens/developer/developer_test_folder.h"
#include "tests/support/files/control_file_history.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/session_log_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/control/control_screen_fixture.h"
#include "ui/controls/balloon_help.h"
#include "ui/controls/file_list_dlg.h"
#include "ui/controls/keyboard_list.h"
#include "ui/developer/developer_options_dlg.h"
#include "ui/fit/fit_input_window.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/fit_simulate_page.h"
#include "ui/control/limit_summary_dlg.h"
#include "ui/fit/output_files_list.h"
#include "ui/framework/prompt_service.h"
#include "ui/framework/system_sound.h"
#include "util/script_playback.h"
#include "util/session_files.h"

namespace brunvel {
namespace {

using namespace testing;

// Tests that need a control file make it with one screen and load it in another, so a value that
// reappears must have gone through the file or through state kept outside the screen.
class FitParamsChoiceTest : public ControlScreenFixture {
 protected:
  void SetUp() override {
    ControlScreenFixture::SetUp();
    ModelsWrite({DimerModelRecord("Dimer")});
  }

  // Shows a new screen; key 0 asks for nothing, while 'L' makes the screen load the most recent
  // control file as it opens.
  static std::unique_ptr<CFitParamsDlg> Open(bool kinetic = false, char key = 0) {
    ControlScreenRequest request;
    request.kineticCalculator = kinetic;
    request.key = key;
    return ScreenShow(request);
  }
  static void Choose(CFitParamsDlg& screen) { ModelChoose(screen, "Dimer"); }
  // A control file of the Dimer model with recognisable values, written by the screen's writer.
  std::string ControlFileMake(const std::string& name) {
    // This screen lives only inside the function. A test's own screen starts without these values,
    // so finding them there proves that they were read from the file.
    auto screen = Open();
    Choose(*screen);
    ControlFileRecord& c = screen->Record();
    c.molPar[0][0] = 43210.0;
    // Freed and given limits, the mass of species 1 becomes a fitted parameter, which is what puts
    // it in the limit summary.
    c.molParHeld[0][0] = false;
    c.molParLo[0][0] = 1000.0;
    c.molParHi[0][0] = 1e6;
    c.Keq[0] = 2.5e5;
    c.ptsMenToBase = 640;
    const std::string path = (dir_ / name).string();
    c.controlFilePath = path;
    // EXPECT and not ASSERT, because ASSERT macros return without a value and this function
    // returns the path.
    EXPECT_TRUE(ControlFileWrite(screen->Model(), path));
    return path;
  }
  static QPushButton* Button(CFitParamsDlg& screen, int id) { return Child<QPushButton>(screen, id); }

  // Built from dir_, which exists by then because a base class's members are constructed first,
  // and destroyed before it.
  ScopedControlFileHistory history_{dir_.path()};
};

TEST_F(FitParamsChoiceTest, BrowseThenLastBringTheFileBackAsStored) {
  const std::string path = ControlFileMake("dimer.abc");
  auto screen = Open();
  // The file dialog is answered inside the click, so the answer has to be queued first.
  answerer_.nextFileAnswer(path);
  QTest::mouseClick(Button(*screen, CFitParamsDlg::kBrowseButton), Qt::LeftButton);
  Settle();
  ASSERT_EQ(answerer_.fileDialogs().size(), 1u);
  EXPECT_EQ(answerer_.fileDialogs()[0].caption, "Control file to open");
  EXPECT_EQ(answerer_.fileDialogs()[0].filter, "Fitting control files (*.abc);;All files (*)");
  ControlFileRecord& c = screen->Record();
  EXPECT_EQ(c.controlFilePath, path);
  EXPECT_EQ(c.controlFileDir, dir_.path().string());
  EXPECT_EQ(c.molPar[0][0], 43210.0);
  EXPECT_EQ(c.Keq[0], 2.5e5);
  EXPECT_EQ(Child<QLineEdit>(*screen, CFitParamsDlg::kPointsEdit)->text(), "640");
  // CompareControlData gives 0 when the screen's data equal the stored copy and 1 when they
  // differ; loading must refresh that copy, or an untouched file would count as changed.
  EXPECT_EQ(ControlScreenModel::CompareControlData(screen->Model(), screen->Model().StoredCopy()), 0)
      << "a file just chosen counts as unchanged";
  EXPECT_EQ(AppProfile::Instance().ProfileStringGet("FitParams", "ControlFileDir", ""), dir_.path().string());

  // "Last" after a fresh start of the screen reloads the same file.
  screen.reset();
  // The screen that loaded the file is destroyed, so "Last" has to find the path in state that
  // outlives a screen.
  auto again = Open();
  QTest::mouseClick(Button(*again, CFitParamsDlg::kLastButton), Qt::LeftButton);
  Settle();
  EXPECT_EQ(again->Record().controlFilePath, path);
  EXPECT_EQ(again->Record().molPar[0][0], 43210.0);
  EXPECT_EQ(again->Record().ptsMenToBase, 640);

  // Opened to load the most recent control file, the screen starts with it.
  again.reset();
  auto launched = Open(false, 'L');
  EXPECT_EQ(launched->Record().controlFilePath, path);
  EXPECT_EQ(launched->Record().molPar[0][0], 43210.0);
}

TEST_F(FitParamsChoiceTest, BrowsingStartsAtTheLastFileWithoutAFolderAndAScriptStoresACopy) {
  const std::string path = ControlFileMake("run_script003.abc");
  auto screen = Open();
  // With no folder in the record, the last file's whole path becomes the dialog's starting point,
  // as the check on directory shows.
  screen->Record().controlFileDir.clear();
  TheLastControlFile().path = path;
  answerer_.nextFileAnswer(std::nullopt);
  QTest::mouseClick(Button(*screen, CFitParamsDlg::kBrowseButton), Qt::LeftButton);
  ASSERT_EQ(answerer_.fileDialogs().size(), 1u);
  EXPECT_EQ(answerer_.fileDialogs()[0].directory, path);
  EXPECT_TRUE(screen->Record().controlFilePath.empty()) << "Cancel loads nothing";

  TheScriptPlayback().running = true;
  // In a running script a pending copy renames what is loaded: run_script003.abc with the number 4
  // becomes run_script004.abc, the number moves on to 5 and the pending flag is cleared, so one
  // request gives one copy.
  ScriptCopyNumber = 4;
  screen->scriptCopyPending = true;
  ASSERT_TRUE(screen->ControlFileChoose("F " + path, false)) << "the recent list's mark is dropped";
  TheScriptPlayback().running = false;
  EXPECT_EQ(screen->Record().controlFilePath, (dir_ / "run_script004.abc").string());
  EXPECT_EQ(ScriptCopyNumber, 5);
  EXPECT_FALSE(screen->scriptCopyPending);
  EXPECT_EQ(ControlScreenModel::CompareControlData(screen->Model(), screen->Model().StoredCopy()), 1)
      << "the copy's name differs from the stored one, so the file is stored under it";
}

TEST_F(FitParamsChoiceTest, LastWithNothingToLoadBeeps) {
  auto screen = Open();
  const int beeps = SystemSoundCount(SystemSound::Beep);
  QTest::mouseClick(Button(*screen, CFitParamsDlg::kLastButton), Qt::LeftButton);
  EXPECT_EQ(SystemSoundCount(SystemSound::Beep), beeps + 1);
  EXPECT_TRUE(screen->Record().controlFilePath.empty());
}

TEST_F(FitParamsChoiceTest, TheRecentListLoadsTheChosenEntry) {
  const std::string first = ControlFileMake("first.abc");
  const std::string second = ControlFileMake("second.abc");
  RecentFilesUpdate(kRecentControlFilesList, "", first, 'F', 0, nullptr);
  RecentFilesUpdate(kRecentControlFilesList, "", second, 'F', 0, nullptr);
  // The kinetic entry is added last and would stand first in a newest-first list, so finding
  // second.abc on top also shows that it was left out.
  RecentFilesUpdate(kRecentControlFilesList, "", "/elsewhere/kinetic.abc", 'K', 0, nullptr);
  thePreferences.showOnlyValidInLastList = true;
  auto screen = Open();
  QTest::mouseClick(Button(*screen, CFitParamsDlg::kRecentButton), Qt::LeftButton);
  Settle();
  auto* combo = Child<QComboBox>(*screen, CFitParamsDlg::kRecentCombo);
  ASSERT_TRUE(combo->isVisible());
  EXPECT_FALSE(Child<QLineEdit>(*screen, CFitParamsDlg::kControlFileNameEdit)->isVisible()) << "the list takes the name box's place";
  ASSERT_EQ(combo->count(), 2) << "a kinetic file is not offered to a fit";
  EXPECT_EQ(combo->itemText(0).toStdString() + ".abc", second) << "newest first";
  Screenshot(*screen, "fit_params_recent_list");
  combo->hidePopup();
  // Emitted by hand because changing the index in code does not send activated, which comes from a
  // user's choice. Entry 1 is the older file, so a load that ignored the index and took the top
  // entry would be noticed.
  Q_EMIT combo->activated(1);
  Settle();
  EXPECT_FALSE(combo->isVisible());
  EXPECT_TRUE(Child<QLineEdit>(*screen, CFitParamsDlg::kControlFileNameEdit)->isVisible());
  EXPECT_EQ(screen->Record().controlFilePath, first);
  EXPECT_EQ(ControlScreenModel::CompareControlData(screen->Model(), screen->Model().StoredCopy()), 0);
  thePreferences.showOnlyValidInLastList = false;
}

TEST_F(FitParamsChoiceTest, BestFitValuesLoadMarkedAndTheLimitSummaryFollows) {
  const std::string path = ControlFileMake("dimer.abc");
  auto screen = Open();
  QTest::mouseClick(Button(*screen, CFitParamsDlg::kBestFitButton), Qt::LeftButton);
  EXPECT_TRUE(answerer_.messages().empty()) << "\"B\" without a control file does nothing";

  answerer_.nextFileAnswer(path);
  QTest::mouseClick(Button(*screen, CFitParamsDlg::kBrowseButton), Qt::LeftButton);
  QTest::mouseClick(Button(*screen, CFitParamsDlg::kShowLimitsButton), Qt::LeftButton);
  Settle();
  FittingParams_LimitSummary* summary = screen->LimitSummary();
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(summary->windowTitle(), "Limits for the parameters being fit");
  QTest::mouseClick(Button(*screen, CFitParamsDlg::kShowLimitsButton), Qt::LeftButton);
  EXPECT_EQ(screen->LimitSummary(), summary) << "one window, shown again";
  CListCtrlKeyboard& list = summary->list();
  ASSERT_GE(list.rowCount(), 1);
  EXPECT_EQ(list.horizontalHeaderItem(3)->text(), "Limit lo");
  const int rowsBefore = list.rowCount();

  // The fit wrote its minimum file: M of species 1 and Keq of reaction 1.
  std::ofstream(dir_ / "dimer_01.min") << "Run 1\n*%* StdDev   =  1.0E-002 Params:  5.4321E+004  7.5E+005\n"
                                          "Param codes:    4      1   12      1\n";
  QTest::mouseClick(Button(*screen, CFitParamsDlg::kBestFitButton), Qt::LeftButton);
  Settle();
  ControlFileRecord& c = screen->Record();
  EXPECT_EQ(c.molPar[0][0], 54321.0);
  EXPECT_TRUE(c.molParFromFit[0][0]);
  EXPECT_EQ(c.Keq[0], 7.5e5);
  EXPECT_TRUE(c.KeqFromFit[0]);
  QLineEdit* mass = Child<QLineEdit>(*screen, CFitParamsDlg::kMolParEditFirst);
  EXPECT_EQ(mass->text(), "54321");
  EXPECT_EQ(mass->palette().color(QPalette::Text), QColor(Qt::red)) << "a best-fit value shows red";
  Screenshot(*screen, "fit_params_best_fit");
  Screenshot(*summary, "fit_params_limit_summary");

  // Holding the parameter in the record alone does not touch the open summary; the refresh call
  // updates its rows, and the mass of species 1 drops out.
  screen->Record().molParHeld[0][0] = true;
  screen->Model().ParamLimitsRefresh(4);
  EXPECT_EQ(list.rowCount(), rowsBefore - 1) << "a held parameter leaves the list at the next refresh";
}

TEST_F(FitParamsChoiceTest, BestFitWithoutMinimumFileOrMatchingValuesSaysSo) {
  const std::string path = ControlFileMake("lonely.abc");
  auto screen = Open();
  answerer_.nextFileAnswer(path);
  QTest::mouseClick(Button(*screen, CFitParamsDlg::kBrowseButton), Qt::LeftButton);
  QTest::mouseClick(Button(*screen, CFitParamsDlg::kBestFitButton), Qt::LeftButton);
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_NE(answerer_.messages()[0].text.find("control file\nlonely.abc."), std::string::npos);

  // A minimum file from another set-up: its codes name nothing on this screen.
  std::ofstream(dir_ / "lonely_01.min") << " Params:  5.4321E+004  7.5E+005\nParam codes:   40      1   12      9\n";
  const ControlFileRecord before = screen->Record();
  const QString massBefore = Child<QLineEdit>(*screen, CFitParamsDlg::kMolParEditFirst)->text();
  QTest::mouseClick(Button(*screen, CFitParamsDlg::kBestFitButton), Qt::LeftButton);
  Settle();
  ASSERT_EQ(answerer_.messages().size(), 2u);
  EXPECT_EQ(answerer_.messages()[1].text,
            "\"lonely_01.min\" holds no best-fit values that match this control file's parameters.");
  EXPECT_EQ(screen->Record().molPar, before.molPar);
  EXPECT_EQ(screen->Record().Keq, before.Keq);
  EXPECT_EQ(screen->Record().KeqFromFit, before.KeqFromFit);
  EXPECT_EQ(Child<QLineEdit>(*screen, CFitParamsDlg::kMolParEditFirst)->text(), massBefore);
}

TEST_F(FitParamsChoiceTest, PointsMirrorDeveloperOptionsCancelAndHelpTopics) {
  auto screen = Open();
  QLineEdit* points = Child<QLineEdit>(*screen, CFitParamsDlg::kPointsEdit);
  points->setFocus();
  // Selecting the old text first makes the keys replace it. Typing is used instead of setText
  // because only real editing sends textEdited, the signal that tells a user's change from one
  // made in code.
  points->selectAll();
  QTest::keyClicks(points, "1234");
  EXPECT_EQ(
      Child<QLineEdit>(*static_cast<QWidget*>(screen->SimulationPage()), CFitSimulateDialog::kOutputGridPointsEdit)
          ->text(),
      "1234");

  thePreferences.developerMode = true;
  // One option is on, so that the dialog, which clears every option before it is cancelled, would
  // visibly change the record if its values were taken over.
  screen->Record().developerOptions[3] = true;
  screen->Record().developerParams[0] = 2.5;
  const ControlFileRecord before = screen->Record();
  WhenShown<CDeveloperOptionsDlg>([](CDeveloperOptionsDlg& dialog) {
    dialog.values.options.fill(false);
    dialog.reject();
  });
  QTest::mouseClick(Button(*screen, CFitParamsDlg::kDeveloperOptionsButton), Qt::LeftButton);
  EXPECT_EQ(screen->Record().developerOptions, before.developerOptions);
  EXPECT_EQ(screen->Record().developerParams, before.developerParams);
  thePreferences.developerMode = false;

  std::vector<std::string> shown;
  // Topic paths go to this function and are collected. It refers to a local list, so
  // HelpBrowserSet({}) takes it away before that list goes out of scope.
  HelpBrowserSet([&](const std::string& topicPath) {
    shown.push_back(topicPath);
    return true;
  });
  thePreferences.helpFilePath = dir_.path().string();
  std::ofstream(dir_ / "Kin_General.htm") << "k";
  std::ofstream(dir_ / "Fit_ControlScreen.htm") << "f";
  QTest::mouseClick(Button(*screen, CFitParamsDlg::kHelpButton), Qt::LeftButton);
  auto kinetic = Open(true);
  QTest::mouseClick(Button(*kinetic, CFitParamsDlg::kHelpButton), Qt::LeftButton);
  HelpBrowserSet({});
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].find("Fit_ControlScreen.htm"), std::string::npos);
  EXPECT_NE(shown[1].find("Kin_General.htm"), std::string::npos);
}

// OK takes every group back, the spare flags included, which only the screen
// keeps: the next opening shows them as they were left.
TEST_F(FitParamsChoiceTest, DeveloperOptionsComeBackOnOkAndTheSpareFlagsLiveWithTheScreen) {
  thePreferences.developerMode = true;
  auto screen = Open();
  EXPECT_TRUE(Button(*screen, CFitParamsDlg::kDeveloperOptionsButton)->isVisibleTo(screen.get()));
  // Started after the screen has opened, so the exact comparison below sees the button's own lines
  // and nothing from the opening.
  SessionLogCapture log;
  WhenShown<CDeveloperOptionsDlg>([](CDeveloperOptionsDlg& dialog) {
    EXPECT_EQ(dialog.values.spare, (std::array<bool, 2>{false, false}));
    // One value is changed in each group, so a group that is not taken back on OK is caught by a
    // check of its own.
    dialog.values.options[24] = true;
    dialog.values.debugOutputs[2] = true;
    dialog.values.spare[1] = true;
    dialog.values.params[0] = 1e-6;
    dialog.values.paths[0] = "/tmp/options.txt";
    dialog.done(QDialog::Accepted);
  });
  QTest::mouseClick(Button(*screen, CFitParamsDlg::kDeveloperOptionsButton), Qt::LeftButton);
  const ControlFileRecord& c = screen->Record();
  EXPECT_TRUE(c.developerOptions[24]);
  EXPECT_TRUE(c.debugOutputs[2]);
  EXPECT_EQ(c.developerParams[0], 1e-6);
  EXPECT_EQ(c.developerPaths[0], "/tmp/options.txt");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Developer options", "Done developer options"}));

  std::array<bool, 2> spareShown{};
  WhenShown<CDeveloperOptionsDlg>([&](CDeveloperOptionsDlg& dialog) {
    spareShown = dialog.values.spare;
    dialog.reject();
  });
  QTest::mouseClick(Button(*screen, CFitParamsDlg::kDeveloperOptionsButton), Qt::LeftButton);
  EXPECT_EQ(spareShown, (std::array<bool, 2>{false, true}));
  thePreferences.developerMode = false;
}

// Option 9 of the developer options, checked in its dialog, turns off the fit
// screen's cursor changes; outside developer mode it counts for nothing, as
// every developer option does.
TEST_F(FitParamsChoiceTest, DeveloperOptionNineTurnsOffTheFitScreenCursorChanges) {
  thePreferences.developerMode = true;
  auto screen = Open();
  EXPECT_FALSE(screen->Outcome().noCursorChanges);
  WhenShown<CDeveloperOptionsDlg>([](CDeveloperOptionsDlg& dialog) {
    // Options count from one and control ids from kOptionFirst, so option 9 sits at kOptionFirst +
    // 8.
    QCheckBox* box = Child<QCheckBox>(dialog, CDeveloperOptionsDlg::kOptionFirst + 9 - 1);
    EXPECT_EQ(box->text(), "009 Turn off fit window cursor changes");
    box->click();
    Child<QPushButton>(dialog, CDeveloperOptionsDlg::kOkButton)->click();
  });
  QTest::mouseClick(Button(*screen, CFitParamsDlg::kDeveloperOptionsButton), Qt::LeftButton);
  EXPECT_TRUE(screen->Outcome().noCursorChanges);
  // The option stays set in the record; only the mode changes, so Outcome must look at the mode
  // each time it is called.
  thePreferences.developerMode = false;
  EXPECT_FALSE(screen->Outcome().noCursorChanges);
}

TEST_F(FitParamsChoiceTest, ARowsRunIsDescribedOnlyWithADescription) {
  auto screen = Open();
  ControlFileRecord& c = screen->Record();
  CellInfo info;
  info.scan0Number = 3;
  auto run = std::make_shared<CellScanData2>(info);
  run->ScanAppend().params.scanNum = 3;
  c.cellRun[1] = run;
  // The run is loaded and the text holds only a space and a tab, so the blank description alone
  // decides the empty result.
  c.runDescription[1] = " \t";
  EXPECT_EQ(screen->RunDescriptionGet(1), "") << "a blank description gives no text, even for a loaded run";
  c.runDescription[1] = "  BSA in PBS \n";
  // rfind with position 0 can match only at the start, so a result of 0 means that the text begins
  // with this string. The typed spaces and line end around "BSA in PBS" are gone.
  EXPECT_EQ(screen->RunDescriptionGet(1).rfind("BSA in PBS\nFirst scan is 3; 1 scan taken", 0), 0u)
      << screen->RunDescriptionGet(1);
  EXPECT_NE(screen->RunDescriptionGet(1).find("\nSigma:"), std::string::npos) << "the screen adds its species' line";
  EXPECT_EQ(screen->RunDescriptionGet(2), "") << "no run loaded";
}

TEST_F(FitParamsChoiceTest, TheDevelopersRunListIsOneWindowOverTheConfiguredFolder) {
  std::filesystem::create_directories(dir_ / "runs" / "031524" / "101500");
  // The list's date and name can be traced to this file: 20240315_cell2.abr gives 2024-03-15 in
  // the first column and cell2 in the second.
  std::ofstream(dir_ / "runs" / "031524" / "101500" / "20240315_cell2.abr") << "x";
  AppProfile::Instance().ProfileStringWrite(kDeveloperProfileSection, kDeveloperRunListFolderKey,
                                            (dir_ / "runs").string());
  auto screen = Open();
  auto* test = Child<QPushButton>(*screen, CFitParamsDlg::kTestButton);
  EXPECT_FALSE(test->isVisible());
  // click() works on a hidden button as long as it is enabled, which a simulated mouse click could
  // not rely on. The second click must reuse the window of the first.
  test->click();
  test->click();
  const QList<CFileListDlg*> windows = screen->findChildren<CFileListDlg*>();
  ASSERT_EQ(windows.size(), 1);
  QTreeWidget& list = windows[0]->list();
  EXPECT_EQ(list.columnCount(), 8);
  EXPECT_EQ(list.headerItem()->text(7), "Description");
  ASSERT_EQ(list.topLevelItemCount(), 1);
  EXPECT_EQ(list.topLevelItem(0)->text(0), "2024-03-15");
  EXPECT_EQ(list.topLevelItem(0)->text(1), "cell2");
  AppProfile::Instance().ProfileStringWrite(kDeveloperProfileSection, kDeveloperRunListFolderKey, "");
}

TEST_F(FitParamsChoiceTest, AWrittenPackageIsConfirmedInTheBalloon) {
  // Keeps the plain values of the preferences, because this test overwrites the folder and the
  // first user; they and CurrentDataDir go back at the end.
  const PreferenceValues saved = thePreferences;
  const std::string savedDataDir = CurrentDataDir;
  thePreferences.actualPathData = dir_.path().string();
  thePreferences.preferenceUserIndex = 0;
  thePreferences.preferenceUsers[0].path = (dir_ / "Brunvel_prefs.txt").string();
  std::ofstream(thePreferences.preferenceUsers[0].path) << "Brunvel 10\nkey\t7\tfor developer use\n";
  CurrentDataDir = dir_.path().string();
  const std::string path = ControlFileMake("dimer.abc");
  auto screen = Open();
  answerer_.nextFileAnswer(path);
  QTest::mouseClick(Button(*screen, CFitParamsDlg::kBrowseButton), Qt::LeftButton);
  // QDialog matches a wide range of dialogs, so this is armed only after the browse and just
  // before the click that needs it.
  WhenShown<QDialog>([](QDialog& dialog) { Child<QPushButton>(dialog, 1)->click(); });
  SessionLogCapture log;
  QTest::mouseClick(Button(*screen, CFitParamsDlg::kPackageButton), Qt::LeftButton);
  Settle();
  const std::vector<std::string> lines = log.Lines();
  // At least two lines are needed for front and back to be different entries; what packing logs
  // between them is left open.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.front(), "Package");
  EXPECT_EQ(lines.back(), "Done package");
  const std::string package = (dir_ / "dimer_Package.zip").string();
  EXPECT_TRUE(std::filesystem::exists(package));
  ASSERT_NE(screen->Balloon(), nullptr);
  EXPECT_EQ(screen->Balloon()->Title(), "Package stored");
  EXPECT_EQ(screen->Balloon()->Text().toStdString(), package);
  EXPECT_TRUE(screen->Balloon()->isVisible());
  Screenshot(*screen, "fit_params_package_balloon");
  // Assigned through the base type, so only the values saved above go back and the rest of
  // thePreferences is untouched.
  static_cast<PreferenceValues&>(thePreferences) = saved;
  CurrentDataDir = savedDataDir;
}

TEST_F(FitParamsChoiceTest, TheOutputFileListHoldsOneSetAfterTwoWrites) {
  CFitInputWindow window(nullptr);
  window.RowsSet({});
  // The count is raised only after both entries are filled, so it does not cover a half-filled
  // one. Entries count from one.
  UNITTABLE::nFilesOpen = 0;
  // The spaces before the path and after "Report" are there to be trimmed: the list shows both
  // without them.
  UNITTABLE::filesOpen(1).path = "  /data/out/run_Report.txt";
  UNITTABLE::filesOpen(1).description = "Report ";
  UNITTABLE::filesOpen(2).path = "/data/out/run_01Min001.txt";
  UNITTABLE::filesOpen(2).description = "Minimum file";
  UNITTABLE::nFilesOpen = 2;
  OutputFilesListWrite(*window.list(), FitOutputFilesListed());
  // The second write has to replace the first: one marker row and two files make 3 rows, where
  // appending would give 6.
  OutputFilesListWrite(*window.list(), FitOutputFilesListed());
  // Reset before the checks, because a failed ASSERT leaves the test at once and would leave the
  // entries in the shared table.
  UNITTABLE::nFilesOpen = 0;
  QTreeWidget& list = *window.list();
  ASSERT_EQ(list.topLevelItemCount(), 3);
  EXPECT_EQ(list.topLevelItem(0)->text(0), kOutputFilesMarker);
  EXPECT_EQ(list.topLevelItem(1)->text(0), "/data/out/run_Report.txt");
  EXPECT_EQ(list.topLevelItem(1)->text(1), "Report");
  EXPECT_EQ(list.topLevelItem(2)->text(1), "Minimum file");
  // Columns, half a scroll bar and 40 pixels make the width; with a 17-pixel scroll bar the
  // integer division gives 8, so 48 pixels are added to the columns.
  EXPECT_EQ(window.width(), list.columnWidth(0) + list.columnWidth(1) +
                                window.style()->pixelMetric(QStyle::PM_ScrollBarExtent) / 2 + 40);
}

}  // namespace
}  // namespace brunvel
