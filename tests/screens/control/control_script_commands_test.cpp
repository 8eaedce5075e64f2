// Script commands on the control screen, run against a fake screen with the
// session log attached.
#include "screens/control/control_script_commands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/data/services/prompt_services.h"
#include "screens/control/control_screen_model.h"
#include "screens/shell/script_line_failure.h"
#include "tests/support/files/control_file_history.h"
#include "tests/support/scoped_table.h"
#include "tests/support/temp_dir.h"
#include "tests/files/control/control_test_support.h"
#include "util/script_playback.h"
#include "util/tracked_files.h"

namespace brunvel {
namespace {

// Each screen action is appended to calls, so a test can compare both which actions ran and in
// what order. Refusals are switched on by naming one file or one equation; everything else
// succeeds.
class FakeControlScreen : public ControlScreen {
 public:
  explicit FakeControlScreen(const PreferenceValues& prefs) : model(prefs) {}
  ControlScreenModel& Model() override { return model; }
  void ScriptLoadedMark() override { calls.push_back("mark"); }
  bool OnLast(std::string&) override {
    calls.push_back("last");
    return true;
  }
  std::string RecentControlFileReference() override { return reference; }
  // The reason is written only on refusal, so the caller's string stays as it was when the file is
  // taken.
  bool ControlFileChoose(const std::string& path, std::string& refusal) override {
    calls.push_back("choose " + path);
    if (path == refusedFile) refusal = "The format of the control file is invalid, so nothing will be loaded";
    return path != refusedFile;
  }
  // Here success is the empty string and any other text is the reason for the refusal, unlike
  // ControlFileChoose with its bool.
  std::string KineticRelationsEvaluate(const std::string& equation) override {
    calls.push_back("eval " + equation);
    return equation == refusedEquation ? "There is an error in the equation" : "";
  }
  void ShowControlData() override { calls.push_back("show"); }
  void ModelComboFocus() override { calls.push_back("focus"); }
  void OnOK() override { calls.push_back("ok"); }

