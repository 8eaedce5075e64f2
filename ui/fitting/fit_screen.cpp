// The fit face of the main window: start, progress, STOP and CLOSE.
#include "ui/fitting/fit_screen.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QTreeWidget>

#include <algorithm>
#include <atomic>

#include "config/preference_set.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_arrays.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/fit_thread_inputs.h"
#include "core/data/services/log_services.h"
#include "core/data/services/progress_services.h"
#include "ui/fitting/fit_messages.h"
#include "ui/framework/interface_thread.h"
#include "ui/framework/prompt_service.h"
#include "ui/shell/main_menu.h"
#include "util/fit_status_rows.h"
#include "util/tracked_files.h"

namespace brunvel {

namespace {

std::atomic<int32_t> refreshWanted{0};

constexpr const char* kStopText = "The fitting procedure will terminate immediately";
constexpr const char* kThreadFailedText =
    "The fit could not be started: no thread could be created for it. The fit screen is closed.";

int RowCount() { return FITSTATUS::NSTATUSPAGES.load() + 1; }

}  // namespace

std::function<bool()>& FitScreenScriptRunning() {
  static std::function<bool()> running;
  return running;
}

int32_t FitScreenRefreshWanted() { return refreshWanted.load(std::memory_order_relaxed); }

CFitScreen::CFitScreen(CMainMenu& mainWindow)
    : QWidget(&mainWindow), main_(mainWindow), record_(std::make_shared<FitThreadRecord>()) {
  setObjectName("fitScreen");
  setAutoFillBackground(true);
  list_ = new QTreeWidget(this);
  list_->setObjectName("4633");
  list_->setRootIsDecorated(false);
  list_->header()->setMinimumSectionSize(0);  // column 0 is kept out of sight
  list_->setColumnCount(0);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* copy = new QShortcut(QKeySequence::Copy, list_);
  copy->setContext(Qt::WidgetShortcut);
  connect(copy, &QShortcut::activated, this, [this] { RowsCopy(); });

  timer_.setInterval(kTimerPeriodMs);
  connect(&timer_, &QTimer::timeout, this, [this] { TimerTick(); });
  retry_.setSingleShot(true);
  retry_.setInterval(kThreadRetryMs);
  connect(&retry_, &QTimer::timeout, this, [this] { ThreadStartAttempt(); });

  mainWindow.installEventFilter(this);
  hide();
}

CFitScreen::~CFitScreen() {
  if (FitMessageTarget() == this) FitMessageTargetSet(nullptr);
  // A run still going is asked to end; it holds its own share of the record.
  if (record_->mode.load() == 1) COMMON_UNCLASSIFIED::STOPWANTED = 1;
}

CFitScreen& CFitScreen::Of(CMainMenu& mainWindow) {
  if (auto* screen = mainWindow.findChild<CFitScreen*>(QString(), Qt::FindDirectChildrenOnly)) return *screen;
  return *new CFitScreen(mainWindow);
}

void CFitScreen::Start(const ControlScreenOutcome& outcome, bool equilibrium, bool kinetic) {
  SessionLogWriteText(true, "Start fit");
  main_.fitScreenStyle = outcome.fitScreenStyle;
  FitScreenStyleCore = outcome.fitScreenStyle;

  // A fresh record: a thread of an earlier run may still hold the old one.
  record_ = std::make_shared<FitThreadRecord>();
  record_->controlFilePath = outcome.controlFilePath.substr(0, kMaxControlPath);
  record_->isEquilibriumCalcRun = equilibrium;
  record_->isKineticCalcRun = kinetic;
  record_->numberKCOutputFiles = thePreferences.numberKCOutputFiles;
  record_->mode = 1;
  main_.mode = 1;

  header_ = {};
  status_.clear();
  rows_.assign(static_cast<size_t>(RowCount()), std::string());
  list_->clear();
  list_->setColumnCount(0);
  widthsFitted_ = false;

  if (outcome.fitScreenStyle.maximizeFitWindow) main_.showMaximized();
  setGeometry(main_.rect());
  LayoutPlace();
  show();
  raise();
  repaint();

  COMMON_UNCLASSIFIED::STOPWANTED = 0;
  FitMessageTargetSet(this);
  attempts_ = 0;
  ThreadStartAttempt();
  timer_.start();
}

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
  record_->mode = 0;
  MenuFaceReturn();
}

