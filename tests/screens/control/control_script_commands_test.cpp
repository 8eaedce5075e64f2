// Script commands on the control screen, run against a fake screen with the
// session log attached.
#include "screens/control/control_script_commands.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "screens/control/control_screen_model.h"
#include "tests/files/control/control_test_support.h"
#include "util/script_playback.h"
#include "util/tracked_files.h"

namespace brunvel {
namespace {

class FakeControlScreen : public ControlScreen {
 public:
  explicit FakeControlScreen(const PreferenceValues& prefs) : model(prefs) {}
  ControlScreenModel& Model() override { return model; }
  void ScriptLoadedMark() override { calls.push_back("mark"); }
  void OnLast() override { calls.push_back("last"); }
  std::string RecentControlFileReference() override { return "/runs/reference.abc"; }
  void ControlFileChoose(const std::string& path) override { calls.push_back("choose " + path); }
  bool KineticRelationsEvaluate(const std::string& equation) override {
    calls.push_back("eval " + equation);
    return equation != cancelledEquation;
  }
  void ScriptEnd() override { calls.push_back("end"); }
  void ShowControlData() override { calls.push_back("show"); }
  void ModelComboFocus() override { calls.push_back("focus"); }
  void OnOK() override { calls.push_back("ok"); }

  ControlScreenModel model;
  std::vector<std::string> calls;
  std::string cancelledEquation;  // the user answers its error box with Cancel
};

class ControlScriptTest : public ::testing::Test {
 protected:
  ControlScriptTest() : prefs_(testing::ControlTestPreferences()), screen_(prefs_) {
    ModelRecord model = testing::ControlTestModel("Dimer", {"A", "B"}, {{{0, -2}, {1, 1}}}, {0},
                                                  {{4, "M"}, {6, "E"}, {16, "m"}, {0, "x"}});
    screen_.model.slots()[0] = model;
    screen_.model.currentSlot = 0;
    screen_.model.record().numDataSets = 2;
    log_ = std::tmpfile();
    SessionLogStreamSet(log_);
  }
  ~ControlScriptTest() override {
    SessionLogStreamSet(nullptr);
    std::fclose(log_);
    TheScriptPlayback().End();
  }
  void Run(std::vector<std::string> rows) {
    TheScriptPlayback().Start(std::move(rows));
    TheScriptPlayback().chooserOpen = true;
    ControlScriptCommand(screen_);
  }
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

