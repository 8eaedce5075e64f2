// The dc/dt and WDA screen's controls, layout, settings handlers, leaving and
// its place in the main window's workflows.
#include "ui/dcdt/dcdt_dlg.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "config/preference_set.h"
#include "core/data/services/log_services.h"
#include "core/data/services/prompt_services.h"
#include "platform/app_profile.h"
#include "platform/help_topics.h"
#include "screens/dcdt/dcdt_paths.h"
#include "screens/dcdt/dcdt_plot_content.h"
#include "screens/dcdt/dcdt_zoom.h"
#include "screens/dcdt/sstar_grid_texts.h"
#include "ui/controls/combo_box_file.h"
#include "ui/controls/folder_tree.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/controls/text_progress_ctrl.h"
#include "ui/controls/wavelength_plot_select_dlg.h"
#include "ui/framework/flow_layout.h"
#include "ui/framework/private_message.h"
#include "ui/framework/text_conversions.h"
#include "ui/shell/main_menu.h"
#include "ui/shell/main_workflows.h"
#include "util/program_texts.h"
#include "util/tracked_files.h"

namespace brunvel {

namespace {

template <class Widget, class... Args>
Widget* Named(QWidget* parent, int id, Args&&... args) {
  auto* widget = new Widget(std::forward<Args>(args)..., parent);
  widget->setObjectName(QString::number(id));
  return widget;
}

}  // namespace

CdcdtDlg::CdcdtDlg(AppProfile* profile, QWidget* parent)
    : QDialog(parent),
      profile_(profile),
      screen_(thePreferences.plotOptions),
      readJob_(&DcdtReadJobRun),
      dcdtJob_(&DcdtJobRun, kComputationThread),
      wdaJob_(&WdaJobRun, kComputationThread) {
  setObjectName("154");
  ControlsCreate();
  DialogSetUp();
  initDone_ = true;
}

CdcdtDlg::~CdcdtDlg() {
  // A run still going is told to stop by its job, which lets the worker finish alone.
  if (!Busy()) DcdtScreen::ResultsRelease();
}

QLineEdit* CdcdtDlg::Edit(int id) const { return findChild<QLineEdit*>(QString::number(id)); }

void CdcdtDlg::ControlsCreate() {
  // The rows wrap on a narrow screen; a caption stays on one line with its
  // box and the buttons that act on it.
  auto* top = new FlowLayout;
  top->addWidget(Named<QLabel>(this, kExperimentLabel, "Experiment"), 0, true);
  experimentEdit_ = Named<QLineEdit>(this, kExperimentEdit);
  experimentEdit_->setReadOnly(true);
  top->addWidget(experimentEdit_, 2, true);
  treeButton_ = Named<QPushButton>(this, kExperimentTreeButton, "V");
  treeButton_->setFixedWidth(24);
  top->addWidget(treeButton_);
  top->addWidget(Named<QLabel>(this, kCellDataLabel, "Cell data"), 0, true);
  cellCombo_ = Named<CComboBoxFile>(this, kCellDataCombo);
  cellCombo_->installEventFilter(this);
  cellCombo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cellCombo_->setMinimumContentsLength(24);
  top->addWidget(cellCombo_, 3, true);
  browse_ = Named<QPushButton>(this, kBrowseButton, "Browse");
  top->addWidget(browse_, 0, true);
  auto* last = Named<QPushButton>(this, kLastControlFileButton, "Last");
  top->addWidget(last, 0, true);
  connect(last, &QPushButton::clicked, this, &CdcdtDlg::OnLast);
  auto* recent = Named<QPushButton>(this, kRecentControlFileButton, QString::fromUtf8("\u25BE"));
  recent->setFixedWidth(24);
  top->addWidget(recent, 0, true);
  connect(recent, &QPushButton::clicked, this, &CdcdtDlg::OnLastShowList);
  recentCombo_ = Named<QComboBox>(this, kRecentControlFileCombo);
  recentCombo_->hide();
  recentCombo_->installEventFilter(this);
  recentCombo_->view()->installEventFilter(this);
  top->addWidget(recentCombo_, 3);
  connect(recentCombo_, &QComboBox::activated, this, &CdcdtDlg::OnLastListSelect);
  dcdtRadio_ = Named<QRadioButton>(this, kDcdtRadio, "dc/dt");
  wideRadio_ = Named<QRadioButton>(this, kWideDistributionRadio, "Wide distribution");
  top->addTogether({dcdtRadio_, wideRadio_});
  auto* axisBox = new QWidget(this);
  auto* axisLayout = new QHBoxLayout(axisBox);
  axisLayout->setContentsMargins(0, 0, 0, 0);
  linearRadio_ = Named<QRadioButton>(axisBox, kLinearAxisRadio, "Linear");
  logRadio_ = Named<QRadioButton>(axisBox, kLogAxisRadio, "Log");
  axisLayout->addWidget(linearRadio_);
  axisLayout->addWidget(logRadio_);
  top->addWidget(axisBox);
  flotationCheck_ = Named<QCheckBox>(this, kFlotationCheck, "Flotation");
  interpolateCheck_ = Named<QCheckBox>(this, kInterpolateCheck, "Interpolate");
  top->addTogether({flotationCheck_, interpolateCheck_});

  auto* plots = new QHBoxLayout;
  leftPlot_ = Named<CPlotWindow>(this, kLeftPlot);
  rightPlot_ = Named<CPlotWindow>(this, kRightPlot);
  // The s* axis is read and ranges dragged on the plots: they keep at least
  // a third of the screen's height, and on a small screen the rows below
  // them scroll instead (the WDA radii window takes a strip at the foot).
  const int plotHeight = std::max(240, screen()->availableGeometry().height() / 3);
  for (CPlotWindow* plot : {leftPlot_, rightPlot_}) {
    plot->setMinimumSize(300, plotHeight);
    plot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    plot->installEventFilter(this);
    plots->addWidget(plot, 1);
  }

  auto* tools = new FlowLayout;
  zoomLeftButton_ = Named<QPushButton>(this, kZoomLeftButton, "Select zoom region");
  zeroButton_ = Named<QPushButton>(this, kZeroAdjustButton, "dc/dt zero adjust");
  auto* leftShow = Named<QPushButton>(this, kLeftPlotShowButton, "O");
  leftShow->setFixedWidth(24);
  tools->addTogether({leftShow, zoomLeftButton_});
  tools->addTogether(
      {zeroButton_, Named<QLabel>(this, kZeroLabel, "dc/dt zero at"), Named<QLineEdit>(this, kZeroEdit)});
  averagesButton_ = Named<QPushButton>(this, kAveragesButton, "Averages");
  tools->addWidget(averagesButton_);
  peaksButton_ = Named<QPushButton>(this, kPeaksButton, "Peaks");
  peaksButton_->setEnabled(false);
  tools->addWidget(peaksButton_);
  tools->addTogether({new QLabel("From", this), Named<QLineEdit>(this, kAverageFromEdit), new QLabel("to", this),
                      Named<QLineEdit>(this, kAverageToEdit)});
  zoomRightButton_ = Named<QPushButton>(this, kZoomRightButton, "Select zoom region");
  auto* rightShow = Named<QPushButton>(this, kRightPlotShowButton, "O");
  auto* errorBars = Named<QPushButton>(this, kErrorBarsButton, "E");
  for (QPushButton* button : {rightShow, errorBars}) button->setFixedWidth(24);
  tools->addTogether({zoomRightButton_, rightShow, errorBars});
  autoScaleOffCheck_ = Named<QCheckBox>(this, kAutoScaleOffCheck, "Disable auto-scale");
  tools->addWidget(autoScaleOffCheck_);
  auto* advanced = Named<QPushButton>(this, kAdvancedButton, "Adv");
  auto* compare = Named<QPushButton>(this, kLibraryCompareButton, "C");
  compare->setFixedWidth(24);
  tools->addTogether({advanced, compare});
  connect(advanced, &QPushButton::clicked, this, &CdcdtDlg::OnAdvanced);
  connect(compare, &QPushButton::clicked, this, &CdcdtDlg::OnLibraryCompare);
  // The developer's WDA plot table; its button stays hidden.
  auto* plotTable = Named<QPushButton>(this, kPlotTableButton, "P");
  plotTable->hide();
  tools->addWidget(plotTable);
  connect(plotTable, &QPushButton::clicked, this, &CdcdtDlg::OnPlotTableToggle);
  connect(peaksButton_, &QPushButton::clicked, this, &CdcdtDlg::OnPeakRangeChoose);
  connect(leftShow, &QPushButton::clicked, this, &CdcdtDlg::OnPlotShowCycle);
  connect(rightShow, &QPushButton::clicked, this, &CdcdtDlg::OnGPlotShowCycle);
  connect(errorBars, &QPushButton::clicked, this, &CdcdtDlg::OnErrorBarsToggle);
  connect(autoScaleOffCheck_, &QCheckBox::clicked, this, &CdcdtDlg::OnDisableAutoScale);

  // The analysis's values in two rows, so that the long caption of the molar
  // mass stays on one line beside its field.
  auto* values = new FlowLayout;
  values->addTogether({Named<QLabel>(this, kSStarStepLabel, "ds"), Named<QLineEdit>(this, kSStarStepEdit)});
  values->addTogether({Named<QLabel>(this, kMaxSStarLabel, "max s*"), Named<QLineEdit>(this, kMaxSStarEdit)});
  // The smoothing window: per cent of the grid, and what that makes, in
  // scans for dc/dt and in grid points for a WDA.
  values->addTogether({new QLabel("Smoothing", this), Named<QLabel>(this, kSmoothingPercentLabel, "Percent"),
                       Named<QLineEdit>(this, kSmoothingPercentEdit),
                       Named<QLabel>(this, kSmoothingPointsLabel, "Scs/Pts"),
                       Named<QLineEdit>(this, kSmoothingPointsEdit)});
  values->addStretch(1);
  auto* span = new FlowLayout;
  span->addTogether({Named<QLabel>(this, kScanSpanLabel, "Range of w\u00B2t"),
                     Named<QLineEdit>(this, kFirstScanSpanEdit), Named<QLineEdit>(this, kLastScanSpanEdit)});
  span->addTogether({Named<QLabel>(this, kMaxMolarMassLabel,
                                   "Maximum molar mass (kg/mol) that can be accommodated by this time span"),
                     Named<QLineEdit>(this, kMaxMolarMassEdit)});
  span->addStretch(1);
  for (int id : {kMaxSStarEdit, kFirstScanSpanEdit, kLastScanSpanEdit, kMaxMolarMassEdit}) Edit(id)->setReadOnly(true);
  // Room for the whole of a scan's w²t ("Scan 999  1.2345e+10").
  for (int id : {kFirstScanSpanEdit, kLastScanSpanEdit})
    Edit(id)->setMinimumWidth(Edit(id)->fontMetrics().horizontalAdvance("Scan 999  1.2345e+10") + 16);

  auto* speeds = new FlowLayout;
  for (int i = 0; i < kDcdtMaxSpeedGroups; ++i) {
    speedLabels_[static_cast<size_t>(i)] = Named<QLabel>(this, kSpeedLabelFirst + i, QString("speed%1").arg(i));
    speedLabels_[static_cast<size_t>(i)]->setFrameShape(QFrame::Box);
    speedLabels_[static_cast<size_t>(i)]->hide();
    speeds->addWidget(speedLabels_[static_cast<size_t>(i)]);
  }
  speeds->addStretch(1);

  auto* bottom = new QHBoxLayout;
  wtAvgList_ = Named<QListWidget>(this, kWeightAverageList);
  wtAvgList_->setFixedHeight(140);
  wtAvgList_->setEnabled(false);
  bottom->addWidget(wtAvgList_, 3);
  auto* end = new QVBoxLayout;
  progress_ = Named<CTextProgressCtrl>(this, kProgressBar);
  progress_->setFixedHeight(22);
  // The bar shares the row of "(*)" and keeps its room there while hidden: a
  // run starting or ending must not move the rows under the plots (a click
  // aimed at a box would land beside it), nor take room from the plots.
  QSizePolicy barRoom = progress_->sizePolicy();
  barRoom.setRetainSizeWhenHidden(true);
  progress_->setSizePolicy(barRoom);
  progress_->hide();
  end->addStretch(1);
  auto* report = Named<QPushButton>(this, kReportFileButton, "Report file");
  end->addWidget(report);
  auto* package = Named<QPushButton>(this, kPackageButton, "Package ...");
  auto* help = Named<QPushButton>(this, kHelpButton, "Help");
  connect(help, &QPushButton::clicked, this, [] { HelpTopicShow(thePreferences.helpFilePath, HelpTopic::Dcdt); });
  connect(package, &QPushButton::clicked, this, &CdcdtDlg::OnPackage);
  connect(report, &QPushButton::clicked, this, [this] {
    SessionLogWrite(true, "dc/dt WriteReportFile");
    std::vector<std::string> written;
    if (ReportWrite(written)) CoreMessageShow(PromptIcon::Information, DcdtFilesWrittenText(written));
  });
  screenShotButton_ = Named<QPushButton>(this, kScreenShotButton, "(*)");
  auto* barAndImage = new QHBoxLayout;
  barAndImage->addWidget(progress_, 1);
  barAndImage->addWidget(screenShotButton_);
  end->addLayout(barAndImage);
  connect(screenShotButton_, &QPushButton::clicked, this, &CdcdtDlg::OnScreenShot);
  bottom->addLayout(end, 1);
  // OK and Cancel in a row of their own under the button column: on a small
  // screen, where the rows above scroll, this slim row alone stays in sight
  // below them, and the plots keep the height of the screen for themselves.
  okButton_ = new QPushButton("OK", this);
  okButton_->setObjectName("1");
  cancelButton_ = new QPushButton("Cancel", this);
  cancelButton_->setObjectName("2");
  // Package and Help share that row: a screen that scrolls keeps them in
  // sight too, without a scroll to find them.
  auto* endButtons = new QHBoxLayout;
  endButtons->addStretch(3);
  endButtons->addWidget(package);
  endButtons->addWidget(help);
  auto* okAndCancel = new QHBoxLayout;
  okAndCancel->addWidget(okButton_);
  okAndCancel->addWidget(cancelButton_);
  endButtons->addLayout(okAndCancel, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(plots, 1);
  layout->addLayout(tools);
  layout->addLayout(values);
  layout->addLayout(span);
  layout->addLayout(speeds);
  layout->addLayout(bottom);
  layout->addLayout(endButtons);

  // The experiment tree drops down over the plots.
  tree_ = Named<CMyTreeCtrl>(this, kExperimentTree);
  tree_->hide();

  connect(cellCombo_, &QComboBox::activated, this, [this](int) { OnDatafileCellSelected(); });
  connect(browse_, &QPushButton::clicked, this, &CdcdtDlg::OnBrowseCell);
  connect(treeButton_, &QPushButton::clicked, this, &CdcdtDlg::OnExperimentTreeToggle);
  connect(tree_, &CMyTreeCtrl::runFolderChosen, this, &CdcdtDlg::OnExperimentSelected);
  connect(tree_, &CMyTreeCtrl::treeNotice, this, &CdcdtDlg::OnExperimentTreeNotice);
  connect(dcdtRadio_, &QRadioButton::clicked, this, [this] { OnModeRadio(false); });
  connect(wideRadio_, &QRadioButton::clicked, this, [this] { OnModeRadio(true); });
  connect(linearRadio_, &QRadioButton::clicked, this, [this] { OnAxisRadio(false); });
  connect(logRadio_, &QRadioButton::clicked, this, [this] { OnAxisRadio(true); });
  connect(flotationCheck_, &QCheckBox::clicked, this, [this](bool checked) {
    screen_.FlotationChoiceSet(checked);
    if (dataLoaded_)
      CoreMessageShow(PromptIcon::Information,
                      "You must reload the cell data file for this to be effective.\n\nTip: Use Experiment "
                      "information in the Preprocessor to mark or unmark this cell data file as a flotation run to "
                      "avoid having to check or uncheck the Flotation box each time.");
  });
  connect(interpolateCheck_, &QCheckBox::clicked, this, [this](bool) {
    if (!dataLoaded_ || !screen_.Wide()) return;
    ZoomReset(zoomRight_);
    if (WDA_Calc() < 0) AfterRunFailed();
  });
  connect(Edit(kSmoothingPercentEdit), &QLineEdit::textChanged, this, [this] { OnChangeSmoothPct(); });
  connect(Edit(kSStarStepEdit), &QLineEdit::textEdited, this, [this](const QString& text) {
    SessionLogWrite(true, "dc/dt ChangeDs");
    const double value = std::atof(text.toStdString().c_str());
    screen_.SStarStepSet(value * kSecondsPerSvedberg);
    Edit(kMaxSStarEdit)->setText(QString::fromStdString(MaxSStarText(screen_.Options().nDcdtSGridPoints, value)));
    resultsChanged_ = true;
  });
  // Limits typed by the user (plot units) take effect as they are typed; a
  // text that is not a number yet is left until Enter, which refuses it.
  for (int k = 0; k < 2; ++k)
    connect(Edit(kAverageFromEdit + k), &QLineEdit::textEdited, this, [this, k](const QString& text) {
      if (!screen_.AvgLimitType(k, text.toStdString()).empty()) return;
      if (dataLoaded_) resultsChanged_ = true;
      if (!AvgRangeComplete(screen_.AvgRange())) {
        // A limit emptied: the averages and the band of the range before go
        // with it, also when a run computing again ends after this.
        screen_.AveragesDrop();
        if (dataLoaded_ && !Busy()) PlotsReset();
        return;
      }
      if (!dataLoaded_ || Busy()) return;
      if (!screen_.Wide()) {
        DcdtAveragesCompute();
        ZoomApply('D');
      } else {
        WtAvgShow();
      }
      ZoomApply('G');
    });
  connect(zoomLeftButton_, &QPushButton::clicked, this, [this] { ZoomArm(leftPlot_); });
  connect(zoomRightButton_, &QPushButton::clicked, this, [this] { ZoomArm(rightPlot_); });
  connect(zeroButton_, &QPushButton::clicked, this, &CdcdtDlg::OnZeroAdjust);
  connect(averagesButton_, &QPushButton::clicked, this, &CdcdtDlg::OnAvgRangeChoose);
  for (CPlotWindow* plot : {leftPlot_, rightPlot_}) {
    connect(plot, &CPlotWindow::clicked, this, [this, plot](unsigned, int, int) { OnPlotClick(plot); });
    connect(plot, &CPlotWindow::dragEnded, this, [this](unsigned, CPlotWindow* p) { OnPlotDragEnd(p); });
  }
  connect(okButton_, &QPushButton::clicked, this, &CdcdtDlg::accept);
  connect(cancelButton_, &QPushButton::clicked, this, &CdcdtDlg::reject);
  auto* back = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this);
  auto* forward = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), this);
  connect(back, &QShortcut::activated, this, [this] { ZoomStep(false); });
  connect(forward, &QShortcut::activated, this, [this] { ZoomStep(true); });
}

