// The report file and its numbered lines: creation with the placeholder,
// writes, rewrites and appends, the finish with the image line and the saved
// file, and nothing at all while no report is wanted.
#include "core/fit/report/report_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/records/common_unclassified.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/report_image_paths.h"
#include "core/data/services/progress_services.h"
#include "core/data/services/unit_table.h"
#include "core/output/output_names.h"
#include "core/output/report_document.h"
#include "core/output/report_texts.h"
#include "tests/support/file_text.h"
#include "tests/support/scoped_table.h"
#include "tests/support/temp_dir.h"

using brunvel::testing::FileText;

namespace {

// Drives the report through the line number given to REPORTLINE: 0 creates the file, a positive
// number writes that line, -1 appends and -2 finishes and saves. Until the finish, the text lives
// in one shared report document and the file on disk holds only a placeholder sentence. The
// fixture points the output names at a temporary folder and resets the global line, path and
// switch records, because each test starts from an empty report.
class ReportLines : public ::testing::Test {
 protected:
  void SetUp() override {
    DATAXFERCONTROL::XF_OPARREPT = OUTPUTSWITCHTYPE{};
    DATAXFERCONTROL::XF_OPARREPT.PRODUCE = 1;
    DATAXFERCONTROL::XF_OPARREPT.NUMBERSEQ = 1;
    DATAXFERCONTROL::XF_OPARREPT.TYPE = 1;  // plain text
    BaseSet(dir_ / "b", 7);
    REPORTTEXTS::OUTPUTDIRS.clear();
  }
  void TearDown() override {
    const int32_t clear = 0;
    brunvel::ReportWindowWrite(clear, nullptr, 0);
    REPORTLINES::REPORTLINEMAX = 0;
    REPORTLINES::REPORTFILENAME.clear();
    REPORTIMAGE::REPORTPATH.clear();
    REPORTIMAGE::IMAGEPATH.clear();
    DATAXFERCONTROL::XF_OPARREPT = OUTPUTSWITCHTYPE{};
  }
  static void BaseSet(const std::filesystem::path& base, int32_t number) {
    OUTPUTNAMES::OUTPUTBASE = base.string();
    // The length is stored beside the text, so the two have to change together.
    OUTPUTNAMES::OUTPUTBASELEN = static_cast<int32_t>(base.string().size());
    OUTPUTNAMES::OUTPUTNUMBER = number;
  }
  static void Line(int32_t line, std::string_view text = {}) { REPORTLINE(line, text); }
  static std::string DocumentText() { return brunvel::TheReportDocument().plainText(); }

