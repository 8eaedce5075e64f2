// The dc/dt and WDA screen: the user picks an experiment and a cell data
// file, dc/dt (and in WDA mode the wide distribution analysis) runs on a
// worker, and the screen plots dc/dt, gHat(s*) and g(s*) per wavelength and
// radial point, zooms, sets the dc/dt zero and measures weight averages over
// a dragged s* range.
#pragma once

#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QRect>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/plot_options.h"
#include "files/cell_scan_data.h"
#include "files/file_info.h"
#include "screens/dcdt/curve_hit_grid.h"
#include "screens/dcdt/dcdt_screen.h"
#include "screens/shell/wavelength_grid_model.h"
#include "ui/dcdt/dcdt_advanced_dlg.h"
#include "ui/dcdt/dcdt_jobs.h"
#include "ui/dcdt/peak_integration_dlg.h"

class CComboBoxFile;
class QComboBox;
class CMyTreeCtrl;
class CPlotWindow;
class CTextProgressCtrl;
class CWDAPlotTableDlg;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace brunvel {

class AppProfile;
class CWavelengthPlotSelectDlg;
struct DcdtControlValues;

class CdcdtDlg : public QDialog, public PeakIntegrationOwner {
  Q_OBJECT

 public:
  // The screen's controls by identifier (their object names).
  enum ControlId : int {
    kCellDataCombo = 1003,
    kCellDataLabel = 1004,
    kBrowseButton = 1216,
    kAdvancedButton = 1385,
    kExperimentLabel = 1413,
    kLastControlFileButton = 2950,
    kLeftPlot = 2952,
    kRightPlot = 2953,
    kZoomRightButton = 2954,
    kZoomLeftButton = 2956,
    kZeroAdjustButton = 2957,
    kZeroLabel = 2958,
    kZeroEdit = 2959,
    kAverageFromEdit = 2961,
    kAverageToEdit = 2962,
    kAveragesButton = 2963,
    kPeaksButton = 2964,
    kWeightAverageList = 2965,
    kReportFileButton = 2966,
    kSStarStepEdit = 2967,
    kMaxSStarEdit = 2968,
    kDcdtRadio = 2969,
    kWideDistributionRadio = 2970,
    kSmoothingPercentEdit = 2971,
    kSmoothingPointsEdit = 2972,
    kRecentControlFileCombo = 3001,
    kRecentControlFileButton = 3002,
    kMaxMolarMassEdit = 3012,
    kFirstScanSpanEdit = 3013,
    kLastScanSpanEdit = 3014,
    kMaxMolarMassLabel = 3015,
    kScanSpanLabel = 3016,
    kSpeedLabelFirst = 3018,  // one label per speed group, kDcdtMaxSpeedGroups of them
    kErrorBarsButton = 3188,
    kInterpolateCheck = 3203,
    kPackageButton = 3313,
    kSStarStepLabel = 3347,
    kMaxSStarLabel = 3348,
    kLinearAxisRadio = 3399,
    kLogAxisRadio = 3400,
    kHelpButton = 3694,
    kLeftPlotShowButton = 3695,
    kFlotationCheck = 3699,
    kRightPlotShowButton = 3703,
    kRadialPointSpin = 4403,
    kExperimentTreeButton = 4419,
    kExperimentTree = 4805,
    kExperimentEdit = 4810,
    kScreenShotButton = 4851,
    kAutoScaleOffCheck = 5500,
    kProgressBar = 5503,
    kLibraryCompareButton = 5554,
    kPlotTableButton = 5638,
    kSmoothingPercentLabel = 6052,
    kSmoothingPointsLabel = 6053,
  };

  // Results of CellDataFileOpen.
  enum OpenResult { kOpenStarted = 0, kOpenNothingChosen = -1, kOpenRefused = -2 };

  explicit CdcdtDlg(AppProfile* profile, QWidget* parent = nullptr);
  ~CdcdtDlg() override;

  // Starts reading the file chosen in the cell data list on a worker; dc/dt
  // follows when it has been read, and a failed read is told then. Refused
  // while a run is busy.
  int CellDataFileOpen(int loadFlags, bool keepSelection);
  // OK frees the core's arrays and closes; Cancel asks first when a run is
  // loaded. During a run either stops it and closes once the worker has ended.
  void accept() override;
  void reject() override;
  // Reads a .dbc control file: its settings, then its cell data file is
  // opened and computed again.
  void ControlFileLoad(const std::string& path);
  const std::string& ControlFilePath() const { return controlFilePath_; }
  // "Report file": the analysis's report named in the output-name dialog,
  // written by the core's report writer (two files in WDA mode) into the
  // folder of the run's cell data file and linked into the report library;
  // false when refused or cancelled. The files written are added to `written`.
  bool ReportWrite(std::vector<std::string>& written);
  // "(*)": an image of the screen beside the cell data file, confirmed in a
  // balloon that closes by itself.
  void OnScreenShot();
  const std::string& LastImagePath() const { return lastImagePath_; }
  QLabel* Balloon() const { return balloon_; }
  // Browses for a cell data file starting in `folder`; 1 when one was chosen.
  int CellDataBrowse(const std::string& folder);

