// Reading stored reports back: return codes, cells, columns, paths and order.
#include "files/report_file_parse.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <filesystem>

#include "files/cell_data_file_reader.h"
#include "tests/support/files/report_fixtures.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

using testing::ReportRows;

// Rows of a dc/dt report: s*, <g>, sem, sem/5, <g^>, sem/5, ln s*, s* g.
ReportRows DcdtRows() {
  // Column 1 peaks in the middle row (0.75) and is lowest in the last (0.1), so a range taken from
  // just the first and last rows would fail the test.
  return {{"1.0", "0.5", "0", "0", "0.25", "0", "-1.0", "2.0"},
          {"2.0", "0.75", "0", "0", "NaN", "0", "-0.5", "-Infinity"},
          {"3.0", "0.1", "0", "0", "0.5", "0", "0.5", "3.0"}};
}

// WDA rows with 20 columns; column k of row r holds r * 100 + k.
ReportRows WdaRows(int count) {
  // A cell value names its own place: 316 can only be row 3, column 16. A range check therefore
  // also proves which column was read.
  ReportRows rows;
  for (int r = 1; r <= count; ++r) {
    std::vector<std::string> row;
    for (int k = 0; k < 20; ++k) row.push_back(std::to_string(r * 100 + k));
    rows.push_back(row);
  }
  return rows;
}

// Each test writes a report into a fresh folder and parses it against the cell data file made in
// SetUp. The parser takes the description and the collection date and time from that file, so a
// report naming a cell file that isn't there cannot succeed.
class ReportParse : public ::testing::Test {
 protected:
  // "cm/pixel: A" is exactly 11 characters long, so the parsed description starts with the blank
  // before "test". Date and time go in as plain digits and are expected back with separators.
  void SetUp() override { testing::ReportCellDataWrite(cell_, "cm/pixel: A test run", "20261201", "093015"); }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (dir_ / name).string();
    testing::TextFileWrite(path, text);
    return path;
  }

  // Members are built in the order declared: cell_ needs dir_, and prompt_ needs answerer_.
  // Reordering them would use an object before it exists.
  testing::TempDir dir_;
  std::string cell_ = (dir_ / "cell.abr").string();
  testing::ScriptedAnswerer answerer_;
  testing::ScopedCorePrompt prompt_{answerer_};
};

TEST_F(ReportParse, DcdtReportFillsTheRecordAndItsRanges) {
  const std::string path = Write("r_280_gOfs.txt", testing::DcdtReportText("2026-12-02 11:22:33", "x", cell_, DcdtRows()));
  ComparePlotRecord r;
  // The first argument picks the kind of report, false for dc/dt and true for WDA.
  ASSERT_EQ(ReportFileParse(false, path, r), 0);
  EXPECT_EQ(r.reportPath, path);
  EXPECT_EQ(r.cellDataPath, cell_);
  EXPECT_EQ(r.description, " test run");  // the first 11 characters go
  EXPECT_EQ(r.collectedDate, "2026-12-01");
  EXPECT_EQ(r.collectedTime, "09:30:15");
  EXPECT_EQ(r.analysisDate, "2026-12-02");
  EXPECT_EQ(r.analysisTime, "11:22:33");
  EXPECT_EQ(r.wavelengthTenths, 2800);
  // Columns are zero-based places in the heading line. The gaps at 2, 3 and 5 are the sem columns,
  // which the record does not keep.
  EXPECT_EQ(r.sStarColumn, 0);
  EXPECT_EQ(r.gColumn, 1);
  EXPECT_EQ(r.gHatColumn, 4);
  EXPECT_EQ(r.lnSColumn, 6);
  EXPECT_EQ(r.sgColumn, 7);
  EXPECT_FALSE(r.xIsLog10);
  EXPECT_FALSE(r.normsAvailable);
  // Slot 0 spans column 1 (g) over s*, slot 2 column 4 (gHat) over s*, and slot 8 column 7 (s* g)
  // over ln s*. For slot 8 the y cells 2, -Infinity and 3 count as 2, 0 and 3.
  EXPECT_EQ(r.ranges[0].xMin, 1.0);
  EXPECT_EQ(r.ranges[0].xMax, 3.0);
  EXPECT_EQ(r.ranges[0].yMin, 0.1);
  EXPECT_EQ(r.ranges[0].yMax, 0.75);
  EXPECT_EQ(r.ranges[2].yMin, 0.0);  // NaN reads as 0
  EXPECT_EQ(r.ranges[2].yMax, 0.5);
  EXPECT_EQ(r.ranges[2].xMin, 1.0);  // copied from slot 0
  EXPECT_EQ(r.ranges[8].xMin, -1.0);
  EXPECT_EQ(r.ranges[8].yMin, 0.0);  // -Infinity reads as 0
  EXPECT_EQ(r.ranges[8].yMax, 3.0);
  // 1e38 and 0 mean that no positive x was collected. A dc/dt parse leaves them so, although the
  // s* values 1 to 3 are all positive.
  EXPECT_EQ(r.ranges[0].xMinPositive, 1e38);
  EXPECT_EQ(r.ranges[0].xMaxPositive, 0.0);
}

