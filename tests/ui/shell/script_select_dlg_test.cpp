// The script chooser and playback through the main window: loading, the
// recent list, Browse, Run script, help, row colours, and the help text's
// example played against a fake control screen whose executor takes LOAD,
// MODIFY and FIT through NextScriptLine and orders a fake fit.
#include "ui/shell/script_select_dlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "config/program_colours.h"
#include "files/recent_file_list.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/ui/shell/shell_fixture.h"
#include "ui/shell/main_menu.h"
#include "ui/shell/main_workflows.h"
#include "util/script_file.h"
#include "util/script_playback.h"
#include "util/session_files.h"
#include "util/tracked_files.h"

namespace {

using namespace brunvel;
using brunvel::testing::Child;
using brunvel::testing::Screenshot;
using brunvel::testing::Settle;
using brunvel::testing::SettleUntil;

const char kExample[] =
    "Brunvel script 1\n"
    "//2-fold changes in load concentrations\n"
    "MENU FIT\n"
    "LOAD MyExperiment\\sim_MonTriHex.abc\n"
    "FIT\n"
    "LOAD MyExperiment\\sim_MonTriHex.abc\n"
    "MODIFY L(1,1)=L(1,1)*2\n"
    "FIT\n"
    "LOAD MyExperiment\\sim_MonTriHex.abc\n"
    "MODIFY L(1,1)=L(1,1)*4\n"
    "FIT\n"
    "LOAD MyExperiment\\sim_MonTriHex.abc\n"
    "MODIFY L(1,1)=L(1,1)*8\n"
    "FIT\n";

// Points the process-wide preferences, data folder, recent list, workflows and session log at
// per-test values, then puts them back or clears them. A test writes its scripts, installs the
// fake workflows it needs, and goes through ChooserOpen, Choose and RunScript in that order, since
// Run stays disabled until a script has loaded.
class ScriptChooserTest : public brunvel::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The copy has to be taken before the next lines change the preferences, because TearDown
    // assigns it back whole.
    saved_ = std::make_unique<PreferenceSet>(thePreferences);
    thePreferences.configurationIncomplete = false;
    thePreferences.defPathData = config_.path().string();
    ColoursInit(thePreferences, RgbColour(240, 240, 240));
    std::filesystem::create_directories(config_ / "data");
    CurrentDataDir = (config_ / "data").string();
    RecentFileSettings recent;
    recent.folder = config_.path();
    RecentFileSettingsSet(recent);
    // Clearing comes before InstallScriptWorkflow; the other way round would wipe out the workflow
    // that opens the chooser. Other workflows stay empty until a test sets them, which the test
    // without a control screen depends on.
    TheMainWorkflows() = MainWorkflows{};
    InstallScriptWorkflow();
    SessionLogStreamSet(log_);
    // The window is built last, when the preferences, folders, workflows and log it may use are in
    // place.
    menu_ = std::make_unique<CMainMenu>(*profile_);
  }
  void TearDown() override {
    // The window goes first and takes its chooser with it. Deleting a chooser ends playback, so
    // this must happen before the playback state is replaced by a fresh one.
    menu_.reset();
    TheScriptPlayback() = ScriptPlayback{};
    // The session log has to let go of the stream before the file is closed, or later log output
    // would go to a closed FILE.
    SessionLogStreamSet(nullptr);
    std::fclose(log_);
    TheMainWorkflows() = workflows_;
    RecentFileSettingsSet(RecentFileSettings{});
    CurrentDataDir.clear();
    thePreferences = *saved_;
    ShellTest::TearDown();
  }

  // Opens the chooser by the route a user takes, as main menu choice 7, and returns the pointer
  // the menu keeps. The result is a raw pointer, so tests in which the chooser closes hold it in a
  // QPointer instead.
  CScriptSelectDlg* ChooserOpen() {
    menu_->choice = 7;
    menu_->OnMainChoice(0);
    return menu_->scriptChooser;
  }
  // Binary mode keeps the bytes as given, so a test controls whether a line ends in a newline and
  // which kind.
  void ScriptWrite(const std::string& name, const std::string& contents) {
    std::ofstream(config_ / "data" / name, std::ios::binary) << contents;
  }
  // Chooses a script by typing its name, as the combo box's selection does.
  void Choose(CScriptSelectDlg& chooser, const std::string& name) {
    // Setting the edit text does not emit activated, so the signal is sent by hand. The index 0
    // says nothing about the choice: the typed name decides which script loads, and it need not be
    // in the list.
    auto* combo = Child<QComboBox>(chooser, CScriptSelectDlg::kScriptCombo);
    combo->setEditText(QString::fromStdString(name));
    Q_EMIT combo->activated(0);
    Settle();
  }
  // One press is one step of playback. Settle then lets the events it caused be handled; work that
  // goes on through timers may need SettleUntil as well.
  void RunScript(CScriptSelectDlg& chooser) {
    Child<QPushButton>(chooser, CScriptSelectDlg::kRunButton)->click();
    Settle();
  }
  // Returns the list's texts in order, without the identification line. After a script has ended,
  // the last entry is the finishing row.
  std::vector<std::string> Rows(CScriptSelectDlg& chooser) {
    auto* list = Child<QListWidget>(chooser, CScriptSelectDlg::kLinesList);
    std::vector<std::string> rows;
    for (int i = 0; i < list->count(); ++i) rows.push_back(list->item(i)->text().toStdString());
    return rows;
  }

  // Opened when the fixture object is made, before SetUp passes it to the session log. GoogleTest
  // makes a new object for each test, so tests do not share a log file.
  FILE* log_ = std::tmpfile();
  std::unique_ptr<PreferenceSet> saved_;
  const MainWorkflows workflows_ = TheMainWorkflows();  // the process's, put back after the test
  std::unique_ptr<CMainMenu> menu_;
};

