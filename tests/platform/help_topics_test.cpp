// The help installed beside the program: every topic the program opens is
// there and opens, and the pages are plain pages whose links lead to pages
// that are installed too.
#include "platform/help_topics.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/scripted_answerer.h"

using brunvel::testing::FileText;

namespace brunvel {
namespace {

const std::filesystem::path& InstalledHelp() {
  static const std::filesystem::path folder = HelpFolder(BRUNVEL_PROGRAM_DIRECTORY);
  return folder;
}

TEST(HelpTopics, EveryTopicTheProgramOpensIsInstalledAndOpens) {
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt route(answerer);
  std::vector<std::string> shown;
  HelpBrowserSet([&](const std::string& path) {
    shown.push_back(path);
    return true;
  });
  for (std::size_t i = 0; i < kHelpTopicFiles.size(); ++i) {
    SCOPED_TRACE(kHelpTopicFiles[i]);
    EXPECT_TRUE(HelpTopicShow(InstalledHelp(), static_cast<HelpTopic>(i)));
    ASSERT_EQ(shown.size(), i + 1);
    EXPECT_EQ(shown.back(), (InstalledHelp() / kHelpTopicFiles[i]).string());
  }
  HelpBrowserSet({});
  EXPECT_TRUE(answerer.messages().empty());
}

// When the topic is there but nothing could show it, the user is told where it lies.
TEST(HelpTopics, ATopicThatCannotBeShownIsToldWithItsPath) {
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt route(answerer);
  HelpBrowserSet([](const std::string&) { return false; });
  EXPECT_FALSE(HelpTopicShow(InstalledHelp(), HelpTopic::Dcdt));
  HelpBrowserSet({});
  ASSERT_EQ(answerer.messages().size(), 1u);
  EXPECT_NE(answerer.messages()[0].text.find((InstalledHelp() / "dcdtOverview.htm").string() + "\ncould not be shown"),
            std::string::npos);
}

// A help page is shown in the user's browser from the disk: it runs no code,
// has a title, and each of its links to another page names an installed file.
TEST(HelpTopics, PagesAreStaticAndTheirLinksResolve) {
  const std::regex link(R"re(href="([^"#]*)(#[^"]*)?")re", std::regex::icase);
  int pages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(InstalledHelp())) {
    if (entry.path().extension() != ".htm") continue;
    ++pages;
    SCOPED_TRACE(entry.path().filename().string());
    const std::string page = FileText(entry.path());
    EXPECT_NE(page.find("<title>"), std::string::npos);
    EXPECT_TRUE(std::regex_search(page, std::regex(R"(</html>\s*$)")));
    for (const char* active : {"<script", "javascript:", " onclick=", " onload=", "<iframe", "<object"})
      EXPECT_EQ(page.find(active), std::string::npos) << active;
    for (auto match = std::sregex_iterator(page.begin(), page.end(), link); match != std::sregex_iterator(); ++match) {
      const std::string target = (*match)[1];
      if (target.empty() || target.starts_with("https://")) continue;
      EXPECT_TRUE(std::filesystem::is_regular_file(InstalledHelp() / target)) << target;
    }
  }
  EXPECT_GE(pages, static_cast<int>(kHelpTopicFiles.size()));
}

}  // namespace
}  // namespace brunvel
