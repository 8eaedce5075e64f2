// The simulation page: its controls and layout, and its own reactions to the
// run type, the scan times, the component scroll bar, the multi-wavelength
// switch and the schedule, with its colours and tips.
#include "ui/control/fit_simulate_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <QMouseEvent>

#include <algorithm>
#include <ctime>

#include <fmt/format.h>

#include "core/data/services/log_services.h"
#include "files/cell_info.h"
#include "files/control/ext_coeff_wavelengths.h"
#include "screens/control/analysis_field_marking.h"
#include "screens/control/analysis_page_tips.h"
#include "screens/control/control_screen_model.h"
#include "screens/control/control_screen_scroll.h"
#include "screens/control/control_screen_tips.h"
#include "screens/control/load_conc_header_click.h"
#include "screens/control/load_conc_values.h"
#include "screens/control/parameter_colours.h"
#include "screens/control/simulation_page_rules.h"
#include "ui/controls/colour_button.h"
#include "ui/controls/colour_ref.h"
#include "ui/controls/my_group_box.h"
#include "ui/developer/mwl_schedule_dlg.h"
#include "ui/files/experiment_conditions_dialog.h"
#include "ui/control/fit_params_pages.h"
#include "ui/control/limits_dlg.h"
#include "ui/framework/flow_layout.h"
#include "ui/framework/prompt_service.h"
#include "ui/preferences/page_controls.h"
#include "util/program_texts.h"
#include "util/value_text_formats.h"