TEST_F(ScriptChooserTest, LoadFailuresShowTheirMessageDisableRunAndKeepTheScriptLoadedBefore) {
  ScriptWrite("good.abs", "Brunvel script 1\nMENU FIT\n");
  // Differs from good.abs only in case, so the test needs a file system that tells the two apart.
  // Its contents are valid, which shows that the failure below comes from the name and not from
  // the script.
  ScriptWrite("GOOD.ABS", "Brunvel script 1\nFIT\n");
  // The identification line alone, with no newline and no commands after it, counts as an empty
  // script.
  ScriptWrite("only.abs", "Brunvel script 1");
  ScriptWrite("wrong.abs", "Brunvel Script 1\n");
  ScriptWrite("typo.abs", "Brunvel script 1\nFITT\n");
  std::filesystem::create_directory(config_ / "data" / "folder.abs");
  CScriptSelectDlg* chooser = ChooserOpen();
  ASSERT_NE(chooser, nullptr);
  auto* run = Child<QPushButton>(*chooser, CScriptSelectDlg::kRunButton);
  EXPECT_FALSE(run->isEnabled());

  Choose(*chooser, "good");
  // The streamed text is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(answerer_.messages().empty()) << answerer_.messages().front().text;
  EXPECT_TRUE(run->isEnabled());
  EXPECT_EQ(menu_->scriptFileName, CurrentDataDir + "/good.abs");
  EXPECT_EQ(chooser->windowTitle(), "Select a script file") << "chosen is not yet running";
  // The identification line is left out of the rows.
  EXPECT_EQ(Rows(*chooser), std::vector<std::string>{"MENU FIT"});

  const std::string data = CurrentDataDir + "/";
  // Each case runs after good.abs has loaded. An upper-case extension is not taken as one, so
  // GOOD.ABS is looked for as GOOD.ABS.abs. A name typed with .abs, such as wrong.abs, is used as
  // it stands, while only and typo have it added.
  const struct {
    const char* name;
    std::string message;
  } failures[] = {
      {"GOOD.ABS", "Unable to open the script file " + data + "GOOD.ABS.abs"},
      {"folder", "Unable to open the script file " + data + "folder.abs\n\nIt is a folder, not a file."},
      {"only", "Script file " + data + "only.abs is empty"},
      {"wrong.abs", "Script file " + data +
                        "wrong.abs does not have a correct initial identification line\n\nShould be \"Brunvel script "
                        "1\", but actually is\n\"Brunvel Script 1\n\""},
      {"typo", "Script file " + data +
                   "typo.abs has lines that cannot be run:\n\nline 2: FITT\n    the command word is not MENU, LOAD, "
                   "MODIFY or FIT"},
  };
  for (const auto& failure : failures) {
    // Messages pile up over the loop, so each case compares with the count just before it: exactly
    // one box per failed load.
    const size_t before = answerer_.messages().size();
    Choose(*chooser, failure.name);
    ASSERT_EQ(answerer_.messages().size(), before + 1) << failure.name;
    EXPECT_EQ(answerer_.messages().back().text, failure.message);
    EXPECT_EQ(answerer_.messages().back().icon, PromptIcon::Error);
    // Run is disabled although the earlier script is still held. The rows, the running flag and
    // the file name stay those of good.abs, so a failed load replaces none of them.
    EXPECT_FALSE(run->isEnabled()) << failure.name;
    EXPECT_EQ(Rows(*chooser), std::vector<std::string>{"MENU FIT"}) << failure.name;
    EXPECT_TRUE(TheScriptPlayback().running);
    EXPECT_EQ(menu_->scriptFileName, data + "good.abs");
  }
}