  // Read by tests and the plots.
  bool DataLoaded() const { return dataLoaded_; }
  bool Busy() const;
  int DoWide() const { return screen_.Wide() ? 1 : 0; }
  const CellScanData2* Run() const { return screen_.Run().get(); }
  const DcdtScreen& Screen() const { return screen_; }
  const DCDT::WeightAverageRecord& WtAvgCp(int w) const { return screen_.WtAvgCp(w); }
  const DCDT::WeightAverageRecord& WtAvgCo(int w) const { return screen_.WtAvgCo(w); }
  const std::vector<SpeedGroup>& SpeedGroups() const { return screen_.SpeedGroups(); }
  CPlotWindow* LeftPlot() const { return leftPlot_; }
  CPlotWindow* RightPlot() const { return rightPlot_; }
  CWavelengthPlotSelectDlg* RadialPanel() const { return radialPanel_; }
  CWavelengthPlotSelectDlg* WavelengthPanel() const { return wavelengthPanel_; }
  const ZoomHistory& ZoomOf(char plot) const { return plot == 'D' ? zoomLeft_ : zoomRight_; }
  CPeakIntegrationDlg* PeakWindow() const { return peakDlg_; }
  CWDAPlotTableDlg* WdaTable() const { return wdaTableDlg_; }
  CdcdtAdvancedDlg* AdvancedDialog() const { return advancedDlg_; }
  // Which scan the WDA plot shows at a pixel of the right plot (0: none).
  const CurveHitGrid& HitGrid() const { return curveHitGrid_; }

  // What the peak Integration window reads of the screen.
  bool doWide() const override { return screen_.Wide(); }
  bool logBase10() const override { return screen_.LogBase10(); }
  std::vector<std::pair<int32_t, uint16_t>> SelectedWavelengths() const override;
  std::string InputPath() const override { return cellDataPath_; }
  std::string RunTitle() const override { return screen_.RunTitle(); }
  QObject* OwnerWindow() override { return this; }

  // The tip of a plot for the cursor at `position` (the plot's own
  // coordinates): the read-out, and on the right plot the scan there.
  QString PlotTipText(const CPlotWindow* plot, QPoint position) const;
  // The curve last handed to the right plot: x on the plot's axis, y.
  const std::vector<double>& RightCurveX() const { return rightCurveX_; }
  const std::vector<double>& RightCurveY() const { return rightCurveY_; }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Set-up and layout (dcdt_dlg.cpp).
  void ControlsCreate();
  // A left click on a cell data list of one file, or Enter on the list while
  // it is closed: the file shown (the only one) picked. True when it was.
  bool CellListPick(const QEvent& event);
  void DialogSetUp();
  // Controls off while a worker runs, on again after it. The boxes a user
  // types settings in stay on (typingKept) while a loaded run is computed
  // again, so that no key or click is lost; Enter there asks for a run after
  // it. The focus never wanders down the screen to a control left on (Cancel)
  // as the one holding it goes off: it waits on the screen and comes back.
  void ControlsEnable(bool enable, bool typingKept = false);
  bool TypingBox(const QWidget* widget) const;
  bool ExitConfirmed() const;
  void ModeControlsShow();
  QLineEdit* Edit(int id) const;

  // Choosing the experiment and the file (dcdt_dlg_files.cpp).
  void OnExperimentTreeToggle();
  void OnExperimentSelected(uint32_t flags);
  void OnExperimentTreeNotice(int reason);
  void CellDataListFill(const std::string& folder, uint32_t flags);
  // The list as the screen opens, filled from StartingCellDataFolder's folder.
  void StartingListFill();
  // The experiment folder becomes `folder`, shown in the Experiment box
  // (unless the tree is disabled).
  void ExperimentFolderShow(const std::string& folder);
  void OnBrowseCell();
  void OnDatafileCellSelected();
  int MultiSpeedWarning(int& stage);

