// Developer test 2 leaves a rich-text report whose three lines carry their
// markup as formatting: the plain line, the coloured words, bold red.
#include "screens/developer/rtf_report_test.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

TEST(RTFReportTest, WritesTheThreeLinesAsRichText) {
  testing::TempDir folder;
  const std::string path = RTFReportTest(folder.path().string());
  EXPECT_EQ(path, (folder / "RTFReportTest_Report.rtf").string());
  std::stringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  const std::string rtf = text.str();
  ASSERT_EQ(rtf.rfind("{\\rtf1", 0), 0u) << rtf.substr(0, 200);
  EXPECT_EQ(rtf.find("This file will be completed"), std::string::npos) << "the placeholder is replaced";
  EXPECT_NE(rtf.find("This is a test line"), std::string::npos);
  EXPECT_NE(rtf.find("\\red255\\green0\\blue0"), std::string::npos) << "red in the colour table";
  EXPECT_NE(rtf.find("\\red0\\green0\\blue255"), std::string::npos) << "blue in the colour table";
  EXPECT_NE(rtf.find("\\b"), std::string::npos) << "a bold run";
  EXPECT_EQ(rtf.find("\\c0000FF"), std::string::npos) << "no markup left as text";
}

}  // namespace
}  // namespace brunvel
