// "Weighting for cell N": the dialog that edits one data set's weighting and
// shows the standard deviation and weight its points will have.
#pragma once

#include <QDialog>

#include "files/cell_info.h"
#include "files/control/control_sub_records.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;

namespace brunvel {

class FileBrowseEdit;

class CWeightDlg : public QDialog {
  Q_OBJECT

 public:
  // The dialog's controls by their template identifiers.
  enum ControlId : int {
    kNoWeightingRadio = 3191,
    kByScanTypeRadio = 3192,
    kFromPlateauRadio = 3193,
    kStdDevRadio = 3194,
    kStdDevFileRadio = 3198,
    kHeading = 3197,
    kStdDevEdit = 3196,
    kStdDevFileEdit = 5523,
    kUseScanErrorsCheck = 3195,
    kStdDevShown = 3030,
    kWeightShown = 5700,
    kScanPairNote = 5702,
  };

  // cell: the data set, 0-based; its cell header gives the data type and
  // whether it is equilibrium data.
  CWeightDlg(const WeightSpec& weights, int cell, bool multiWavelength, const CellInfo& cellInfo,
             QWidget* parent = nullptr);

  // The dialog's copy; read back from the controls on OK.
  WeightSpec weights;

  void accept() override;

 private:
  void OnChoice(int choice);
  void OnUseErrors();
  void DisplayUpdate(int choice);

  double typeDefault_ = 0.0;
  QButtonGroup* choices_ = nullptr;
  QLineEdit* stdDevEdit_ = nullptr;
  FileBrowseEdit* pathEdit_ = nullptr;
  QCheckBox* useErrors_ = nullptr;
  QLineEdit* stdDevShown_ = nullptr;
  QLineEdit* weightShown_ = nullptr;
};

// Runs the dialog over a copy of the data set's weighting; true and the edits
// stored on OK.
bool WeightsEdit(WeightSpec& weights, int cell, bool multiWavelength, const CellInfo& cellInfo, QWidget* parent);

}  // namespace brunvel