TEST_F(ScriptChooserTest, RecentScriptsShowRelativeWithoutExtensionAndBrowseSelectsAListedOne) {
  RecentFilesUpdate(kRecentScriptFilesList, "", CurrentDataDir + "/runs/four.abs", '0', 0, nullptr);
  RecentFilesUpdate(kRecentScriptFilesList, "", "/elsewhere/Other.abs", '0', 0, nullptr);
  // The extension is dropped only in lower case: four.abs is shown as four, but UP.ABS keeps its
  // ending.
  RecentFilesUpdate(kRecentScriptFilesList, "", CurrentDataDir + "/UP.ABS", '0', 0, nullptr);
  // This folder's path starts with the same characters as the data folder's but is a sibling of
  // it. It has to be shown in full, so a plain prefix comparison without a folder boundary would
  // fail here.
  RecentFilesUpdate(kRecentScriptFilesList, "", CurrentDataDir + "2/near.abs", '0', 0, nullptr);
  CScriptSelectDlg* chooser = ChooserOpen();
  ASSERT_NE(chooser, nullptr);
  auto* combo = Child<QComboBox>(*chooser, CScriptSelectDlg::kScriptCombo);
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items.push_back(combo->itemText(i));
  // In alphabetical order, whatever the case; the data folder's own path
  // lies wherever the temporary folders do.
  QStringList expected{"/elsewhere/Other", QString::fromStdString(CurrentDataDir + "2/near"), "runs/four", "UP.ABS"};
  // The place of the near entry depends on the temporary folder's path, so the expected list is
  // sorted at run time by the same case-blind rule.
  expected.sort(Qt::CaseInsensitive);
  EXPECT_EQ(items, expected);

  // The answer differs from the listed entry in case only. The chooser is expected to select that
  // entry, spelled as listed, and not add a fifth, hence the count of 4 below.
  answerer_.nextFileAnswer("/ELSEWHERE/other.abs");
  Child<QPushButton>(*chooser, CScriptSelectDlg::kBrowseButton)->click();
  Settle();
  ASSERT_EQ(answerer_.fileDialogs().size(), 1u);
  EXPECT_EQ(answerer_.fileDialogs()[0].caption, "Choose a script file");
  EXPECT_EQ(answerer_.fileDialogs()[0].filter, "Brunvel script files (*.abs);;All files (*)");
  EXPECT_EQ(answerer_.fileDialogs()[0].directory, thePreferences.defPathData);
  EXPECT_EQ(combo->count(), 4);
  EXPECT_EQ(combo->currentText(), "/elsewhere/Other");
  // The choice asked the main window to load it; the file does not exist.
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_EQ(answerer_.messages()[0].text, "Unable to open the script file /elsewhere/Other.abs");

  // An empty answer stands for a cancelled file dialog: the selection stays and no second load is
  // tried, so the message count remains 1.
  answerer_.nextFileAnswer(std::nullopt);
  Child<QPushButton>(*chooser, CScriptSelectDlg::kBrowseButton)->click();
  Settle();
  EXPECT_EQ(combo->currentText(), "/elsewhere/Other");
  EXPECT_EQ(answerer_.messages().size(), 1u);
}

