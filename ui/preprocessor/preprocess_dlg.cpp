// The preprocessor screen over its engine.
#include "ui/preprocessor/preprocess_dlg.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <filesystem>

#include "core/data/services/log_services.h"
#include "core/data/services/prompt_services.h"
#include "platform/app_profile.h"
#include "ui/controls/combo_box_file.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/framework/private_message.h"
#include "ui/framework/prompt_service.h"
#include "ui/framework/system_sound.h"
#include "ui/preprocessor/cell_filename_dlg.h"
#include "ui/preprocessor/wavelength_select_dlg.h"

namespace brunvel {

namespace {

// The loader's code of a read error other than a premature end.
constexpr int kCellDataReadOtherError = 5;

// Commands of menu 131.
constexpr int kCommandOpenCellData = 32800;
constexpr int kCommandOpenCentrifuge = 32801;
constexpr int kCommandSave = 32802;
constexpr int kCommandSaveAs = 32803;
constexpr int kCommandExit = 32804;

constexpr COLORREF kScanColour = 0x00C00000;

QString Number(int id) { return QString::number(id); }

QPushButton* Button(QWidget* parent, int id, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(Number(id));
  return button;
}

}  // namespace

CPreprocessDlg::CPreprocessDlg(PreprocessorSettings settings, AppProfile* profile, QWidget* parent)
    : QDialog(parent),
      engine_(std::move(settings), profile, this),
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
  engine_.ProfileRead();
  fields_.cellDataFolder = engine_.cellDataBrowseDir;
  fields_.scanFileFolder = engine_.centDataBrowseDir;
}

CPreprocessDlg::~CPreprocessDlg() = default;

void CPreprocessDlg::Build() {
  setWindowTitle("Preprocess centrifuge data     Brunvel");
  auto* menuBar = new QMenuBar(this);
  menuBar->setObjectName("131");
  QMenu* file = menuBar->addMenu("&File");
  const auto addCommand = [&](int id, const QString& text, auto handler) {
    QAction* action = file->addAction(text);
    action->setData(id);
    action->setObjectName(Number(id));
    connect(action, &QAction::triggered, this, handler);
  };
  addCommand(kCommandOpenCellData, "Open cell data...", [this] { CellDataFileBrowse(*this); });
  addCommand(kCommandOpenCentrifuge, "Open centrifuge data...", [this] { ScanFilesBrowse(*this); });
  addCommand(kCommandSave, "Save cell data", [this] { OnWriteAdjusted(); });
  addCommand(kCommandSaveAs, "Save cell data as...", [this] { OnSaveAs(); });
  addCommand(kCommandExit, "Exit", [this] { reject(); });

  experiments_ = new CComboBoxFile(this);
  experiments_->setObjectName("1408");
  experiments_->hide();
  cellData_ = new CComboBoxFile(this);
  cellData_->setObjectName("1003");
  centrifuge_ = new CComboBoxFile(this);
  centrifuge_->setObjectName("1021");
  centrifuge_->view()->setMinimumWidth(200);
  description_ = new QLineEdit(this);
  description_->setObjectName("1002");
  velocity_ = new QRadioButton("Sedimentation velocity", this);
  velocity_->setObjectName("3126");
  equilibrium_ = new QRadioButton("Equilibrium", this);
  equilibrium_->setObjectName("3316");
  progress_ = new QProgressBar(this);
  progress_->setObjectName("1219");
  progress_->hide();
  progressCaption_ = new QLabel(this);
  progressCaption_->setObjectName("1221");
  progressCaption_->hide();
  plot_ = new CPlotWindow(this);
  plot_->setObjectName("1020");
  plot_->setMinimumSize(600, 400);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("Cell data", this), 0, 0);
  grid->addWidget(cellData_, 0, 1);
  QPushButton* browseCell = Button(this, 1216, "Browse");
  grid->addWidget(browseCell, 0, 2);
  grid->addWidget(new QLabel("Centrifuge", this), 1, 0);
  grid->addWidget(centrifuge_, 1, 1);
  QPushButton* browseScans = Button(this, 1217, "Browse");
  grid->addWidget(browseScans, 1, 2);
  grid->addWidget(new QLabel("Data file description", this), 2, 0);
  grid->addWidget(description_, 2, 1, 1, 2);
  auto* types = new QHBoxLayout;
  types->addWidget(velocity_);
  types->addWidget(equilibrium_);
  QPushButton* write = Button(this, 1035, "Write adjusted data file...");
  types->addWidget(write);
  auto* limits = new QHBoxLayout;
  static const char* kLimitNames[4] = {"x min", "x max", "y min", "y max"};
  for (int i = 0; i < 4; ++i) {
    limits_[i] = new QLineEdit(this);
    limits_[i]->setObjectName(Number(2936 + i));
    limits->addWidget(new QLabel(kLimitNames[i], this));
    limits->addWidget(limits_[i]);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menuBar);
  layout->addLayout(grid);
  layout->addLayout(types);
  layout->addWidget(plot_, 1);
  layout->addLayout(limits);
  layout->addWidget(progressCaption_);
  layout->addWidget(progress_);
  layout->addWidget(buttons);

  connect(browseCell, &QPushButton::clicked, this, [this] { CellDataFileBrowse(*this); });
  connect(browseScans, &QPushButton::clicked, this, [this] { ScanFilesBrowse(*this); });
  connect(cellData_, &QComboBox::activated, this, [this] { CellDataReadStart(); });
  connect(centrifuge_, &QComboBox::activated, this, [this] { OnCentDataSelected(); });
  connect(velocity_, &QRadioButton::clicked, this, [this] { OnRunType(false); });
  connect(equilibrium_, &QRadioButton::clicked, this, [this] { OnRunType(true); });
  connect(write, &QPushButton::clicked, this, [this] { OnWriteAdjusted(); });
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