TEST_F(ReportParse, WdaReportColumnsNormsAndLogBase) {
  const std::string text = testing::WdaReportText("2026-12-02 11:22:33", "x", cell_, WdaRows(3), true, true);
  const std::string path = Write("r_WDA-avg.txt", text);
  ComparePlotRecord r;
  ASSERT_EQ(ReportFileParse(true, path, r), 0);
  EXPECT_TRUE(r.xIsLog10);
  EXPECT_TRUE(r.normsAvailable);
  EXPECT_EQ(r.wavelengthTenths, 2305);
  EXPECT_EQ(r.sStarColumn, 2);
  EXPECT_EQ(r.lnSColumn, 3);
  EXPECT_EQ(r.gHatColumn, 4);
  EXPECT_EQ(r.gColumn, 6);
  EXPECT_EQ(r.sgHatColumn, 8);
  EXPECT_EQ(r.normSgHatColumn, 10);
  EXPECT_EQ(r.sgHatLn10Column, 12);
  EXPECT_EQ(r.sgColumn, 14);
  EXPECT_EQ(r.normSgColumn, 16);
  EXPECT_EQ(r.sgLn10Column, 18);
  // Slot 4 takes x from column 3 (ln s*), hence 103 in row 1 and 303 in row 3. The y values of
  // slots 7 and 5 come from columns 10 and 16, the two normalised ones.
  EXPECT_EQ(r.ranges[4].xMin, 103);
  EXPECT_EQ(r.ranges[4].xMax, 303);
  EXPECT_EQ(r.ranges[7].yMin, 110);
  EXPECT_EQ(r.ranges[5].yMax, 316);

  // A second record, parsed from a text with both closing flags off, shows that the two properties
  // follow the report. A single data row is enough for success.
  ComparePlotRecord plain;
  ASSERT_EQ(ReportFileParse(true, Write("n_WDA-avg.txt", testing::WdaReportText("d t:1", "x", cell_, WdaRows(1),
                                                                                false, false)),
                            plain),
            0);
  EXPECT_FALSE(plain.xIsLog10);
  EXPECT_FALSE(plain.normsAvailable);
}

TEST_F(ReportParse, EveryReturnCode) {
  const std::string good = testing::DcdtReportText("d t:1", "x", cell_, DcdtRows());
  // Removes the first occurrence of one phrase. If the fixture text no longer holds it, find gives
  // npos and erase throws, so a changed wording cannot pass unnoticed.
  auto without = [&good](const std::string& piece) {
    std::string text = good;
    text.erase(text.find(piece), piece.size());
    return text;
  };
  std::string wdaNoInterp = testing::WdaReportText("d t:1", "x", cell_, WdaRows(1), false, true);
  // 13 is the length of "Interpolating"; the rest of the line stays in the text.
  wdaNoInterp.erase(wdaNoInterp.find("Interpolating"), 13);
  // Cut just before the first data row, so the heading is still there and only the rows are
  // missing. The next line cuts earlier, before the heading itself.
  std::string headingOnly = good.substr(0, good.find("1.0\t0.5"));
  std::string noHeading = good.substr(0, good.find("s*  (svedbergs)"));
  // Each case spoils one thing in an otherwise good report, so the code returned can be traced to
  // that one defect. The xml case keeps the whole good report behind its first line, and the last
  // case passes on the cell data reader's own code.
  const struct {
    const char* name;
    bool wda;
    std::string text;
    int code;
  } cases[] = {
      {"ok", false, good, 0},
      {"no identification", false, without("Brunvel "), kReportNoIdentification},
      {"no own path", false, without("This is file "), kReportNoOwnPath},
      {"no input", false, without("Input is from file "), kReportNoInput},
      {"no interpolation", true, wdaNoInterp, kReportNoInterpolation},
      {"no heading", false, noHeading, kReportNoHeading},
      {"no rows", false, headingOnly, kReportNoRows},
      {"xml", false, "<?xml version=\"1.0\"?>\r\n" + good, kReportXml},
      {"cell data missing", false, testing::DcdtReportText("d t:1", "x", (dir_ / "gone.abr").string(), DcdtRows()),
       kCellReadNotFound},
  };
  // The same file name serves for all cases, also for the WDA one, because the argument and not
  // the name tells the parser the kind. A fresh record per turn keeps values from leaking between
  // cases.
  for (const auto& c : cases) {
    ComparePlotRecord r;
    EXPECT_EQ(ReportFileParse(c.wda, Write("case_gOfs.txt", c.text), r), c.code) << c.name;
  }
  ComparePlotRecord r;
  // A report that does not exist gives the system's error number, not one of the kReport codes.
  EXPECT_EQ(ReportFileParse(false, (dir_ / "none_gOfs.txt").string(), r), ENOENT);
  // None of these failures shows a message; the caller learns of them by the code alone. Unusable
  // columns, tested next, do raise one.
  EXPECT_TRUE(answerer_.messages().empty());
}

