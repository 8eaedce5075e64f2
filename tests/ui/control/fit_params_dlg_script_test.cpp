// The control screen as a playing script's target: a MODIFY line whose
// equation the evaluator refuses ends the script with one box: the FIT after
// it does not run and the screen stays open for the user.
#include <gtest/gtest.h>

#include <QPushButton>

#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/ui/control/control_screen_fixture.h"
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

// The box quotes the script's line as written (no "+0.0" the user did not
// write), its number and the evaluator's own reason; the FIT after it never
// runs and the chooser stays open on the script.
TEST_F(FitParamsScriptTest, ARefusedModifyEndsTheScriptWithOneBoxBeforeItsFit) {
  screen_ = ScreenOpen("Dimer");
  ScriptPlayback& playback = TheScriptPlayback();
  int chooserCloses = 0;
  playback.chooserOpen = true;
  playback.chooserClose = [&] { ++chooserCloses; };
  playback.Start({"MODIFY L(1,1)=L(1,1)*", "FIT", "LOAD other.abc"});
  const size_t before = answerer_.messages().size();
  screen_->ScriptCommandsRun();
  Settle();

  ASSERT_EQ(answerer_.messages().size(), before + 1);
  const std::string box = answerer_.messages().back().text;
  EXPECT_EQ(answerer_.messages().back().caption, "Script line 2");
  EXPECT_EQ(box.rfind("Script line 2 could not be run:\n\n    MODIFY L(1,1)=L(1,1)*\n\n"
                      "There is an error in the equation\n\n\"L(1,1)=L(1,1)*\"\n",
                      0),
            0u)
      << box;
  EXPECT_EQ(box.find("+0.0"), std::string::npos) << box;
  EXPECT_EQ(box.find("subscripts"), std::string::npos) << box;
  EXPECT_NE(box.find("\nAn operator has no operand after it\n"), std::string::npos) << box;
  EXPECT_EQ(chooserCloses, 0);
  EXPECT_FALSE(playback.running);
  EXPECT_EQ(playback.scriptLine, 1) << "the FIT line was not taken";
  EXPECT_TRUE(screen_->isVisible()) << "no fit was started";
  EXPECT_NE(screen_->result(), QDialog::Accepted);
}

}  // namespace
}  // namespace brunvel
