// "Summary of scans": the preprocessor's modeless table of every scan of the
// current run with its deviation from the reference scan, and for a
// multi-wavelength run the wavelength range and, on demand, the wavelength
// offsets of the chosen scans.
#pragma once

#include <QDialog>

#include <vector>

#include "screens/preprocessor/scan_summary_rows.h"

class CListCtrlKeyboard;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brunvel {

class CellScanData2;

class CScanSummaryDlg : public QDialog {
  Q_OBJECT

 public:
  // The window's controls by identifier (their object names).
  enum ControlId : int {
    kScanTable = 3569,
    kShowOffsetsButton = 4415,  // "Show MWL scan offsets"
    kWavelengthRangeEdit = 5514,
    kWavelengthRangeLabel = 5515,
    kOffsetTable = 6683,
  };

  explicit CScanSummaryDlg(QWidget* parent = nullptr);

  // Refills both tables from run (set before each fill; not owned) and
  // closes the offsets panel.
  void SummaryFill(const SummaryComparison& comparison);
  void OnOffsetsToggle();

  const CellScanData2* run = nullptr;
  bool OffsetsShown() const { return offsetsShown_; }

 private:
  void ColumnsSet();
  void OffsetsPanelLayout(bool hide);
  void OffsetsFill();
  void ToggleTextSet();

  CListCtrlKeyboard* scans_;
  CListCtrlKeyboard* offsets_;
  QLineEdit* range_;
  QLabel* rangeLabel_;
  QPushButton* toggle_;
  bool offsetsShown_ = false;
  bool multiWavelength_ = false;
};

}  // namespace brunvel
