// The bare window of the "Available cell data files" list: one list view that
// the fitting control screen gives its columns and fills, shown modeless.
#pragma once

#include <QDialog>

class QTreeWidget;

class CFileListDlg : public QDialog {
 public:
  // The window's controls by identifier (their object names).
  enum ControlId : int {
    kFileList = 3135,
  };

  explicit CFileListDlg(QWidget* parent = nullptr);
  ~CFileListDlg() override;

  QTreeWidget& list() { return *list_; }

 private:
  QTreeWidget* list_;  // control 3135, owned by the dialog
};
