// The deconvolution screen: rows of species, the check and start of the
// worker, and the species files written when it is done.
#include "ui/preprocessor/deconvolution_dlg.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <cstring>
#include <filesystem>
#include <exception>

#include "config/preference_set.h"
#include "core/data/services/job_gate.h"
#include "core/data/services/prompt_services.h"
#include "files/deconvolution/deconvolution_output.h"
#include "files/experiment_database.h"
#include "files/file_job_settings.h"
#include "screens/analysis/deconvolution_job_builder.h"
#include "screens/preprocessor/companion_placement.h"
#include "screens/preprocessor/preprocessor_engine.h"
#include "ui/controls/tool_tip_ctrl_ex.h"
#include "ui/files/folder_browse.h"
#include "ui/framework/pixel_rect_of.h"
#include "ui/framework/private_message.h"
#include "ui/framework/prompt_service.h"
#include "ui/preprocessor/preprocess_dlg.h"

namespace brunvel {

namespace {

// The longest tool tip text in characters; ToolTipText cuts a longer field there.
constexpr int kTipCharacters = 2000;

// A fixed-size character field may be full and then has no closing zero, so the length is bounded
// by the size. Callers pass the array's own sizeof.
QString FieldText(const char* field, size_t size) { return QString::fromStdString(std::string(field, strnlen(field, size))); }

// The function worker_ runs for a job. Each scan number it reports reaches the progress handler
// set in the constructor, and its result goes to OutputRunsWrite.
DeconvolutionOutcome Work(const std::shared_ptr<DeconvolutionJob>& job, ProgressReporter<int>& progress,
                          std::stop_token stop) {
  return DeconvolutionJobRun(*job, [&progress](int scan) { progress.report(scan); }, stop);
}

// Buttons in a dialog are auto-default unless told otherwise; this is switched off so that Enter
// in a field does not open a browse dialog. The object name is the field's own name with "browse"
// added.
QPushButton* BrowseButton(QWidget* parent, const QString& id) {
  auto* button = new QPushButton("...", parent);
  button->setObjectName(id + "browse");
  button->setAutoDefault(false);
  button->setFixedWidth(28);
  return button;
}

}  // namespace

// Build() comes first, because the worker's handlers and OnDeconvolveDone use the controls it
// creates. Each job ends in one of two handlers: onDone writes the files, onFailed only reports,
// and both undo the wait cursor and the locked controls that OnDeconvolve left.
CDeconvolutionDlg::CDeconvolutionDlg(QWidget* owner) : QDialog(owner), owner_(owner), worker_(&Work) {
  setWindowTitle("Deconvolution from multi-wavelength scans");
  setModal(false);
  Build();
  worker_.onProgress([this](const int& scan) { progress_->setValue(scan); });
  worker_.onDone([this](DeconvolutionOutcome outcome) { OutputRunsWrite(std::move(outcome)); });
  worker_.onFailed([this](const std::string& failure) {
    QApplication::restoreOverrideCursor();
    progress_->hide();
    ControlsEnable(true);
    CoreMessageShow(PromptIcon::Error, "The deconvolution stopped: " + failure);
  });
  // currentRun is not set yet at this point, so no species rows are filled;
  // DeconvolutionScreenUpdate calls this again once it has set the run source and the folder.
  OnDeconvolveDone();
}

// The wait cursor belongs to the whole application, not to this window, so a screen destroyed
// during a job has to take it back or it would stay.
CDeconvolutionDlg::~CDeconvolutionDlg() {
  if (worker_.running()) QApplication::restoreOverrideCursor();
}

// Creates the rows, the folder line and the action line. Row i lies in grid row i + 1, below the
// headings, and its controls are named by their first identifier plus i, so the third species name
// is kSpeciesNameFirst + 2.
void CDeconvolutionDlg::Build() {
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("Species", this), 0, 1);
  grid->addWidget(new QLabel("Extinction coefficient path", this), 0, 2);
  grid->addWidget(new QLabel("Output .abr file", this), 0, 4);
  rowTips_ = new CToolTipCtrlEx(this);
  folderTip_ = new CToolTipCtrlEx(this);
  for (CToolTipCtrlEx* tips : {rowTips_, folderTip_}) {
    tips->SetDelayTime(-1, 30000);
    tips->SetMaxTipWidth(1300);
    // The tip's text is asked for when it is needed, so it shows what the field holds then and not
    // what it held when the tool was added.
    connect(tips, &CToolTipCtrlEx::textNeeded, this,
            [this](QWidget* tool, QString* text) { *text = ToolTipText(tool); });
  }
  for (int i = 0; i < kRows; ++i) {
    auto* label = new QLabel(QString::number(i + 1), this);
    label->setObjectName(QString::number(kRowLabelFirst + i));
    names_[i] = new QLineEdit(this);
    names_[i]->setObjectName(QString::number(kSpeciesNameFirst + i));
    names_[i]->setMaxLength(24);
    paths_[i] = new QLineEdit(this);
    paths_[i]->setObjectName(QString::number(kInputPathFirst + i));
    paths_[i]->setMinimumWidth(320);
    outputs_[i] = new QLineEdit(this);
    outputs_[i]->setObjectName(QString::number(kOutputFileFirst + i));
    outputs_[i]->setMaxLength(259);
    QPushButton* browse = BrowseButton(this, paths_[i]->objectName());
    grid->addWidget(label, i + 1, 0);
    grid->addWidget(names_[i], i + 1, 1);
    grid->addWidget(paths_[i], i + 1, 2);
    grid->addWidget(browse, i + 1, 3);
    grid->addWidget(outputs_[i], i + 1, 4);
    // The row's own field is copied into a local for the click handler, as the loop's i is gone by
    // the time of the click. A cancelled file dialog yields no value and leaves the path as it
    // was.
    QLineEdit* path = paths_[i];
    connect(browse, &QPushButton::clicked, this, [path] {
      FileDialogRequest request;
      request.kind = FileDialogKind::Open;
      request.caption = "Extinction coefficient file";
      request.fileName = path->text().toStdString();
      if (const std::optional<std::string> chosen = PromptService::FileDialog(request))
        path->setText(QString::fromStdString(*chosen));
    });
    for (QLineEdit* field : {paths_[i], outputs_[i], names_[i]}) {
      rowTips_->WindowToolAdd(field, CToolTipCtrlEx::TextCallback(), false);
      // textChanged fires for setText as well as for typing; filling_ lets OnFieldChange tell the
      // two apart.
      connect(field, &QLineEdit::textChanged, this, [this, field] { OnFieldChange(field); });
    }
  }