  // Reading, dc/dt and WDA (dcdt_dlg_run.cpp).
  // The rest of the reading once the worker has read the file: 0 when dc/dt
  // has started, else why not.
  int ReadCellData(DcdtReadResult read, bool keepSelection);
  // A read that gave no run to analyse: the screen empty, the user told why.
  void ReadFailed(int code);
  // No results on screen: nothing is drawn from the core's arrays until dc/dt has run again.
  void ResultsDrop();
  void CellDataProcess(bool keepSelection);
  // The right-click scan choice of an analysed run; a confirmed choice runs dc/dt again.
  void ScanSelect();
  void OnProgress(int phase);
  void OnDcdtDone(const DcdtJobResult& result);
  void SpeedLabelsShow();
  int WDA_Calc();
  void OnWdaDone(const WdaJobResult& result);
  void RunStop();
  void ProgressHide();
  // A run asked for by Enter during the run that has just ended: started, true.
  bool RerunStarted();
  void AfterRunFailed();

  // Settings (dcdt_dlg.cpp).
  void OnModeRadio(bool wide);
  void OnAxisRadio(bool log);
  void OnChangeSmoothPct();
  void SmoothPctReset();
  void OnDisableAutoScale();
  void OnPlotShowCycle();
  void OnGPlotShowCycle();
  // False, after telling the user why, while no cell data file is loaded.
  bool PlotChangeAllowed() const;
  void OnErrorBarsToggle();

  // Plots, zoom, ranges and averages (dcdt_dlg_plots.cpp).
  void PlotsReset();
  void LeftPlotDraw(const PlotRange& range);
  void RightPlotDraw(const PlotRange& range, bool storeRange = true);
  // The right plot's log s* axis counts decades (the preference's log-scaled x axis).
  bool DecadeAxis() const;
  void DecadeAxisDraw(CPlotWindow* plot);
  void AxesDraw(CPlotWindow* plot, const PlotRange& range, double xLabelScale, const QString& xTitle,
                const QString& yTitle);
  void BandsDraw(CPlotWindow* plot);
  void CurveDraw(CPlotWindow* plot, const std::vector<double>& x, const std::vector<double>& y, uint32_t colour,
                 int marker, bool connect);
  void OnPlotClick(CPlotWindow* plot);
  void OnPlotDragEnd(CPlotWindow* plot);
  void ZoomArm(CPlotWindow* plot);
  void ZoomStep(bool forward);
  void ZoomApply(char which);
  void OnAvgRangeChoose();
  void OnZeroAdjust();
  void OnPeakRangeChoose();
  void PeakBandsDraw(CPlotWindow* plot);
  void PeakWindowShow(bool show, bool keep);
  // A window the screen shows beside itself (the peak window, the WDA plot
  // table) that lies over another of the screen's windows goes clear of them
  // all: where the screen, as large as the area, leaves no room beside it, the
  // window was pushed back onto the area's edge, over the wavelength panel or
  // the radial points.
  void CompanionKeepClear(QWidget& window);
  void DcdtZeroApply();
  void DcdtAveragesCompute();
  void WtAvgShow();
  void RadialPointsPanelShow(bool show);
  // The radial-point panel shows exactly these radii.
  bool RadialPanelShowsRadii(const std::vector<double>& radii) const;
  void RadialPanelFlagsSet();
  void WavelengthPanelShow(bool show);
  void OnWavelengthSelectionChanged();
  void OnRadialPointsChanged();

  // The control file (dcdt_dlg_control.cpp).
  void ControlValuesGet(DcdtControlValues& values);
  // False when the file could not be written (the user has been told).
  bool ControlFileSave();
  void OnLast();
  // The recent-list drop-down (dcdt_dlg_recent.cpp): shown over the file
  // choice while open, a chosen entry's control file loaded; and "Package ...".
  void OnLastShowList();
  void OnLastListSelect(int index);
  void RecentListClose();
  void OnPackage();

  // The plot tips and the screen image (dcdt_dlg_tips.cpp).
  void PlotTipsSetup();
  // The tips of the other controls, their texts asked for each time they show.
  void ControlTipsSetup();
  void BalloonPlace();

  // "Adv" and "C" (dcdt_dlg_advanced.cpp): the advanced settings, shown
  // modeless; their Apply runs the analysis again with the new values (-1
  // when there is nothing to run); the comparison of stored plots.
  void OnAdvanced();
  int OnAdvancedApply();
  void OnLibraryCompare();

  // The WDA plot and its table (dcdt_dlg_wda_plot.cpp).
  void WdaPlotDraw(const PlotRange& range, bool storeRange = true);
  void OnPlotTableToggle();
  void WdaTableShow(bool show);

