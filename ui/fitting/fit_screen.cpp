// The fit face of the main window: start, progress, STOP and CLOSE.
#include "ui/fitting/fit_screen.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QShortcut>
#include <QToolTip>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "config/preference_set.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_arrays.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/fit_plot_tables.h"
#include "core/data/records/claverie_progress.h"
#include "core/data/records/fit_progress_counters.h"
#include "core/data/records/fit_thread_inputs.h"
#include "core/data/records/species_records.h"
#include "core/data/records/fstat_records.h"
#include "core/data/records/fstat_status_table.h"
#include "core/data/records/report_image_paths.h"
#include "core/data/records/run_info.h"
#include "core/data/services/log_services.h"
#include "core/data/services/progress_services.h"
#include "core/data/services/unit_table.h"
#include "ui/fitting/fit_companions.h"
#include "ui/fitting/fit_input_window.h"
#include "ui/fitting/fit_messages.h"
#include "ui/fitting/fit_panes.h"
#include "ui/fitting/fstat_plot_redraw.h"
#include "ui/framework/interface_thread.h"
#include "ui/controls/screen_capture.h"
#include "ui/framework/prompt_service.h"
#include "ui/shell/main_menu.h"
#include "util/fit_pane_scales.h"
#include "util/wavelength_grid_model.h"
#include "util/fit_status_rows.h"
#include "util/tracked_files.h"

namespace brunvel {

namespace {

// Runs the fit screen that covers the main window while a fit is going. Start resets the screen's
// state, creates the companion windows and starts the fit thread; the thread then reports through
// the hooks set in InstallFitScreen, which post messages or carry calls to the interface thread,
// where event() hands them on. A timer refreshes the counters and asks for repaints, and
// paintEvent draws the header, panes, alert and buttons from the core's shared records. The main
// window's mode steers it all: 0 for the menu, 1 while running, 2 when finished and waiting for
// CLOSE.
std::atomic<int32_t> refreshWanted{0};

constexpr const char* kStopText = "The fitting procedure will terminate immediately";
constexpr const char* kThreadFailedText =
    "The fit could not be started: no thread could be created for it. The fit screen is closed.";

// Row 0 holds the column headings, hence one row more than there are status pages.
int RowCount() { return FITSTATUS::NSTATUSPAGES.load() + 1; }

// PixelRect's right and bottom lie just outside the area, while QRect's corner lies inside it:
// left 10 and right 50 give a width of 40. An all-zero rectangle becomes an empty QRect, which the
// status box tests rely on.
QRect ToQRect(const PixelRect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }
// Red is in the lowest byte and blue in the third, so 0x0000FF is pure red. ToColorRef packs in
// the same order.
QColor FromColorRef(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
int32_t ToColorRef(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

constexpr const char* kStopTip =
    "Left-click to stop fitting\r\nRight-click to print the screen\r\nShift-right-click to save an image of the screen in a file";
const QColor kAlertBackground(255, 255, 192);


}  // namespace

// The function stays empty until someone sets it, and Finished treats an empty one as no script.
std::function<bool()>& FitScreenScriptRunning() {
  static std::function<bool()> running;
  return running;
}

// Gives -1 from a timer tick until the next paint, and 0 after that paint. Relaxed order is enough
// because the value stands alone and announces no other data.
int32_t FitScreenRefreshWanted() { return refreshWanted.load(std::memory_order_relaxed); }

CFitScreen::CFitScreen(CMainMenu& mainWindow)
    : QWidget(&mainWindow), main_(mainWindow), record_(std::make_shared<FitThreadRecord>()), wavelengths_(mainWindow, *this) {
  setObjectName("fitScreen");
  setAutoFillBackground(true);
  list_ = new QTreeWidget(this);
  list_->setObjectName("4633");
  list_->setRootIsDecorated(false);
  list_->header()->setMinimumSectionSize(0);  // column 0 is kept out of sight
  list_->setColumnCount(0);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* copy = new QShortcut(QKeySequence::Copy, list_);
  // The copy key works while the list itself has the focus, so it does not take the key from other
  // controls.
  copy->setContext(Qt::WidgetShortcut);
  connect(copy, &QShortcut::activated, this, [this] { RowsCopy(); });

  timer_.setInterval(kTimerPeriodMs);
  connect(&timer_, &QTimer::timeout, this, [this] { TimerTick(); });
  retry_.setSingleShot(true);
  retry_.setInterval(kThreadRetryMs);
  connect(&retry_, &QTimer::timeout, this, [this] { ThreadStartAttempt(); });

  curveVisible_.fill(1);
  writeBar_ = new QProgressBar(this);
  writeBar_->setObjectName("6543");
  writeBar_->setTextVisible(false);
  writeBar_->hide();
  writeLabel_ = new QLabel("Writing cell data (.abr) file", this);
  writeLabel_->setObjectName("6544");
  writeLabel_->hide();
  setMouseTracking(true);
  ToolbarCreate();
  ControlColoursSet();
  // The filter lets eventFilter see the main window's resize and close events, which would not
  // otherwise come to this child.
  mainWindow.installEventFilter(this);
  hide();
}

// One table for the whole program, made at first use. Its entries may be empty, so each caller
// tests an entry before calling it.
FitCompanionWindows& TheFitCompanionWindows() {
  static FitCompanionWindows companions;
  return companions;
}

// The six commands, each named by its number, run their companion's entry.
void CFitScreen::ToolbarCreate() {
  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName("fitToolbar");
  // Short words stand in for the toolbar's pictures until it has its own.
  const auto add = [this](const char* number, const char* word, const char* tip, std::function<void()> act) {
    QAction* action = toolbar_->addAction(QString::fromUtf8(word));
    action->setObjectName(QString::fromLatin1(number));
    action->setToolTip(QString::fromLatin1(tip));
    connect(action, &QAction::triggered, this, std::move(act));
    return action;
  };
  // Binds the table's member, not its present value, so the entry is looked up at the click. The
  // table may therefore be filled after the toolbar has been made.
  const auto run = [](std::function<void()> FitCompanionWindows::*entry) {
    return [entry] {
      if (const std::function<void()>& act = TheFitCompanionWindows().*entry) act();
    };
  };
  add("32787", "Input", "Show information on the data being fitted", [this] { InputWindowToggle(); });
  add("32788", "Doing", "Show what Brunvel is doing currently", run(&FitCompanionWindows::claverieToggle));
  add("32789", "F-stat", "Show the progress of F-statistics", run(&FitCompanionWindows::fstatListToggle));
  add("32790", "Resid", "Show residuals graphically", run(&FitCompanionWindows::residualsToggle));
  add("32794", "Grid", "Change the ticks or grid", run(&FitCompanionWindows::plotAppearanceToggle));
  add("32807", "λ", "For multi-wavelength data, select which wavelength is to be plotted.",
      [this] { WavelengthDialogToggle(); });
}

// Command 32807: the selected pane's run's wavelength dialog, for a
// multi-wavelength run, hidden when shown, else shown (made first).
void CFitScreen::WavelengthDialogToggle() {
  const int run = selectedRun();
  // The range is tested before the run is used as an index into the core's table.
  if (run < 0 || run >= kMaxRuns || FITPLOTS::RunIsMultiWavelength[static_cast<size_t>(run)] == 0) return;
  if (CWavelengthPlotSelectDlg* dialog = wavelengths_.Dialog(run); dialog != nullptr && dialog->isVisible())
    dialog->hide();
  else
    wavelengths_.Show(run);
}

void CFitScreen::WavelengthPlotEnable(bool enable) {
  // The action is found by the object name that ToolbarCreate gave it, so the two strings must
  // stay the same.
  if (QAction* action = toolbar_->findChild<QAction*>("32807")) action->setEnabled(enable);
}

CFitScreen::~CFitScreen() {
  // The target is cleared only if it still points here, so destroying an old screen does not cut
  // off a newer one.
  if (FitMessageTarget() == this) FitMessageTargetSet(nullptr);
  // A run still going is asked to end; it holds its own share of the record.
  if (record_->mode.load() == 1) COMMON_UNCLASSIFIED::STOPWANTED = 1;
}

// At most one screen is made per main window: an existing direct child is reused, and a new one is
// owned by the main window as its parent.
CFitScreen& CFitScreen::Of(CMainMenu& mainWindow) {
  if (auto* screen = mainWindow.findChild<CFitScreen*>(QString(), Qt::FindDirectChildrenOnly)) return *screen;
  return *new CFitScreen(mainWindow);
}

// Prepares a complete new run before any thread exists. State left by the last run is reset first,
// then the screen is laid out and shown, then the companions are made, and the thread comes near
// the end because it may post messages as soon as it runs.
void CFitScreen::Start(const ControlScreenOutcome& outcome, bool equilibrium, bool kinetic) {
  SessionLogWriteText(true, "Start fit");
  main_.fitScreenStyle = outcome.fitScreenStyle;
  FitScreenStyleCore = outcome.fitScreenStyle;

  // A fresh record: a thread of an earlier run may still hold the old one.
  record_ = std::make_shared<FitThreadRecord>();
  // A longer path is cut to kMaxControlPath characters.
  record_->controlFilePath = outcome.controlFilePath.substr(0, kMaxControlPath);
  record_->isEquilibriumCalcRun = equilibrium;
  record_->isKineticCalcRun = kinetic;
  record_->numberKCOutputFiles = thePreferences.numberKCOutputFiles;
  record_->mode = 1;
  // Both marks are needed: the main window's mode drives the STOP/CLOSE button, and the record's
  // mode tells the destructor that a run is still going.
  main_.mode = 1;

  header_ = {};
  status_.clear();
  // The strings start empty, so ProgressUpdate builds no columns until the heading row has
  // arrived.
  rows_.assign(static_cast<size_t>(RowCount()), std::string());
  list_->clear();
  list_->setColumnCount(0);
  widthsFitted_ = false;

  // A missing or negative scale falls back to 1.0, since the layout multiplies by it.
  scale_ = thePreferences.displayScale > 0.0f ? thePreferences.displayScale : 1.0;
  firstRun_ = 0;
  selectedPane_ = 0;
  imageCounter_ = 0;
  savedTipText_.reset();
  for (std::atomic<int32_t>& column : FITPLOTS::PlottedWavelength) column = 0;
  noTooltips_ = outcome.noTooltips;
  noCursorChanges_ = outcome.noCursorChanges;
  xAxisStyle_ = outcome.fitScreenStyle.gridTypeX;
  yAxisStyle_ = outcome.fitScreenStyle.gridTypeY;
  InputWindowFill(outcome);
  if (outcome.fitScreenStyle.maximizeFitWindow) main_.showMaximized();
  // The screen takes the main window's present size here; later changes, such as a maximizing that
  // completes afterwards, arrive through eventFilter.
  setGeometry(main_.rect());
  LayoutPlace();
  show();
  raise();
  repaint();

  UNITTABLE::nFilesOpen = 0;  // the input window lists only this fit's output files
  // This must follow show(): the companions' set-up looks for a visible fit screen and makes
  // nothing without one.
  if (const auto& create = TheFitCompanionWindows().windowsCreate) create();
  // Called on the fit thread: carried to the interface thread.
  progressServices().fitToolbarWavelengthPlotEnable = [](bool enable) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [enable] {
          // The screen is looked up when the call is delivered, so a call that arrives after the
          // target was cleared has no effect.
          if (auto* screen = qobject_cast<CFitScreen*>(FitMessageTarget())) screen->WavelengthPlotEnable(enable);
        },
        Qt::QueuedConnection);
  };

