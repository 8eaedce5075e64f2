// The running-fit windows' place in the fit screen's companion table.
#include "ui/fit/fit_running_windows.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <vector>

#include "screens/fit/fit_screen_engine.h"
#include "screens/fit/kinetic_plot_export.h"
#include "ui/fit/fit_clavsim_window.h"
#include "ui/fit/fit_companions.h"
#include "ui/fit/fit_fstat_plot_window.h"
#include "ui/fit/fit_fstat_window.h"
#include "ui/fit/fit_grid_window.h"
#include "ui/fit/fit_screen.h"
#include "ui/framework/private_message.h"
#include "ui/shell/main_menu.h"
#include "ui/shell/main_workflows.h"

namespace brunvel {

namespace {

// Makes the four running-fit windows when a fit starts and fills the companion table through which
// the fit screen shows, hides and feeds them. CFitScreen::Start shows itself and then calls
// windowsCreate, so InstallRunningFitWindows has to run before the first fit. The table's entries
// look the windows up in one shared record of guarded pointers at each call; one that finds its
// window missing does nothing or gives an empty answer. The plot-appearance window works the other
// way too, reading and redrawing the screen through its host callbacks.
constexpr int kReactionTimeCourseMessage = kAppMessageBase + 299;  // 33067

// Owns nothing: the windows belong to their Qt parent, and each QPointer turns null when its
// object is deleted, so test it before each use.
struct RunningWindows {
  QPointer<CFitScreen> screen;
  QPointer<CFitClavsimWindow> claverie;
  QPointer<CFitFStatWindow> fstat;
  QPointer<CFitFStatPlotWindow> fstatPlot;
  QPointer<CFitGridWindow> grid;
};

RunningWindows& Windows() {
  static RunningWindows windows;
  return windows;
}

// Has the fit screen drawn again when the plot-appearance window moves,
// shows or hides: the kinetic legend keeps clear of where it is.
class LegendFollower : public QObject {
 public:
  using QObject::QObject;
  // Only watches: the base call returns false, so the event still reaches the window. update()
  // queues a paint, so a burst of moves does not paint once per event.
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Move || type == QEvent::Show || type == QEvent::Hide) && Windows().screen)
      Windows().screen->update();
    return QObject::eventFilter(watched, event);
  }
};

// The fit screen being set up: the one on show.
CFitScreen* ShownFitScreen() {
  // A fit screen is a direct child of its main window, so one level below each top-level widget is
  // enough.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* screen = top->findChild<CFitScreen*>(QString(), Qt::FindDirectChildrenOnly); screen && screen->isVisible())
      return screen;
  return nullptr;
}

// The scaling list after a paint with plots: the kinetic time course, or one
// row per pane on screen. The kinetic run time T follows from the course's
// last time and the end of the range it was computed over.
void ScalingListRefill(CFitGridWindow& grid, CFitScreen& screen, bool kinetic) {
  // The shared pointer keeps this snapshot alive while the references below read it, even if the
  // engine takes a newer one.
  const std::shared_ptr<const FitPlotSnapshot> held = screen.engine().plots();
  const FitPlotSnapshot& snapshot = *held;
  if (kinetic) {
    const FitKineticCourse& course = snapshot.kinetic;
    if (!course.exported) return;
    const double* times = course.times.empty() ? nullptr : course.times.data();
    const double* values = course.values.empty() ? nullptr : course.values.data();
    if (course.points > 0 && times != nullptr) {
      grid.CoursePointsShow(course.points);
      // An end of 0 or less counts as the full range, 100. With a last time of 30 and an end of 50
      // percent, T is 30 * 100 / 50 = 60.
      const double end = grid.lastRange().endPercent > 0.0f ? grid.lastRange().endPercent : 100.0;
      grid.RunTimeSet(times[course.points - 1] * 100.0 / end);
    }
    // The point count and T above are set even while the details are hidden; only the list waits
    // for them. Empty vectors arrive here as null pointers.
    if (grid.detailsShown()) grid.TimeCourseListFill(course.points, course.species, times, values);
    return;
  }
  if (!grid.detailsShown()) return;
  std::vector<PlotScalingRecord> plots;
  // One past the last run listed, cut to the runs that exist. With firstRun 2, four panes and five
  // runs it is min(6, 5) = 5, so runs 2, 3 and 4 are listed.
  const int last = std::min(screen.firstRun() + screen.panesShown(), std::min(snapshot.runCount, kMaxRuns));
  for (int run = screen.firstRun(); run < last; ++run) plots.push_back(snapshot.runs[static_cast<size_t>(run)].scaling);
  grid.RunListFill(screen.firstRun(), plots);
}