TEST_F(ScriptChooserTest, RunScriptTwiceRecordsTheScriptOnceAndTakesTwoSteps) {
  // The blank line keeps a row of its own, so the loads are rows 0, 2 and 3. The first press takes
  // row 0; the second passes over blank row 1 and takes row 2, which leaves scriptLine at 3 and
  // currentLine at 2.
  ScriptWrite("loads.abs", "Brunvel script 1\nLOAD a.abc\n\nLOAD b.abc\nLOAD c.abc\n");
  // This screen returns at once without asking for a line, so the LOAD lines are left for the main
  // window, which takes one of them per press.
  TheMainWorkflows().controlScreen = [](const WorkflowContext&, const ControlScreenRequest&) {
    return ControlScreenOutcome{};
  };
  CScriptSelectDlg* chooser = ChooserOpen();
  ASSERT_NE(chooser, nullptr);
  Choose(*chooser, "loads");
  RunScript(*chooser);
  RunScript(*chooser);
  std::vector<RecentFileEntry> recent;
  RecentFilesRead(kRecentScriptFilesList, recent);
  // Two presses on the same script leave a single entry in the recent list.
  ASSERT_EQ(recent.size(), 1u);
  EXPECT_EQ(recent[0].path, CurrentDataDir + "/loads.abs");
  EXPECT_EQ(recent[0].kind, '0');
  EXPECT_EQ(TheScriptPlayback().scriptLine, 3);
  EXPECT_TRUE(answerer_.messages().empty());

  // The row being run is light red, every other row light yellow.
  auto* list = Child<QListWidget>(*chooser, CScriptSelectDlg::kLinesList);
  EXPECT_EQ(TheScriptPlayback().currentLine, 2);
  for (int row = 0; row < list->count(); ++row)
    EXPECT_EQ(list->item(row)->background().color(), row == 2 ? QColor(255, 160, 160) : QColor(255, 255, 192));
}

TEST_F(ScriptChooserTest, HelpTogglesBetweenTheShortAndTheFullDialog) {
  CScriptSelectDlg* chooser = ChooserOpen();
  ASSERT_NE(chooser, nullptr);
  auto* help = Child<QPushButton>(*chooser, CScriptSelectDlg::kHelpButton);
  auto* text = Child<QLabel>(*chooser, CScriptSelectDlg::kHelpText);
  // The chooser opens at its short height; the button switches between the two stored rectangles
  // and shows or hides the text along with them.
  EXPECT_EQ(chooser->height(), chooser->shortRect.height());
  EXPECT_LT(chooser->shortRect.height(), chooser->fullRect.height());
  EXPECT_FALSE(text->isVisible());
  help->click();
  EXPECT_EQ(help->text(), "Hide");
  EXPECT_TRUE(chooser->helpShown);
  EXPECT_TRUE(text->isVisible());
  EXPECT_EQ(chooser->height(), chooser->fullRect.height());
  EXPECT_EQ(text->text(), QString::fromLatin1(ScriptChooserHelpText));
  Screenshot(*chooser, "script_chooser_help");
  help->click();
  EXPECT_EQ(help->text(), "Help");
  EXPECT_FALSE(text->isVisible());
  EXPECT_EQ(chooser->height(), chooser->shortRect.height());
}