  AppProfile* profile_;
  // Controls, by identifier.
  QLineEdit* experimentEdit_;
  QPushButton* treeButton_;
  CMyTreeCtrl* tree_;
  CComboBoxFile* cellCombo_;
  QPushButton* browse_;
  QRadioButton* dcdtRadio_;
  QRadioButton* wideRadio_;
  QRadioButton* linearRadio_;
  QRadioButton* logRadio_;
  QCheckBox* flotationCheck_;
  QCheckBox* interpolateCheck_;
  QCheckBox* autoScaleOffCheck_;
  CPlotWindow* leftPlot_;
  CPlotWindow* rightPlot_;
  QPushButton* zoomLeftButton_;
  QPushButton* zoomRightButton_;
  QPushButton* zeroButton_;
  QPushButton* averagesButton_;
  QPushButton* peaksButton_;
  QListWidget* wtAvgList_;
  CTextProgressCtrl* progress_;
  std::array<QLabel*, kDcdtMaxSpeedGroups> speedLabels_{};
  QPushButton* okButton_;
  QPushButton* cancelButton_;
  CWavelengthPlotSelectDlg* radialPanel_ = nullptr;
  // The screen's geometry before it gave up a strip at its foot to the radial
  // panel; put back when the panel goes (null while no strip is given up).
  QRect roomBeforeRadialPanel_;
  CWavelengthPlotSelectDlg* wavelengthPanel_ = nullptr;
  CPeakIntegrationDlg* peakDlg_ = nullptr;   // created on the first showing; holds the peak ranges
  CWDAPlotTableDlg* wdaTableDlg_ = nullptr;  // created on the first showing
  CdcdtAdvancedDlg* advancedDlg_ = nullptr;  // created on the first "Adv"
  QFont labelFont_, noteFont_;

  // The run, the analysis settings and results, the averaging range.
  DcdtScreen screen_;
  CFileInfo cellDataFile_;
  std::string cellDataPath_, cellDataBrowseDir_, experimentPath_;
  bool logPlot_ = false;
  bool dataLoaded_ = false;
  bool resultsChanged_ = false;  // results or settings differ from what was last reported
  bool initDone_ = false;
  bool treeShown_ = false;
  bool closeWhenStopped_ = false;
  bool rerunWanted_ = false;          // Enter in a setting's box during a run
  QPointer<QWidget> focusBeforeRun_;  // the control that had the focus when a run turned it off
  int closeResult_ = 0;
  std::string controlFilePath_;  // the .dbc last written
  std::string lastImagePath_;    // the screen image last saved
  QPushButton* screenShotButton_ = nullptr;
  QComboBox* recentCombo_ = nullptr;  // 3001, shown while the recent list is open
  QLabel* balloon_ = nullptr;         // made on the first image
  // Read from a control file, set once its cell data file has been read again
  // (a read resets them): the smoothing percent (NO_VALUE: the box was empty),
  // the s* step the user typed (0: the automatic one), the dc/dt zero, the
  // averaging range, the scans chosen (the flags of scanCount scans) and the
  // WDA radial points with which of them are plotted.
  struct ControlFilePending {
    double smoothPct = NO_VALUE;
    double sStarStep = 0;  // s
    double dcdt0 = 0;
    std::array<double, 2> avgRange = {NO_VALUE, NO_VALUE};
    int scanCount = 0;
    std::string scans;
    int radialCount = 0;
    std::vector<double> radii;  // cm
    std::vector<bool> radiiPlotted;
  } pending_;
  // What the plots show (bit 0 and bit 1: the two kinds of curve of a plot),
  // copied from the preferences on every read.
  int dcdtPlotShow_ = 3, wdaPlotShow_ = 3, gPlotShow_ = 3;
  bool errorBarsShow_ = true;
  uint32_t errorBarColour_ = 0x808080;

  int progressCount_ = 0;
  int progressTotal_ = 0;
  double dcdt0Offset_ = 0;

  // Plot interaction.
  ZoomHistory zoomLeft_, zoomRight_;
  char zoomPlot_ = 'D';
  enum class Drag { None, Zoom, Average, Peak, Zero } drag_ = Drag::None;
  std::vector<double> rightCurveX_, rightCurveY_;
  CurveHitGrid curveHitGrid_;  // of the right plot, rebuilt by every WDA redraw

  DcdtReadJob readJob_;
  DcdtJob dcdtJob_;
  WdaJob wdaJob_;
};

// Installs the dc/dt screen as the main window's "dc/dt and WDA" workflow
// and points the core's dc/dt progress posts at the running computation's job.
void InstallDcdtWorkflow();

}  // namespace brunvel
