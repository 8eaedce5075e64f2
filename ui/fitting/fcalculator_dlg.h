// The "Calculator for F-statistics" dialog: the target F of each formula for a
// number of parameters, points and a probability, and the choice of the
// formula (or a typed value) that the F-statistics search uses from now on.
#pragma once

#include <QDialog>

#include <array>

class QButtonGroup;
class QLineEdit;

namespace brunvel {

class FCalculatorDlg : public QDialog {
  Q_OBJECT

 public:
  // Filled from the F-statistics module's presets; "OK" writes the formula and
  // the other value back, "Cancel" writes nothing.
  explicit FCalculatorDlg(QWidget* parent = nullptr);

  // Shows the values of formulas 0..4 for the typed input; input out of range
  // leaves them as they were.
  void ValuesRecompute();
  void OnFormulaChosen();
  void OnOtherValueChosen();
  void accept() override;

 private:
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
