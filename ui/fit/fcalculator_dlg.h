// The "Calculator for F-statistics" dialog: the target F of each formula for a
// number of parameters, points and a probability, and the choice of the
// formula (or a typed value) that the F-statistics search uses from now on.
#pragma once

#include <QDialog>

#include <array>
#include <string>
#include <utility>

class QButtonGroup;
class QKeyEvent;
class QLineEdit;

namespace brunvel {

class FCalculatorDlg : public QDialog {
  Q_OBJECT

 public:
  // The dialog's controls by their template identifiers.
  enum ControlId : int {
    kParamsEdit = 4422,
    kPointsEdit = 4423,
    kPercentEdit = 4424,
    kBrunvelFRadio = 4429,
    kPemberlyQuillRadio = 4432,
    kNonLinF1Radio = 4433,
    kNonLinF2Radio = 4434,
    kMarrowTesselRadio = 4446,
    kOtherValueRadio = 4435,
    kOtherValueEdit = 4431,
    kBrunvelFValue = 4425,
    kPemberlyQuillValue = 4428,
    kNonLinF1Value = 4426,
    kNonLinF2Value = 4430,
    kMarrowTesselValue = 4445,
    kOkButton = 1,
    kCancelButton = 2,
  };

  // Filled from the F-statistics module's presets; "OK" writes the formula and
  // the other value back, "Cancel" writes nothing.
  explicit FCalculatorDlg(QWidget* parent = nullptr);

  // Shows the values of formulas 0..4 for the typed input; input out of range
  // leaves them as they were.
  void ValuesRecompute();
  void OnFormulaChosen();
  void OnOtherValueChosen();
  void accept() override;

 protected:
  // Escape after a new choice leaves the window open: the choice is kept by
  // OK and given up by Cancel, never by a habitual key.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The formula and other value chosen, as OK would store them.
  std::pair<int, std::string> ChoiceNow() const;
  std::pair<int, std::string> opened_;
  QLineEdit* params_;
  QLineEdit* points_;
  QLineEdit* percent_;
  QLineEdit* otherValue_;
  std::array<QLineEdit*, 5> values_{};  // by formula 0..4
  QButtonGroup* formulas_;
};

// Runs the calculator modally, as the "F calculator" button of the
// F-statistics window does; the dialog stores its own choice.
void FCalculatorRun(QWidget* parent);

}  // namespace brunvel
