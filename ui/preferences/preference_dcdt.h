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

  brunvel::SettingsForm<brunvel::PlotOptionsBlock> form_;
  brunvel::RadialGrid radiusGrid_;
  bool gridFillInProgress_ = false;
  brunvel::CWavelengthPlotSelectDlg* radiiPanel_ = nullptr;
  CSwatch* swatches_[3] = {nullptr, nullptr, nullptr};
};