bool CFitScreen::event(QEvent* event) {
  switch (PrivateMessageEvent::MessageOf(event)) {
    case kFitProgressMessage: {
      const auto* message = static_cast<PrivateMessageEvent*>(event);
      ProgressUpdate(message->wParam(), message->lParam());
      return true;
    }
    case kFitFinishedMessage: Finished(static_cast<PrivateMessageEvent*>(event)->wParam()); return true;
    case kFitDriverSyncMessage: FitDriverShared::syncFlag = 1; return true;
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
    default: return QWidget::event(event);
  }
}

void CFitScreen::ProgressUpdate(long long reset, long long pages) {
  if ((pages & 1) != 0) {
    list_->clear();
    list_->setColumnCount(0);
    widthsFitted_ = false;
  }
  const int rowCount = RowCount();
  rows_.resize(static_cast<size_t>(rowCount));
  for (int n = 1; n <= static_cast<int>(header_.size()); ++n)
    if (reset != 0 || FITSTATUS::FitStatusChanged(FITSTATUS::StatusBuffer::Line, n))
      header_[static_cast<size_t>(n - 1)] = FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Line, n);
  status_ = FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);

  int first = -1;
  int last = -1;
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
  if (first >= 0 && list_->columnCount() > 0) ParameterRowsFill(std::max(first, 1), last);
  if (reset != 0)
    update();
  else
    update(QRegion(headerBox_).united(statusBox_));
}

void CFitScreen::ParameterColumnsBuild() {
  const int columns = StatusColumnCount(rows_[0]);
  if (columns == 0) return;
  const std::vector<std::string> headings = StatusRowCells(rows_[0]);
  QStringList labels{QString()};
  for (int k = 0; k < columns; ++k) labels << QString::fromStdString(headings[static_cast<size_t>(k)]);
  list_->setColumnCount(columns + 1);
  list_->setHeaderLabels(labels);
  list_->setColumnWidth(0, 0);
  for (int k = 1; k <= columns; ++k) list_->setColumnWidth(k, kListColumnWidth);
  while (list_->topLevelItemCount() < RowCount()) list_->addTopLevelItem(new QTreeWidgetItem());
}

void CFitScreen::ParameterRowsFill(int first, int last) {
  while (last >= first && StatusRowCells(rows_[static_cast<size_t>(last)]).empty()) --last;
  if (last < first) return;
  const int columns = list_->columnCount() - 1;
  const int current = StatusCurrentRow(rows_, first, last, record_->isEquilibriumCalcRun);
  for (int row = first; row <= last; ++row) {
    QTreeWidgetItem* item = list_->topLevelItem(row - 1);
    if (item == nullptr) continue;
    const std::vector<std::string> cells = StatusRowCells(rows_[static_cast<size_t>(row)]);
    for (int k = 1; k <= columns; ++k) {
      const size_t cell = static_cast<size_t>(k - 1);
      item->setText(k, cell < cells.size() ? QString::fromStdString(cells[cell]) : QString());
    }
  }
  for (int row = first; row <= last; ++row)
    if (QTreeWidgetItem* item = list_->topLevelItem(row - 1)) item->setSelected(row == current);
  if (QTreeWidgetItem* item = list_->topLevelItem(current - 1)) list_->scrollToItem(item);
  if (!widthsFitted_) ParameterWidthsFit();
}

// Once per list: every data column as wide as its content or its heading.
void CFitScreen::ParameterWidthsFit() {
  for (int k = 1; k < list_->columnCount(); ++k) list_->resizeColumnToContents(k);
  list_->setColumnWidth(1, list_->columnWidth(1) + 10);
  widthsFitted_ = true;
}

void CFitScreen::Finished(long long wParam) {
  timer_.stop();
  main_.raise();
  main_.mode = 2;
  ProgressUpdate(wParam, 0);
  TimerTick();
  const std::function<bool()>& scriptRunning = FitScreenScriptRunning();
  if (scriptRunning && scriptRunning()) QTimer::singleShot(kScriptCloseDelayMs, this, [this] { Close(); });
}

int32_t CFitScreen::RunDataSized() {
  residualsCurrent_ = false;
  return 0;
}

void CFitScreen::StyleSet(const FitScreenStyleRecord& style) {
  main_.fitScreenStyle = style;
  update();
}

void CFitScreen::TimerTick() {
  refreshWanted = -1;
  update();
}

void CFitScreen::StopOrClose() {
  if (main_.mode == 1) {
    PromptRequest request;
    request.text = kStopText;
    request.buttons = PromptButtons::OkCancel;
    request.icon = PromptIcon::Question;
    if (PromptService::Show(request) == PromptAnswer::Ok) COMMON_UNCLASSIFIED::STOPWANTED = 1;
  } else if (main_.mode == 2) {
    Close();
  }
}