TEST_F(ScriptChooserTest, ASecondScriptChoiceBringsTheOpenChooserForward) {
  CScriptSelectDlg* first = ChooserOpen();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ChooserOpen(), first);
  // The pointer comparison alone would miss a stray second dialog, so the menu's children are
  // counted too.
  EXPECT_EQ(menu_->findChildren<CScriptSelectDlg*>().size(), 1);
}

TEST_F(ScriptChooserTest, TheChooserShowsThePathOfEachScriptCopy) {
  CScriptSelectDlg* chooser = ChooserOpen();
  ASSERT_NE(chooser, nullptr);
  // The callback is there once the chooser is open. Calling an empty one would throw, so the test
  // stops here if it is missing.
  ASSERT_TRUE(TheScriptPlayback().copyPathShow);
  TheScriptPlayback().copyPathShow("/data/MyExperiment/sim_MonTriHex_script002.abc");
  // Controls carry their numeric id as the object name, which is why the number is turned into a
  // string for the search.
  auto* path = chooser->findChild<QLineEdit*>(QString::number(CScriptSelectDlg::kPathField));
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->text(), "/data/MyExperiment/sim_MonTriHex_script002.abc");
  EXPECT_TRUE(path->isReadOnly());
}

// The example of the help text: four loads and fits, one after another, each
// fit ordered by the control screen's executor. The fake fit closes its
// screen later and opens the control screen again, as the fit screen does
// under a script.
TEST_F(ScriptChooserTest, TheHelpTextsExampleRunsItsFourFitsInOrder) {
  ScriptWrite("example.abs", kExample);
  // What the fake control screen saw for one fit, kept so that order and pairing can be checked
  // after the script has ended.
  struct Fit {
    std::string loaded;
    std::vector<std::string> modifications;
    std::string copy;
    int highlighted;
    int fileLine;
  };
  std::vector<Fit> fits;
  bool chooserShownDuringControlScreen = true;
  // Each opening of this screen handles one LOAD up to its FIT and returns, leaving the later
  // lines for the next opening. After the fourth fit it opens once more, finds no line and returns
  // an outcome that is not accepted.
  TheMainWorkflows().controlScreen = [&](const WorkflowContext&, const ControlScreenRequest&) {
    ControlScreenOutcome outcome;
    Fit fit;
    int32_t code = 0;
    std::string value;
    int32_t line = 0;
    // Gathers the result over all openings: once the menu was visible or the chooser hidden at one
    // of them, the value stays false.
    chooserShownDuringControlScreen =
        chooserShownDuringControlScreen && !menu_->isVisible() && menu_->scriptChooser->isVisible();
    while (NextScriptLine(code, value, &line) == kScriptLineFound) {
      if (code == kScriptLoad) {
        // A LOAD starts a new record, so modifications made for the previous fit do not carry over
        // to this one.
        fit = Fit{value, {}, {}, -1, 0};
      } else if (code == kScriptModify) {
        fit.modifications.push_back(value);
      } else if (code == kScriptFit) {
        char copy[64];
        std::snprintf(copy, sizeof copy, "sim_MonTriHex_script%03d.abc", ScriptCopyNumber++);
        fit.copy = copy;
        // Read while the FIT is the current line, because the next call of NextScriptLine may move
        // it. This is the 0-based row, while line is the 1-based line in the file.
        fit.highlighted = TheScriptPlayback().currentLine;
        fit.fileLine = line;
        fits.push_back(fit);
        // The accepted outcome sends the menu on to fitStart, which is where the loop to the next
        // control screen closes.
        outcome.accepted = true;
        outcome.exitAction = 1;
        return outcome;
      } else {
        break;
      }
    }
    return outcome;
  };
  TheMainWorkflows().fitStart = [&](const WorkflowContext&, const ControlScreenOutcome&) {
    menu_->mode = 1;
    if (fits.size() == 2) Screenshot(*menu_->scriptChooser, "script_chooser_running");
    // The zero timer lets fitStart return before the next control screen opens, so the four fits
    // follow one another and do not nest. With the menu as context object, the call is dropped if
    // the menu is destroyed first.
    QTimer::singleShot(0, menu_.get(), [&] {
      // The mode goes back to 0 before the menu is asked for choice 2, the same choice that a MENU
      // FIT line leads to.
      menu_->mode = 0;
      menu_->choice = 2;
      menu_->OnMainChoice(0);
    });
  };
  menu_->show();
  CScriptSelectDlg* chooser = ChooserOpen();
  ASSERT_NE(chooser, nullptr);
  Choose(*chooser, "example");
  RunScript(*chooser);
  // The fits go on through timers after the press has returned, so the test waits for the end: 13
  // script rows plus the finishing row make 14.
  SettleUntil([] { return TheScriptPlayback().rows.size() >= 14; });

  ASSERT_EQ(fits.size(), 4u);
  const std::vector<std::vector<std::string>> modifications = {
      {}, {"L(1,1)=L(1,1)*2"}, {"L(1,1)=L(1,1)*4"}, {"L(1,1)=L(1,1)*8"}};
  for (size_t i = 0; i < fits.size(); ++i) {
    // The script writes the path with a backslash; the value handed to the control screen has a
    // forward slash.
    EXPECT_EQ(fits[i].loaded, "MyExperiment/sim_MonTriHex.abc");
    EXPECT_EQ(fits[i].modifications, modifications[i]);
    EXPECT_EQ(fits[i].copy, "sim_MonTriHex_script00" + std::to_string(i + 1) + ".abc");
  }
  EXPECT_EQ(fits[0].highlighted, 3);
  EXPECT_EQ(fits[3].highlighted, 12);
  EXPECT_EQ(fits[3].fileLine, 14);
  // Counting starts at 1 and each of the four FIT lines takes a number, so copies 001 to 004 leave
  // 5 as the next.
  EXPECT_EQ(ScriptCopyNumber, 5);
  EXPECT_TRUE(chooserShownDuringControlScreen);
  const std::vector<std::string> rows = Rows(*chooser);
  ASSERT_EQ(rows.size(), 14u);
  EXPECT_EQ(rows.back(), kScriptFinishedText);

  // Further steps leave the one finishing row.
  RunScript(*chooser);
  RunScript(*chooser);
  EXPECT_EQ(Rows(*chooser).size(), 14u);
  EXPECT_TRUE(answerer_.messages().empty());
}

