// The Quorbin dialog: controls at their dialog-unit places, the file choice,
// one analysis per request on a worker, its result drawn, and leaving.
#include "ui/analysis/quorbin_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <utility>

#include "config/cell_data_listing.h"
#include "config/experiment_folder_names.h"
#include "config/preference_set.h"
#include "config/run_folder_scan.h"
#include "core/analysis/quorbin_analyze.h"
#include "core/data/services/job_gate.h"
#include "files/experiment_database.h"
#include "files/file_job_settings.h"
#include "platform/app_profile.h"
#include "screens/analysis/quorbin_job_builder.h"
#include "screens/analysis/quorbin_run_source.h"
#include "screens/dcdt/dcdt_paths.h"
#include "screens/preprocessor/preprocessor_engine.h"
#include "ui/analysis/quorbin_drawing_replay.h"
#include "ui/controls/colour_button.h"
#include "ui/controls/combo_box_file.h"
#include "ui/controls/dialog_units.h"
#include "ui/controls/keyboard_list.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/files/run_file_pickers.h"
#include "ui/framework/prompt_service.h"
#include "ui/framework/stretch_area.h"
#include "ui/shell/main_menu.h"
#include "ui/shell/main_workflows.h"
#include "util/program_constants.h"
#include "util/program_texts.h"
#include "util/tracked_files.h"
#include "util/value_text_formats.h"

namespace brunvel {

namespace {

// Where the profile keeps the cell data file analysed last.
constexpr char kQuorbinSection[] = "Quorbin";
constexpr char kQuorbinCellDataKey[] = "CellData";

// The same codes and identifiers go to a plot when it is attached and again when it is resized, so
// both calls must be changed together.
constexpr unsigned kPlotClick = 0x8104;
constexpr unsigned kPlotDragEnd = 0x8103;
constexpr int kPlotIdentifiers[4] = {74, 82, 50, 68};
constexpr const char* kSaveQuestion = "Do you want to save the results of this Quorbin calculation?";

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The id becomes the object name as decimal text, by which the control can be found. The parent
// owns the widget, so nothing here deletes it.
QLineEdit* Edit(QWidget* parent, int id, const QRect& at) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::number(id));
  edit->setGeometry(at);
  return edit;
}

QRadioButton* Radio(QWidget* parent, int id, const char* text, const QRect& at) {
  auto* radio = new QRadioButton(QString::fromUtf8(text), parent);
  radio->setObjectName(QString::number(id));
  radio->setGeometry(at);
  return radio;
}

QPushButton* Button(QWidget* parent, int id, const char* text, const QRect& at) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(QString::number(id));
  button->setGeometry(at);
  return button;
}

}  // namespace

// The worker function gets a finished input and passes on neither the progress reporter nor the
// stop token, so the calculation itself does not see a cancel request. The callbacks are set
// before anything can start the job, and the controls are created before OnInitDialog, which fills
// them.
CQuorbinDlg::CQuorbinDlg(QWidget* parent)
    : QDialog(parent),
      job_([](const QuorbinJobInput& input, ProgressReporter<int>&, std::stop_token) { return QuorbinJobRun(input); }) {
  setModal(true);
  // Whichever way an analysis ends, its handler goes through AnalysisIdle; without that, GO would
  // keep the text "Cancel" and a waiting request would never start. The handlers touch widgets,
  // which Qt allows only on the GUI thread.
  job_.onDone([this](QUORBIN::QuorbinAnalyzeArgs result) { AnalysisDone(std::move(result)); });
  job_.onFailed([this](const std::string& failure) {
    PromptService::Show({failure, "Brunvel", PromptButtons::Ok, PromptIcon::Error, 1});
    AnalysisIdle();
  });
  job_.onCancelled([this] { AnalysisIdle(); });
  ControlsCreate();
  OnInitDialog();
}

CQuorbinDlg::~CQuorbinDlg() = default;

// Positions are given in dialog units and converted with the dialog's font, so the layout grows
// and shrinks with that font.
QRect CQuorbinDlg::Dlu(int x, int y, int w, int h) const { return DialogUnitsRect(font(), x, y, w, h); }

// An id of 0 leaves the label without an object name, for labels that nothing needs to look up.
QLabel* CQuorbinDlg::Label(QWidget* parent, int id, const QString& text, const QRect& at, const QFont* font) {
  auto* label = new QLabel(text, parent);
  if (id != 0) label->setObjectName(QString::number(id));
  label->setGeometry(at);
  if (font != nullptr) label->setFont(*font);
  return label;
}

