// The report library: scanning a tree, writing the lists, reading them back.
#include "files/report_library.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/files/report_fixtures.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

namespace fs = std::filesystem;
using testing::ReportRows;

// Binary mode keeps line ends as written, so lists can be compared byte for byte. A file that
// cannot be opened also gives an empty text.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Two digits with a leading zero make the order by name the same as the order by number, f00 to
// f53, which the test of the keys relies on.
std::string NumberedName(int i) {
  char text[8];
  std::snprintf(text, sizeof text, "f%02d", i);
  return text;
}

ReportRows Rows() { return {{"1", "2", "3", "4", "5", "6", "7", "8"}}; }

// A tree with two runs, their reports, a folder named like a report, a link
// back up and an unreadable folder.
class ReportLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    // This folder's name ends like a report. It must not be listed itself, yet the report inside
    // it must be found.
    fs::create_directories(root_ / "sub" / "deeper_gOfs.txt");
    fs::create_directories(library_);
    testing::ReportCellDataWrite(path("a.abr"), "run A", "20260101", "100000");
    testing::ReportCellDataWrite(path("sub/b.abr"), "run B", "20260202", "110000");
    Put("r_a_280_gOfs.txt", testing::DcdtReportText("2026-03-01 08:00:00", "x", path("a.abr"), Rows()));
    Put("sub/r_b_280_gOfs.txt", testing::DcdtReportText("2026-03-02 08:00:00", "x", path("sub/b.abr"), Rows()));
    Put("sub/deeper_gOfs.txt/r_a_old_gOfs.txt",
        testing::DcdtReportText("2026-02-01 08:00:00", "x", path("a.abr"), Rows()));
    // This WDA report has no data rows: a scan finds it by its name, but reading the list drops
    // it.
    Put("sub/w_b_WDA-avg.txt", testing::WdaReportText("2026-03-03 09:00:00", "x", path("sub/b.abr"), {}, false, true) +
                                   "");
    // Holds the report suffix, but not at the end, so it must not be found.
    Put("sub/w_b_WDA-avg.txt.bak", "not a report");
    // The link points back to the root, so a scan that followed links would go round in a circle
    // and meet the same reports again.
    fs::create_directory_symlink(root_, root_ / "sub" / "up");
    fs::create_directories(root_ / "locked");
    Put("locked/hidden_gOfs.txt", "x");
    // Comes last, since the file has to be put into the folder before its permissions are taken
    // away.
    fs::permissions(root_ / "locked", fs::perms::none);
  }
  // Gives the permissions back so that the folder can be entered and deleted again.
  void TearDown() override { fs::permissions(root_ / "locked", fs::perms::owner_all); }

  // The reports a scan of root_ finds; root reads the locked folder all the same.
  std::vector<std::string> DcdtReports() const {
    // Listed in the order a scan returns them, sorted by whole path. "locked" sorts before "r_a"
    // and "sub", which is why the extra entry for root goes in front.
    std::vector<std::string> found = {path("r_a_280_gOfs.txt"), path("sub/deeper_gOfs.txt/r_a_old_gOfs.txt"),
                                      path("sub/r_b_280_gOfs.txt")};
    if (geteuid() == 0) found.insert(found.begin(), path("locked/hidden_gOfs.txt"));
    return found;
  }
  std::string path(const std::string& relative) const { return (root_ / relative).string(); }
  void Put(const std::string& relative, const std::string& text) const { testing::TextFileWrite(path(relative), text); }

  testing::TempDir dir_;
  fs::path root_ = dir_ / "data";
  fs::path library_ = dir_ / "library";
  testing::ScriptedAnswerer answerer_;
  testing::ScopedCorePrompt prompt_{answerer_};
};

TEST_F(ReportLibrary, FindsReportsByNameOnlyWithoutFollowingLinks) {
  std::vector<std::string> found;
  FilesBySuffixFind(root_.string(), kDcdtReportSuffix, found);
  EXPECT_EQ(found, DcdtReports());
  found.clear();
  FilesBySuffixFind(root_.string(), kWdaReportSuffix, found);
  EXPECT_EQ(found, std::vector<std::string>{path("sub/w_b_WDA-avg.txt")});
}