  // A stop request left from the last run would otherwise still stand when the new thread begins.
  COMMON_UNCLASSIFIED::STOPWANTED = 0;
  // The target is set before the thread starts so that its first messages have a receiver.
  FitMessageTargetSet(this);
  attempts_ = 0;
  ThreadStartAttempt();
  timer_.start();
}

// On success the thread object is left to run. On failure it is deleted here, and the single-shot
// retry timer calls this method again with a new one until kThreadAttempts have been made.
void CFitScreen::ThreadStartAttempt() {
  ++attempts_;
  SessionLogWriteText(true, "Starting fit thread");
  auto* thread = new CFitThread(record_);
  if (TheFitThreadStarter()(*thread)) return;
  delete thread;
  if (attempts_ < kThreadAttempts)
    retry_.start();
  else
    ThreadNotStarted();
}

// Nothing runs: the user is told and the window goes back to the menu.
void CFitScreen::ThreadNotStarted() {
  timer_.stop();
  PromptRequest request;
  request.text = kThreadFailedText;
  request.icon = PromptIcon::Error;
  PromptService::Show(request);
  // With the record's mode back at 0, the destructor raises no stop request for a run that does
  // not exist.
  record_->mode = 0;
  MenuFaceReturn();
}

// Private messages are told apart first, and each cast to PrivateMessageEvent rests on MessageOf
// having named the message. The F-statistics messages carry a record that is taken out of the
// event; if there is none, the plot data stays as it is. Tooltips follow, and all else goes to
// QWidget.
bool CFitScreen::event(QEvent* event) {
  switch (PrivateMessageEvent::MessageOf(event)) {
    case kFitProgressMessage: {
      const auto* message = static_cast<PrivateMessageEvent*>(event);
      ProgressUpdate(message->wParam(), message->lParam());
      return true;
    }
    case kFitFinishedMessage: Finished(static_cast<PrivateMessageEvent*>(event)->wParam()); return true;
    // The flag is set when the message is delivered on the interface thread, which tells the
    // waiting side that the interface has got this far.
    case kFitDriverSyncMessage: FitDriverShared::syncFlag = 1; return true;
    case kWavelengthSelectionMessage: {
      const auto* message = static_cast<PrivateMessageEvent*>(event);
      wavelengths_.Selection(message->wParam(), message->lParam(), selectedRun());
      repaint();
      return true;
    }
    case kCellWriteProgressMessage: {
      const auto* message = static_cast<PrivateMessageEvent*>(event);
      CellWriteProgress(message->wParam(), message->lParam());
      return true;
    }
    case kFStatCurveMessage:
      if (auto record = static_cast<PrivateMessageEvent*>(event)->takeRecord<FStatCurveRecord>())
        fstat_.CurveSet(std::move(*record));
      return true;
    case kFStatLineMessage:
      if (auto record = static_cast<PrivateMessageEvent*>(event)->takeRecord<FStatLineRecord>()) fstat_.LineAdd(*record);
      return true;
    case kFStatPointsMessage:
      if (auto record = static_cast<PrivateMessageEvent*>(event)->takeRecord<FStatPointsRecord>())
        fstat_.PointsAdd(*record);
      return true;
    case kFStatTextMessage:
      if (auto record = static_cast<PrivateMessageEvent*>(event)->takeRecord<FStatTextRecord>())
        fstat_.CaptionSet(std::move(record->text));
      return true;
    default: break;
  }
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    QString tip = TipAt(help->pos());
    // The saved-image text is shown for the STOP button alone, so hovering over the alert box does
    // not use it up.
    if (savedTipText_ && !tip.isEmpty() && stopButtonRect().contains(help->pos())) {
      tip = *savedTipText_;  // once; then the STOP tip's own text again
      savedTipText_.reset();
    }
    if (tip.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), tip, this, {}, 10000);
    return true;
  }
  return QWidget::event(event);
}

