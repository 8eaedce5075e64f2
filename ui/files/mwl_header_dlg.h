// The multi-wavelength header viewer: the header of the multi-wavelength scan
// file a run was read from, one row per field with its value and meaning, and
// the stored points of one scan at one wavelength on "Go". A modeless window
// of the cell data file header viewer; closing it only hides it.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace brunvel {

class CellScanData2;

class MWLHeaderDlg : public QDialog {
 public:
  // The window's controls by identifier (their object names).
  enum ControlId : int {
    kGoButton = 4415,
    kScanSpin = 5523,
    kWavelengthSpin = 5524,
    kUsedWavelengthEdit = 5525,
    kListingEdit = 5526,
    kHeaderTable = 6678,
    kHeaderLabel = 6681,
  };

  explicit MWLHeaderDlg(QWidget* parent = nullptr);

  // The run shown (not owned); set before HeaderShow.
  void CellSet(const CellScanData2* run) { cell_ = run; }
  // Fills the table and the box ranges and names the scan files' path.
  void HeaderShow();
  void FieldsShow();
  void RangesSet();
  // Lists the points of the scan and wavelength in the boxes.
  void OnGo();

  const std::vector<std::string>& listingLines() const { return listingLines_; }

 private:
  const CellScanData2* cell_ = nullptr;
  QTableWidget* table_;
  QSpinBox* scanBox_;
  QSpinBox* wavelengthBox_;
  QLineEdit* usedWavelengthBox_;
  QPlainTextEdit* listingBox_;
  QLabel* headerLabel_;
  QPushButton* goButton_;
  std::vector<std::string> listingLines_;
};

}  // namespace brunvel
