// The multi-fit summaries: the text rewrites of their headings and rows, the
// rows and sums of finished fits, the report tables and "_Multifits.txt"
// for several fits and after a stop, and the F-statistics section.
#include "core/fit/multifit_summaries.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/parameter_table.h"
#include "core/fit/report/report_lines.h"
#include "core/fit/summary_texts.h"
#include "core/output/output_names.h"
#include "core/output/report_document.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace brunvel;

TEST(SummaryTexts, BlanksToUnderscoreAndColumnsToTabs) {
  struct Case {
    std::string text, expected;
    bool result;
  };
  // Only blanks between words are replaced; leading and trailing ones stay. The result tells
  // whether anything was replaced, so text of one word or of blanks alone gives false.
  for (const Case& c : {Case{"  two words  ", "  two_words  ", true}, Case{"a b c", "a_b_c", true},
                        Case{"x      ", "x      ", false}, Case{"       ", "       ", false}}) {
    std::string text = c.text;
    EXPECT_EQ(TEXT_BLANKSTOUNDERSCORE(text), c.result) << c.text;
    EXPECT_EQ(text, c.expected);
  }
  std::string row = "    1   2.5000     -3.25   x ";
  // The row keeps its length: 29 characters become 16 of text and tabs, and 13 blanks fill the
  // rest. Leading blanks give no tab.
  TEXT_COLUMNSTOTABS(row);
  EXPECT_EQ(row, std::string("1\t2.5000\t-3.25\tx") + std::string(13, ' '));
}

class MultiFitSummaries : public ::testing::Test {
 protected:
  void SetUp() override {
    // The switch record starts from its defaults, which leave PRODUCE2 off, so a test that wants
    // the "_Multifits.txt" file has to turn it on.
    DATAXFERCONTROL::XF_OPARREPT = OUTPUTSWITCHTYPE{};
    DATAXFERCONTROL::XF_OPARREPT.PRODUCE = 1;
    DATAXFERCONTROL::XF_OPARREPT.TYPE = 1;  // plain text
    const std::string base = (dir_.path() / "run one").string();
    OUTPUTNAMES::OUTPUTBASE = base;
    // The length is kept apart from the base name and has to match it.
    OUTPUTNAMES::OUTPUTBASELEN = static_cast<int32_t>(base.size());
    OUTPUTNAMES::OUTPUTNUMBER = 1;
    REPORTLINE(0, "");
    // The blank matters: the fit table and the file need Two_w to keep it one column, while the
    // table of means shows the name as it is.
    FITINFO::FITTYPENAME = "Two w";
    ASSERT_EQ(PARAMETERS_ALLOCATE(2), 0);
    COMMON_PARAMETERS::NPARAMS = 2;
    COMMON_PARAMETERS::NPARAMTABLE = 2;
    // The trailing blanks have to be gone from the headings, where the name appears as a bare s.
    COMMON_PARAMETERS::PARAMNAME(1) = "s  ";
    COMMON_PARAMETERS::PARAMNAME(2) = "D";
    for (int32_t j = 1; j <= 2; ++j) {
      COMMON_PARAMETERS::PARAMTABLE(j).PTYPE = 1;
      COMMON_PARAMETERS::PARAMTABLE(j).ID = 1001;
    }
  }
  void TearDown() override {
    // The report document, line counter, switches and parameter table are global and would
    // otherwise carry over into the next test.
    TheReportDocument().clear();
    REPORTLINES::REPORTLINEMAX = 0;
    DATAXFERCONTROL::XF_OPARREPT = OUTPUTSWITCHTYPE{};
    PARAMETERS_DEALLOCATE();
  }
  // Fits whose best values are (k, 10 k) with criterion k / 100.
  static void Fits(MultiFitSummary& summary, int32_t count) {
    for (int32_t k = 1; k <= count; ++k) {
      // FitFinished takes the best values from the parameter table, so they have to be in place
      // before the call.
      COMMON_PARAMETERS::PARAMTABLE(1).BESTVALUE = k;
      COMMON_PARAMETERS::PARAMTABLE(2).BESTVALUE = 10.0 * k;
      summary.FitFinished(k, k / 100.0);
    }
  }
  static std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    std::istringstream in(TheReportDocument().plainText());
    // Blank report lines stay in the list as empty strings, so the indices used in the tests count
    // them.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::filesystem::path Multifits() const { return dir_.path() / "run one_Multifits.txt"; }
  brunvel::testing::TempDir dir_;
};

TEST_F(MultiFitSummaries, ThreeFitsListTheRefitsAndTheirMeans) {
  DATAXFERCONTROL::XF_OPARREPT.PRODUCE2 = 1;
  MultiFitSummary summary;
  Fits(summary, 3);
  ASSERT_EQ(summary.Rows().size(), 3u);
  // The first fit is row 0 and the refits count from 1, so fit 3 is listed as 2.
  EXPECT_EQ(summary.Rows()[0], "    0     0.0100000000000000      1.0000000000000000     10.0000000000000000");
  // Sums over fits 2 and 3 only.
  EXPECT_EQ(COMMON_PARAMETERS::PARAMTABLE(1).SUM, 5.0);
  // The refits have 20 and 30 here, so the sum of squares is 1300; the 10 of the first fit is left
  // out.
  EXPECT_EQ(COMMON_PARAMETERS::PARAMTABLE(2).SUM2, 400.0 + 900.0);
  summary.Write(3);
  const std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[1], "Fit_#\tTwo_w\ts\tD");
  // The table starts at Rows()[1]: the first fit is kept as a row but not listed among the refits.
  EXPECT_EQ(lines[2], summary.Rows()[1]);
  EXPECT_EQ(lines[3], summary.Rows()[2]);
  EXPECT_EQ(lines[5].rfind("Name\t\tMean\tTwo w", 0), 0u);
  std::ifstream in(Multifits());
  std::stringstream file;
  file << in.rdbuf();
  // The file has the same rows as the report, but with single tabs and without the blanks that pad
  // the columns.
  EXPECT_EQ(file.str(), "Fit_#\tTwo_w\ts\tD\n1\t0.0200000000000000\t2.0000000000000000\t20.0000000000000000\n"
                        "2\t0.0300000000000000\t3.0000000000000000\t30.0000000000000000\n");
}

TEST_F(MultiFitSummaries, AfterAStopOnlyTheFinishedFitsAndNoFileWhenOff) {
  MultiFitSummary summary;
  Fits(summary, 2);  // fit 3 of 5 was stopped: two finished fits
  summary.Write(2);
  const std::vector<std::string> lines = Lines();
  // Two finished fits leave one refit, so the row after it is already the blank line that ends the
  // table.
  EXPECT_EQ(lines[2], summary.Rows()[1]);
  EXPECT_TRUE(lines[3].empty());
  EXPECT_FALSE(std::filesystem::exists(Multifits()));
}

TEST_F(MultiFitSummaries, TheFStatisticsSectionCountsThePoints) {
  FStatResults results;
  FStatisticsSectionWrite(4321, results, "");
  const std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[1], "F-statistics");
  // The count is printed in full, without digit grouping or padding.
  EXPECT_EQ(lines[2], "Points = 4321");
  EXPECT_EQ(lines[4], "Name\tConf level : F\tMin\tBest fit\tMax");
}

}  // namespace