void CFitScreen::Close() {
  if (main_.mode != 2) return;  // closed already (a click and the script's close)
  CorePipeSend("Fit screen close");
  FITARRAYS::FITARRAYSFREE();
  FitThreadInputs::plotsAvailable = 0;
  record_->mode = 0;
  MenuFaceReturn();
  if (!main_.repeatChoice) return;
  main_.choice = record_->isEquilibriumCalcRun ? 4 : record_->isKineticCalcRun ? 6 : 2;
  SessionLogWriteText(true, "Auto choice " + std::to_string(main_.choice));
  main_.OnMainChoice(0);
}

void CFitScreen::MenuFaceReturn() {
  main_.mode = 0;
  hide();
  if (main_.isMaximized()) main_.showNormal();
  main_.setGeometry(main_.menuWindowRect());
  main_.update();
}

void CFitScreen::RowsCopy() const {
  std::vector<std::string> rows(rows_.begin(), rows_.end());
  QApplication::clipboard()->setText(QString::fromStdString(StatusRowsCopyText(rows)));
}

void CFitScreen::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && stopButton_.contains(event->position().toPoint())) StopOrClose();
}

void CFitScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutPlace();
}

bool CFitScreen::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &main_ && event->type() == QEvent::Resize && isVisible()) setGeometry(main_.rect());
  return QWidget::eventFilter(watched, event);
}

// Header lines top left, STOP/CLOSE top right, the alert below them and the
// parameter list under it.
void CFitScreen::LayoutPlace() {
  const QFontMetrics metrics(font());
  const int line = metrics.height();
  const int margin = line / 2;
  stopButton_ = QRect(width() - margin - 7 * line, margin, 7 * line, 2 * line);
  headerBox_ = QRect(margin, margin, std::max(0, stopButton_.left() - 2 * margin), 6 * line);
  statusBox_ = QRect(margin, headerBox_.bottom() + margin, std::max(0, width() - 2 * margin),
                     (kMaxAlertLines + 1) * line + margin);
  const int listTop = statusBox_.bottom() + margin;
  list_->setGeometry(margin, listTop, std::max(0, width() - 2 * margin), std::max(0, height() - listTop - margin));
}

void CFitScreen::paintEvent(QPaintEvent*) {
  refreshWanted = 0;
  QPainter painter(this);
  const QFontMetrics metrics(font());
  const int line = metrics.height();
  for (size_t n = 0; n < header_.size(); ++n)
    painter.drawText(QRect(headerBox_.left(), headerBox_.top() + static_cast<int>(n) * line, headerBox_.width(), line),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(header_[n]));

  const std::vector<std::string> alert = StatusAlertLines(status_);
  if (!alert.empty()) {
    painter.setPen(QPen(Qt::red, 2));
    painter.drawRect(statusBox_.adjusted(1, 1, -1, -1));
    painter.setPen(palette().color(QPalette::WindowText));
    for (size_t n = 0; n < alert.size(); ++n)
      painter.drawText(statusBox_.adjusted(line / 2, line / 4 + static_cast<int>(n) * line, 0, 0),
                       Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(alert[n]));
  }

  painter.setPen(palette().color(QPalette::ButtonText));
  painter.setBrush(main_.mode == 1 ? QColor(255, 96, 96) : QColor(96, 200, 96));
  painter.drawRoundedRect(stopButton_, 4, 4);
  painter.drawText(stopButton_, Qt::AlignCenter, main_.mode == 1 ? "STOP" : "CLOSE");
}

void InstallFitScreen() {
  TheMainWorkflows().fitStart = [](const WorkflowContext& context, const ControlScreenOutcome& outcome) {
    if (context.mainWindow == nullptr) return;
    CMainMenu& main = *context.mainWindow;
    CFitScreen::Of(main).Start(outcome, main.choice == 4, main.choice == 6);
  };
  ProgressServices& progress = progressServices();
  progress.fitProgressPost = [](int32_t reset, int32_t pages) { FitMessagePost(kFitProgressMessage, reset, pages); };
  progress.fitScreenShown = [] { return FitScreenRefreshWanted(); };
  progress.fstatTextPost = [](std::unique_ptr<FStatTextRecord> record) {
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
  // The sends: only the calling thread waits; the interface answers at once.
  progress.fitDataSized = [] {
    return OnInterfaceThread<int32_t>([] {
      auto* screen = qobject_cast<CFitScreen*>(FitMessageTarget());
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