void CQuorbinDlg::ControlsCreate() {
  labelFont_ = font();
  labelFont_.setBold(true);
  labelFont_.setPointSizeF(font().pointSizeF() * 1.15);
  symbolFont_ = labelFont_;
  buttonFont_ = font();
  buttonFont_.setBold(true);
  // The width is the 150 units of the settings plus the 528 of the plot area.
  setFixedSize(Dlu(0, 0, 678, 438).size());

  // The settings at the left keep their places; the plots at the right share
  // the width the window has (a narrow screen scrolls the window upright,
  // never sideways); GO and Exit stand at the foot of the settings, where the
  // window keeps them in sight when it scrolls.
  auto* panel = new QWidget(this);
  panel->setFixedSize(Dlu(0, 0, 150, 336).size());
  auto* ends = new QWidget(this);
  ends->setFixedSize(Dlu(0, 0, 150, 34).size());
  auto* area = new StretchArea(this, Dlu(0, 0, 528, 438).size(), Dlu(0, 0, 30, 0).width());
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  grid->addWidget(panel, 0, 0, Qt::AlignTop);
  grid->addWidget(area, 0, 1, 3, 1, Qt::AlignTop);
  // Row 1 holds no widget of its own and takes the spare height, 438 - 336 - 34 = 68 units in the
  // design, which pushes GO and Exit down to the foot.
  grid->setRowStretch(1, 1);
  grid->setColumnStretch(1, 1);
  grid->addWidget(ends, 2, 0);

  // Files.
  Label(panel, 0, "Exper-\niment", Dlu(4, 4, 30, 18), nullptr);
  experiments_ = new CComboBoxFile(panel);
  experiments_->setObjectName(QString::number(kExperimentCombo));
  experiments_->setGeometry(Dlu(36, 6, 112, 13));
  Label(panel, kCellDataLabel, "Cell data", Dlu(4, 26, 30, 10), nullptr);
  cellFiles_ = new CComboBoxFile(panel);
  cellFiles_->setObjectName(QString::number(kCellDataCombo));
  cellFiles_->setGeometry(Dlu(36, 24, 112, 13));
  auto* browse = Button(panel, kBrowseButton, "Browse", Dlu(36, 41, 50, 14));

  // The scan analysed (each entry begins with "Scan", so the list needs no
  // label and takes the column's width), then the settings below it.
  scans_ = new QComboBox(panel);
  scans_->setObjectName(QString::number(kScanCombo));
  scans_->setGeometry(Dlu(4, 58, 144, 13));
  scans_->setToolTip("The scan the analysis takes; with several speeds, each scan names its speed.");
  // Moves a design position down by 16 units to clear the scan list, which ends at 58 + 13 = 71:
  // the y0 box, given as 62, stands at 78.
  const auto below = [this](int x, int y, int w, int h) { return Dlu(x, y + 16, w, h); };
  Label(panel, 0, "y<sub>0</sub>", below(4, 64, 20, 10), nullptr);
  y0_ = Edit(panel, kY0Edit, below(24, 62, 44, 12));
  Label(panel, 0, "cScale", below(74, 64, 28, 10), nullptr);
  cScale_ = Edit(panel, kCScaleEdit, below(104, 62, 44, 12));
  Label(panel, 0, "Degree of poly-\nmerization, N", below(4, 79, 64, 18), nullptr);
  nMer_ = Edit(panel, kDegreeOfPolymerizationEdit, below(70, 82, 30, 12));
  Label(panel, kSigma1Label, "σ<sub>1</sub>", below(4, 102, 20, 10), &symbolFont_);
  sigma1_ = Edit(panel, kSigma1Edit, below(24, 100, 44, 12));
  auto* fitGroup = new QGroupBox("Fit data to", panel);
  fitGroup->setGeometry(below(4, 118, 144, 28));
  quadratics_ = Radio(panel, kQuadraticsRadio, "Quadratics", below(10, 130, 62, 10));
  cubics_ = Radio(panel, kCubicsRadio, "Cubics", below(80, 130, 60, 10));
  // All four radio buttons are children of the same panel, and Qt makes ungrouped siblings exclude
  // one another. Without the two button groups, choosing "log" would clear the choice between
  // quadratics and cubics.
  auto* degree = new QButtonGroup(this);
  degree->addButton(quadratics_);
  degree->addButton(cubics_);
  auto* minimumGroup = new QGroupBox("Minimum for fit", panel);
  minimumGroup->setGeometry(below(4, 150, 144, 44));
  Label(panel, 0, "# points", below(10, 163, 56, 10), nullptr);
  points_ = Edit(panel, kMinimumPointsEdit, below(70, 161, 40, 12));
  Label(panel, 0, "Range of data", below(10, 178, 58, 10), nullptr);
  range_ = Edit(panel, kMinimumRangeEdit, below(70, 176, 40, 12));

  // Curve buttons of plots 1 and 2, then of plot 3.
  Label(panel, kPlot12Label, "Plot", below(4, 202, 22, 10), &labelFont_);
  Label(panel, kPlot12SigmaLabel, "σ", below(28, 202, 10, 10), &symbolFont_);
  const char* names12[] = {"w", "n", "Y1", "Y2", "z", "z+1"};
  // These buttons take places 0 to 5 of curveButtons_, and those of plot 3 take 6 to 9. The
  // colours, the stored preferences and the state given to the analysis rely on that order.
  for (int k = 0; k < 6; ++k) {
    auto* button = new CClrButton(panel);
    button->setObjectName(QString::number(kPlot12CurveButtonFirst + k));
    button->setText(names12[k]);
    button->setGeometry(below(4 + 24 * k, 213, 22, 14));
    curveButtons_[static_cast<size_t>(k)] = button;
  }
  Label(panel, kPlot3Label, "Plot", below(4, 234, 22, 10), &labelFont_);
  Label(panel, kPlot3SigmaLabel, "σ", below(28, 234, 10, 10), &symbolFont_);
  const char* names3[] = {"Hy", "z", "w", "z+1"};
  for (int k = 0; k < 4; ++k) {
    auto* button = new CClrButton(panel);
    button->setObjectName(QString::number(kPlot3CurveButtonFirst + k));
    button->setText(names3[k]);
    button->setGeometry(below(4 + 24 * k, 245, 22, 14));
    curveButtons_[static_cast<size_t>(6 + k)] = button;
  }
  errorBars_ = new QCheckBox("Show error bars", panel);
  errorBars_->setObjectName(QString::number(kErrorBarsCheck));
  errorBars_->setGeometry(below(4, 266, 100, 10));
  log_ = Radio(panel, kLogRadio, "log", below(4, 282, 40, 10));
  linear_ = Radio(panel, kLinearRadio, "linear", below(50, 282, 50, 10));
  auto* scale = new QButtonGroup(this);
  scale->addButton(log_);
  scale->addButton(linear_);
  auto* write = Button(panel, kWriteFilesButton, "Write table and plot files", below(4, 300, 144, 16));
  go_ = Button(ends, 1, "GO", Dlu(4, 0, 68, 18));
  // As the default button, GO also answers the Enter key.
  go_->setDefault(true);
  auto* exit = Button(ends, 2, "Exit Quorbin", Dlu(80, 0, 68, 18));

  // Plot windows 1..4 with their limits and axis labels, placed in the area
  // as the window's design places them (the area begins 150 units in).
  const auto at = [this](int x, int y, int w, int h) { return Dlu(x - 150, y, w, h); };
  const int ids[] = {kPlot1, kPlot2, kPlot3, kPlot4};
  const QRect places[] = {at(180, 8, 240, 194), at(434, 8, 240, 194), at(180, 222, 240, 194), at(434, 222, 240, 194)};
  for (size_t k = 0; k < 4; ++k) {
    plots_[k] = new CPlotWindow(area);
    plots_[k]->setObjectName(QString::number(ids[k]));
    area->Place(plots_[k], places[k], true);
  }
  // Hands a control to the area together with its design rectangle, so that the area can place it
  // again when its size changes. A control that is only created with the area as parent would not
  // be known to it.
  const auto placed = [area](QWidget* control, const QRect& design) {
    area->Place(control, design, false);
    return control;
  };
  max12_ = Edit(area, kPlot12MaxEdit, at(152, 8, 26, 12));
  min12_ = Edit(area, kPlot12MinEdit, at(152, 190, 26, 12));
  max3_ = Edit(area, kPlot3MaxEdit, at(152, 222, 26, 12));
  min3_ = Edit(area, kPlot3MinEdit, at(152, 404, 26, 12));
  for (QWidget* edit : {static_cast<QWidget*>(max12_), static_cast<QWidget*>(min12_), static_cast<QWidget*>(max3_),
                        static_cast<QWidget*>(min3_)})
    placed(edit, edit->geometry());
  const auto label = [&](int id, const char* text, const QRect& design, const QFont* font) {
    return static_cast<QLabel*>(placed(Label(area, id, text, design, font), design));
  };
  label(0, "max", at(156, 21, 20, 9), nullptr);
  label(0, "min", at(156, 181, 20, 9), nullptr);
  label(0, "max", at(156, 235, 20, 9), nullptr);
  label(0, "min", at(156, 395, 20, 9), nullptr);
  label(kPlot1YAxisLabel, "σ", at(166, 100, 12, 12), &symbolFont_);
  label(kPlot1XAxisLabel, "y-y<sub>0</sub>", at(284, 203, 60, 11), &labelFont_);
  label(kPlot2YAxisLabel, "σ", at(423, 100, 10, 12), &symbolFont_);
  label(kPlot2XAxisLabel, "(r<sup>2</sup>-rb<sup>2</sup>)/(rb<sup>2</sup>-rm<sup>2</sup>)", at(510, 202, 120, 12),
        &labelFont_);
  label(kPlot3YAxisLabel, "σ", at(166, 314, 12, 12), &symbolFont_);
  label(kPlot3XAxisLabel, "1/σ", at(290, 417, 40, 11), &labelFont_);
  // This label alone is kept in a member, because the log and linear buttons change its text.
  plot4Label_ = label(kPlot4YAxisLabel, "y-y<sub>0</sub>", at(436, 211, 80, 11), &labelFont_);
  label(kPlot4XAxisLabel, "½r<sup>2</sup>", at(540, 417, 40, 11), &labelFont_);
  // Set only after plots_ is filled, since PlotsResized dereferences all four pointers.
  area->OnArranged([this] { PlotsResized(); });

  // The activated signal comes only from a choice by the user, not from setCurrentIndex, so
  // filling the lists in code starts no analysis. The clicked signal of the buttons likewise stays
  // silent when SettingsShow calls setChecked.
  connect(experiments_, &QComboBox::activated, this, [this] { OnExperimentChange(); });
  connect(cellFiles_, &QComboBox::activated, this, [this] { OnCellFileSelect(); });
  connect(scans_, &QComboBox::activated, this, [this] { OnScanSelect(); });
  connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
  connect(go_, &QPushButton::clicked, this, [this] { OnGo(); });
  connect(exit, &QPushButton::clicked, this, [this] { reject(); });
  connect(write, &QPushButton::clicked, this, [this] { OnWriteFiles(); });
  connect(log_, &QRadioButton::clicked, this, [this] { OnLogPlot(); });
  connect(linear_, &QRadioButton::clicked, this, [this] { OnLinearPlot(); });
  connect(errorBars_, &QCheckBox::clicked, this, [this] { OnPlotChoice(); });
  // The button has latched its new state before this handler runs.
  for (CClrButton* button : curveButtons_) connect(button, &QPushButton::clicked, this, [this] { OnPlotChoice(); });
}

