// The choice of the experiment folder of a new control file: a tree of the
// folders under the data folder, a folder box, a folder browser and a button
// that adds a new folder, made on disk only on OK and with the user's consent.
#pragma once

#include <QDialog>

#include <string>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace brunvel {

class CNewControlFileDlg : public QDialog {
  Q_OBJECT

 public:
  // The dialog's controls by their template identifiers.
  enum ControlId : int {
    kExplanation = 1413,
    kFolderEdit = 1409,
    kBrowseButton = 1410,
    kFolderTree = 3229,
    kNewFolderButton = 3351,
    kBrowseAnchor = 1417,
    kInputFolderLabel = 1414,
    kInputFolderEdit = 1411,
    kInputBrowseButton = 1412,
  };

  // startFolder: the current data folder, the tree's root.
  explicit CNewControlFileDlg(const std::string& startFolder, QWidget* parent = nullptr);

  std::string controlFileFolder;
  std::string inputDataFolder = "[Input preprocessed data must be in the same directory path as the control file]";

  void accept() override;
  QTreeWidget* Tree() const { return tree_; }
  // Adds a folder item under the root and starts naming it.
  void OnNewFolder();

 private:
  void TreeFill();
  void OnCurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
  void OnEditorClosed(bool committed);
  void OnBrowseControlFileFolder();
  std::string ItemPath(const QTreeWidgetItem* item) const;

  std::string startFolder_;
  QLineEdit* folderEdit_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QTreeWidgetItem* rootItem_ = nullptr;
  QTreeWidgetItem* newFolderItem_ = nullptr;
  bool naming_ = false;
};

}  // namespace brunvel
