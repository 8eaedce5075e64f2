// Script files: identification line, line preparation, name resolution and
// loading with every line checked.
#include "util/script_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

using brunvel::ScriptFileLoad;
using brunvel::ScriptLinePrepare;
using brunvel::ScriptLoadStatus;
using brunvel::ScriptPath;
using brunvel::ScriptPathResolve;

TEST(ScriptIdentification, AcceptsTheProgramsWordsWithAnyNumberAndRefusesOtherWords) {
  const struct {
    const char* line;
    bool valid;
  } cases[] = {
      {"Brunvel script 1\n", true},
      {"Brunvel script 7 written by hand\n", true},
      {"  \tBrunvel   script   1\r\n", true},
      {"brunvel script 1\n", false},
      {"Brunvel Script 1\n", false},
      {"Brunvel script\n", false},
      {"Brunvel scripts 1\n", false},
      {"\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(brunvel::ScriptIdentificationValid(c.line), c.valid) << c.line;
}

TEST(ScriptLine, PreparationSplitsWordAndValueAndDropsRemarks) {
  const struct {
    const char* line;
    bool skipped;
    int code;
    const char* value;
  } cases[] = {
      {"MENU FIT", false, brunvel::kScriptMenu, "FIT"},
      {"\tLOAD MyExperiment\\sim_MonTriHex.abc   // the first load\r\n", false, brunvel::kScriptLoad,
       "MyExperiment/sim_MonTriHex.abc"},
      {"LOAD \"my data//run 1.abc\"", false, brunvel::kScriptLoad, "my data//run 1.abc"},
      {"MODIFY L(1,1)=L(1,1)*2", false, brunvel::kScriptModify, "L(1,1)=L(1,1)*2"},
      {"FIT", false, brunvel::kScriptFit, ""},
      {"menu fit", false, 0, "fit"},
      {"", true, 0, ""},
      {" \t ", true, 0, ""},
      {"//2-fold changes in load concentrations", true, 0, ""},
  };
  for (const auto& c : cases) {
    const brunvel::ScriptLineParts parts = ScriptLinePrepare(c.line);
    EXPECT_FALSE(parts.finished) << c.line;
    EXPECT_EQ(parts.skipped, c.skipped) << c.line;
    if (c.skipped) continue;
    EXPECT_EQ(parts.code, c.code) << c.line;
    EXPECT_EQ(parts.value, c.value) << c.line;
  }
  EXPECT_TRUE(ScriptLinePrepare("  script has finished  ").finished);
}

TEST(ScriptPath, NamesResolveAsOnThisSystem) {
  const struct {
    const char* name;
    const char* path;
    bool foreign;
  } cases[] = {
      {"runs/four", "/data/exp/runs/four.abs", false},
      {"runs\\four.abs", "/data/exp/runs/four.abs", false},
      {"four.ABS", "/data/exp/four.ABS.abs", false},
      {"/scripts/four.abs", "/scripts/four.abs", false},
      {"./four", "/home/me/work/four.abs", false},
      {"..\\four", "/home/me/four.abs", false},
      {"C:\\scripts\\four.abs", "C:/scripts/four.abs", true},
      {"\\\\server\\share\\four.abs", "//server/share/four.abs", true},
  };
  for (const auto& c : cases) {
    const ScriptPath path = ScriptPathResolve(c.name, "/data/exp", "/home/me/work");
    EXPECT_EQ(path.path, c.path) << c.name;
    EXPECT_EQ(path.foreign, c.foreign) << c.name;
  }
  EXPECT_EQ(ScriptPathResolve("four", "/data/exp/", "/").path, "/data/exp/four.abs");
}

class ScriptLoad : public ::testing::Test {
 protected:
  ScriptPath Write(const std::string& contents) {
    std::ofstream(folder_ / "s.abs", std::ios::binary) << contents;
    return ScriptPath{(folder_ / "s.abs").string(), false};
  }
  brunvel::testing::TempDir folder_;
};

TEST_F(ScriptLoad, TheLinesAfterTheIdentificationBecomeRowsWhole) {
  const std::string longPath(250, 'p');
  const brunvel::ScriptLoadResult result =
      ScriptFileLoad(Write("Brunvel script 1\r\nMENU FIT\r\n\r\n// note\nLOAD " + longPath + "\nFIT"));
  ASSERT_EQ(result.status, ScriptLoadStatus::Loaded) << result.message;
  EXPECT_EQ(result.rows, (std::vector<std::string>{"MENU FIT", "", "// note", "LOAD " + longPath, "FIT"}));
}

TEST_F(ScriptLoad, FailuresGiveTheirMessages) {
  const std::string path = (folder_ / "s.abs").string();
  const struct {
    const char* contents;
    ScriptLoadStatus status;
    std::string message;
  } cases[] = {
      {"Brunvel script 1", ScriptLoadStatus::Empty, "Script file " + path + " is empty"},
      {"", ScriptLoadStatus::Empty, "Script file " + path + " is empty"},
      {"brunvel script 1\nFIT\n", ScriptLoadStatus::BadIdentification,
       "Script file " + path +
           " does not have a correct initial identification line\n\nShould be \"Brunvel script 1\", but actually "
           "is\n\"brunvel script 1\n\""},
  };
  for (const auto& c : cases) {
    const brunvel::ScriptLoadResult result = ScriptFileLoad(Write(c.contents));
    EXPECT_EQ(result.status, c.status) << c.contents;
    EXPECT_EQ(result.message, c.message) << c.contents;
    EXPECT_TRUE(result.rows.empty());
  }
  const brunvel::ScriptLoadResult only = ScriptFileLoad(Write("Brunvel script 1\n"));
  EXPECT_EQ(only.status, ScriptLoadStatus::Loaded);
  EXPECT_TRUE(only.rows.empty());
}

TEST_F(ScriptLoad, AMissingForeignOrUnreadableFileCannotBeOpened) {
  std::filesystem::create_directory(folder_ / "folder.abs");
  for (const ScriptPath& path : {ScriptPath{(folder_ / "none.abs").string(), false}, ScriptPath{"C:/x.abs", true},
                                 ScriptPath{(folder_ / "folder.abs").string(), false}}) {
    const brunvel::ScriptLoadResult result = ScriptFileLoad(path);
    EXPECT_EQ(result.status, ScriptLoadStatus::CannotOpen);
    EXPECT_EQ(result.message, "Unable to open the script file " + path.path);
  }
}

TEST_F(ScriptLoad, UnknownWordsAndOverLongFieldsRefuseTheScriptNamingEachLine) {
  const std::string longValue(261, 'v');
  const brunvel::ScriptLoadResult result = ScriptFileLoad(
      Write("Brunvel script 1\nMENU FIT\nFITT\nLOAD \"a // b\"  // fine\nMODIFY " + longValue +
            "\nmenu fit\nLOADANDFIT x\n"));
  EXPECT_EQ(result.status, ScriptLoadStatus::BadLines);
  EXPECT_TRUE(result.rows.empty());
  const std::string expected = "Script file " + (folder_ / "s.abs").string() +
                               " has lines that cannot be run:\n"
                               "\nline 3: FITT\n    the command word is not MENU, LOAD, MODIFY or FIT"
                               "\nline 5: MODIFY " + longValue + "\n    the value is longer than 260 characters"
                               "\nline 6: menu fit\n    the command word is not MENU, LOAD, MODIFY or FIT"
                               "\nline 7: LOADANDFIT x\n    the command word is longer than 9 characters";
  EXPECT_EQ(result.message, expected);
}

}  // namespace