// PreprocessorView

void CPreprocessDlg::DescriptionSet(const std::string& text) { description_->setText(QString::fromStdString(text)); }

void CPreprocessDlg::ValuesTake() {
  engine_.description = description_->text().toStdString();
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
  CCellFilenameDlg dialog("cell", prefix, suffix, "abr", directory, compress, this);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return CellFileNameChoice{dialog.directory, dialog.fileName, dialog.suffix, dialog.compress};
}

void CPreprocessDlg::RunShow() {
  const CellScanData2* run = engine_.CurrentRun();
  description_->setText(QString::fromStdString(engine_.description));
  const bool chosen = engine_.runTypeChosen && run != nullptr;
  velocity_->setAutoExclusive(false);
  equilibrium_->setAutoExclusive(false);
  velocity_->setChecked(chosen && (run->cellInfo.flags & kCellEquilibrium) == 0);
  equilibrium_->setChecked(chosen && (run->cellInfo.flags & kCellEquilibrium) != 0);
  velocity_->setAutoExclusive(true);
  equilibrium_->setAutoExclusive(true);
  ScanPlotStart();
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
  const int index = centrifuge_->currentIndex();
  const int result = engine_.CentDataSelect(centrifuge_->ItemRecord(index), centrifuge_->currentText().toStdString(),
                                            index);
  if (result == 0) cellData_->setCurrentIndex(-1);
}

void CPreprocessDlg::CellDataReadStart() {
  if (reader_.running()) return;  // one read at a time
  const int index = cellData_->currentIndex();
  std::unique_ptr<CellDataReadRequest> request =
      engine_.CellDataReadBegin(cellData_->ItemRecord(index), cellData_->currentText().toStdString());
  if (request == nullptr) return;
  centrifuge_->setCurrentIndex(-1);
  failedRead_.path = request->path;
  failedRead_.previousSet = request->previousSet;
  reader_.start(std::shared_ptr<CellDataReadRequest>(std::move(request)));
}

void CPreprocessDlg::CellDataReadDone(std::unique_ptr<CellDataReadRequest> request) {
  engine_.CellDataReadComplete(std::move(request));
}

bool CPreprocessDlg::event(QEvent* event) {
  auto* message = dynamic_cast<PrivateMessageEvent*>(event);
  if (message == nullptr) return QDialog::event(event);
  if (message->message() == kPreprocessorNextScan) {
    ScanPlotOne();
    return true;
  }
  return QDialog::event(event);
}

// Run type, store and ending

void CPreprocessDlg::OnRunType(bool equilibrium) {
  if (engine_.CurrentRun() == nullptr) {
    SystemSoundPlay(SystemSound::Beep);
    velocity_->setAutoExclusive(false);
    equilibrium_->setAutoExclusive(false);
    velocity_->setChecked(false);
    equilibrium_->setChecked(false);
    velocity_->setAutoExclusive(true);
    equilibrium_->setAutoExclusive(true);
    return;
  }
  engine_.RunTypeSet(equilibrium);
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
}