void CdcdtDlg::DialogSetUp() {
  setWindowTitle(QString::fromStdString("Concentration profile time-derivative analysis   Brunvel " + DateStampText()));
  labelFont_ = QFont("Arial", 12, QFont::Bold);
  noteFont_ = QFont("Microsoft Sans Serif", 12);
  if (profile_ != nullptr) {
    cellDataPath_ = profile_->ProfileStringGet("dcdt", "CellData", "");
    cellDataBrowseDir_ = profile_->ProfileStringGet("dcdt", "cellDataBrowseDir", "");
  }
  logPlot_ = screen_.Options().dcdtLogPlot;
  leftPlot_->Attach(this, 68, kDcdtPlotClick, kDcdtPlotDragEnd, 0);
  leftPlot_->ColoursSet(0xFFFFFF, 0xFFFF00, 0xFF0000, 128);
  rightPlot_->Attach(this, 71, kDcdtPlotClick, kDcdtPlotDragEnd, 0);
  rightPlot_->ColoursSet(0xFFFFFF, 0xFF00FF, 0x000000, 255);
  for (CPlotWindow* plot : {leftPlot_, rightPlot_}) {
    plot->upperLabels = false;
    plot->lowerLabels = true;
    plot->InvalidateCtrl();
  }
  PlotTipsSetup();
  ControlTipsSetup();
  ZoomReset(zoomLeft_);
  ZoomReset(zoomRight_);
  dcdtRadio_->setChecked(!screen_.Wide());
  wideRadio_->setChecked(screen_.Wide());
  linearRadio_->setChecked(!logPlot_);
  logRadio_->setChecked(logPlot_);
  interpolateCheck_->setChecked(screen_.Interpolate());
  // The experiment last chosen, below the user data directory.
  const std::string experiment =
      profile_ != nullptr ? profile_->ProfileStringGet("dcdt", "Experiment", "") : std::string();
  experimentEdit_->setText(QString::fromStdString(experiment));
  if (thePreferences.exptTreeDisable) {
    treeButton_->hide();
    experimentEdit_->setText("Experiment tree disabled");
  }
  StartingListFill();
  ModeControlsShow();
}