// Fills the experiment list, brings back the last file without analysing it, attaches the plots
// and curve buttons, and shows the stored settings last. CellFilesShow looks its folder up in the
// experiment list, so that list has to be filled first.
void CQuorbinDlg::OnInitDialog() {
  setWindowTitle(Text(QuorbinCaption(DateStampText())));
  const std::string dataDir =
      thePreferences.actualPathData.empty() ? thePreferences.defPathData : thePreferences.actualPathData;
  experiments_->ResetContent();
  RunFileList list;
  if (ExperimentFolderNamesList(dataDir, RunFileFilter(4, thePreferences.validNamePattern), thePreferences.actPathModel,
                                list) == 0)
    list = {{NoFilesFoundText, nullptr}};
  NestedExperimentFoldersAdd(dataDir, list);
  experiments_->ListSet(list);
  experiments_->setCurrentIndex(-1);
  // The file analysed here last is offered again, chosen in its list; before
  // any, the cell data files the preprocessor wrote last are listed.
  const std::string analysed = AppProfile::Instance().ProfileStringGet(kQuorbinSection, kQuorbinCellDataKey, "");
  std::error_code error;
  // The error_code form returns false instead of throwing when the path cannot be examined. A file
  // that has since been moved or deleted thus leads to the preprocessor's folder below.
  if (!analysed.empty() && std::filesystem::is_regular_file(analysed, error)) {
    CellFilesShow(std::filesystem::path(analysed).parent_path().string());
    // The whole path is compared, not just the name, as run folders may hold files of the same
    // name. If no entry matches, the folder stays listed with nothing chosen.
    for (int k = 0; k < cellFiles_->count(); ++k) {
      const CFileInfo* record = cellFiles_->ItemRecord(k);
      if (record == nullptr ||
          std::filesystem::path(record->directory) / record->ScanFileNameWithExt() != std::filesystem::path(analysed))
        continue;
      cellFiles_->setCurrentIndex(k);
      // Passing false reads the file's scans but starts no analysis, so opening the dialog does
      // not set off a calculation.
      CellFileChoose(false);
      break;
    }
  } else {
    const std::string start = PreprocessorStartingFolder(AppProfile::Instance(), dataDir);
    if (!start.empty() && std::filesystem::is_directory(start, error)) CellFilesShow(start);
  }

  const COLORREF frames[] = {0xFFFF00, 0xFF00FF, 0xFFFF00, 0xFF00FF};
  for (size_t k = 0; k < 4; ++k) {
    plots_[k]->Attach(this, kPlotIdentifiers[k], kPlotClick, kPlotDragEnd, 0);
    plots_[k]->ColoursSet(0xFFFFFF, 0x000000, frames[k], 0x000080);
    plots_[k]->InvalidateCtrl();
  }
  for (size_t k = 0; k < curveButtons_.size(); ++k) curveButtons_[k]->Attach(kQuorbinColours[k], &buttonFont_);
  SettingsShow();
}