  brunvel::testing::TempDir dir_;
};

TEST_F(ReportLines, NothingWhileNoReportIsWanted) {
  DATAXFERCONTROL::XF_OPARREPT.PRODUCE = 0;
  // Each kind of line number is tried, since creating, writing, appending and finishing must all
  // stay silent when PRODUCE is 0.
  for (const int32_t line : {0, 1, -1, -2}) Line(line, "text");
  EXPECT_EQ(REPORTLINES::REPORTFILENAME.trimmed(), "C:\\NoDir\\NoReport.xxx");
  EXPECT_EQ(brunvel::TheReportDocument().lineCount(), 0);
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
  EXPECT_EQ(REPORTNEXTLINE(), 1);
}

TEST_F(ReportLines, CreateNamesTheFileAndLeavesOnlyThePlaceholder) {
  struct Case {
    int32_t type;
    bool numbered;
    int32_t number;
    const char* name;
  };
  // Type 0 gives .rtf and type 1 gives .txt. The number is padded to three digits, so 7 becomes
  // 007, but 1234 keeps all four; without numbering it is left out.
  for (const Case& c : {Case{0, true, 7, "b_Report007.rtf"}, Case{1, false, 7, "b_Report.txt"},
                        Case{1, true, 1234, "b_Report1234.txt"}}) {
    SCOPED_TRACE(c.name);
    DATAXFERCONTROL::XF_OPARREPT.TYPE = c.type;
    DATAXFERCONTROL::XF_OPARREPT.NUMBERSEQ = c.numbered;
    BaseSet(dir_ / "b", c.number);
    Line(1, "old line");
    Line(0);
    EXPECT_EQ(REPORTLINES::REPORTFILENAME.trimmed(), (dir_ / c.name).string());
    EXPECT_EQ(REPORTIMAGE::REPORTPATH.trimmed(), (dir_ / c.name).string());
    EXPECT_EQ(FileText(dir_ / c.name), "This file will be completed when the fit is finished\n");
    EXPECT_EQ(brunvel::TheReportDocument().lineCount(), 0);
    EXPECT_EQ(REPORTNEXTLINE(), 1);
  }
}

TEST_F(ReportLines, AppendsRewritesAndNextLine) {
  Line(0);
  Line(-1, "one");
  Line(-1, "two");
  // Trailing blanks are dropped, so the document shows this line as "three".
  Line(-1, "three   ");
  EXPECT_EQ(REPORTNEXTLINE(), 4);
  EXPECT_EQ(DocumentText(), "one\ntwo\nthree\n");
  Line(5, "five");
  // Rewriting an earlier line moves the current line back to 2 but leaves the highest line at 5.
  Line(2, "TWO");
  EXPECT_EQ(REPORTLINES::REPORTLINEMAX, 5);
  EXPECT_EQ(REPORTLINES::REPORTLINECUR, 2);
  Line(-1, "    ");  // blanks write an empty line
  EXPECT_EQ(DocumentText(), "one\nTWO\nthree\n\nfive\n\n");
  EXPECT_EQ(REPORTNEXTLINE(), 7);
}

TEST_F(ReportLines, MarginAndTabStopsReachTheDocument) {
  Line(0);
  for (int i = 0; i < 4; ++i) Line(-1, "a\\Tb");
  REPORTMARGIN_SET();
  const int32_t stops[] = {4320, 5580, 6840};
  REPORTTABSTOPS(2, 3, 3, stops);
  const auto lines = brunvel::TheReportDocument().paragraphs();
  EXPECT_EQ(brunvel::TheReportDocument().marginPixels(), 148);
  EXPECT_TRUE(lines[0].tabStops.empty());
  EXPECT_EQ(lines[1].tabStops.size(), 3u);
  EXPECT_EQ(lines[2].tabStops.size(), 3u);
  EXPECT_TRUE(lines[3].tabStops.empty());
}

TEST_F(ReportLines, FinishWritesTheImageLineAndSavesOverThePlaceholder) {
  // The handlers installed below capture locals by reference, so they must not stay in the shared
  // services table once the test is over.
  brunvel::testing::ScopedTable keep(brunvel::progressServices());
  int32_t imageRequests = 0;
  const std::string image = (dir_ / "b_Report007.PNG").string();
  brunvel::progressServices().fitScreenImageSave = [&](std::string& imagePath) {
    ++imageRequests;
    // The report path has to be set by the time the image is requested.
    EXPECT_EQ(REPORTIMAGE::REPORTPATH.trimmed(), (dir_ / "b_Report007.txt").string());
    imagePath = image;
    return 23456;
  };
  int32_t index = 0;
  std::string name, ext;
  // A file from another folder is listed first, so the image line must look its folder up and
  // cannot simply print [1].
  OUTPUTFILELIST(1, "/elsewhere/x.abr", index, name, ext);
  OUTPUTFILELIST(1, (dir_ / "data.abr").string(), index, name, ext);  // the image's folder is entry 2

  Line(0);
  Line(-1, "\\bHeading");
  Line(3, "third");
  Line(-2);
  EXPECT_EQ(imageRequests, 1);
  EXPECT_EQ(FileText(dir_ / "b_Report007.txt"), "Heading\n\nthird\n \nFinal screen shot is in [2]\\b_Report007.PNG\n");
  // The saved text has five lines, but the two added by the finish are not counted.
  EXPECT_EQ(REPORTLINES::REPORTLINEMAX, 3);

  // An RTF report; an image folder not yet listed is added to the list.
  DATAXFERCONTROL::XF_OPARREPT.TYPE = 0;
  // With the list empty, finishing has to add the image's folder itself, which then gets number 1.
  REPORTTEXTS::OUTPUTDIRS.clear();
  brunvel::progressServices().fitScreenImageSave = [&](std::string& imagePath) {
    imagePath = image;
    return 23456;
  };
  Line(0);
  Line(-1, "only");
  Line(-2);
  const std::string rtf = FileText(dir_ / "b_Report007.rtf");
  // The bold words and the rest of the line form separate RTF groups, and the path's backslash is
  // doubled because a single one would start an RTF control word.
  EXPECT_NE(rtf.find("{\\f0\\fs20\\cf1\\b Final screen shot }{\\f0\\fs20\\cf1 is in [1]\\\\b_Report007.PNG}"),
            std::string::npos)
      << rtf;
  EXPECT_EQ(REPORTTEXTS::OUTPUTDIRS.size(), 1u);
}

TEST_F(ReportLines, WithoutAnImageOnlyTheBlankLineIsAdded) {
  Line(0);
  Line(-1, "x");
  Line(-2);
  EXPECT_EQ(FileText(dir_ / "b_Report007.txt"), "x\n \n");
}

// A report that cannot be written is kept, in words, as a failure of the
// run's outputs, which stops the run; the run's end names it to the user.
TEST_F(ReportLines, AReportFileThatCannotBeWrittenStopsTheRunWithItsPathNamed) {
  // The failure list and the stop flag are global, so both are cleared first; the checks below
  // compare the complete list and the exact flag value.
  UNITTABLE::UNIT_OPENFAILURES_CLEAR();
  COMMON_UNCLASSIFIED::STOPWANTED = 0;
  const auto base = dir_ / "missing folder" / "b";
  BaseSet(base, 7);
  Line(0);
  const std::string path = base.string() + "_Report007.txt";
  const std::string named = "The file " + path + " could not be written: its folder does not exist.";
  EXPECT_EQ(UNITTABLE::OUTPUTFAILURETEXTS(), std::vector<std::string>{named});
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 1);
  // After the failure, lines are still collected in the document, so the results remain available
  // in memory.
  Line(-1, "results stand");
  Line(-2);
  EXPECT_EQ(UNITTABLE::OUTPUTFAILURETEXTS(), std::vector<std::string>{named});  // named once
  EXPECT_EQ(DocumentText(), "results stand\n \n");
  UNITTABLE::UNIT_OPENFAILURES_CLEAR();
  COMMON_UNCLASSIFIED::STOPWANTED = 0;
}

}  // namespace
