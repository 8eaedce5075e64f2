// The modal dialog "Data for this experiment": the experiment information of
// one cell (people and place, instrument parts, the composition of solvent,
// buffer, material and other solutes with amounts and units, the solution's
// physical values, a lab-notebook reference, comments and flotation), edited
// against the user's experiment database. Typed choices become new choices of
// the database, which is written when the dialog stores (and created, with its
// default choices, when none is loaded).
#pragma once

#include <QDialog>

#include <string>

#include "screens/preprocessor/experiment_conditions_model.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace brunvel {

class CExperimentConditionsDlg : public QDialog {
 public:
  // The window's controls by identifier (their object names).
  enum ControlId : int {
    kPhEdit = 3239,
    kComboFirst = 3242,  // one per combo of the conditions model, kConditionsCombos of them
    kTemperatureEdit = 3265,
    kViscosityRatioEdit = 3266,
    kDensityEdit = 3267,
    kLabNotebookEdit = 3268,
    kPartialSpecificVolumeEdit = 3269,
    kCommentsEdit = 3270,
    kCompressibilityEdit = 3271,
    kUnitButtonFirst = 3277,  // one per amount row
    kAmountEditFirst = 3291,  // one per amount row
    kHintLabel = 3305,
    kReadOnlyEdit = 3332,
    kFlotationCheck = 3699,
  };

  explicit CExperimentConditionsDlg(QWidget* parent = nullptr);

  // The record edited, set by the caller before the dialog runs; not owned.
  ExperimentInfo* info = nullptr;
  // The record's entries name standard kinds (pH 14, temperature 15, ...)
  // rather than the database's fields, as a simulated run's settings do.
  bool entriesByKind = false;

  // Runs the dialog modally; ends cancelled at once when it cannot open.
  int exec() override;
  // Prepares the database and shows the record; false when the dialog is to
  // end cancelled (see ExperimentConditionsModel::Open).
  bool OnInitDialog();
  // OK: stores the record (and the database when it changed) and closes;
  // stays open when the entries do not fit or the database cannot be written.
  void accept() override;
  void OnOK() { accept(); }

  // The handlers of the combo boxes (k = 0..22), amount fields and unit labels (k = 0..13).
  void OnComboChange(int k);
  void OnComboSetFocus(int k);
  void OnComboKillFocus(int k);
  void OnAmountChange(int k);
  void OnUnitClick(int k);
  // Opens and closes the rows of combo box k's composition group.
  void GroupControlsUpdate(int k);

  const ExperimentConditionsModel& model() const { return model_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ConditionsScreen ScreenRead() const;
  void ScreenShow(const ConditionsScreen& screen);
  void GroupFill(int group);
  // Inserts a choice at position in every combo box of the group, leaving each box's selection and text.
  void ChoiceShow(int group, int position);
  bool ComboHasSelection(int k) const;
  void UnitShow(int k);

  ExperimentConditionsModel model_;
  QComboBox* combos_[kConditionsCombos];
  QLineEdit* amounts_[kAmountCombos];
  QPushButton* units_[kAmountCombos];
  int comboUnit_[kAmountCombos] = {};
  std::string comboTextOnFocus_[kConditionsCombos];
  QLineEdit* numbers_[kConditionsNumbers];
  QLineEdit* labNotebook_;
  QPlainTextEdit* comments_;
  QCheckBox* flotation_;
  QLineEdit* readOnly_;
  QLabel* hint_;
};

}  // namespace brunvel
