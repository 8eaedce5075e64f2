// Debugging text on the trace.
#include "core/data/text/debug_text.h"

#include <gtest/gtest.h>

#include "tests/core/data/trace_recorder.h"

namespace {

// Records the trace to show that trailing blanks are cut, leading blanks and an inner exclamation
// mark stay, and a blank text still gives an empty line.
TEST(DebugTextOutput, TrimsAndTurnsALeadingExclamationIntoALineFeed) {
  const brunvel::testing::TraceRecorder trace;
  DEBUGTEXT_OUTPUT("!Done   ");
  DEBUGTEXT_OUTPUT("  kept ! inside  ");
  DEBUGTEXT_OUTPUT("    ");
  EXPECT_EQ(trace.lines(), (std::vector<std::string>{"\nDone", "  kept ! inside", ""}));
}

}  // namespace