// Takes new texts from the core into header_, status_ and rows_, then brings the list up to date.
// A nonzero reset takes every line and row whether changed or not; bit 0 of pages empties the list
// so that its columns are built again.
void CFitScreen::ProgressUpdate(long long reset, long long pages) {
  if (const auto& rebuild = TheFitCompanionWindows().fstatListRebuild)
    rebuild(FStatTableRows(FSTATTABLE::StatusTableCopy()));
  if ((pages & 1) != 0) {
    list_->clear();
    list_->setColumnCount(0);
    widthsFitted_ = false;
  }
  const int rowCount = RowCount();
  rows_.resize(static_cast<size_t>(rowCount));
  // Status buffers count from 1 and header_ from 0. Unchanged lines keep the text taken earlier.
  for (int n = 1; n <= static_cast<int>(header_.size()); ++n)
    if (reset != 0 || FITSTATUS::FitStatusChanged(FITSTATUS::StatusBuffer::Line, n))
      header_[static_cast<size_t>(n - 1)] = FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Line, n);
  status_ = FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);

  int first = -1;
  int last = -1;
  // first and last span the changed rows: changes in rows 3 and 7 refill 3 to 7, and those between
  // are written again from the kept texts.
  for (int row = 0; row < rowCount; ++row) {
    if (reset == 0 && !FITSTATUS::FitStatusChanged(FITSTATUS::StatusBuffer::Page, row + 1)) continue;
    rows_[static_cast<size_t>(row)] = FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Page, row + 1);
    if (first < 0) first = row;
    last = row;
  }

  // The rows are kept as last taken, so a list cleared after an earlier
  // update already took row 0 is built again from them.
  if (list_->columnCount() == 0 && !rows_[0].empty()) {
    ParameterColumnsBuild();
    first = 0;
    last = rowCount - 1;  // a new list shows every row it has
  }
  // Row 0 is the heading and has no list item, so filling starts at 1. If row 0 alone changed, the
  // span is 1 to 0 and ParameterRowsFill returns at once.
  if (first >= 0 && list_->columnCount() > 0) ParameterRowsFill(std::max(first, 1), last);
  if (reset != 0)
    update();
  else
    update(0, 0, width(), layout_.listTop);  // header, alert and toggles; the list updates itself
}

namespace {

// The field of a row that data column k (from 1) shows: the core's column
// map, or field k where the map has no entry.
int ColumnField(int k) {
  // The range test comes before the index. An entry of zero or less means no mapping, so column 4
  // then shows field 4.
  const int16_t field = k >= 1 && k <= FITSTATUS::kStatusFields ? FITSTATUS::STATUSFIELDS[static_cast<size_t>(k - 1)] : 0;
  return field > 0 ? field : k;
}

}  // namespace

// The list position of data column k: n-mer columns sit from position 2 on.
int CFitScreen::ColumnPosition(int dataColumn) const { return dataColumn < 2 ? dataColumn : dataColumn + nmerColumns_; }

void CFitScreen::ParameterColumnsBuild() {
  // Leaving here keeps the list at zero columns, so a later update tries the build again.
  dataColumns_ = StatusColumnCount(rows_[0]);
  if (dataColumns_ == 0) return;
  nmerColumns_ = FITSTATUS::STATUSNMERCOLUMNS != 0 ? std::clamp(NmerResultsRegistered.count, 0, kMaxNmers) : 0;
  // The extra label is for the hidden column 0. With 4 data columns and 3 n-mers there are 8
  // labels: data column 1 at position 1, n-mers at 2 to 4, data columns 2 to 4 at 5 to 7.
  QStringList labels(dataColumns_ + nmerColumns_ + 1);
  for (int k = 1; k <= dataColumns_; ++k)
    labels[ColumnPosition(k)] = QString::fromStdString(StatusRowField(rows_[0], ColumnField(k)));
  for (int n = 1; n <= nmerColumns_; ++n) labels[1 + n] = QString::number(n);
  list_->setColumnCount(static_cast<int>(labels.size()));
  list_->setHeaderLabels(labels);
  list_->setColumnWidth(0, 0);
  for (int k = 1; k < list_->columnCount(); ++k) list_->setColumnWidth(k, kListColumnWidth);
  while (list_->topLevelItemCount() < RowCount()) list_->addTopLevelItem(new QTreeWidgetItem());
}

