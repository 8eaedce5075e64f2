// The report document: markup conversion, line rewrites, tab stops, and the
// text and RTF files it saves.
#include "core/output/report_document.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/data/records/fit_info.h"
#include "core/output/output_names.h"
#include "tests/support/file_text.h"
#include "tests/support/rtf_decode.h"
#include "tests/support/temp_dir.h"

using brunvel::testing::FileText;

namespace {

using brunvel::ReportCharFormat;
using brunvel::ReportDocument;
using brunvel::ReportMarkupConvert;
using brunvel::testing::RtfDecode;

ReportCharFormat Format(bool bold, bool italic, int32_t size = 200, int32_t offset = 0, uint32_t colour = 0) {
  return ReportCharFormat{bold, italic, size, offset, colour};
}
const ReportCharFormat kPlain = Format(false, false);

struct MarkupCase {
  const char* markup;
  std::string plain;
  // Expected format of selected characters (index into plain).
  std::vector<std::pair<size_t, ReportCharFormat>> formats;
};

TEST(ReportMarkup, CodesGiveTheirCharactersAndFormats) {
  const std::vector<MarkupCase> cases = {
      {"plain line", "plain line", {{0, kPlain}, {9, kPlain}}},
      // Heading and bold without end codes hold to the end of the line.
      {"\\h\\bTitle", "Title", {{0, Format(true, false, 240)}, {4, Format(true, false, 240)}}},
      {"a \\bword\\n b", "a word b", {{0, kPlain}, {2, Format(true, false)}, {5, Format(true, false)}, {6, kPlain}}},
      {"\\iit\\n \\bb", "it b", {{0, Format(false, true)}, {2, kPlain}, {3, Format(true, false)}}},
      // An end with nothing open is skipped; a second start inside a range is skipped.
      {"\\na\\bb", "ab", {{0, kPlain}, {1, Format(true, false)}}},
      {"\\ba\\bb\\nc", "abc", {{0, Format(true, false)}, {1, Format(true, false)}, {2, kPlain}}},
      // Red then black; blue; a non-digit counts as 0; digits in either case.
      {"\\c0000FFred\\c000000black", "redblack", {{0, Format(false, false, 200, 0, 0x0000FF)}, {3, kPlain}}},
      {"\\cFF0000blue", "blue", {{0, Format(false, false, 200, 0, 0xFF0000)}}},
      {"\\cZZ00ffx", "x", {{0, Format(false, false, 200, 0, 0x0000FF)}}},
      // A cut colour code takes what remains, the missing digits as 0.
      {"ab\\c0", "ab", {{0, kPlain}, {1, kPlain}}},
      {"x\\^2\\-y\\_3", "x2y3",
       {{0, kPlain}, {1, Format(false, false, 123, 60)}, {2, kPlain}, {3, Format(false, false, 123, -76)}}},
      // Script inside a heading: the script size wins; the heading ends alone.
      {"\\hab\\^c\\td", "abcd",
       {{0, Format(false, false, 240)}, {2, Format(false, false, 123, 60)}, {3, Format(false, false, 123, 60)}}},
      {"a\\\\b\\.c\\Td\\qe", "a\\b\xB7" "c\td" "qe", {{0, kPlain}, {7, kPlain}}},
      // A lone backslash at the end of the line stays.
      {"end\\", "end\\", {{3, kPlain}}},
      {"", "", {}},
  };
  for (const MarkupCase& c : cases) {
    SCOPED_TRACE(c.markup);
    const brunvel::ReportParagraph paragraph = ReportMarkupConvert(c.markup);
    EXPECT_EQ(paragraph.text, c.plain);
    ASSERT_EQ(paragraph.formats.size(), paragraph.text.size());
    for (const auto& [index, format] : c.formats) {
      ASSERT_LT(index, paragraph.formats.size());
      EXPECT_EQ(paragraph.formats[index], format) << "character " << index;
    }
  }
}

TEST(ReportDocumentLines, RewritingOneLineKeepsTheOthers) {
  ReportDocument document;
  for (int32_t line = 1; line <= 20; ++line) document.lineWrite(line, "\\bline " + std::to_string(line));
  const auto before = document.paragraphs();
  document.lineWrite(5, "\\cFF0000new five");
  const auto after = document.paragraphs();
  ASSERT_EQ(after.size(), 20u);
  for (size_t i = 0; i < after.size(); ++i) {
    if (i == 4) continue;
    EXPECT_EQ(after[i].text, before[i].text);
    EXPECT_EQ(after[i].formats, before[i].formats);
  }
  EXPECT_EQ(after[4].text, "new five");
  EXPECT_EQ(after[4].formats[0], Format(false, false, 200, 0, 0xFF0000));

  // A line beyond the last appends, with empty lines in the gap; line 0 and below are ignored.
  document.lineWrite(23, "x");
  document.lineWrite(0, "y");
  EXPECT_EQ(document.lineCount(), 23);
  EXPECT_EQ(document.paragraphs()[21].text, "");
  document.clear();
  EXPECT_EQ(document.lineCount(), 0);
}

TEST(ReportDocumentLines, TabStopsOfARangeAtMostThirtyTwo) {
  ReportDocument document;
  for (int32_t line = 1; line <= 6; ++line) document.lineWrite(line, "a\\Tb");
  std::vector<int32_t> forty(40);
  for (int32_t i = 0; i < 40; ++i) forty[static_cast<size_t>(i)] = 100 * (i + 1);
  document.tabStopsSet(2, 3, 40, forty.data());
  const int32_t three[] = {4320, 5580, 6840};
  document.tabStopsSet(5, 9, 3, three);  // lines beyond the last are left alone
  document.tabStopsSet(1, 6, 0, three);  // changes nothing
  const auto lines = document.paragraphs();
  EXPECT_TRUE(lines[0].tabStops.empty());
  EXPECT_EQ(lines[1].tabStops, std::vector<int32_t>(forty.begin(), forty.begin() + 32));
  EXPECT_EQ(lines[2].tabStops.size(), 32u);
  EXPECT_TRUE(lines[3].tabStops.empty());
  EXPECT_EQ(lines[4].tabStops, std::vector<int32_t>(three, three + 3));
  EXPECT_EQ(lines[5].tabStops, std::vector<int32_t>(three, three + 3));
}

// A small report with every code: the text file holds the plain lines, the
// RTF balances and decodes back to the same lines.
class ReportFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    document_.lineWrite(1, "\\h\\bFit report\\t\\n of {run}");
    document_.lineWrite(2, "s\\_20,w\\- = 4.2 S\\TM = 10\\^5\\- g/mol \\c0000FFred\\c000000 \\.");
    document_.lineWrite(3, "path C:\\\\data\\\\r\xE9sum\xE9.abc");
    // A file name comes in UTF-8: "vélo €" and U+1D11E, beyond 16 bits.
    document_.lineWrite(4, "cell v\xC3\xA9lo \xE2\x82\xAC \xF0\x9D\x84\x9E.abr");
    const int32_t stops[] = {4320, 5580};
    document_.tabStopsSet(2, 2, 2, stops);
    document_.marginSet(brunvel::kReportMarginPixels);
  }
  ReportDocument document_;
  const std::string expectedText_ =
      "Fit report of {run}\n"
      "s20,w = 4.2 S\tM = 105 g/mol red \xB7\n"
      "path C:\\data\\r\xE9sum\xE9.abc\n"
      "cell v\xC3\xA9lo \xE2\x82\xAC \xF0\x9D\x84\x9E.abr\n";
};