bool CdcdtDlg::Busy() const { return readJob_.running() || dcdtJob_.running() || wdaJob_.running(); }

bool CdcdtDlg::TypingBox(const QWidget* widget) const {
  for (const int id : {kAverageFromEdit, kAverageToEdit, kSmoothingPercentEdit, kSStarStepEdit})
    if (widget == Edit(id)) return true;
  return false;
}

void CdcdtDlg::ControlsEnable(bool enable, bool typingKept) {
  // The controls sit on the screen, or on the content of the scroll area a
  // small screen puts them in; the scroll area itself stays enabled, so that
  // a control enabled alone takes keys.
  const QWidget* content = experimentEdit_->parentWidget();
  std::vector<QWidget*> controls;
  for (QWidget* w : findChildren<QWidget*>()) {
    if (w == leftPlot_ || w == rightPlot_ || w == flotationCheck_ || w == cancelButton_ || w == progress_ ||
        (w->parentWidget() != this && w->parentWidget() != content) || qobject_cast<QScrollArea*>(w) != nullptr ||
        (typingKept && TypingBox(w)))
      continue;
    controls.push_back(w);
  }
  for (QWidget* w : {static_cast<QWidget*>(linearRadio_), static_cast<QWidget*>(logRadio_)}) controls.push_back(w);
  // A control going off while it has the focus would pass it down the focus
  // chain, one control after another as each goes off, to Cancel (where the
  // next Enter asks to leave), scrolling the screen after it on a small
  // screen so that a click meant for a box lands elsewhere. The screen keeps
  // the focus meanwhile.
  QWidget* focus = focusWidget();
  if (!enable && focus != nullptr && std::find(controls.begin(), controls.end(), focus) != controls.end()) {
    focusBeforeRun_ = focus;
    setFocus(Qt::OtherFocusReason);
  }
  for (QWidget* w : controls) w->setEnabled(enable);
  if (enable) {
    interpolateCheck_->setEnabled(screen_.Wide());
    linearRadio_->setEnabled(!screen_.Wide());
    wtAvgList_->setEnabled(screen_.AvgRange()[0] != NO_VALUE);
    // Peak ranges are measured across wavelengths: multi-wavelength data only.
    peaksButton_->setEnabled(dataLoaded_ && screen_.Run() != nullptr && screen_.Run()->IsMultiWavelength());
    // The focus goes back where it was, unless the user has put it elsewhere since.
    if (focusBeforeRun_ != nullptr && focusWidget() == this && focusBeforeRun_->isEnabled() &&
        focusBeforeRun_->isVisible())
      focusBeforeRun_->setFocus(Qt::OtherFocusReason);
    focusBeforeRun_ = nullptr;
  }
}

