// What the fit screen's panes, its frames and the plot appearance window draw
// of the core's plot records, copied at one post of the fit by the thread
// that writes them into the screen's frame (fit_screen_frame): each run's
// plotted series (radii, observed and calculated values, ranges), its range,
// labels and wavelengths, the equilibrium calculator's n-mer tables, the
// kinetic calculator's time course with its legend and curve styles. The
// curves are copied only while the core says they are ready and no replot of
// a wavelength is under way, as the panes draw them only then.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/values/core_capacities.h"
#include "screens/control/plot_appearance.h"
#include "screens/fit/fit_pane_scales.h"

namespace brunvel {

// One plotted scan of a pane: its points from the first fitted to the last
// drawn, the observed values (0 in a simulation) and the calculated curve.
struct FitPaneSeries {
  int slot = 0;  // the first (0) or second (1) plotted scan
  std::vector<double> radii;
  std::vector<float> observed;
  std::vector<float> calculated;
  PaneSeriesRange range;  // of the calculated curve
};

enum class FitPaneContent {
  Nothing,           // the run has nothing to draw
  WavelengthWanted,  // a multi-wavelength run whose wavelength is not chosen yet
  Curves,
};

struct FitRunPlot {
  FitPaneContent content = FitPaneContent::Nothing;
  float xMin = 0.0f, xMax = 0.0f;
  std::vector<FitPaneSeries> series;  // the plotted scans with points, in order
  // The equilibrium calculator: its n-mer table and the cumulative one.
  std::vector<float> nmers, cumulative;
  std::array<PaneSeriesRange, 2> nmerRanges{};
  PlotScalingRecord scaling;  // as the core scaled the run
  std::string descriptionLabel;
  bool multiWavelength = false;
  int32_t plottedWavelength = -1;     // column, -1 none chosen
  std::vector<uint16_t> wavelengths;  // the run's columns, 0.1 nm
  double fitStatistic = NO_VALUE;
};

struct FitKineticLegend {
  std::u16string text;  // a line break makes it a block of text
  int32_t textColour = 0;
  int32_t backColour = 0;
  int32_t alignment = 0;
  int32_t x = 0, y = 0;
  int32_t identifier = -1;  // the curve, when in range
  int32_t sampleOffset = 0;
  int32_t penStyle = -1;  // -1 no line sample
  int32_t colour = 0;
  int32_t sampleLength = 0;
};

struct FitKineticCurveStyle {
  int32_t colour = 0, penStyle = 0, width = 1;
};

// The kinetic calculator's time course: `points` times and, species after
// species, `points` concentrations each; empty when the core gave none.
struct FitKineticCourse {
  bool exported = false;  // the calculator's export entry is installed
  int32_t points = 0;
  int32_t species = 0;
  std::vector<double> times, values;
  std::vector<FitKineticLegend> legends;
  std::vector<FitKineticCurveStyle> styles;  // of each curve drawn
};

struct FitPlotSnapshot {
  int plotMode = 0;  // PlotModeChoose
  bool plotsReady = false;
  bool replotBusy = false;  // a wavelength's residuals are being recomputed
  bool equilibriumFit = false;
  int32_t runCount = 0;  // the fit's runs as the core counts them
  std::vector<FitRunPlot> runs = std::vector<FitRunPlot>(kMaxRuns);  // by run, 0-based
  FitKineticCourse kinetic;      // in the kinetic calculator
};

// The core's plot records as they stand; `kinetic`: a kinetic calculator run.
FitPlotSnapshot FitPlotSnapshotRead(bool kinetic);

// The run tables, and with `curves` the curves of plot mode `plotMode`,
// whether or not the core says they are ready.
FitPlotSnapshot FitPlotSnapshotOfMode(int plotMode, bool curves = true);

}  // namespace brunvel
