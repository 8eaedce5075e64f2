// The fit face of the main window: its start, the fit thread, the messages
// it receives, the timer, STOP and CLOSE, and the installer of its entries.
#include "ui/fit/fit_screen.h"
#include "ui/fit/fit_screen_shared.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QShortcut>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <atomic>

#include "config/preference_set.h"
#include "core/data/services/job_gate.h"
#include "core/data/services/log_services.h"
#include "core/data/services/progress_services.h"
#include "files/experiment_database.h"
#include "files/file_job_settings.h"
#include "screens/fit/fit_job_values.h"
#include "screens/fit/fit_pane_scales.h"
#include "screens/fit/fit_screen_frame.h"
#include "screens/fit/fit_wavelength_choice.h"
#include "screens/shell/wavelength_grid_model.h"
#include "ui/controls/screen_capture.h"
#include "ui/fit/fit_companions.h"
#include "ui/fit/fit_messages.h"
#include "ui/fit/fit_tool_bar.h"
#include "ui/framework/interface_thread.h"
#include "ui/framework/prompt_service.h"
#include "ui/shell/main_menu.h"
#include "util/tracked_files.h"

namespace brunvel {

namespace {

std::atomic<int32_t> refreshWanted{0};

// The fit's status posts the screen hears of, merged: one message is queued
// at a time and the flags of the posts made meanwhile are gathered here, so
// a job that writes status faster than the screen draws cannot grow the
// interface's queue. The screen takes the flags before it takes its frame,
// so a post after that queues the next message.
constexpr uint32_t kProgressQueued = 1u << 31;
constexpr uint32_t kProgressReset = 1u;
constexpr uint32_t kProgressPages = 2u;
std::atomic<uint32_t> progressPending{0};

void ProgressNotify(const JobStatusPost& post) {
  const uint32_t flags = kProgressQueued | (post.reset ? kProgressReset : 0u) | (post.pages ? kProgressPages : 0u);
  if ((progressPending.fetch_or(flags, std::memory_order_acq_rel) & kProgressQueued) != 0) return;
  FitMessagePost(kFitProgressMessage, 0, 0);
}

// The fit is not held while the question waits: the question says so.
constexpr const char* kStopText =
    "The fitting procedure will terminate immediately\n\nThe fit goes on until you answer.";
constexpr const char* kEndedFirstText = "The fit ended before the question was answered: there was nothing left to stop.";
constexpr const char* kThreadFailedText =
    "The fit could not be started: no thread could be created for it. The fit screen is closed.";

}  // namespace

using namespace fit_screen;

void fit_screen::RefreshWantedSet(int32_t value) { refreshWanted = value; }

std::function<void(const JobStatusPost&)>& FitScreenPostHeard() {
  static std::function<void(const JobStatusPost&)> heard = ProgressNotify;
  return heard;
}

std::function<bool()>& FitScreenScriptRunning() {
  static std::function<bool()> running;
  return running;
}

int32_t FitScreenRefreshWanted() { return refreshWanted.load(std::memory_order_relaxed); }

CFitScreen::CFitScreen(CMainMenu& mainWindow)
    : QWidget(&mainWindow), main_(mainWindow), record_(std::make_shared<FitThreadRecord>()),
      wavelengths_(mainWindow, *this, [this] { return engine_.plots(); }) {
  setObjectName("fitScreen");
  setAutoFillBackground(true);
  list_ = new QTreeWidget(this);
  list_->setObjectName(QString::number(kParameterList));
  list_->setAccessibleName("Parameter list");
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
  connect(&retry_, &QTimer::timeout, this, [this] { ThreadStartAttempt(); });

  curveVisible_.fill(1);
  writeBar_ = new QProgressBar(this);
  writeBar_->setObjectName(QString::number(kWriteProgressBar));
  writeBar_->setTextVisible(false);
  writeBar_->hide();
  writeLabel_ = new QLabel("Writing cell data (.abr) file", this);
  writeLabel_->setObjectName(QString::number(kWriteLabel));
  writeLabel_->hide();
  setMouseTracking(true);
  // STOP and CLOSE from the keyboard, by Alt and their first letters; Escape
  // leaves a running job and its results alone.
  const auto buttonKey = [this](const char* keys, int mode) {
    auto* key = new QShortcut(QKeySequence(QString::fromLatin1(keys)), this);
    key->setContext(Qt::WindowShortcut);
    connect(key, &QShortcut::activated, this, [this, mode] {
      if (main_.mode == mode) StopOrClose();
    });
  };
  buttonKey("Alt+S", 1);  // STOP
  buttonKey("Alt+C", 2);  // CLOSE
  ToolbarCreate();
  ControlColoursSet();
  mainWindow.installEventFilter(this);
  hide();
}

FitCompanionWindows& TheFitCompanionWindows() {
  static FitCompanionWindows companions;
  return companions;
}

// The six commands, each named by its number, run their companion's entry.
void CFitScreen::ToolbarCreate() {
  auto* bar = new CFitToolBar(this, thePreferences.displayScale);
  toolbar_ = bar;
  const auto on = [this, bar](int id, std::function<void()> act) {
    connect(bar->Command(id), &QAction::triggered, this, std::move(act));
  };
  const auto run = [](std::function<void()> FitCompanionWindows::*entry) {
    return [entry] {
      if (const std::function<void()>& act = TheFitCompanionWindows().*entry) act();
    };
  };
  on(CFitToolBar::kInputData, [this] { InputWindowToggle(); });
  on(CFitToolBar::kClaverie, run(&FitCompanionWindows::claverieToggle));
  on(CFitToolBar::kFStatistics, run(&FitCompanionWindows::fstatListToggle));
  on(CFitToolBar::kResiduals, run(&FitCompanionWindows::residualsToggle));
  on(CFitToolBar::kPlotAppearance, run(&FitCompanionWindows::plotAppearanceToggle));
  on(CFitToolBar::kWavelength, [this] { WavelengthDialogToggle(); });
}

// Command 32807: the selected pane's run's wavelength dialog, for a
// multi-wavelength run, hidden when shown, else shown (made first).
void CFitScreen::WavelengthDialogToggle() {
  engine_.PlotsRead();  // the dialog shows the run as the job posted it last
  const int run = selectedRun();
  if (run < 0 || run >= kMaxRuns || !engine_.plots()->runs[static_cast<size_t>(run)].multiWavelength) return;
  if (CWavelengthPlotSelectDlg* dialog = wavelengths_.Dialog(run); dialog != nullptr && dialog->isVisible())
    dialog->hide();
  else
    wavelengths_.Show(run);
}

void CFitScreen::WavelengthPlotEnable(bool enable) {
  if (QAction* action = toolbar_->findChild<QAction*>(QString::number(CFitToolBar::kWavelength)))
    action->setEnabled(enable);
}

CFitScreen::~CFitScreen() {
  if (FitMessageTarget() == this) FitMessageTargetSet(nullptr);
  // A run still going is asked to end; it holds its own share of the record.
  if (record_->mode.load() == 1) JobGate::stop();
}

CFitScreen& CFitScreen::Of(CMainMenu& mainWindow) {
  if (auto* screen = mainWindow.findChild<CFitScreen*>(QString(), Qt::FindDirectChildrenOnly)) return *screen;
  return *new CFitScreen(mainWindow);
}

void CFitScreen::Start(const ControlScreenOutcome& outcome, bool equilibrium, bool kinetic) {
  // The fit fills the core's records: no other job may be using them.
  std::string refusal;
  JobGateHold gate = JobGate::begin("The fit", kFitJob, refusal);
  if (!gate) {
    PromptService::Show({refusal, "Brunvel", PromptButtons::Ok, PromptIcon::Warning, 1});
    return;
  }
  SessionLogWriteText(true, "Start fit");
  main_.fitScreenStyle = outcome.fitScreenStyle;

  // A fresh record: a thread of an earlier run may still hold the old one.
  // The fit's worker reads the runs' cell data files with the settings its
  // input carries.
  record_ = std::make_shared<FitThreadRecord>();
  record_->input = {.controlFilePath = outcome.controlFilePath.substr(0, kMaxControlPath),
                    .equilibriumCalculator = equilibrium,
                    .kineticCalculator = kinetic,
                    .fitScreenStyle = outcome.fitScreenStyle,
                    .numberKCOutputFiles = thePreferences.numberKCOutputFiles,
                    .cellDataSettings = std::make_shared<const CellDataJobSettings>(
                        CellDataJobSettingsFromPreferences(thePreferences, theExperimentDatabase))};
  record_->gate = std::move(gate);
  record_->gate.statusTo(FitScreenFrameSink([](const JobStatusPost& post) {
    if (const auto& heard = FitScreenPostHeard()) heard(post);
  }));
  record_->mode = 1;
  main_.mode = 1;

  header_ = {};
  status_.clear();
  list_->clear();
  list_->setColumnCount(0);
  widthsFitted_ = false;

  scale_ = thePreferences.displayScale > 0.0f ? thePreferences.displayScale : 1.0;
  firstRun_ = 0;
  selectedPane_ = 0;
  imageCounter_ = 0;
  savedTipText_.reset();
  noCursorChanges_ = outcome.noCursorChanges;
  engine_.Start(kinetic);
  rows_.assign(static_cast<size_t>(engine_.frame()->status.shown.rowCount), std::string());
  claverieStepShown_ = 0;
  xAxisStyle_ = outcome.fitScreenStyle.gridTypeX;
  yAxisStyle_ = outcome.fitScreenStyle.gridTypeY;
  InputWindowFill(outcome);
  if (outcome.fitScreenStyle.maximizeFitWindow) main_.showMaximized();
  setGeometry(main_.rect());
  LayoutPlace();
  show();
  raise();
  repaint();

  if (const auto& create = TheFitCompanionWindows().windowsCreate) create();

  // A message queued for a screen that is gone, or dropped while no screen
  // was the target, must not hold back this job's posts.
  progressPending.store(0, std::memory_order_release);
  FitMessageTargetSet(this);
  attempts_ = 0;
  ThreadStartAttempt();
  timer_.start();
}

void CFitScreen::ThreadStartAttempt() {
  ++attempts_;
  SessionLogWriteText(true, "Starting fit thread");
  thread_ = std::make_unique<CFitThread>(record_);
  if (TheFitThreadStarter()(*thread_)) return;
  thread_.reset();
  if (attempts_ < kThreadAttempts)
    retry_.start(threadRetryMs);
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
  record_->gate.end();  // no thread took it over
  MenuFaceReturn();
}

bool CFitScreen::event(QEvent* event) {
  switch (PrivateMessageEvent::MessageOf(event)) {
    case kFitProgressMessage: {
      const uint32_t flags = progressPending.exchange(0, std::memory_order_acq_rel);
      ProgressUpdate((flags & kProgressReset) != 0 ? 1 : 0, (flags & kProgressPages) != 0 ? 1 : 0);
      return true;
    }
    case kFitFinishedMessage: Finished(static_cast<PrivateMessageEvent*>(event)->wParam()); return true;
    case kFitDriverSyncMessage: FitDriverSyncAnswer(); return true;
    case kWavelengthSelectionMessage: {
      const auto* message = static_cast<PrivateMessageEvent*>(event);
      WavelengthSelection(message->wParam(), message->lParam());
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
    TipShow(help->pos(), help->globalPos());
    return true;
  }
  return QWidget::event(event);
}

// The end as the fit's result gives it: its last status, with the header
// saying how the run ended, and its last counters.
void CFitScreen::Finished(long long wParam) {
  timer_.stop();
  engine_.Ended();
  main_.raise();
  main_.mode = 2;
  const FitJobResult& end = record_->result;
  StatusShow(end.finalStatus, wParam, 0);
  if (list_->columnCount() > 0) HeadingsSet();  // the headings, too, as the run left them
  header_[0] = FitHeaderEndLine(end.ending, header_[0]);
  engine_.PlotsRead();  // the plots as the job left them
  CountersShow(end.finalProgress);
  update();
  const std::function<bool()>& scriptRunning = FitScreenScriptRunning();
  if (scriptRunning && scriptRunning()) QTimer::singleShot(scriptCloseDelayMs, this, [this] { Close(); });
}

int32_t CFitScreen::RunDataSized() {
  residualsCurrent_ = false;
  return 0;
}

void CFitScreen::StyleSet(const FitScreenStyleRecord& style) {
  main_.fitScreenStyle = style;
  xAxisStyle_ = style.gridTypeX;  // the axis styles are taken over
  yAxisStyle_ = style.gridTypeY;
  update();
}

// A choice in the selected run's wavelength dialog: a replot it asked for
// while no fit runs is done when the choice returns.
void CFitScreen::WavelengthSelection(long long wParam, long long lParam) {
  wavelengths_.Selection(wParam, lParam, selectedRun());
  engine_.PlotsRead();
  repaint();
}

void CFitScreen::PlotsRefresh() {
  engine_.PlotsRead();
  update();
}

std::shared_ptr<const FitScreenFrame> CFitScreen::LatestFrame() {
  engine_.PlotsRead();
  return engine_.frame();
}

void CFitScreen::KineticCourseRequest(int32_t points, float start, float end) {
  if (engine_.KineticCourseRequest(points, start, end)) PlotsRefresh();
}

// The tick asks the job for its next status post and shows the counters in
// the Claverie window; the face is not painted here, since a paint answers
// the request: it is painted when the post asked for has been shown.
void CFitScreen::TimerTick() {
  engine_.PlotsRead();
  const std::shared_ptr<const FitScreenFrame> frame = engine_.frame();
  CountersShow(frame->progress);
}

void CFitScreen::CountersShow(const FitProgressSnapshot& progress) {
  RefreshWantedSet(-1);
  const FitCompanionWindows& companions = TheFitCompanionWindows();
  if (companions.claverieProgressShow) companions.claverieProgressShow(FitProgressTextsMake(progress.counters));
  // Frames repeat the last row until the next run is simulated: it is listed once.
  if (progress.claverieStep && progress.claverieStepNumber != claverieStepShown_ && companions.claverieStepAppend) {
    companions.claverieStepAppend(*progress.claverieStep);
    claverieStepShown_ = progress.claverieStepNumber;
  }
}

void CFitScreen::StopOrClose() {
  if (main_.mode == 1) {
    PromptRequest request;
    request.text = kStopText;
    request.buttons = PromptButtons::OkCancel;
    request.icon = PromptIcon::Question;
    // A fit that ended while the question was open has nothing left to
    // stop: its stop word would stay set and refuse the calculator's later
    // time courses.
    if (PromptService::Show(request) != PromptAnswer::Ok) return;
    if (main_.mode == 1) {
      JobGate::stop();
      CurvesShowAll();
    } else {
      PromptService::Show({kEndedFirstText, "Brunvel", PromptButtons::Ok, PromptIcon::Information, 1});
    }
  } else if (main_.mode == 2) {
    Close();
  }
}

void CFitScreen::Close() {
  if (main_.mode != 2) return;  // closed already (a click and the script's close)
  CorePipeSend("Fit screen close");
  FitScreenReleaseRun();
  record_->mode = 0;
  residualsCurrent_ = false;  // the residuals window forgets its data
  CurvesShowAll();
  MenuFaceReturn();
  if (!main_.repeatChoice) return;
  main_.choice = record_->input.equilibriumCalculator ? 4 : record_->input.kineticCalculator ? 6 : 2;
  SessionLogWrite(true, "Auto choice %d", main_.choice);
  main_.OnMainChoice(0);
}

// Black text on the screen colour for every child control.
void CFitScreen::ControlColoursSet() {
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

void CFitScreen::MenuFaceReturn() {
  wavelengths_.DeleteAll();
  if (inputWindow_) inputWindow_->hide();
  if (const auto& close = TheFitCompanionWindows().windowsClose) close();
  main_.mode = 0;
  hide();
  if (main_.isMaximized()) main_.showNormal();
  main_.setGeometry(main_.menuWindowRect());
  main_.update();
}

QRect CFitScreen::stopButtonRect() const { return ToQRect(layout_.stopRect); }
QRect CFitScreen::togglesRect() const { return ToQRect(layout_.togglesRect); }
QRect CFitScreen::arrowsRect() const { return ToQRect(layout_.arrowsRect); }
QRect CFitScreen::statusRect() const { return ToQRect(statusRect_); }

int CFitScreen::panesShown() const {
  return PanesShown(record_->input.kineticCalculator, main_.fitScreenStyle.maxRunsToPlot, engine_.plots()->runCount);
}

bool CFitScreen::ArrowsShown() const { return panesShown() < engine_.plots()->runCount; }

void InstallFitScreen() {
  TheMainWorkflows().fitStart = [](const WorkflowContext& context, const ControlScreenOutcome& outcome) {
    if (context.mainWindow == nullptr) return;
    CMainMenu& main = *context.mainWindow;
    CFitScreen::Of(main).Start(outcome, main.choice == 4, main.choice == 6);
  };
  ProgressServices& progress = progressServices();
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
  // Called on the fit thread: carried to the interface thread, where it
  // reaches the fit screen while it shows.
  progress.fitToolbarWavelengthPlotEnable = [](bool enable) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [enable] {
          auto* screen = qobject_cast<CFitScreen*>(FitMessageTarget());
          if (screen != nullptr && screen->isVisible()) screen->WavelengthPlotEnable(enable);
        },
        Qt::QueuedConnection);
  };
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
  // The image's path goes back to the core, which waits for it.
  progress.fitScreenImageSave = [](std::string& imagePath) {
    return OnInterfaceThread<int32_t>([&imagePath] {
      if (auto* screen = qobject_cast<CFitScreen*>(FitMessageTarget())) imagePath = screen->ImageSave();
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