  PreferenceValues prefs_;
  FakeControlScreen screen_;
  FILE* log_ = nullptr;
};

TEST_F(ControlScriptTest, LogicalValues) {
  for (const char* text : {".TRUE.", ".true.", "true", "1"}) {
    bool value = false;
    EXPECT_TRUE(ScriptLogicalParse(text, value) && value) << text;
  }
  for (const char* text : {".FALSE.", ".false.", "false", "0"}) {
    bool value = true;
    EXPECT_TRUE(ScriptLogicalParse(text, value) && !value) << text;
  }
  for (const char* text : {"yes", "TRUE", " 1", ""}) {
    bool value = true;
    EXPECT_FALSE(ScriptLogicalParse(text, value)) << text;
    EXPECT_TRUE(value);
  }
}

TEST_F(ControlScriptTest, LoadModifyFitStopsBeforeTheNextLoad) {
  Run({"LOAD run7", "MODIFY L(1,1)=L(1,1)*2", "FIT", "LOAD other"});
  EXPECT_EQ(screen_.calls, (std::vector<std::string>{"mark", "choose /runs/run7.abc", "eval L(1,1)=L(1,1)*2", "show",
                                                     "focus", "ok"}));
  EXPECT_EQ(Log(), (std::vector<std::string>{"Script Load", "Script Modify", "Script Fit"}));
  screen_.calls.clear();
  ControlScriptCommand(screen_);  // the next opening of the screen takes the last LOAD
  EXPECT_EQ(screen_.calls, (std::vector<std::string>{"mark", "choose /runs/other.abc"}));
}

TEST_F(ControlScriptTest, CancelAtAnEquationsErrorBoxEndsTheScriptBeforeItsFit) {
  screen_.cancelledEquation = "L(1,1)=Q*2";
  Run({"MODIFY L(1,1)=Q*2", "FIT", "LOAD other"});
  EXPECT_EQ(screen_.calls, (std::vector<std::string>{"eval L(1,1)=Q*2", "show", "end"}));
  EXPECT_EQ(Log(), (std::vector<std::string>{"Script Modify", "Script cancelled"}));
}

TEST_F(ControlScriptTest, LastOnlyInUpperCaseAndUnknownLinesEnd) {
  Run({"LOAD $LAST", "LOAD $last", "MENU Fit", "MODIFY $POINTS=500"});
  EXPECT_EQ(screen_.calls, (std::vector<std::string>{"mark", "last", "mark", "choose /runs/$last.abc"}));
  EXPECT_EQ(Log(), (std::vector<std::string>{"Script Load", "Script Load", "Script Unknown"}));
}

TEST_F(ControlScriptTest, VariablesChangeOnlyWithValidValues) {
  record().ptsMenToBase = 400;
  record().baseAdj.nPoints = 7;
  Run({"MODIFY $POINTS=99", "MODIFY $points=500", "MODIFY $DO(36)=1", "MODIFY $DO(5)=yes", "MODIFY $DO(5)=.true.",
       "MODIFY $CELLBASE(NPOINTS)=50", "MODIFY $CELLBASE(polydeg)=6", "MODIFY $CELLBASE(fracpoints)=0.25",
       "MODIFY $CELLBASE(exp)=true", "MODIFY $UNKNOWN=3"});
  EXPECT_EQ(record().ptsMenToBase, 500);
  EXPECT_TRUE(record().developerOptions[4]);
  EXPECT_EQ(std::count(record().developerOptions.begin(), record().developerOptions.end(), true), 1);
  EXPECT_EQ(record().baseAdj.nPoints, 50);
  EXPECT_EQ(record().baseAdj.polyDegree, -1);
  EXPECT_DOUBLE_EQ(record().baseAdj.pointFraction, 0.25);
  EXPECT_TRUE(record().baseAdj.flags[0]);
  EXPECT_EQ(std::count(screen_.calls.begin(), screen_.calls.end(), "show"), 10);

  Run({"MODIFY $POINTS=10000"});
  EXPECT_EQ(record().ptsMenToBase, 10000);
}

TEST_F(ControlScriptTest, FitFlagsByParameterType) {
  record().molParHeld[0][1] = false;
  record().molParCellHeld[0][1] = true;
  record().meniscusHeld[1] = false;
  record().kfHeld[0] = true;
  Run({"MODIFY $FIT(M(2))=true", "MODIFY $FIT(E(1,2))=0", "MODIFY $FIT(m(2))=.TRUE.", "MODIFY $FIT(kf(1))=false",
       "MODIFY $FIT(M(3))=true", "MODIFY $FIT(m(3))=true", "MODIFY $FIT(E(1))=false", "MODIFY $FIT(LONGSYMBOL(1))=1",
       "MODIFY $FIT(M(1)", "MODIFY $FIT(x(1))=1"});
  EXPECT_TRUE(record().molParHeld[0][1]);
  EXPECT_FALSE(record().molParCellHeld[0][1]);
  EXPECT_TRUE(record().meniscusHeld[1]);
  EXPECT_TRUE(record().kfHeld[0]);  // kf is not in the parameter table: no symbol found
  const std::vector<std::string> log = Log();
  std::vector<std::string> refused;
  for (const std::string& line : log)
    if (line.find("refused") != std::string::npos) refused.push_back(line);
  EXPECT_EQ(refused, (std::vector<std::string>{
                         "Script line 6 refused: the indices do not address a parameter",
                         "Script line 7 refused: the indices do not address a parameter",
                         "Script line 8 refused: the indices do not address a parameter",
                         "Script line 9 refused: a parameter symbol has at most 8 characters",
                         "Script line 10 refused: a variable needs \"=\" and a value",
                     }));
}

}  // namespace
}  // namespace brunvel