// Compares each widget's size with the size its plot last recorded and skips those that agree, so
// a rearrangement that changes no size causes no redraw. Drawing waits until the loop is done,
// because PlotsDraw replays all four plots and needs their new geometry.
void CQuorbinDlg::PlotsResized() {
  bool resized = false;
  for (size_t k = 0; k < 4; ++k) {
    CPlotWindow& plot = *plots_[k];
    if (plot.size() == QSize(plot.width, plot.height)) continue;
    plot.GeometrySet(font(), kPlotIdentifiers[k], kPlotClick, kPlotDragEnd, 0);
    plot.InvalidateCtrl();
    resized = true;
  }
  // A result is drawn again at the new size.
  if (resized && results_.exists()) PlotsDraw();
}

// Replays the drawing kept from the last result, which is why a resize needs no new analysis.
void CQuorbinDlg::PlotsDraw() {
  for (size_t k = 0; k < 4; ++k) QuorbinDrawingReplay(*plots_[k], drawing_[k]);
}

// Takes over the stored preferences and empties the boxes for y0, N, sigma1 and cScale, so values
// typed for one file do not carry over to the next. The limits of plots 1 and 2 are not touched
// here and do carry over.
void CQuorbinDlg::SettingsShow() {
  const auto on12 = QuorbinButtonDigits<6>(thePreferences.QuorbinButtons12);
  for (size_t k = 0; k < 6; ++k) curveButtons_[k]->CheckSet(on12[k]);
  const auto on3 = QuorbinButtonDigits<4>(thePreferences.QuorbinButtons3);
  for (size_t k = 0; k < 4; ++k) curveButtons_[6 + k]->CheckSet(on3[k]);
  min3_->setText(Text(DoubleTextCompact6(thePreferences.QuorbinMin)));
  max3_->setText(Text(DoubleTextCompact6(thePreferences.QuorbinMax)));
  (thePreferences.QuorbinLog ? log_ : linear_)->setChecked(true);
  y0_->clear();
  nMer_->clear();
  sigma1_->clear();
  points_->setText(Text(IntText(thePreferences.QuorbinNPoints, false)));
  range_->setText(Text(DoubleTextCompact6(thePreferences.QuorbinRange)));
  (thePreferences.QuorbinFitDegree == 2 ? quadratics_ : cubics_)->setChecked(true);
  errorBars_->setChecked(thePreferences.QuorbinErrorBars);
  cScale_->clear();
}

