// Script playback: every line is taken once, skipped rows still pass the
// highlight, and the end of the script leaves one finishing row.
#include "util/script_playback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/script_file.h"

namespace {

using brunvel::NextScriptLine;
using brunvel::ScriptPlayback;
using brunvel::TheScriptPlayback;

class Playback : public ::testing::Test {
 protected:
  void SetUp() override {
    // The playback state is shared by the whole program, so each test starts from a fresh one with
    // the chooser open.
    ScriptPlayback& playback = TheScriptPlayback();
    playback = ScriptPlayback{};
    playback.chooserOpen = true;
    // Records the highlighted row at each redraw, which lets a test check the rows passed on the
    // way.
    playback.rowsShow = [this] { shown_.push_back(TheScriptPlayback().currentLine); };
  }
  // The callback holds a pointer to this fixture and must be gone before the fixture is destroyed.
  void TearDown() override { TheScriptPlayback() = ScriptPlayback{}; }
  std::vector<int> shown_;
};

TEST_F(Playback, WithoutAChooserOrAScriptNothingIsTaken) {
  int32_t code = 7;
  std::string value = "kept";
  EXPECT_EQ(NextScriptLine(code, value), brunvel::kScriptNotRunning);
  // The chooser is tested first: nothing is running here either, yet the answer is now the missing
  // chooser. Neither refusal touches the outputs.
  TheScriptPlayback().chooserOpen = false;
  EXPECT_EQ(NextScriptLine(code, value), brunvel::kScriptNoChooser);
  EXPECT_EQ(code, 7);
  EXPECT_EQ(value, "kept");
}

TEST_F(Playback, LinesComeInOrderWithTheirFileLineAndOneFinishingRow) {
  // A value other than 1 shows that Start resets the number.
  brunvel::ScriptCopyNumber = 9;
  TheScriptPlayback().Start({"MENU FIT", "", "  // remark", "LOAD a\\b.abc", "FIT"});
  EXPECT_EQ(brunvel::ScriptCopyNumber, 1);
  int32_t code = 0;
  std::string value;
  int32_t line = 0;
  ASSERT_EQ(NextScriptLine(code, value, &line), brunvel::kScriptLineFound);
  EXPECT_EQ(code, brunvel::kScriptMenu);
  EXPECT_EQ(value, "FIT");
  EXPECT_EQ(line, 2);
  ASSERT_EQ(NextScriptLine(code, value, &line), brunvel::kScriptLineFound);
  EXPECT_EQ(code, brunvel::kScriptLoad);
  EXPECT_EQ(value, "a/b.abc");
  EXPECT_EQ(line, 5);
  ASSERT_EQ(NextScriptLine(code, value, &line), brunvel::kScriptLineFound);
  EXPECT_EQ(code, brunvel::kScriptFit);
  EXPECT_EQ(line, 6);
  // The skipped rows 1 and 2 were highlighted in passing.
  EXPECT_EQ(shown_, (std::vector<int>{-1, 0, 1, 2, 3, 4}));
  // Only the first of these calls appends the finishing row; the others must leave five rows plus
  // one.
  for (int step = 0; step < 3; ++step) EXPECT_EQ(NextScriptLine(code, value), brunvel::kScriptFinished);
  EXPECT_EQ(TheScriptPlayback().rows.size(), 6u);
  EXPECT_EQ(TheScriptPlayback().rows.back(), brunvel::kScriptFinishedText);
  EXPECT_EQ(TheScriptPlayback().currentLine, 5);
  EXPECT_TRUE(TheScriptPlayback().running);
}

TEST_F(Playback, AScriptWithNoRowsFinishesAtItsFirstStep) {
  TheScriptPlayback().Start({});
  int32_t code = 0;
  std::string value;
  EXPECT_EQ(NextScriptLine(code, value), brunvel::kScriptFinished);
  EXPECT_EQ(NextScriptLine(code, value), brunvel::kScriptFinished);
  EXPECT_EQ(TheScriptPlayback().rows, std::vector<std::string>{brunvel::kScriptFinishedText});
}

}  // namespace
