// The small modeless dialog in which the user picks the wavelengths of a run,
// or the radial points to compute and plot, on a clickable grid, and which
// tells its owner window of every change at once.
#pragma once

#include <QDialog>
#include <QFont>
#include <QRect>
#include <QSize>

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "screens/dcdt/wda_radial_points.h"
#include "screens/shell/wavelength_grid_model.h"
#include "ui/controls/colour_ref.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class CSwatch;
struct SwatchChangeList;

namespace brunvel {

class CellScanData2;

class CWavelengthPlotSelectDlg : public QDialog {
  Q_OBJECT

 public:
  // Control identifiers (object names) of the dialog.
  enum : int {
    kTemplate = 273,
    kInstructions = 3309,
    kGrid = 5505,
    kGridCorner = 2700,
    kBelowGrid = 2701,
    kWavelengthButton = 3576,
    kClearAllCalc = 4415,
    kSelectAllCalc = 6010,
    kClearAllPlot = 4416,
    kSelectAllPlot = 2512,
    kOneAtATime = 5501,
    kAnimate = 5502,
    kRunLabel = 5602,
    kAllRuns = 5603,
    kCalcLegend = 5506,
    kPlotLegend = 5507,
    kCalcCaption = 6011,
    kPlotCaption = 6012,
  };

  explicit CWavelengthPlotSelectDlg(QWidget* parent = nullptr);
  ~CWavelengthPlotSelectDlg() override;

  // Shows (made on first use, placed beside the owner and sized to the run's
  // wavelengths) or hides the owner's panel for data; hiding a panel that
  // was never made makes nothing. mask: the owner's own wavelength choice
  // edited in place of the run's (none: the run's wavelengthsToPlot).
  // beside: the window the panel is placed beside, when not the owner (an
  // owner that is a modal dialog keeps the panel as its own window, which
  // its modality leaves open to the user, and has it shown beside the screen
  // it serves).
  static void Attach(CWavelengthPlotSelectDlg*& panel, QWidget* owner, CellScanData2* data, bool show,
                     std::vector<bool>* mask = nullptr, const QWidget* beside = nullptr);
  // The panel's top-left corner beside the owner (the beside rule of the
  // companion windows on the virtual screen).
  static QPoint PlaceBeside(const QWidget& owner, QSize panel);

  // The radial-point panel of a host (the dc/dt screen, the dc/dt preference
  // page). PanelShow makes it on first use with the host as parent, at
  // `position`, or refreshes it and gives it the focus; !show hides it. The
  // points' radii (at most kMaxGridRadii), which are computed and which
  // plotted (byte i: bit 0 plotted, bit 1 drawn in the light colours) go to
  // ChoicesSet.
  static void PanelShow(CWavelengthPlotSelectDlg*& panel, QWidget* host, QPoint position, bool show,
                        std::span<const double> radii, const RadiusFlags& compute, std::span<const uint8_t> plot);
  // The points, their two choices, the computed (green) and plotted (blue)
  // colours with their light forms, and the instructions of radial points.
  void ChoicesSet(std::span<const double> radii, const RadiusFlags& compute, std::span<const uint8_t> plot);
  // The host's radial grid changed from oldGrid to newGrid: each new point
  // takes the choices of the old point of the same radius (to 0.0001 cm) in
  // `old`, and the panel shows them.
  static void Setup(CWavelengthPlotSelectDlg*& panel, const RadialChoices& old, QWidget* host, QPoint position,
                    const RadialGrid& oldGrid, const RadialGrid& newGrid);

  // Initialisation, once the inputs are set: fixes the mode (radius mode
  // without a run) and lays the dialog out around its grid.
  bool OnInitDialog();