void CQuorbinDlg::OnExperimentChange() {
  const std::string dataDir =
      thePreferences.actualPathData.empty() ? thePreferences.defPathData : thePreferences.actualPathData;
  CellFilesShow(dataDir + "/" + experiments_->currentText().toStdString());
}

// Lists the cell data files for a folder and selects the experiment that contains it. It leaves no
// file and no scan chosen and drops the earlier result; a caller that wants a file chosen must
// select it afterwards.
void CQuorbinDlg::CellFilesShow(const std::string& folder) {
  const std::string dataDir =
      thePreferences.actualPathData.empty() ? thePreferences.defPathData : thePreferences.actualPathData;
  // A folder below an experiment (a run folder) shows in its experiment:
  // the deepest one listed, as an experiment may lie inside another.
  const std::string relative = PathInsideFolder(folder, dataDir).value_or("");
  int entry = -1;
  experimentName_.clear();
  for (int k = 0; k < experiments_->count(); ++k) {
    const std::string name = experiments_->itemText(k).toStdString();
    // The character after the name must be a slash or the end, so "A/B" does not claim the folder
    // "A/Bc". With "A" and "A/B" both listed, "A/B/run" matches both and the longer name wins.
    const bool holds = !name.empty() && relative.starts_with(name) &&
                       (relative.size() == name.size() || relative[name.size()] == '/');
    if (holds && name.size() > experimentName_.size()) {
      experimentName_ = name;
      entry = k;
    }
  }
  experiments_->setCurrentIndex(entry);
  // A folder outside every listed experiment is searched itself.
  experimentFolder_ = entry >= 0 ? dataDir + "/" + experimentName_ : folder;
  // The experiment's cell data files lie in its run folders, where the
  // preprocessor writes them, or loose in the folder: listed as dc/dt lists them.
  RunFileList list;
  CellDataFilesList(experimentFolder_, CellDataFolderFlags(experimentFolder_),
                    RunFileFilter(2, thePreferences.abrFileNamePattern), list);
  cellFiles_->ResetContent();
  cellFiles_->ListSet(list);
  cellFiles_->setCurrentIndex(-1);
  ComboBoxDropWidthFit(*cellFiles_, *this);
  scans_->clear();
  results_.ExperimentChanged();
}

