// Leaving screens through the window system, and the boxes that ask on the way.
#include "tests/support/gui/window_system_leaving.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <QWindow>

#include "tests/support/gui/window_system_pixels.h"
#include "tests/support/gui/window_system_user.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/controls/message_box_dlg.h"
#include "ui/framework/message_box_window.h"
#include "ui/framework/prompt_service.h"

namespace brunvel::testing {

namespace {

// Far longer than the window manager takes on a busy machine: only a window
// that never gets the keyboard meets it.
constexpr int kKeyboardWaitMilliseconds = 60000;

// Closes windows and presses keys through the window system, then waits until the program's own
// events show that the action arrived. Small recorders filter the application's events for one
// window and must exist before the keys are sent. Answers to boxes are arranged before the step
// that brings the box up; when it shows, the handler notes what it saw in a BoxSeen and clicks.
// RealBoxes swaps the prompt services for its lifetime, and BoxesAnswered arranges a new answer
// after each box answered.
std::string TitleOf(const QWidget* window) {
  if (window == nullptr) return "no window of this program";
  return std::string(window->metaObject()->className()) + " \"" + window->windowTitle().toStdString() + "\"";
}

// The standard icon the box shows, SP_CustomBase for none.
QStyle::StandardPixmap IconShown(const MessageBoxWindow& box) {
  // The icon is known by its pixels: each standard icon is drawn at the style's message box size
  // and compared with the label's picture. Should a style draw two of them alike, the first in the
  // list is returned.
  for (const QLabel* label : box.findChildren<QLabel*>()) {
    const QPixmap shown = label->pixmap();
    // A label that holds only text has no pixmap.
    if (shown.isNull()) continue;
    const int side = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    for (const QStyle::StandardPixmap icon : {QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning,
                                              QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxQuestion})
      if (box.style()->standardIcon(icon, nullptr, &box).pixmap(side, side).toImage() == shown.toImage()) return icon;
  }
  return QStyle::SP_CustomBase;
}

// Records whether a key press reached the window while it lives.
class KeyRecorder : public QObject {
 public:
  explicit KeyRecorder(const QWidget& window) : window_(window) { qApp->installEventFilter(this); }
  ~KeyRecorder() override { qApp->removeEventFilter(this); }
  bool Reached() const { return reached_; }

 private:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    // The press goes to the control that has the focus, so the window is found from the receiver.
    if (event->type() == QEvent::KeyPress)
      if (auto* widget = qobject_cast<QWidget*>(receiver); widget != nullptr && widget->window() == &window_)
        reached_ = true;
    return false;
  }
  const QWidget& window_;
  bool reached_ = false;
};

// Records whether the window was asked to close while it lives.
class CloseRecorder : public QObject {
 public:
  explicit CloseRecorder(const QWidget& window) : window_(window) { qApp->installEventFilter(this); }
  ~CloseRecorder() override { qApp->removeEventFilter(this); }
  bool Asked() const { return asked_; }

 private:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    // The filter runs before the window handles the event, so a window that refuses to close still
    // counts as asked.
    if (event->type() == QEvent::Close && receiver == &window_) asked_ = true;
    return false;
  }
  const QWidget& window_;
  bool asked_ = false;
};

}  // namespace

void UserCloseWindow(QWidget& window) {
  // The window manager takes the keys and asks the window to close in a
  // message of its own, which may come after the keys' events are served:
  // the step ends once the window has been asked (and has answered: a
  // question it puts runs its loop inside that).
  const CloseRecorder recorder(window);
  UserKeys(window, QStringLiteral("alt+F4"));
  EXPECT_TRUE(SettleUntil([&recorder] { return recorder.Asked(); }, kKeyboardWaitMilliseconds))
      << TitleOf(&window) << " was not asked to close by the window manager";
}

// The answerer and the services are saved before the body replaces them, and the destructor puts
// both back. Several of these may nest if they end in reverse order.
RealBoxes::RealBoxes() : answerer_(PromptService::Answerer()), services_(promptServices()) {
  PromptService::SetAnswerer(nullptr);
  promptServices().message = PromptService::Show;
  promptServices().notice = PromptService::Notify;
}

RealBoxes::~RealBoxes() {
  promptServices() = services_;
  PromptService::SetAnswerer(answerer_);
}

