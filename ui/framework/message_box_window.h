// The program's message box: an icon, the text and a row of buttons. It opens
// large enough to show the text's first lines (as wide as its lines up to a
// readable measure, as tall as the text up to three quarters of the screen's
// free area), centred on the window it belongs to (or on the screen) and
// wholly on the screen; the user can resize it, and a text longer than the
// box scrolls inside it, its lines wrapped to the box's width.
//
//   MessageBoxWindow box(request, parent);
//   const PromptAnswer answer = box.Ask();
#pragma once

#include <QDialog>
#include <QString>

#include "core/data/services/prompt_types.h"

class QPlainTextEdit;

namespace brunvel {

class MessageBoxWindow : public QDialog {
  Q_OBJECT

 public:
  MessageBoxWindow(const PromptRequest& request, QWidget* parent);

  // Shows the box modally and returns the button pressed. Escape and the
  // close box answer Cancel, or the only button of a box that has one.
  PromptAnswer Ask();

  QString text() const;
  // The control that shows the text (scrolled, selectable).
  QPlainTextEdit* textView() const { return text_; }

 private:
  void SizeToText();
  void PlaceOnScreen();

  QPlainTextEdit* text_ = nullptr;
  PromptAnswer pressed_;
  PromptAnswer closed_;
};

}  // namespace brunvel
