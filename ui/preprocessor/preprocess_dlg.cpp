// The preprocessor screen over its engine: its controls, its data lists, the
// reads it starts, the store and the ending.
#include "ui/preprocessor/preprocess_dlg.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "config/experiment_folder_names.h"
#include "config/preference_set.h"
#include "core/data/services/log_services.h"
#include "core/data/services/prompt_services.h"
#include "files/experiment_database.h"
#include "platform/app_profile.h"
#include "screens/dcdt/dcdt_paths.h"
#include "screens/preprocessor/experiment_file_lists.h"
#include "ui/controls/combo_box_file.h"
#include "ui/controls/keyboard_list.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/files/experiment_conditions_dialog.h"
#include "ui/files/run_file_pickers.h"
#include "ui/framework/flow_layout.h"
#include "ui/framework/hide_on_next_input.h"
#include "ui/framework/private_message.h"
#include "ui/framework/prompt_service.h"
#include "ui/framework/system_sound.h"
#include "ui/preprocessor/cell_filename_dlg.h"
#include "ui/preprocessor/centrifuge_set_delegate.h"
#include "ui/preprocessor/deconvolution_dlg.h"
#include "ui/preprocessor/wavelength_select_dlg.h"
#include "ui/shell/main_menu_icons.h"
#include "util/program_constants.h"
#include "util/program_texts.h"