TEST_F(ReportLibrary, RebuildReplacesAddAppendsAndTheTextSaysSo) {
  // Taken from the fixture because it depends on the user: 3 normally, 4 for root.
  const std::string count = std::to_string(DcdtReports().size());
  // The first two flags choose dc/dt and WDA, the third chooses between replacing and adding to
  // the lists.
  const std::string text = ReportLibraryRescan(true, true, true, root_.string(), library_.string());
  EXPECT_EQ(text, "dc/dt reports: " + count + " found, list " + (library_ / kDcdtReportList).string() +
                      " written.\nWDA reports: 1 found, list " + (library_ / kWdaReportList).string() + " written.");
  const std::string dcdtList = Slurp(library_ / kDcdtReportList);
  std::string expected;
  for (const std::string& report : DcdtReports()) expected += report + "\n";
  EXPECT_EQ(dcdtList, expected);
  ReportLibraryRescan(true, false, false, root_.string(), library_.string());
  // Adding does not look for duplicates: a second scan of the same tree lists each report twice.
  EXPECT_EQ(Slurp(library_ / kDcdtReportList), dcdtList + dcdtList);
  // A rebuild that finds nothing still writes its list, so the old entries are gone afterwards.
  ReportLibraryRescan(true, true, true, (dir_ / "empty").string(), library_.string());
  EXPECT_EQ(Slurp(library_ / kDcdtReportList), "");
  EXPECT_TRUE(fs::exists(library_ / kWdaReportList));

  // The scan goes ahead without a library folder, so the text can still give the count, and it
  // names the list that was not written. With no kind chosen, as below, the text is empty.
  const std::string missing = ReportLibraryRescan(false, true, true, root_.string(), (dir_ / "nowhere").string());
  EXPECT_EQ(missing, "WDA reports: 1 found, but the list WDAReports.txt could not be written: the library directory \"" +
                         (dir_ / "nowhere").string() + "\" does not exist.");
  EXPECT_EQ(ReportLibraryRescan(false, false, true, root_.string(), library_.string()), "");
}

TEST_F(ReportLibrary, ListsReadBackNewestFirstWithTheirCells) {
  ReportLibraryRescan(true, true, true, root_.string(), library_.string());
  // A line of rubbish, a blank line and a CR LF end do not disturb the list.
  std::ofstream(library_ / kDcdtReportList, std::ios::app) << "/no/such_gOfs.txt\r\n\r\n";
  std::vector<ComparePlotRecord> records;
  ASSERT_EQ(ReportListRead(false, library_.string(), records), 0);
  // Three even for root: neither the locked folder's file, which holds only "x", nor the path that
  // does not exist becomes a record.
  ASSERT_EQ(records.size(), 3u);
  // The order follows the analysis dates 2026-03-02, 2026-03-01 and 2026-02-01, not the order of
  // the paths in the list.
  EXPECT_EQ(records[0].reportPath, path("sub/r_b_280_gOfs.txt"));
  EXPECT_EQ(records[1].reportPath, path("r_a_280_gOfs.txt"));
  EXPECT_EQ(records[2].reportPath, path("sub/deeper_gOfs.txt/r_a_old_gOfs.txt"));
  EXPECT_EQ(PathFileName(records[1].cellDataPath), "a.abr");
  EXPECT_EQ(records[0].description, "run B");
  EXPECT_EQ(ReportAnalysisInfo(records[0].reportPath), "b_280");

  // The WDA report without rows is not listed.
  ASSERT_EQ(ReportListRead(true, library_.string(), records), 0);
  EXPECT_TRUE(records.empty());
  EXPECT_EQ(ReportListRead(true, (dir_ / "nowhere").string(), records), kReportListMissing);
}

