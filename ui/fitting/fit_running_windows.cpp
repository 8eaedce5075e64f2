// The running-fit windows' place in the fit screen's companion table.
#include "ui/fitting/fit_running_windows.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/data/records/common_unclassified.h"
#include "core/data/records/kinetic_plot_data.h"
#include "core/data/records/run_info.h"
#include "core/data/records/species_records.h"
#include "core/fit/report/fit_plot_data.h"
#include "core/kinetics/calculator_data.h"
#include "core/kinetics/conc_t.h"
#include "screens/fit/kinetic_plot_export.h"
#include "ui/fitting/fit_clavsim_window.h"
#include "ui/fitting/fit_companions.h"
#include "ui/fitting/fit_fstat_plot_window.h"
#include "ui/fitting/fit_fstat_window.h"
#include "ui/fitting/fit_grid_window.h"
#include "ui/fitting/fit_screen.h"
#include "ui/framework/private_message.h"
#include "ui/shell/main_menu.h"
#include "ui/shell/main_workflows.h"

namespace brunvel {

namespace {

// Keeps one set of the four windows that accompany a running fit and connects them to the fit
// screen through a table of callbacks. InstallRunningFitWindows fills that table; windowsCreate
// then makes or reuses the windows for the visible fit screen, and the other entries find them
// through Windows() and do nothing while they are missing. The plot grid window gets a host of
// callbacks that read the fit screen, restyle it and post a new time-course range to the main
// window. Its scaling list is refilled each time scalingTextsSet is called.
constexpr int kReactionTimeCourseMessage = kAppMessageBase + 299;  // 33067

// The windows are children of the main window, which deletes them with itself; QPointer then turns
// null, which is why users of this record test before they call.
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

// The fit screen being set up: the one on show.
CFitScreen* ShownFitScreen() {
  // The fit screen is a direct child of the main window, so a search one level below each
  // top-level widget finds it.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* screen = top->findChild<CFitScreen*>(QString(), Qt::FindDirectChildrenOnly); screen && screen->isVisible())
      return screen;
  return nullptr;
}

// The core numbers species from 1. The clamp keeps the loop within kMaxSpecies names, and a count
// of zero or less gives an empty list.
std::vector<std::string> SpeciesNames() {
  std::vector<std::string> names;
  const int count = std::clamp<int>(COMMON_SPECIES::NSPECIES, 0, kMaxSpecies);
  for (int i = 1; i <= count; ++i) names.push_back(COMMON_SPECIES::SPECIESNAME(i).str());
  return names;
}

// A run's scaling as the core left it: the fitted radial range, and for each
// y extreme the plotted scan (0, 1) holding it with its curve code and point.
PlotScalingRecord RunScaling(int run) {
  PlotScalingRecord r;
  // Runs count from 0 on the screen and from 1 in the core's arrays.
  const int32_t k = run + 1;
  r.xMin = static_cast<float>(RUNINFO::RRANGE0(k));
  r.xMax = static_cast<float>(RUNINFO::RRANGE1(k));
  // The comparison is strict, so scan 0 is reported when both scans share the same extreme.
  const int low = COMMON_UNCLASSIFIED::PLOTYMIN(2, k) < COMMON_UNCLASSIFIED::PLOTYMIN(1, k) ? 1 : 0;
  const int high = COMMON_UNCLASSIFIED::PLOTYMAX(2, k) > COMMON_UNCLASSIFIED::PLOTYMAX(1, k) ? 1 : 0;
  r.yMin = COMMON_UNCLASSIFIED::PLOTYMIN(low + 1, k);
  r.yMax = COMMON_UNCLASSIFIED::PLOTYMAX(high + 1, k);
  // The four extremes of a run are ordered minimum, maximum for scan 0, then the same for scan 1:
  // minima sit at 1 and 3, maxima at 2 and 4. With low = 1 the index is 2 * 1 + 1 = 3.
  r.minKind = FITPLOTDATA::PLOTEXTREMECODES(2 * low + 1, k);
  r.minScan = low;
  r.minPoint = FITPLOTDATA::PLOTEXTREMEPOSITIONS(2 * low + 1, k);
  r.maxKind = FITPLOTDATA::PLOTEXTREMECODES(2 * high + 2, k);
  r.maxScan = high;
  r.maxPoint = FITPLOTDATA::PLOTEXTREMEPOSITIONS(2 * high + 2, k);
  return r;
}

// The scaling list after a paint with plots: the kinetic time course, or one
// row per pane on screen. The kinetic run time T follows from the course's
// last time and the end of the range it was computed over.
void ScalingListRefill(CFitGridWindow& grid, CFitScreen& screen, bool kinetic) {
  if (kinetic) {
    if (!KINETICPLOT::CONCTIMECOURSEEXPORT) return;
    const ConcTimeCourseView course = KINETICPLOT::CONCTIMECOURSEEXPORT();
    if (course.points > 0 && course.times != nullptr) {
      grid.CoursePointsShow(course.points);
      // A last time of 500 in a course that ended at 50 percent gives a run time of 500 * 100 / 50
      // = 1000. An end of zero counts as the full 100 percent.
      const double end = grid.lastRange().endPercent > 0.0f ? grid.lastRange().endPercent : 100.0;
      grid.RunTimeSet(course.times[course.points - 1] * 100.0 / end);
    }
    if (grid.detailsShown()) grid.TimeCourseListFill(course.points, course.species, course.times, course.values);
    return;
  }
  if (!grid.detailsShown()) return;
  std::vector<PlotScalingRecord> plots;
  // The end is exclusive and stops at the last run: first run 4 with 3 panes and 6 runs gives
  // min(7, 6) = 6, so runs 4 and 5 are listed.
  const int last = std::min(screen.firstRun() + screen.panesShown(), std::min<int>(RUNINFO::NRUNS, kMaxRuns));
  for (int run = screen.firstRun(); run < last; ++run) plots.push_back(RunScaling(run));
  grid.RunListFill(screen.firstRun(), plots);
}

// The callbacks hold QPointers rather than references because they may be called after the screen
// or main window is gone; they then do nothing or return a default value. The style is a plain
// pointer into the main window, so the host must not outlive it.
PlotAppearanceHost GridHost(CMainMenu& main, CFitScreen& screen) {
  QPointer<CFitScreen> fitScreen(&screen);
  QPointer<CMainMenu> mainWindow(&main);
  PlotAppearanceHost host;
  host.style = &main.fitScreenStyle;
  host.kinetic = [fitScreen] { return fitScreen && fitScreen->record().input.kineticCalculator; };
  host.redraw = [fitScreen, mainWindow] {
    // The main window's record is already the edited one; StyleSet is called for its other
    // effects, taking over the axis styles and repainting.
    if (fitScreen && mainWindow) fitScreen->StyleSet(mainWindow->fitScreenStyle);
  };
  host.plotAreaTopRight = [fitScreen] {
    return fitScreen ? fitScreen->mapToGlobal(QPoint(fitScreen->width(), fitScreen->togglesRect().bottom()))
                     : QPoint();
  };
  host.reactionRange = [] {
    KineticRangeRequest range{0, 0.0f, 100.0f};
    if (KINETICPLOT::CONCTIMECOURSEEXPORT) range.points = KINETICPLOT::CONCTIMECOURSEEXPORT().points;
    return range;
  };
  host.rangePost = [mainWindow](const KineticRangeRequest& range) {
    if (!mainWindow) return;
    // The posted message takes ownership of the range record, so nothing here may use it after the
    // move.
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
  CFitScreen* screen = ShownFitScreen();
  if (screen == nullptr) return;
  auto* main = qobject_cast<CMainMenu*>(screen->parentWidget());
  if (main == nullptr) return;
  RunningWindows& w = Windows();
  w.screen = screen;
  // Deleting the window clears its QPointer, so the next test makes a new one under the present
  // main window.
  if (w.claverie && w.claverie->parentWidget() != main) delete w.claverie;
  if (!w.claverie) w.claverie = new CFitClavsimWindow(main);
  w.claverie->SetUp();
  if (w.fstat && w.fstat->parentWidget() != main) {
    // The list window was handed a pointer to the plot window, so the two are deleted and made as
    // a pair.
    delete w.fstat;
    delete w.fstatPlot;
  }
  if (!w.fstat) {
    w.fstat = new CFitFStatWindow(main);
    w.fstatPlot = new CFitFStatPlotWindow(main);
    w.fstat->PlotWindowSet(w.fstatPlot);
    // With the screen as context object, the connection ends when that screen is destroyed.
    QObject::connect(w.fstatPlot, &CFitFStatPlotWindow::redrawWanted, screen, [] {
      if (Windows().screen) Windows().screen->update();
    });
  }
  if (w.grid && w.grid->parentWidget() != main) delete w.grid;
  if (!w.grid) w.grid = new CFitGridWindow(main, GridHost(*main, *screen));
  // This runs at every set-up, also for a reused window, so its controls follow the settings of
  // the fit now starting.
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

void InstallRunningFitWindows() {
  FitCompanionWindows& companions = TheFitCompanionWindows();
  companions.windowsCreate = [] { WindowsCreate(); };
  companions.windowsClose = [] {
    RunningWindows& w = Windows();
    // The windows are hidden and kept, which lets the next set-up reuse them.
    for (QWidget* window : std::initializer_list<QWidget*>{w.claverie, w.fstat, w.fstatPlot, w.grid})
      if (window != nullptr) window->hide();
  };
  // The first show after a set-up prepares the window for the kind of run.
  companions.claverieToggle = [] {
    RunningWindows& w = Windows();
    if (!w.claverie) return;
    if (!w.claverie->isVisible() && !w.claverie->modeChosen())
      w.claverie->ModeSet(w.screen && w.screen->record().input.kineticCalculator, SpeciesNames());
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
  companions.scalingTextsSet = [](const std::string& xCaption, const std::string& yCaption) {
    RunningWindows& w = Windows();
    if (!w.grid) return;
    w.grid->ScalingTextsSet(QString::fromStdString(xCaption), QString::fromStdString(yCaption));
    // The refill follows the captions and needs the fit screen too, since the run range and the
    // kind of run come from it.
    if (w.screen) ScalingListRefill(*w.grid, *w.screen, w.screen->record().input.kineticCalculator);
  };
  KineticPlotExportInstall();
  // The plot appearance window's "Go": the kinetic calculator's course again
  // over the chosen range, once a calculation has given one (refused while a
  // calculation holds its data).
  TheMainWorkflows().reactionTimeCourse = [](const ReactionTimeCourse& range) {
    if (COMMON_UNCLASSIFIED::CONCTREADY == 0) return;
    EQUILIBRATEMODULE::CONCTRANGEREQUEST(range.points, static_cast<float>(range.start), static_cast<float>(range.end));
  };
}

}  // namespace brunvel
