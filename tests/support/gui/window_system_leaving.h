// Leaving a screen as a user does at a real X server with a window manager:
// Escape, or the window manager's close (the title bar's close button and
// Alt+F4 send the window the same close request); the program's own boxes
// shown in place of the test's answerer, their text read on the screen and
// a button clicked; and the check that the window the screen returns to
// takes keys again by itself, without a click.
//
//   RealBoxes boxes;  // for the steps that ask
//   BoxSeen asked;
//   BoxAnswer(QDialogButtonBox::No, asked);
//   UserCloseWindow(screen);  // returns once the box is answered
//   EXPECT_EQ(asked.text, "...");
//   KeysReachAgain(mainMenu);
#pragma once

#include <QDialogButtonBox>
#include <QString>
#include <QStyle>

#include <functional>
#include <list>
#include <string>
#include <vector>

#include "core/data/services/prompt_services.h"

class QWidget;

namespace brunvel {
class PromptAnswerer;
}

namespace brunvel::testing {

// The window manager's close of the active window (Alt+F4, which openbox
// turns into the close request its close button sends): the window is asked
// to close, and may question or refuse it.
void UserCloseWindow(QWidget& window);

// While it lives, every message and question of the program, the core's
// included, comes up in the program's own box for the user to answer; the
// test's answerer is put back afterwards.
class RealBoxes {
 public:
  RealBoxes();
  ~RealBoxes();
  RealBoxes(const RealBoxes&) = delete;
  RealBoxes& operator=(const RealBoxes&) = delete;

 private:
  PromptAnswerer* answerer_;
  PromptServices services_;
};

// What the user saw of a box: its text and its icon (SP_CustomBase for none).
struct BoxSeen {
  bool shown = false;
  std::string text;
  QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
};

// The next box of the program that shows: it must lie on the screen; what it
// shows is recorded in seen and its button `answer` clicked through the
// window system; then `then` runs.
void BoxAnswer(QDialogButtonBox::StandardButton answer, BoxSeen& seen, std::function<void()> then = {});

// The next box with choices of the program that shows (its own buttons, such
// as "Overwrite" and "Go back"): it must lie on the screen; its texts, joined
// by line feeds, are recorded in seen and its button of that caption clicked
// through the window system; then `then` runs (to await the box after it).
void ChoiceBoxAnswer(const QString& button, BoxSeen& seen, std::function<void()> then = {});

// While it lives, the program's boxes come up for real (RealBoxes) and are
// answered through the window system: the boxes with choices in turn with
// the captions given (one box each), every message box with OK. What each
// box showed is kept in the order shown; what is still awaited at the end is
// dropped with the test's other pending actions.
class BoxesAnswered {
 public:
  explicit BoxesAnswered(std::vector<QString> choiceButtons);
  ~BoxesAnswered();
  BoxesAnswered(const BoxesAnswered&) = delete;
  BoxesAnswered& operator=(const BoxesAnswered&) = delete;

  // The boxes shown so far, each kind in its order.
  std::vector<BoxSeen> choices() const { return Shown(choices_); }
  std::vector<BoxSeen> messages() const { return Shown(messages_); }

 private:
  void ChoiceAwait();
  void MessageAwait();
  static std::vector<BoxSeen> Shown(const std::list<BoxSeen>& awaited);

  RealBoxes boxes_;
  std::vector<QString> buttons_;
  std::list<BoxSeen> choices_, messages_;
};

// The window gets the keyboard back by itself once the windows over it have
// closed (no click on it, no activation asked of the window manager), and a
// key pressed through the X server then reaches it.
void KeysReachAgain(QWidget& window);

}  // namespace brunvel::testing
