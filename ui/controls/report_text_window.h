// A dialog holding one rich text control that can grow to the size its text
// asks for.
#pragma once

#include <QDialog>
#include <QFont>

class QTextEdit;

class RichEditWindow : public QDialog {
  Q_OBJECT

 public:
  // The window's controls by identifier (their object names).
  enum ControlId : int {
    kTextEdit = 6668,
  };

  explicit RichEditWindow(QWidget* parent = nullptr);

  // From now on the text control grows or shrinks to the height its text
  // needs, keeping its top-left corner.
  void ResizeRequestsEnable();

  QTextEdit* richEdit = nullptr;
  QFont font;  // 12-point "Courier New", for the owner's text

 private:
  void OnRequestResize();
};
