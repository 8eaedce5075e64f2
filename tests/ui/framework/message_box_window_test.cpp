// The program's message box on each screen the window-fit tests run on, for
// texts a user meets: a one-line refusal, a script's refusal of a thousand
// bad lines, a list of a thousand lines and a path of 5,000 characters. It
// opens centred on its window, wholly on the screen, showing the text's first
// lines at a readable size, scrolls what it cannot show and can be resized.
#include "ui/framework/message_box_window.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <string>

#include "tests/support/gui/window_test_kit.h"
#include "tests/support/temp_dir.h"
#include "util/script_file.h"

namespace brunvel {
namespace {

using testing::Settle;

// The refusal the script chooser shows for a script of a thousand lines
// that cannot be run.
std::string ThousandBadLinesRefusal(const std::filesystem::path& folder) {
  std::string script = "Brunvel script 1\n";
  for (int n = 1; n <= 1000; ++n) script += "OPEN file" + std::to_string(n) + ".abc\n";
  const std::filesystem::path path = folder / "bad.abs";
  std::ofstream(path, std::ios::binary) << script;
  return ScriptFileLoad(ScriptPath{path.string(), false}).message;
}

std::string ThousandLines() {
  std::string text = "These files could not be read:";
  for (int n = 1; n <= 1000; ++n) text += "\n/home/user/Brunvel/experiment/cell" + std::to_string(n) + ".abr";
  return text;
}

int LinesOf(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1; }

// Whether the box scrolls its text: never for a line, always for a thousand,
// else as the screen's room makes it.
enum class Scrolling { Never, Always, ByScreen };

TEST(WindowFitMessageBox, EveryTextOpensReadableOnTheScreenAndCanBeResized) {
  const testing::TempDir folder;
  const struct {
    const char* name;
    std::string text;
    Scrolling scrolling;
  } cases[] = {
      {"one_line", "Unable to open the script file /home/user/Brunvel/run.abs", Scrolling::Never},
      {"script_refusal", ThousandBadLinesRefusal(folder.path()), Scrolling::ByScreen},
      {"thousand_lines", ThousandLines(), Scrolling::Always},
      {"long_path", "The file /" + std::string(5000, 'p') + " could not be written: its folder does not exist.",
       Scrolling::ByScreen},
  };
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // The window the box belongs to, off the middle of the screen.
  QWidget owner;
  owner.setGeometry(area.left() + area.width() / 10, area.top() + area.height() / 10, area.width() / 2,
                    area.height() / 2);
  owner.show();
  Settle();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PromptRequest request;
    request.text = c.text;
    request.caption = "Brunvel";
    request.icon = PromptIcon::Error;
    request.buttons = PromptButtons::OkCancel;
    MessageBoxWindow box(request, &owner);
    box.show();
    Settle();
    testing::Screenshot(box, std::string("message_box_") + c.name + "_" + testing::ScreenName());

    EXPECT_TRUE(area.contains(box.frameGeometry())) << "the box reaches beyond the screen";
    QPlainTextEdit& view = *box.textView();
    const QFontMetrics metrics(view.font());
    const int shownLines = view.viewport()->height() / metrics.lineSpacing();
    EXPECT_GE(shownLines, std::min(LinesOf(c.text), 10)) << "the first lines are not in sight";
    EXPECT_GE(view.viewport()->width(), 40 * metrics.averageCharWidth()) << "the lines are cut short";
    EXPECT_EQ(view.cursorForPosition(QPoint(0, 0)).blockNumber(), 0) << "the box opens on its first line";
    if (c.scrolling != Scrolling::ByScreen)
      EXPECT_EQ(view.verticalScrollBar()->isVisible(), c.scrolling == Scrolling::Always);
    // The path's end is reached by scrolling down, never sideways.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    Settle();
    const QTextBlock last = view.document()->lastBlock();
    EXPECT_LE(last.layout()->boundingRect().width(), view.viewport()->width()) << "a user would scroll sideways";
    const QPoint middle = owner.frameGeometry().center();
    const QPoint half(box.width() / 2, box.height() / 2);
    if (area.contains(middle - half) && area.contains(middle + half)) {
      EXPECT_LE((box.geometry().center() - middle).manhattanLength(), 4) << "the box is not centred on its window";
    }

    // The user makes it larger, then as small as it goes: a few lines stay readable.
    EXPECT_NE(box.minimumSize(), box.maximumSize()) << "the box cannot be resized";
    const QSize larger = (box.size() + QSize(100, 100)).boundedTo(area.size());
    box.resize(larger);
    Settle();
    EXPECT_EQ(box.size(), larger);
    box.resize(box.minimumSize());
    Settle();
    EXPECT_GE(view.viewport()->height(), std::min(LinesOf(c.text), 3) * metrics.lineSpacing());
    EXPECT_GE(view.viewport()->width(),
              std::min<int>(static_cast<int>(c.text.size()), 20) * metrics.averageCharWidth());
  }
}

// The buttons answer as their captions say, Escape answers Cancel, and a box
// of one button answers that button however it is closed.
TEST(WindowFitMessageBox, ButtonsAndEscapeAnswer) {
  const struct {
    PromptButtons buttons;
    int defaultButton;
    bool escape;
    PromptAnswer answer;
  } cases[] = {
      {PromptButtons::YesNo, 2, false, PromptAnswer::No},
      {PromptButtons::YesNoCancel, 1, true, PromptAnswer::Cancel},
      {PromptButtons::Ok, 1, true, PromptAnswer::Ok},
      {PromptButtons::CancelTryContinue, 3, false, PromptAnswer::Continue},
  };
  for (const auto& c : cases) {
    PromptRequest request;
    request.text = "Stop the fit?";
    request.buttons = c.buttons;
    request.defaultButton = c.defaultButton;
    MessageBoxWindow box(request, nullptr);
    QTimer::singleShot(0, &box, [&box, escape = c.escape] {
      if (escape)
        testing::KeyClick(&box, Qt::Key_Escape);
      else
        testing::KeyClick(box.focusWidget(), Qt::Key_Return);  // the default button has the focus
    });
    EXPECT_EQ(box.Ask(), c.answer) << static_cast<int>(c.buttons);
  }
}

}  // namespace
}  // namespace brunvel
