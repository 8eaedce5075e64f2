// "Special treatment for points near the cell base": the dialog that edits
// how simulated concentrations near the base are constrained during a
// velocity fit (which points, concentration limits, smoothing, exponential).
#pragma once

#include <QDialog>

#include "files/control/control_sub_records.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace brunvel {

class BaseAdjDlg : public QDialog {
  Q_OBJECT

 public:
  // The dialog's controls by their template identifiers.
  enum ControlId : int {
    kCountRadio = 5710,
    kCountEdit = 4423,
    kFractionRadio = 5716,
    kFractionEdit = 5704,
    kMaximumCheck = 5711,
    kMaximumEdit = 5713,
    kMinimumCheck = 5712,
    kMinimumEdit = 5714,
    kSmoothCheck = 5706,
    kSmoothEdit = 5705,
    kPolynomialCheck = 5707,
    kDegreeEdit = 5708,
    kExponentialCheck = 5709,
    kExplanationPane = 3309,
    kDeveloperPane = 3310,
  };

  // The record starts as constructed; the caller assigns its own before Exec.
  explicit BaseAdjDlg(QWidget* parent = nullptr);

  BaseAdjParams params;

  // Shows the record, runs the dialog; the record holds the edits after OK.
  int Exec();
  void accept() override;

 private:
  void OnInitDialog();

  QRadioButton* countRadio_ = nullptr;
  QRadioButton* fractionRadio_ = nullptr;
  QLineEdit* countEdit_ = nullptr;
  QLineEdit* fractionEdit_ = nullptr;
  QLineEdit* highEdit_ = nullptr;
  QLineEdit* lowEdit_ = nullptr;
  QLineEdit* smoothEdit_ = nullptr;
  QLineEdit* degreeEdit_ = nullptr;
  // In the order of the record's flags: exponential, polynomial, low limit, high limit, smooth.
  QCheckBox* flagChecks_[5] = {};
  QPlainTextEdit* developerPane_ = nullptr;
};

// Runs the dialog over a copy of params; params change only on OK.
bool BaseAdjEdit(BaseAdjParams& params, QWidget* parent);

}  // namespace brunvel