TEST_F(ReportParse, ColumnsBeyondTheRowOrMissingAreRefusedWithTheMessage) {
  // Twenty padding names push the needed columns to places 20 to 24. All the names are found, but
  // their places are refused. In "\xB7g" the escape ends at g because g is no hex digit; a
  // following letter from a to f would be swallowed.
  std::vector<std::string> heading(20, "pad");
  heading.insert(heading.end(), {"s*", "<g(s*)>", "<g^(s*)>", "ln(s*)", "s*\xB7g(s*)"});
  const std::string far = Write("far_gOfs.txt", testing::DcdtReportText("d t:1", "x", cell_, DcdtRows(), heading));
  ComparePlotRecord r;
  EXPECT_EQ(ReportFileParse(false, far, r), kReportMissingColumn);
  const std::string missing = Write(
      "m_gOfs.txt", testing::DcdtReportText("d t:1", "x", cell_, DcdtRows(), {"s*", "<g(s*)>", "<g^(s*)>", "ln(s*)"}));
  EXPECT_EQ(ReportFileParse(false, missing, r), kReportMissingColumn);
  const auto messages = answerer_.messages();
  // One message per refused report. The size must be asserted before messages[1] is read.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].text, "Unrecognized header format\nReport file: " + missing +
                                  "\nHeader: \"s*\t<g(s*)>\t<g^(s*)>\tln(s*)\"");
}

TEST_F(ReportParse, OnlyTheFirstThousandRowsCount) {
  // One row more than is read. Row 1001 would make the maximum 100102; the expected 100002 is row
  // 1000, column 2, and the parse still succeeds.
  ReportRows rows = WdaRows(1001);
  const std::string path =
      Write("big_WDA-avg.txt", testing::WdaReportText("d t:1", "x", cell_, rows, false, true));
  ComparePlotRecord r;
  ASSERT_EQ(ReportFileParse(true, path, r), 0);
  EXPECT_EQ(r.ranges[0].xMax, 1000 * 100 + 2);
}

TEST_F(ReportParse, PlaceholdersAndMovedReportsFindTheirCellData) {
  // Written elsewhere with placeholders and backslashes: [1] names the old folder.
  std::filesystem::create_directories(dir_ / "new" / "exp");
  // The cell data exists only in the new place, so the parse can succeed only by finding it there.
  testing::ReportCellDataWrite((dir_ / "new" / "exp" / "c.abr").string(), "moved", "20260101", "000000");
  std::string text = testing::WdaReportText("d t:1", "[1]\\exp\\r_WDA-avg.txt", "[1]\\exp\\c.abr", WdaRows(1),
                                            false, true);
  // This closing line gives [1] its value. The report's own path and the cell data path then share
  // the folder exp under C:\old, so the cell file is looked for beside the report where it now
  // lies.
  text += "[1] C:\\old\\\r\n";
  const std::string path = Write("new/exp/r_WDA-avg.txt", text);
  ComparePlotRecord r;
  ASSERT_EQ(ReportFileParse(true, path, r), 0);
  EXPECT_EQ(r.cellDataPath, (dir_ / "new" / "exp" / "c.abr").string());
  EXPECT_EQ(r.description, "moved");
}

TEST(ReportRows, CellsFieldsAndColumns) {
  ReportRow v{};
  // Filled with 7 beforehand, so the zeros expected below prove that cells missing from a line are
  // cleared and not left over from an earlier row.
  v.fill(7.0);
  const std::string text = "1.0\tNaN\t-Infinity\r\n \r\nInfinity\tx\n";
  size_t at = 0;
  ASSERT_EQ(ReportDataRowRead(text, at, v), 0);
  EXPECT_EQ(v[0], 1.0);
  for (size_t j = 1; j < v.size(); ++j) EXPECT_EQ(v[j], 0.0) << j;
  EXPECT_EQ(ReportDataRowRead(text, at, v), 1);  // a blank line ends the data
  // The end of the data leaves the last row's values untouched.
  EXPECT_EQ(v[0], 1.0);

  std::vector<std::string> fields;
  // The tabs separate five pieces but three fields come back: the empty piece before the first tab
  // goes, and the empty and the blank piece in the middle leave one empty field. Blanks around a
  // text are trimmed.
  EXPECT_EQ(TabFieldsSplit("\t a \t\t  \tb", fields), 3u);
  EXPECT_EQ(fields, (std::vector<std::string>{"a", "", "b"}));
  // Names must match in full; a heading that is merely the beginning of the wanted name is not
  // accepted.
  EXPECT_EQ(ColumnIndexFind({"x", "Norm <s* gHat(s*"}, "Norm <s* gHat(s*)>"), -1);
  EXPECT_EQ(ColumnIndexFind({"x", "Norm <s* gHat(s*"}, "Norm <s* gHat(s*"), 1);
}

