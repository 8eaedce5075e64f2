// Copies the fit-plot preferences field by field.
#include "config/fit_screen_style_fill.h"

#include <cstring>

#include "config/preference_set.h"

namespace brunvel {

FitScreenStyleRecord FitScreenStyleFromPreferences(const PreferenceValues& p) {
  FitScreenStyleRecord s;
  s.maxRunsToPlot = p.maxRunsToPlot;
  s.maximizeFitWindow = p.maximizeFitWindow;
  s.labelPlots = p.labelPlots;
  s.showCellNumPlots = p.showCellNumPlots;
  s.showCellStatPlots = p.showCellStatPlots;
  s.gridTypeX = p.gridTypeX;
  s.gridTypeY = p.gridTypeY;
  s.obsColor = p.obsColor;
  s.calc0Color = p.calc0Color;
  s.calc1Color = p.calc1Color;
  s.resColor = p.resColor;
  s.eqCalcColor = p.eqCalcColor;
  s.axisColor = p.axisColor;
  s.ticksColor = p.ticksColor;
  s.descrColor = p.descrColor;
  s.descrBkgndColor = p.descrBkgndColor;
  s.cellNumColor = p.cellNumColor;
  s.cellNumBkgndColor = p.cellNumBkgndColor;
  s.fitStatColor = p.fitStatColor;
  s.fitStatBkgndColor = p.fitStatBkgndColor;
  s.fitExpScreenPointSize = p.fitExpScreenPointSize;
  s.fitExpPrintPointSize = p.fitExpPrintPointSize;
  s.fitResidScreenPointSize = p.fitResidScreenPointSize;
  s.fitResidPrintPointSize = p.fitResidPrintPointSize;
  s.calc0Width = p.calc0Width;
  s.calc1Width = p.calc1Width;
  static_assert(sizeof p.paramFmt <= sizeof s.paramFmt);
  std::memset(s.paramFmt, 0, sizeof s.paramFmt);
  std::memcpy(s.paramFmt, p.paramFmt, sizeof p.paramFmt);
  s.paramFmt[sizeof s.paramFmt - 1] = '\0';
  s.descrPos = p.descrPos;
  s.cellNumPos = p.cellNumPos;
  s.fitStatPos = p.fitStatPos;
  return s;
}

}  // namespace brunvel