void CPreprocessDlg::OnSaveAs() {
  if (engine_.CurrentRun() == nullptr) return;
  FileDialogRequest request;
  request.kind = FileDialogKind::Save;
  request.caption = "Save cell data as";
  request.directory = engine_.currentSet.directory;
  request.fileName = "*.abr";
  request.filter = "Cell data files (*.abr);;All files (*)";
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
  if (!engine_.ChangesStoreAsk("before exiting")) {
    engine_.changes &= ~static_cast<uint32_t>(kChangeDeconvolution);
    return;
  }
  QDialog::reject();
}

// Plotting: one scan per posted message, so long runs never block the screen.

void CPreprocessDlg::ScanPlotStart() {
  plot_->DataClear(false);
  scansPlotted_ = 0;
  nextScan_ = -1;
  const CellScanData2* run = engine_.CurrentRun();
  if (run == nullptr) return;
  PlotRanges ranges = engine_.plotRanges;
  if (ranges.xMin > ranges.xMax) ranges = engine_.PlotRangesCompute();
  // A zero-width or zero-height range is widened.
  if (!(ranges.xMin < ranges.xMax)) ranges.xMin -= 0.1f, ranges.xMax += 0.1f;
  if (!(ranges.yMin < ranges.yMax)) ranges.yMin -= 0.1f, ranges.yMax += 0.1f;
  engine_.plotRanges = ranges;
  engine_.editedLimits = ranges;
  const float values[4] = {ranges.xMin, ranges.xMax, ranges.yMin, ranges.yMax};
  for (int i = 0; i < 4; ++i) limits_[i]->setText(QString::number(static_cast<double>(values[i]), 'g', 6));
  plot_->Attach(this, 1020, 33028, 33027, 0);
  plot_->ColoursSet(0xFFFFFF, 0x808080, 0, 0xFFFFFF);
  plot_->InvalidateCtrl();
  plot_->RangeSet({ranges.xMin, ranges.xMax, 0, 0, ranges.yMin, ranges.yMax});
  plot_->ScaleCompute(0, 0);
  plot_->XAxisDraw(1, 1, 0, 0);
  plot_->YAxisDraw(1, 1, 0, 3);
  nextScan_ = run->NextSelectedScan(0);
  if (nextScan_ < 0) {
    for (int s = 0; s < run->ScanCount() && s < CellInfo::kScansToPlotBits; ++s) {
      if (run->cellInfo.scansToPlot[s / 32] & (1u << (s % 32))) {
        nextScan_ = s;
        break;
      }
    }
  }
  if (nextScan_ >= 0) PostPrivateMessage(this, kPreprocessorNextScan);
}

void CPreprocessDlg::ScanPlotOne() {
  const CellScanData2* run = engine_.CurrentRun();
  if (run == nullptr || nextScan_ < 0 || nextScan_ >= run->ScanCount()) return;
  const int s = nextScan_;
  for (size_t j = 0; j < run->wavelengthsToPlot.size(); ++j) {
    if (!run->wavelengthsToPlot[j]) continue;
    std::vector<ScanPoint> points;
    std::vector<int32_t> indices;
    int marks = 0;
    const int n = run->ScanPointsGet(s, static_cast<int>(j), true, true, true, points, indices, marks);
    std::vector<double> x, y;
    for (int i = 0; i < n; ++i) {
      x.push_back(points[static_cast<size_t>(i)].radius);
      y.push_back(points[static_cast<size_t>(i)].signal);
    }
    plot_->DataPlot(static_cast<int>(x.size()), x.data(), y.data(), nullptr, nullptr, kScanColour, 1, 1, 1, s,
                    static_cast<int>(j), false);
  }
  ++scansPlotted_;
  plot_->update();
  nextScan_ = -1;
  for (int t = s + 1; t < run->ScanCount() && t < CellInfo::kScansToPlotBits; ++t) {
    if (run->cellInfo.scansToPlot[t / 32] & (1u << (t % 32))) {
      nextScan_ = t;
      break;
    }
  }
  if (nextScan_ >= 0) PostPrivateMessage(this, kPreprocessorNextScan);
}

}  // namespace brunvel
