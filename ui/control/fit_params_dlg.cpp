// The control screen's controls, its child pages, its signal connections
// and the view it gives its engine.
#include "ui/control/fit_params_dlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <cstdio>
#include <optional>
#include <string>

#include "core/data/services/prompt_services.h"
#include "files/control/data_set_geometry.h"
#include "files/control/ext_coeff_wavelengths.h"
#include "screens/control/control_screen_tips.h"
#include "screens/control/parameter_colours.h"
#include "ui/controls/colour_ref.h"
#include "ui/controls/window_text.h"
#include "ui/control/advanced_parameters.h"
#include "ui/control/control_screen_panes.h"
#include "ui/control/fit_analyze_page.h"
#include "ui/control/fit_kinetics_page.h"
#include "ui/control/fit_params_box_watch.h"
#include "ui/control/fit_params_pages.h"
#include "ui/control/fit_simulate_page.h"
#include "ui/control/kin_const_grid_ctrl.h"
#include "ui/control/fitting_outputs.h"
#include "ui/control/new_control_file_dlg.h"
#include "ui/control/per_species_grid_edit.h"
#include "ui/models/model_editor_dlg.h"
#include "util/session_files.h"
#include "util/tracked_files.h"

namespace brunvel {

// Builds the control screen and serves as the view through which the engine, model_, reads and
// changes controls by page and number. The constructor's order matters: ControlsCreate fills the
// screenControls_ map that later steps look up, the pages need the frame it makes, and the signals
// need both. User actions reach model_ and its record through the connected handlers. The engine's
// requests come back through Run and the setters, which act on the widgets.
CFitParamsDlg::CFitParamsDlg(const ControlScreenRequest& request, QPoint launchPosition, QWidget* parent)
    : QDialog(parent), model_(thePreferences), equilibriumCalculator_(request.equilibriumCalculator),
      kineticCalculator_(request.kineticCalculator), launchMode_(request.key), launchPosition_(launchPosition),
      launchTicks_(request.clockReadings) {
  setObjectName("132");
  model_.ViewSet(this);
  ControlsCreate();
  ChildPagesCreate();
  FocusChainInReadingOrder();
  SignalsConnect();
  ChoiceCommandsConnect();
  ScreenInit();
}

// Takes the screen apart while its members still exist: first the focus, then the event filters,
// then the editor. The engine loses its view last, because the earlier steps may still call it,
// and it must not keep a pointer to a screen that is going.
CFitParamsDlg::~CFitParamsDlg() {
  // A box left with the focus repaints from the record as it loses it: it
  // loses it now, while the record is still there.
  if (QWidget* focused = QApplication::focusWidget(); focused != nullptr && isAncestorOf(focused)) focused->clearFocus();
  BoxWatchesRemove(*this);
  // The editor closes with the screen; its closing must not reach the screen's engine, already gone by then.
  if (modelEditor_) {
    disconnect(modelEditor_, nullptr, this, nullptr);
    delete modelEditor_.data();
  }
  model_.ViewSet(nullptr);
}

// Gives null for kScreen, which has no page widget, and for kKinetics when the screen was not
// opened as the kinetic calculator.
QWidget* CFitParamsDlg::PageOf(ControlPage page) const {
  switch (page) {
    case ControlPage::kAnalysis: return analysisPage_;
    case ControlPage::kSimulation: return simulationPage_;
    case ControlPage::kKinetics: return kineticsPage_;
    case ControlPage::kScreen: break;
  }
  return nullptr;
}

QWidget* CFitParamsDlg::Control(ControlPage page, int id) const {
  // The screen's own controls come from the map and not from a search of the widget tree.
  // findChild looks through all descendants, so a search from the screen could return a page's
  // control that bears the same number.
  if (page == ControlPage::kScreen) {
    const auto it = screenControls_.find(id);
    return it == screenControls_.end() ? nullptr : it->second;
  }
  QWidget* host = PageOf(page);
  // The search goes through nested widgets as well, so a control inside a group box of the page is
  // found by its number.
  return host ? host->findChild<QWidget*>(QString::number(id)) : nullptr;
}

QLineEdit* CFitParamsDlg::ScreenEdit(int id) const { return qobject_cast<QLineEdit*>(Control(ControlPage::kScreen, id)); }

void CFitParamsDlg::ControlsCreate() {
  // Enters a widget in the map under the number in its object name. toInt gives 0 for a name that
  // is not a number, and a second widget with the same number would replace the first, so what is
  // passed needs a numeric name of its own. The result is a plain QWidget, hence the casts around
  // the calls.
  const auto add = [this](QWidget* widget) {
    screenControls_[widget->objectName().toInt()] = widget;
    return widget;
  };
  auto* top = new QVBoxLayout(this);

  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(new QLabel("Model", this));
  auto* modelCombo = static_cast<QComboBox*>(add(NamedControl<QComboBox>(this, kModelCombo)));
  modelCombo->setMinimumWidth(220);
  fileRow->addWidget(modelCombo, 2);
  fileRow->addWidget(add(NamedControl<QPushButton>(this, kNewButton, "New")));
  fileRow->addWidget(add(NamedControl<QPushButton>(this, kModelEditorButton, "Model editor")));
  fileRow->addSpacing(12);
  fileRow->addWidget(new QLabel("Control file", this));
  fileRow->addWidget(add(NamedControl<QLineEdit>(this, kControlFileNameEdit)), 3);
  // The recent list opens in the name box's place, the buttons staying where they are.
  fileRow->addWidget(add(NamedControl<QComboBox>(this, kRecentCombo)), 3);
  fileRow->addWidget(add(NamedControl<QPushButton>(this, kBrowseButton, "Browse")));
  fileRow->addWidget(add(NamedControl<QPushButton>(this, kLastButton, "Last")));
  auto* recent = static_cast<QPushButton*>(add(NamedControl<QPushButton>(this, kRecentButton, "v")));
  recent->setFixedWidth(22);
  fileRow->addWidget(recent);
  top->addLayout(fileRow);

  auto* middle = new QHBoxLayout;
  auto* kinetic = new QGridLayout;
  kinetic->setVerticalSpacing(2);
  kinetic->addWidget(add(NamedControl<QLabel>(this, kKeqHeading, "Keq")), 0, 1, Qt::AlignCenter);
  kinetic->addWidget(add(NamedControl<QLabel>(this, kKfHeading, "kf")), 0, 2, Qt::AlignCenter);
  kinetic->addWidget(add(NamedControl<QLabel>(this, kKrHeading, "kr")), 0, 3, Qt::AlignCenter);
  for (int j = 0; j < 6; ++j) {
    auto* label = static_cast<QLabel*>(add(NamedControl<QLabel>(this, kReactionLabelFirst + j)));
    label->setMinimumWidth(150);
    kinetic->addWidget(label, j + 1, 0);
    for (int c = 0; c < 3; ++c) {
      // Numbers run down a column before going to the next: kr (c = 2) of the third row (j = 2) is
      // kKeqEditFirst + 6 * 2 + 2, offset 14. ReactionRowsShow uses the same formula, and
      // SignalsConnect relies on the 18 numbers being consecutive.
      auto* edit = static_cast<QLineEdit*>(add(NamedControl<QLineEdit>(this, kKeqEditFirst + 6 * c + j)));
      edit->setFixedWidth(96);
      kinetic->addWidget(edit, j + 1, c + 1);
    }
  }
  reactionBar_ = static_cast<QScrollBar*>(add(NamedControl<QScrollBar>(this, kReactionScrollBar, Qt::Vertical)));
  kinetic->addWidget(reactionBar_, 1, 4, 6, 1);
  middle->addLayout(kinetic);

  auto* settings = new QGridLayout;
  auto* compute = static_cast<QGroupBox*>(add(NamedControl<QGroupBox>(this, kCriterionGroup, "Compute")));
  auto* computeLayout = new QVBoxLayout(compute);
  // The group makes the radio buttons exclusive and numbers them by their place in the table, 0
  // for chi-square to 2 for absolute deviations, so reordering the table changes the numbers.
  auto* criterion = new QButtonGroup(this);
  criterion->setObjectName("criterion");
  const std::pair<int, const char*> criteria[] = {{kChiSquareRadio, "Chi-square"},
                                                  {kStandardDeviationRadio, "Standard deviation"},
                                                  {kAbsoluteDeviationRadio, "Sum of absolute deviations"}};
  for (int k = 0; k < 3; ++k) {
    auto* button = static_cast<QRadioButton*>(add(NamedControl<QRadioButton>(compute, criteria[k].first, criteria[k].second)));
    criterion->addButton(button, k);
    computeLayout->addWidget(button);
  }
  settings->addWidget(compute, 0, 0, 3, 1);
  auto* kind = static_cast<QGroupBox*>(add(NamedControl<QGroupBox>(this, kAnalysisTypeGroup, "")));
  auto* kindLayout = new QVBoxLayout(kind);
  auto* analysis = new QButtonGroup(this);
  analysis->setObjectName("analysis");
  const std::pair<int, const char*> kinds[] = {{kAnalyzeRadio, "Analyze data"}, {kSimulateRadio, "Simulate data"}};
  // Button 0 is analysis and button 1 simulation, again by place in the table.
  for (int k = 0; k < 2; ++k) {
    auto* button = static_cast<QRadioButton*>(add(NamedControl<QRadioButton>(kind, kinds[k].first, kinds[k].second)));
    analysis->addButton(button, k);
    kindLayout->addWidget(button);
  }
  settings->addWidget(kind, 0, 1, 2, 2);
  auto* pointsLabel = static_cast<QLabel*>(
      add(NamedControl<QLabel>(this, kPointsLabel, "Number of points between meniscus and base of cell")));
  pointsLabel->setWordWrap(true);
  settings->addWidget(pointsLabel, 2, 1);
  settings->addWidget(add(NamedControl<QLineEdit>(this, kPointsEdit)), 2, 2);
  settings->addWidget(add(NamedControl<QCheckBox>(this, kUseDeletedPointsCheck, "Use deleted points")), 3, 0);
  for (int id : {kFitLegend, kConstantLegend}) {
    auto* legend = static_cast<QLineEdit*>(add(NamedControl<QLineEdit>(this, id)));
    legend->setReadOnly(true);
    legend->setFixedWidth(70);
    settings->addWidget(legend, 3, id == kFitLegend ? 1 : 2);
  }
  auto* hintFit = static_cast<QLabel*>(
      add(NamedControl<QLabel>(this, kFitHoldHint, "Right-click on a parameter to have it held constant while fitting")));
  auto* hintLog =
      static_cast<QLabel*>(add(NamedControl<QLabel>(this, kLogLimitsHint, "Shift-click on a parameter to set limits")));
  settings->addWidget(hintFit, 4, 0, 1, 3);
  settings->addWidget(hintLog, 5, 0, 1, 3);
  middle->addLayout(settings);
  auto* parameters = new QWidget(this);
  auto* parametersLayout = new QVBoxLayout(parameters);
  parametersLayout->setContentsMargins(0, 0, 0, 0);

  auto* molecular =
      static_cast<QGroupBox*>(add(NamedControl<QGroupBox>(this, kMolecularParametersGroup, "Molecular parameters")));
  auto* grid = new QGridLayout(molecular);
  grid->setVerticalSpacing(2);
  for (int k = 0; k < 7; ++k) {
    auto* name = static_cast<QLineEdit*>(add(NamedControl<QLineEdit>(molecular, kSpeciesNameFirst + k)));
    name->setFixedWidth(96);
    name->setAlignment(Qt::AlignCenter);
    grid->addWidget(name, 0, k + 1);
  }
  for (int r = 0; r < 8; ++r) {
    auto* label = static_cast<QLabel*>(add(NamedControl<QLabel>(molecular, kParamLabelFirst + r)));
    label->setMinimumWidth(150);
    grid->addWidget(label, r + 1, 0);
    for (int k = 0; k < 7; ++k) {
      // Numbers run along a row here, unlike the reaction edits: row r = 2, column k = 3 is
      // kMolParEditFirst + 7 * 2 + 3, offset 17. Eight rows of seven make the 56 consecutive
      // numbers that SignalsConnect goes through.
      auto* edit = static_cast<QLineEdit*>(add(NamedControl<QLineEdit>(molecular, kMolParEditFirst + 7 * r + k)));
      edit->setFixedWidth(96);
      grid->addWidget(edit, r + 1, k + 1);
    }
  }
  speciesBar_ = static_cast<QScrollBar*>(add(NamedControl<QScrollBar>(molecular, kSpeciesScrollBar, Qt::Horizontal)));
  // Row 0 holds the species names and rows 1 to 8 the parameters, so the bar goes in row 9, under
  // the seven edit columns.
  grid->addWidget(speciesBar_, 9, 1, 1, 7);
  auto* perCell =
      static_cast<QPushButton*>(add(NamedControl<QPushButton>(molecular, kExtByCellButton, "ALL MY CELLS")));
  perCell->setStyleSheet("QPushButton { color: black; background-color: rgb(199, 182, 134); }");
  grid->addWidget(perCell, 9, 0);
  // The molecular parameters (molar mass, density increment, extinction, ...)
  // come first: where the pane has room for a few rows only, a small screen
  // shows these; the reactions and the settings follow below them.
  parametersLayout->addWidget(molecular);
  // The widgets of this layout were created as children of the screen; adding it here makes them
  // children of the parameters pane. Control still finds them, because the map holds pointers and
  // does not depend on the parent.
  parametersLayout->addLayout(middle);
  parametersLayout->addStretch();

  auto* frame = static_cast<QFrame*>(add(NamedControl<QFrame>(this, kPageFrame)));
  frame->setFrameShape(QFrame::StyledPanel);
  pageFrame_ = frame;
  panes_ = new ControlScreenPanes(parameters, frame, this);
  top->addWidget(panes_, 1);

  auto* commands = new QHBoxLayout;
  const std::pair<int, const char*> commandButtons[] = {{kAdvancedButton, "Advanced ..."},
                                                        {kSelfAssociationButton, "Indefinite self-ass'n ..."},
                                                        {kOutputFilesButton, "Output files ..."},
                                                        {kBestFitButton, "B"},
                                                        {kEquationsButton, "Eqn"},
                                                        {kPackageButton, "Package..."},
                                                        {kShowLimitsButton, "Show limits"},
                                                        {kDeveloperOptionsButton, "Developer options..."},
                                                        {kHelpButton, "?"}};
  for (const auto& [id, caption] : commandButtons) commands->addWidget(add(NamedControl<QPushButton>(this, id, caption)));
  commands->addStretch();
  top->addLayout(commands);
  auto* endButtons = new QHBoxLayout;
  endButtons->addStretch();
  const std::pair<int, const char*> ends[] = {
      {kStoreOnlyButton, "Store control file only"}, {kOkButton, ""}, {kCancelButton, "Cancel"}};
  for (const auto& [id, caption] : ends) endButtons->addWidget(add(NamedControl<QPushButton>(this, id, caption)));
  top->addLayout(endButtons);

  // The legend, the hints and the species names keep fixed backgrounds, so the
  // legend explains the parameter boxes' colours.
  for (const auto& [id, widget] : screenControls_) {
    // Controls without a fixed colour give no value and keep the palette they have.
    const std::optional<int32_t> colour = FixedBoxBackground(id);
    if (!colour) continue;
    QPalette palette = widget->palette();
    // Line edits fill their background with Base and labels with Window; both are set because the
    // loop meets both kinds.
    palette.setColor(QPalette::Base, QColorOf(static_cast<COLORREF>(*colour)));
    palette.setColor(QPalette::Window, QColorOf(static_cast<COLORREF>(*colour)));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
  }
}

// The simulation and analysis pages are made in every mode, hidden when not wanted, so Run can use
// them without a null test. The kinetics page is made only for the kinetic calculator, so its
// users must test the pointer. The grid of kinetic constants sits inside that page when it exists,
// and otherwise below the other pages in the frame.
void CFitParamsDlg::ChildPagesCreate() {
  auto* layout = new QVBoxLayout(pageFrame_);
  layout->setContentsMargins(0, 6, 0, 0);
  simulationPage_ = new CFitSimulateDialog(pageFrame_);
  analysisPage_ = new CFitAnalyzeDialog(pageFrame_, this);
  layout->addWidget(simulationPage_, 1);
  layout->addWidget(analysisPage_, 1, Qt::AlignHCenter | Qt::AlignTop);
  if (kineticCalculator_) {
    kineticsPage_ = new CFitKineticsDialog(pageFrame_);
    layout->addWidget(kineticsPage_, 1, Qt::AlignHCenter | Qt::AlignTop);
    simulationPage_->hide();
    analysisPage_->hide();
    kineticsPage_->ConstantsGridPlace(KinConstGridCreate(kineticsPage_));
  } else {
    simulationPage_->hide();
    layout->addWidget(KinConstGridCreate(pageFrame_), 0, Qt::AlignHCenter | Qt::AlignTop);
  }
  // What the simulation page asks of the screen.
  simulationPage_->Attach(model_);
  connect(simulationPage_, &CFitSimulateDialog::timeEstimateWanted, this, [this] { TimeEstimateShow(false); });
  connect(simulationPage_, &CFitSimulateDialog::loadConcHeadersWanted, this, [this] { LoadConcHeadersSet(); });
  connect(simulationPage_, &CFitSimulateDialog::runTypeChosen, this, [this](bool previousFitType) {
    // setChecked moves the mark without raising clicked, so the handler in SignalsConnect that
    // calls SimulateModeSet does not run; the model is updated directly on the next line instead.
    qobject_cast<QRadioButton*>(Control(ControlPage::kScreen, kSimulateRadio))->setChecked(true);
    model_.ModelUpdate(previousFitType, false, false, true);
  });
}

std::string CFitParamsDlg::Text(ControlPage page, int id) const {
  QWidget* control = Control(page, id);
  std::string text;
  // The first argument gives the direction: true reads the control into the string, false writes
  // the string to the control, as in TextSet. A missing control leaves the text empty, which a
  // caller cannot tell from an empty box.
  if (control) WindowTextGet(true, *control, text);
  return text;
}

void CFitParamsDlg::TextSet(ControlPage page, int id, const std::string& text) {
  QWidget* control = Control(page, id);
  if (!control) return;
  // WindowTextGet takes a string it may write to, so the caller's constant text is copied first.
  std::string shown = text;
  WindowTextGet(false, *control, shown);
}

// Does nothing for a control that is missing or is not a line edit. The other setters also pass
// over a missing control, so the engine can address the kinetics page when there is none.
void CFitParamsDlg::ReadOnlySet(ControlPage page, int id, bool readOnly) {
  if (auto* edit = qobject_cast<QLineEdit*>(Control(page, id))) {
    edit->setReadOnly(readOnly);
    if (page == ControlPage::kScreen) ParameterBoxPaint(id);
  }
}

void CFitParamsDlg::ShownSet(ControlPage page, int id, bool shown) {
  // The frame holds the pages: hiding it hides only its border.
  if (page == ControlPage::kScreen && id == kPageFrame) {
    static_cast<QFrame*>(pageFrame_)->setFrameShape(shown ? QFrame::StyledPanel : QFrame::NoFrame);
    return;
  }
  if (page == ControlPage::kScreen && id == kExtByCellButton) return ExtByCellButtonShow(shown);
  if (QWidget* control = Control(page, id)) control->setVisible(shown);
}

void CFitParamsDlg::EnabledSet(ControlPage page, int id, bool enabled) {
  if (QWidget* control = Control(page, id)) control->setEnabled(enabled);
}

int CFitParamsDlg::FocusId() const {
  // focusWidget() also names the child that would get the focus while the window is inactive;
  // hasFocus() keeps only the one that has it now.
  const QWidget* focus = focusWidget();
  if (!focus || !focus->hasFocus()) return 0;
  bool number = false;
  const int id = focus->objectName().toInt(&number);
  // 0 stands for no focus and for a focused widget without a numeric name. A page's control is
  // reported by its number too, with nothing to say which page it is on.
  return number ? id : 0;
}

void CFitParamsDlg::ComboItemsSet(ControlPage page, int id, const std::vector<ControlComboItem>& items, int selected) {
  auto* combo = qobject_cast<QComboBox*>(Control(page, id));
  if (!combo) return;
  // Clearing, filling and selecting would each be able to raise currentIndexChanged. For the model
  // box that would run OnModelChange and ShowControlData in the middle of the refill, as if the
  // user had chosen a model.
  const QSignalBlocker blocker(combo);
  combo->clear();
  for (const ControlComboItem& item : items) {
    combo->addItem(QString::fromStdString(item.text), item.data);
    // A note is read, not chosen.
    if (item.data == kComboNote)
      if (auto* entries = qobject_cast<QStandardItemModel*>(combo->model()))
        entries->item(combo->count() - 1)->setEnabled(false);
  }
  // Adding to an emptied box can make its first item current by itself, so the selection is set
  // after the filling. With -1 nothing is chosen, which is when the placeholder text can show.
  combo->setCurrentIndex(selected);
  // An empty model list says where models come from, rather than opening on nothing.
  if (page == ControlPage::kScreen && id == kModelCombo)
    combo->setPlaceholderText(items.empty() ? QString::fromUtf8(kNoModelHint) : QString());
}

void CFitParamsDlg::Redraw(ControlPage page, int id) {
  if (page == ControlPage::kScreen) ParameterBoxPaint(id);
  // update() only schedules the repaint, so several calls in a row cost one painting once control
  // returns to the event loop.
  if (QWidget* control = Control(page, id)) control->update();
}

void CFitParamsDlg::Run(ControlScreenOperation operation) {
  ControlFileRecord& c = Record();
  switch (operation) {
    case ControlScreenOperation::kDataRowsRenumber: analysisPage_->RowNumbersSet(c.firstRow); break;
    case ControlScreenOperation::kScrollRangesSet: ScrollRangesSet(); break;
    case ControlScreenOperation::kMolecularRowsLayout: MolecularRowsLayout(); break;
    case ControlScreenOperation::kTimeEstimateShow: TimeEstimateShow(true); break;
    case ControlScreenOperation::kShowControlData: ShowControlData(); break;
    case ControlScreenOperation::kScreenToControlData: ScreenToControlData(); break;
    case ControlScreenOperation::kSimulationPageShow: SimulationPageShow(); break;
    // The equilibrium calculator is shown as type 2 in both modes; otherwise analysis is type 0
    // and simulation type 1. Analysis shows as many data set rows as AnalysisDataSetCount gives,
    // simulation just one.
    case ControlScreenOperation::kAnalysisModeShow:
      DataSetRowsShow(AnalysisDataSetCount(), false);
      AnalysisTypeShow(equilibriumCalculator_ ? 2 : 0);
      break;
    case ControlScreenOperation::kSimulationModeShow:
      DataSetRowsShow(1, false);
      AnalysisTypeShow(equilibriumCalculator_ ? 2 : 1);
      break;
    case ControlScreenOperation::kSimulationRunTypeSelect: simulationPage_->RunTypeSet(c.simSettings.type); break;
    case ControlScreenOperation::kParameterEditsRedraw: ParameterBoxesPaint(); break;
    case ControlScreenOperation::kControlFilePathShow: ControlFilePathShow(); break;
    case ControlScreenOperation::kSpeciesColumnsShow: SpeciesNamesShow(); break;
    case ControlScreenOperation::kCellDataFileChoicesFill: CellDataFileChoicesFill(c.controlFileDir); break;
    case ControlScreenOperation::kLimitSummaryFill: LimitSummaryRefresh(); break;
  }
}

// Fills the six visible rows with the reactions from firstReaction on. With firstReaction 4 and 8
// reactions, rows 0 to 3 show reactions 4 to 7, while rows 4 and 5 get an empty label and hidden
// edits. Unless keepValues is set, the edits are emptied, hidden ones included. The grid of
// kinetic constants follows with the same flags.
void CFitParamsDlg::ReactionRowsShow(bool fromModel, bool keepValues) {
  const ControlFileRecord& c = Record();
  const int reactions = model_.currentModel().reactionCount;
  for (int j = 0; j < 6; ++j) {
    const int i = c.firstReaction + j;
    const bool exists = i < reactions;
    // A model of the file labels its reactions with the user's species names.
    const bool modelLabel = fromModel || model_.currentSlot < kModelSlots;
    // The index i is used only when the reaction exists, so a row past the last reaction reads
    // neither the model's labels nor rxnName.
    const std::string label = !exists ? "" : modelLabel ? model_.ControlTextItemGet(i) : c.rxnName[static_cast<size_t>(i)];
    TextSet(ControlPage::kScreen, kReactionLabelFirst + j, label);
    for (int col = 0; col < 3; ++col) {
      QLineEdit* edit = ScreenEdit(kKeqEditFirst + 6 * col + j);
      edit->setVisible(exists);
      if (!keepValues) {
        // Without the blocker, emptying a box would raise textChanged and run OnKineticEditChange
        // as if its value had been edited.
        const QSignalBlocker blocker(edit);
        edit->clear();
      }
    }
  }
  KinConstGridRowsShow(fromModel, keepValues);
}

void CFitParamsDlg::OnNew() {
  SessionLogWriteText(false, "New control file");
  // A new file begins on a fresh screen: what the screen holds is not dropped unasked.
  if (!ReplaceAllowed()) return;
  CNewControlFileDlg dialog(CurrentDataDir, this);
  // An accepted dialog with no folder counts as cancelled, and the screen keeps what it holds.
  const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.controlFileFolder.empty();
  SessionLogWriteText(false, "Done new");
  if (!chosen) return;
  SessionLogWriteText(false, "Make new control file");
  model_.MakeNewControlFile(dialog.controlFileFolder, true);
  // The new file holds only the defaults under a name still to be typed: no
  // change of the user's until something is typed, so the stored copy is the
  // screen as it reads the new file back (as after an Open).
  StoredCopyFromScreen();
}

void CFitParamsDlg::OnModelEditor() {
  char line[96];
  std::snprintf(line, sizeof line, "Fit: OnModelEditor: pModelEditorDlg=%p", static_cast<void*>(modelEditor_.data()));
  SessionLogWriteText(false, line);
  CModelEditorNewDlg* editor = CModelEditorNewDlg::OpenFor(this, model_.preferences().actPathModel,
                                                          model_.preferences().helpFilePath);
  // OpenFor can give back the editor this screen already has. Connecting to it again would run
  // ModelListReload twice for every change, so only a different editor goes on to the connections.
  if (!editor || editor == modelEditor_) return;
  modelEditor_ = editor;
  // Models the editor stores reach the screen's list; so does its closing.
  connect(editor, &CModelEditorNewDlg::modelFileChanged, this, [this] { ModelListReload(); });
  // The pointer is dropped before the list is reloaded, so a later OnModelEditor takes whatever
  // editor it gets as new and connects it.
  connect(editor, &CModelEditorNewDlg::closed, this, [this] {
    ModelEditorClose();
    ModelListReload();
  });
}

// Only forgets the editor, without closing or deleting it. The log line comes first, while there
// is still a pointer to write.
void CFitParamsDlg::ModelEditorClose() {
  char line[96];
  std::snprintf(line, sizeof line, "Fit: ModelEditorClose: pModelEditorDlg=%p", static_cast<void*>(modelEditor_.data()));
  SessionLogWriteText(false, line);
  modelEditor_ = nullptr;
}

// Reloads the model file's list while the screen may be using one of its models. It stores the
// screen's entries, reloads, then compares the slot before and after: a model that was chosen and
// has fallen back to kWorkingSlot is gone from the file. A screen that had no model chosen before
// the reload gets no warning and is simply shown again.
void CFitParamsDlg::ModelListReload() {
  // What the user typed is kept, and the screen then shows the model it uses.
  ScreenToControlData();
  const bool modelChosen = model_.currentSlot != kWorkingSlot;
  // The name is copied before the reload, because the message needs it at a point where the
  // current model is no longer that one.
  const std::string modelName = modelChosen ? model_.currentModel().name : std::string();
  model_.ModelListReload();
  if (modelChosen && model_.currentSlot == kWorkingSlot) {
    // The model the screen used has left the model file (deleted or renamed
    // in the editor): its values and reactions mean nothing without it, so
    // the screen starts afresh rather than show them under no model.
    const std::string path = Record().controlFilePath;
    CoreMessageShow(PromptIcon::Warning,
                    "The model \"" + modelName + "\" is no longer in the model file." +
                        (path.empty() ? std::string()
                                      : "\n\nThe control file " + path +
                                            " names it, and cannot be used until the model file holds a model of "
                                            "that name again; the file itself is unchanged.") +
                        "\n\nThe screen has been cleared.");
    model_.ControlDataReset();
    // The screen no longer holds that file, so a Store cannot put an empty
    // set-up in its place; and the program cleared it, the user did not, so
    // the cleared screen is what leaving it compares with.
    Record().controlFilePath.clear();
    ControlFilePathShow();
    ShowControlData();
    StoredCopyFromScreen();
    return;
  }
  // Reached when the model is still there or none was chosen: the entries stored at the start are
  // shown again.
  ShowControlData();
}

void CFitParamsDlg::OnSpeciesNameChange(int id) {
  // textChanged is also raised when the program fills the name boxes, for example after a scroll.
  // Only a change in the box that has the focus is taken as typing, and without a chosen model
  // there is no species to name.
  if (FocusId() != id || model_.currentSlot == kWorkingSlot) return;
  ControlFileRecord& c = Record();
  // The box number gives the visible column and firstSpecies the scroll position: the third box
  // (offset 2) with firstSpecies 5 names species 7.
  const int species = c.firstSpecies + id - kSpeciesNameFirst;
  c.speciesName[static_cast<size_t>(species)] = Text(ControlPage::kScreen, id);
  // Reaction labels are built from the species names, so they are made again from the model, while
  // the typed constants stay.
  ReactionRowsShow(true, true);
  LoadConcHeadersSet();
  if (kineticsPage_) {
    // The kinetics page has 28 labels, so a model with 40 species updates the first 28 and one
    // with 5 updates only 5.
    const int count = std::min(model_.currentModel().speciesCount, static_cast<int>(CFitKineticsDialog::kShown));
    for (int i = 0; i < count; ++i)
      TextSet(ControlPage::kKinetics, CFitKineticsDialog::kSpeciesLabelFirst + i,
              c.speciesName[static_cast<size_t>(i)]);
  }
}

void CFitParamsDlg::SignalsConnect() {
  auto* combo = qobject_cast<QComboBox*>(Control(ControlPage::kScreen, kModelCombo));
  // The new index is put in the engine before OnModelChange, so the engine has the new choice when
  // it handles the change; the boxes are refilled last, from the result. This signal also comes
  // from changes made in code, which is why ComboItemsSet blocks it.
  connect(combo, &QComboBox::currentIndexChanged, this, [this](int index) {
    SessionLogWriteText(false, "Model changed");
    model_.comboSelection = index;
    model_.OnModelChange();
    ShowControlData();
  });
  // clicked comes from the user's action and not from setChecked, so code can move the mark
  // between the two modes without switching the mode again.
  connect(qobject_cast<QRadioButton*>(Control(ControlPage::kScreen, kAnalyzeRadio)), &QRadioButton::clicked, this,
          [this] {
            SessionLogWriteText(false, "Analyze selected");
            model_.AnalyzeModeSet(true);
          });
  connect(qobject_cast<QRadioButton*>(Control(ControlPage::kScreen, kSimulateRadio)), &QRadioButton::clicked, this,
          [this] {
            SessionLogWriteText(false, "Simulate selected");
            model_.SimulateModeSet(true, ExtCoeffWavelengthsReaderFor(model_));
          });
  // textChanged, unlike textEdited, is also raised for text set by the program, so a box gets its
  // colours afresh however its value came in. The colours are done before the handler runs.
  for (int id = kMolParEditFirst; id < kMolParEditFirst + 56; ++id)
    connect(ScreenEdit(id), &QLineEdit::textChanged, this, [this, id] {
      ParameterBoxPaint(id);
      OnMolParChange(id);
    });
  for (int id = kKeqEditFirst; id < kKeqEditFirst + 18; ++id)
    connect(ScreenEdit(id), &QLineEdit::textChanged, this, [this, id] {
      ParameterBoxPaint(id);
      OnKineticEditChange(id);
    });
  for (int id = kSpeciesNameFirst; id < kSpeciesNameFirst + 7; ++id)
    connect(ScreenEdit(id), &QLineEdit::textChanged, this, [this, id] { OnSpeciesNameChange(id); });
  // actionTriggered is raised by the user's scrolling and not by setValue, so code that moves a
  // bar does not set off another scroll. The bar's value is not yet updated when the handler runs;
  // its slider position is.
  connect(reactionBar_, &QScrollBar::actionTriggered, this, &CFitParamsDlg::OnReactionScroll);
  connect(speciesBar_, &QScrollBar::actionTriggered, this, &CFitParamsDlg::OnSpeciesScroll);
  connect(qobject_cast<QPushButton*>(Control(ControlPage::kScreen, kCancelButton)), &QPushButton::clicked, this,
          &QDialog::reject);
  for (const auto& [id, control] : screenControls_) control->installEventFilter(this);
  // Their dialogs come with their own screens.
  connect(qobject_cast<QPushButton*>(Control(ControlPage::kScreen, kNewButton)), &QPushButton::clicked, this,
          &CFitParamsDlg::OnNew);
  connect(qobject_cast<QPushButton*>(Control(ControlPage::kScreen, kModelEditorButton)), &QPushButton::clicked, this,
          &CFitParamsDlg::OnModelEditor);
  SettingsDialogsConnect();
  MouseRulesConnect();
  // finished follows accept and reject alike, so each way of ending the dialog lets go of the
  // editor.
  connect(this, &QDialog::finished, this, [this] {
    if (modelEditor_) ModelEditorClose();
  });
  auto* okButton = qobject_cast<QPushButton*>(Control(ControlPage::kScreen, kOkButton));
  // As the default button it is also pressed by Enter in one of the dialog's line edits.
  okButton->setDefault(true);
  connect(okButton, &QPushButton::clicked, this, &CFitParamsDlg::accept);
  connect(qobject_cast<QPushButton*>(Control(ControlPage::kScreen, kStoreOnlyButton)), &QPushButton::clicked, this,
          &CFitParamsDlg::OnStoreOnly);
  connect(qobject_cast<QPushButton*>(Control(ControlPage::kScreen, kAdvancedButton)), &QPushButton::clicked, this,
          &CFitParamsDlg::AdvancedParametersEdit);
  connect(qobject_cast<QPushButton*>(Control(ControlPage::kScreen, kOutputFilesButton)), &QPushButton::clicked, this,
          &CFitParamsDlg::OutputFilesEdit);
  for (int id : {kBestFitButton, kEquationsButton, kPackageButton, kShowLimitsButton, kDeveloperOptionsButton,
                 kHelpButton, kLastButton, kRecentButton, kBrowseButton})
    EnabledSet(ControlPage::kScreen, id, false);
}

// The screen is stored first so the pages see what it shows; neither command
// refreshes the screen afterwards.
void CFitParamsDlg::AdvancedParametersEdit() {
  SessionLogWriteText(false, "Advanced parameters");
  ScreenToControlData();
  // The namespace is needed: inside this class the bare name means this method, which takes no
  // arguments. The callback lets the dialog open the error settings grid with increments worked
  // out from its own page.
  brunvel::AdvancedParametersEdit(Record(), model_.currentModel(), this, [this](const ErrorEstPageData& page) {
    ErrorEstSettingsGridFill(model_, FStatGridIncrementsOf(page), this);
  });
}

void CFitParamsDlg::OutputFilesEdit() {
  SessionLogWriteText(false, "Output files");
  const ControlFileRecord& c = Record();
  OutputFilesContext context;
  context.controlPath = c.controlFilePath;
  // A simulation has its meniscus and base in its settings. An analysis takes them from the first
  // data set's file and scan choice; without such a file the context keeps its initial values.
  if (c.simulation) {
    context.meniscus = c.simSettings.meniscus;
    context.base = c.simSettings.base;
  } else if (c.cellRun[0]) {
    context.meniscus = DataSetFileMeniscus(*c.cellRun[0], c.scansToFit[0]);
    context.base = DataSetFileBase(*c.cellRun[0], c.scansToFit[0]);
  }
  int points = 0;
  // The count is read from the box itself, so a number just typed is used without being stored
  // first. sscanf takes the leading number, so "300 pts" gives 300; text that does not start with
  // a number leaves gridPoints at its initial value.
  if (std::sscanf(Text(ControlPage::kScreen, kPointsEdit).c_str(), "%d", &points) == 1) context.gridPoints = points;
  brunvel::OutputFilesEdit(Record(), context, this);
}

}  // namespace brunvel