void CQuorbinDlg::OnBrowse() {
  SessionLogWrite(true, "dc/dt BrowseCell");
  const std::string dataDir =
      thePreferences.actualPathData.empty() ? thePreferences.defPathData : thePreferences.actualPathData;
  CellFileBrowse(dataDir);
}

// Any result but 1 leaves the dialog as it was. After a pick, the file has to be current in the
// list before OnCellFileSelect reads it, and that call must be made here because changing the list
// in code sends no activated signal.
void CQuorbinDlg::CellFileBrowse(const std::string& folder) {
  RunFilePick pick;
  RunFileChoice experiments;
  CFileInfo browsed;
  if (RunFilesBrowse("Cell data files to open", folder, "abr", "", kCellDataFileFilter, pick, experiments, browsed,
                     false) != 1) {
    return;
  }
  if (!experiments.entries.empty()) {
    experiments_->ListSet(experiments.entries);
    experiments_->setCurrentIndex(experiments.selected);
  }
  CellDataComboShowPicked(*cellFiles_, browsed, pick.pickedFileName);
  OnCellFileSelect();
}

void CQuorbinDlg::OnCellFileSelect() { CellFileChoose(true); }

// Takes the current list entry as the chosen file, reads its scans, selects the default one and
// resets settings and plots. With analyse set it also remembers the file and starts the analysis.
void CQuorbinDlg::CellFileChoose(bool analyse) {
  // An entry without a file record, or no entry at all, gives an empty CFileInfo. Its sourceKind
  // of 0 is how the other methods tell that no file is chosen.
  const CFileInfo* record = cellFiles_->ItemRecord(cellFiles_->currentIndex());
  selectedFile_ = record != nullptr ? *record : CFileInfo();
  if (selectedFile_.sourceKind == 0) return;
  cellFiles_->hidePopup();
  // The analysis takes one scan: the list names each with its speed, and a
  // new file starts on the scan nearest equilibrium.
  const QuorbinFileScans read = QuorbinFileScanChoices(CellDataPath(), thePreferences.sameWavelengthTolerance);
  if (!read.refusal.empty()) {
    FileRefuse(read.refusal);
    return;
  }
  const std::vector<QuorbinScanChoice>& choices = read.choices;
  scans_->clear();
  for (const QuorbinScanChoice& choice : choices) scans_->addItem(Text(choice.text), choice.scan);
  ComboBoxDropWidthFit(*scans_, *this);
  scans_->setCurrentIndex(QuorbinDefaultScanChoice(choices));
  // Reads the list's current entry, so it has to follow setCurrentIndex. SettingsShow in turn must
  // come before Calculate, which takes its input from the boxes.
  ScanMaskFromChoice();
  SettingsShow();
  // The earlier file's result goes with the choice: were this file's analysis
  // to fail, nothing of the earlier file stays on view under this file's name.
  results_.ExperimentChanged();
  PlotsClear();
  if (!analyse) return;
  // Stored before the analysis starts, so the file is offered again next time even if its analysis
  // fails.
  AppProfile::Instance().ProfileStringWrite(kQuorbinSection, kQuorbinCellDataKey, CellDataPath());
  Calculate(false);
}

// The file stays out of the analysis: kept chosen, every GO and the next
// choice would read it again and repeat its message. A result of an earlier
// file goes with its plots, as a new file's analysis replaces them.
void CQuorbinDlg::FileRefuse(const std::string& message) {
  selectedFile_ = CFileInfo();
  cellFiles_->setCurrentIndex(-1);
  scans_->clear();
  results_.ExperimentChanged();
  PlotsClear();
  PromptService::Show({message, "Brunvel", PromptButtons::Ok, PromptIcon::Error, 1});
}

