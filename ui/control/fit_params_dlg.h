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
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/services/prompt_types.h"
#include "screens/control/control_screen_model.h"
#include "screens/control/control_screen_view.h"
#include "screens/control/model_constraint.h"
#include "screens/control/param_box_mouse.h"
#include "ui/shell/main_workflows.h"

class CModelEditorNewDlg;
class QComboBox;
class QLineEdit;
class QMenu;
class QScrollBar;

namespace brunvel {

class CFitAnalyzeDialog;
class CFitKineticsDialog;
class KinConstGridCtrl;
class CFitSimulateDialog;
class FittingParams_LimitSummary;
class CBalloonHelp;
class ControlScreenPanes;

class CFitParamsDlg : public QDialog, public ControlScreenView {
  Q_OBJECT

 public:
  // The screen's own controls by their template identifiers (the model box is
  // kModelCombo). Visible reaction row j has the label kReactionLabelFirst + j
  // and the edits kKeqEditFirst + j, kKfEditFirst + j, kKrEditFirst + j;
  // parameter row r, species column k is the edit kMolParEditFirst + 7 * r + k.
  enum ControlId : int {
    kNewButton = 1224,
    kModelEditorButton = 4415,
    kControlFileNameEdit = 1128,
    kBrowseButton = 1130,
    kLastButton = 2950,
    kRecentButton = 3002,
    kRecentCombo = 3001,
    kKeqHeading = 1309,
    kKfHeading = 1310,
    kKrHeading = 1311,
    kReactionLabelFirst = 1418,
    kKeqEditFirst = 1271,
    kKfEditFirst = 1277,
    kKrEditFirst = 1283,
    kKrEditLast = 1288,
    kReactionScrollBar = 3093,
    kCriterionGroup = 1048,
    kChiSquareRadio = 1049,
    kStandardDeviationRadio = 1046,
    kAbsoluteDeviationRadio = 1047,
    kAnalysisTypeGroup = 3046,
    kAnalyzeRadio = 1390,
    kSimulateRadio = 1391,
    kPointsLabel = 1043,
    kPointsEdit = 1042,
    kUseDeletedPointsCheck = 3125,
    kFitLegend = 1236,
    kConstantLegend = 1237,
    kFitHoldHint = 1170,
    kLogLimitsHint = 1171,
    kMolecularParametersGroup = 3565,
    kParamLabelFirst = 1289,
    kSpeciesNameFirst = 1375,
    kMolParEditFirst = 1312,
    kMolParEditLast = 1367,
    kSpeciesScrollBar = 3094,
    kExtByCellButton = 3365,
    kPageFrame = 2947,
    kAdvancedButton = 1385,
    kSelfAssociationButton = 1386,
    kOutputFilesButton = 3066,
    kBestFitButton = 3086,
    kEquationsButton = 3340,
    kPackageButton = 3313,
    kShowLimitsButton = 6031,
    kDeveloperOptionsButton = 3568,
    kHelpButton = 3694,
    kStoreOnlyButton = 3110,
    kOkButton = 1,
    kCancelButton = 2,
    kTestButton = 3134,
  };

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
  // The store's check holds a value left out, so a box with no number in it
  // shows as held, as it will be stored, once the user has left it; the box
  // being typed in shows its own flag.
  static bool HeldAsStored(bool held, const QLineEdit& box);
  CFitSimulateDialog* SimulationPage() const { return simulationPage_; }
  CFitKineticsDialog* KineticsPage() const { return kineticsPage_; }
  KinConstGridCtrl* KinConstGrid() const { return kinConstGrid_; }
  // The window's designed size, before the size preferences.
  QSize DesignedSize() const { return designedSize_; }

  // The tip of one of the screen's own controls.
  std::string TipText(int id) const;

  // Called by the analysis page after a component's type or units changed.
  void LoadConcHeadersSet();
  // The visible data rows' boxes: the folder's choices for each data set, and
  // a data set's own file (a browsed one) after them when it is none of them.
  void FileChoicesShow();
  // Data set d takes entry index of its box; false when the entry names no file.
  bool FileChoiceTake(int d, int index);

  // Settings dialogs opened from the screen and its pages (fit_params_dlg_dialogs.cpp).
  void SyntheticBoundaryEdit(int cell);
  // The extinction-coefficient files and wavelengths of data set `cell`, or
  // the noise-spectrum file of a simulation (noise). 1 OK.
  int ExtCoeffFilesEdit(int cell, bool noise);
  // entry -1: extinction coefficients by data set; 0 or 1: the Ks or BM1
  // cross-coefficient matrix, text the parameter's text. 1 OK, 2 Cancel.
  int PerSpeciesGridEdit(int entry, const std::string& text);
  // Button "Ext coeff by cell" on the extinction-coefficient row, or hidden.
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
  // The focus walks the controls as they are read (fit_params_dlg_focus.cpp).
  void FocusChainInReadingOrder();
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
  // The data rows a user fills outside a simulation: the equilibrium
  // calculator works out one mixture, the loading of data set 1, so it offers
  // no row whose numbers it would drop; a fit offers all 32.
  int AnalysisDataSetCount() const { return equilibriumCalculator_ ? 1 : kControlDataSets; }
  void ControlFilePathShow();
  // Selects the offered part of a new control file's name, unless the user has typed over it.
  void ControlFileNameOfferSelect();
  void ScrollRangesSet();

