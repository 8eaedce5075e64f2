// Draws the fit screen's plot panes from the core's run data and calculated
// curves with any QPainter (screen, printer, image): observed and residual
// markers and the calculated curves of each run's plotted scans, with ticks
// or grid lines as the style's axis types ask (labels on the left and bottom edges).
#pragma once

#include <QColor>

#include <array>

#include "core/data/records/fit_screen_style.h"
#include "util/main_menu_model.h"

class QPainter;

namespace brunvel {

struct PaneDrawSettings {
  FitScreenStyleRecord style;
  std::array<bool, 3> plotFlags{true, true, true};  // observed, calculated, residuals
  int plotMode = 0;                                  // PlotModeChoose
  int firstRun = 0;                                  // 0-based run of pane 0
  int panes = 1;
  PixelRect plotArea;
  QColor background = Qt::white;
  double scale = 1.0;  // display scale of the tick lengths
};

// The panes of modes 0, 1 and 2 (fits and simulations); the calculator modes
// draw nothing here.
void PlotPanesDraw(QPainter& painter, const PaneDrawSettings& settings);

}  // namespace brunvel
