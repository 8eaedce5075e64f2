// The dc/dt and WDA preference page: the defaults the dc/dt screen starts
// with, the report directory, the internal grid sizes of the dc/dt
// computation, and the grid of allowable WDA radii with the radii computed
// and plotted by default.
#pragma once

#include "config/plot_options.h"
#include "screens/dcdt/wda_radial_points.h"
#include "ui/framework/settings_form.h"
#include "ui/preferences/preference_page.h"

class QCheckBox;
class QLineEdit;
class CSwatch;

namespace brunvel {
class CWavelengthPlotSelectDlg;
}

class CPreferenceDcdt : public CPreferencePage {
  Q_OBJECT

 public:
  // The page's controls by identifier (their object names).
  enum ControlId : int {
    kSStarStepEdit = 2967,
    kMaxSStarEdit = 2968,
    kDcdtRadio = 2969,
    kWideDistributionRadio = 2970,
    kSmoothingPercentEdit = 2971,
    kSmoothingScansEdit = 2972,
    kRadialGridPointsEdit = 3104,
    kPlateauIterationsEdit = 3105,
    kSStarGridPointsEdit = 3202,
    kInterpolationCheck = 3203,
    kLogBase10Check = 3204,
    kLogScaleCheck = 3205,
    kDefaultsNotice = 3207,
    kInternalNotice = 3208,
    kDcdtPlotShowFirst = 3700,  // scan pairs, average, both
    kGPlotShowFirst = 3703,     // g^, g, both
    kWdaPlotShowFirst = 3706,   // points, average, both
    kAverageMinusEdit = 4824,
    kAveragePlusEdit = 4825,
    kDumpEdit = 5523,
    kCopyReportsCheck = 5551,
    kReportDirEdit = 5552,
    kReportDirBrowseButton = 5553,
    kErrorBarsCheckFirst = 5604,        // one per plot: dc/dt, g(s*), WDA
    kErrorBarColourButtonFirst = 5611,  // one per plot
    kErrorBarSwatchFirst = 5614,        // one per plot
    kRadiusFromEdit = 5630,
    kRadiusToEdit = 5631,
    kRadiusIncrementEdit = 5632,
    kRadiusFromLabel = 5633,
    kRadiusToLabel = 5634,
    kRadiusIncrementLabel = 5635,
    kRadiiLabel = 5636,
    kUnsmoothedErrorsCheck = 5743,
  };

  explicit CPreferenceDcdt(QWidget* parent = nullptr);
  ~CPreferenceDcdt() override;

  void Load(const brunvel::PreferenceSet& set) override;
  void Store(brunvel::PreferenceSet& set) const override;
  void OnInitDialog() override;
  void OnSetActive() override;
  bool OnKillActive() override;

  // The page's copy of the dc/dt settings it edits.
  const brunvel::PlotOptionsBlock& settings() const { return form_.settings(); }
  brunvel::CWavelengthPlotSelectDlg* RadiiPanel() const { return radiiPanel_; }

 private:
  QCheckBox* Check(int id) const;
  QLineEdit* Edit(int id) const;
  void LogScaleRule();
  void ErrorBarsEnable(int n);
  void ColourChoose(int n);
  void OnRadiusGridChanged();
  // "max s*" and the smoothing window, from the spacing, the grid size, the
  // smoothing percent and the type of analysis as they stand on the page.
  void GridTextsShow();
  // Shows the radii of `newGrid` in the panel with the marks of `oldGrid`'s
  // radii carried over.
  void RadiiPanelSetup(const brunvel::RadialGrid& oldGrid, const brunvel::RadialGrid& newGrid);
  // Puts the radii panel beside or below the preferences, never over them.
  void RadiiPanelPlace();
  // A window system that places or sizes the panel after the page did (as it
  // maps a new window) may leave it over the preferences: it is placed again.
  bool eventFilter(QObject* watched, QEvent* event) override;

  brunvel::SettingsForm<brunvel::PlotOptionsBlock> form_;
  brunvel::RadialGrid radiusGrid_;
  bool gridFillInProgress_ = false;
  brunvel::CWavelengthPlotSelectDlg* radiiPanel_ = nullptr;
  bool radiiPlacePending_ = false;
  CSwatch* swatches_[3] = {nullptr, nullptr, nullptr};
};