TEST_F(ScriptChooserTest, MenuValuesInAnyCaseRunTheirWorkflows) {
  ScriptWrite("menus.abs", "Brunvel script 1\nMENU pREPROCESSOR\nMENU Fit\nFIT\n");
  int preprocessor = 0;
  int controlScreen = 0;
  TheMainWorkflows().preprocessor = [&](const WorkflowContext&, const PreprocessorRequest&) { ++preprocessor; };
  TheMainWorkflows().controlScreen = [&](const WorkflowContext&, const ControlScreenRequest&) {
    ++controlScreen;
    return ControlScreenOutcome{};
  };
  CScriptSelectDlg* chooser = ChooserOpen();
  ASSERT_NE(chooser, nullptr);
  Choose(*chooser, "menus");
  // One press is enough for all three lines, because a MENU line does not end the step.
  RunScript(*chooser);
  EXPECT_EQ(preprocessor, 1);
  EXPECT_EQ(controlScreen, 1);
  EXPECT_TRUE(answerer_.messages().empty());
  // The control screen took no line, so the FIT after "MENU Fit" came back
  // to the main window, which consumed it.
  EXPECT_EQ(TheScriptPlayback().scriptLine, 3);
}

// A script of 100,000 unknown menus: one box, naming the first line as
// written and its number, ends it; no workflow and no later line runs. The
// chooser stays, captioned as choosing again, in front.
TEST_F(ScriptChooserTest, AScriptStopsAtItsFirstBadLineWithOneBox) {
  std::string script = "Brunvel script 1\nMENU preprocessor\n";
  // The number of bad lines is large so that a script which went on after an error would show up
  // at once as a flood of boxes.
  for (int i = 0; i < 100000; ++i) script += "MENU X\n";
  ScriptWrite("flood.abs", script);
  int preprocessor = 0;
  TheMainWorkflows().preprocessor = [&](const WorkflowContext&, const PreprocessorRequest&) { ++preprocessor; };
  CScriptSelectDlg* chooser = ChooserOpen();
  ASSERT_NE(chooser, nullptr);
  Choose(*chooser, "flood");
  RunScript(*chooser);
  EXPECT_EQ(preprocessor, 1);
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_EQ(answerer_.messages()[0].caption, "Script line 3");
  EXPECT_EQ(answerer_.messages()[0].text,
            "Script line 3 could not be run:\n\n    MENU X\n\nMenu \"X\" is not recognized.\n\n Should be \"Fit\" or "
            "\"Preprocessor\"\n\nThe script has stopped at this line; no later line was run. Correct the script and "
            "choose it again to run it.");
  EXPECT_FALSE(TheScriptPlayback().running);
  EXPECT_EQ(TheScriptPlayback().scriptLine, 2);
  EXPECT_EQ(chooser->windowTitle(), "Select a script file");
  EXPECT_TRUE(chooser->isVisible());

  RunScript(*chooser);  // a further press runs nothing of the stopped script
  EXPECT_EQ(answerer_.messages().size(), 1u);
  EXPECT_EQ(preprocessor, 1);
}

