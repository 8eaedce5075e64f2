// The main window's fit face: while a fit, simulation or calculator run goes
// on it covers the main window and shows the core's status lines, its status
// alert and the parameter list, and offers STOP while the run goes and CLOSE
// after it, which returns to the menu (and, when wanted, to the control screen).
#pragma once

#include <QPointer>
#include <QRect>
#include <QTextOption>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screens/fit/fit_screen_engine.h"
#include "screens/fit/fit_screen_layout.h"
#include "screens/fit/fstat_plot_state.h"
#include "ui/fit/fit_input_window.h"
#include "ui/fit/fit_thread.h"
#include "ui/fit/fit_wavelength_dialogs.h"
#include "ui/shell/main_workflows.h"

class CMainMenu;
class QLabel;
class QPainter;
class QProgressBar;
class QToolBar;
class QTreeWidget;

namespace brunvel {

// The fit screen's questions to the script player; empty: no script runs.
std::function<bool()>& FitScreenScriptRunning();

// What the fit screen does with each status post of its job that it is to
// hear of, on the posting thread once the post's copies are made: queues its
// merged progress message. Tests wrap it to hold the job at a post.
std::function<void(const JobStatusPost&)>& FitScreenPostHeard();

// The refresh-wanted word the core's status routines read: the 10-second
// timer sets it to -1, every paint of the fit screen to 0.
int32_t FitScreenRefreshWanted();

class CFitScreen final : public QWidget {
  Q_OBJECT

 public:
  // The screen's controls by their template identifiers.
  enum ControlId : int { kParameterList = 4633, kWriteProgressBar = 6543, kWriteLabel = 6544 };

  static constexpr int kTimerPeriodMs = 10000;
  static constexpr int kThreadAttempts = 3;
  // The pause before a failed thread start is tried again, and the pause
  // between a fit's end and the screen closing itself under a script (ms);
  // tests that watch these pauses shorten them.
  static inline int threadRetryMs = 1000;
  static inline int scriptCloseDelayMs = 5000;
  static constexpr int kTipShownMs = 10000;

  explicit CFitScreen(CMainMenu& mainWindow);
  ~CFitScreen() override;

  // The fit screen of a main window, made on first use.
  static CFitScreen& Of(CMainMenu& mainWindow);

  // Turns the main window into the fit screen and starts the fit thread on
  // the control file of `outcome`.
  void Start(const ControlScreenOutcome& outcome, bool equilibrium, bool kinetic);

  // A left click in the STOP/CLOSE button: STOP while the run goes (after
  // the user confirms), CLOSE once it ended.
  void StopOrClose();