namespace brunvel {

namespace {

// The loader's code of a read error other than a premature end.
constexpr int kCellDataReadOtherError = 5;

// Commands of the File menu of menu 131.
constexpr int kCommandOpenCentrifuge = 32800;
constexpr int kCommandOpenCellData = 32801;
constexpr int kCommandSave = 32802;
constexpr int kCommandSaveAs = 32803;
constexpr int kCommandExit = 32804;

QString Number(int id) { return QString::number(id); }

QPushButton* Button(QWidget* parent, int id, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(Number(id));
  return button;
}

void RadioClear(QRadioButton* a, QRadioButton* b) {
  a->setAutoExclusive(false);
  b->setAutoExclusive(false);
  a->setChecked(false);
  b->setChecked(false);
  a->setAutoExclusive(true);
  b->setAutoExclusive(true);
}

}  // namespace

PreprocessDlgSettings PreprocessDlgSettingsFromPreferences(const PreferenceSet& preferences) {
  PreprocessDlgSettings settings;
  settings.userDataDir = preferences.actualPathData.empty() ? preferences.defPathData : preferences.actualPathData;
  settings.helpFolder = preferences.helpFilePath;
  settings.developerMode = preferences.developerMode;
  settings.exptTreeDisable = preferences.exptTreeDisable;
  settings.showScanSummary = preferences.showScanSummary;
  settings.showAppEqWindow = preferences.showAppEqWindow;
  settings.showAxisX = preferences.showAxisX;
  settings.showAxisY = preferences.showAxisY;
  settings.showNumberOfScans = preferences.showNumberOfScans;
  settings.showScaleX = preferences.showScaleX;
  settings.showScaleY = preferences.showScaleY;
  settings.pointSize = preferences.preprocPlotPointSize;
  settings.preprocessorInstructions = preferences.preprocessorInstructions;
  settings.stepsInPreprocessor = preferences.stepsInPreprocessor;
  settings.showAttentionBoxes = preferences.showAttentionBoxes;
  for (size_t i = 0; i < 10; ++i) {
    settings.legendBackgrounds[i] = static_cast<COLORREF>(preferences.plotOptions.wavelengthColours[i]);
    settings.legendTexts[i] = static_cast<COLORREF>(preferences.plotOptions.legendTextColours[i]);
  }
  settings.cellDataFilter = RunFileFilter(2, preferences.abrFileNamePattern);
  settings.scanFileFilter = RunFileFilter(1, preferences.scanFileNamePattern);
  settings.folderFilter = RunFileFilter(4, preferences.validNamePattern);
  settings.modelFolder = preferences.actPathModel;
  settings.scanSelectChoice = preferences.scanSelectChoice;
  settings.rescaleAfterScanSelect = preferences.rescaleAfterScanSelect;
  settings.displayScale = preferences.displayScale > 0 ? preferences.displayScale : 1.0;
  return settings;
}

CPreprocessDlg::CPreprocessDlg(PreprocessorSettings settings, AppProfile* profile, QWidget* parent,
                               PreprocessDlgSettings screen)
    : QDialog(parent),
      engine_(std::move(settings), profile, this),
      screen_(std::move(screen)),
      reader_([](const std::shared_ptr<CellDataReadRequest>& request, ProgressReporter<std::pair<int64_t, int64_t>>& progress,
                 std::stop_token) {
        request->progress = [&progress](int64_t position, int64_t range) { progress.report({position, range}); };
        PreprocessorEngine::CellDataReadRun(*request);
        request->progress = {};
        return std::make_unique<CellDataReadRequest>(std::move(*request));
      }) {
  reader_.onProgress([this](const std::pair<int64_t, int64_t>& step) {
    if (step.second <= 0) return;
    progress_->setRange(0, 1000);
    progress_->setValue(static_cast<int>(1000 * step.first / step.second));
  });
  reader_.onDone([this](std::unique_ptr<CellDataReadRequest> request) { CellDataReadDone(std::move(request)); });
  // A read that failed by an exception ends as the loader's read error: its
  // message, and the previous run and set kept.
  reader_.onFailed([this](const std::string& failure) {
    CoreTrace("Cell data file read failed: " + failure);
    auto request = std::make_unique<CellDataReadRequest>();
    request->path = failedRead_.path;
    request->previousSet = failedRead_.previousSet;
    request->result = kCellDataReadOtherError;
    CellDataReadDone(std::move(request));
  });
  Build();
  CommandsBuild();
  ScanCommandsBuild();
  PlacementBuild();
  CompanionsBuild();
  engine_.ProfileRead();
  PlotSetup();
}

// The pickers open in the folders the user last read from, in this session
// or an earlier one: the engine records them at each read.
DataFilesFields& CPreprocessDlg::DataFilesFieldsGet() {
  fields_.cellDataFolder = engine_.cellDataBrowseDir;
  fields_.scanFileFolder = engine_.centDataBrowseDir;
  return fields_;
}

CPreprocessDlg::~CPreprocessDlg() {
  // A placement box left with the focus finishes its editing as the window
  // takes the focus away, after this screen's own part is gone: what it
  // tells then must not reach the screen.
  for (QLineEdit* edit : placementEdits_)
    if (edit != nullptr) disconnect(edit, nullptr, this, nullptr);
}

void CPreprocessDlg::Build() {
  setWindowTitle(QString::fromStdString("Preprocess centrifuge data     Brunvel " + DateStampText()));
  setWindowIcon(ProgramIcon());
  auto* menuBar = new QMenuBar(this);
  menuBar->setObjectName("131");
  QMenu* file = menuBar->addMenu("&File");
  const auto addCommand = [&](int id, const QString& text, auto handler) {
    QAction* action = file->addAction(text);
    action->setData(id);
    action->setObjectName(Number(id));
    connect(action, &QAction::triggered, this, handler);
  };
  addCommand(kCommandOpenCentrifuge, "Open centrifuge data...", [this] { ScanFilesBrowse(*this); });
  addCommand(kCommandOpenCellData, "Open cell data...", [this] { CellDataFileBrowse(*this); });
  addCommand(kCommandSave, "Save cell data", [this] { OnWriteAdjusted(); });
  addCommand(kCommandSaveAs, "Save cell data as...", [this] { OnSaveAs(); });
  addCommand(kCommandExit, "Exit", [this] { reject(); });
  viewMenu_ = ViewMenuBuild(menuBar->addMenu("&View"));

  experiments_ = new CComboBoxFile(this);
  experiments_->setObjectName(QString::number(kExperimentFolderCombo));
  experiments_->hide();
  experimentName_ = new QLineEdit(this);
  experimentName_->setObjectName(QString::number(kExperimentEdit));
  experimentName_->setReadOnly(true);
  QPalette yellow = experimentName_->palette();
  yellow.setColor(QPalette::Base, QColor(255, 255, 192));
  experimentName_->setPalette(yellow);
  if (screen_.exptTreeDisable) experimentName_->setText("Experiment tree disabled");
  cellData_ = new CComboBoxFile(this);
  cellData_->setObjectName(QString::number(kCellDataCombo));
  centrifuge_ = new CentrifugeSetCombo(this);
  centrifuge_->setObjectName(QString::number(kCentrifugeCombo));
  centrifuge_->view()->setMinimumWidth(200);
  description_ = new QLineEdit(this);
  description_->setObjectName(QString::number(kDescriptionEdit));
  velocity_ = new QRadioButton("Sedimentation velocity", this);
  velocity_->setObjectName(QString::number(kVelocityRadio));
  equilibrium_ = new QRadioButton("Equilibrium", this);
  equilibrium_->setObjectName(QString::number(kEquilibriumRadio));
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QString::number(kProgressBar));
  progress_->hide();
  progressCaption_ = new QLabel(this);
  progressCaption_->setObjectName(QString::number(kProgressCaption));
  QPalette green = progressCaption_->palette();
  green.setColor(QPalette::Window, QColor(224, 255, 224));
  progressCaption_->setPalette(green);
  progressCaption_->setAutoFillBackground(true);
  progressCaption_->hide();
  plot_ = new CPlotWindow(this);
  plot_->setObjectName(QString::number(kPlot));
  // The plot keeps a third of the screen's height at least: with the rows
  // that place on it that is what a small screen can show together. Its
  // least width leaves room beside it for the companions' column on a screen
  // 960 wide (1920 at twice the scale).
  const QScreen* display = screen();
  plot_->setMinimumSize(560, display != nullptr ? display->availableGeometry().height() / 3 + 8 : 400);

