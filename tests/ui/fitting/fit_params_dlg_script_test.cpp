// The control screen as a playing script's target: a MODIFY line whose
// equation the evaluator refuses shows its error box, and Cancel there ends
// the script: the FIT after it does not run, the screen stays open for the
// user and the script's chooser closes.
#include <gtest/gtest.h>

#include <QPushButton>

#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/ui/fitting/control_screen_fixture.h"
#include "util/script_playback.h"

namespace brunvel {
namespace {

using namespace testing;

class FitParamsScriptTest : public ControlScreenFixture {
 protected:
  void SetUp() override {
    ControlScreenFixture::SetUp();
    ModelsWrite({DimerModelRecord("Dimer")});
  }
  void TearDown() override {
    TheScriptPlayback() = ScriptPlayback{};
    ControlScreenFixture::TearDown();
  }
};

TEST_F(FitParamsScriptTest, CancelAtAnEquationsErrorBoxEndsTheScriptBeforeItsFit) {
  screen_ = ScreenOpen("Dimer");
  ScriptPlayback& playback = TheScriptPlayback();
  int chooserCloses = 0;
  playback.chooserOpen = true;
  playback.chooserClose = [&] {
    ++chooserCloses;
    TheScriptPlayback().End();  // as the chooser's end does
  };
  playback.Start({"MODIFY L(1,1)=nosuch*2", "FIT", "LOAD other.abc"});
  const size_t before = answerer_.messages().size();
  answerer_.nextMessageAnswer(PromptAnswer::Cancel);
  screen_->ScriptCommandsRun();
  Settle();

  ASSERT_EQ(answerer_.messages().size(), before + 1);
  EXPECT_EQ(answerer_.messages().back().text.rfind("There is an error in the equation", 0), 0u)
      << answerer_.messages().back().text;
  EXPECT_EQ(chooserCloses, 1);
  EXPECT_FALSE(playback.running);
  EXPECT_EQ(playback.scriptLine, 1) << "the FIT line was not taken";
  EXPECT_TRUE(screen_->isVisible()) << "no fit was started";
  EXPECT_NE(screen_->result(), QDialog::Accepted);
}

// OK at the box lets the script go on to its FIT, which stores the set-up and closes the screen.
TEST_F(FitParamsScriptTest, OkAtAnEquationsErrorBoxGoesOnWithTheScript) {
  screen_ = ScreenOpen("Dimer");
  ScriptPlayback& playback = TheScriptPlayback();
  int chooserCloses = 0;
  playback.chooserOpen = true;
  playback.chooserClose = [&] { ++chooserCloses; };
  playback.Start({"MODIFY L(1,1)=nosuch*2", "FIT"});
  answerer_.nextMessageAnswer(PromptAnswer::Ok);
  screen_->ScriptCommandsRun();
  Settle();
  EXPECT_EQ(chooserCloses, 0);
  EXPECT_TRUE(playback.running);
  EXPECT_EQ(playback.scriptLine, 2) << "the FIT line was taken";
}

}  // namespace
}  // namespace brunvel
