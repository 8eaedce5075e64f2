// Developer-option and method texts, host name, clock, elapsed-time and file-time texts.
#include "core/data/text/core_texts.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <regex>
#include <string>

#include "tests/support/temp_dir.h"

namespace CORETEXTS {
namespace {

// Checks the fixed-width texts of the core against literal strings, the system's own answers and
// files made for the test. Results come back padded with blanks, so trimmed() is used where only
// the wording counts, and str() or a counted character array where padding and width count too.
// The tests do not depend on each other. Times and host names vary from run to run, so they are
// matched by pattern or against what the system reports.
TEST(CoreTexts, DeveloperOptionTable) {
  for (int32_t n = 1; n <= kDeveloperOptions; ++n) {
    const std::string text = DEVELOPEROPTION_TEXT(n).trimmed();
    // Five characters hold three digits, a blank and the closing NUL, so the compared prefix is
    // four characters, such as "008 ".
    char number[5];
    std::snprintf(number, sizeof number, "%03d ", n);
    EXPECT_EQ(text.substr(0, 4), number) << n;
    EXPECT_LE(DEVELOPEROPTIONTEXTS[n].size(), 90u) << n;
  }
  EXPECT_EQ(DEVELOPEROPTION_TEXT(8).trimmed(),
            "008 USe 16-byte precision for equilibrium calculations\\nwas Limit eta=1-D/D0 for species k");
  // Numbers on both sides of the table give the same text: 26 characters plus 64 blanks make the
  // full 90.
  for (const int32_t outside : {0, 36, -1}) {
    EXPECT_EQ(DEVELOPEROPTION_TEXT(outside).str(), std::string("[Unknown developer option]").append(64, ' '));
  }
}

TEST(CoreTexts, SolutionMethodNames) {
  EXPECT_EQ(SOLUTIONMETHOD_NAME(0).trimmed(), "Unknown");
  EXPECT_EQ(SOLUTIONMETHOD_NAME(3).trimmed(), "Newton-Raphson");
  EXPECT_EQ(SOLUTIONMETHOD_NAME(4).trimmed(), "Kinetic integrator (semi-implicit Euler extrap)");
  EXPECT_EQ(SOLUTIONMETHOD_NAME(5).trimmed(), "???");
  EXPECT_EQ(SOLUTIONMETHOD_NAME(-1).trimmed(), "???");
}

// The thread's voluntary context switches: each sleep adds one, a busy
// machine's preemptions add none.
long VoluntarySwitches() {
  // RUSAGE_THREAD counts the calling thread only, so other threads that sleep cannot disturb the
  // comparison.
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw;
}

TEST(CoreTexts, SleepReturnsAtOnceForNothingOrLess) {
  const long before = VoluntarySwitches();
  SLEEP_SECONDS();
  SLEEP_SECONDS(-1);
  SLEEP_SECONDS(0);
  EXPECT_EQ(VoluntarySwitches(), before) << "the thread never slept";
}

TEST(CoreTexts, ComputerNameFitsOrIsCut) {
  char host[HOST_NAME_MAX + 1] = {};
  // The length passed leaves out the last byte, which stays zero from the initialiser, so the
  // std::string below finds an end.
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  const std::string name(host);
  char wide[300];
  EXPECT_EQ(COMPUTERNAME_GET(wide), 0);
  EXPECT_EQ(std::string(wide, name.size()), name);
  EXPECT_EQ(wide[name.size()], ' ');
  // Only a host name longer than four characters can show the cut, where -1 reports it and the
  // leading characters are still delivered.
  if (name.size() > 4) {
    char narrow[4];
    EXPECT_EQ(COMPUTERNAME_GET(narrow), -1);
    EXPECT_EQ(std::string(narrow, 4), name.substr(0, 4));
  }
}

TEST(CoreTexts, DateTimeAndFileStamps) {
  // The pattern takes 22 characters: the date, two blanks, the time and two closing blanks.
  EXPECT_TRUE(std::regex_match(DATETIME_TEXT().str(), std::regex(R"(\d{4}-\d\d-\d\d  \d\d:\d\d:\d\d  )")));
  EXPECT_EQ(brunvel::FileChangeStamp("/no/such/file").str(), "   0-00-00   0:00:00");

  brunvel::testing::TempDir dir;
  const std::string file = dir.path().string() + "/run.abc";
  // The unnamed stream closes at the end of this statement, so the file is complete before its
  // stamp is read.
  std::ofstream(file) << "x";
  const std::string stamp = brunvel::FileChangeStamp(file).str();
  // The hour is padded with a blank, not a zero: nine o'clock reads " 9:00:00", three blanks after
  // the date.
  EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(\d{4}-\d\d-\d\d  [ 12]\d:\d\d:\d\d)"))) << stamp;
}

TEST(CoreTexts, ElapsedClockTextKeepsWholeHours) {
  // 3725 is 1 hour, 2 minutes and 5 seconds. Hours do not wrap at 24, and from 360000 seconds on
  // they take more than two digits.
  const struct {
    int64_t seconds;
    const char* text;
  } cases[] = {{0, "00:00:00"},           {59, "00:00:59"},          {3725, "01:02:05"},
               {86400, "24:00:00"},       {359999, "99:59:59"},      {360000, "100:00:00"},
               {1000 * 3600 + 61, "1000:01:01"}};
  for (const auto& c : cases) EXPECT_EQ(brunvel::ElapsedClockText(c.seconds), c.text) << c.seconds;
}

TEST(CoreTexts, FileInfoPlacesTheStampByPathLength) {
  EXPECT_EQ(FILEINFO_TEXT("").trimmed(), "[no control file]");
  const std::string missing = "   0-00-00   0:00:00";
  const std::string path96 = "/" + std::string(95, 'a');
  std::string expected = path96 + " " + missing;
  EXPECT_EQ(FILEINFO_TEXT(path96).trimmed(), expected);  // stamp from column 98
  const std::string path97 = "/" + std::string(96, 'a');
  EXPECT_EQ(FILEINFO_TEXT(path97).trimmed(), path97 + "  " + missing);  // after two blanks, column 100
  // Index 99 counts from zero, so it is column 100: 97 path characters and two blanks come before
  // the stamp.
  EXPECT_EQ(FILEINFO_TEXT(path97).trimmed().find(missing), 99u);
}

TEST(CoreTexts, FileDateSplitsTheAbsolutePath) {
  brunvel::testing::TempDir dir;
  const std::string file = dir.path().string() + "/sub/../fit.v2.abc";
  // The folder has to exist for the path through "sub/.." to name a real file.
  std::filesystem::create_directories(dir / "sub");
  std::ofstream(dir.path().string() + "/fit.v2.abc") << "x";
  char drive[3], directory[260], name[100], extension[20];
  brunvel::FixedText<20> stamp;
  FILEDATE_TEXT(file, drive, directory, name, extension, stamp);
  EXPECT_EQ(std::string(drive, 3), "   ");
  // The character arrays are blank-padded without a NUL, so each is read with its explicit length.
  EXPECT_EQ(brunvel::FixedText<260>(std::string_view(directory, 260)).trimmed(),
            dir.path().lexically_normal().string() + "/");
  // The split is at the last dot, so "fit.v2.abc" gives "fit.v2" and ".abc".
  EXPECT_EQ(brunvel::FixedText<100>(std::string_view(name, 100)).trimmed(), "fit.v2");
  EXPECT_EQ(brunvel::FixedText<20>(std::string_view(extension, 20)).trimmed(), ".abc");
  EXPECT_NE(stamp.str(), "   0-00-00   0:00:00");
}

}  // namespace
}  // namespace CORETEXTS