  debug_ = new QCheckBox("Debug output file", this);
  debug_->setObjectName(QString::number(kDebugOutputCheck));
  directory_ = new QLineEdit(this);
  directory_->setObjectName(QString::number(kDirectoryEdit));
  folderTip_->WindowToolAdd(directory_, CToolTipCtrlEx::TextCallback(), false);
  QPushButton* folderBrowse = BrowseButton(this, QString::number(kDirectoryEdit));
  connect(folderBrowse, &QPushButton::clicked, this, [this] {
    FolderBrowseAnchor = directory_;
    std::string folder = directory_->text().toStdString();
    FolderBrowse("Directory for output .abr files", folder);
    // An empty folder leaves the field as it was.
    if (!folder.empty()) directory_->setText(QString::fromStdString(folder));
  });
  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(new QLabel("Directory for output .abr files", this));
  folderRow->addWidget(directory_, 1);
  folderRow->addWidget(folderBrowse);

  deconvolve_ = new QPushButton("Deconvolve", this);
  deconvolve_->setObjectName(QString::number(kDeconvolveButton));
  deconvolve_->setAutoDefault(false);
  connect(deconvolve_, &QPushButton::clicked, this, [this] { OnDeconvolve(); });
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QString::number(kProgressBar));
  progress_->setTextVisible(false);
  // Shown only while a job runs or its files are written; OnDeconvolve brings it up.
  progress_->hide();
  done_ = new QLabel("Done", this);
  done_->setObjectName(QString::number(kDoneLabel));
  QFont bold("Tahoma", 20, QFont::Bold);
  bold.setStyleHint(QFont::SansSerif);
  done_->setFont(bold);
  done_->setStyleSheet("QLabel { background: rgb(255, 255, 192); padding: 2px 8px; }");
  hint_ = new QLabel(" Select from Cell data dropdown to view deconvolved results", this);
  hint_->setObjectName(QString::number(kHintLabel));
  hint_->setStyleSheet("QLabel { background: rgb(224, 255, 224); padding: 2px; }");
  auto* actionRow = new QHBoxLayout;
  actionRow->addWidget(debug_);
  actionRow->addWidget(deconvolve_);
  actionRow->addWidget(progress_, 1);
  actionRow->addWidget(done_);
  actionRow->addWidget(hint_);
  actionRow->addStretch(0);

  grid->setColumnStretch(1, 2);
  grid->setColumnStretch(2, 5);
  grid->setColumnStretch(4, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(folderRow);
  layout->addLayout(actionRow);
}