  // The header is compact, so that a laptop screen keeps its height for the
  // plot and the rows that place on it: the experiment beside the run's
  // description, the cell data file beside the scan files.
  auto* grid = new QGridLayout;
  auto* experimentLabel = new QLabel("Experiment", this);
  experimentLabel->setObjectName(QString::number(kExperimentGroup));
  grid->addWidget(experimentLabel, 0, 0);
  grid->addWidget(experimentName_, 0, 1, 1, 2);
  grid->addWidget(new QLabel("Data file description", this), 0, 4);
  grid->addWidget(description_, 0, 5);
  auto* dataFiles = new QGroupBox("Centrifuge and cell data files", this);
  dataFiles->setObjectName(QString::number(kDataFilesGroup));
  auto* files = new QGridLayout(dataFiles);
  auto* cellLabel = new QLabel("Cell data", this);
  cellLabel->setObjectName(QString::number(kCellDataLabel));
  files->addWidget(cellLabel, 0, 0);
  files->addWidget(cellData_, 0, 1);
  QPushButton* browseCell = Button(this, kCellDataBrowseButton, "Browse");
  files->addWidget(browseCell, 0, 2);
  auto* scanLabel = new QLabel("Centrifuge", this);
  scanLabel->setObjectName(QString::number(kCentrifugeLabel));
  files->addWidget(scanLabel, 0, 3);
  files->addWidget(centrifuge_, 0, 4);
  QPushButton* browseScans = Button(this, kCentrifugeBrowseButton, "Browse");
  files->addWidget(browseScans, 0, 5);
  files->setColumnStretch(1, 1);
  files->setColumnStretch(4, 1);
  grid->addWidget(dataFiles, 1, 0, 1, 6);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(5, 1);
  // The run's type, the choice of its scans and the writing of its files
  // share one row (it wraps on a narrow screen).
  auto* types = new FlowLayout;
  types->setObjectName("types");
  auto* runTypeLabel = new QLabel("Type of run", this);
  runTypeLabel->setObjectName(QString::number(kRunTypeGroup));
  types->addTogether({runTypeLabel, velocity_, equilibrium_});
  writeButton_ = Button(this, kWriteButton, "Write adjusted data file...");
  auto* limits = new QHBoxLayout;
  limits->setObjectName("limits");
  static const char* kLimitNames[4] = {"x min", "x max", "y min", "y max"};
  for (int i = 0; i < 4; ++i) {
    limits_[i] = new QLineEdit(this);
    limits_[i]->setObjectName(Number(kPlotLimitFirst + i));
    limits->addWidget(new QLabel(kLimitNames[i], this));
    limits->addWidget(limits_[i]);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menuBar);
  layout->addLayout(grid);
  layout->addLayout(types);
  auto* plotRow = new QHBoxLayout;
  plotRow->setObjectName("plotRow");
  plotRow->addWidget(plot_, 1);
  layout->addLayout(plotRow, 1);
  layout->addLayout(limits);
  layout->addWidget(progressCaption_);
  layout->addWidget(progress_);
  layout->addWidget(buttons);