PlotAppearanceHost GridHost(CMainMenu& main, CFitScreen& screen) {
  // The callbacks are kept by the window and can be called after the screen or main window is
  // gone; the guarded copies let them notice.
  QPointer<CFitScreen> fitScreen(&screen);
  QPointer<CMainMenu> mainWindow(&main);
  PlotAppearanceHost host;
  // A plain pointer into the main window, valid only as long as that window lives.
  host.style = &main.fitScreenStyle;
  host.kinetic = [fitScreen] { return fitScreen && fitScreen->record().input.kineticCalculator; };
  host.redraw = [fitScreen, mainWindow] {
    // The record passed is the main window's own, so StyleSet's assignment leaves it unchanged;
    // the effect is that the screen takes over the axis styles and repaints.
    if (fitScreen && mainWindow) fitScreen->StyleSet(mainWindow->fitScreenStyle);
  };
  host.plotAreaTopRight = [fitScreen] {
    return fitScreen ? fitScreen->mapToGlobal(QPoint(fitScreen->width(), fitScreen->togglesRect().bottom()))
                     : QPoint();
  };
  host.reactionRange = [fitScreen] {
    return KineticRangeRequest{fitScreen ? fitScreen->LatestFrame()->kineticCoursePoints : 0, 0.0f, 100.0f};
  };
  host.rangePost = [mainWindow](const KineticRangeRequest& range) {
    if (!mainWindow) return;
    // The record is handed over with the message, so the range stays valid after this call
    // returns.
    auto course = std::make_unique<ReactionTimeCourse>();
    course->points = range.points;
    course->start = range.startPercent;
    course->end = range.endPercent;
    PostPrivateMessage(mainWindow.data(), kReactionTimeCourseMessage, std::move(course));
  };
  return host;
}

// Made once per main window; shown and hidden from then on.
void WindowsCreate() {
  // Without a visible fit screen under a CMainMenu nothing is made and the record stays as it was.
  CFitScreen* screen = ShownFitScreen();
  if (screen == nullptr) return;
  auto* main = qobject_cast<CMainMenu*>(screen->parentWidget());
  if (main == nullptr) return;
  RunningWindows& w = Windows();
  w.screen = screen;
  // A window made for another main window is replaced: deleting it clears the QPointer, so the
  // next test makes a new one. A window that is kept is still set up again for each fit.
  if (w.claverie && w.claverie->parentWidget() != main) delete w.claverie;
  if (!w.claverie) w.claverie = new CFitClavsimWindow(main);
  w.claverie->SetUp();
  // The list holds a pointer to the plot window, so the two are deleted and made as a pair.
  if (w.fstat && w.fstat->parentWidget() != main) {
    delete w.fstat;
    delete w.fstatPlot;
  }
  if (!w.fstat) {
    w.fstat = new CFitFStatWindow(main);
    w.fstatPlot = new CFitFStatPlotWindow(main);
    w.fstat->PlotWindowSet(w.fstatPlot);
    // With the screen as context the connection ends when the screen is destroyed.
    QObject::connect(w.fstatPlot, &CFitFStatPlotWindow::redrawWanted, screen, [] {
      if (Windows().screen) Windows().screen->update();
    });
  }
  if (w.grid && w.grid->parentWidget() != main) delete w.grid;
  if (!w.grid) {
    w.grid = new CFitGridWindow(main, GridHost(*main, *screen));
    // The follower is a child of the window it watches and is deleted with it; installing it only
    // on creation keeps it to one per window.
    w.grid->installEventFilter(new LegendFollower(w.grid));
  }
  w.grid->ControlsFromSettings();
}

