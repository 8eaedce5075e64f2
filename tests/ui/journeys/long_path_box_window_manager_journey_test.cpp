// A user at a real X server with a window manager types the name of an empty
// script that lies deep in folders with long names. The box that refuses it
// holds one path of several hundred characters with no blank in it: it opens
// wholly on the screen with the whole text wrapped in sight, without
// scrolling, and closes with Escape through the window system.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <fstream>
#include <string>

#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_system_script_chooser.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/framework/message_box_window.h"
#include "ui/framework/prompt_service.h"
#include "ui/shell/main_menu.h"
#include "ui/shell/script_select_dlg.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// The lines the text view lays its text out in.
int LinesLaidOut(const QPlainTextEdit& view) {
  int lines = 0;
  for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next())
    lines += block.layout() != nullptr ? std::max(1, block.layout()->lineCount()) : 1;
  return lines;
}

class LongPathBoxWindowManagerJourney : public WindowManagerJourneyTest {};

TEST_F(LongPathBoxWindowManagerJourney, JourneyABoxNamingALongPathShowsItWhole) {
  ASSERT_TRUE(Start());
  fs::path folder = DataFolder();
  for (int level = 1; level <= 6; ++level)
    folder /= "experiment-series-" + std::to_string(level) + "-sedimentation-velocity-of-the-protein-samples";
  fs::create_directories(folder);
  const fs::path script = folder / "replay-of-the-first-fits-of-the-morning.abs";
  { std::ofstream out(script, std::ios::binary); }
  ASSERT_GT(script.string().size(), 400u);

  CScriptSelectDlg* const opened = ScriptChooserOpenedByUser(*App().mainWindow());
  ASSERT_NE(opened, nullptr);
  CScriptSelectDlg& chooser = *opened;

  bool seen = false;
  WhenShown<MessageBoxWindow>([&](MessageBoxWindow& box) {
    ShownByWindowManagerWait(box);
    EXPECT_TRUE(OnScreen(box));
    EXPECT_EQ(box.text().toStdString(), "Script file " + script.string() + " is empty");
    QPlainTextEdit& view = *box.textView();
    ASSERT_TRUE(SettleUntil([&] { return LinesLaidOut(view) > 1; })) << "the path is wrapped";
    Screenshot(box, "journey_window_manager_long_path_box_" + ScreenName());
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0)
        << "the text's " << LinesLaidOut(view) << " lines need scrolling in " << view.viewport()->height() << " px";
    UserKeys(box, "Escape");
    seen = true;
  });
  PromptService::SetAnswerer(nullptr);  // the real box, as a user meets it
  ScriptNameTypedByUser(chooser, script);
  EXPECT_TRUE(SettleUntil([&] { return seen; }, 60000)) << "no box refused the script";
  PromptService::SetAnswerer(&answerer_);
  chooser.close();
  Settle();
}

}  // namespace
}  // namespace brunvel