// Anything other than a line edit gets an empty text.
QString CDeconvolutionDlg::ToolTipText(const QWidget* tool) const {
  const auto* edit = qobject_cast<const QLineEdit*>(tool);
  return edit == nullptr ? QString() : edit->text().left(kTipCharacters);
}

// Brings the window in line with the current run; it starts no job. It runs on construction and on
// each DeconvolutionScreenUpdate. The folder field is set back to defaultOutputDirectory,
// replacing a folder typed there. Without a run the species rows keep their texts.
void CDeconvolutionDlg::OnDeconvolveDone() {
  if (currentRun)
    if (const CellScanData2* run = currentRun()) SpeciesRowsFill(*run);
  filling_ = true;
  directory_->setText(QString::fromStdString(defaultOutputDirectory));
  filling_ = false;
  // Read after the fields are filled, so shown_ holds the inputs as the window now presents them.
  shown_ = InputsRead();
  DoneShow(false);
}

void CDeconvolutionDlg::SpeciesRowsFill(const CellScanData2& run) {
  // Set while the rows are filled, so that output names coming from the run raise no warning
  // boxes.
  filling_ = true;
  // The run's count is held to 0..kRows, so a wrong count cannot index past the window's rows. A
  // run with 2 species fills the first two rows.
  const int n = std::clamp(run.nDeconvSpecies, 0, kRows);
  for (int i = 0; i < n; ++i) {
    const DeconvSpecies& species = run.deconvSpecies[i];
    names_[i]->setText(FieldText(species.name, sizeof species.name));
    paths_[i]->setText(FieldText(species.extCoeffPath, sizeof species.extCoeffPath));
    outputs_[i]->setText(FieldText(species.outputFileName, sizeof species.outputFileName));
  }
  filling_ = false;
}

// Runs at each change of a row's field. Only an output name is checked, and only when the user
// changed it. The "Done" note goes on every change, because it would otherwise stand beside inputs
// that did not produce the files.
void CDeconvolutionDlg::OnFieldChange(QLineEdit* field) {
  if (!filling_ && std::find(outputs_.begin(), outputs_.end(), field) != outputs_.end()) {
    const std::string warning = DeconvolutionOutputNameWarning(field->text().toStdString());
    if (!warning.empty()) CoreMessageShow(PromptIcon::Warning, warning);
  }
  DoneShow(false);
}

void CDeconvolutionDlg::DoneShow(bool shown) {
  done_->setVisible(shown);
  hint_->setVisible(shown);
}

// Locks the window while a job runs, so that the rows still show what the job was started with
// when OutputRunsWrite reads them into shown_. The browse buttons have no members of their own and
// are found as children.
void CDeconvolutionDlg::ControlsEnable(bool enabled) {
  deconvolve_->setEnabled(enabled);
  debug_->setEnabled(enabled);
  directory_->setEnabled(enabled);
  for (QPushButton* button : findChildren<QPushButton*>()) button->setEnabled(enabled);
  for (int i = 0; i < kRows; ++i)
    for (QLineEdit* field : {names_[i], paths_[i], outputs_[i]}) field->setEnabled(enabled);
}