namespace brunvel {

namespace {

using SimulatePageId = CFitSimulateDialog::ControlId;
// Builds the simulation page and keeps its boxes in step with the attached model's record.
// Controls are mostly looked up by their numeric object names, not held in fields. A user's click
// or edit runs a handler, which may write to the record, signal for what the page cannot work out
// itself (time estimate, headings) and then refresh texts and colours. Attach must supply the
// model first; until then the steps that need the record are skipped. The four load-concentration
// boxes are a window on the components, starting at the record's firstComponent.
constexpr int kEstimateBoxes[] = {SimulatePageId::kBottomSecondsEdit, SimulatePageId::kEquilibriumSecondsEdit, SimulatePageId::kBottomTimeEdit,
                                  SimulatePageId::kEquilibriumTimeEdit};
// Switched on and off together by OnMultiWavelength; the schedule button is not among them.
constexpr int kWavelengthControls[] = {SimulatePageId::kExtCoeffsButton, SimulatePageId::kNoiseSpectrumButton, SimulatePageId::kScanFormatCombo,
                                       SimulatePageId::kScanFormatLabel};

MyGroupBox* Group(QWidget* parent, int id, const char* title) {
  auto* box = NamedControl<MyGroupBox>(parent, id, title);
  box->FontSet(2, "Tahoma Bold", 80);
  return box;
}

// Starts from the parent's palette, so passing no colour takes an earlier one away again. The
// control must therefore have a parent widget. The colour is a COLORREF with red in the low byte:
// 0x0000FF is red and 0x00FFFF yellow.
void BackgroundSet(QWidget* control, std::optional<int32_t> colour) {
  QPalette palette = control->parentWidget()->palette();
  if (colour) palette.setColor(QPalette::Base, QColorOf(static_cast<COLORREF>(*colour)));
  control->setPalette(palette);
}

}  // namespace

CFitSimulateDialog::CFitSimulateDialog(QWidget* parent) : QWidget(parent) {
  setObjectName("151");
  QFont pageFont("MS Sans Serif");
  pageFont.setPointSize(8);
  setFont(pageFont);
  auto* top = new QGridLayout(this);
  top->setVerticalSpacing(2);

  auto* optics = Group(this, kOpticsGroup, "Optics");
  auto* opticsLayout = new QVBoxLayout(optics);
  auto* opticsGroup = new QButtonGroup(this);
  auto* interference = NamedControl<QRadioButton>(optics, kInterferenceRadio, "Interference");
  auto* absorbance = NamedControl<QRadioButton>(optics, kAbsorbanceRadio, "Absorbance");
  // The button ids are the same codes that Optics() returns and OpticsSet() takes.
  opticsGroup->addButton(interference, 0);
  opticsGroup->addButton(absorbance, 1);
  opticsLayout->addWidget(interference);
  opticsLayout->addWidget(absorbance);
  top->addWidget(optics, 0, 0, 2, 1);

  // Captions go in row 0 and edits in row 1. Columns 0 to 3 hold the general settings and columns
  // 4 to 7 the concentrations, with the scroll bar under those four.
  auto* row = new QGridLayout;
  const struct {
    int id;
    const char* caption;
    int width;
  } rowEdits[] = {{kDescriptionEdit, "Description", 180},
                  {kMeniscusEdit, "Meniscus,\ncm", 60},
                  {kSpeedEdit, "Speed,\n rpm", 70},
                  {kBaseEdit, "Base\nof cell, cm", 60}};
  for (int c = 0; c < 4; ++c) {
    row->addWidget(new QLabel(rowEdits[c].caption, this), 0, c);
    auto* edit = NamedControl<QLineEdit>(this, rowEdits[c].id);
    edit->setMinimumWidth(rowEdits[c].width);
    row->addWidget(edit, 1, c);
  }
  // The loop has just put the description edit at row 1, column 0, so the cast cannot give null
  // here.
  qobject_cast<QLineEdit*>(row->itemAtPosition(1, 0)->widget())->setMaxLength(85);
  // Edits take the identifiers 2800 to 2803 and headings 3403 to 3406. The rest of the page gets
  // the column back by subtracting the first identifier, so both runs must stay consecutive.
  for (int j = 0; j < kLoadConcColumns; ++j) {
    row->addWidget(LoadConcHeadingButton(this, j), 0, 4 + j);
    row->addWidget(FixedWidthEdit(this, kLoadConcEditId + j, 78), 1, 4 + j);
  }
  componentBar_ = NamedControl<QScrollBar>(this, kComponentScrollBar, Qt::Horizontal);
  row->addWidget(componentBar_, 2, 4, 1, kLoadConcColumns);
  top->addLayout(row, 0, 1, 1, 3);

  auto* runType = Group(this, kRunTypeGroup, "Type of run");
  auto* runTypeLayout = new QVBoxLayout(runType);
  auto* runTypeGroup = new QButtonGroup(this);
  auto* velocity = NamedControl<QRadioButton>(runType, kVelocityRadio, "Sedimentation velocity");
  auto* equilibrium = NamedControl<QRadioButton>(runType, kEquilibriumRadio, "Equilibrium");
  runTypeGroup->addButton(velocity);
  runTypeGroup->addButton(equilibrium);
  runTypeLayout->addWidget(velocity);
  runTypeLayout->addWidget(equilibrium);
  top->addWidget(runType, 2, 0);

  auto* scans = Group(this, kScansGroup, "Scans to be simulated");
  auto* scansLayout = new QGridLayout(scans);
  const struct {
    int id;
    const char* caption;
  } scanEdits[] = {{kTotalScansEdit, "Total scans"},
                   {kFirstScanEdit, "First scan, sec"},
                   {kScanIntervalEdit, "Time between scans, sec"},
                   {kNoiseEdit, "Noise std dev"}};
  // Two caption and edit pairs to a row: c = 3 gives row 1, with the caption in column 2 and the
  // edit in column 3.
  for (int c = 0; c < 4; ++c) {
    scansLayout->addWidget(new QLabel(scanEdits[c].caption, scans), c / 2, 2 * (c % 2));
    scansLayout->addWidget(FixedWidthEdit(scans, scanEdits[c].id, 80), c / 2, 2 * (c % 2) + 1);
  }
  auto* scansNote = NamedControl<QLabel>(scans, kTotalScansNote);
  scansNote->setWordWrap(true);
  // Hidden is also a state that ScansUpdate reads: it means that the count in the box is still the
  // user's own.
  scansNote->hide();
  scansLayout->addWidget(scansNote, 2, 0, 1, 4);
  top->addWidget(scans, 2, 1);

  auto* estimate = Group(this, kTimeEstimateGroup, "Time for slowest species () to reach");
  auto* estimateLayout = new QGridLayout(estimate);
  const struct {
    int seconds, hours;
    const char* caption;
  } estimates[] = {{kBottomSecondsEdit, kBottomTimeEdit, "Bottom"},
                   {kEquilibriumSecondsEdit, kEquilibriumTimeEdit, "Equilibrium"}};
  for (int r = 0; r < 2; ++r) {
    estimateLayout->addWidget(new QLabel(estimates[r].caption, estimate), r, 0);
    // The seconds box goes in column 1 and the hours box beside it in column 2.
    for (int id : {estimates[r].seconds, estimates[r].hours}) {
      auto* box = FixedWidthEdit(estimate, id, 90);
      box->setReadOnly(true);
      estimateLayout->addWidget(box, r, id == estimates[r].seconds ? 1 : 2);
    }
  }
  top->addWidget(estimate, 2, 2);

  auto* wavelengths = Group(this, kMultiWavelengthGroup, "Multi-wavelength");
  auto* wavelengthLayout = new QGridLayout(wavelengths);
  wavelengthLayout->addWidget(NamedControl<QCheckBox>(wavelengths, kMultiWavelengthCheck, "Multi-wavelength"), 0, 0);
  wavelengthLayout->addWidget(
      NamedControl<QPushButton>(wavelengths, kExtCoeffsButton, "Extinction coeffs\n+ wavelengths"), 0, 1);
  wavelengthLayout->addWidget(NamedControl<QPushButton>(wavelengths, kNoiseSpectrumButton, "Noise vs\nwavelength"), 0,
                              2);
  wavelengthLayout->addWidget(NamedControl<QPushButton>(wavelengths, kMwlScheduleButton, "MWL schedule"), 0, 3);
  auto* format = NamedControl<QComboBox>(wavelengths, kScanFormatCombo);
  // The format code travels as item data, so handlers read and find a format by its code and the
  // list order can change freely.
  for (uint8_t code : kSimScanFormats) format->addItem(QString::fromStdString(ScanFileFormatName(code)), code);
  wavelengthLayout->addWidget(NamedControl<QLabel>(wavelengths, kScanFormatLabel, "Scan format"), 1, 0);
  wavelengthLayout->addWidget(format, 1, 1);
  top->setRowStretch(5, 1);

  auto* outputColumn = new QWidget(this);
  auto* output = new QGridLayout(outputColumn);
  output->setContentsMargins(0, 0, 0, 0);
  output->setVerticalSpacing(2);
  const struct {
    int id;
    const char* caption;
  } outputEdits[] = {{kOutputGridPointsEdit, "Output grid\nsize, points"}, {kRadiusNoiseEdit, "Radius noise\nstd dev"}};
  for (int c = 0; c < 2; ++c) {
    output->addWidget(new QLabel(outputEdits[c].caption, this), 0, c);
    output->addWidget(FixedWidthEdit(this, outputEdits[c].id, 80), 1, c);
  }
  // The signal limits read as one bound: low <= Output signal <= high.
  auto* signalLimits = new QHBoxLayout;
  signalLimits->addWidget(FixedWidthEdit(this, kSignalFromEdit, 80));
  signalLimits->addWidget(new QLabel("<= Output signal <=", this));
  signalLimits->addWidget(FixedWidthEdit(this, kSignalToEdit, 80));
  output->addLayout(signalLimits, 1, 2, 1, 2);
  output->addWidget(new QLabel("Output cell data file", this), 2, 0);
  auto* outputPath = NamedControl<QLineEdit>(this, kOutputFileEdit);
  outputPath->setPlaceholderText("[default]");
  auto* outputBrowse = new QToolButton(this);
  // Not a number on purpose of the loop below: toInt fails on it, so the button gets no event
  // filter and no tip from TipText.
  outputBrowse->setObjectName("6078browse");
  outputBrowse->setText("...");
  auto* outputFile = new QHBoxLayout;
  outputFile->addWidget(outputPath, 1);
  outputFile->addWidget(outputBrowse);
  output->addLayout(outputFile, 2, 1, 1, 2);
  output->addWidget(NamedControl<QCheckBox>(this, kCompressCheck, "Compress .abr"), 2, 3);
  // The multi-wavelength settings and the output settings side by side
  // where the screen has room, one above the other on a narrow one.
  auto* wavelengthsAndOutput = new FlowLayout;
  wavelengthsAndOutput->addColumn(wavelengths);
  wavelengthsAndOutput->addColumn(outputColumn);
  top->addLayout(wavelengthsAndOutput, 3, 0, 1, 4);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(NamedControl<QPushButton>(this, kExperimentInfoButton, "Experiment information..."));
  buttons->addWidget(NamedControl<QPushButton>(this, kSyntheticBoundaryButton, "Synthetic boundary..."));
  top->addLayout(buttons, 4, 0, 1, 2);

  // clicked comes from the user alone, not from setChecked, so RunTypeSet can check a button
  // without running OnRunType again.
  connect(velocity, &QRadioButton::clicked, this, [this] { OnRunType('V'); });
  connect(equilibrium, &QRadioButton::clicked, this, [this] { OnRunType('E'); });
  // Only what the user types moves the estimate and the scan count; the screen's filling does not.
  for (int id : {kFirstScanEdit, kScanIntervalEdit})
    connect(findChild<QLineEdit*>(QString::number(id)), &QLineEdit::textEdited, this, [this] { OnScanTimeChange(); });
  for (int id : {kBaseEdit, kMeniscusEdit, kSpeedEdit})
    connect(findChild<QLineEdit*>(QString::number(id)), &QLineEdit::textEdited, this, [this] { OnGeometryChange(); });
  // A count the user types is the user's: the note of a change made for them goes.
  connect(findChild<QLineEdit*>(QString::number(kTotalScansEdit)), &QLineEdit::textEdited, scansNote, &QLabel::hide);
  connect(componentBar_, &QScrollBar::actionTriggered, this, &CFitSimulateDialog::OnHScroll);
  connect(findChild<QCheckBox*>(QString::number(kMultiWavelengthCheck)), &QCheckBox::clicked, this,
          &CFitSimulateDialog::OnMultiWavelength);
  connect(findChild<QPushButton*>(QString::number(kMwlScheduleButton)), &QPushButton::clicked, this,
          &CFitSimulateDialog::OnMwlSchedule);
  connect(findChild<QPushButton*>(QString::number(kExtCoeffsButton)), &QPushButton::clicked, this,
          &CFitSimulateDialog::OnExtCoeffs);
  connect(findChild<QPushButton*>(QString::number(kNoiseSpectrumButton)), &QPushButton::clicked, this,
          &CFitSimulateDialog::OnNoiseSpectrum);
  connect(findChild<QPushButton*>(QString::number(kExperimentInfoButton)), &QPushButton::clicked, this,
          &CFitSimulateDialog::OnExperimentInfo);
  connect(outputBrowse, &QToolButton::clicked, this, &CFitSimulateDialog::OnOutputBrowse);
  // Has to follow the creation of the controls, since one added later would get no tips, limits or
  // heading clicks. Plain captions have an empty name, which is not a number, and are passed over.
  // findChildren does not return the page itself.
  for (QWidget* control : findChildren<QWidget*>()) {
    bool number = false;
    control->objectName().toInt(&number);
    if (number) control->installEventFilter(this);
  }
  // Before a model is attached this colours just the estimate, scan count and interval boxes.
  Recolour();
}

// Keeps a pointer to the model, not a copy, so the model must outlive the page's use of it. Of the
// controls, just the compress box is filled here, from the preferences.
void CFitSimulateDialog::Attach(ControlScreenModel& model) {
  model_ = &model;
  findChild<QCheckBox*>(QString::number(kCompressCheck))->setChecked(model.preferences().compressRunFiles);
}

void CFitSimulateDialog::OnOutputBrowse() {
  auto* edit = findChild<QLineEdit*>(QString::number(kOutputFileEdit));
  const std::string path = edit->text().toStdString();
  // Splits the typed path so that the dialog opens where it points: "/data/run1.abr" gives
  // directory "/data" and name "run1.abr", while "run1.abr" alone leaves the directory empty.
  const size_t cut = path.find_last_of('/');
  FileDialogRequest request;
  request.kind = FileDialogKind::Save;
  request.directory = cut == std::string::npos ? std::string() : path.substr(0, cut);
  request.fileName = cut == std::string::npos ? path : path.substr(cut + 1);
  // A cancelled dialog returns no value and leaves the typed path as it was.
  if (const std::optional<std::string> chosen = PromptService::FileDialog(request))
    edit->setText(QString::fromStdString(*chosen));
}

int CFitSimulateDialog::Optics() const {
  if (findChild<QRadioButton*>(QString::number(kInterferenceRadio))->isChecked()) return 0;
  if (findChild<QRadioButton*>(QString::number(kAbsorbanceRadio))->isChecked()) return 1;
  // Neither button is checked, which OpticsSet brings about when given a code other than 0 or 1.
  return -1;
}

void CFitSimulateDialog::OpticsSet(int optics) {
  auto* interference = findChild<QRadioButton*>(QString::number(kInterferenceRadio));
  auto* absorbance = findChild<QRadioButton*>(QString::number(kAbsorbanceRadio));
  auto* group = interference->group();
  // An exclusive group will not let its checked button be unchecked directly. Lifting the rule for
  // a moment lets both buttons be set as asked, and so also lets both end up unchecked.
  group->setExclusive(false);
  interference->setChecked(optics == 0);
  absorbance->setChecked(optics == 1);
  group->setExclusive(true);
}

char CFitSimulateDialog::RunType() const {
  // With neither button checked the answer is 'V', the same fallback that RunTypeSet uses.
  return findChild<QRadioButton*>(QString::number(kEquilibriumRadio))->isChecked() ? 'E' : 'V';
}

// Shows a run type without writing to the record, so it suits filling the page as well as a click.
// A type other than 'E' checks the velocity button.
void CFitSimulateDialog::RunTypeSet(char type) {
  findChild<QRadioButton*>(QString::number(type == 'E' ? kEquilibriumRadio : kVelocityRadio))->setChecked(true);
  const SimulationRunTypeState state = SimulationRunTypeStateFor(type);
  findChild<QLineEdit*>(QString::number(kScanIntervalEdit))->setEnabled(state.intervalEnabled);
  findChild<QLineEdit*>(QString::number(kTotalScansEdit))->setReadOnly(state.scansReadOnly);
  // The backgrounds follow the read-only and enabled states set just above, so they are redone
  // after them.
  Recolour();
}

void CFitSimulateDialog::OnRunType(char type) {
  if (model_ == nullptr) return;
  ControlFileRecord& c = model_->record();
  // Stored before the signals go out, so that a receiver reading the record already finds the new
  // type.
  c.simSettings.type = type;
  const SimulationRunTypeState state = SimulationRunTypeStateFor(type);
  if (type == 'E') Q_EMIT timeEstimateWanted();
  // No text means that the box keeps what it has. setText does not send textEdited, so filling
  // these boxes does not start OnScanTimeChange.
  if (state.scansText)
    findChild<QLineEdit*>(QString::number(kTotalScansEdit))->setText(QString::fromStdString(*state.scansText));
  if (state.intervalText)
    findChild<QLineEdit*>(QString::number(kScanIntervalEdit))->setText(QString::fromStdString(*state.intervalText));
  RunTypeSet(type);
  // Kept before the overwrite, because the signal tells the receiver the old fit type while the
  // record already holds the new one.
  const bool previous = c.fitType;
  c.fitType = state.fitType;
  Q_EMIT runTypeChosen(previous);
}

void CFitSimulateDialog::OnScanTimeChange() {
  // The next line reads timeEstimate, so the receiver must answer during the emit; over a queued
  // connection the page would still see the old estimate.
  Q_EMIT timeEstimateWanted();
  if (timeEstimate > 0.0) ScansUpdate();
}

void CFitSimulateDialog::OnGeometryChange() {
  Q_EMIT timeEstimateWanted();
  // Runs without the test for a positive estimate that OnScanTimeChange makes; SimulatedScanCount
  // gets the estimate as it is, and no result leaves the count alone.
  ScansUpdate();
}

// Works out the scan count from the time estimate and the two typed times, writes it in the total
// box and explains the change in the note below.
void CFitSimulateDialog::ScansUpdate() {
  const auto value = [this](int id) { return TextToDouble(findChild<QLineEdit*>(QString::number(id))->text().toStdString()); };
  const std::optional<int32_t> scans =
      SimulatedScanCount(timeEstimate, value(kFirstScanEdit), value(kScanIntervalEdit));
  if (!scans) return;
  auto* total = findChild<QLineEdit*>(QString::number(kTotalScansEdit));
  auto* shown = findChild<QLabel*>(QString::number(kTotalScansNote));
  // Measured from the count the user last had, not from the page's own steps
  // while a time is typed digit by digit.
  if (shown->isHidden()) scansBeforeChange_ = total->text().trimmed().toStdString();
  total->setText(QString::number(*scans));
  const std::string note = SimulatedScanCountNote(scansBeforeChange_, *scans, timeEstimate);
  shown->setText(QString::fromStdString(note));
  // An empty note hides the label, and the next update then takes the count in the box as its new
  // starting point.
  shown->setVisible(!note.empty());
}

// Hiding the note also makes the next ScansUpdate remember the count then in the box.
void CFitSimulateDialog::ScansNoteClear() { findChild<QLabel*>(QString::number(kTotalScansNote))->hide(); }

void CFitSimulateDialog::OnHScroll(int action) {
  if (model_ == nullptr) return;
  ControlFileRecord& c = model_->record();
  // When actionTriggered arrives, sliderPosition has already moved but firstComponent is still the
  // old one, so the choice can use both. No result means that the window stays where it is.
  const std::optional<int> first = ScrollFirstFor(SliderScrollCode(action), componentBar_->sliderPosition(),
                                                  c.firstComponent, model_->currentModel().componentCount,
                                                  kLoadConcColumns);
  if (first) {
    // Puts the typed values away under the old window before it moves, or they would be lost when
    // the boxes are refilled. Going from first component 0 to 4, the boxes are stored as
    // components 0 to 3 and then show 4 to 7. The second condition stops at the end of the
    // component array.
    for (int j = 0; j < kLoadConcColumns && c.firstComponent + j < kControlComponents; ++j)
      c.loadConc[0][static_cast<size_t>(c.firstComponent + j)] =
          TextToDouble(findChild<QLineEdit*>(QString::number(kLoadConcEditId + j))->text().toStdString());
    // Must change before the signal and the copy below: the colours, and headings drawn from the
    // record, depend on the new first component.
    c.firstComponent = *first;
    Q_EMIT loadConcHeadersWanted();
    CopyCompVariablesToScreen(*first);
  }
  // Puts the bar back on the component really shown, also when the move was refused. Qt takes
  // sliderPosition over as the value after this handler returns, so correcting the value alone
  // would not last. The blocker keeps the bar's signals quiet meanwhile.
  const QSignalBlocker blocker(componentBar_);
  componentBar_->setSliderPosition(c.firstComponent);
  componentBar_->setValue(c.firstComponent);
}

// Refills the boxes from the record, so unsaved typing must be stored first, as OnHScroll does.
// The argument should equal the record's firstComponent, because Recolour at the end takes its
// columns from there.
void CFitSimulateDialog::CopyCompVariablesToScreen(int first) {
  if (model_ == nullptr) return;
  const ControlFileRecord& c = model_->record();
  for (int j = 0; j < kLoadConcColumns; ++j) {
    const int k = first + j;
    // A column beyond the last component is shown empty.
    const std::string text = k >= 0 && k < kControlComponents ? DoubleTextCompact6(c.loadConc[0][static_cast<size_t>(k)]) : "";
    findChild<QLineEdit*>(QString::number(kLoadConcEditId + j))->setText(QString::fromStdString(text));
  }
  Recolour();
}

void CFitSimulateDialog::OnMultiWavelength(bool checked) {
  auto* format = findChild<QComboBox*>(QString::number(kScanFormatCombo));
  // With no format selected, currentData converts to 0, so the code passed on is 0.
  const MultiWavelengthState state =
      MultiWavelengthStateFor(checked, static_cast<uint8_t>(std::max(0, format->currentData().toInt())));
  // Absorbance is chosen before the interference button is enabled or disabled, so a disabled
  // button is not left as the choice.
  if (state.absorbance) OpticsSet(1);
  findChild<QRadioButton*>(QString::number(kInterferenceRadio))->setEnabled(state.interferenceEnabled);
  // findData gives -1 for a code that is not in the list; the first format is then selected
  // instead of none.
  format->setCurrentIndex(std::max(0, format->findData(state.scanFormat)));
  for (int id : kWavelengthControls) findChild<QWidget*>(QString::number(id))->setEnabled(state.wavelengthControlsEnabled);
  if (model_ == nullptr) return;
  // Just the first cell's run is marked, and it may not exist yet. The controls above have changed
  // by then in either case.
  if (const std::shared_ptr<CellScanData2>& run = model_->record().cellRun[0])
    SimulatedRunMultiWavelengthSet(*run, checked, state.scanFormat);
}

void CFitSimulateDialog::OnMwlSchedule() {
  if (model_ == nullptr) return;
  ControlFileRecord& c = model_->record();
  const std::vector<uint16_t> selected = ExtCoeffWavelengthsGet(c, 0, WavelengthsFromExtCoeff(*model_));
  // Read from the box and not from the record, so an interval just typed counts already.
  const double interval = TextToDouble(findChild<QLineEdit*>(QString::number(kScanIntervalEdit))->text().toStdString());
  MWLScheduleDlg dialog(ScheduleForSelection(selected, c.simSettings.schedule), static_cast<float>(interval), this);
  // The dialog works on its own schedule; the record changes on acceptance, and cancelling leaves
  // it as it was.
  if (dialog.exec() == QDialog::Accepted) c.simSettings.schedule = ScheduleStored(dialog.schedule);
}

void CFitSimulateDialog::OnExtCoeffs() {
  if (model_ == nullptr || !extCoeffFilesEdit) return;
  const int format = findChild<QComboBox*>(QString::number(kScanFormatCombo))->currentData().toInt();
  // Checked before the run or the files are touched, so a refused format changes nothing.
  if (const std::optional<std::string> refusal = ExtCoeffFormatRefusal(format)) {
    pages::Error(*refusal);
    return;
  }
  ControlFileRecord& c = model_->record();
  // Set before the file editor opens, so the run keeps this format even if the editor is then
  // cancelled.
  if (const std::shared_ptr<CellScanData2>& run = c.cellRun[0]) run->MwlFormatSet(static_cast<uint8_t>(format));
  // The callback comes from outside and may be unset, which the first test catches. False asks for
  // the extinction coefficients and true for the noise spectrum; a result other than 1 ends the
  // handler.
  if (extCoeffFilesEdit(false) != 1) return;
  // Read once more, so that each named file that cannot be read is reported.
  FirstCellExtCoeffWavelengths(c, std::clamp(model_->currentModel().speciesCount, 0, kControlSpecies));
}

void CFitSimulateDialog::OnNoiseSpectrum() {
  if (model_ == nullptr || !extCoeffFilesEdit) return;
  if (extCoeffFilesEdit(true) != 1) return;
  auto* noise = findChild<QLineEdit*>(QString::number(kNoiseEdit));
  // A path in the record means that the noise comes from a file. The box then reads FILE and is
  // disabled, so its enabled state tells which way it is shown now.
  const bool fromFile = !model_->record().noiseSpectrumPath.empty();
  // With a path and the box already disabled, true equals true and nothing is done; otherwise the
  // word FILE would replace the saved number. With a path and the box still enabled, true differs
  // from false and the switch goes ahead.
  if (fromFile == !noise->isEnabled()) return;  // already shown that way: keep the typed text saved
  if (fromFile) {
    savedNoiseText_ = noise->text().toStdString();
    noise->setText("FILE");
  } else {
    noise->setText(QString::fromStdString(savedNoiseText_));
  }
  noise->setEnabled(!fromFile);
}

void CFitSimulateDialog::OnExperimentInfo() {
  if (model_ == nullptr) return;
  SimSettings& sim = model_->record().simSettings;
  // The dialog edits this copy. SimulationConditionsTake writes it back after acceptance, so a
  // cancel leaves the settings untouched.
  ExperimentInfo entries = SimulationConditionsEntries(sim);
  CExperimentConditionsDlg dialog(this);
  // Points at the local copy, which is declared before the dialog and so outlives it.
  dialog.info = &entries;
  dialog.entriesByKind = true;
  if (dialog.exec() != QDialog::Accepted) return;
  SimulationConditionsTake(entries, sim);
  // The run time to the base depends on the temperature.
  Q_EMIT timeEstimateWanted();
}

void CFitSimulateDialog::NoiseBoxShow(const std::string& valueText) {
  auto* noise = findChild<QLineEdit*>(QString::number(kNoiseEdit));
  const bool fromFile = model_ != nullptr && !model_->record().noiseSpectrumPath.empty();
  // Saved even when the box shows FILE, so that OnNoiseSpectrum can bring the number back once the
  // file is dropped.
  savedNoiseText_ = valueText;
  noise->setText(fromFile ? QStringLiteral("FILE") : QString::fromStdString(valueText));
  noise->setEnabled(!fromFile);
}

// Derives the backgrounds afresh from the controls' states and the record, so it can be called
// after a change to either without clearing old colours first.
void CFitSimulateDialog::Recolour() {
  const int32_t readOnlyColour = ParameterBoxColours(true, false, false).background;
  for (int id : kEstimateBoxes) BackgroundSet(findChild<QLineEdit*>(QString::number(id)), readOnlyColour);
  auto* scans = findChild<QLineEdit*>(QString::number(kTotalScansEdit));
  // No colour returns the box to the parent's background once it can be edited again.
  BackgroundSet(scans, scans->isReadOnly() ? std::optional<int32_t>(readOnlyColour) : std::nullopt);
  auto* interval = findChild<QLineEdit*>(QString::number(kScanIntervalEdit));
  BackgroundSet(interval, interval->isEnabled() ? std::nullopt : std::optional<int32_t>(readOnlyColour));
  if (model_ == nullptr) return;
  const ControlFileRecord& c = model_->record();
  for (int j = 0; j < kLoadConcColumns; ++j) {
    const int k = c.firstComponent + j;
    // A column outside the component array has no flags to read and keeps the colours it had.
    if (k < 0 || k >= kControlComponents) continue;
    const size_t kk = static_cast<size_t>(k);
    BackgroundSet(findChild<QLineEdit*>(QString::number(kLoadConcEditId + j)),
                  ParameterBoxColours(c.loadConcReadOnly[0][kk], c.loadConcHeld[0][kk], false).background);
    // Type square: yellow for a concentration, green for a ratio; units square: red g/L, blue mol/L.
    auto* header = findChild<CClrButton*>(QString::number(kLoadConcHeadingId + j));
    header->StripeSet(2, CClrButton::kStripeBand, 7, 7, c.loadConcType[0][kk] == 3 ? 0x00FF00 : 0x00FFFF);
    header->StripeSet(3, CClrButton::kStripeBand, 7, 7, c.loadConcUnits[0][kk] == 1 ? 0xFF0000 : 0x0000FF);
  }
}

std::string CFitSimulateDialog::TipText(int id) const {
  const int32_t points = model_ != nullptr ? model_->record().ptsMenToBase : 0;
  // Fixed tips come first and win over those built below. Without a model the point count is
  // passed as 0.
  if (const std::optional<std::string> tip = SimulationPageFixedTip(id, points)) return *tip;
  if (model_ != nullptr && id >= kLoadConcEditId && id < kLoadConcEditId + kLoadConcColumns) {
    // Takes the text in the box, so the tip describes a typed value before it has been stored.
    const std::string text = findChild<QLineEdit*>(QString::number(id))->text().toStdString();
    return LoadConcTipTextBuild(*model_, text, id, LoadConcPage::kSimulation,
                                LoadConcTotal(*model_, 0, LoadConcPage::kSimulation));
  }
  if (model_ != nullptr && id >= kLoadConcHeadingId && id < kLoadConcHeadingId + kLoadConcColumns)
    return LoadConcHeaderTipTextBuild(*model_, id - kLoadConcHeadingId);
  if (model_ != nullptr && id == kDescriptionEdit) {
    std::string text = "Sigma:";
    const int species = std::clamp(model_->currentModel().speciesCount, 0, kControlSpecies);
    // The same string is passed for each species in turn, after the Sigma heading. The clamp keeps
    // the index within the fixed number of species.
    for (int s = 0; s < species; ++s) ParamTipTextBuild(*model_, nullptr, 0, s, text);
    return text;
  }
  // What is left over, including model-based tips while no model is attached, shows the current
  // date and time.
  return DateTimeTip(static_cast<std::int64_t>(std::time(nullptr)));
}

// Uses the model without testing it; eventFilter, which calls it, has made that test.
void CFitSimulateDialog::LimitsEdit(int column) {
  ControlFileRecord& c = model_->record();
  // Turns a screen column into a component index counted from 0: with firstComponent 4, column 1
  // is index 5, and the caption calls it component 6.
  const int comp = c.firstComponent + column;
  if (comp < 0 || comp >= kControlComponents) return;
  const size_t k = static_cast<size_t>(comp);
  if (c.loadConcReadOnly[0][k]) return;
  // Type 3 with units 1 on the first component reads "Load conc ratio (mol/L) of component 1";
  // another type drops the word ratio.
  const std::string caption = fmt::format("Load conc {}({}) of component {}", c.loadConcType[0][k] == 3 ? "ratio " : "",
                                          c.loadConcUnits[0][k] == 1 ? "mol/L" : "g/L", comp + 1);
  QWidget* field = findChild<QLineEdit*>(QString::number(kLoadConcEditId + column));
  ParamLimitsDialogRun(this, *field, caption, c.loadConcLo[0][k], c.loadConcHi[0][k], c.loadConcFStatConfLev[0][k],
                       model_->preferences().confidenceLevel);
}

// Handles a click on a heading at x, y within the button. Like LimitsEdit it relies on eventFilter
// having checked the model.
void CFitSimulateDialog::OnLoadConcHeader(int column, int x, int y) {
  ControlFileRecord& c = model_->record();
  const int comp = c.firstComponent + column;
  if (comp < 0 || comp >= kControlComponents) return;
  const size_t k = static_cast<size_t>(comp);
  QWidget* button = findChild<QPushButton*>(QString::number(kLoadConcHeadingId + column));
  // Measured from the button's present size, since the layout can stretch the heading and the
  // squares must be matched to where it is now.
  const HeaderSquares squares = HeaderSquaresFor(button->width(), button->height());
  const int type = c.loadConcType[0][k], units = c.loadConcUnits[0][k];
  const HeaderClick click = HeaderClickDecide(comp, x, y, squares, type, units);
  // Sent before the decision is acted on, so clicks that change nothing are traced too, with the
  // type and units from before the change.
  CorePipeSend(HeaderClickTrace(column, comp, x, y, squares, click, type, units, c.constantRatio[k], false));
  // Only the analysis page sets a constant ratio: a click outside both squares changes nothing here.
  if (click.Outside()) {
    model_->ParamLimitsRefresh(0);
    return;
  }
  // Flush the shown values first, so each keeps its amount in its new expression.
  for (int j = 0; j < kLoadConcColumns && c.firstComponent + j < kControlComponents; ++j)
    c.loadConc[0][static_cast<size_t>(c.firstComponent + j)] =
        TextToDouble(findChild<QLineEdit*>(QString::number(kLoadConcEditId + j))->text().toStdString());
  LoadConcExpressionChange(*model_, nullptr, comp, click.newType, click.newUnits, 1, LoadConcPage::kSimulation);
  // Shows the values as they stand after the change of expression, and through Recolour also
  // repaints the heading squares.
  CopyCompVariablesToScreen(c.firstComponent);
  Q_EMIT loadConcHeadersWanted();
  model_->ParamLimitsRefresh(click.refreshKind);
}

bool CFitSimulateDialog::eventFilter(QObject* watched, QEvent* event) {
  const bool press = event->type() == QEvent::MouseButtonPress, release = event->type() == QEvent::MouseButtonRelease;
  if (model_ != nullptr && (press || release)) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The filter is installed on controls with numeric names, so this conversion succeeds for the
    // controls the constructor registered.
    const int id = watched->objectName().toInt();
    const bool left = mouse->button() == Qt::LeftButton;
    if (press && left && (mouse->modifiers() & Qt::ShiftModifier) && id >= kLoadConcEditId &&
        id < kLoadConcEditId + kLoadConcColumns) {
      LimitsEdit(id - kLoadConcEditId);
      // Consumes the press, so that the edit does not also move its cursor or extend its
      // selection.
      return true;
    }
    const QPoint at = mouse->position().toPoint();
    // Acts on release, and just if the pointer is still over the heading, so dragging off cancels
    // the click. The event is passed on afterwards, letting the button finish its own press.
    if (release && left && id >= kLoadConcHeadingId && id < kLoadConcHeadingId + kLoadConcColumns &&
        static_cast<QWidget*>(watched)->rect().contains(at))
      OnLoadConcHeader(id - kLoadConcHeadingId, at.x(), at.y());
  }
  // Needs no model, because TipText copes without one.
  if (event->type() == QEvent::ToolTip) {
    auto* widget = qobject_cast<QWidget*>(watched);
    bool number = false;
    // A watched object that is not a widget leaves number false and falls through to the default
    // handling.
    const int id = widget != nullptr ? widget->objectName().toInt(&number) : 0;
    if (number) {
      const std::string text = TooltipCut(TipText(id));
      if (text.empty())
        QToolTip::hideText();
      else
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), QString::fromStdString(text), widget);
      // Stops the event here, also for an empty text, so that Qt does not go on to show a tip of
      // its own.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace brunvel