void CFitScreen::ParameterRowsFill(int first, int last) {
  while (last >= first && StatusRowCells(rows_[static_cast<size_t>(last)]).empty()) --last;
  // Trailing rows without cells were dropped above; nothing is selected or scrolled when no filled
  // row is left.
  if (last < first) return;
  const int current = StatusCurrentRow(rows_, first, last, record_->isEquilibriumCalcRun);
  // One copy serves the whole fill, so the count and the pointer to the values are not read afresh
  // for every row.
  const NmerResults nmers = NmerResultsRegistered;
  for (int row = first; row <= last; ++row) {
    // List items leave out the heading row, so row 1 is item 0.
    QTreeWidgetItem* item = list_->topLevelItem(row - 1);
    if (item == nullptr) continue;
    const std::string& text = rows_[static_cast<size_t>(row)];
    for (int k = 1; k <= dataColumns_; ++k)
      item->setText(ColumnPosition(k), QString::fromStdString(StatusRowField(text, ColumnField(k))));
    // The n-mer values exist for the latest result alone, so they go into the last filled row.
    if (nmerColumns_ > 0 && row == last && nmers.values != nullptr) {
      // strnlen stops at the end of the array, because a format that fills it completely has no
      // terminating zero.
      const std::string format(main_.fitScreenStyle.paramFmt,
                               strnlen(main_.fitScreenStyle.paramFmt, sizeof main_.fitScreenStyle.paramFmt));
      // The columns were counted when the list was built and the values may since have become
      // fewer, so the smaller count limits the loop.
      for (int n = 1; n <= std::min(nmerColumns_, nmers.count); ++n)
        item->setText(1 + n, QString::fromStdString(NmerValueText(format, nmers.values[n - 1])));
    }
  }
  // Selection is set on each row of the span, which also clears the mark from a row that was
  // current before.
  for (int row = first; row <= last; ++row)
    if (QTreeWidgetItem* item = list_->topLevelItem(row - 1)) item->setSelected(row == current);
  if (QTreeWidgetItem* item = list_->topLevelItem(current - 1)) list_->scrollToItem(item);
  if (!widthsFitted_) ParameterWidthsFit();
}

// Once per list: every data column (with n-mers, the n-mer count of columns
// from column 1) as wide as its content or its heading; column 1 ten pixels more.
void CFitScreen::ParameterWidthsFit() {
  // The limit keeps the loop inside the list when there are fewer columns than n-mers.
  const int last = nmerColumns_ > 0 ? std::min(nmerColumns_, list_->columnCount() - 1) : list_->columnCount() - 1;
  for (int k = 1; k <= last; ++k) list_->resizeColumnToContents(k);
  list_->setColumnWidth(1, list_->columnWidth(1) + 10);
  widthsFitted_ = true;
}

// Ends the run on the screen but leaves the results on show. Mode 2 turns STOP into CLOSE, one
// more update and tick fetch the final texts and counters now that the timer is stopped, and a
// running script closes the screen after a delay.
void CFitScreen::Finished(long long wParam) {
  timer_.stop();
  main_.raise();
  main_.mode = 2;
  ProgressUpdate(wParam, 0);
  TimerTick();
  const std::function<bool()>& scriptRunning = FitScreenScriptRunning();
  // The delayed call is tied to this screen and is dropped if the screen is destroyed first; Close
  // itself returns if the user has already closed it.
  if (scriptRunning && scriptRunning()) QTimer::singleShot(kScriptCloseDelayMs, this, [this] { Close(); });
}

// Marks the residuals as out of date, so the next paint that draws the panes hands them to the
// residuals window again.
int32_t CFitScreen::RunDataSized() {
  residualsCurrent_ = false;
  return 0;
}

// Reached from the grid window's redraw and from the style hook of the fit side, in both cases on
// the interface thread.
void CFitScreen::StyleSet(const FitScreenStyleRecord& style) {
  main_.fitScreenStyle = style;
  xAxisStyle_ = style.gridTypeX;  // the axis styles are taken over
  yAxisStyle_ = style.gridTypeY;
  update();
}

namespace {

// The core's counters as they stand; a torn value shows until the next tick.
FitProgressCounters ProgressCountersRead() {
  FitProgressCounters c;
  c.equilibriumFit = COMMON_UNCLASSIFIED::EQUILIBRIUMFITU != 0;
  c.iteration = FITPROGRESS::FitIterationCounter;
  c.equilibriumIteration = FITPROGRESS::EQUILITERATIONS;
  c.jacobianColumn = FITPROGRESS::JACOBIANCOLUMN;
  c.functionEvaluations = FITPROGRESS::FUNCEVALS;
  c.timeIncrement = CLAVPROGRESS::TIMESTEP;
  c.stepsAtIncrement = CLAVPROGRESS::STEPSATDT;
  const int32_t species = CLAVPROGRESS::SPECIES;
  // The core's species number counts from 1 and may be outside the list, for example before any
  // step; the name is then left unset.
  if (species >= 1 && species <= std::min(COMMON_SPECIES::NSPECIES, kMaxSpecies))
    c.speciesName = COMMON_SPECIES::SPECIESNAME(species).trimmed();
  c.run = CLAVPROGRESS::RUN;
  c.runs = RUNINFO::NRUNS;
  c.scansDone = CLAVPROGRESS::SCANSDONE;
  c.scansInRun = CLAVPROGRESS::SCANSINRUN;
  c.time = CLAVPROGRESS::SIMTIME;
  c.runDuration = CLAVPROGRESS::RUNDURATION;
  c.previousScanTime = CLAVPROGRESS::PREVSCANTIME;
  c.nextScanTime = CLAVPROGRESS::NEXTSCANTIME;
  c.claverieParallel = CLAVPROGRESS::CLAVPARALLEL != 0;
  c.kineticParallel = CLAVPROGRESS::KINETICSPARALLEL != 0;
  c.processors = FITPROGRESS::PROCESSORS;
  c.maxThreads = FITPROGRESS::MAXTHREADS;
  c.threadsAvailable = FITPROGRESS::THREADSAVAILABLE;
  c.claverieThreads = CLAVPROGRESS::CLAVTHREADS;
  c.kineticThreads = FITPROGRESS::KINETICTHREADS;
  return c;
}

}  // namespace

// Runs on each timer period and once more from Finished. It marks a refresh as wanted, sends the
// counters to the progress window, and asks for a repaint, which clears the mark.
void CFitScreen::TimerTick() {
  refreshWanted = -1;
  const FitCompanionWindows& companions = TheFitCompanionWindows();
  if (companions.claverieProgressShow) companions.claverieProgressShow(FitProgressTextsMake(ProgressCountersRead()));
  // At most one step record is taken per tick, and it is taken from the core even when no window
  // is there to show it.
  if (const auto step = FITPROGRESS::ClaverieStepRecordTake(); step && companions.claverieStepAppend)
    companions.claverieStepAppend(
        ClaverieStepRow(step->run, step->seconds, step->clSteps, step->retries, step->retried, step->good, step->bad));
  update();
}

// Serves both the button and the window's close command. Mode 1 asks before stopping, mode 2
// closes, and in mode 0 nothing happens.
void CFitScreen::StopOrClose() {
  if (main_.mode == 1) {
    PromptRequest request;
    request.text = kStopText;
    request.buttons = PromptButtons::OkCancel;
    request.icon = PromptIcon::Question;
    if (PromptService::Show(request) == PromptAnswer::Ok) {
      // This merely asks the core to stop. The screen stays in mode 1 until the finished message
      // arrives and Finished changes it.
      COMMON_UNCLASSIFIED::STOPWANTED = 1;
      CurvesShowAll();
    }
  } else if (main_.mode == 2) {
    Close();
  }
}