TEST_F(ReportFiles, TextIsTheLinesWithLineFeeds) { EXPECT_EQ(document_.plainText(), expectedText_); }

TEST_F(ReportFiles, RtfBalancesDecodesToTheTextAndCarriesTheFormats) {
  const std::string rtf = document_.rtfText();
  EXPECT_EQ(RtfDecode(rtf), expectedText_);
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi", 0), 0u);
  EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}}"), std::string::npos);
  EXPECT_NE(rtf.find("{\\colortbl ;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}"), std::string::npos);
  EXPECT_NE(rtf.find("{\\f0\\fs24\\cf1\\b Fit report}"), std::string::npos);
  EXPECT_NE(rtf.find("{\\f0\\fs12\\cf1\\dn8 20,w}"), std::string::npos);
  EXPECT_NE(rtf.find("{\\f0\\fs12\\cf1\\up6 5}"), std::string::npos);
  EXPECT_NE(rtf.find("{\\f0\\fs20\\cf2 red}"), std::string::npos);
  EXPECT_NE(rtf.find("\\pard\\li2220\\tx4320\\tx5580{"), std::string::npos);
  EXPECT_NE(rtf.find("of \\{run\\}"), std::string::npos);
  EXPECT_NE(rtf.find("C:\\\\data\\\\r\\'e9sum\\'e9.abc"), std::string::npos);
  // Each UTF-8 character as its UTF-16 units (U+00E9, U+20AC, D834 DD1E),
  // never its bytes read in the document's code page.
  EXPECT_NE(rtf.find("cell v\\u233?lo \\u8364? \\u-10188?\\u-8930?.abr"), std::string::npos);
}

