// The preprocessor screen: a thin dialog over PreprocessorEngine that lists
// cell data files and scan-file sets, reads the one chosen (a cell data file
// on a worker), plots its scans, takes the run type and stores the run.
#pragma once

#include <QDialog>
#include <QPointer>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "screens/preprocessor/preprocessor_engine.h"
#include "ui/controls/colour_ref.h"
#include "ui/files/data_files_open.h"
#include "ui/framework/worker_job.h"
#include "ui/preprocessor/companion_geometry.h"

class CClrButton;
class CComboBoxFile;
class CMyTreeCtrl;
class QCheckBox;
class RMSDPlotDlg;
class CPlotWindow;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QTimer;

namespace brunvel {

class AttentionFrame;

class CDeconvolutionDlg;
class CHeaderInfoDlg;
class CScanSummaryDlg;
class Preprocessor_TestDlg;
struct SummaryComparison;

// Private message of the screen: the next scan of a running plot. The read of
// a cell data file reports through its worker job instead of a message.
inline constexpr int kPreprocessorNextScan = 33024;
// From the deconvolution panel once it wrote its output: list the files anew.
inline constexpr int kPreprocessorDeconvolutionDone = 33052;

// What the screen reads of the preferences besides the engine's settings.
struct PreprocessDlgSettings {
  std::string userDataDir;  // root of the experiment folders
  std::string helpFolder;
  bool developerMode = false;
  bool exptTreeDisable = false;
  bool showScanSummary = true;  // the scan summary shows when data is loaded
  bool showAppEqWindow = true;  // "Appr to eq" starts checked
  bool showAxisX = true, showAxisY = true, showNumberOfScans = true;
  int32_t showScaleX = 1, showScaleY = 1;  // 0 none, 1 ticks, 2 grid lines
  int32_t pointSize = 100;                 // -4..4 points, 96..104 lines
  bool preprocessorInstructions = false;   // guidance while a placement is armed
  bool stepsInPreprocessor = false;        // only the controls of the steps reached are enabled
  bool showAttentionBoxes = false;         // the present step's label in red, or an outline
  // The wavelength legend of a multi-wavelength run: entry i mod 10 per column.
  std::array<COLORREF, 10> legendBackgrounds{}, legendTexts{};
  // Names listed: cell data files, scan files, experiment folders (default: none).
  RunFileFilter cellDataFilter, scanFileFilter, folderFilter;
  std::string modelFolder;  // the program's own folder, never listed as an experiment
  int32_t scanSelectChoice = 2;        // 0 check boxes, 1 grid, 2 check boxes up to 1000 scans
  int32_t rescaleAfterScanSelect = 0;  // 0 keep the ranges, 1 rescale, 2 rescale unless the user scaled
  double displayScale = 1.0;
};

PreprocessDlgSettings PreprocessDlgSettingsFromPreferences(const PreferenceSet& preferences);

class CPreprocessDlg : public QDialog, public PreprocessorView, public DataFilesScreen {
  Q_OBJECT

 public:
  // The screen's controls by identifier (their object names).
  enum ControlId : int {
    kDescriptionEdit = 1002,
    kCellDataCombo = 1003,
    kCellDataLabel = 1004,
    kCentrifugeLabel = 1005,
    kZoomLabel = 1007,
    kPlot = 1020,
    kCentrifugeCombo = 1021,
    kMeniscusEdit = 1022,
    kCellBaseEdit = 1026,
    kGoButton = 1027,
    kLocateButton = 1030,
    kFringeSubtractButton = 1032,
    kWriteButton = 1035,
    kFitFromEdit = 1204,
    kFitToEdit = 1205,
    kRangeAllSpeedsLabel = 1206,  // beside the range boxes of a run of several speeds
    kRangeToFitButton = 1213,
    kCellBaseButton = 1214,
    kDataFilesGroup = 1215,
    kCellDataBrowseButton = 1216,
    kCentrifugeBrowseButton = 1217,
    kProgressBar = 1219,
    kProgressCaption = 1221,
    kMeniscusButton = 1225,
    kJitterAtEdit = 1229,
    kFringeAtEdit = 1230,
    kSpeedField = 1405,
    kExperimentFolderCombo = 1408,
    kScanSelectButton = 2507,
    kPlotLimitFirst = 2936,  // x minimum, x maximum, y minimum, y maximum
    kPlotButton = 2941,
    kScaleButton = 2942,
    kSpeedLowerButton = 2993,
    kSpeedHigherButton = 2994,
    kScanRangeField = 2995,
    kJitterPointsSpin = 3090,
    kWavelengthField = 3097,
    kTemperatureField = 3098,
    kSkipButton = 3105,
    kPointEditButton = 3119,
    kDeletedPointsField = 3123,
    kScanFilesWriteButton = 3124,
    kVelocityRadio = 3126,
    kExperimentInfoButton = 3306,
    kJitterGroup = 3314,
    kEquilibriumRadio = 3316,
    kRunTypeGroup = 3317,
    kFringeGroup = 3318,
    kAlignmentLabel = 3327,
    kExperimentGroup = 3328,
    kPointStyleSpin = 3608,
    kPointsOrLineButton = 3658,
    kHelpButton = 3694,
    kExperimentTreeButton = 4415,
    kExperimentTree = 4805,
    kExperimentEdit = 4810,
    kTemperatureToggleButton = 4825,
    kHeaderButton = 5564,
    kEquilibriumInfoButton = 5565,
    kScanMatchButton = 5566,
    kSampleButton = 5664,
    kReferenceButton = 5665,
    kFlipButton = 5751,
    kApproachCheck = 6658,
    kTestButton = 6688,
  };