// Gives up the results and returns to the menu. The fit arrays are freed together with
// plotsAvailable going to 0, because paintEvent draws the panes from them as long as that flag is
// set.
void CFitScreen::Close() {
  if (main_.mode != 2) return;  // closed already (a click and the script's close)
  CorePipeSend("Fit screen close");
  FITARRAYS::FITARRAYSFREE();
  FitThreadInputs::plotsAvailable = 0;
  record_->mode = 0;
  residualsCurrent_ = false;  // the residuals window forgets its data
  CurvesShowAll();
  MenuFaceReturn();
  if (!main_.repeatChoice) return;
  // The numbers match the main menu's choices that the fitStart hook tests: 4 for the equilibrium
  // calculator, 6 for the kinetic one, and 2 for any other fit. Setting the choice again reopens
  // the same kind of run.
  main_.choice = record_->isEquilibriumCalcRun ? 4 : record_->isKineticCalcRun ? 6 : 2;
  SessionLogWriteText(true, "Auto choice " + std::to_string(main_.choice));
  main_.OnMainChoice(0);
}

// Undoes what Start put on screen, for a finished fit as well as for one whose thread could not be
// created.
void CFitScreen::MenuFaceReturn() {
  progressServices().fitToolbarWavelengthPlotEnable = nullptr;
  wavelengths_.DeleteAll();
  if (inputWindow_) inputWindow_->hide();
  if (const auto& close = TheFitCompanionWindows().windowsClose) close();
  main_.mode = 0;
  // Hiding comes before the resizing below, since eventFilter fits the screen to the main window
  // only while it is visible.
  hide();
  // A maximized window has to return to its normal state before the menu's own geometry can apply.
  if (main_.isMaximized()) main_.showNormal();
  main_.setGeometry(main_.menuWindowRect());
  main_.update();
}

// Hands over every kept row, heading row included, whatever is selected in the list.
void CFitScreen::RowsCopy() const {
  std::vector<std::string> rows(rows_.begin(), rows_.end());
  QApplication::clipboard()->setText(QString::fromStdString(StatusRowsCopyText(rows)));
}


QRect CFitScreen::stopButtonRect() const { return ToQRect(layout_.stopRect); }
QRect CFitScreen::togglesRect() const { return ToQRect(layout_.togglesRect); }
QRect CFitScreen::arrowsRect() const { return ToQRect(layout_.arrowsRect); }
QRect CFitScreen::statusRect() const { return ToQRect(statusRect_); }

int CFitScreen::panesShown() const {
  return PanesShown(record_->isKineticCalcRun, main_.fitScreenStyle.maxRunsToPlot, RUNINFO::NRUNS.load());
}

// With 8 runs and 3 panes there is something to page through; with as many panes as runs the
// arrows are neither drawn nor clickable.
bool CFitScreen::ArrowsShown() const { return panesShown() < RUNINFO::NRUNS.load(); }

// Gives the text for the STOP button or the alert box, and an empty string elsewhere, which makes
// event() hide the tip.
QString CFitScreen::TipAt(QPoint point) const {
  if (noTooltips_) return {};
  if (stopButtonRect().contains(point)) return QString::fromUtf8(kStopTip);
  if (!statusRect().isEmpty() && statusRect().contains(point)) {
    std::array<int32_t, 10> integers{};
    // The progress numbers are copied before use, since the text is made from the copies and not
    // from the core's live values.
    std::array<double, 10> reals = FITSTATUS::FITPROGRESSCOPY;
    const FITSTATUS::FITDETAILTYPE detail = FITSTATUS::FITDETAILCOPY;
    std::copy(detail.INTEGERS.begin(), detail.INTEGERS.end(), integers.begin());
    return QString::fromStdString(StatusHoverText(StatusAlertHoverCode(status_), integers, reals));
  }
  return {};
}

// A drag downwards over header lines or list rows, followed by any click,
// refreshes the screen from the core's buffers once per line or row passed.
void CFitScreen::ManualRefresh() {
  if (!lastDown_) return;
  // At least 1, because the loops below divide by it.
  const int line = std::max(1, QFontMetrics(font()).height());
  const QPoint a = *lastDown_;
  const QPoint b = lastUp_;
  for (int k = (a.y() - layout_.headerTop) / line; k < (b.y() - layout_.headerTop) / line; ++k) ProgressUpdate(k, 0);
  for (int k = (a.y() - layout_.listTop) / line; k < (b.y() - layout_.listTop) / line; ++k) ProgressUpdate(k, 0);
}

void CFitScreen::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) lastUp_ = event->position().toPoint();
}

void CFitScreen::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::RightButton && stopButtonRect().contains(at)) {
    if (event->modifiers().testFlag(Qt::ShiftModifier))
      ImageSave();
    else
      main_.Print();
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  // This must come before the two assignments below, as it works on the press and release points
  // of the previous click.
  ManualRefresh();
  lastDown_ = at;
  // Until the release arrives the drag has no length, so a press alone refreshes nothing.
  lastUp_ = at;
  const std::vector<PixelRect> panes = PaneRects(layout_.plotArea, panesShown());
  const auto pane = std::find_if(panes.begin(), panes.end(), [at](const PixelRect& p) {
    return at.x() >= p.left && at.x() < p.right && at.y() >= p.top && at.y() < p.bottom;
  });
  // The tests run in order of priority: the button, then the panes, then the toggles, then the
  // arrows. The last two count only while plots exist, as paintEvent draws them only then.
  if (stopButtonRect().contains(at)) {
    StopOrClose();
  } else if (pane != panes.end()) {
    PaneClick(static_cast<int>(pane - panes.begin()), at);
  } else if (FitThreadInputs::plotsAvailable != 0 && togglesRect().contains(at)) {
    // The click's height picks the toggle: with toggles 14 high, a click 30 below the top gives 30
    // / 14 = 2, the third. The max avoids a division by zero before a layout exists.
    const int flag = (at.y() - layout_.toggleRect.top) / std::max(1, layout_.toggleRect.bottom - layout_.toggleRect.top);
    if (flag >= 0 && flag < 3) plotFlags_[static_cast<size_t>(flag)] = !plotFlags_[static_cast<size_t>(flag)];
    update();
  } else if (FitThreadInputs::plotsAvailable != 0 && ArrowsShown() && arrowsRect().contains(at)) {
    // The upper arrow pages forward and the lower one back, split at the middle of their common
    // rectangle.
    const bool forward = at.y() < arrowsRect().center().y();
    const int next = PageStep(firstRun_, forward, RUNINFO::NRUNS.load(), panesShown());
    // A negative answer means there is no page in that direction, so the first run stays.
    if (next < 0) {
      QApplication::beep();
    } else {
      firstRun_ = next;
      update();
    }
  }
}