TEST_F(ReportFiles, TrailerVerbatimInTextEscapedInsideTheRtfBody) {
  const std::string trailer = "****** Control file follows\n\\a {b}\r\nlast";
  EXPECT_EQ(document_.plainText(trailer), expectedText_ + trailer);
  const std::string rtf = document_.rtfText(trailer);
  EXPECT_EQ(RtfDecode(rtf), expectedText_ + "****** Control file follows\n\\a {b}\nlast\n");
  EXPECT_EQ(rtf.substr(rtf.size() - 2), "}\n");
}

class ReportWindowSave : public ::testing::Test {
 protected:
  // The report window starts empty, whatever an earlier test wrote to it.
  void SetUp() override {
    const int32_t clear = 0;
    brunvel::ReportWindowWrite(clear, nullptr, 0);
  }
  void TearDown() override {
    FITINFO::DEVELOPEROPTIONS(20) = 0;
    OUTPUTNAMES::CONTROLFILEPATH.clear();
    const int32_t clear = 0;
    brunvel::ReportWindowWrite(clear, nullptr, 0);
  }
  static void Write(int32_t line, const std::string& text) {
    const brunvel::WholeFileResult result =
        brunvel::ReportWindowWrite(line, text.data(), static_cast<int32_t>(text.size()));
    EXPECT_TRUE(result.ok) << result.error;
  }
  brunvel::testing::TempDir dir_;
};

TEST_F(ReportWindowSave, MinusOneSavesRtfOtherNegativesText) {
  Write(0, "");
  Write(1, "\\bBold\\n plain");
  Write(2, "second");
  Write(-1, (dir_ / "r.rtf").string());
  Write(-2, (dir_ / "r.txt").string());
  Write(-7, (dir_ / "r7.txt").string());
  EXPECT_EQ(FileText(dir_ / "r.txt"), "Bold plain\nsecond\n");
  EXPECT_EQ(FileText(dir_ / "r7.txt"), "Bold plain\nsecond\n");
  EXPECT_EQ(RtfDecode(FileText(dir_ / "r.rtf")), "Bold plain\nsecond\n");
  Write(0, "");
  EXPECT_EQ(brunvel::TheReportDocument().lineCount(), 0);
}

TEST_F(ReportWindowSave, DeveloperOption20AppendsTheControlFile) {
  const auto control = dir_ / "run.abc";
  std::ofstream(control, std::ios::binary) << "Brunvel control\r\nkey\t\\x\r\nlast line";
  OUTPUTNAMES::CONTROLFILEPATH = control.string();
  FITINFO::DEVELOPEROPTIONS(20) = 1;
  Write(1, "line");
  Write(-2, (dir_ / "r.txt").string());
  Write(-1, (dir_ / "r.rtf").string());
  EXPECT_EQ(FileText(dir_ / "r.txt"), "line\n****** Control file follows\nBrunvel control\r\nkey\t\\x\r\nlast line");
  EXPECT_EQ(RtfDecode(FileText(dir_ / "r.rtf")),
            "line\n****** Control file follows\nBrunvel control\nkey\t\\x\nlast line\n");

  // A control file that cannot be read leaves the listing out.
  OUTPUTNAMES::CONTROLFILEPATH = (dir_ / "missing.abc").string();
  Write(-2, (dir_ / "r.txt").string());
  EXPECT_EQ(FileText(dir_ / "r.txt"), "line\n");
}

TEST_F(ReportWindowSave, AFileThatCannotBeWrittenKeepsTheDocument) {
  Write(1, "kept");
  const std::string path = (dir_ / "no such folder" / "r.txt").string();
  const int32_t save = -2;
  const brunvel::WholeFileResult result = brunvel::ReportWindowWrite(save, path.data(), static_cast<int32_t>(path.size()));
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());
  EXPECT_EQ(brunvel::TheReportDocument().plainText(), "kept\n");
}

}  // namespace
