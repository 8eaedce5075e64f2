// The library-maintenance dialog: rescans a folder tree for dc/dt and WDA
// reports and adds them to the library lists or rebuilds the lists.
#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class CDcdtLibraryMaintenanceDlg : public QDialog {
  Q_OBJECT

 public:
  // The window's controls by identifier (their object names).
  enum ControlId : int {
    kBrowseButton = 1130,
    kInstructionsLabel = 3309,
    kDirectoryEdit = 3420,
    kCopyReportsCheck = 5555,
    kAddToLibraryRadio = 5556,
    kRebuildLibraryRadio = 5557,
    kLibraryDirectoryEdit = 5558,
    kScanWdaCheck = 5559,
    kScanDcdtCheck = 5560,
  };

  explicit CDcdtLibraryMaintenanceDlg(QWidget* parent = nullptr);

  // "Start scan": scans, tells the user what each list got, closes with OK.
  void accept() override;
  void OnBrowse();

 private:
  QLineEdit* directory_;
  QCheckBox* scanDcdt_;
  QCheckBox* scanWda_;
  QRadioButton* add_;
  QRadioButton* rebuild_;
};