// Empties the windows but leaves drawing_ as it is. Both callers notify results_ first, because a
// later resize replays drawing_ as long as a result exists.
void CQuorbinDlg::PlotsClear() {
  for (CPlotWindow* plot : plots_) {
    plot->DataClear(false);
    plot->AnnotationsRedraw();
    plot->update();
  }
}

// Unlike the choice of a file, this does not call SettingsShow, so values in the boxes stay and
// apply to the new scan.
void CQuorbinDlg::OnScanSelect() {
  if (selectedFile_.sourceKind == 0) return;
  ScanMaskFromChoice();
  Calculate(false);
}

void CQuorbinDlg::ScanMaskFromChoice() {
  // A file whose scans could not be listed keeps every scan; its read says why.
  if (scans_->currentIndex() < 0) {
    scanMask_.fill(0xFFFFFFFFu);
    return;
  }
  // The entry's data holds the scan number, which need not equal its position in the list.
  scanMask_ = QuorbinScanMask(scans_->currentData().toInt());
}

std::string CQuorbinDlg::CellDataPath() const {
  return (std::filesystem::path(selectedFile_.directory) / selectedFile_.ScanFileNameWithExt()).string();
}

// Gathers the boxes, buttons and preferences into one state, checks it and starts the worker.
// Returns true if the analysis was started or is waiting for the running one to end, and false if
// it was refused with a message; reject relies on that difference.
bool CQuorbinDlg::Calculate(bool writeFiles) {
  if (job_.running()) {
    // Only one request waits, and a wish to write files is not lost: true followed by false stays
    // true. The boxes are read when the waiting request starts, not when it was made.
    nextRequest_ = writeFiles || nextRequest_.value_or(false);
    job_.cancel();
    return true;
  }
  // The state holds copies of the texts and choices, so the user can go on typing while the worker
  // calculates.
  QuorbinWindowState state;
  state.cellDataPath = CellDataPath();
  state.scanMask = scanMask_;
  QuorbinBoxTexts& texts = state.boxes;
  texts.points = points_->text().toStdString();
  texts.nMer = nMer_->text().toStdString();
  texts.y0 = y0_->text().toStdString();
  texts.sigma1 = sigma1_->text().toStdString();
  texts.range = range_->text().toStdString();
  texts.max12 = max12_->text().toStdString();
  texts.min12 = min12_->text().toStdString();
  texts.max3 = max3_->text().toStdString();
  texts.min3 = min3_->text().toStdString();
  texts.cScale = cScale_->text().toStdString();
  state.quadratics = quadratics_->isChecked();
  state.errorBars = errorBars_->isChecked();
  state.logPlot = log_->isChecked();
  for (size_t k = 0; k < 6; ++k) state.curves12[k] = curveButtons_[k]->CheckGet();
  for (size_t k = 0; k < 4; ++k) state.curves3[k] = curveButtons_[6 + k]->CheckGet();
  state.writeFiles = writeFiles;
  state.settings = CellDataJobSettingsFromPreferences(thePreferences, theExperimentDatabase);
  // Checked before the gate is asked for, so input that is refused never holds up another job.
  if (const std::string refusal = QuorbinBoxesRefusal(QuorbinBoxesRead(texts)); !refusal.empty()) {
    PromptService::Show({refusal, "Brunvel", PromptButtons::Ok, PromptIcon::Error, 1});
    range_->setFocus();
    range_->selectAll();
    return false;
  }

  // The analysis fills the core's run records: no other job may be using them.
  std::string refusal;
  // The hold is moved into the job together with its input. Kept as a local, it would be released
  // when this method returns, while the worker was still using the run records.
  JobGateHold hold = JobGate::begin("The Quorbin analysis", kQuorbinJob, refusal);
  if (!hold) {
    PromptService::Show({refusal, "Brunvel", PromptButtons::Ok, PromptIcon::Warning, 1});
    return false;
  }

  // Tells AnalysisDone whether this run wrote files, since the result is handled long after this
  // call has returned.
  writing_ = writeFiles;
  job_.start(QuorbinJobBuild(state), std::move(hold));
  go_->setText("Cancel");
  return true;
}

