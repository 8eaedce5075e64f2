// Text exchange between dialog controls and strings.
#include "ui/controls/window_text.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

QString ControlText(QWidget& control) {
  if (auto* edit = qobject_cast<QLineEdit*>(&control)) return edit->text();
  if (auto* label = qobject_cast<QLabel*>(&control)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(&control)) return button->text();
  if (auto* combo = qobject_cast<QComboBox*>(&control)) return combo->currentText();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(&control)) return plain->toPlainText();
  if (auto* rich = qobject_cast<QTextEdit*>(&control)) return rich->toPlainText();
  return control.windowTitle();
}

void ControlTextSet(QWidget& control, const QString& text) {
  if (auto* edit = qobject_cast<QLineEdit*>(&control)) {
    edit->setText(text);
    // A value the program puts in a box is read from its start: a number
    // longer than its box keeps its sign and leading digits in sight. The box
    // the user is typing in keeps its cursor where the typing goes on.
    if (!edit->hasFocus()) edit->setCursorPosition(0);
    return;
  }
  if (auto* label = qobject_cast<QLabel*>(&control)) return label->setText(text);
  if (auto* button = qobject_cast<QAbstractButton*>(&control)) return button->setText(text);
  if (auto* combo = qobject_cast<QComboBox*>(&control)) return combo->setCurrentText(text);
  if (auto* plain = qobject_cast<QPlainTextEdit*>(&control)) return plain->setPlainText(text);
  if (auto* rich = qobject_cast<QTextEdit*>(&control)) return rich->setPlainText(text);
  control.setWindowTitle(text);
}

}  // namespace

void WindowTextGet(bool saving, QWidget& control, std::string& text) {
  if (saving) {
    const std::string all = ControlText(control).toStdString();
    text = all.substr(0, all.find('\0'));
  } else {
    ControlTextSet(control, QString::fromStdString(text));
  }
}

int WindowTextString(QWidget& window, std::string& text) {
  WindowTextGet(true, window, text);
  return static_cast<int>(text.size());
}