TEST_F(ReportLibrary, ReportsFromElsewhereAndMovedOnesAreListed) {
  // Written on another installation: backslashes and a placeholder for its folder.
  Put("sub/f_b_WDA-avg.txt",
      testing::WdaReportText("2026-04-01 00:00:00", "[1]\\sub\\f_b_WDA-avg.txt", "[1]\\sub\\b.abr", {{"1", "2", "3", "4"}},
                             false, true) +
          "[1] C:\\Users\\x\\data\\\r\n");
  // The list is written by hand, so this tests the reading alone. The report's single row has four
  // cells although WDA columns reach further; missing cells count as 0 and the report is still
  // listed.
  testing::TextFileWrite((library_ / kWdaReportList).string(), path("sub/f_b_WDA-avg.txt") + "\n");
  std::vector<ComparePlotRecord> records;
  ASSERT_EQ(ReportListRead(true, library_.string(), records), 0);
  ASSERT_EQ(records.size(), 1u);
  // With [1] filled in, the report and its cell data were recorded in the same folder, so the cell
  // file is taken from the folder where the report lies now.
  EXPECT_EQ(records[0].cellDataPath, path("sub/b.abr"));
  EXPECT_TRUE(ReportOpenable(records[0]));
  ComparePlotRecord fake = records[0];
  // This file exists but is no report, so being present is not enough to be openable.
  fake.reportPath = path("sub/w_b_WDA-avg.txt.bak");
  EXPECT_FALSE(ReportOpenable(fake));
}

TEST_F(ReportLibrary, AListBeyondTheRecordLimitKeepsTheFirstRecordsWithOneMessage) {
  const std::string line = path("r_a_280_gOfs.txt") + "\n";
  std::string list;
  // Two lines too many, to show that the message comes once and not for each surplus line. The
  // lines are identical, and repeated paths still count as separate records.
  for (int i = 0; i < kReportRecordLimit + 2; ++i) list += line;
  testing::TextFileWrite((library_ / kDcdtReportList).string(), list);
  std::vector<ComparePlotRecord> records;
  // Going over the limit is not a failure: the code stays 0 and the records up to the limit are
  // usable.
  ASSERT_EQ(ReportListRead(false, library_.string(), records), 0);
  EXPECT_EQ(records.size(), static_cast<size_t>(kReportRecordLimit));
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_EQ(answerer_.messages()[0].text, "The report list " + (library_ / kDcdtReportList).string() +
                                              " names more than 10000 reports; only the first 10000 are shown.");
}

TEST(ReportLibraryTexts, KeysGroupRowsOfOneCellDataFile) {
  // Letters follow the sorted file names, not their first appearance, so a.abr gets A although
  // b.abr comes first. The number counts the rows of one file, B1 then B2, and a row whose flag is
  // false gets no key.
  EXPECT_EQ(ReportKeysAssign({"b.abr", "a.abr", "b.abr", "c.abr"}, {true, true, true, false}),
            (std::vector<std::string>{"  B1", "  A1", "  B2", ""}));
  std::vector<std::string> names;
  // 54 names are two more than the 52 letters A to Z and a to z. Index 51 gets z, and the files
  // after it share the plus sign.
  for (int i = 0; i < 54; ++i) names.push_back(NumberedName(i));
  const auto keys = ReportKeysAssign(names, std::vector<bool>(54, true));
  EXPECT_EQ(keys[0], "  A1");
  EXPECT_EQ(keys[51], "  z1");
  EXPECT_EQ(keys[52], "  +1");
  EXPECT_EQ(keys[53], "  +1");
}

TEST(ReportLibraryTexts, AnalysisInfoAndProblems) {
  // The text runs from the first underscore of the file name to the report suffix, so underscores
  // in between stay. Without an underscore, or without a folder in front, it is empty.
  EXPECT_EQ(ReportAnalysisInfo("/d/run_a_b_gOfs.txt"), "a_b");
  EXPECT_EQ(ReportAnalysisInfo("/d/run_x"), "x");
  EXPECT_EQ(ReportAnalysisInfo("/d/run"), "");
  EXPECT_EQ(ReportAnalysisInfo("run_a_gOfs.txt"), "");
  // A missing list is reported with the directory, an unreadable one with the path of the list
  // file.
  EXPECT_EQ(ReportListProblemText(kReportListMissing, "/lib", "/lib/x"),
            "There is no report list file in the directory /lib\nUse the Library maintenance function in the File "
            "menu to create one.");
  EXPECT_EQ(ReportListProblemText(kReportListUnreadable, "/lib", "/lib/x"), "Unable to open the report list file /lib/x.");
}

}  // namespace
}  // namespace brunvel
