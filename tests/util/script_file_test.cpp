// Script files: identification line, line preparation, name resolution and
// loading with every line checked.
#include "util/script_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <random>
#include <string>
#include <utility>

#include "tests/support/temp_dir.h"

namespace {

using brunvel::ScriptFileLoad;
using brunvel::ScriptLinePrepare;
using brunvel::ScriptLoadStatus;
using brunvel::ScriptPath;
using brunvel::ScriptPathResolve;

TEST(ScriptIdentification, AcceptsTheProgramsWordsWithAnyNumberAndRefusesOtherWords) {
  // Blanks before and between the words are free and text after the number is ignored, but case
  // and spelling must match exactly and the number must be there.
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
  // The expected code 0 marks an unknown command word; its value is split off all the same.
  // Backslashes in a LOAD path become slashes, and a double slash inside quotes belongs to the
  // value, whereas outside quotes it starts a remark.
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
    // A skipped line carries no command, so its code and value are not compared.
    if (c.skipped) continue;
    EXPECT_EQ(parts.code, c.code) << c.line;
    EXPECT_EQ(parts.value, c.value) << c.line;
  }
  // The finishing text is recognised with blanks around it. Playback adds such a row itself, so it
  // must not be taken for an unknown command.
  EXPECT_TRUE(ScriptLinePrepare("  script has finished  ").finished);
}

TEST(ScriptPath, NamesResolveAsOnThisSystem) {
  // Plain relative names start at the first folder passed, but names beginning with a dot step
  // start at the second: "..\\four" from /home/me/work gives /home/me/four.abs. The extension is
  // added unless the name already ends in exactly .abs, so four.ABS gets a second one. A drive
  // letter or a double leading backslash marks the name as foreign; its slashes are still turned.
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
  // A folder that already ends in a slash must not produce a double one.
  EXPECT_EQ(ScriptPathResolve("four", "/data/exp/", "/").path, "/data/exp/four.abs");
}

class ScriptLoad : public ::testing::Test {
 protected:
  // Binary mode keeps carriage returns and a missing last newline as the test wrote them. Each
  // call replaces the same file, so a script has to be loaded before the next one is written.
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
  // Blank lines and remarks stay as rows, which keeps row r at file line r + 2. Line ends are
  // removed in both styles, the last line counts without a newline, and the 250-character path is
  // not cut.
  EXPECT_EQ(result.rows, (std::vector<std::string>{"MENU FIT", "", "// note", "LOAD " + longPath, "FIT"}));
}

TEST_F(ScriptLoad, FailuresGiveTheirMessages) {
  const std::string path = (folder_ / "s.abs").string();
  // An identification line without a newline counts as an empty script, the same as a file of no
  // bytes. The bad identification is quoted as read, with its newline inside the quotes.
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
  // With the newline present the same line is a valid script of no rows, so an empty row list
  // alone does not mean failure; the status has to be checked.
  const brunvel::ScriptLoadResult only = ScriptFileLoad(Write("Brunvel script 1\n"));
  EXPECT_EQ(only.status, ScriptLoadStatus::Loaded);
  EXPECT_TRUE(only.rows.empty());
}

// A folder or a named pipe chosen as the script is refused at once, unread,
// and the box says what it is.
TEST_F(ScriptLoad, AMissingForeignOrUnreadableFileCannotBeOpened) {
  std::filesystem::create_directory(folder_ / "folder.abs");
  // Opening a pipe for reading waits until someone writes to it. A loader that opened the path
  // before looking at its type would hang here instead of failing.
  ASSERT_EQ(::mkfifo((folder_ / "pipe.abs").c_str(), 0600), 0);
  // A missing file and a foreign path give the bare message. Only something that exists but is not
  // a regular file gets a reason appended.
  const std::pair<ScriptPath, std::string> cases[] = {
      {ScriptPath{(folder_ / "none.abs").string(), false}, ""},
      {ScriptPath{"C:/x.abs", true}, ""},
      {ScriptPath{(folder_ / "folder.abs").string(), false}, "\n\nIt is a folder, not a file."},
      {ScriptPath{(folder_ / "pipe.abs").string(), false},
       "\n\nIt is a named pipe, a device or a socket, not a file."}};
  for (const auto& [path, reason] : cases) {
    const brunvel::ScriptLoadResult result = ScriptFileLoad(path);
    EXPECT_EQ(result.status, ScriptLoadStatus::CannotOpen);
    EXPECT_EQ(result.message, "Unable to open the script file " + path.path + reason);
  }
}

