// The control screen's start-up, its layouts by kind of work and model, the
// shown control-file path, the scroll ranges, its outcome and its entry in
// the main window's workflows.
#include "ui/control/fit_params_dlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <memory>

#include "config/preference_set.h"
#include "core/data/services/log_services.h"
#include "core/data/services/prompt_services.h"
#include "equations/symbol_table.h"
#include "platform/app_profile.h"
#include "platform/display_pipe.h"
#include "screens/control/control_screen_layout.h"
#include "screens/control/control_screen_scroll.h"
#include "ui/control/control_screen_panes.h"
#include "ui/control/fit_analyze_page.h"
#include "ui/control/fit_params_pages.h"
#include "ui/control/fit_simulate_page.h"
#include "ui/shell/main_menu.h"
#include "util/program_texts.h"
#include "util/session_files.h"
#include "util/tracked_files.h"

namespace brunvel {

namespace {

// Model files before this version hold no equilibrium information.
constexpr int kEquilibriumModelFileVersion = 5;

// Developer option 9, "Turn off fit window cursor changes" (zero-based here).
constexpr size_t kFitCursorChangesOffOption = 8;

void Trace(const std::string& text) {
  if (logServices().trace) logServices().trace(text);
  SendPlotMonitor(text);
}

}  // namespace

void CFitParamsDlg::ScreenInit() {
  ControlFileRecord& c = Record();
  std::vector<int64_t> readings;
  const auto reading = [&readings] { readings.push_back(StartupClockMilliseconds()); };
  c.controlFileDir = AppProfile::Instance().ProfileStringGet("FitParams", "ControlFileDir", "");
  reading();
  Trace("Control screen init");
  c.firstReaction = c.firstSpecies = c.firstComponent = 0;
  SymbolTableReinitialise();
  model_.StoredCopy();
  reading();
  SessionLogWriteText(true, "Fit params init");
  reading();
  ShownSet(ControlPage::kScreen, kDeveloperOptionsButton, model_.preferences().developerMode);
  reading();
  reading();
  reading();
  heldFont_ = font();
  logFont_ = font();
  logFont_.setItalic(true);
  logFont_.setFamily("Arial");
  reading();
  setWindowTitle(QString::fromStdString(ControlScreenTitle(equilibriumCalculator_, kineticCalculator_, DateStampText())));
  TextSet(ControlPage::kScreen, kFitLegend, "Fit");
  TextSet(ControlPage::kScreen, kConstantLegend, "Constant");
  Trace("Control, load models");
  model_.slots()[kWorkingSlot].SetDefaults();
  const int modelFileVersion = model_.ModelListLoad();
  reading();
  Trace("Control, model load complete");
  c.equilibriumCalculator = equilibriumCalculator_;
  c.kineticCalculator = kineticCalculator_;
  if (equilibriumCalculator_) {
    if (modelFileVersion >= 0 && modelFileVersion < kEquilibriumModelFileVersion) {
      CoreMessageShow(PromptIcon::Error,
                      "Your model file does not contain the information needed to do equilibrium calculations.\n"
                      "To add it, you need use Model Editor v1.55 or later; in the Model Editor,\n"
                      "load any model, and click STORE. This will update your model file.");
      model_.closeRequested = true;
    }
    EquilibriumCalculatorLayout(true, false);
  } else if (kineticCalculator_)
    KineticCalculatorLayout();
  reading();
  reading();
  Trace("Control, init analyze section");
  reading();
  // The designed size may be scaled below what the layout asks for; the
  // controls shown once the record is shown set the limit (below).
  layout()->setSizeConstraint(QLayout::SetNoConstraint);
  designedSize_ = sizeHint();
  resize(ScaledDimension(designedSize_.width(), model_.preferences().controlScreenSizeX),
         ScaledDimension(designedSize_.height(), model_.preferences().controlScreenSizeY));
  move(launchPosition_);
  if (analysisPage_) pageMargins_ = PageMargins(pageFrame_->width(), analysisPage_->sizeHint().width());
  reading();
  ScrollRangesSet();
  reading();
  ShownSet(ControlPage::kScreen, kRecentCombo, false);
  reading();
  Trace("Control, initialize variables");
  model_.ControlDataReset();
  c.equilibriumCalculator = equilibriumCalculator_;
  c.kineticCalculator = kineticCalculator_;
  Trace("Control, initialize variables done");
  reading();
  c.minimize = model_.preferences().minimize;
  c.simulation = false;
  simulationPage_->OpticsSet(model_.preferences().simDefaults.optics);
  c.pathPrefixLength = 0;
  reading();
  DataSetRowsShow(32, true);
  c.extCoeffShownCell = 33;
  model_.PerCellCycle();
  reading();
  model_.FlagTablesClear();
  reading();
  Trace("Control, UpdateScreen");
  ShowControlData();
  MinimumSizeKeep();
  reading();
  Trace("Control, SaveVariables");
  ControlScreenModel::CopyControlData(model_, model_.StoredCopy());
  reading();
  if (launchMode_ == 'L') OnLast();
  Trace("Control init complete");
  reading();
  TimingReport(readings);
  if (model_.closeRequested) QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
  // A playing script carries on once the screen runs, so its FIT can close it.
  else QMetaObject::invokeMethod(this, &CFitParamsDlg::ScriptCommandsRun, Qt::QueuedConnection);
}

void CFitParamsDlg::MinimumSizeKeep() {
  // Nested layouts settle from the innermost out, each telling its parent's
  // layout what it now needs, so the limit is that of the controls shown now.
  const QList<QWidget*> widgets = findChildren<QWidget*>();
  for (auto inner = widgets.crbegin(); inner != widgets.crend(); ++inner)
    if ((*inner)->layout() != nullptr) (*inner)->layout()->activate();
  layout()->activate();
  setMinimumSize(layout()->minimumSize());
  resize(size().expandedTo(minimumSize()));
  // The panes scroll what the screen has no room for; the page shown now
  // takes the height the parameters leave it.
  panes_->HeightShare();
}

void CFitParamsDlg::TimingReport(const std::vector<int64_t>& readings) {
  timingLines_ = StartupTimingLines(launchTicks_, readings);
  for (const std::string& line : timingLines_) Trace(line);
}

void CFitParamsDlg::AnalysisTypeShow(int type) {
  const AnalysisTypeLayout layout = AnalysisTypeLayoutFor(type);
  for (int id : {kCriterionGroup, kChiSquareRadio, kStandardDeviationRadio, kAbsoluteDeviationRadio})
    EnabledSet(ControlPage::kScreen, id, layout.criterionEnabled);
  simulationPage_->setVisible(layout.simulationPageShown);
  analysisPage_->setVisible(layout.analysisPageShown);
  // The page now shown may need more room than the one it replaces.
  MinimumSizeKeep();
  const ControlFileRecord& c = Record();
  if (c.extCoeffPar >= 0 && c.extCoeffPar < 32) {
    TextSet(ControlPage::kScreen, kExtByCellButton, "Ext coeff by cell");
    ShownSet(ControlPage::kScreen, kExtByCellButton, layout.extByCellShown);
  }
  TextSet(ControlPage::kScreen, 1, layout.defaultButton);
}

void CFitParamsDlg::EquilibriumCalculatorLayout(bool rates, bool hide) {
  for (int id : FittingControlIds()) {
    if (hide)
      ShownSet(ControlPage::kScreen, id, false);
    else
      EnabledSet(ControlPage::kScreen, id, false);
  }
  if (rates)
    for (int id : RateConstantIds()) EnabledSet(ControlPage::kScreen, id, false);
}

void CFitParamsDlg::KineticCalculatorLayout() {
  for (int id : KineticCalculatorHiddenIds()) ShownSet(ControlPage::kScreen, id, false);
}

void CFitParamsDlg::MolecularRowsLayout() {
  ControlFileRecord& c = Record();
  const ModelRecord& model = model_.currentModel();
  const ModelParamTable& table = model_.CurrentRecordGet();
  const int rows = kineticCalculator_ ? 1 : std::clamp(table.paramCount, 0, kControlParams);
  model_.ParamRowsFind(rows, table);
  const int species = std::clamp(model.speciesCount, 0, kControlSpecies);
  // The engine's rule: the model's calculated kinds and the matrix rows the addenda give.
  model_.MolParDerivedUpdate(table);
  for (int d = 0; d < kControlParams; ++d) {
    const bool shown = d < rows;
    std::string name = d < rows ? table.names[static_cast<size_t>(d)] : "";
    if (d == c.extCoeffPar) name += "\n";
    TextSet(ControlPage::kScreen, kParamLabelFirst + d, name);
    ShownSet(ControlPage::kScreen, kParamLabelFirst + d, shown);
    // The equilibrium calculator reads one molecular parameter, the molar
    // mass that turns a loading concentration in g/L into mol/L.
    const bool typed = !equilibriumCalculator_ || d == c.paramRowM;
    if (equilibriumCalculator_) EnabledSet(ControlPage::kScreen, kParamLabelFirst + d, typed);
    for (int k = 0; k < 7; ++k) {
      const int s = c.firstSpecies + k;
      const int id = kMolParEditFirst + 7 * d + k;
      ShownSet(ControlPage::kScreen, id, shown && s < species);
      if (equilibriumCalculator_) EnabledSet(ControlPage::kScreen, id, typed);
      if (shown && s < species) ReadOnlySet(ControlPage::kScreen, id, c.molParDerived[d][s]);
    }
  }
  if (c.extCoeffPar >= 0 && c.extCoeffPar < 32) {
    ShownSet(ControlPage::kScreen, kExtByCellButton, !c.simulation && !kineticCalculator_);
    TextSet(ControlPage::kScreen, kExtByCellButton, "Ext coeff by cell");
  } else {
    ShownSet(ControlPage::kScreen, kExtByCellButton, false);
  }
  // Rows and species columns shown for a model chosen on the open screen
  // may ask for more room.
  if (isVisible()) MinimumSizeKeep();
  if (!kineticCalculator_) {
    const bool points = c.simulation || !c.fitType;
    ShownSet(ControlPage::kScreen, kPointsLabel, points);
    ShownSet(ControlPage::kScreen, kPointsEdit, points);
    ShownSet(ControlPage::kAnalysis, CFitAnalyzeDialog::kYOffsetLabel, c.fitType);
    for (int k = 0; k < kAnalysisRows; ++k) ShownSet(ControlPage::kAnalysis, kRowYOffsetEdit + k, c.fitType);
  }
}

void CFitParamsDlg::DataSetRowsShow(int count, bool allComponents) {
  const int components = allComponents ? kLoadConcColumns : std::clamp(model_.currentModel().componentCount, 0, 4);
  for (int i = 0; i < kAnalysisRows; ++i) {
    const bool shown = i < count;
    for (int id : {kRowDescriptionEdit + i, kRowBaseEdit + i, kRowMeniscusEdit + i, kRowFileBox + i,
                   kRowFitFromEdit + i, kRowFitToEdit + i, kRowNumber + i})
      ShownSet(ControlPage::kAnalysis, id, shown);
    if (i == 0)
      for (int id :
           {CFitSimulateDialog::kDescriptionEdit, CFitSimulateDialog::kBaseEdit, CFitSimulateDialog::kMeniscusEdit})
        ShownSet(ControlPage::kSimulation, id, shown);
    for (int j = 0; j < kLoadConcColumns; ++j) {
      ShownSet(ControlPage::kAnalysis, kLoadConcEditId + 4 * i + j, shown && j < components);
      if (i == 0) ShownSet(ControlPage::kSimulation, kLoadConcEditId + j, shown && j < components);
    }
  }
  // With no more rows than the view holds there is nothing to scroll to.
  analysisPage_->RowBar()->setVisible(count > kAnalysisRows);
  if (allComponents)
    for (int j = 0; j < kLoadConcColumns; ++j) {
      ShownSet(ControlPage::kAnalysis, kLoadConcHeadingId + j, true);
      ShownSet(ControlPage::kSimulation, kLoadConcHeadingId + j, true);
    }
}

void CFitParamsDlg::ControlFilePathShow() {
  ControlFileRecord& c = Record();
  const ControlPathShown shown = ControlFilePathShown(CurrentDataDir, c.controlFilePath);
  controlFileName_ = shown.text;
  c.pathPrefixLength = shown.prefixLength;
  QLineEdit* box = ScreenEdit(kControlFileNameEdit);
  box->setText(QString::fromStdString(controlFileName_));
  ControlFileNameOfferSelect();
  box->setFocus();
}

void CFitParamsDlg::ControlFileNameOfferSelect() {
  const ControlFileRecord& c = Record();
  QLineEdit* box = ScreenEdit(kControlFileNameEdit);
  if (c.editCaret < 0 || box->text().toStdString() != controlFileName_) return;
  // The caret counts bytes of the stored path; the box counts characters, so
  // a folder with letters of several bytes would move the selection.
  const size_t bytes =
      std::min(controlFileName_.size(), static_cast<size_t>(std::max(0, c.editCaret - c.pathPrefixLength)));
  const int from = static_cast<int>(QString::fromStdString(controlFileName_.substr(0, bytes)).size());
  box->setSelection(from, static_cast<int>(box->text().size()) - from);
}

void CFitParamsDlg::ScrollRangesSet() {
  ControlFileRecord& c = Record();
  c.firstReaction = c.firstSpecies = c.firstComponent = c.firstRow = 0;
  const ModelRecord& model = model_.currentModel();
  const auto set = [](QScrollBar* bar, int count, int page) {
    const ScrollBarRange range = ScrollBarRangeFor(count, page);
    const QSignalBlocker blocker(bar);
    bar->setEnabled(range.enabled);
    bar->setRange(0, range.enabled ? range.maximum - page + 1 : 0);
    bar->setPageStep(page);
    bar->setValue(0);
  };
  set(reactionBar_, model.reactionCount, kVisibleReactionRows);
  set(speciesBar_, model.speciesCount, kVisibleSpeciesColumns);
  set(analysisPage_->ComponentBar(), model.componentCount, kLoadConcColumns);
  set(analysisPage_->RowBar(), kControlDataSets, kAnalysisRows);
  set(simulationPage_->ComponentBar(), model.componentCount, kLoadConcColumns);
}

ControlScreenOutcome CFitParamsDlg::Outcome() const {
  const ControlFileRecord& c = model_.record();
  ControlScreenOutcome outcome;
  outcome.accepted = result() == QDialog::Accepted;
  outcome.exitAction = c.exitAction;
  const CFileInfo& first = c.cellFile[0];
  if (!first.baseName.empty())
    outcome.cellDataFilePath = first.directory + "/" + first.baseName + (first.extension.empty() ? "" : "." + first.extension);
  if (c.exitAction == 2 && !preprocessFilePath.empty()) outcome.cellDataFilePath = preprocessFilePath;
  outcome.controlFilePath = c.controlFilePath;
  // The screen's copy of the fit screen's appearance: the preferences it was opened with.
  outcome.fitScreenStyle = static_cast<const FitScreenStyleRecord&>(model_.preferences());
  // Developer options count only in developer mode, as they do for the core.
  outcome.noCursorChanges = model_.preferences().developerMode && c.developerOptions[kFitCursorChangesOffOption];
  for (int d = 0; d < std::clamp(c.numDataSets, 0, kControlDataSets); ++d)
    outcome.rows.push_back({c.cellFile[static_cast<size_t>(d)], c.runDescription[static_cast<size_t>(d)]});
  return outcome;
}

void InstallControlScreenWorkflow() {
  TheMainWorkflows().controlScreen = [](const WorkflowContext& context, const ControlScreenRequest& request) {
    // The screen holds the control data and 501 model slots: on the heap for its one use.
    const auto screen = std::make_unique<CFitParamsDlg>(request, context.screenRect.topLeft(),
                                                        context.mainWindow);
    screen->exec();
    return screen->Outcome();
  };
}

}  // namespace brunvel