void Toggle(QWidget* window) {
  if (window != nullptr) window->setVisible(!window->isVisible());
}

}  // namespace

CFitClavsimWindow* RunningClaverieWindow() { return Windows().claverie; }
CFitFStatWindow* RunningFStatWindow() { return Windows().fstat; }
CFitFStatPlotWindow* RunningFStatPlotWindow() { return Windows().fstatPlot; }
CFitGridWindow* RunningGridWindow() { return Windows().grid; }

// The entries capture no window, so they can be installed before any exists and stay valid when
// windows are replaced.
void InstallRunningFitWindows() {
  FitCompanionWindows& companions = TheFitCompanionWindows();
  companions.windowsCreate = [] { WindowsCreate(); };
  companions.windowsClose = [] {
    RunningWindows& w = Windows();
    // Hidden, not deleted, so the next fit under the same main window finds them again.
    for (QWidget* window : std::initializer_list<QWidget*>{w.claverie, w.fstat, w.fstatPlot, w.grid})
      if (window != nullptr) window->hide();
  };
  // The first show after a set-up prepares the window for the kind of run.
  companions.claverieToggle = [] {
    RunningWindows& w = Windows();
    if (!w.claverie) return;
    // Checked only when about to show, so hiding never sets a mode and a mode already chosen is
    // kept. Without a screen it falls back to non-kinetic and no species names.
    if (!w.claverie->isVisible() && !w.claverie->modeChosen())
      w.claverie->ModeSet(w.screen && w.screen->record().input.kineticCalculator,
                          w.screen ? w.screen->LatestFrame()->speciesNames : std::vector<std::string>{});
    Toggle(w.claverie);
  };
  companions.claverieProgressShow = [](const FitProgressTexts& texts) {
    if (Windows().claverie) Windows().claverie->ProgressShow(texts);
  };
  companions.claverieStepAppend = [](const std::array<std::string, 7>& row) {
    if (Windows().claverie) Windows().claverie->StepAppend(row);
  };
  companions.fstatListToggle = [] { Toggle(Windows().fstat); };
  companions.fstatListRebuild = [](const std::vector<std::vector<std::string>>& rows) {
    if (Windows().fstat) Windows().fstat->RowsSet(rows);
  };
  companions.fstatPlotShow = [] {
    if (Windows().fstatPlot) Windows().fstatPlot->show();
  };
  companions.fstatPlotTarget = [] {
    return Windows().fstatPlot ? Windows().fstatPlot->Target() : FStatPlotTarget{};
  };
  companions.plotAppearanceToggle = [] { Toggle(Windows().grid); };
  // An empty rectangle means the window covers nothing, whether hidden or not yet made.
  companions.plotAppearanceFrame = [] {
    const CFitGridWindow* grid = Windows().grid;
    return grid != nullptr && grid->isVisible() ? grid->frameGeometry() : QRect();
  };
  companions.scalingTextsSet = [](const std::string& xCaption, const std::string& yCaption) {
    RunningWindows& w = Windows();
    if (!w.grid) return;
    w.grid->ScalingTextsSet(QString::fromStdString(xCaption), QString::fromStdString(yCaption));
    // The refill reads the plots the engine holds now and does not ask for newer ones.
    if (w.screen) ScalingListRefill(*w.grid, *w.screen, w.screen->record().input.kineticCalculator);
  };
  KineticPlotExportInstall();
  // The plot appearance window's "Go": the kinetic calculator's course again
  // over the chosen range, once a calculation has given one (refused while
  // the calculation runs and holds its data).
  TheMainWorkflows().reactionTimeCourse = [](const ReactionTimeCourse& range) {
    if (Windows().screen)
      Windows().screen->KineticCourseRequest(range.points, static_cast<float>(range.start),
                                             static_cast<float>(range.end));
  };
}

}  // namespace brunvel