// The caption says a script runs from "Run script" on, not from its choice,
// and after the script's end the chooser says so and comes to the front.
TEST_F(ScriptChooserTest, TheCaptionSaysRunningFromRunUntilTheScriptEnds) {
  ScriptWrite("two.abs", "Brunvel script 1\nMENU preprocessor\n");
  std::string captionDuring;
  CScriptSelectDlg* chooser = ChooserOpen();
  ASSERT_NE(chooser, nullptr);
  TheMainWorkflows().preprocessor = [&](const WorkflowContext&, const PreprocessorRequest&) {
    // The caption has to be read inside the workflow, since it has changed back by the time
    // RunScript returns.
    captionDuring = chooser->windowTitle().toStdString();
  };
  Choose(*chooser, "two");
  EXPECT_EQ(chooser->windowTitle(), "Select a script file");
  RunScript(*chooser);
  EXPECT_EQ(captionDuring, "Brunvel is running under control of a script");
  EXPECT_EQ(Rows(*chooser).back(), kScriptFinishedText);
  EXPECT_EQ(chooser->windowTitle(), "Select a script file");
  EXPECT_TRUE(chooser->isVisible());
}

// A screen the script drives may end it (Cancel at an equation's error box):
// the chooser closes and playback ends, as the chooser's own Cancel does.
TEST_F(ScriptChooserTest, AScriptStoppedFromItsControlScreenClosesTheChooser) {
  ScriptWrite("stop.abs", "Brunvel script 1\nMENU FIT\nFIT\n");
  TheMainWorkflows().controlScreen = [&](const WorkflowContext&, const ControlScreenRequest&) {
    // Stops playback from inside a workflow that the playback itself has called, so the chooser
    // must not be deleted while its own step is still running.
    TheScriptPlayback().Stop();
    return ControlScreenOutcome{};
  };
  // The QPointer turns null when the dialog is destroyed, which is how the test sees the chooser
  // close without touching a dead object.
  QPointer<CScriptSelectDlg> chooser = ChooserOpen();
  ASSERT_FALSE(chooser.isNull());
  Choose(*chooser, "stop");
  RunScript(*chooser);
  SettleUntil([&] { return chooser.isNull(); });
  EXPECT_TRUE(chooser.isNull()) << "the chooser stays after the script ended";
  EXPECT_TRUE(menu_->scriptChooser.isNull());
  EXPECT_FALSE(TheScriptPlayback().running);
  EXPECT_FALSE(TheScriptPlayback().chooserOpen);
}