// Reads the fields as they stand, without checking them.
DeconvolutionInputs CDeconvolutionDlg::InputsRead() const {
  DeconvolutionInputs inputs;
  inputs.outputDirectory = directory_->text().toStdString();
  // Rows in use, in order: a blank row between them is passed over.
  for (int i = 0; i < kRows; ++i) {
    DeconvolutionSpeciesRow row{names_[i]->text().toStdString(), paths_[i]->text().toStdString(),
                                outputs_[i]->text().toStdString()};
    // One filled field of the three is enough for a row to count. With rows 1 and 3 in use the
    // result has two species, at positions 0 and 1.
    if (!row.name.empty() || !row.extCoeffPath.empty() || !row.outputFileName.empty())
      inputs.species.push_back(std::move(row));
  }
  return inputs;
}

// Starts a job from the window's fields and returns true only once the worker has it. The order
// matters: the inputs are checked before the gate is asked for, and the controls are locked only
// after both have agreed, so a refusal leaves the window usable.
bool CDeconvolutionDlg::OnDeconvolve() {
  DoneShow(false);
  if (worker_.running()) return false;
  DeconvolutionWindowState state;
  // currentRun may be unset or return null; DeconvolutionJobPrepare receives the null run and
  // decides.
  state.run = currentRun ? currentRun() : nullptr;
  // All the rows are handed over, blank ones included, unlike in InputsRead.
  for (int i = 0; i < kRows; ++i)
    state.rows.push_back({names_[i]->text().toStdString(), paths_[i]->text().toStdString(),
                          outputs_[i]->text().toStdString()});
  state.outputDirectory = directory_->text().toStdString();
  state.defaultOutputDirectory = defaultOutputDirectory;
  state.debug = debug_->isChecked();
  state.detail = thePreferences.debugOutputFiles[1];
  state.userDataDirectory = thePreferences.defPathData;
  auto job = std::make_shared<DeconvolutionJob>();
  // Fills the job from the window's state; a text in return is the reason for refusing, and
  // nothing has been locked by then.
  const std::string refused = DeconvolutionJobPrepare(state, *job);
  if (!refused.empty()) {
    CoreMessageShow(PromptIcon::Warning, refused);
    return false;
  }
  // The core's tables are process-wide: a worker left running by a closed
  // screen still writes them, so no new set-up may touch them meanwhile.
  std::string busy;
  JobGateHold hold = JobGate::begin("The deconvolution", kDeconvolutionJob, busy);
  if (!hold) {
    CoreMessageShow(PromptIcon::Warning, busy);
    return false;
  }
  // Kept here as well as given to the worker: OutputRunsWrite needs the job's species, folder and
  // run after the calculation.
  job_ = job;
  // Removes the green that OutputRunsWrite gave the bar while writing the files of an earlier job.
  progress_->setStyleSheet(QString());
  progress_->setRange(0, job->run->ScanCount());
  progress_->setValue(0);
  progress_->show();
  ControlsEnable(false);
  try {
    // The gate's hold moves to the worker along with the job, so it is not released when this
    // method returns.
    worker_.start(std::move(job), std::move(hold));
  } catch (const std::exception& error) {
    // The wait cursor is not set yet, so only the bar and the controls are put back here, unlike
    // in the onFailed handler.
    progress_->hide();
    ControlsEnable(true);
    CoreMessageShow(PromptIcon::Error, std::string("The deconvolution could not be started: ") + error.what());
    return false;
  }
  // Set only after a successful start, so that it is matched by one restore: in OutputRunsWrite,
  // in the onFailed handler or in the destructor.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  return true;
}