  ControlScreenModel model;
  std::vector<std::string> calls;
  std::string refusedEquation;  // the evaluator refuses it
  std::string reference;        // the screen's control file
  std::string refusedFile;      // the reader refuses it
};

// Gives each test a screen with a two-species model, a folder tree of control files, a captured
// session log and a message handler that collects boxes. Run drives a script through the screen;
// calls, Log() and boxes then show what came of it.
class ControlScriptTest : public ::testing::Test {
 protected:
  ControlScriptTest() : prefs_(testing::ControlTestPreferences()), screen_(prefs_) {
    ModelRecord model = testing::ControlTestModel("Dimer", {"A", "B"}, {{{0, -2}, {1, 1}}}, {0},
                                                  {{4, "M"}, {6, "E"}, {16, "m"}, {0, "x"}});
    screen_.model.slots()[0] = model;
    screen_.model.currentSlot = 0;
    // With two data sets m(2) is the last meniscus a script can address, so m(3) serves as the
    // index out of range further down.
    screen_.model.record().numDataSets = 2;
    // The user data directory, and a scan-file pick that has moved the data
    // root in use to another run's folder.
    prefs_.defPathData = (dir_ / "data").string();
    prefs_.actualPathData = (dir_ / "dataC").string();
    // "$last.abc" is a real file, so that a lower-case $last can be shown to load as an ordinary
    // name.
    for (const char* name : {"runs/run7.abc", "runs/other.abc", "runs/$last.abc", "data/expD/Dch3eq.abc"}) {
      std::filesystem::create_directories((dir_ / name).parent_path());
      std::ofstream(dir_ / name) << "control file\n";
    }
    // The folder exists under the moved data root but holds no Dch3eq.abc, so a lookup in the
    // wrong root would fail instead of passing by chance.
    std::filesystem::create_directories(dir_ / "dataC" / "expD");
    // Script names without a folder part are expected beside this file, in runs. The reference
    // file itself is not created; its folder is what matters.
    screen_.reference = Path("runs/reference.abc");
    log_ = std::tmpfile();
    SessionLogStreamSet(log_);
    // The members are constructed before this body runs, so prompts_ already has the table in hand
    // when the handler is replaced. The handler captures this and must not be called once the
    // fixture is gone.
    promptServices().message = [this](const PromptRequest& request) {
      boxes.push_back(request);
      return PromptAnswer::Ok;
    };
  }
  // The log is detached before it is closed, so nothing can write to a closed stream. The playback
  // is shared between tests, so a script left running would carry over into the next one.
  ~ControlScriptTest() override {
    SessionLogStreamSet(nullptr);
    std::fclose(log_);
    TheScriptPlayback().End();
  }
  // One call of ControlScriptCommand works through the rows until a FIT, a failure or the end of
  // the script. Rows after a FIT stay in the playback for a later call.
  void Run(std::vector<std::string> rows) {
    TheScriptPlayback().Start(std::move(rows));
    TheScriptPlayback().chooserOpen = true;
    ControlScriptCommand(screen_);
  }
  // Reads from the start of the stream, so the result covers every Run of the test so far, not
  // just the latest. The flush comes first because logged lines may still sit in the buffer.
  std::vector<std::string> Log() {
    std::fflush(log_);
    std::rewind(log_);
    std::vector<std::string> lines;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, log_) != nullptr) {
      std::string line(buffer);
      if (!line.empty() && line.back() == '\n') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
  ControlFileRecord& record() { return screen_.model.record(); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }

  // Members are constructed in this order, and it matters: history_ needs the path of dir_, and
  // screen_ is built from prefs_.
  testing::TempDir dir_;
  testing::ScopedControlFileHistory history_{dir_.path()};
  PreferenceValues prefs_;
  FakeControlScreen screen_;
  FILE* log_ = nullptr;
  std::vector<PromptRequest> boxes;
  testing::ScopedTable<PromptServices> prompts_{promptServices()};
};

TEST_F(ControlScriptTest, LogicalValues) {
  for (const char* text : {".TRUE.", ".true.", "true", "1"}) {
    // The value starts as the opposite of the expected one, so a parse that reports success
    // without writing it fails.
    bool value = false;
    EXPECT_TRUE(ScriptLogicalParse(text, value) && value) << text;
  }
  for (const char* text : {".FALSE.", ".false.", "false", "0"}) {
    bool value = true;
    EXPECT_TRUE(ScriptLogicalParse(text, value) && !value) << text;
  }
  // Matching is exact: "TRUE" without dots and " 1" with a blank are refused, and a refusal leaves
  // the value as it was.
  for (const char* text : {"yes", "TRUE", " 1", ""}) {
    bool value = true;
    EXPECT_FALSE(ScriptLogicalParse(text, value)) << text;
    EXPECT_TRUE(value);
  }
}

TEST_F(ControlScriptTest, LoadModifyFitStopsBeforeTheNextLoad) {
  Run({"LOAD run7", "MODIFY L(1,1)=L(1,1)*2", "FIT", "LOAD other"});
  // The order is part of the contract: the file is chosen before the equation is evaluated, the
  // changed data are shown after it, and the focus moves before OnOK starts the fit.
  EXPECT_EQ(screen_.calls, (std::vector<std::string>{"mark", "choose " + Path("runs/run7.abc"),
                                                     "eval L(1,1)=L(1,1)*2", "show", "focus", "ok"}));
  EXPECT_EQ(Log(), (std::vector<std::string>{"Script Load", "Script Modify", "Script Fit"}));
  screen_.calls.clear();
  ControlScriptCommand(screen_);  // the next opening of the screen takes the last LOAD
  EXPECT_EQ(screen_.calls, (std::vector<std::string>{"mark", "choose " + Path("runs/other.abc")}));
}

// A MODIFY that cannot be applied ends the script with one box naming the
// line as written and its number: the FIT after it never runs.
TEST_F(ControlScriptTest, ARefusedModifyEndsTheScriptBeforeItsFitWithOneBox) {
  screen_.refusedEquation = "L(1,1)=L(1,1)*";
  // The leading blanks test the box text: the line is quoted without them behind an indent of
  // four, so its number and wording still match the script.
  Run({"LOAD run7", "  MODIFY L(1,1)=L(1,1)*", "FIT", "LOAD other"});
  EXPECT_EQ(screen_.calls,
            (std::vector<std::string>{"mark", "choose " + Path("runs/run7.abc"), "eval L(1,1)=L(1,1)*", "show"}));
  EXPECT_FALSE(TheScriptPlayback().running);
  // scriptLine counts the rows taken, here LOAD and MODIFY. The box says 3 for the same MODIFY
  // because the identification line is counted there too.
  EXPECT_EQ(TheScriptPlayback().scriptLine, 2) << "the FIT line was not taken";
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Script line 3");
  EXPECT_EQ(boxes[0].text, ScriptLineFailureText(3, "MODIFY L(1,1)=L(1,1)*", "There is an error in the equation"));
  // Spells the text out, since the check above builds its expectation with ScriptLineFailureText
  // and would miss a mistake in that function. Finding it with rfind at position 0 is a test for
  // "starts with".
  EXPECT_EQ(boxes[0].text.rfind("Script line 3 could not be run:\n\n    MODIFY L(1,1)=L(1,1)*\n\nThere is an error", 0),
            0u)
      << boxes[0].text;
  EXPECT_EQ(Log().back(), "Script line 3 failed");
}

TEST_F(ControlScriptTest, LastOnlyInUpperCaseAndUnknownLinesEnd) {
  // $LAST needs a remembered file that exists; otherwise the line fails before OnLast is reached,
  // as the failed-load test shows.
  TheLastControlFile() = {Path("runs/other.abc"), 'F'};
  Run({"LOAD $LAST", "LOAD $last", "MENU Fit", "MODIFY $POINTS=500"});
  EXPECT_EQ(screen_.calls, (std::vector<std::string>{"mark", "last", "mark", "choose " + Path("runs/$last.abc")}));
  // The unknown MENU line ends the script, so the MODIFY after it leaves no entry.
  EXPECT_EQ(Log(), (std::vector<std::string>{"Script Load", "Script Load", "Script Unknown"}));
}

// A name with a folder part lies below the user data directory, wherever a
// scan-file pick has moved the data root in use.
TEST_F(ControlScriptTest, AFolderNameIsFoundBelowTheUserDataDirectory) {
  Run({"LOAD expD/Dch3eq.abc", "FIT"});
  EXPECT_EQ(screen_.calls, (std::vector<std::string>{"mark", "choose " + Path("data/expD/Dch3eq.abc"), "focus", "ok"}));
  EXPECT_TRUE(boxes.empty());
}

// A LOAD that cannot load ends the script at its line with one box that
// names the line and the file: the FIT after it never runs, so no fit starts
// on the set-up shown before.
TEST_F(ControlScriptTest, AFailedLoadEndsTheScriptWithOneBox) {
  struct Case {
    const char* line;
    std::string reason;
    std::vector<std::string> calls;
  };
  screen_.refusedFile = Path("runs/run7.abc");
  // A name without an extension gets ".abc", and one with a folder part is reported below the data
  // directory, a bare one below runs. A missing file is caught before ControlFileChoose, so calls
  // holds just the mark; only the last case gets as far as the reader.
  const Case cases[] = {
      {"LOAD expD/missing", "There is no control file " + Path("data/expD/missing.abc"), {"mark"}},
      {"LOAD nowhere/x.abc", "There is no control file " + Path("data/nowhere/x.abc"), {"mark"}},
      {"LOAD absent", "There is no control file " + Path("runs/absent.abc"), {"mark"}},
      {"LOAD $LAST", "No control file has been used yet, so \"$LAST\" names none.", {"mark"}},
      {"LOAD run7",
       "The control file " + Path("runs/run7.abc") +
           " could not be loaded:\n\nThe format of the control file is invalid, so nothing will be loaded",
       {"mark", "choose " + Path("runs/run7.abc")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    boxes.clear();
    screen_.calls.clear();
    Run({"// a remark", c.line, "FIT"});
    EXPECT_EQ(screen_.calls, c.calls);
    EXPECT_FALSE(TheScriptPlayback().running);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Script line 3");  // the identification line is line 1
    EXPECT_EQ(boxes[0].text, ScriptLineFailureText(3, c.line, c.reason));
  }
  // A $LAST whose file has gone is named as a missing file.
  TheLastControlFile() = {Path("runs/gone.abc"), 'F'};
  boxes.clear();
  screen_.calls.clear();
  // This part must follow the loop, because the $LAST case there relies on no control file having
  // been used yet.
  Run({"LOAD $LAST", "FIT"});
  EXPECT_EQ(screen_.calls, (std::vector<std::string>{"mark"}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("There is no control file " + Path("runs/gone.abc")), std::string::npos);
}

// Each variable line as a script of its own: a value taken goes on to the
// FIT; a value refused ends the script there, its reason in the box.
TEST_F(ControlScriptTest, VariablesChangeOnlyWithValidValuesAndARefusalEndsTheScript) {
  // The starting values differ from what the accepted lines write, so a line that is taken without
  // effect is noticed at the end.
  record().ptsMenToBase = 400;
  record().baseAdj.nPoints = 7;
  record().molParHeld[0][1] = false;
  record().molParCellHeld[0][1] = true;
  record().meniscusHeld[1] = false;
  struct Case {
    const char* line;
    const char* refusal;  // in the box; empty: taken
  };
  // The rows share one record, so the final checks see their combined effect. Script indices count
  // from 1: $DO(5) sets developerOptions[4] and M(2) sets molParHeld[0][1]. Variable names ignore
  // case, as $points shows, but parameter symbols do not: M(2) and m(2) reach different flags. The
  // $DO refusals stop at "from 1 to", which leaves the upper limit open.
  const Case cases[] = {
      {"MODIFY $POINTS=99", "$POINTS takes a whole number from 100 to 10000, not \"99\""},
      {"MODIFY $points=500", ""},
      {"MODIFY $DO(36)=1", "$DO takes an option from 1 to"},
      {"MODIFY $DO(5)=yes", "$DO takes an option from 1 to"},
      {"MODIFY $DO(5)=.true.", ""},
      {"MODIFY $CELLBASE(NPOINTS)=50", ""},
      {"MODIFY $CELLBASE(polydeg)=6", "$CELLBASE(polydeg) takes a whole number from 2 to 5, not \"6\""},
      {"MODIFY $CELLBASE(fracpoints)=0.25", ""},
      {"MODIFY $CELLBASE(exp)=true", ""},
      {"MODIFY $CELLBASE(width)=3", "$CELLBASE knows no setting \"width\""},
      {"MODIFY $UNKNOWN=3", "There is no script variable \"$UNKNOWN\""},
      {"MODIFY $FIT(M(2))=true", ""},
      {"MODIFY $FIT(E(1,2))=0", ""},
      {"MODIFY $FIT(m(2))=.TRUE.", ""},
      {"MODIFY $FIT(M(2))=maybe", "$FIT takes true or false, not \"maybe\""},
      {"MODIFY $FIT(kf(1))=false", "The model has no parameter \"kf\""},
      {"MODIFY $FIT(M(3))=true", "The indices do not address a parameter \"M\" of the model"},
      {"MODIFY $FIT(m(3))=true", "The indices do not address a parameter \"m\" of the model"},
      {"MODIFY $FIT(E(1))=false", "The indices do not address a parameter \"E\" of the model"},
      {"MODIFY $FIT(LONGSYMBOL(1))=1", "A parameter symbol has at most 8 characters"},
      {"MODIFY $FIT(M(1)", "A variable needs \"=\" and a value"},
      {"MODIFY $FIT(x(1))=1", "\"x\" is no parameter that can be fitted or held"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    boxes.clear();
    screen_.calls.clear();
    Run({c.line, "FIT"});
    const bool taken = *c.refusal == '\0';
    // The last call tells how far the script came: "ok" means FIT was reached, "show" that it
    // ended at the refused line. A FIT leaves the playback running.
    EXPECT_EQ(screen_.calls.back(), taken ? "ok" : "show");
    EXPECT_EQ(TheScriptPlayback().running, taken);
    ASSERT_EQ(boxes.size(), taken ? 0u : 1u);
    if (!taken) EXPECT_NE(boxes[0].text.find(std::string("\n\n") + c.refusal), std::string::npos) << boxes[0].text;
  }
  EXPECT_EQ(record().ptsMenToBase, 500);
  EXPECT_TRUE(record().developerOptions[4]);
  // Exactly one option may be set, which proves that the refused $DO lines changed nothing.
  // Likewise polyDegree still holds -1 after the refused 6.
  EXPECT_EQ(std::count(record().developerOptions.begin(), record().developerOptions.end(), true), 1);
  EXPECT_EQ(record().baseAdj.nPoints, 50);
  EXPECT_EQ(record().baseAdj.polyDegree, -1);
  EXPECT_DOUBLE_EQ(record().baseAdj.pointFraction, 0.25);
  EXPECT_TRUE(record().baseAdj.flags[0]);
  EXPECT_TRUE(record().molParHeld[0][1]);
  EXPECT_FALSE(record().molParCellHeld[0][1]);
  EXPECT_TRUE(record().meniscusHeld[1]);

  // The upper limit itself is accepted; together with the refused 99 this tests both ends of the
  // range.
  Run({"MODIFY $POINTS=10000"});
  EXPECT_EQ(record().ptsMenToBase, 10000);
}

}  // namespace
}  // namespace brunvel
