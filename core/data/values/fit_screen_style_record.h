// The fit screen's display settings: the preferences from maxRunsToPlot to
// fitStatPos as one record. The preference set derives from it; the main
// window holds a copy, and the core keeps the copy the fit driver reads
// (core/data/records/fit_screen_style.h). Never stored in a file as it stands.
#pragma once

#include <cstdint>

namespace brunvel {

struct FitScreenStyleRecord {
  int32_t maxRunsToPlot = 12;  // panes on one screen, 1..12
  bool maximizeFitWindow = false;
  bool labelPlots = false;         // pane label: run description
  bool showCellNumPlots = false;   // pane label: run number
  bool showCellStatPlots = false;  // pane label: fit statistic
  int32_t gridTypeX = 0;           // 1 ticks, 2 grid lines, other none
  int32_t gridTypeY = 0;
  // Colours, 0x00BBGGRR.
  int32_t obsColor = 0;
  int32_t calc0Color = 0;
  int32_t calc1Color = 0;
  int32_t resColor = 0;
  int32_t eqCalcColor = 0;
  int32_t axisColor = 0;
  int32_t ticksColor = 0;
  int32_t descrColor = 0;
  int32_t descrBkgndColor = 0;
  int32_t cellNumColor = 0;
  int32_t cellNumBkgndColor = 0;
  int32_t fitStatColor = 0;
  int32_t fitStatBkgndColor = 0;
  // Marker diameters in pixels; above 0 filled with the series colour.
  int32_t fitExpScreenPointSize = 0;
  int32_t fitExpPrintPointSize = 0;
  int32_t fitResidScreenPointSize = 0;
  int32_t fitResidPrintPointSize = 0;
  int32_t calc0Width = 0;
  int32_t calc1Width = 0;
  char paramFmt[12] = "%15.8E";  // format of the n-mer values in the parameter list
  int32_t descrPos = 0;
  int32_t cellNumPos = 0;
  int32_t fitStatPos = 0;
};

}  // namespace brunvel
