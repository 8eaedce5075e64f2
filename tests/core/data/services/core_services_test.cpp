// The service table's defaults and its routing to an installed answerer.
#include "core/data/services/core_services.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_answerer.h"

namespace brunvel {
namespace {

TEST(CoreServices, EmptyTableTakesTheDefaultButton) {
  PromptRequest request{"Overwrite?", "Brunvel", PromptButtons::YesNoCancel, PromptIcon::Question, 2};
  EXPECT_EQ(CorePrompt(request), PromptAnswer::No);
  request.defaultButton = 7;  // outside the set: the first button
  EXPECT_EQ(CorePrompt(request), PromptAnswer::Yes);
  CoreTrace("nothing listens");  // must not fail
}

TEST(CoreServices, PromptReachesTheAnswerer) {
  testing::ScriptedAnswerer answerer;
  answerer.nextMessageAnswer(PromptAnswer::Retry);
  const testing::ScopedCorePrompt route(answerer);
  EXPECT_EQ(CorePrompt({"Disk full", "Brunvel", PromptButtons::RetryCancel, PromptIcon::Error, 1}),
            PromptAnswer::Retry);
  ASSERT_EQ(answerer.messages().size(), 1u);
  EXPECT_EQ(answerer.messages()[0].text, "Disk full");
}

}  // namespace
}  // namespace brunvel