TEST(ReportPaths, PlaceholdersRelocationAndOrder) {
  EXPECT_EQ(PathPlaceholdersExpand("[1]\\run\\a_WDA-avg.txt", {"C:\\data", "", ""}), "C:\\data\\run\\a_WDA-avg.txt");
  // A placeholder whose folder is empty disappears, so "[2]x[3]" becomes "xc".
  EXPECT_EQ(PathPlaceholdersExpand("[2]x[3]", {"a", "", "c"}), "xc");
  // 300 characters are cut to the limit instead of being refused.
  EXPECT_EQ(PathPlaceholdersExpand("[1]", {std::string(300, 'a'), "", ""}).size(), kReportPathLimit);

  // The arguments are the report's recorded path, its present path and the recorded cell data
  // path. The result has forward slashes even when backslashes went in.
  EXPECT_EQ(ReportCellDataRelocate("D:\\old\\exp\\r_gOfs.txt", "E:\\new\\exp\\r_gOfs.txt", "D:\\old\\exp\\c.abr"),
            "E:/new/exp/c.abr");
  EXPECT_EQ(ReportCellDataRelocate("/a/b/r.txt", "/a/b/r.txt", "/a/b/c.abr"), "/a/b/c.abr");
  // A cell data path outside the recorded report folder stays as recorded.
  EXPECT_EQ(ReportCellDataRelocate("/a/b/r.txt", "/x/b/r.txt", "/q/c.abr"), "/q/c.abr");
  // Paths without a folder keep the recorded path.
  EXPECT_EQ(ReportCellDataRelocate("r.txt", "/x/r.txt", "c.abr"), "c.abr");

  // The date decides before the time: a is newer although its 10:00 is earlier in the day than b's
  // 23:00. Equal records give false both ways, as a sort's comparison must.
  ComparePlotRecord a, b;
  a.analysisDate = "2026-12-02";
  a.analysisTime = "10:00:00";
  b.analysisDate = "2026-12-01";
  b.analysisTime = "23:00:00";
  EXPECT_TRUE(ComparePlotRecordNewerFirst(a, b));
  EXPECT_FALSE(ComparePlotRecordNewerFirst(b, a));
  EXPECT_FALSE(ComparePlotRecordNewerFirst(a, a));
}

TEST(ReportPaths, KindsSelectColumnAndRange) {
  ComparePlotRecord r;
  // Column k + 1 stands for kind k, so the loop checks the whole mapping. A kind outside 0 to 7,
  // here 42, gets the same column as kind 6.
  r.gColumn = 1, r.sgColumn = 2, r.normSgColumn = 3, r.sgLn10Column = 4, r.gHatColumn = 5, r.sgHatColumn = 6,
  r.normSgHatColumn = 7, r.sgHatLn10Column = 8;
  for (int kind = 0; kind < 8; ++kind) EXPECT_EQ(WdaYColumn(r, kind), kind + 1);
  EXPECT_EQ(WdaYColumn(r, 42), 7);
  r.ranges[4] = {-2, 3, 1e38, 0, 1, 5};
  r.ranges[0] = {1e-13, 1e-11, 1e38, 0, 0, 9};
  // The chosen range is put into slot 8. Kind 3 takes slot 4 with y multiplied by ln 10, so 5
  // becomes about 11.51 while x stays as it is.
  PlotRangeSelect(r, 3, 0);
  EXPECT_EQ(r.ranges[8].xMin, -2);
  EXPECT_NEAR(r.ranges[8].yMax, 5 * std::log(10.0), 1e-12);
  // Kind 0 with the other x choice takes slot 0 unscaled and replaces what the previous call left
  // in slot 8.
  PlotRangeSelect(r, 0, 2);
  EXPECT_EQ(r.ranges[8].xMax, 1e-11);
  EXPECT_EQ(r.ranges[8].yMax, 9);
}

}  // namespace
}  // namespace brunvel