// Takes over when the worker is done: it shows the job's notes, ends there on a failure, and
// otherwise writes one file per species. The controls stay locked until the writing is over.
void CDeconvolutionDlg::OutputRunsWrite(DeconvolutionOutcome outcome) {
  QApplication::restoreOverrideCursor();
  if (!outcome.notes.empty()) CoreMessageShow(PromptIcon::Warning, outcome.notes);
  if (!outcome.failure.empty()) {
    progress_->hide();
    ControlsEnable(true);
    CoreMessageShow(PromptIcon::Error, outcome.failure);
    return;
  }
  // The bar counted scans until now; from here it counts species files, in green. With 3 species
  // it runs from 0 to 3.
  const int count = static_cast<int>(job_->species.size());
  progress_->setRange(0, count);
  progress_->setStyleSheet("QProgressBar::chunk { background: rgb(128, 255, 128); }");
  // What the species' files have in common: compression, write settings and description.
  CellDataWriteRequest base;
  base.compress = thePreferences.compressRunFiles;
  base.settings = CellDataWriteSettingsFromPreferences(thePreferences);
  // Each species' run keeps the description of the run it was split from.
  const CellTitle& title = job_->run->title;
  base.description = std::string(title.descr, strnlen(title.descr, sizeof title.descr));
  std::string error;
  const bool written = DeconvolutionOutputsWrite(*job_, base, [this](int i) { progress_->setValue(i); }, error);
  writtenRuns_.clear();
  // The list is taken from the files found in the folder and not from `written`, so when the
  // writing stops partway the species files that are there are still listed.
  for (const DeconvolutionSpecies& species : job_->species) {
    const std::filesystem::path path = std::filesystem::path(job_->outputDirectory) / species.outputFileName;
    // With an error code the check does not throw; a path that cannot be examined is left out of
    // the list.
    std::error_code code;
    if (std::filesystem::is_regular_file(path, code)) writtenRuns_.push_back(path.string());
  }
  progress_->setValue(count);
  progress_->hide();
  ControlsEnable(true);
  if (!written) CoreMessageShow(PromptIcon::Error, error);
  const std::string unsolved = DeconvolutionUnsolvedText(outcome);
  if (!unsolved.empty()) CoreMessageShow(PromptIcon::Warning, unsolved);
  // The rows did their work (they were locked while it ran): the runs
  // written hold what the user typed.
  if (written) shown_ = InputsRead();
  // "Done" appears only when the writing succeeded; the warning about unsolved scans does not hold
  // it back.
  DoneShow(written);
  // The preprocessor lists the folder again, so new runs can be chosen there.
  if (owner_ != nullptr) PostPrivateMessage(owner_, kPreprocessorDeconvolutionDone);
}

// Creates the screen the first time a multi-wavelength run is current and stores it in the
// caller's pointer; later calls reuse it. For any other run an existing screen is refreshed and
// hidden, not deleted.
void DeconvolutionScreenUpdate(CDeconvolutionDlg*& screen, QWidget& owner, PreprocessorEngine& engine,
                               const std::string& directory) {
  const CellScanData2* run = engine.CurrentRun();
  const bool multi = run != nullptr && run->IsMultiWavelength();
  if (screen == nullptr) {
    if (!multi) return;
    screen = new CDeconvolutionDlg(&owner);
    // The run is asked for anew at each use, so the screen follows a change of run. The engine is
    // held by reference and so has to outlive the screen. The cast selects the const CurrentRun().
    screen->currentRun = [&engine] { return static_cast<const PreprocessorEngine&>(engine).CurrentRun(); };
    // Left by Escape or its close, the screen gives the keyboard back to the
    // preprocessor it serves; the window manager would give it to whichever
    // companion was active last.
    QObject::connect(screen, &QDialog::rejected, &owner, [&owner] { owner.activateWindow(); });
    engine.DeconvolutionPanelSet(screen);
    // The size has to be settled before the placement below, which works from the screen's width
    // and height.
    screen->adjustSize();
    const QScreen* display = owner.screen();
    const QRect work = display != nullptr ? display->availableGeometry() : owner.frameGeometry();
    const QRect all = display != nullptr ? display->virtualGeometry() : owner.frameGeometry();
    // Only a newly created screen is placed; on later calls it stays where the user has moved it.
    const CompanionPlace place = PlaceUnderPanel(PixelRectOf(all), PixelRectOf(work), PixelRectOf(owner.frameGeometry()),
                                                 owner.isMaximized(), screen->width(), screen->height(), 0);
    if (place.ownerMoved) owner.move(place.ownerX, place.ownerY);
    screen->move(place.x, place.y);
  }
  // Set before OnDeconvolveDone, which copies it into the folder field.
  screen->defaultOutputDirectory = directory;
  screen->OnDeconvolveDone();
  screen->setVisible(multi);
}

}  // namespace brunvel
