// The fitting control screen: the modal dialog on which a user sets up a
// fit, a simulation, an equilibrium calculation or a kinetic calculation. It
// shows the control data of its engine (ControlScreenModel), which it serves
// as the engine's view, and reads its controls back into them.
#pragma once

#include <QDialog>
#include <QFont>
#include <QPoint>
#include <QPointer>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "files/control/control_screen_model.h"
#include "files/control/control_screen_view.h"
#include "files/control_screen/model_constraint.h"
#include "ui/shell/main_workflows.h"

class CModelEditorNewDlg;
class QComboBox;
class QLineEdit;
class QScrollBar;

namespace brunvel {

class CFitAnalyzeDialog;
class CFitKineticsDialog;
class CFitSimulateDialog;

class CFitParamsDlg : public QDialog, public ControlScreenView {
  Q_OBJECT

 public:
  // The main window's launch fields: the calculator flags, 'L' to load the
  // most recent control file, the main window's top left and its clock readings.
  CFitParamsDlg(const ControlScreenRequest& request, QPoint launchPosition, QWidget* parent = nullptr);
  ~CFitParamsDlg() override;

  ControlScreenModel& Model() { return model_; }
  ControlFileRecord& Record() { return model_.record(); }
  // Record → every control; every control → record.
  void ShowControlData();
  void ScreenToControlData();
  // 0 fit, 1 simulate, 2 equilibrium calculation, 3 kinetic calculation.
  void AnalysisTypeShow(int type);
  // Loads data set i's cell data file into its row, or clears the row; 0.
  int RunTypeCheck(int dataSet, bool clear);
  // The scans of data set i to fit, chosen in the preprocessor's scan dialog.
  void ScanSelectMenu(int dataSet);
  // The check before storing: every constraint of the model holds, else a
  // message box and false.
  bool ModelConstraintCheck();
  // What the main window reads after the screen closed.
  ControlScreenOutcome Outcome() const;
  // The start-up timing report, as traced.
  const std::vector<std::string>& TimingLines() const { return timingLines_; }
  CFitAnalyzeDialog* AnalysisPage() const { return analysisPage_; }
  CFitSimulateDialog* SimulationPage() const { return simulationPage_; }
  CFitKineticsDialog* KineticsPage() const { return kineticsPage_; }
  // The window's designed size, before the size preferences.
  QSize DesignedSize() const { return designedSize_; }

  // The tip of one of the screen's own controls.
  std::string TipText(int id) const;

  // Settings dialogs opened from the screen and its pages (fit_params_dlg_dialogs.cpp).
  void SyntheticBoundaryEdit(int cell);
  // The extinction-coefficient files and wavelengths of data set `cell`, or
  // the noise-spectrum file of a simulation (noise). 1 OK.
  int ExtCoeffFilesEdit(int cell, bool noise);
  // entry -1: extinction coefficients by data set; 0 or 1: the Ks or BM1
  // cross-coefficient matrix, text the parameter's text. 1 OK, 2 Cancel.
  int PerSpeciesGridEdit(int entry, const std::string& text);
  // Button 3365 "Ext coeff by cell" on the extinction-coefficient row, or hidden.
  void ExtByCellButtonShow(bool show);
  void ChildPlace();
  void SettingsDialogsConnect();

  // The engine's view.
  std::string Text(ControlPage page, int id) const override;
  void TextSet(ControlPage page, int id, const std::string& text) override;
  void ReadOnlySet(ControlPage page, int id, bool readOnly) override;
  void ShownSet(ControlPage page, int id, bool shown) override;
  void EnabledSet(ControlPage page, int id, bool enabled) override;
  int FocusId() const override;
  void ComboItemsSet(ControlPage page, int id, const std::vector<ControlComboItem>& items, int selected) override;
  void Redraw(ControlPage page, int id) override;
  void Run(ControlScreenOperation operation) override;
  void ReactionRowsShow(bool fromModel, bool keepValues) override;

 protected:
  // Tips of the screen's own controls (fit_params_dlg_tips.cpp).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Controls and pages (fit_params_dlg.cpp).
  void ControlsCreate();
  void ChildPagesCreate();
  void SignalsConnect();
  // "New": a new control file in the folder the user chooses.
  void OnNew();
  // "Model editor": the one modeless editor, whose stores reload the model list.
  void OnModelEditor();
  void ModelEditorClose();
  void ModelListReload();
  // A species renamed for this fit: reaction labels, headers and the kinetics page follow.
  void OnSpeciesNameChange(int id);
  QWidget* Control(ControlPage page, int id) const;
  QLineEdit* ScreenEdit(int id) const;
  QWidget* PageOf(ControlPage page) const;

  // Start-up and layouts (fit_params_dlg_startup.cpp).
  void ScreenInit();
  void TimingReport(const std::vector<int64_t>& readings);
  void EquilibriumCalculatorLayout(bool rates, bool hide);
  void KineticCalculatorLayout();
  void MolecularRowsLayout();
  void DataSetRowsShow(int count, bool allComponents);
  void ControlFilePathShow();
  void ScrollRangesSet();

  // Record ↔ screen (fit_params_dlg_show.cpp).
  void KineticConstantsShow(int reactions);
  void KineticEditsToData();
  void MolecularGridShow();
  void MolecularGridToData();
  void DataRowsShow();
  void DataRowsToData();
  void SimulationPageShow();
  void SimulationPageToData();
  void SpeciesNamesShow();
  void LoadConcHeadersSet();

  // Data rows (fit_params_dlg_rows.cpp).
  void DataRowClear(int dataSet);

  // Edits, colours and the time estimate (fit_params_dlg_edits.cpp).
  void OnMolParChange(int id);
  void ParameterBoxesPaint();
  void ParameterBoxPaint(int id);
  void TimeEstimateShow(bool fromData);

  // Kinetic constants and the model constraint (fit_params_dlg_kinetics.cpp).
  void OnKineticEditChange(int id);
  // The constants as the screen shows them, published to the evaluator.
  KineticValues KineticValuesFromScreen();

  // Scrolling (fit_params_dlg_scroll.cpp).
  void OnReactionScroll(int action);
  void OnSpeciesScroll(int action);
  void ReactionRowsScroll(int newFirst);
  void SpeciesColumnsScroll(int newFirst);

  ControlScreenModel model_;
  bool equilibriumCalculator_ = false;
  bool kineticCalculator_ = false;
  char launchMode_ = 0;
  QPoint launchPosition_;
  std::array<int64_t, 3> launchTicks_{};
  std::map<int, QWidget*> screenControls_;
  QPointer<CModelEditorNewDlg> modelEditor_;
  CFitAnalyzeDialog* analysisPage_ = nullptr;
  CFitSimulateDialog* simulationPage_ = nullptr;
  CFitKineticsDialog* kineticsPage_ = nullptr;
  QWidget* pageFrame_ = nullptr;
  QScrollBar* reactionBar_ = nullptr;
  QScrollBar* speciesBar_ = nullptr;
  QFont heldFont_;
  QFont logFont_;
  QSize designedSize_;
  std::array<int, 2> pageMargins_{};
  std::string controlFileName_;
  bool screenFilling_ = false;
  std::vector<std::string> timingLines_;
};

// Fills the main window's control-screen entry.
void InstallControlScreenWorkflow();

}  // namespace brunvel