  void ModeControlsShow();
  // Rebuilds the items from the run or the radii; owners call it, then
  // WavelengthGridDraw, whenever these change.
  void WavelengthGridLayout();
  // Configures the grid and lays out the dialog; the dialog's new size, or
  // (0, 0) after the missing-wavelengths message.
  QSize WavelengthGridDraw();
  // The choices set since the last layout, drawn on the grid as it stands,
  // for the same items: the window keeps its size and place (an owner may
  // have given it a room smaller than its design).
  void ChoicesDraw();
  void RunComboFill();
  // Radius mode 650; wavelength mode the wavelength (0.1 nm) of the first
  // selected column, 0 when none is selected.
  int32_t CellDataValueQuery() const;
  // Locks the grid and the plot-row controls (true) or frees them; the previous lock.
  bool ControlsEnableSet(bool lock);

  void OnClearAll();
  void OnSelectAll();
  void OnOneAtATime(bool checked);
  void OnUseForAllRuns(bool checked);
  void OnAnimate();
  void OnGridToggled(int id, const SwatchChangeList& changes);

  const WavelengthGridModel& model() const { return model_; }
  CSwatch* grid() const { return grid_; }

  // Inputs, set by the owner before initialisation or before a refresh.
  QWidget* ownerWindow = nullptr;                  // receives every message
  CellScanData2* run = nullptr;                    // wavelength mode; none: radius mode
  std::vector<bool>* wavelengthMask = nullptr;     // the run's mask edited; none: its wavelengthsToPlot
  int32_t radiusCount = 0;                         // at most kMaxGridRadii
  std::array<double, kMaxGridRadii> radii{};       // cm, ascending
  RadiusFlags computeFlags;                        // radius is computed
  std::array<uint8_t, kMaxGridRadii> plotFlags{};  // 1 plotted, 0 not
  bool threeState = false;                         // the radius grid uses compute and plot
  std::array<COLORREF, 4> stateColours{};          // colours of plot states 0 to 3
  std::string instructionText1 =
      " Each intersection represents a radius in cm.  Left- or right-click on an intersection to toggle, or drag "
      "around multiple intersections.";
  std::string instructionText2 =
      " No intersection means the corresponding radius is not between the meniscus and base in the data.";
  std::string instructionText3;
  bool oneAtATimeForced = false;  // single clicks only, "One at a time" checked and fixed
  bool runControlsShown = false;  // the run label and "Use for all runs"
  bool useForAllRuns = false;
  int32_t runNumber = 1;
  bool selectButtonsDisabled = false;
  QRect fixedPosition;  // empty until the owner places the dialog

 private:
  struct NamedWindow {
    std::string name;
    QRect lastRect;
  };

  std::vector<bool>& Mask() const;
  int MaskCount() const;
  void Send(const GridMessage& message);
  void GridConfigure(const GridPixels& pixels);
  void LegendConfigure(CSwatch* legend, COLORREF colour, const GridPixels& pixels);
  void InstructionsSet();
  void SoleSlotSelect(int slot);
  void Register(QWidget* window, const char* name);
  void MoveWindowShow(QWidget* window, const QRect& rect, int code);
  void ControlBottomAnchor(QWidget* control, int distance);
  int Scaled(double k) const;

  QPlainTextEdit* instructions_;
  CSwatch* grid_;
  QGroupBox* gridCorner_;
  QGroupBox* belowGrid_;
  QPushButton* wavelengthButton_;
  QPushButton* clearAllCalc_;
  QPushButton* selectAllCalc_;
  QPushButton* clearAllPlot_;
  QPushButton* selectAllPlot_;
  QCheckBox* oneAtATime_;
  QPushButton* animate_;
  QLabel* runLabel_;
  QCheckBox* allRuns_;
  CSwatch* calcLegend_;
  CSwatch* plotLegend_;
  QLabel* calcCaption_;
  QLabel* plotCaption_;

  WavelengthGridModel model_;
  bool radiusMode_ = false;
  bool locked_ = false;
  double scale_ = 1.0;
  std::string baseCaption_;
  QFont boldFont_;
  bool boldFontMade_ = false;
  QRect initialRect_;
  QRect cornerRect_;
  QRect belowRect_;
  int calcRowDistance_ = 0;
  int plotRowDistance_ = 0;
  QSize size_;
  std::map<const QWidget*, NamedWindow> names_;
};

}  // namespace brunvel
