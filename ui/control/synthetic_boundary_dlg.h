// The "Synthetic Boundary parameters" dialog: whether a data set starts from a
// synthetic boundary, where its initial concentrations come from, and the
// ratios of the components to component 1 with their fit states.
#pragma once

#include <QDialog>

#include "screens/control/synthetic_boundary.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace brunvel {

class CGridCtrl;
class FileBrowseEdit;

class CSyntheticBoundaryDlg : public QDialog {
  Q_OBJECT

 public:
  // The dialog's controls by their template identifiers.
  enum ControlId : int {
    kSyntheticBoundaryCheck = 5639,
    kSameForAllCheck = 5703,
    kFromScanRadio = 5640,
    kScanEdit = 5523,
    kConcentrationFileRadio = 5641,
    kScanFileRadio = 5643,
    kPathEdit = 5642,
    kGridLabel = 5661,
    kRatioGrid = 5660,
  };

  CSyntheticBoundaryDlg(const SyntheticBoundaryChoice& choice, QWidget* parent = nullptr);

  // The dialog's fields; read back from the controls on OK.
  SyntheticBoundaryChoice choice;

  CGridCtrl* RatioGrid() const { return grid_; }

  void accept() override;

 protected:
  // Shift with a left press on a ratio opens its limits.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RatioLimitsEdit(int row);
  void OnInitDialog();
  void ControlsEnable();
  void RatioGridBuild();
  void RatioGridEnable(bool enable);
  void RatioCellPaint(int row);
  void SourceRead();
  void OnSyntheticBoundaryClicked();
  void OnSourceClicked(QRadioButton* clicked);
  void OnRatioRightClick(int row);

  QCheckBox* sbCheck_ = nullptr;
  QCheckBox* sameCheck_ = nullptr;
  QRadioButton* fromScanRadio_ = nullptr;
  QRadioButton* concFileRadio_ = nullptr;
  QRadioButton* scanFileRadio_ = nullptr;
  QLineEdit* scanEdit_ = nullptr;
  FileBrowseEdit* pathEdit_ = nullptr;
  CGridCtrl* grid_ = nullptr;
  QLabel* gridLabel_ = nullptr;
};

}  // namespace brunvel
