// The question asked when a user's preferences file is to get another path:
// move the file or copy it, with the target's folder checked first.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QRadioButton;

class PreferencePathChangeDlg : public QDialog {
  Q_OBJECT

 public:
  // The window's controls by identifier (their object names).
  enum ControlId : int {
    kExplanationLabel = 3309,
    kMoveRadio = 6045,
    kCopyRadio = 6046,
  };

  PreferencePathChangeDlg(const std::string& oldPath, const std::string& newPath, QWidget* parent = nullptr);

  // 1 for OK, 2 for Cancel.
  int DoModal();

  std::string oldPath;
  std::string newPath;
  bool moveChosen = true;  // set when the dialog ends with OK

 public Q_SLOTS:
  void accept() override;
  void reject() override;

 private:
  QRadioButton* move_ = nullptr;
  QRadioButton* copy_ = nullptr;
};