  // Record ↔ screen (fit_params_dlg_show.cpp).
  // The compact text of a value at the screen's digits; empty when unset.
  static std::string ValueText(double x);
  void KineticConstantsShow(int reactions);
  void KineticEditsToData();
  void MolecularGridShow();
  void MolecularGridToData();
  void DataRowsShow();
  void DataRowsToData();
  void SimulationPageShow();
  void SimulationPageToData();
  void SpeciesNamesShow();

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

  // The kinetic-constant grid (fit_params_dlg_kin_grid.cpp): every reaction of
  // the model in one table, row 0 the header, column 0 the reaction's number,
  // then its name, Keq, kf and kr; a derived constant's cell is read-only.
  // Made on the kinetics page (the kinetic calculator) or below the data
  // rows (a fit), which place it; shown while the model has reactions.
  KinConstGridCtrl* KinConstGridCreate(QWidget* page);
  void KinConstGridRowsShow(bool fromModel, bool keepValues);
  // The size preferences never squeeze the controls shown (the kinetic
  // calculator's control-file box, a model's reactions), nor can the user:
  // the screen's least size follows them, and the screen grows to it.
  void MinimumSizeKeep();
  void KinConstGridValuesShow(int reactions);
  // The visible reaction rows' boxes as typed, on their reactions' grid rows;
  // a cell typed in the grid and not yet taken keeps its text.
  void KinConstGridFollowBoxes();
  // Constants typed into the grid since it was last filled reach the record.
  void KinConstGridToData();
  // An edit ended in the grid: the reaction's box, when shown, shows its text.
  void KinConstGridCellTaken(int gridRow, int column, const QString& text);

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
  KinConstGridCtrl* kinConstGrid_ = nullptr;
  QWidget* pageFrame_ = nullptr;
  ControlScreenPanes* panes_ = nullptr;
  QScrollBar* reactionBar_ = nullptr;
  QScrollBar* speciesBar_ = nullptr;
  QFont heldFont_;
  QFont logFont_;
  QSize designedSize_;
  std::array<int, 2> pageMargins_{};
  std::string controlFileName_;
  bool screenFilling_ = false;
  std::vector<std::string> timingLines_;

  // The "Advanced ..." and "Output files ..." sheets over the working record
  // (fit_params_dlg.cpp); a matrix-valued parameter row (fit_params_dlg_show.cpp);
  // the data rows' file choices (fit_params_dlg_rows.cpp): the sets found in
  // the folder plus each data set's own, and each data set's chosen entry (-1 none).
  void AdvancedParametersEdit();
  void OutputFilesEdit();
  void MatrixRowShow(int row, int entry, int species);
  void CellDataFileChoicesFill(const std::string& folder);
  std::vector<std::shared_ptr<CFileInfo>> fileChoices_;
  std::array<int, kControlDataSets> fileChoice_{};

  // Storing the control file and leaving the screen (fit_params_dlg_store.cpp).
 public:
  // Reads the screen back, checks it and stores the control file: 0, or the
  // number of the check that stopped it.
  int CheckBeforeStore(bool storeOnly, bool forceWrite);
  // 0, or the refusal of the first shown number box that holds no number.
  int NumberBoxesCheck();
  // Store without leaving: check, write, take the data as stored, confirm in
  // the balloon. 0 when stored.
  int ControlFileStore();
  // The question about unsaved changes before leaving with exitAction; Cancel
  // (also when a wanted store failed) keeps the screen open.
  PromptAnswer SaveChangesAsk(int32_t exitAction);
  // The same question before another control file or a new one replaces the
  // set-up shown; true when the screen may be replaced (nothing to keep, or
  // the user stored it or let it go), false for Cancel.
  bool ReplaceAllowed();
  // The control file of this screen, else the most recent one of the list (of
  // that session when session > 0): 0 with path set, or -1.
  int RecentControlFilesRead(std::string& path, int32_t session) const;
  // Takes ownership of a file-name set made for a data row; false (the caller
  // keeps it) when the table is full.
  bool FileInfoRegister(CFileInfo* info);
  CBalloonHelp* Balloon() const { return balloon_; }

 public Q_SLOTS:
  // The default button and Enter: store and start, or Enter in the name box.
  void accept() override;
  // Cancel, Escape and closing the window.
  void reject() override;

