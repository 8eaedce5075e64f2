// The modal dialog "Equations for dependent parameters": the model's (green)
// and the control file's (blue) equations read-only, the user's own custom
// equations editable, and a key of the symbols equations may use.
#pragma once

#include <QDialog>
#include <QTextEdit>
#include <string>
#include <vector>

#include "equations/eqn_dlg_model.h"

class QTreeWidget;

namespace brunvel {

// A text editor whose leading text, up to a given position, refuses every
// change that touches it, whatever road the change takes (typing, paste,
// drop, cut, undo and redo): such a change is undone as soon as it is made.
class ProtectedTextEdit : public QTextEdit {
  Q_OBJECT
 public:
  explicit ProtectedTextEdit(QWidget* parent = nullptr);
  // Protects the characters before end from now on.
  void protectBefore(int end);
  int protectedEnd() const { return protectedEnd_; }

 private:
  void onContentsChange(int position, int removed, int added);
  void refuse();

  int protectedEnd_ = 0;
  bool protect_ = false;
  bool refusing_ = false;
  bool pending_ = false;
};

class CEqnDlg : public QDialog {
  Q_OBJECT
 public:
  // The window's controls by identifier (their object names).
  enum ControlId : int {
    kEditor = 3340,
    kModelLabel = 3343,
    kControlLabel = 3344,
    kCustomLabel = 3345,
    kKeyTree = 3606,
  };

  // customList is the control screen's custom list; OK replaces it.
  CEqnDlg(const EqnDlgInput& input, std::vector<std::string>& customList, QWidget* parent = nullptr);

  void accept() override;  // stores the custom block, then closes

 private:
  void OnInitDialog();
  void KeyListFill();

  EqnDlgInput input_;
  EqnDlgEditor editor_;
  std::vector<std::string>& customList_;
  ProtectedTextEdit* edit_ = nullptr;  // 3340
  QTreeWidget* key_ = nullptr;         // 3606
};

// A multi-line editor holding "Type here" at x, y in parent's coordinates.
QTextEdit* RichEditCreate(QWidget* parent, int x, int y, int width, int height);

}  // namespace brunvel