  CPreprocessDlg(PreprocessorSettings settings, AppProfile* profile, QWidget* parent = nullptr,
                 PreprocessDlgSettings screen = {});
  ~CPreprocessDlg() override;

  // Before the dialog shows: read this cell data file at once.
  void CellFilePreset(const CFileInfo& file);
  // Key "A": the last experiment's lists, with its cell data file read again
  // or its scan-file set chosen (not read).
  void LastDataReload();
  // Key "P" and the menu: the lists of the folder the user worked in last
  // (StartingDataFolder), nothing read.
  void StartingListsFill();

  PreprocessorEngine& Engine() { return engine_; }
  bool ReadUnderWay() const { return reader_.running(); }
  int ScansPlotted() const { return scansPlotted_; }
  bool PlotRunning() const { return nextScan_ >= 0; }

  // Fills the two data lists from an experiment folder.
  // alsoListed: runs written elsewhere that the cell data list offers too.
  void ExperimentFilesList(const std::string& folder, const std::vector<std::string>& alsoListed = {});
  // The folder's lists shown, the experiment list and box naming it as the
  // experiment tree names a folder below the user data directory.
  void ExperimentFolderShow(const std::string& folder);

  // PreprocessorView
  void DescriptionSet(const std::string& text) override;
  void Refresh() override {}
  void ValuesTake() override;
  void QuestionSound() override;
  void ProgressShow(const std::string& caption, int range) override;
  void ProgressStep() override;
  void ProgressHide() override;
  std::optional<int> WavelengthChoose(const std::vector<float>& wavelengths, const std::vector<int>& counts,
                                      int others) override;
  std::optional<CellFileNameChoice> CellFileNameAsk(const std::string& prefix, const std::string& suffix,
                                                    const std::string& directory, bool compress) override;
  bool ExperimentConditionsEdit(ExperimentInfo& info) override;
  void RunShow() override;
  void RunRelease(const CellScanData2* run) override;

  // DataFilesScreen
  DataFilesFields& DataFilesFieldsGet() override;
  void ExperimentListSet(const RunFileChoice& list) override;
  void CellDataListSet(const RunFileChoice& list) override;
  void ScanSetListSet(const RunFileChoice& list) override;
  void CellDataReadStart() override;
  void OnCentDataSelected() override;

  void accept() override;
  void reject() override;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // The folder StartingDataFolder gives for the profile's last data; empty
  // when that is no folder.
  std::string LastDataFolder() const;
  void Build();
  QMenu* ViewMenuBuild(QMenu* menu);
  void OnExperimentPicked();
  // The index of the cell data file read last in the cell data list, by its
  // path; a file outside the experiment shown is listed with its folder's
  // files first. -1 when the file is gone.
  int LastCellDataListed();
  void OnRunType(bool equilibrium);
  // The run-type radios as the engine holds the type: none before a choice.
  void RunTypeRadiosShow();
  void OnWriteAdjusted();
  void OnSaveAs();
  void CellDataReadDone(std::unique_ptr<CellDataReadRequest> request);
  // After a refused read: the data lists name the run still on the screen.
  void DataListsRestore();
  // The user closed a companion window (companions file).
  void CompanionClosed(QObject* companion);
  // A companion made a window that takes no keyboard on showing and closes on Escape.
  void CompanionKeysSet(QDialog& companion);
  void BalloonShow(const QString& text, QWidget* anchor);

  // Commands (preprocess_dlg_commands.cpp).
  void CommandsBuild();
  void OnSpeedClicked(int direction);
  void OnSpeedStep(int direction);
  void OnSpeedDoubleClicked(int direction);
  void SpeedButtonsShow();
  void OnScale();
  void OnPlot();
  void OnSkip();
  void OnTempToggle();
  void OnPointStyle(std::optional<int> style);
  void OnSignalFlip();
  void OnExperimentInfo();
  void OnHelp();
  void OnHeaderShow();

