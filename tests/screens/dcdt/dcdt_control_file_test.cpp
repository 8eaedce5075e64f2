// The dc/dt control file: its name from the cell data file, the header's kind
// letter, a write-read-write round trip, keys absent from a file, counts and
// subscripts beyond 200, a newer format version and a file without a header.
#include "screens/dcdt/dcdt_control_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/data/values/core_capacities.h"
#include "tests/support/scripted_answerer.h"

namespace brunvel {
namespace {

using testing::ScopedCorePrompt;
using testing::ScriptedAnswerer;

// The lines after the header (the header carries the time of writing).
std::string KeyLines(const std::string& text) {
  std::istringstream in(text);
  std::string line, keys;
  // Position 0 makes rfind match only at the start of a line, so a value with "//" inside it stays
  // in. What remains is the keys with their values in file order, which two texts written at
  // different times can share.
  while (std::getline(in, line))
    if (line.rfind("Brunvel ", 0) != 0 && line.rfind("//", 0) != 0) keys += line + "\n";
  return keys;
}

// The tests for absent keys and refused values start from these values too. A new field needs a
// value here that differs from its default, or the round trip cannot tell a lost key from a kept
// one.
DcdtControlValues Sample() {
  DcdtControlValues v;
  v.experimentPath = "/data/exp1";
  v.cellDataFile = "/data/exp1/abc_def_280nm.abr";
  v.smoothPct = 2.5;
  v.doWide = true;
  v.interpolate = false;
  v.logPlot = true;
  v.logBase10 = true;
  v.ds = 1.25e-14;
  v.userChoseDeltaS = true;
  v.dcdt0 = -0.0125;
  v.xAvgRange0 = 0.5;
  v.xAvgRange1 = 0.9;
  v.nRadialPoints = 3;
  v.radialPoints = {};
  v.radialPoints[0] = 6.1;
  v.radialPoints[1] = 6.15;
  v.radialPoints[2] = 6.2;
  v.radialPlotOn[1] = true;
  v.numScansTaken = 20;
  v.scansToFit = "#?#?";
  return v;
}

// The first underscore decides, and later ones stay in the name. With nothing after it, as in
// "abc_", only the extension is left; a name without an underscore, or an empty one, gets a fixed
// file name.
TEST(DcdtControlFile, NameIsThePartAfterTheFirstUnderscore) {
  EXPECT_EQ(DcdtControlFileName("abc_def_280nm"), "def_280nm.dbc");
  EXPECT_EQ(DcdtControlFileName("abc_"), ".dbc");
  EXPECT_EQ(DcdtControlFileName("abcdef"), "dcdt control file.dbc");
  EXPECT_EQ(DcdtControlFileName(""), "dcdt control file.dbc");
}

TEST(DcdtControlFile, HeaderNamesTheKind) {
  for (const bool wide : {false, true}) {
    DcdtControlValues v;
    v.doWide = wide;
    const std::string text = DcdtControlFileText("/data/x.dbc", v);
    EXPECT_EQ(text.rfind(std::string("Brunvel 5 794 ") + (wide ? 'W' : 'D') + " \"/data/x.dbc\"", 0), 0u) << text;
    EXPECT_NE(text.find(wide ? "// Control parameters for wide distribution analysis (WDA)"
                             : "// Control parameters for dc/dt"),
              std::string::npos);
  }
}

TEST(DcdtControlFile, WritingReadingAndWritingAgainKeepsEveryValue) {
  ScriptedAnswerer answerer;
  ScopedCorePrompt prompt(answerer);
  DcdtControlValues written = Sample();
  const std::string text = DcdtControlFileText("/data/exp1/def_280nm.dbc", written);
  DcdtControlValues read;
  std::istringstream in(text);
  EXPECT_EQ(DcdtControlFileRead(in, "/data/exp1/def_280nm.dbc", read), 5);
  EXPECT_EQ(read.cellDataFile, written.cellDataFile);
  EXPECT_EQ(read.experimentPath, written.experimentPath);
  EXPECT_EQ(read.smoothPct, 2.5);
  EXPECT_TRUE(read.doWide);
  EXPECT_FALSE(read.interpolate);
  // The comparison is exact, so the text must carry enough digits for the double to read back
  // unchanged.
  EXPECT_EQ(read.dcdt0, -0.0125);
  EXPECT_EQ(read.nRadialPoints, 3);
  EXPECT_EQ(read.radialPoints[1], 6.15);
  EXPECT_TRUE(read.radialPlotOn[1]);
  EXPECT_FALSE(read.radialPlotOn[0]);
  EXPECT_EQ(read.scansToFit, "#?#?");
  // Writing what was read also covers keys not compared singly above, such as logPlot and
  // xAvgRange0: a key written but not read back would show its default here.
  EXPECT_EQ(KeyLines(DcdtControlFileText("/data/exp1/def_280nm.dbc", read)), KeyLines(text));
  EXPECT_TRUE(answerer.messages().empty());
}

TEST(DcdtControlFile, AnEmptySmoothingBoxIsWrittenAsNone) {
  DcdtControlValues v;
  const std::string text = DcdtControlFileText("/x.dbc", v);
  const size_t at = text.find("smoothPct");
  ASSERT_NE(at, std::string::npos);
  // The search is cut to the smoothPct line, so a [none] written for another key does not count.
  EXPECT_EQ(text.substr(at, text.find('\n', at) - at).find("[none]") != std::string::npos, true);
}

TEST(DcdtControlFile, AbsentKeysLeaveTheirValues) {
  ScriptedAnswerer answerer;
  ScopedCorePrompt prompt(answerer);
  DcdtControlValues v = Sample();
  std::istringstream in("Brunvel 5 794 D \"/x.dbc\"  Last modified 01/01/26 10:00:00\ndoWide\tFALSE\n");
  EXPECT_EQ(DcdtControlFileRead(in, "/x.dbc", v), 5);
  EXPECT_FALSE(v.doWide);
  EXPECT_EQ(v.smoothPct, 2.5);
  EXPECT_TRUE(v.logPlot);
  EXPECT_EQ(v.ds, 1.25e-14);
  // dcdt0 is the exception: Sample sets -0.0125, and a file without the key gives 0 instead of
  // leaving it.
  EXPECT_EQ(v.dcdt0, 0.0);
  // Without a header line the file reads as format 0.
  std::istringstream bare("doWide\tTRUE\n");
  EXPECT_EQ(DcdtControlFileRead(bare, "/x.dbc", v), 0);
}

TEST(DcdtControlFile, BeyondTwoHundredAndNewerVersionsWarnButRead) {
  ScriptedAnswerer answerer;
  ScopedCorePrompt prompt(answerer);
  DcdtControlValues v;
  std::istringstream in(
      "Brunvel 6 800 W \"/x.dbc\"  Last modified 01/01/26 10:00:00\n"
      "radialPlotOn(201)\tTRUE\n"
      "flotation\tTRUE\n");
  DcdtControlFileRead(in, "/x.dbc", v);
  // flotation comes after the version 6 header and the subscript 201, so its value shows that
  // neither warning ends the read.
  EXPECT_TRUE(v.flotation);
  ASSERT_EQ(answerer.messages().size(), 2u);
  EXPECT_EQ(answerer.messages()[0].text.rfind("Preference file version is 6", 0), 0u);
  EXPECT_NE(answerer.messages()[1].text.find("holds more than Brunvel can store"), std::string::npos);
}

// Values the screen cannot use are replaced, each named with its line (the
// header is line 1) in one message, and those it can use are kept. The
// spacing is in seconds (1e-12 s is 10 S) and its range is the preferences
// page's, in S: 0.001 - 1000 S, or 0 for the automatic spacing.
TEST(DcdtControlFile, ValuesTheScreenCannotUseAreReplacedAndNamed) {
  // A case holds two file lines where a value is judged together with another key. The expected
  // text is only a part of the message and may stop short of its end.
  struct Case {
    const char* line;
    const char* named;  // empty: the value is kept
  };
  const std::vector<Case> cases = {
      {"smoothPct\t1e300\n", "line 2: smoothPct 1e300 lies outside 0 - 100; the default smoothing is used"},
      {"smoothPct\t-2\n", "line 2: smoothPct -2 lies outside 0 - 100"},
      {"smoothPct\tnan\n", "line 2: smoothPct nan is no number; the default smoothing is used"},
      {"smoothPct\t100\n", ""},
      {"smoothPct\t[none]\n", ""},
      {"ds\t-1e-14\n", "line 2: ds -1e-14 (-0.1 S) lies outside 0.001 - 1000 S; the automatic spacing is used"},
      {"ds\t1e308\n", "line 2: ds 1e308 (inf S) lies outside 0.001 - 1000 S"},
      {"userChoseDeltaS\tTRUE\nds\t5000\n", "line 3: ds 5000 (5e+16 S) lies outside 0.001 - 1000 S"},
      {"userChoseDeltaS\tTRUE\nds\t1e-320\n", "line 3: ds 1e-320 (9.99989e-308 S) lies outside 0.001 - 1000 S"},
      {"ds\t9e-17\n", "line 2: ds 9e-17 (0.0009 S) lies outside 0.001 - 1000 S"},
      {"ds\t1.01e-10\n", "line 2: ds 1.01e-10 (1010 S) lies outside 0.001 - 1000 S"},
      {"ds\t0\n", ""},
      {"ds\t1e-16\n", ""},
      {"ds\t1e-10\n", ""},
      {"ds\tnan\n", "line 2: ds nan is no number; the automatic spacing is used"},
      {"ds\t[none]\n", "line 2: ds [none] is no number"},
      {"ds\t1e-12\n", ""},
      {"ds\t2e-14\n", ""},
      {"dcdt0\tinf\n", "line 2: dcdt0 inf is no number; 0 is used"},
      {"userChoseDeltaS\tbanana\n", "line 2: userChoseDeltaS banana is neither TRUE nor FALSE; FALSE is used"},
      {"userChoseDeltaS\tFALSE\n", ""},
      {"numScansTaken\t-5\n", "line 2: numScansTaken -5 lies outside 1 - 9801; the scans are chosen as for a new file"},
      {"numScansTaken\t0\nscansToFit\t\"#?\"\n", "line 2: numScansTaken 0 lies outside 1 - 9801"},
      {"numScansTaken\t0\nscansToFit\t\"\"\n", ""},  // written by a screen without a run
      {"numScansTaken\t2147483647\n", "line 2: numScansTaken 2147483647 lies outside 1 - 9801"},
      {"numScansTaken\tmany\n", "line 2: numScansTaken many is no whole number"},
      {"numScansTaken\t13\n", ""},
      {"scansToFit\t\"#?\x7F?\"\n", "line 2: scansToFit #?\\x7F? is no choice of 20 scans; the scans are chosen as"},
      {"scansToFit\t\"#?#\"\n", "line 2: scansToFit #?# is no choice of 20 scans"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ScriptedAnswerer answerer;
    ScopedCorePrompt prompt(answerer);
    // Each case starts from values with userChoseDeltaS set and a scan choice present, so the
    // resets checked below are real changes.
    DcdtControlValues v = Sample();
    const DcdtControlValues before = v;
    std::istringstream in(std::string("Brunvel 5 794 D \"/x.dbc\"  Last modified 01/01/26 10:00:00\n") + c.line);
    DcdtControlFileRead(in, "/x.dbc", v);
    // The key of the case's last line, the one whose value is replaced.
    const std::string text(c.line);
    // Starting at size - 2 passes over the final newline. In "userChoseDeltaS\tTRUE\nds\t5000\n"
    // the newline found is at 20, so from is 21 and key is "ds"; a case of one line finds none and
    // starts at 0.
    const size_t lastLine = text.rfind('\n', text.size() - 2);
    const size_t from = lastLine == std::string::npos ? 0 : lastLine + 1;
    const std::string key = text.substr(from, text.find('\t', from) - from);
    if (std::string(c.named).empty()) {
      // The streamed text is evaluated only when the check fails, so messages()[0] is not read
      // from an empty list.
      EXPECT_TRUE(answerer.messages().empty()) << answerer.messages()[0].text;
      continue;
    }
    ASSERT_EQ(answerer.messages().size(), 1u);
    EXPECT_NE(answerer.messages()[0].text.find("/x.dbc holds values Brunvel cannot use"), std::string::npos);
    EXPECT_NE(answerer.messages()[0].text.find(c.named), std::string::npos) << answerer.messages()[0].text;
    if (key == "smoothPct") EXPECT_EQ(v.smoothPct, NO_VALUE);
    // A refused spacing must drop the user's choice as well, even where the file says TRUE;
    // otherwise the 0 put into ds would stand as a chosen spacing.
    if (key == "ds" || key == "userChoseDeltaS") EXPECT_FALSE(v.userChoseDeltaS);
    if (key == "ds") EXPECT_EQ(v.ds, 0.0);
    if (key == "dcdt0") EXPECT_EQ(v.dcdt0, 0.0);
    if (key == "numScansTaken" || key == "scansToFit") EXPECT_EQ(v.scansToFit, "");
    EXPECT_EQ(v.xAvgRange0, before.xAvgRange0);
  }
}

// Several refused values of one read are one message, each on its line.
TEST(DcdtControlFile, EveryRefusalOfAReadIsOneMessage) {
  ScriptedAnswerer answerer;
  ScopedCorePrompt prompt(answerer);
  DcdtControlValues v = Sample();
  std::istringstream in(
      "Brunvel 5 794 D \"/x.dbc\"  Last modified 01/01/26 10:00:00\n"
      "smoothPct\tnan\n"
      "// a comment line\n"
      "ds\t1e308\n"
      "userChoseDeltaS\tbanana\n");
  DcdtControlFileRead(in, "/x.dbc", v);
  ASSERT_EQ(answerer.messages().size(), 1u);
  const std::string text = answerer.messages()[0].text;
  for (const char* line : {"\nline 2: smoothPct nan", "\nline 4: ds 1e308", "\nline 5: userChoseDeltaS banana"})
    EXPECT_NE(text.find(line), std::string::npos) << text;
}

}  // namespace
}  // namespace brunvel