void CdcdtDlg::ModeControlsShow() {
  const bool wide = screen_.Wide();
  interpolateCheck_->setEnabled(wide);
  if (!wide)
    for (QLabel* label : speedLabels_) label->hide();
  if (wide) {
    linearRadio_->setEnabled(false);
    linearRadio_->setChecked(false);
    logRadio_->setChecked(true);
    logPlot_ = true;
  } else {
    linearRadio_->setEnabled(true);
  }
  for (int id : {kZeroAdjustButton, kZoomLeftButton, kLeftPlot, kZeroLabel, kZeroEdit, kMaxMolarMassLabel,
                 kMaxMolarMassEdit, kScanSpanLabel, kFirstScanSpanEdit, kLastScanSpanEdit, kSStarStepLabel,
                 kMaxSStarLabel, kSStarStepEdit, kMaxSStarEdit})
    findChild<QWidget*>(QString::number(id))->setVisible(!wide);
  if (initDone_) RadialPointsPanelShow(wide);
}

void CdcdtDlg::OnModeRadio(bool wide) {
  SessionLogWriteText(true, wide ? "dc/dt Wide" : "dc/dt Normal");
  const bool old = screen_.Wide();
  screen_.ModeSet(wide);
  if (old && !wide) {
    logPlot_ = false;
    linearRadio_->setChecked(true);
    logRadio_->setChecked(false);
  }
  ModeControlsShow();
  if (dataLoaded_ && old != wide) {
    dataLoaded_ = false;
    SmoothPctReset();
    CorePipeSend("WideSwitch -> DatafileCellSelected");
    CellDataFileOpen(0, true);
  }
  resultsChanged_ = true;
}

