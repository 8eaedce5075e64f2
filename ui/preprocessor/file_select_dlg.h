// The check-box form of scan selection: one check box per scan on a page of
// scan numbers (ten per row, 25 rows per block, four blocks), markers for bad
// scans, and for an equilibrium run the blank sets beside the data scans.
#pragma once

#include <array>
#include <vector>

#include "screens/preprocessor/scan_check_layout.h"
#include "ui/preprocessor/scan_select_class.h"

class QLabel;
class QPushButton;

namespace brunvel {

class CheckField;

class CFileSelectDlg : public ScanSelectClass {
  Q_OBJECT

 public:
  // The window's controls by identifier (their object names).
  enum ControlId : int {
    kCheckField = 2700,
    kBlankInfoLabel = 3752,
    kInstructionsLabel = 3753,
  };

  explicit CFileSelectDlg(QWidget* parent = nullptr);

  bool openedFromPreprocessor = false;  // enables the blank sets' check boxes
  QString dataRoot;                     // left out of the blank sets' source names
  // Why a run of several speeds is chosen from in one speed set only.
  SpeedSetNote speedSetNote = SpeedSetNote::PreprocessorActiveSet;

  int DoModal() override;
  void AllScansSelect(int scanSet) override;
  void AllScansUnselect(int scanSet) override;
  void ScanStrideSelect(int scanSet, int first, int step, int last) override;

  struct Position {
    int scan = -1;
    bool checked = false;
    bool enabled = true;
    bool bad = false;
  };
  const Position& PositionAt(int position) const { return positions_[static_cast<size_t>(position)]; }
  const CheckLayout& Layout() const { return layout_; }
  bool BlankChecked(int set, int k) const { return blankChecks_[static_cast<size_t>(set)][static_cast<size_t>(k)]; }
  // Centres of a position's and of a blank scan's check box in the field's coordinates.
  QPoint PositionCentre(int position) const;
  QPoint BlankCentre(int set, int k) const;
  QWidget* Field() const;

  void accept() override;

 private:
  friend class CheckField;
  bool Setup();
  void CheckBoxesFromModel();
  void CheckBoxesSet(bool value, int first, int step, int last);
  void BadScanShow(int position, bool bad);
  void BadMarkToggleAt(QPoint point);
  void Clicked(QPoint point);
  void OnCopyPlotList();
  int BlankAt(QPoint point, int& k) const;
  bool Equilibrium() const;
  int BlankSetCount() const;

  CheckGeometry geometry_;
  CheckLayout layout_;
  int headerHeight_ = 0;
  int labelWidth_ = 0;
  std::array<Position, kCheckVisiblePositions> positions_{};
  std::array<std::vector<bool>, 3> blankChecks_;
  CheckField* field_;
  QLabel* instructions_;  // 3753
  QLabel* blankInfo_;     // 3752
  QPushButton* copyPlot_; // 2945
};

}  // namespace brunvel
