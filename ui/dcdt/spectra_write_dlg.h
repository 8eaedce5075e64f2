// The dialog "Output files for spectra": one row per integrated peak with its
// number, its range and the proposed name of its spectrum file, which the
// user may edit before the spectra are written.
#pragma once

#include <QDialog>

class QTableWidget;
class QTableWidgetItem;

namespace brunvel {

struct SpectraOutput;

class SpectraWriteDlg : public QDialog {
  Q_OBJECT

 public:
  // The window's controls by identifier (their object names).
  enum ControlId : int {
    kBrowseButton = 1130,
    kSpectrumList = 5522,
  };

  // Columns of the list, in their logical order; shown as "#", "Range, S", "Filename".
  enum Column : int { kFileNameColumn = 0, kNumberColumn = 1, kRangeColumn = 2 };

  // The output's file names are set on "Save spectra" and left alone on Cancel.
  explicit SpectraWriteDlg(SpectraOutput& output, QWidget* parent = nullptr);

  void SpectraWriteListFill();
  void OnFileNameEdited(QTableWidgetItem* item);
  // "Save spectra": takes every row's file name into the output.
  void accept() override;

 private:
  SpectraOutput& output_;
  QTableWidget* list_;
};

}  // namespace brunvel