void CdcdtDlg::OnAxisRadio(bool log) {
  SessionLogWriteText(true, log ? "dc/dt LogPlot" : "dc/dt LinPlot");
  if (logPlot_ == log) return;
  logPlot_ = log;
  if (!dataLoaded_) return;
  // The right plot takes the range of its curves in the new axis form.
  zoomRight_.entries[zoomRight_.current] = {PlotRange::ComputeMarker(), PlotRange::ComputeMarker()};
  RightPlotDraw(PlotRange::ComputeMarker());
}

void CdcdtDlg::OnDisableAutoScale() {
  if (!dataLoaded_ || screen_.Wide()) return;
  LeftPlotDraw(PlotRange::ComputeMarker());
  RightPlotDraw(PlotRange::ComputeMarker());
}

void CdcdtDlg::OnPlotShowCycle() {
  if (!PlotChangeAllowed()) return;
  if (screen_.Wide()) {
    wdaPlotShow_ = PlotShowCycle(wdaPlotShow_);
    ZoomApply('G');
  } else {
    dcdtPlotShow_ = PlotShowCycle(dcdtPlotShow_);
    ZoomApply('D');
  }
}

void CdcdtDlg::OnGPlotShowCycle() {
  if (!PlotChangeAllowed()) return;
  gPlotShow_ = PlotShowCycle(gPlotShow_);
  // A range computed afresh for the new curves, not kept in the zoom history.
  if (screen_.Wide())
    WdaPlotDraw(PlotRange::ComputeMarker(), false);
  else
    RightPlotDraw(PlotRange::ComputeMarker(), false);
}

