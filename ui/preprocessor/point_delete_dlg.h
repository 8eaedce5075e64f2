// The dialog that removes deletion marks: those of the scan offered or of
// all scans (all wavelengths always).
#pragma once

#include <QDialog>

class QRadioButton;

namespace brunvel {

class Preprocess_PointDeleteDlg : public QDialog {
  Q_OBJECT

 public:
  // The window's controls by identifier (their object names).
  enum ControlId : int {
    kInstructionsLabel = 3309,
    kThisScanRadio = 5723,
    kAllScansRadio = 5724,
    kThisWavelengthRadio = 5725,
    kAllWavelengthsRadio = 5726,
  };

  // scanNumber: the user's number of the scan offered (-1 when unknown);
  // wavelength in 0.1 nm.
  Preprocess_PointDeleteDlg(int scanNumber, int wavelength, QWidget* parent = nullptr);

  // Read from the choices when OK closes the dialog.
  bool allScans = true;
  bool allWavelengths = true;

 protected:
  void accept() override;

 private:
  QRadioButton* everyScan_ = nullptr;        // 5724
  QRadioButton* everyWavelength_ = nullptr;  // 5726
};

}  // namespace brunvel
