// The "Naming" page of the model editor: the model's name, its two alternate
// names and its comments, copied into the working model as they are typed.
#pragma once

#include <QWidget>

#include <array>

class QLineEdit;
class QTextEdit;

namespace brunvel {
struct ModelRecord;
}

class CModelEditorNames : public QWidget {
  Q_OBJECT

 public:
  // The page's controls by their template identifiers.
  enum ControlId : int { kNameEdit = 1307, kAlternateNameFirst = 1308, kCommentsEdit = 4400 };

  CModelEditorNames(brunvel::ModelRecord& record, QWidget* parent = nullptr);

  // The record's names and its comments, unescaped onto their lines.
  void Show();
  // The fields into the record, comments escaped onto one line.
  void Gather();

 private:
  brunvel::ModelRecord& record_;
  QLineEdit* name_ = nullptr;
  std::array<QLineEdit*, 2> alternates_{};
  QTextEdit* comments_ = nullptr;
  bool filling_ = false;
};