 private:
  void OnStoreOnly();
  // The question itself: Yes (stored, or nothing to store), No, or Cancel.
  PromptAnswer ChangesStoreAsk(int32_t exitAction);
  void OnControlFileEnter();
  // Names the control file through a Save As dialog when the name box gives
  // no place in an experiment folder; false when the user cancels it.
  bool ControlFileNameAsk();
  void BalloonAnchorsSet(int timeoutMs);
  static constexpr size_t kFileInfoCapacity = 999;
  std::vector<std::unique_ptr<CFileInfo>> fileInfos_;
  CBalloonHelp* balloon_ = nullptr;
  QPoint storeAnchor_;
  QPoint packageAnchor_;

  // Choosing control files, best-fit values, the limit summary and the other
  // commands (fit_params_dlg_choice.cpp, fit_params_dlg_commands.cpp).
 public:
  // Loads a control file (a recent-list entry's mark dropped) into the screen;
  // false when it cannot be read or its model is not in the model file. With
  // refusal given, the reader's reason goes there instead of into a box.
  bool ControlFileChoose(const std::string& path, bool quiet, std::string* refusal = nullptr);
  // The screen cleared and the file loaded in its place (Browse, Last, a
  // recent pick, a package). A file refused leaves the cleared screen holding
  // no file and nothing of the user's, so nothing is asked about it later.
  bool ControlFileOpen(const std::string& path, bool quiet, std::string* refusal = nullptr);
  // The screen as it reads its controls back becomes the stored copy: what
  // the program put there is no change of the user's.
  void StoredCopyFromScreen();
  // "Last": the control file of this screen's kind chosen or stored last,
  // else the newest recent one of that kind, after the question about the
  // set-up shown.
  void OnLast();
  // Loads that file without asking; false when there is none or it could not
  // be loaded (refusal as for ControlFileChoose).
  bool LastLoad(std::string* refusal = nullptr);
  // The best-fit values of the control file's latest fit, marked.
  void BestFitLoad();
  // The description of a data row's run; empty without a description or run.
  std::string RunDescriptionGet(int dataSet) const;
  FittingParams_LimitSummary* LimitSummary() const;
  // Set by a script's LOAD or MODIFY: the next file chosen is stored under a script copy's name.
  bool scriptCopyPending = false;
  std::string preprocessFilePath;  // the file "Preprocess this cell" hands to the preprocessor
  // Runs a playing script's LOAD, MODIFY and FIT lines on the screen
  // (fit_params_dlg_script.cpp); nothing without a running script.
  void ScriptCommandsRun();

 private:
  void ChoiceCommandsConnect();
  void OtherCommandsConnect();
  void OnBrowse();
  void OnRecentList();
  void OnRecentComboCloseUp(int index);
  void RecentComboHide();
  void OnShowLimits();
  void OnPackage();
  void OnEquations();
  void OnDeveloperOptions();
  void OnHelp();
  // The hidden developers' list of runs on disk (its own hidden button).
  void OnTest();
  void LimitSummaryRefresh();
  QPointer<FittingParams_LimitSummary> limitSummary_;
  QPointer<QDialog> runListWindow_;

  // Fit/hold, lin/log, limits and the matrix menu by mouse on the parameter
  // boxes, Delete on the dropped-down recent list (fit_params_dlg_mouse.cpp).
 public:
  // The limits dialog of one value below anchor; kind 0 Keq, 1 kf, 2 kr, or
  // -1 - row for a molecular parameter. True after OK, with the three values written.
  bool ParamLimitsEdit(QWidget* anchor, const std::string& title, int kind, int species, double& lo, double& hi,
                       double& confLevel);
  // A matrix-valued row (entry 0 Ks, 1 BM1) back to plain values when mode is the entry's kind.
  void CrossMatrixRelease(int entry, int mode, int row);

 private:
  void MouseRulesConnect();
  bool ParamBoxMouse(QWidget* box, QEvent* event);
  std::optional<ParamBox> ParamBoxAt(int id) const;
  // A right click on the box, or its keys; a menu it opens pops up at `at` (global).
  bool OnParamBoxRightClick(int id, bool shift, QPoint at);
  void MatrixRowMenu(int id, const ParamBox& box, int entry, QPoint at);
  // Where a menu opened from the keyboard on a box pops up: below the box.
  static QPoint KeyMenuPoint(const QWidget& box);
  bool OnParamBoxLimits(QWidget* box);
  bool KineticRowEmpty(int id);
  // Delete on the dropped-down recent list: the highlighted file leaves the list and its file.
  bool RecentEntryDelete();
  void ParamBoxRedraw(int id);
  QMenu* paramContextMenu_ = nullptr;
};

// Fills the main window's control-screen entry.
void InstallControlScreenWorkflow();

}  // namespace brunvel