  QRect stopButtonRect() const;
  QRect togglesRect() const;
  QRect arrowsRect() const;
  // The status alert box as last painted (empty without an alert).
  QRect statusRect() const;
  int firstRun() const { return firstRun_; }
  int selectedPane() const { return selectedPane_; }
  // Kinetic calculator: which curves are shown, and the legend's bullet boxes as last painted.
  const std::array<uint8_t, kMaxSpecies>& curveVisible() const { return curveVisible_; }
  const std::vector<QRect>& legendBoxes() const { return legendBoxes_; }
  // Plot flags of the three toggles: observed, calculated, residuals.
  const std::array<bool, 3>& plotFlags() const { return plotFlags_; }
  // Panes on screen for the current run and style.
  int panesShown() const;
  // The tip shown at a point of the fit face; empty for none.
  QString TipAt(QPoint point) const;
  QTreeWidget* parameterList() const { return list_; }
  QToolBar* toolbar() const { return toolbar_; }
  const std::array<std::string, 6>& headerLines() const { return header_; }
  // The status alert: byte 0 the style code, the text from byte 1.
  const std::string& statusText() const { return status_; }
  bool timerRunning() const { return timer_.isActive(); }
  const FitThreadRecord& record() const { return *record_; }
  // The engine the screen draws from: its copy of the core's plot records.
  const FitScreenEngine& engine() const { return engine_; }
  const FStatPlotState& fstatPlot() const { return fstat_; }
  // The plots taken again and drawn: a request of the screen's own changed them.
  void PlotsRefresh();
  // The latest frame, taken for a window that asks what the job gave; the
  // window holds it while it reads.
  std::shared_ptr<const FitScreenFrame> LatestFrame();
  // The plot appearance window's "Go" in the kinetic calculator: the course
  // over another range, then drawn (refused while the job runs).
  void KineticCourseRequest(int32_t points, float start, float end);
  // The run data was sized anew (answer of the sent message: 0).
  int32_t RunDataSized();
  // A fit-screen style handed over by the core while a run starts.
  void StyleSet(const FitScreenStyleRecord& style);
  // The toolbar's wavelength command follows whether the run read is a
  // multi-wavelength run.
  void WavelengthPlotEnable(bool enable);
  // Saves the window as an image named after the core's report path, with a
  // letter from the second image of a fit screen on; nothing without a
  // report path. The path saved (empty: none) also goes to the core.
  std::string ImageSave();
  int imageCounter() const { return imageCounter_; }
  QProgressBar* writeProgressBar() const { return writeBar_; }
  FitWavelengthDialogs& wavelengthDialogs() { return wavelengths_; }
  // The run (0-based) of the selected pane.
  int selectedRun() const { return firstRun_ + selectedPane_; }
  // The fit input window, made at the first fit.
  CFitInputWindow* inputWindow() const { return inputWindow_; }
  // Per data row: the file's base name with its modification time, and its description.
  const std::array<std::string, kMaxRuns>& runFileNames() const { return runFileNames_; }
  const std::array<std::string, kMaxRuns>& runDescriptions() const { return runDescriptions_; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ThreadStartAttempt();
  void ThreadNotStarted();
  void ProgressUpdate(long long reset, long long pages);
  void StatusShow(const FitStatusSnapshot& status, long long reset, long long pages);
  void ParameterColumnsBuild(const FitStatusSnapshot& status);
  // The list's headings from row 0, in the columns built.
  void HeadingsSet();
  void ParameterRowsFill(int first, int last, const std::vector<double>& nmerValues);
  void ParameterWidthsFit();
  void WavelengthSelection(long long wParam, long long lParam);
  int ColumnPosition(int dataColumn) const;
  void Finished(long long wParam);
  void Close();
  void TimerTick();
  void CountersShow(const FitProgressSnapshot& progress);
  void LayoutPlace();
  void MenuFaceReturn();
  void RowsCopy() const;
  void ManualRefresh();
  void ToolbarCreate();
  void StatusBoxPaint(QPainter& painter);
  void TogglesPaint(QPainter& painter);
  // Header line n's row beside STOP and the toggles, its text options, and
  // the text drawn there (shortened when the whole line does not fit).
  QRect HeaderRow(size_t n) const;
  QTextOption HeaderOption() const;
  QString HeaderShown(size_t n) const;
  void ArrowsPaint(QPainter& painter);
  void CellWriteProgress(long long word, long long scanCount);
  void CursorPlace(QPoint at);
  void TipShow(QPoint at, QPoint global);
  void InputWindowFill(const ControlScreenOutcome& outcome);
  void InputWindowToggle();
  void WavelengthDialogToggle();
  void ControlColoursSet();
  bool ArrowsShown() const;
  bool PlotsReady() const;
  void PaneClick(int pane, QPoint at);
  void PanesFrame(QPainter& painter) const;
  void CurvesShowAll() { curveVisible_.fill(1); }
  QFont StatusFont(int code) const;

  CMainMenu& main_;
  FitScreenEngine engine_;
  std::shared_ptr<FitThreadRecord> record_;
  std::unique_ptr<CFitThread> thread_;  // the latest run's; a running one stops when the screen goes
  QTimer timer_;
  QTimer retry_;
  QProgressBar* writeBar_ = nullptr;
  QPointer<CFitInputWindow> inputWindow_;
  FitWavelengthDialogs wavelengths_;
  std::array<std::string, kMaxRuns> runFileNames_;
  std::array<std::string, kMaxRuns> runDescriptions_;
  QLabel* writeLabel_ = nullptr;
  bool noCursorChanges_ = false;
  int imageCounter_ = 0;
  // Shown once by the STOP tip after an image was saved.
  std::optional<QString> savedTipText_;
  QRect tipArea_;  // the tip area the pointer is in (empty: none)
  int attempts_ = 0;
  QTreeWidget* list_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  std::array<std::string, 6> header_;
  std::string status_;
  // The alert's hover details as the post that brought the alert gave them.
  std::array<double, 10> alertReals_{};
  std::array<int32_t, 10> alertIntegers_{};
  FStatPlotState fstat_;
  bool residualsCurrent_ = false;
  std::shared_ptr<const ResidualsSnapshot> residualsHanded_;  // the map the residuals window was given last
  uint64_t claverieStepShown_ = 0;  // the number of the Claverie row listed last
  std::vector<std::string> rows_;  // the parameter table, row 0 the headings
  bool widthsFitted_ = false;
  int dataColumns_ = 0;  // data columns of the list, by the core's column map
  // For data column k (from 1), entry k - 1: the field of a row it shows, as
  // the core's column map gave it when the columns were built.
  std::vector<int> columnFields_;
  int nmerColumns_ = 0;  // n-mer columns inserted from position 2 on
  double scale_ = 1.0;
  FitScreenLayout layout_;
  PixelRect statusRect_;
  std::array<bool, 3> plotFlags_{true, true, true};
  int firstRun_ = 0;
  int selectedPane_ = 0;
  // The window's axis styles (1 ticks, 2 grid lines), from the style at each start.
  int xAxisStyle_ = 0;
  int yAxisStyle_ = 0;
  std::array<uint8_t, kMaxSpecies> curveVisible_{};
  std::vector<QRect> legendBoxes_;
  // The previous press and release, for the manual refresh.
  std::optional<QPoint> lastDown_;
  QPoint lastUp_;
};

// Installs the fit-start workflow and the progress entries of the fit screen.
void InstallFitScreen();

}  // namespace brunvel
