// Draws the fit screen's plot panes from the engine's copy of the core's plot
// records (screens/fit/fit_plot_snapshot) with any QPainter (screen, printer, image): observed and residual
// markers and the calculated curves of each run's plotted scans, the
// equilibrium calculator's n-mers, the kinetic calculator's curves with their
// legend, ticks or grid lines, the pane labels and the wavelength labels.
#pragma once

#include <QColor>
#include <QRect>

#include <array>
#include <cstdint>
#include <vector>

#include "core/data/values/fit_screen_style_record.h"
#include "screens/fit/fit_plot_snapshot.h"
#include "screens/shell/main_menu_model.h"

class QPainter;

namespace brunvel {

struct PaneDrawSettings {
  FitScreenStyleRecord style;
  std::array<bool, 3> plotFlags{true, true, true};  // observed, calculated, residuals
  int plotMode = 0;                                  // PlotModeChoose
  int firstRun = 0;                                  // 0-based run of pane 0
  int panes = 1;
  int selectedPane = 0;
  int xAxisStyle = 0;  // 1 ticks, 2 grid lines, other none
  int yAxisStyle = 0;
  PixelRect plotArea;
  QColor background = Qt::white;
  double scale = 1.0;  // display scale of the tick lengths
  // Kinetic calculator: which curves are shown, and the part of the plot a
  // companion window covers (empty when none), which the legend keeps clear of.
  std::array<uint8_t, kMaxSpecies> curveVisible{};
  PixelRect covered;
};

// The legend's bullet boxes of the kinetic plot; entry j belongs to curve j.
// The boxes of the axis labels drawn, pane after pane.
struct PaneDrawResult {
  std::vector<QRect> legendBoxes;
  std::vector<QRect> axisLabels;
};

// Draws every pane on screen in the chosen mode.
PaneDrawResult PlotPanesDraw(QPainter& painter, const PaneDrawSettings& settings, const FitPlotSnapshot& plots);

// "<wavelength> nm" at the top right of every pane whose run is a
// multi-wavelength run with a chosen wavelength.
void WavelengthLabelsDraw(QPainter& painter, const PaneDrawSettings& settings, const FitPlotSnapshot& plots);

}  // namespace brunvel
