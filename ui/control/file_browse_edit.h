// An edit box with a browse button beside it, for dialogs that take a file
// path: the button opens the file dialog on the box's folder and puts the
// chosen path into the box.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace brunvel {

class FileBrowseEdit : public QWidget {
  Q_OBJECT

 public:
  // The edit box is named id; the button "<id>.browse".
  FileBrowseEdit(QWidget* parent, int id);

  QLineEdit* Edit() const { return edit_; }
  QToolButton* Button() const { return button_; }

 private:
  void OnBrowse();

  QLineEdit* edit_ = nullptr;
  QToolButton* button_ = nullptr;
};

}  // namespace brunvel