// The selected pane flips a kinetic curve whose legend bullet is hit; another
// pane becomes the selected one.
void CFitScreen::PaneClick(int pane, QPoint at) {
  if (pane == selectedPane_) {
    // The legend boxes come from the last time the panes were drawn, and their index is also the
    // curve's index. The loop stops at the shorter of the two lists.
    for (size_t curve = 0; curve < legendBoxes_.size() && curve < curveVisible_.size(); ++curve) {
      if (!legendBoxes_[curve].contains(at)) continue;
      curveVisible_[curve] = curveVisible_[curve] != 0 ? 0 : 1;
      update();
      return;
    }
    return;
  }
  // This comes before selectedPane_ changes, because selectedRun() must still name the old pane's
  // run. If that run has a dialog, the new pane's takes its place.
  if (CWavelengthPlotSelectDlg* current = wavelengths_.Dialog(selectedRun())) {
    current->hide();
    wavelengths_.Show(firstRun_ + pane);
  }
  selectedPane_ = pane;
  update();
}

// The fit input window, made at the first fit, lists this fit's data rows.
void CFitScreen::InputWindowFill(const ControlScreenOutcome& outcome) {
  // The window is kept between fits and gets new rows each time.
  if (!inputWindow_) inputWindow_ = new CFitInputWindow(&main_);
  inputWindow_->RowsSet(outcome.rows);
  runFileNames_ = {};
  runDescriptions_ = {};
  // Names and descriptions are kept for as many runs as the arrays hold; further rows appear in
  // the input window alone.
  for (size_t i = 0; i < outcome.rows.size() && i < runFileNames_.size(); ++i) {
    const CFileInfo& file = outcome.rows[i].file;
    runFileNames_[i] = RunFileNameText(file.baseName, file.ScanFilePath(0));
    runDescriptions_[i] = outcome.rows[i].description;
  }
}

// Command 32787: hidden when shown; else its output files listed, then shown.
void CFitScreen::InputWindowToggle() {
  if (!inputWindow_) return;
  if (inputWindow_->isVisible()) {
    inputWindow_->hide();
    return;
  }
  // The list is written at every opening, so it includes output files opened since the last time.
  if (const auto& write = TheFitCompanionWindows().outputFilesListWrite) write(*inputWindow_->list());
  inputWindow_->show();
}

// Saves the whole window as an image named after the report and a running number, and returns the
// path, or an empty string if there is no report or saving fails.
std::string CFitScreen::ImageSave() {
  const std::string report = REPORTIMAGE::REPORTPATH.trimmed();
  // Cleared first, so that after a failure the core finds no path instead of the last image's.
  REPORTIMAGE::IMAGEPATH.clear();
  if (report.empty()) return {};
  // The counter moves on even if the save then fails, so that number is not used again in this
  // fit.
  std::string path = ScreenImageName(report, ++imageCounter_);
  if (ScreenImageSave(thePreferences.imageFormat, window(), path) != kScreenImageSaved) return {};
  if (!noTooltips_) savedTipText_ = QString::fromStdString("Screen saved as image in file\r\n" + path);
  REPORTIMAGE::IMAGEPATH = path;
  return path;
}

// -1 shows the bar with its label for scanCount scans, a scan index moves it,
// -2 hides both.
void CFitScreen::CellWriteProgress(long long word, long long scanCount) {
  if (word == -1) {
    // Scan indexes count from 0: 25 scans give a range of 0 to 24, and index 24 fills the bar. One
    // scan or none gives 0 to 0, which Qt shows as a busy bar.
    writeBar_->setRange(0, static_cast<int>(std::max(0LL, scanCount - 1)));
    writeBar_->setValue(0);
    writeBar_->show();
    writeLabel_->show();
  } else if (word == -2) {
    writeBar_->hide();
    writeLabel_->hide();
  } else if (word >= 0) {
    writeBar_->setValue(static_cast<int>(word));
  }
}

// Black text on the screen colour for every child control.
void CFitScreen::ControlColoursSet() {
  // Works on a copy, so the screen's own palette stays and still supplies the pane background.
  QPalette colours = palette();
  const QColor screen(160, 192, 255);
  for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button}) colours.setColor(role, screen);
  for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
    colours.setColor(role, Qt::black);
  for (QWidget* control : std::initializer_list<QWidget*>{list_, toolbar_, writeBar_, writeLabel_}) {
    control->setPalette(colours);
    control->setAutoFillBackground(true);
  }
}

// The arrow over the panes, the class cursor over the status box, the
// buttons, toggles, arrows and list, the text beam elsewhere.
void CFitScreen::CursorPlace(QPoint at) {
  if (noCursorChanges_) return;
  const PixelRect& plot = layout_.plotArea;
  const bool overPlot = at.x() >= plot.left && at.x() < plot.right && at.y() >= plot.top && at.y() < plot.bottom;
  const bool overControl = (!statusRect().isEmpty() && statusRect().contains(at)) || stopButtonRect().contains(at) ||
                           togglesRect().contains(at) || (ArrowsShown() && arrowsRect().contains(at)) ||
                           toolbar_->geometry().contains(at) || list_->geometry().contains(at);
  // Controls are tested before the plot because the status box lies over the plot area and should
  // win there.
  if (overControl)
    unsetCursor();
  else if (overPlot)
    setCursor(Qt::ArrowCursor);
  else
    setCursor(Qt::IBeamCursor);
}

// Moves arrive without a pressed button because the constructor turned mouse tracking on.
void CFitScreen::mouseMoveEvent(QMouseEvent* event) { CursorPlace(event->position().toPoint()); }

void CFitScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutPlace();
}