void BoxAnswer(QDialogButtonBox::StandardButton answer, BoxSeen& seen, std::function<void()> then) {
  // seen is held by reference and filled only once the box shows, so it must live until then.
  WhenShown<MessageBoxWindow>([answer, &seen, then](MessageBoxWindow& box) {
    ShownByWindowManagerWait(box);
    EXPECT_TRUE(OnScreen(box));
    EXPECT_TRUE(DrawnOnTheServer(box));
    // Noted before the button is looked for, so a box without the wanted answer is still recorded
    // with its text and icon.
    seen.shown = true;
    seen.text = box.text().toStdString();
    seen.icon = IconShown(box);
    QPushButton* button = box.findChild<QDialogButtonBox*>()->button(answer);
    ASSERT_NE(button, nullptr) << "the box \"" << seen.text << "\" offers no such answer";
    UserClick(*button);
    // A failed assertion above returns from the handler, so then runs only after a click.
    if (then) then();
  });
}

void ChoiceBoxAnswer(const QString& button, BoxSeen& seen, std::function<void()> then) {
  WhenShown<CMessageBoxDlg>([button, &seen, then](CMessageBoxDlg& box) {
    ShownByWindowManagerWait(box);
    EXPECT_TRUE(OnScreen(box));
    seen.shown = true;
    seen.text.clear();
    // Empty texts are skipped and the others joined by line breaks: "A", "" and "B" give A and B
    // on two lines.
    for (const QString& text : box.texts)
      if (!text.isEmpty()) seen.text += (seen.text.empty() ? "" : "\n") + text.toStdString();
    QPushButton* clicked = nullptr;
    // The box has up to four buttons with consecutive identifiers. Only one on show with exactly
    // this caption matches; of two such, the last is taken.
    for (int b = 0; b < 4; ++b)
      if (auto* shown = Child<QPushButton>(box, CMessageBoxDlg::kButtonFirst + b);
          shown != nullptr && shown->isVisible() && shown->text() == button)
        clicked = shown;
    ASSERT_NE(clicked, nullptr) << "the box \"" << seen.text << "\" offers no \"" << button.toStdString() << "\"";
    UserClick(*clicked);
    if (then) then();
  });
}

// Both kinds of answer are arranged at once, so a choice box and a message box may come in either
// order.
BoxesAnswered::BoxesAnswered(std::vector<QString> choiceButtons) : buttons_(std::move(choiceButtons)) {
  ChoiceAwait();
  MessageAwait();
}

// An answer still waiting holds this object and a reference to one of its entries, so it must not
// outlive them.
BoxesAnswered::~BoxesAnswered() { WhenShownDropPending(); }

// The number of entries so far is the index of the next caption. With two captions, the
// constructor arranges index 0, the first box answered arranges index 1, and the second finds size
// 2 and stops.
void BoxesAnswered::ChoiceAwait() {
  if (choices_.size() >= buttons_.size()) return;
  const QString button = buttons_[choices_.size()];
  ChoiceBoxAnswer(button, choices_.emplace_back(), [this] { ChoiceAwait(); });
}

// A std::list keeps references to its entries valid as it grows, which the waiting answers rely
// on. Entries whose box never came are left out.
std::vector<BoxSeen> BoxesAnswered::Shown(const std::list<BoxSeen>& awaited) {
  std::vector<BoxSeen> shown;
  for (const BoxSeen& box : awaited)
    if (box.shown) shown.push_back(box);
  return shown;
}

// This chain has no end: each box answered with OK arranges the next answer, so the newest entry
// is one still waiting for its box.
void BoxesAnswered::MessageAwait() {
  BoxAnswer(QDialogButtonBox::Ok, messages_.emplace_back(), [this] { MessageAwait(); });
}

void KeysReachAgain(QWidget& window) {
  ShownByWindowManagerWait(window);
  // The window manager passes the focus on in its own time. A key sent sooner could go to another
  // window, so the test stops here if the focus never comes.
  const bool hasKeyboard = SettleUntil(
      [&window] { return QGuiApplication::focusWindow() == window.windowHandle(); }, kKeyboardWaitMilliseconds);
  ASSERT_TRUE(hasKeyboard) << TitleOf(&window) << " does not get the keyboard back; the active window is "
                           << TitleOf(QApplication::activeWindow());
  const KeyRecorder recorder(window);
  // Shift alone enters no text, yet its press is an event the recorder can see.
  UserKeys(window, QStringLiteral("shift"));
  EXPECT_TRUE(SettleUntil([&recorder] { return recorder.Reached(); })) << "a key does not reach " << TitleOf(&window);
}

}  // namespace brunvel::testing