TEST_F(ScriptLoad, UnknownWordsAndOverLongFieldsRefuseTheScriptNamingEachLine) {
  // One character more than the 260 a value may have.
  const std::string longValue(261, 'v');
  const brunvel::ScriptLoadResult result = ScriptFileLoad(
      Write("Brunvel script 1\nMENU FIT\nFITT\nLOAD \"a // b\"  // fine\nMODIFY " + longValue +
            "\nmenu fit\nLOADANDFIT x\n"));
  EXPECT_EQ(result.status, ScriptLoadStatus::BadLines);
  EXPECT_TRUE(result.rows.empty());
  // Every bad line is listed, not just the first, and numbers count the identification line as 1.
  // Quotes are broken after 80 characters: MODIFY and its blank take 7, so the first piece holds
  // 73 of the value, two pieces hold 80 each and the last holds 28. LOADANDFIT has 10 letters and
  // fails on length before it is compared with the known words.
  const std::string expected = "Script file " + (folder_ / "s.abs").string() +
                               " has lines that cannot be run:\n"
                               "\nline 3: FITT\n    the command word is not MENU, LOAD, MODIFY or FIT"
                               "\nline 5: MODIFY " + longValue.substr(0, 73) + "\n" + longValue.substr(73, 80) +
                               "\n" + longValue.substr(153, 80) + "\n" + longValue.substr(233) +
                               "\n    the value is longer than 260 characters"
                               "\nline 6: menu fit\n    the command word is not MENU, LOAD, MODIFY or FIT"
                               "\nline 7: LOADANDFIT x\n    the command word is longer than 9 characters";
  EXPECT_EQ(result.message, expected);
}

// A script of a thousand bad lines, one of them ten million characters long
// (a file a user could not read in an editor either): the refusal names the
// first lines by number, quotes the long one by its head and tail with its
// length, and counts the rest; it stays a text a box lays out at once.
TEST_F(ScriptLoad, ARefusalOfHugeOrManyLinesIsCutToWhatABoxShows) {
  const std::string huge = "MENU " + std::string(10'000'000, 'A');
  // The closing Z makes the tail of the line recognisable. With MENU and its blank the line has 5
  // + 10,000,000 + 1 = 10,000,006 characters.
  std::string script = "Brunvel script 1\n" + huge + "Z\n";
  constexpr int kBad = 1000;
  for (int n = 1; n <= kBad; ++n) script += "JUMP " + std::to_string(n) + "\n";
  const brunvel::ScriptLoadResult result = ScriptFileLoad(Write(script));
  ASSERT_EQ(result.status, ScriptLoadStatus::BadLines);
  const std::string& message = result.message;
  // The head is the first 80-character piece: MENU, a blank and 75 letters.
  EXPECT_NE(message.find("\nline 2: MENU " + std::string(75, 'A') + "\n"), std::string::npos) << message.substr(0, 400);
  EXPECT_NE(message.find("\n[... 10000006 characters in all ...]\n"), std::string::npos);
  // The last 80-character piece of the line: 10,000,006 = 125,000 * 80 + 6.
  EXPECT_NE(message.find("]\nAAAAAZ\n    the value is longer than 260 characters"), std::string::npos);
  EXPECT_NE(message.find("\nline 3: JUMP 1\n"), std::string::npos);
  const size_t shown = brunvel::kScriptFaultsShown;
  // The huge line takes the first place in the list, so the last fault shown is JUMP shown - 1.
  // JUMP n stands on line n + 2, which puts it on line shown + 1.
  EXPECT_NE(message.find("\nline " + std::to_string(shown + 1) + ": JUMP " + std::to_string(shown - 1) + "\n"),
            std::string::npos);
  EXPECT_EQ(message.find("JUMP " + std::to_string(shown) + "\n"), std::string::npos);
  // The bad lines are the thousand JUMP lines and the huge one, hence kBad + 1 less those shown.
  EXPECT_TRUE(message.ends_with("\n… and " + std::to_string(kBad + 1 - shown) + " more lines that cannot be run"))
      << message.substr(message.size() - 200);
  EXPECT_LT(message.size(), 4000u);
}

// 200 KB of random bytes after the identification line: whatever the bytes,
// the refusal quotes at most a few lines of each named line.
TEST_F(ScriptLoad, RandomBytesGiveAShortRefusal) {
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string script = "Brunvel script 1\n";
  // About one byte in 256 is a newline, which splits the 204,800 bytes into some 800 lines, enough
  // to reach the closing count of further lines.
  for (int k = 0; k < 200 * 1024; ++k) script += static_cast<char>(random() & 0xFF);
  const brunvel::ScriptLoadResult result = ScriptFileLoad(Write(script));
  ASSERT_EQ(result.status, ScriptLoadStatus::BadLines);
  EXPECT_LT(result.message.size(), 12000u);
  EXPECT_NE(result.message.find(" more lines that cannot be run"), std::string::npos);
}

}  // namespace