  // Scan commands (preprocess_dlg_scans.cpp).
  void ScanCommandsBuild();
  // Chooses the scans to plot and the bad scans; otherMethod (Shift held)
  // swaps grid and check boxes.
  void OnScanSelect(bool otherMethod);
  // Writes the run's scans as XL-I scan files, as the write dialog says.
  void OnScanFilesWrite();

  // Placements, corrections, zoom and the plot's tip (preprocess_dlg_placement.cpp).
  void PlacementBuild();
  void PlacementArm(PlacementKind kind);
  // Ends a placement armed and not dragged, and closes its balloon: the user
  // clicked the button again, typed a radius, or moved to another speed.
  void PlacementEnd();
  void OnPlotDragEnd();
  void OnPlotClick(int lParam);
  void OnPlacementTyped(PlacementBox box, const QString& text);
  // A value typed in a placement box counts once it is complete: on Enter or
  // when the focus leaves the box.
  void PlacementTypedTake(PlacementBox box);
  void PlacementTextsShow();
  // The stage's speed, wavelength, temperature and scan numbers, its marks,
  // and the warning of scans without points.
  void StageTextsShow();
  // With stepsInPreprocessor only the controls of steps 1 to step are
  // enabled; the attention marks follow; step becomes the present step.
  void StepControlsShow(int step);
  // Labels coloured by state: the present step's in attention red, those of
  // the data choice in light blue while a blank or reference is being read.
  void LabelColoursApply();
  // The red frame round the controls of steps 4 and 5, with showAttentionBoxes.
  void AttentionFrameShow();
  // The marks of the current speed: the jitter and fringe stripes go under
  // the axes, the one-pixel lines over them, so that a line typed or dragged
  // onto a grid line still shows.
  void PlacementStripesDraw();
  void PlacementLinesDraw();
  void CorrectionButtonsUpdate();
  void OnLocate();
  void OnFringeButton();
  void OnPointEditToggle();
  void OnPointEditDoubleClick();
  void OnSampleReference();
  void OnSubtractReference();
  void ZoomReset();
  QString PlotTip() const;
  // The stripe callback of jitter and fringe drags: the pixel ends of the
  // points averaged around the radius under the mouse.
  static void StripeExtentGet(QWidget* owner, double radius, int count, int results[3]);

  // The experiment tree, the scan summary and the developer's test dialog
  // (preprocess_dlg_companions.cpp).
  void CompanionsBuild();
  void OnExperimentTreeToggle();
  void OnExperimentTreeNotice(int reason);
  void OnExperimentChosen(uint32_t flags);
  // Creates the summary on first use (placed below the dialog), fills it and
  // shows it when the preference asks for it, else hides it.
  void ScanSummaryWindowShow(const SummaryComparison& comparison);
  void OnShowScanSummary();
  void OnTestDialog();
  // After a read, at every speed change and after a jitter adjustment or
  // fringe subtraction: the approach window when "Appr to eq" is checked,
  // and the scan summary.
  void CompanionsRefresh();
  // What the summary shows without deviations (SummaryComparison::flag): a
  // scan-file set has none, a cell data file lacks meniscus and base.
  int SummaryFlag() const;
  // The approach window computed for the current stage and shown, the
  // summary filled with its deviations; false when nothing could be compared.
  bool PlotReplot(int summaryFlag);
  void ApproachWindowShow(bool show);
  // What of the window the companions leave in sight, on the screen; the
  // rows that place on the plot brought into sight where the window scrolls.
  OwnerWork WorkOnScreen() const;
  std::vector<const QWidget*> WorkRowsLast() const;
  void WorkIntoSight();
  QScrollArea* FitScroll() const;
  // A jitter radius was typed: the window's computed ranges no longer hold.
  void ApprEqRangeUpdate();
  void CompanionsPlace();
  void CompanionFrameWatch(QObject* watched, QEvent::Type type);
  void CompanionsRaise();
  void ModalAboveCompanions();
  void OnApproachCheck(bool checked);
  void OnShowApproachWindow();

  // Tips made from the state each time they show (preprocess_dlg_tips.cpp).
  void StateTipsBuild();
  QString StateTip(const QWidget* control);

  // Plotting (preprocess_dlg_plot.cpp): one scan per posted message.
  void PlotSetup();
  // The plot's axis styles (0 none, 1 ticks, 2 grid lines) with their View items.
  void AxisStylesApply(int xStyle, int yStyle);
  // A cell data file just read: its stored axis styles and scan count
  // display, when the program that wrote it can be trusted.
  void PlacementMarksShow();
  void ScanPlotStart();
  void PlotRedrawAtNewSize();
  void ScanPlotOne();
  void PlotFinish();
  void TemperaturePlot();
  void LegendWrite(const CellScanData2& run, bool clear);