TEST_F(ScriptChooserTest, ALongRunOfMenuLinesRunsEveryWorkflowInOneStep) {
  std::string script = "Brunvel script 1\n";
  const int lines = 100;
  for (int i = 0; i < lines; ++i) script += "MENU preprocessor\n";
  ScriptWrite("many.abs", script);
  int preprocessor = 0;
  TheMainWorkflows().preprocessor = [&](const WorkflowContext&, const PreprocessorRequest&) { ++preprocessor; };
  CScriptSelectDlg* chooser = ChooserOpen();
  ASSERT_NE(chooser, nullptr);
  Choose(*chooser, "many");
  RunScript(*chooser);
  // One press runs all 100 lines, unlike LOAD lines, of which a press takes one.
  EXPECT_EQ(preprocessor, lines);
  EXPECT_EQ(Rows(*chooser).back(), kScriptFinishedText);
}

TEST_F(ScriptChooserTest, WithoutAControlScreenTheScriptSaysSoInsteadOfRunningIt) {
  ScriptWrite("fit.abs", "Brunvel script 1\nMENU FIT\nLOAD run.abc\n");
  CScriptSelectDlg* chooser = ChooserOpen();
  ASSERT_NE(chooser, nullptr);
  Choose(*chooser, "fit");
  RunScript(*chooser);
  // No control screen is installed. The unavailable MENU FIT gives the first box but does not stop
  // the script, so LOAD is reached and gives the second.
  ASSERT_EQ(answerer_.messages().size(), 2u);
  EXPECT_EQ(answerer_.messages()[0].text, "\"" + MainChoiceCaption(2) + "\" is not available yet in this version of Brunvel.");
  EXPECT_EQ(answerer_.messages()[1].text,
            "\"LOAD\" needs the fitting control screen, which is not available yet in this version of Brunvel.");
  EXPECT_EQ(answerer_.messages()[1].caption, "Script line 3");
}

TEST_F(ScriptChooserTest, CancelInTheMiddleOfAScriptEndsPlayback) {
  ScriptWrite("loads.abs", "Brunvel script 1\nLOAD a.abc\nLOAD b.abc\n");
  TheMainWorkflows().controlScreen = [](const WorkflowContext&, const ControlScreenRequest&) {
    return ControlScreenOutcome{};
  };
  QPointer<CScriptSelectDlg> chooser = ChooserOpen();
  ASSERT_NE(chooser, nullptr);
  Choose(*chooser, "loads");
  RunScript(*chooser);
  EXPECT_EQ(TheScriptPlayback().scriptLine, 1);
  Child<QPushButton>(*chooser, CScriptSelectDlg::kCancelButton)->click();
  Settle();
  EXPECT_TRUE(chooser.isNull());
  EXPECT_TRUE(menu_->scriptChooser.isNull());
  EXPECT_FALSE(TheScriptPlayback().running);
  int32_t code = 0;
  std::string value;
  // With the chooser gone, a request for a line is told that there is none open, which is a
  // different answer from an open chooser without a script.
  EXPECT_EQ(NextScriptLine(code, value), kScriptNoChooser);
  // A new chooser starts with no script.
  CScriptSelectDlg* again = ChooserOpen();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(Rows(*again).empty());
  EXPECT_FALSE(Child<QPushButton>(*again, CScriptSelectDlg::kRunButton)->isEnabled());

  // A chooser opened before the end message of the one before arrives keeps
  // its own playback.
  Choose(*again, "loads");
  // Deleted directly, without Cancel, and with no Settle before the next chooser opens, so that
  // whatever the old one has posted can arrive while the third is open.
  delete again;
  EXPECT_EQ(NextScriptLine(code, value), kScriptNoChooser);
  CScriptSelectDlg* third = ChooserOpen();
  Settle();
  EXPECT_EQ(menu_->scriptChooser, third);
  // The third chooser is open but holds no script yet. If the old chooser's end had reached it,
  // the answer would be kScriptNoChooser.
  EXPECT_EQ(NextScriptLine(code, value), kScriptNotRunning);
  Choose(*third, "loads");
  // Lines can be fetched as soon as a script is chosen; the Run button has not been pressed here.
  EXPECT_EQ(NextScriptLine(code, value), kScriptLineFound);
}

}  // namespace
