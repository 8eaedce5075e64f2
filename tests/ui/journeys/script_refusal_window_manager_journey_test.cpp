// A user at a real X server with a window manager types the name of a
// script into the script chooser and presses Return; the file holds a
// thousand lines the program cannot run. The real box that refuses it opens
// wholly on the screen, large enough to read its first lines, takes a larger
// size when asked for one, and closes with Escape through the window system.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextCursor>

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

class ScriptRefusalWindowManagerJourney : public WindowManagerJourneyTest {};

TEST_F(ScriptRefusalWindowManagerJourney, JourneyTheRefusalOfAThousandBadLinesIsReadableOnTheScreen) {
  ASSERT_TRUE(Start());
  const fs::path script = DataFolder() / "bad.abs";
  {
    std::ofstream out(script, std::ios::binary);
    out << "Brunvel script 1\n";
    for (int n = 1; n <= 1000; ++n) out << "OPEN cell" << n << ".abc\n";
  }
  CScriptSelectDlg* const opened = ScriptChooserOpenedByUser(*App().mainWindow());
  ASSERT_NE(opened, nullptr);
  CScriptSelectDlg& chooser = *opened;

  bool seen = false;
  WhenShown<MessageBoxWindow>([&](MessageBoxWindow& box) {
    ShownByWindowManagerWait(box);
    EXPECT_TRUE(OnScreen(box));
    EXPECT_TRUE(box.text().startsWith(QString::fromStdString("Script file " + script.string())));
    const QPlainTextEdit& view = *box.textView();
    const QFontMetrics metrics(view.font());
    EXPECT_GE(view.viewport()->height(), 10 * metrics.lineSpacing()) << "the first lines are not in sight";
    EXPECT_GE(view.viewport()->width(), 40 * metrics.averageCharWidth());
    EXPECT_EQ(view.cursorForPosition(QPoint(0, 0)).blockNumber(), 0);
    // Larger at the user's wish: the window manager gives it the size.
    const QSize larger = box.size() + QSize(40, 40);
    box.resize(larger);
    EXPECT_TRUE(SettleUntil([&] { return box.size() == larger; })) << "the box cannot be resized";
    EXPECT_TRUE(OnScreen(box));
    UserKeys(box, "Escape");
    seen = true;
  });
  PromptService::SetAnswerer(nullptr);  // the real box, as a user meets it
  ScriptNameTypedByUser(chooser, script);
  EXPECT_TRUE(SettleUntil([&] { return seen; }, 60000)) << "no box refused the script";
  PromptService::SetAnswerer(&answerer_);
  EXPECT_TRUE(MessagesSinceStart().empty());
  chooser.close();
  Settle();
}

}  // namespace
}  // namespace brunvel
