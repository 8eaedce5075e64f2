/*
 * Calls DeveloperTestRun with test numbers and reads from a scripted answerer what the user would
 * have been asked. The answerer replaces the real prompts for the length of a test, so any answer
 * must be queued before the run, and the recorded requests are read after it.
 */
#include "ui/shell/developer_tests.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_answerer.h"
#include "ui/framework/prompt_service.h"

namespace {

class DeveloperTests : public ::testing::Test {
 protected:
  void SetUp() override { brunvel::PromptService::SetAnswerer(&answerer_); }
  // The answerer is a member of the fixture, so the service must let go of it before the fixture
  // is destroyed.
  void TearDown() override { brunvel::PromptService::SetAnswerer(nullptr); }
  brunvel::testing::ScriptedAnswerer answerer_;
};

TEST_F(DeveloperTests, TheBrowseTestOffersTheScanFilesAndUsesNothing) {
  answerer_.nextFileAnswer(std::string("/data/00001.IP2"));
  EXPECT_TRUE(brunvel::DeveloperTestRun(5));
  ASSERT_EQ(answerer_.fileDialogs().size(), 1u);
  const std::string filter = answerer_.fileDialogs()[0].filter;
  // rfind with position 0 finds the text only at the very start, which makes this a prefix test.
  EXPECT_EQ(filter.rfind("Ultracentrifuge interference (nnnnnn.IPc) (*.IP1 ", 0), 0u);
  EXPECT_NE(filter.find(";;All files (*)"), std::string::npos);
}

TEST_F(DeveloperTests, TheMessageBoxTestAsksTheMultiSpeedQuestion) {
  EXPECT_TRUE(brunvel::DeveloperTestRun(6));
  ASSERT_EQ(answerer_.choices().size(), 1u);
  const brunvel::ChoiceRequest request = answerer_.choices()[0];
  EXPECT_EQ(request.comboChoices, (std::vector<std::string>{"5000", "10000", "15000", "20000"}));
  EXPECT_EQ(request.buttons, (std::vector<std::string>{"Switch to WDA", "Use dc/dt on selected speed", "", "Cancel"}));
  ASSERT_FALSE(request.texts.empty());
  EXPECT_EQ(request.texts[0].rfind("WARNING: Your cell data file contains scans at multiple speeds.\n\n", 0), 0u);
}

TEST_F(DeveloperTests, OnlyTheTestsOfTheMainWindowRunHere) {
  EXPECT_TRUE(brunvel::DeveloperTestRun(4));
  // The result is false for numbers that are not run here, and no prompt may appear for them.
  for (int other : {1, 2, 3, 7, 40}) EXPECT_FALSE(brunvel::DeveloperTestRun(other)) << other;
  EXPECT_TRUE(answerer_.messages().empty());
  EXPECT_TRUE(answerer_.choices().empty());
}

}  // namespace