bool CFitScreen::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &main_ && event->type() == QEvent::Resize && isVisible()) setGeometry(main_.rect());
  // The system menu's Close on the fit face acts as a click on STOP/CLOSE.
  if (watched == &main_ && event->type() == QEvent::Close && isVisible()) {
    // Ignoring the event and returning true keeps it from the main window, which would otherwise
    // close with the fit still running.
    event->ignore();
    StopOrClose();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Computes the layout from the present size, font height and scale, then moves the child controls
// to it. Start calls it directly because an unchanged size brings no resize event, though the
// scale may be new.
void CFitScreen::LayoutPlace() {
  layout_ = FitScreenLayoutCompute(width(), height(), QFontMetrics(font()).height(), scale_);
  // Takes corners in unscaled design units; the -1 turns the outer right and bottom edges into
  // QRect's inclusive corner.
  const auto design = [this](int left, int top, int right, int bottom) {
    return QRect(QPoint(ScaledPixels(left, scale_), ScaledPixels(top, scale_)),
                 QPoint(ScaledPixels(right, scale_) - 1, ScaledPixels(bottom, scale_) - 1));
  };
  writeBar_->setGeometry(design(300, 300, 500, 320));
  writeLabel_->setGeometry(design(300, 275, 500, 300));
  list_->setGeometry(0, layout_.listTop, width(), layout_.listHeight);
  toolbar_->setGeometry(ToQRect(layout_.toolbarRect));
  update();
}

// Each step of the code adds a quarter to the size, and odd codes are bold: a 12 point font
// becomes 15 bold for code 1 and 18 plain for code 2.
QFont CFitScreen::StatusFont(int code) const {
  QFont status = font();
  status.setPointSizeF(status.pointSizeF() * (1.0 + 0.25 * code));
  status.setBold(code % 2 == 1);
  return status;
}

void CFitScreen::StatusBoxPaint(QPainter& painter) {
  // Cleared first, so that without an alert the tooltip and cursor tests find no box from an
  // earlier paint.
  statusRect_ = {};
  const std::vector<std::string> alert = StatusAlertLines(status_);
  if (alert.empty()) return;
  // Bit 0x20 of the status text's first character says that the last alert line is a hint about
  // hovering. That line is left out of the measured text and drawn at the bottom of the box in the
  // normal font.
  const bool mouseOver = (static_cast<unsigned char>(status_[0]) & 0x20) != 0;
  const size_t textLines = alert.size() - (mouseOver ? 1 : 0);
  const QFont font = StatusFont(StatusAlertFont(status_));
  const QFontMetrics metrics(font);
  int widest = 0;
  for (size_t n = 0; n < textLines; ++n)
    widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(alert[n])));
  const int linesHeight = static_cast<int>(textLines) * metrics.height();
  statusRect_ = StatusBoxRect(layout_.plotArea, widest, linesHeight, mouseOver, scale_);
  const QRect box = statusRect();
  painter.setPen(Qt::black);
  painter.setBrush(kAlertBackground);
  painter.drawRect(box);
  painter.setFont(font);
  painter.setPen(Qt::red);
  const int left = layout_.plotArea.left + ScaledPixels(12, scale_);
  // The text starts 12 and 50 design units inside the plot area.
  int top = layout_.plotArea.top + ScaledPixels(50, scale_);
  for (size_t n = 0; n < textLines; ++n, top += metrics.height())
    painter.drawText(QPoint(left, top + metrics.ascent()), QString::fromStdString(alert[n]));
  if (mouseOver) {
    painter.setFont(this->font());
    painter.setPen(Qt::black);
    painter.drawText(box.adjusted(5, 5, -5, -5), Qt::AlignHCenter | Qt::AlignBottom, QString::fromStdString(alert.back()));
  }
}

// Three stacked toggles (two in an equilibrium-calculator run), filled with
// their colour when on and with its tint when off.
void CFitScreen::TogglesPaint(QPainter& painter) {
  const FitScreenStyleRecord& style = main_.fitScreenStyle;
  const bool equilibrium = record_->isEquilibriumCalcRun;
  const std::array<int32_t, 3> colours{style.obsColor, style.calc0Color, style.resColor};
  const std::array<const char*, 3> names{"Exp", "Calc", "Diff"};
  const int height = ScaledPixels(14, scale_);
  const int32_t background = ToColorRef(palette().color(QPalette::Window));
  for (int k = 0; k < (equilibrium ? 2 : 3); ++k) {
    // The equilibrium calculator's "nMer" and "Cum" switch the n-mer points
    // and the cumulative line (flags 0 and 1) in the colours of "Calc" and "Diff".
    const size_t flag = static_cast<size_t>(k);
    // In an equilibrium run the colours shift by one place, so toggle 0 takes the colour of "Calc"
    // and toggle 1 that of "Diff", while the flags keep their own numbers.
    const size_t hue = static_cast<size_t>(equilibrium ? k + 1 : k);
    const int32_t colour = plotFlags_[flag] ? colours[hue] : ToggleTint(colours[hue]);
    const QRect button(layout_.toggleRect.left, layout_.toggleRect.top + k * height,
                       layout_.toggleRect.right - layout_.toggleRect.left, height);
    painter.fillRect(button, FromColorRef(colour));
    painter.setPen(FromColorRef(ContrastColour(colour, background)));
    painter.drawText(button, Qt::AlignCenter, equilibrium ? (k == 0 ? "nMer" : "Cum") : names[static_cast<size_t>(k)]);
  }
  painter.setPen(QColor(0, 0, 255));
  const QString caption = "Plot on/off";
  // Centres the caption over a width of 25 design units. At scale 1 a caption 55 pixels wide gives
  // (25 - 55) / 2 = -15, so it begins 15 pixels left of the toggles.
  const int left = layout_.toggleRect.left +
                   static_cast<int>(std::lround((25 - painter.fontMetrics().horizontalAdvance(caption)) * scale_ / 2));
  painter.drawText(QPoint(left, ScaledPixels(38, scale_)), caption);
}

// Draws two triangles, one pointing up and one down. Within a height of 2 * 15 design units each
// takes 13, which leaves a gap of about 4 in the middle, where mousePressEvent divides the two.
void CFitScreen::ArrowsPaint(QPainter& painter) {
  const PixelRect& a = layout_.arrowsRect;
  const int apex = a.left + ScaledPixels(12, scale_);
  const int half = ScaledPixels(15, scale_);
  const int base = ScaledPixels(13, scale_);
  painter.setPen(Qt::black);
  painter.setBrush(QColor(255, 255, 0));
  painter.drawPolygon(QPolygon{QPoint(apex, a.top), QPoint(a.left, a.top + base), QPoint(a.right, a.top + base)});
  const int bottom = a.top + 2 * half;
  painter.drawPolygon(QPolygon{QPoint(apex, bottom), QPoint(a.left, bottom - base), QPoint(a.right, bottom - base)});
}