bool CdcdtDlg::PlotChangeAllowed() const {
  if (!dataLoaded_)
    CoreMessageShow(PromptIcon::Information, "You have to load a cell data file before you change the plot.");
  return dataLoaded_;
}

void CdcdtDlg::OnErrorBarsToggle() {
  errorBarsShow_ = !errorBarsShow_;
  ZoomApply('G');
}

void CdcdtDlg::SmoothPctReset() {
  const double x = screen_.SmoothPctReset();
  Edit(kSmoothingPercentEdit)->setText(CompactNumberText(x));
  OnChangeSmoothPct();
}

void CdcdtDlg::OnChangeSmoothPct() {
  SessionLogWrite(true, "dc/dt ChangeSmoothPct");
  resultsChanged_ = true;
  const QString text = Edit(kSmoothingPercentEdit)->text();
  if (text.isEmpty()) {
    Edit(kSmoothingPointsEdit)->clear();
    return;
  }
  Edit(kSmoothingPointsEdit)->setText(QString::number(screen_.SmoothingApply(std::atof(text.toStdString().c_str()))));
}

bool CdcdtDlg::event(QEvent* event) {
  // The screen opens in WDA mode with the radii to choose beside it: set-up
  // ran before the screen had a place to put the panel next to.
  if (event->type() == QEvent::Show && !event->spontaneous() && screen_.Wide() &&
      (radialPanel_ == nullptr || !radialPanel_->isVisible()))
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (screen_.Wide() && isVisible()) RadialPointsPanelShow(true);
        },
        Qt::QueuedConnection);
  if (const int message = PrivateMessageEvent::MessageOf(event); message != 0) {
    if (message == kWavelengthSelectionMessage) {
      OnWavelengthSelectionChanged();
      return true;
    }
    if (message == kRadiusSelectionMessage) {
      OnRadialPointsChanged();
      return true;
    }
    if (message == CdcdtAdvancedDlg::kAppliedMessage) {
      OnAdvancedApply();
      return true;
    }
    if (message == CPeakIntegrationDlg::kPeaksClearedMessage) {
      // The peak bands go with the ranges.
      if (dataLoaded_ && !Busy()) PlotsReset();
      return true;
    }
  }
  return QDialog::event(event);
}

