// A journey whose step on an open screen stops on a fatal failure ends there
// with its reason: the screen it acted on is left, instead of holding its
// modal loop, and with it the test, open for ever.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/gui/child_test_process.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/preprocessor/preprocess_dlg.h"

namespace brunvel {
namespace {

using namespace testing;

constexpr const char* kReason = "the journey cannot go on from here";

class StoppedJourney : public JourneyTest {};

TEST_F(StoppedJourney, DISABLED_ChildStopsOnTheOpenPreprocessor) {
  ASSERT_TRUE(Start());
  WhenShown<CPreprocessDlg>([](CPreprocessDlg&) { FAIL() << kReason; });
  Press('P');
}

TEST_F(StoppedJourney, JourneyAStepStoppedOnAnOpenScreenEndsTheJourneyWithItsReason) {
  const FreshProcessRun child = TestsRunInFreshProcess("StoppedJourney.DISABLED_*", {}, 120000);
  ASSERT_TRUE(child.ended) << "the stopped journey still runs:\n" << child.output;
  EXPECT_EQ(child.exitCode, 1) << child.output;
  EXPECT_NE(child.output.find(kReason), std::string::npos) << child.output;
}

}  // namespace
}  // namespace brunvel