// Draws from the back to the front: header and button, pane frames, curves, then the alert,
// toggles and arrows. It also passes fresh data to companion windows, so a repaint is what keeps
// their captions, residuals and F-statistics plot up to date.
void CFitScreen::paintEvent(QPaintEvent*) {
  // Answers the timer's mark; FitScreenRefreshWanted gives 0 until the next tick.
  refreshWanted = 0;
  QPainter painter(this);
  const int line = QFontMetrics(font()).height();
  // Header lines end 3 pixels before the leftmost control, so long texts are cut there.
  int headerRight = std::min(layout_.toggleRect.left, layout_.stopRect.left) - 3;
  if (ArrowsShown()) headerRight = std::min(headerRight, layout_.arrowsRect.left - 3);
  painter.setPen(Qt::black);
  for (size_t n = 0; n < header_.size(); ++n)
    painter.drawText(QRect(layout_.headerLeft, layout_.headerTop + static_cast<int>(n) * line,
                           std::max(0, headerRight - layout_.headerLeft), line),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs, QString::fromStdString(header_[n]));

  const QRect stop = stopButtonRect();
  painter.fillRect(stop, main_.mode == 1 ? QColor(255, 0, 0) : QColor(0, 0, 255));
  painter.setPen(Qt::white);
  painter.drawText(stop, Qt::AlignCenter, main_.mode == 1 ? "STOP" : "CLOSE");

  PaneDrawSettings panes;
  panes.style = main_.fitScreenStyle;
  panes.plotFlags = plotFlags_;
  panes.plotMode = PlotModeChoose(COMMON_UNCLASSIFIED::SIMULATIONU != 0, COMMON_UNCLASSIFIED::EQUILIBRIUMFITU != 0,
                                  COMMON_UNCLASSIFIED::ISAEQUILIBRIUM != 0, record_->isKineticCalcRun);
  panes.firstRun = firstRun_;
  panes.panes = panesShown();
  panes.plotArea = layout_.plotArea;
  panes.background = palette().color(QPalette::Window);
  panes.scale = scale_;
  panes.selectedPane = selectedPane_;
  panes.xAxisStyle = xAxisStyle_;
  panes.yAxisStyle = yAxisStyle_;
  panes.curveVisible = curveVisible_;
  PanesFrame(painter);
  // One reading decides the captions, curves and wavelength labels, so these agree with each other
  // within a paint.
  const bool plots = FitThreadInputs::plotsAvailable != 0;
  // In the plot grid window this call also refills the scaling list, so the list follows every
  // paint with plots.
  if (const auto& captions = TheFitCompanionWindows().scalingTextsSet; plots && captions) {
    if (panes.plotMode == 4)
      captions("For time (x-axis), show", "For conc (y-axis), show");
    else
      captions("For radius (x-axis), show", "For signal (y-axis), show");
  }
  // While a wavelength replot is busy the curves are skipped, and the legend boxes of the last
  // drawing stay valid for clicks.
  if (plots && FITPLOTS::WavelengthReplotBusy == 0) {
    legendBoxes_ = PlotPanesDraw(painter, panes).legendBoxes;
    const auto& residuals = TheFitCompanionWindows().residualsDataSet;
    // Residuals are handed over once and again only after RunDataSized or Close has cleared the
    // mark, not at every paint.
    if (!residualsCurrent_ && residuals) {
      residuals(COMMON_UNCLASSIFIED::EQUILIBRIUMFITU != 0);
      residualsCurrent_ = true;
    }
  }
  // Drawn after the panes so that the alert lies on top of the curves.
  StatusBoxPaint(painter);
  if (FitThreadInputs::plotsAvailable != 0) {
    // StatusBoxPaint may leave the larger alert font in the painter, and the toggles need the
    // screen's own.
    painter.setFont(font());
    TogglesPaint(painter);
    if (ArrowsShown()) ArrowsPaint(painter);
  }
  if (const auto& target = TheFitCompanionWindows().fstatPlotTarget) FStatPlotRedraw(target(), fstat_);
  if (plots) WavelengthLabelsDraw(painter, panes);
}

// Every pane framed black, except that the selected pane is framed blue and
// two pixels wide when any pane on screen shows a multi-wavelength run.
void CFitScreen::PanesFrame(QPainter& painter) const {
  const std::vector<PixelRect> panes = PaneRects(layout_.plotArea, panesShown());
  // All panes are checked before any is framed, because a multi-wavelength run in a later pane
  // also turns an earlier selected frame blue.
  bool multiWavelength = false;
  for (size_t n = 0; n < panes.size(); ++n) {
    const int run = firstRun_ + static_cast<int>(n);
    if (run >= 0 && run < kMaxRuns && FITPLOTS::RunIsMultiWavelength[static_cast<size_t>(run)] != 0)
      multiWavelength = true;
  }
  painter.setBrush(Qt::NoBrush);
  for (size_t n = 0; n < panes.size(); ++n) {
    const PixelRect& p = panes[n];
    const bool blue = multiWavelength && static_cast<int>(n) == selectedPane_;
    painter.setPen(blue ? QPen(QColor(0, 0, 255), 2) : QPen(Qt::black, 1));
    painter.drawRect(QRect(p.left, p.top, p.right - p.left, p.bottom - p.top));
  }
}

// Connects the screen to the main menu and to the core. The posts return without waiting for the
// screen to act, while the calls through OnInterfaceThread bring back a result. Screens are looked
// up at delivery, so these hooks hold no pointer to one and can be installed before any fit.
void InstallFitScreen() {
  TheMainWorkflows().fitStart = [](const WorkflowContext& context, const ControlScreenOutcome& outcome) {
    if (context.mainWindow == nullptr) return;
    CMainMenu& main = *context.mainWindow;
    // The menu choice is read when the fit starts and decides the kind of run: 4 equilibrium, 6
    // kinetic.
    CFitScreen::Of(main).Start(outcome, main.choice == 4, main.choice == 6);
  };
  ProgressServices& progress = progressServices();
  progress.fitProgressPost = [](int32_t reset, int32_t pages) { FitMessagePost(kFitProgressMessage, reset, pages); };
  progress.fitScreenShown = [] { return FitScreenRefreshWanted(); };
  progress.fstatTextPost = [](std::unique_ptr<FStatTextRecord> record) {
    // The post takes over the record, so the sending thread keeps no access to it while the
    // interface reads it.
    FitMessagePost(kFStatTextMessage, std::move(record));
  };
  progress.fstatCurvePost = [](std::unique_ptr<FStatCurveRecord> record) {
    FitMessagePost(kFStatCurveMessage, std::move(record));
  };
  progress.fstatLinePost = [](std::unique_ptr<FStatLineRecord> record) {
    FitMessagePost(kFStatLineMessage, std::move(record));
  };
  progress.fstatPointsPost = [](std::unique_ptr<FStatPointsRecord> record) {
    FitMessagePost(kFStatPointsMessage, std::move(record));
  };
  progress.fitDriverSyncPost = [] { FitMessagePost(kFitDriverSyncMessage, 0, 0); };
  progress.fstatWindowShow = [] {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
          if (const auto& show = TheFitCompanionWindows().fstatPlotShow) show();
        },
        Qt::QueuedConnection);
  };
  // The sends: only the calling thread waits; the interface answers at once.
  progress.fitDataSized = [] {
    return OnInterfaceThread<int32_t>([] {
      auto* screen = qobject_cast<CFitScreen*>(FitMessageTarget());
      // Without a screen as target the answer is 0, the same value RunDataSized gives.
      return screen != nullptr ? screen->RunDataSized() : 0;
    });
  };
  progress.mainWindowToFront = [] {
    return OnInterfaceThread<int32_t>([] {
      if (QWidget* screen = qobject_cast<CFitScreen*>(FitMessageTarget())) {
        screen->window()->raise();
        screen->window()->activateWindow();
      }
      return 12345;
    });
  };
  progress.fitScreenImageSave = [] {
    return OnInterfaceThread<int32_t>([] {
      if (auto* screen = qobject_cast<CFitScreen*>(FitMessageTarget())) screen->ImageSave();
      return 23456;
    });
  };
  progress.cellDataWriteProgressPost = [](int32_t word, int32_t scanCount) {
    FitMessagePost(kCellWriteProgressMessage, word, scanCount);
  };
  // The record is copied into the call, which runs later on the interface thread.
  progress.fitScreenStyleSet = [](const FitScreenStyleRecord& style) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [style] {
          if (auto* screen = qobject_cast<CFitScreen*>(FitMessageTarget())) screen->StyleSet(style);
        },
        Qt::QueuedConnection);
  };
}

}  // namespace brunvel
