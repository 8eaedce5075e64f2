// The control file's identification line: acceptance rules, the written
// header, the analysis letter and the shared value texts.
#include "files/control/control_file_format.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "files/control/control_file_record.h"

namespace brunvel {
namespace {

// Format 3 has no program number and gives 0. From format 5 on, the letters E and F come back as a
// blank with program 0, while K keeps both its letter and its number.
TEST(ControlFileFormat, IdentificationLineAcceptance) {
  struct Case {
    const char* line;
    bool accepted;
    int32_t format, program;
    char letter;
  };
  const Case cases[] = {
      {"Brunvel 3 K \"/a/b.abc\"", true, 3, 0, 'K'},
      {"Brunvel 4 790 F \"/a/b.abc\"", true, 4, 790, 'F'},
      {"Brunvel 5 794 E \"/a/b.abc\"  Last modified 01/02/03 04:05:06", true, 5, 0, ' '},
      {"Brunvel 5 794 K \"/a/b.abc\"", true, 5, 794, 'K'},
      {"Brunvel 9 800 F", true, 9, 0, ' '},
      {"Brunvelx 5 794 F", false, 0, 0, 'Q'},
      {"Brunve 5 794 F", false, 0, 0, 'Q'},
      {"Brunvel", false, 0, 0, 'Q'},
      {"Brunvel F 5", false, 0, 0, 'Q'},
      {"", false, 0, 0, 'Q'},
  };
  for (const Case& c : cases) {
    int32_t format = 0;
    int32_t program = 0;
    // The start value 'Q' occurs in no line, so a refused line must leave the letter untouched to
    // pass.
    char letter = 'Q';
    ASSERT_EQ(ControlFileHeaderParse(c.line, format, program, letter), c.accepted) << c.line;
    EXPECT_EQ(letter, c.letter) << c.line;
    if (!c.accepted) continue;
    EXPECT_EQ(format, c.format) << c.line;
    EXPECT_EQ(program, c.program) << c.line;
  }
}

TEST(ControlFileFormat, HeaderCarriesPathLetterAndLocalTime) {
  const char* oldZone = std::getenv("TZ");
  // The value is copied before setenv, which may invalidate the text that getenv returned.
  const std::string savedZone = oldZone ? oldZone : "";
  setenv("TZ", "UTC", 1);
  tzset();
  std::string text;
  ControlFileHeaderWrite("/data/run 1/fit.abc", 'S', text, std::time_t{1700000000});  // 2023-11-14 22:13:20 UTC
  // The zone is put back before the first check, so a failing check cannot leave UTC behind for
  // later tests.
  if (oldZone) setenv("TZ", savedZone.c_str(), 1); else unsetenv("TZ");
  tzset();
  EXPECT_EQ(text,
            "Brunvel 5 794 S \"/data/run 1/fit.abc\"  Last modified 11/14/23 22:13:20\r\n"
            "// Control parameters for sedimentation velocity simulation\r\n"
            "// Lines beginning with \"//\" are comments, and are ignored by programs\r\n"
            "//\r\n");
  int32_t format = 0;
  int32_t program = 0;
  char letter = 'x';
  // The parser gets the line without its CR LF. The 'S' just written comes back as a blank, as E
  // and F do in this format.
  EXPECT_TRUE(ControlFileHeaderParse(text.substr(0, text.find('\r')), format, program, letter));
  EXPECT_EQ(letter, ' ');
  EXPECT_EQ(AnalysisTypeText('W'), "wide distribution analysis (WDA)");
  EXPECT_EQ(AnalysisTypeText('Z'), "[unknown]");
}

TEST(ControlFileFormat, AnalysisLetterFollowsTheFlags) {
  struct Case {
    bool kinetic, simulation, equilibrium;
    char letter;
  };
  // The kinetic flag outranks the other two; simulation and equilibrium together give R, either
  // one alone S or E, and none of them F.
  const Case cases[] = {{true, true, true, 'K'}, {false, true, true, 'R'}, {false, true, false, 'S'},
                        {false, false, true, 'E'}, {false, false, false, 'F'}};
  for (const Case& c : cases) {
    ControlFileRecord record;
    record.kineticCalculator = c.kinetic;
    record.simulation = c.simulation;
    record.fitType = c.equilibrium;
    record.analysisLetter = 'C';
    AnalysisTypeCodeSet(record, false);
    EXPECT_EQ(record.analysisLetter, c.letter);
  }
  // A letter such as E that is already decided survives a call with false although the flags say
  // otherwise. With true it is worked out again from the flags, which gives F here.
  ControlFileRecord decided;
  decided.analysisLetter = 'E';
  AnalysisTypeCodeSet(decided, false);
  EXPECT_EQ(decided.analysisLetter, 'E');
  AnalysisTypeCodeSet(decided, true);
  EXPECT_EQ(decided.analysisLetter, 'F');
}

TEST(ControlFileFormat, ValueTexts) {
  EXPECT_EQ(ControlDoubleText(NO_VALUE), "[none]");
  EXPECT_EQ(ControlDoubleText(0.1), "0.1");
  // Numbers are written with as many digits as reading them back exactly takes: 0.1 needs one, a
  // third needs sixteen.
  EXPECT_EQ(ControlDoubleText(1.0 / 3.0), "0.3333333333333333");
  EXPECT_EQ(ControlDoubleText(2.5e-20), "2.5e-20");
  EXPECT_EQ(GridTypeName(0), "NOGRID");
  EXPECT_EQ(GridTypeName(2), "GRID");
  EXPECT_EQ(GridTypeName(7), "???");
}

}  // namespace
}  // namespace brunvel
