// The developer's "Compare scans" dialog: two scan files chosen, OK shows how
// far their signals differ; the dialog stays open for the next pair.
#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace brunvel {

class Preprocess_ScanMatchDlg : public QDialog {
  Q_OBJECT

 public:
  // The window's controls by identifier (their object names).
  enum ControlId : int {
    kResultText = 5523,
    kFirstScanEdit = 5730,
    kSecondScanEdit = 5731,
  };

  explicit Preprocess_ScanMatchDlg(QWidget* parent = nullptr);

 private:
  void OnOK();

  QLineEdit* first_;          // 5730
  QLineEdit* second_;         // 5731
  QPlainTextEdit* result_;    // 5523
};

}  // namespace brunvel