  PreprocessorEngine engine_;
  PreprocessDlgSettings screen_;
  DataFilesFields fields_;
  // The cell data file read, off the interface thread: progress as (position, range).
  WorkerJob<std::shared_ptr<CellDataReadRequest>, std::pair<int64_t, int64_t>, std::unique_ptr<CellDataReadRequest>>
      reader_;
  // What a read that fails by an exception needs to end like a failed read,
  // and the centrifuge list's choice to show again when the read is refused.
  struct {
    std::string path;
    CFileInfo previousSet;
    int centrifugeIndex = -1;
  } failedRead_;
  // The cell data file chosen in the list while another was read, read once
  // that read ends, so that the screen holds the file the list shows.
  QString cellDataChosenDuringRead_;
  int nextScan_ = -1;    // absolute scan index of the next scan drawn; -1 none
  int nextColumn_ = -1;  // its wavelength column
  int scansPlotted_ = 0;
  int curvesPlotted_ = 0;
  bool showData_ = true;  // scans, else the temperatures of the scans

  // A single click on a speed button waits out the double-click time.
  QTimer* speedClickTimer_ = nullptr;
  int pendingSpeedDirection_ = 0;
  bool swallowSpeedClick_ = false;

  CComboBoxFile* experiments_ = nullptr;  // 1408, hidden
  CComboBoxFile* cellData_ = nullptr;     // 1003
  CComboBoxFile* centrifuge_ = nullptr;   // 1021
  QLineEdit* description_ = nullptr;      // 1002
  QLineEdit* experimentName_ = nullptr;   // 4810
  QLineEdit* limits_[4] = {};             // 2936-2939
  QRadioButton* velocity_ = nullptr;      // 3126
  QRadioButton* equilibrium_ = nullptr;   // 3316
  QPushButton* writeButton_ = nullptr;    // 1035
  QPushButton* speedLower_ = nullptr;     // 2993
  QPushButton* speedHigher_ = nullptr;    // 2994
  QPushButton* tempToggle_ = nullptr;     // 4825
  QSpinBox* pointStyle_ = nullptr;        // 3608
  QProgressBar* progress_ = nullptr;      // 1219
  QLabel* progressCaption_ = nullptr;     // 1221
  QLabel* balloon_ = nullptr;             // the guidance balloon, made on first use
  QPointer<QObject> balloonCloser_;       // hides a note in the balloon at the next input
  AttentionFrame* attentionFrame_ = nullptr;  // made at the first step shown
  CPlotWindow* plot_ = nullptr;           // 1020
  PlacementKind placementMode_ = PlacementKind::None;
  float stripeEnds_[2][2] = {{-1, -1}, {-1, -1}};  // jitter, fringe: radii of the stripe ends
  int zoomStep_ = 0;
  bool pointEditMode_ = false;
  QLineEdit* placementEdits_[6] = {};  // by PlacementBox: 1022, 1026, 1204, 1205, 1229, 1230
  bool placementTyped_[6] = {};        // typed since its value was last taken
  QPushButton* placementButtons_[6] = {};  // by PlacementKind: -, 1225, 1027, 1030, 1214, 1213
  QPushButton* fringeButton_ = nullptr;      // 1032
  CClrButton* pointEditButton_ = nullptr;    // 3119
  QPushButton* sampleButton_ = nullptr;      // 5664
  QPushButton* referenceButton_ = nullptr;   // 5665
  QLabel* zoomLabel_ = nullptr;              // 1007
  QLabel* rangeAllSpeeds_ = nullptr;         // 1206 "for all speeds"
  QLineEdit* deletedPoints_ = nullptr;       // 3123
  QLineEdit* stageFields_[4] = {};           // 1405 speed, 3097 wavelength, 3098 temperature, 2995 scans
  QLabel* fringeGroup_ = nullptr;            // 3318 "Integral fringe" / "Blanks"
  QLabel* alignment_ = nullptr;              // 3327 "alignment" / "Info"
  int preprocessorStep_ = 0;
  QMenu* viewMenu_ = nullptr;
  CHeaderInfoDlg* headerWindow_ = nullptr;
  CMyTreeCtrl* tree_ = nullptr;            // 4805
  QPushButton* treeButton_ = nullptr;      // 4415 "V"
  bool treeShown_ = false;
  CScanSummaryDlg* summary_ = nullptr;     // made on first use
  Preprocessor_TestDlg* testDialog_ = nullptr;
  RMSDPlotDlg* approach_ = nullptr;        // made on first use
  CDeconvolutionDlg* deconvolution_ = nullptr;  // made when a multi-wavelength run first shows
  QCheckBox* approachCheck_ = nullptr;     // 6658 "Appr to eq"
  bool minimumSet_ = false;  // the opening size became the smallest size
};

}  // namespace brunvel