void CdcdtDlg::mousePressEvent(QMouseEvent* event) {
  // A click on the screen closes the experiment tree.
  if (treeShown_) OnExperimentTreeToggle();
  QDialog::mousePressEvent(event);
}

bool CdcdtDlg::eventFilter(QObject* watched, QEvent* event) {
  // The recent list closes up or loses the focus: the file choice shows again.
  if (recentCombo_ != nullptr && recentCombo_->isVisible() &&
      ((watched == recentCombo_->view() && event->type() == QEvent::Hide) ||
       (watched == recentCombo_ && event->type() == QEvent::FocusOut && !recentCombo_->view()->isVisible())))
    QMetaObject::invokeMethod(
        this, [this] { RecentListClose(); }, Qt::QueuedConnection);
  // A list of one file offers nothing to choose between: one click on it, or
  // Enter, picks that file rather than opening the list first.
  if (watched == cellCombo_ && CellListPick(*event)) return true;
  // A right click on the cell data list of an analysed run chooses its scans.
  if (watched == cellCombo_ && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton && dataLoaded_ && !Busy()) {
    ScanSelect();
    return true;
  }
  // The plot windows remake their layers at a new size: the curves are drawn again.
  if ((watched == leftPlot_ || watched == rightPlot_) && event->type() == QEvent::Resize && dataLoaded_ && !Busy())
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (dataLoaded_ && !Busy()) PlotsReset();
        },
        Qt::QueuedConnection);
  return QDialog::eventFilter(watched, event);
}

bool CdcdtDlg::CellListPick(const QEvent& event) {
  if (!cellCombo_->isEnabled()) return false;
  const bool click = event.type() == QEvent::MouseButtonPress &&
                     static_cast<const QMouseEvent&>(event).button() == Qt::LeftButton && cellCombo_->count() == 1;
  const int key = event.type() == QEvent::KeyPress ? static_cast<const QKeyEvent&>(event).key() : 0;
  const bool enter = (key == Qt::Key_Return || key == Qt::Key_Enter) && !cellCombo_->view()->isVisible();
  const int pick = cellCombo_->count() == 1 ? 0 : cellCombo_->currentIndex();
  if ((!click && !enter) || pick < 0) return false;
  cellCombo_->setCurrentIndex(pick);
  OnDatafileCellSelected();
  return true;
}

