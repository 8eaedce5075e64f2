// The main menu from the keyboard: the letters of the choices and the window
// keys, and the focus mark that Tab and the arrows walk over the boxes, which
// Enter and Space press as a click would.
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <array>
#include <utility>

#include "ui/shell/main_menu.h"

using namespace brunvel;

// Turns keys into window moves, steps of the focus mark or a run of a choice. keyPressEvent tries
// the Control keys, then FocusKey, then the letters, and passes what is left to QWidget. A key
// that runs something sets choice before it calls OnMainChoice, which reads it. The mark is
// separate state, focusedChoice_, changed here through ChoiceFocus, and its steps are worked out
// on the boxes as shown.
void CMainMenu::Centre(bool horizontally, bool vertically) {
  const QScreen* display = screen();
  if (display == nullptr) return;
  const QRect area = display->geometry();
  // move() places the frame, title bar included, so the frame is what gets centred: 1000 wide on a
  // 1920 screen starting at 0, its left edge goes to 460.
  QRect frame = frameGeometry();
  if (horizontally) frame.moveLeft(area.left() + (area.width() - frame.width()) / 2);
  if (vertically) frame.moveTop(area.top() + (area.height() - frame.height()) / 2);
  move(frame.topLeft());
}

void CMainMenu::keyPressEvent(QKeyEvent* event) {
  if (mode != 0) return;
  // Cleared first, so a key that runs nothing leaves no box to highlight at the next painting.
  choice = -1;
  if (event->modifiers() & Qt::ControlModifier) {
    switch (event->key()) {
      case Qt::Key_S: DisplayScaleMeasure(); return;
      case Qt::Key_C: Centre(true, true); return;
      case Qt::Key_H: Centre(true, false); return;
      case Qt::Key_V: Centre(false, true); return;
      case Qt::Key_R: setGeometry(defaultWindowRect_); return;
      default: QWidget::keyPressEvent(event); return;
    }
  }
  // Must come before the letters, since Space also arrives as a text of one character.
  if (FocusKey(*event)) return;
  const QString text = event->text();
  if (text.size() == 1) {
    if (const std::optional<MenuLetter> letter = MenuLetterChoice(text[0].toLatin1())) {
      choice = letter->choice;
      // The developer tests have a letter's choice number but no box, so the mark stays where it
      // was.
      if (choice < kMainChoices) ChoiceFocus(choice);
      OnMainChoice(letter->key);
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

bool CMainMenu::FocusKey(const QKeyEvent& event) {
  if ((event.modifiers() & (Qt::AltModifier | Qt::MetaModifier)) != 0) return false;
  const auto step = [this](ChoiceStep direction) { ChoiceFocus(ChoiceStepped(shownBoxes_, focusedChoice_, direction)); };
  switch (event.key()) {
    case Qt::Key_Left: step(ChoiceStep::Left); return true;
    case Qt::Key_Right: step(ChoiceStep::Right); return true;
    case Qt::Key_Up: step(ChoiceStep::Up); return true;
    case Qt::Key_Down: step(ChoiceStep::Down); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      choice = focusedChoice_;
      // Paints at once, so the highlight is visible before the workflow starts and possibly holds
      // up the event loop.
      ChoiceBandRepaint(choice);
      OnMainChoice(0);
      return true;
    case Qt::Key_F1:
      choice = kHelpChoice;
      OnMainChoice(0);
      return true;
    default: return false;
  }
}

// The window has no child that takes the focus: Tab walks its boxes.
bool CMainMenu::focusNextPrevChild(bool next) {
  if (mode != 0) return QWidget::focusNextPrevChild(next);
  // Tab steps as Right does and Shift+Tab as Left; returning true tells Qt the focus was dealt
  // with here.
  ChoiceFocus(ChoiceStepped(shownBoxes_, focusedChoice_, next ? ChoiceStep::Right : ChoiceStep::Left));
  return true;
}

void CMainMenu::ChoiceFocus(int focused) {
  if (focused < 0 || focused >= kMainChoices || focused == focusedChoice_) return;
  // The new value must be stored before the repaints, which draw immediately and read it: the
  // first then erases the old mark, the second draws the new one.
  const int before = std::exchange(focusedChoice_, focused);
  ChoiceBandRepaint(before);
  ChoiceBandRepaint(focused);
}

void CMainMenu::focusInEvent(QFocusEvent* event) {
  // The mark is drawn while the window has the focus, so gaining or losing it repaints that box.
  QWidget::focusInEvent(event);
  ChoiceBandRepaint(focusedChoice_);
}

void CMainMenu::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  ChoiceBandRepaint(focusedChoice_);
}

void CMainMenu::KeyCapPaint(QPainter& painter, const PixelRect& box, int choice) {
  const QFontMetrics caption(captionFont_, this);
  const QString letter(QChar::fromLatin1(MainChoiceKey(choice)));
  const int side = caption.height();
  // At least as wide as high: with a height of 20 and a letter of 11 at scale 1, 11 + 8 is 19, so
  // the cap is 20 wide.
  const QRect cap(box.left + Scaled(80) + caption.horizontalAdvance(QString::fromStdString(MainChoiceCaption(choice))) +
                      Scaled(10),
                  box.top + Scaled(4), std::max(side, caption.horizontalAdvance(letter) + Scaled(8)), side);
  painter.save();
  painter.setPen(QPen(Qt::darkGray, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(cap.adjusted(0, 0, -1, -1), Scaled(3), Scaled(3));
  painter.setPen(Qt::black);
  // Drawn in the painter's current font, so the caller must have set captionFont_, in which the
  // cap was measured.
  painter.drawText(cap, Qt::AlignCenter, letter);
  painter.restore();
}