  connect(browseCell, &QPushButton::clicked, this, [this] { CellDataFileBrowse(*this); });
  connect(browseScans, &QPushButton::clicked, this, [this] { ScanFilesBrowse(*this); });
  connect(experiments_, &QComboBox::activated, this, [this] { OnExperimentPicked(); });
  connect(cellData_, &QComboBox::activated, this, [this] { CellDataReadStart(); });
  connect(centrifuge_, &QComboBox::activated, this, [this] { OnCentDataSelected(); });
  connect(velocity_, &QRadioButton::clicked, this, [this] { OnRunType(false); });
  connect(equilibrium_, &QRadioButton::clicked, this, [this] { OnRunType(true); });
  connect(writeButton_, &QPushButton::clicked, this, [this] { OnWriteAdjusted(); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CPreprocessDlg::CellFilePreset(const CFileInfo& file) {
  auto record = std::make_shared<CFileInfo>(file);
  record->TypeSet(kSourceRun);
  cellData_->ComboItemAdd(file.baseName + "." + file.extension, record);
  cellData_->setCurrentIndex(0);
  CellDataReadStart();
}

void CPreprocessDlg::ExperimentFolderShow(const std::string& folder) {
  const std::string relative = PathInsideFolder(folder, screen_.userDataDir).value_or("");
  RunFileChoice experiments;
  if (ExperimentFolderNamesList(screen_.userDataDir, screen_.folderFilter, screen_.modelFolder, experiments.entries) == 0)
    experiments.entries = {{NoFilesFoundText, nullptr}};
  for (size_t i = 0; i < experiments.entries.size(); ++i)
    if (experiments.entries[i].text == relative) experiments.selected = static_cast<int>(i);
  ExperimentListSet(experiments);
  engine_.experimentFolder = folder;
  ExperimentFilesList(folder);
  experimentName_->setText(QString::fromStdString(relative));
}

std::string CPreprocessDlg::LastDataFolder() const {
  const std::string folder = StartingDataFolder(screen_.userDataDir, engine_.experimentName, engine_.lastCellData,
                                                engine_.centDataBrowseDir);
  std::error_code error;
  return !folder.empty() && std::filesystem::is_directory(folder, error) ? folder : std::string();
}

void CPreprocessDlg::StartingListsFill() {
  if (const std::string folder = LastDataFolder(); !folder.empty()) ExperimentFolderShow(folder);
}

void CPreprocessDlg::LastDataReload() {
  // The lists of the folder the last data came from: the experiment's, or the
  // folder of scan files browsed to outside it, whose list the set's index
  // was taken in. The experiment's lists would not hold that set.
  const std::string folder = LastDataFolder();
  ExperimentFolderShow(!folder.empty() ? folder : screen_.userDataDir + "/" + engine_.experimentName);
  if (!engine_.lastCellData.empty()) {
    cellData_->setCurrentIndex(LastCellDataListed());
    CellDataReadStart();  // nothing selected: the question sound, nothing read
  } else if (engine_.lastCentrifuge >= 0 && engine_.lastCentrifuge < centrifuge_->count()) {
    centrifuge_->setCurrentIndex(engine_.lastCentrifuge);
    engine_.NewDataPrepare(centrifuge_->ItemRecord(engine_.lastCentrifuge), centrifuge_->currentText().toStdString(),
                           false);
  }
}

int CPreprocessDlg::LastCellDataListed() {
  const std::string& path = engine_.lastCellData;
  for (int i = 0; i < cellData_->count(); ++i) {
    if (const CFileInfo* record = cellData_->ItemRecord(i); record != nullptr && record->ScanFilePath(0) == path)
      return i;
  }
  // A file browsed to outside the experiment: its own folder's list names it,
  // or, when its name passes no listing, an entry of its own.
  if (!std::filesystem::is_regular_file(path)) return -1;
  CFileInfo file;
  file.PathSplit(path);
  file.TypeSet(kSourceRun);
  const std::string name = std::filesystem::path(path).filename().string();
  RunFileChoice list;
  CellDataListWithPicked(list, file, name);
  CellDataListSet(list);
  return list.selected;
}

void CPreprocessDlg::ExperimentFilesList(const std::string& folder, const std::vector<std::string>& alsoListed) {
  auto [cellFiles, scanSets] = brunvel::ExperimentFilesList(folder, screen_.cellDataFilter, screen_.scanFileFilter);
  WrittenRunsListAdd(cellFiles, alsoListed);
  cellData_->ListSet(cellFiles);
  cellData_->setCurrentIndex(-1);
  ComboBoxDropWidthFit(*cellData_, *this);
  centrifuge_->ListSet(scanSets);
  centrifuge_->setCurrentIndex(-1);
}

void CPreprocessDlg::OnExperimentPicked() {
  const std::string name = experiments_->currentText().toStdString();
  if (experiments_->ItemRecord(experiments_->currentIndex()) == nullptr && name == NoFilesFoundText) return;
  engine_.ExperimentChoose(name, screen_.userDataDir + "/" + name);
  experimentName_->setText(QString::fromStdString(name));
  ExperimentFilesList(engine_.experimentFolder);
}

// Private messages: the next scan of a running plot, and the deconvolution
// panel's output written.
bool CPreprocessDlg::event(QEvent* event) {
  auto* message = dynamic_cast<PrivateMessageEvent*>(event);
  if (message != nullptr && message->message() == kPreprocessorNextScan) {
    ScanPlotOne();
    return true;
  }
  if (message != nullptr && message->message() == kPreprocessorDeconvolutionDone) {
    // The runs just written are offered also when their folder is not the
    // experiment listed (a run browsed for, or another output folder).
    ExperimentFilesList(engine_.experimentFolder,
                        deconvolution_ != nullptr ? deconvolution_->WrittenRuns() : std::vector<std::string>{});
    return true;
  }
  if (event->type() == QEvent::WindowActivate) CompanionsRaise();
  // Once the modal window that blocks this one is on show.
  if (event->type() == QEvent::WindowBlocked) QTimer::singleShot(0, this, [this] { ModalAboveCompanions(); });
  return QDialog::event(event);
}

// PreprocessorView

void CPreprocessDlg::DescriptionSet(const std::string& text) { description_->setText(QString::fromStdString(text)); }

void CPreprocessDlg::ValuesTake() {
  engine_.description = description_->text().toStdString();
  engine_.plotAxisStyles = std::pair{plot_->xAxisStyle, plot_->yAxisStyle};
  float* limits[4] = {&engine_.editedLimits.xMin, &engine_.editedLimits.xMax, &engine_.editedLimits.yMin,
                      &engine_.editedLimits.yMax};
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    const float value = limits_[i]->text().toFloat(&ok);
    if (ok) *limits[i] = value;
  }
}

void CPreprocessDlg::QuestionSound() { SystemSoundPlay(SystemSound::Question); }

void CPreprocessDlg::ProgressShow(const std::string& caption, int range) {
  if (balloon_ != nullptr) balloon_->hide();
  progressCaption_->setText(QString::fromStdString(caption));
  progress_->setRange(0, std::max(range, 1));
  progress_->setValue(0);
  progressCaption_->show();
  progress_->show();
}

void CPreprocessDlg::ProgressStep() { progress_->setValue(progress_->value() + 1); }

void CPreprocessDlg::ProgressHide() {
  progressCaption_->hide();
  progress_->hide();
}

std::optional<int> CPreprocessDlg::WavelengthChoose(const std::vector<float>& wavelengths,
                                                    const std::vector<int>& counts, int others) {
  ScanWavelengthTally tally;
  tally.count = static_cast<int32_t>(std::min<size_t>(wavelengths.size(), ScanWavelengthTally::kListed));
  for (int i = 0; i < tally.count; ++i) {
    tally.wavelengths[static_cast<size_t>(i)] = wavelengths[static_cast<size_t>(i)];
    tally.scanCounts[static_cast<size_t>(i)] = counts[static_cast<size_t>(i)];
  }
  tally.scanCounts[ScanWavelengthTally::kListed] = others;
  CWavelengthSelectDlg dialog(tally, this);
  if (dialog.exec() != QDialog::Accepted || dialog.choice < 0) return std::nullopt;
  return dialog.choice;
}

std::optional<CellFileNameChoice> CPreprocessDlg::CellFileNameAsk(const std::string& prefix,
                                                                  const std::string& suffix,
                                                                  const std::string& directory, bool compress) {
  CCellFilenameDlg dialog(CCellFilenameDlg::kCompressChoice, "cell", prefix, suffix, "abr", directory, compress, 1,
                          this);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return CellFileNameChoice{dialog.directory, dialog.fileName, dialog.suffix, dialog.compress};
}

bool CPreprocessDlg::ExperimentConditionsEdit(ExperimentInfo& info) {
  CExperimentConditionsDlg dialog(this);
  dialog.info = &info;
  if (dialog.exec() != QDialog::Accepted) return false;
  engine_.ExperimentDatabaseTake(theExperimentDatabase);
  return true;
}

void CPreprocessDlg::RunShow() {
  description_->setText(QString::fromStdString(engine_.description));
  RunTypeRadiosShow();
  SpeedButtonsShow();
  showData_ = true;
  tempToggle_->setText("Temp");
  ScanPlotStart();
  WorkIntoSight();
  const std::string& folder = engine_.currentSet.directory;
  DeconvolutionScreenUpdate(deconvolution_, *this, engine_, folder.empty() ? engine_.experimentFolder : folder);
  // The box names the folder of the run shown, however it was chosen, as it
  // names the folder listed when the screen opens.
  const std::string read = !engine_.lastCellData.empty()
                               ? std::filesystem::path(engine_.lastCellData).parent_path().string()
                               : folder;
  if (!screen_.exptTreeDisable && !read.empty())
    experimentName_->setText(QString::fromStdString(PathInsideFolder(read, screen_.userDataDir).value_or("")));
}

void CPreprocessDlg::RunTypeRadiosShow() {
  const CellScanData2* run = engine_.CurrentRun();
  RadioClear(velocity_, equilibrium_);
  if (engine_.runTypeChosen && run != nullptr)
    ((run->cellInfo.flags & kCellEquilibrium) != 0 ? equilibrium_ : velocity_)->setChecked(true);
}

// DataFilesScreen

void CPreprocessDlg::ExperimentListSet(const RunFileChoice& list) {
  experiments_->ListSet(list.entries);
  experiments_->setCurrentIndex(list.selected);
}

void CPreprocessDlg::CellDataListSet(const RunFileChoice& list) {
  cellData_->ListSet(list.entries);
  cellData_->setCurrentIndex(list.selected);
}

void CPreprocessDlg::ScanSetListSet(const RunFileChoice& list) {
  centrifuge_->ListSet(list.entries);
  centrifuge_->setCurrentIndex(list.selected);
}

void CPreprocessDlg::OnCentDataSelected() {
  if (reader_.running()) return;
  if (balloon_ != nullptr) balloon_->hide();
  const int index = centrifuge_->currentIndex();
  const int result = engine_.CentDataSelect(centrifuge_->ItemRecord(index), centrifuge_->currentText().toStdString(),
                                            index);
  if (result != 0) return;
  cellData_->setCurrentIndex(-1);
  // New scans: their run type comes next, unless they were read as blanks of
  // an equilibrium run, whose type is settled.
  StepControlsShow(engine_.runTypeChosen ? 3 : 2);
}

void CPreprocessDlg::CellDataReadStart() {
  // One read at a time: a file chosen meanwhile waits for this read's end.
  if (reader_.running()) {
    cellDataChosenDuringRead_ = cellData_->currentText();
    return;
  }
  if (balloon_ != nullptr) balloon_->hide();
  const int index = cellData_->currentIndex();
  std::unique_ptr<CellDataReadRequest> request =
      engine_.CellDataReadBegin(cellData_->ItemRecord(index), cellData_->currentText().toStdString());
  if (request == nullptr) return;
  failedRead_.centrifugeIndex = centrifuge_->currentIndex();
  centrifuge_->setCurrentIndex(-1);
  failedRead_.path = request->path;
  failedRead_.previousSet = request->previousSet;
  reader_.start(std::shared_ptr<CellDataReadRequest>(std::move(request)));
}

void CPreprocessDlg::CellDataReadDone(std::unique_ptr<CellDataReadRequest> request) {
  const bool refused = (request->result != 0 && request->result != 7) || request->run == nullptr;
  const QString read = QString::fromStdString(std::filesystem::path(request->path).filename().string());
  const int result = engine_.CellDataReadComplete(std::move(request));
  if (refused) {
    DataListsRestore();
  } else if (result == 0 || result == 7) {
    PlacementMarksShow();
    // A cell data file states its run type and carries its marks: every step
    // is open, and no label asks for what the file already says.
    StepControlsShow(7);
  }
  const QString chosen = std::exchange(cellDataChosenDuringRead_, QString());
  const int index = cellData_->findText(chosen);
  if (chosen.isEmpty() || chosen == read || index < 0) return;
  cellData_->setCurrentIndex(index);
  CellDataReadStart();
}

void CPreprocessDlg::DataListsRestore() {
  // The engine has put back the earlier run's set.
  const CFileInfo& set = engine_.currentSet;
  if (set.sourceKind == kSourceRun) {
    RunFileChoice list;
    RunFilesComboFill(list, set, std::filesystem::path(set.ScanFilePath(0)).filename().string());
    CellDataListSet(list);
    return;
  }
  cellData_->setCurrentIndex(-1);
  if (set.sourceKind != 0) centrifuge_->setCurrentIndex(failedRead_.centrifugeIndex);
}

// Run type, store and ending

void CPreprocessDlg::OnRunType(bool equilibrium) {
  if (engine_.CurrentRun() == nullptr) {
    SystemSoundPlay(SystemSound::Beep);
    RadioClear(velocity_, equilibrium_);
    return;
  }
  // Too many scans for equilibrium: the radios show the type the run kept,
  // or none when none was chosen yet.
  if (!engine_.RunTypeSet(equilibrium)) {
    RunTypeRadiosShow();
    return;
  }
  CorrectionButtonsUpdate();
  StepControlsShow(3);
  CompanionsRefresh();  // the approach to equilibrium opens once the run is one
}

void CPreprocessDlg::OnWriteAdjusted() {
  if (engine_.CurrentRun() == nullptr) return;
  if (!engine_.runTypeChosen) {
    CoreMessageShow(PromptIcon::Warning, "You must choose the type of run (sedimentation velocity/equilibrium)");
    return;
  }
  std::string path;
  if (!engine_.RunFileStore(path, false, engine_.Settings().compressRunFiles)) return;
  // The cell data list shows the file just written, selected.
  CFileInfo folder;
  folder.PathSplit(path);
  RunFileChoice list;
  RunFilesComboFill(list, folder, std::filesystem::path(path).filename().string());
  CellDataListSet(list);
  BalloonShow("Cell data file written", writeButton_);
  // A note of what was done, not guidance: it goes when the user moves on.
  balloonCloser_ = HideOnNextInput(*balloon_);
}

void CPreprocessDlg::BalloonShow(const QString& text, QWidget* anchor) {
  delete balloonCloser_.data();  // guidance stays until its step is done
  if (balloon_ == nullptr) {
    balloon_ = new QLabel(this);
    balloon_->setObjectName("balloon");
    balloon_->setStyleSheet("QLabel { background: #ffffe1; color: black; border: 1px solid black; padding: 6px; }");
  }
  balloon_->setText(text);
  balloon_->adjustSize();
  const QPoint corner = anchor->mapTo(this, QPoint(0, 0));
  balloon_->move(corner.x(), std::max(0, corner.y() - balloon_->height()));
  balloon_->raise();
  balloon_->show();
}

void CPreprocessDlg::OnSaveAs() {
  if (engine_.CurrentRun() == nullptr) return;
  FileDialogRequest request;
  request.kind = FileDialogKind::Save;
  request.caption = "Save cell data as";
  request.directory = engine_.currentSet.directory;
  request.fileName = "*.abr";
  request.filter = FileDialogFilterText("Cell data files (*.abr)|*.abr|All files (*.*)|*.*||");
  request.defaultExtension = "abr";
  const std::optional<std::string> chosen = PromptService::FileDialog(request);
  if (!chosen.has_value()) return;
  const int kind = engine_.currentSet.sourceKind;
  engine_.currentSet.PathSplit(*chosen);
  engine_.currentSet.sourceKind = kind;
  cellData_->ComboItemAdd(std::filesystem::path(*chosen).filename().string());
  cellData_->setCurrentIndex(cellData_->count() - 1);
  OnWriteAdjusted();
}

// Enter acts where the focus is and never reaches the default button, which
// would end the screen with the scans just read unstored: a plot limit
// replots with the limits typed; the other boxes (the experiment shown, the
// description, the read-only fields), the run-type buttons and the lists have
// nothing to do on Enter. The placement boxes and the experiment tree take
// their own Enter; a button with the focus is pressed by it.
void CPreprocessDlg::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!enter || qobject_cast<QPushButton*>(focusWidget()) != nullptr) {
    QDialog::keyPressEvent(event);
    return;
  }
  auto* box = qobject_cast<QLineEdit*>(focusWidget());
  if (box != nullptr && std::find(std::begin(limits_), std::end(limits_), box) != std::end(limits_)) OnPlot();
  event->accept();
}

void CPreprocessDlg::accept() {
  if (reader_.running()) return;
  if (!engine_.ChangesStoreAsk("")) {
    engine_.changes &= ~static_cast<uint32_t>(kChangeDeconvolution);
    return;
  }
  QDialog::accept();
}

void CPreprocessDlg::reject() {
  if (reader_.running()) return;
  // Escape in a placement box leaves the box without finishing it: what was
  // typed there is work too, taken (or refused) before the question.
  for (int b = 0; b < 6; ++b) PlacementTypedTake(static_cast<PlacementBox>(b));
  if (!engine_.ChangesStoreAsk("before exiting")) {
    engine_.changes &= ~static_cast<uint32_t>(kChangeDeconvolution);
    return;
  }
  QDialog::reject();
}

}  // namespace brunvel