void CdcdtDlg::keyPressEvent(QKeyEvent* event) {
  // Enter in an edit acts on that edit, never closes the screen.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    QWidget* focus = focusWidget();
    const int id = focus != nullptr ? focus->objectName().toInt() : 0;
    if (id == kSmoothingPercentEdit || id == kSmoothingPointsEdit || id == kSStarStepEdit || id == kAverageFromEdit ||
        id == kAverageToEdit) {
      SessionLogWriteText(true, id == kSStarStepEdit
                                    ? "dc/dt ENTER=do ds"
                                    : (id == kAverageFromEdit || id == kAverageToEdit ? "dc/dt ENTER=do fit range"
                                                                                      : "dc/dt ENTER=do smooth"));
      if (id == kAverageFromEdit || id == kAverageToEdit) {
        // The limits are typed in plot units: Svedberg, or the log s* axis in WDA mode.
        for (int k = 0; k < 2; ++k) {
          QLineEdit* box = Edit(kAverageFromEdit + k);
          const std::string refusal = screen_.AvgLimitType(k, box->text().toStdString());
          if (refusal.empty()) continue;
          CoreMessageShow(PromptIcon::Warning, refusal);
          box->setFocus();
          return;
        }
      }
      // From's limit taken, the keys go on to the other limit, ready to be typed over.
      if (id == kAverageFromEdit) {
        Edit(kAverageToEdit)->setFocus(Qt::TabFocusReason);
        Edit(kAverageToEdit)->selectAll();
      }
      // During a run the newest values are taken by a run after it.
      if (dataLoaded_ && Busy())
        rerunWanted_ = true;
      else if (dataLoaded_)
        CellDataProcess(true);
      return;
    }
    if (id == kZeroEdit) {
      SessionLogWrite(true, "dc/dt ENTER=do fit range");
      screen_.ZeroSet(std::atof(Edit(kZeroEdit)->text().toStdString().c_str()));
      DcdtZeroApply();
      return;
    }
    // A box that shows a value (the experiment, the s* grid, the scan spans)
    // has nothing to take: Enter there presses no button.
    if (const auto* edit = qobject_cast<const QLineEdit*>(focus); edit != nullptr && edit->isReadOnly()) return;
    // The screen holds the focus only while a run has turned its control
    // off: Enter then presses no button (the report's name, say, would be asked).
    if (focus == this) return;
  }
  QDialog::keyPressEvent(event);
}

void CdcdtDlg::accept() {
  SessionLogWrite(true, "dc/dt OK");
  if (Busy()) return;
  // The analysis is always kept in its control file (a report written from the
  // button leaves the settings unsaved otherwise); results not yet reported get
  // a report too. The screen stays open when either is not written.
  if (dataLoaded_) {
    std::vector<std::string> written;
    if (!ControlFileSave()) return;
    written.push_back(controlFilePath_);
    if (resultsChanged_ && !ReportWrite(written)) return;
    CoreMessageShow(PromptIcon::Information, DcdtFilesWrittenText(written));
  }
  DcdtScreen::ResultsRelease();
  cellCombo_->ResetContent();
  QDialog::accept();
}

void CdcdtDlg::reject() {
  // Cancel and Escape alike: a loaded run is left only when the user says so,
  // also while it is being computed again.
  if (screen_.Run() != nullptr && !ExitConfirmed()) return;
  if (Busy()) {
    // Leaving during a run stops it after the current wavelength; the screen
    // closes once the worker has ended.
    closeWhenStopped_ = true;
    closeResult_ = QDialog::Rejected;
    okButton_->setEnabled(false);
    RunStop();
    return;
  }
  DcdtScreen::ResultsRelease();
  SessionLogWrite(true, "dc/dt Cancel");
  cellCombo_->ResetContent();
  QDialog::reject();
}

bool CdcdtDlg::ExitConfirmed() const {
  // No is the default: an Enter pressed once too often keeps the analysis.
  PromptRequest request;
  request.caption = "dc/dt - OK to exit";
  request.text = "Are you sure you want to exit dc/dt?";
  request.buttons = PromptButtons::YesNo;
  request.icon = PromptIcon::Warning;
  request.defaultButton = 2;
  return CorePrompt(request) == PromptAnswer::Yes;
}

void InstallDcdtWorkflow() {
  InstallDcdtProgressPost();
  TheMainWorkflows().dcdt = [](const WorkflowContext& context) {
    // The screen holds large tables: it lives on the heap for its one use.
    const auto dialog = std::make_unique<CdcdtDlg>(&AppProfile::Instance(), context.mainWindow);
    // The plots take the room of the screen: the screen opens as large as the
    // area left for windows, and the window fit takes off its frame and keeps
    // it on the area.
    dialog->resize(dialog->screen()->availableGeometry().size());
    dialog->move(context.screenRect.topLeft());
    dialog->exec();
  };
}

}  // namespace brunvel