void CQuorbinDlg::AnalysisDone(QUORBIN::QuorbinAnalyzeArgs result) {
  // Copied first, because AnalysisIdle resets writing_ and may start a waiting request that sets
  // it anew.
  const bool writeFiles = writing_;
  AnalysisIdle();
  // The boxes now show the values the analysis used. Calculate reads these same boxes, so the next
  // GO takes them as its input unless the user changes them.
  y0_->setText(Text(DoubleTextCompact6(result.y0)));
  points_->setText(Text(IntText(result.windowSizeUsed, false)));
  range_->setText(Text(DoubleTextCompact6(result.rangeUsed)));
  cScale_->setText(Text(DoubleTextCompact6(result.cScaleUsed)));
  drawing_ = std::move(result.drawing);
  PlotsDraw();
  const bool failed = !result.message.empty();
  results_.AnalysisEnded(failed, writeFiles);
  // The wish to leave is used up whether or not it is granted: after a failure the dialog stays,
  // and a later successful analysis must not close it. Leaving calls QDialog::reject directly, as
  // the dialog's own reject could ask about saving again.
  const bool leave = std::exchange(leaveAfterSave_, false) && !failed;
  if (failed) {
    PromptService::Show({result.message.substr(0, 160), "Brunvel", PromptButtons::Ok, PromptIcon::Error, 1});
  } else if (writeFiles) {
    PromptService::Show({QuorbinFilesWrittenText(result.path, result.outputFolder), "Brunvel", PromptButtons::Ok,
                         PromptIcon::Information, 1});
  }
  // A save asked for on leaving ends the dialog once written; one that
  // failed has shown why, and the user stays.
  if (leave) QDialog::reject();
}

void CQuorbinDlg::AnalysisIdle() {
  go_->setText("GO");
  writing_ = false;
  // The waiting request is taken out before it is started, so it runs once. The reset of writing_
  // has to come earlier, because Calculate sets it for the new run.
  if (const std::optional<bool> next = std::exchange(nextRequest_, std::nullopt)) Calculate(*next);
}

// An analysis that stopped with a message leaves no result to redo, but the
// file stays chosen: GO analyses it again with the settings shown, so that
// the settings the message asks for can be tried.
void CQuorbinDlg::OnGo() {
  if (job_.running()) {  // GO stands as Cancel
    // The waiting request is dropped before the cancel; otherwise AnalysisIdle would start it as
    // soon as the running analysis had stopped.
    nextRequest_.reset();
    leaveAfterSave_ = false;
    job_.cancel();
    return;
  }
  if (results_.exists() || selectedFile_.sourceKind != 0) Calculate(false);
}

// Repeats the analysis with the present settings, but only once there is a result. Before that, a
// changed curve, error bar or scale choice is just picked up by the next analysis.
void CQuorbinDlg::OnOK() {
  if (results_.exists()) Calculate(false);
}

void CQuorbinDlg::OnPlotChoice() { OnOK(); }

// Runs the whole analysis again with writing switched on, so the files reflect the settings now
// shown, which may differ from those behind the plots on view.
void CQuorbinDlg::OnWriteFiles() {
  if (results_.exists()) Calculate(true);
}

// The axis label changes even when there is no result yet, so that it agrees with the chosen scale
// from the start.
void CQuorbinDlg::OnLogPlot() {
  plot4Label_->setText("ln(y-y<sub>0</sub>)");
  OnOK();
}

void CQuorbinDlg::OnLinearPlot() {
  plot4Label_->setText("y-y<sub>0</sub>");
  OnOK();
}

// Besides the Exit button, the Escape key and the window's close button arrive here through
// QDialog. The waiting request is cleared before the cancel so that it cannot start while the
// dialog is closing. The running analysis is stopped even if the user then answers Cancel and
// stays.
void CQuorbinDlg::reject() {
  // Leaving stops an analysis under way; what leaving asks is about the last result.
  nextRequest_.reset();
  leaveAfterSave_ = false;
  job_.cancel();
  if (results_.LeavingAsks()) {
    const PromptAnswer answer =
        PromptService::Show({kSaveQuestion, "Brunvel", PromptButtons::YesNoCancel, PromptIcon::Question, 1});
    if (answer == PromptAnswer::Cancel) return;
    // Yes: the files are written, and the dialog ends when they are.
    if (answer == PromptAnswer::Yes) {
      // If the cancelled analysis is still running, the save waits for it, and AnalysisDone closes
      // the dialog after the files are written. If Calculate refuses, its message has been shown
      // and the dialog stays open.
      if (Calculate(true)) leaveAfterSave_ = true;
      return;
    }
  }
  QDialog::reject();
}

void InstallQuorbinWorkflow() {
  // Registers the run source together with the menu entry, so it is in place before a dialog can
  // be opened.
  InstallQuorbinRunSource();
  TheMainWorkflows().quorbin = [](const WorkflowContext& context) {
    // A new dialog is built each time and exec blocks until it is left, so choices pass from one
    // opening to the next only through the preferences and the profile.
    CQuorbinDlg dialog(context.mainWindow);
    dialog.exec();
  };
}

}  // namespace brunvel
