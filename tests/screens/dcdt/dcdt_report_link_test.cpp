// Report names offered by the dc/dt screen and the report library's lists:
// one line appended per report, the two refusals told to the user.
#include "screens/dcdt/dcdt_report_link.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "tests/support/file_text.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

using brunvel::testing::FileText;

namespace brunvel {
namespace {

// The run prefix goes only together with its underscore, so "ABCD1234x" stays whole, as does
// "other_cell2", which starts otherwise. With true as the third argument the "_sc" scan range is
// left out.
TEST(DcdtReportNameField, DropsTheRunPrefixAndExtensionAndNamesTheScans) {
  EXPECT_EQ(DcdtReportNameField("ABCD1234_cell2_280nm.abr", "ABCD1234", false, 3, 40), "cell2_280nm_sc3-40");
  EXPECT_EQ(DcdtReportNameField("ABCD1234_cell2_280nm.abr", "ABCD1234", true, 3, 40), "cell2_280nm");
  EXPECT_EQ(DcdtReportNameField("other_cell2.abr", "ABCD1234", false, 1, 9), "other_cell2_sc1-9");
  EXPECT_EQ(DcdtReportNameField("ABCD1234x.abr", "ABCD1234", true, 1, 9), "ABCD1234x");
  EXPECT_EQ(DcdtReportNameField("a.b", "ABCD1234", true, 1, 9), "");
}

TEST(ReportLibraryLink, AppendsOneLinePerReportToTheListOfItsKind) {
  testing::TempDir dir;
  testing::ScriptedAnswerer answers;
  testing::ScopedCorePrompt prompts(answers);
  const std::string folder = dir.path().string();
  EXPECT_EQ(ReportLibraryLink('D', "/r/one_gOfs.txt", folder), 0);
  EXPECT_EQ(ReportLibraryLink('D', "/r/one_gOfs.txt", folder), 0);  // listed twice
  EXPECT_EQ(ReportLibraryLink('W', "/r/one_WDA-avg.txt", folder), 0);
  // The kind letter X gives 1; the checks below show that it adds to neither list and sends no
  // message.
  EXPECT_EQ(ReportLibraryLink('X', "/r/x.txt", folder), 1);
  EXPECT_EQ(FileText(dir / "dcdtReports.txt"), "/r/one_gOfs.txt\n/r/one_gOfs.txt\n");
  EXPECT_EQ(FileText(dir / "WDAReports.txt"), "/r/one_WDA-avg.txt\n");
  EXPECT_TRUE(answers.messages().empty());

  // No library folder chosen: nothing touched, nothing said.
  EXPECT_EQ(ReportLibraryLink('D', "/r/two.txt", ""), 0);
  EXPECT_TRUE(answers.messages().empty());

  // The path is only named here, not created. The result is 0 even so, since reports go on without
  // the library, and the message is what tells the user that the report was not listed.
  const std::string missing = (dir / "gone").string();
  EXPECT_EQ(ReportLibraryLink('W', "/r/two.txt", missing), 0);
  // The answerer gathers messages over the whole test. The earlier calls left none, so this one
  // belongs to the last call.
  ASSERT_EQ(answers.messages().size(), 1u);
  EXPECT_EQ(answers.messages()[0].text,
            "The link directory " + missing +
                " does not exist, or is illegal.\n\nTo fix this, change the directory using Preferences / dc/dt,\n"
                "\"Directory for lists of dc/dt and WDA\".\nReports will still be generated, but not available in the "
                "library.");
  // The link must not create the missing folder itself, or a mistyped path would turn into a new
  // library.
  EXPECT_FALSE(std::filesystem::exists(dir / "gone"));
}

}  // namespace
}  // namespace brunvel
