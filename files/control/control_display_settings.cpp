// The control data's display settings from a fit-screen style.
#include "files/control/control_display_settings.h"

namespace brunvel {

// Builds the control data's display settings from a fit-screen style by plain copying. Single
// fields of the style are gathered into arrays whose meaning lies in their order alone, so the
// order in these lists must match the one described at ControlDisplaySettings.
ControlDisplaySettings ControlDisplayFromStyle(const FitScreenStyleRecord& s) {
  ControlDisplaySettings d;
  d.maxRunsToPlot = s.maxRunsToPlot;
  d.maximizeFitWindow = s.maximizeFitWindow;
  d.labelPlots = s.labelPlots;
  d.gridTypeX = s.gridTypeX;
  d.gridTypeY = s.gridTypeY;
  d.plotColors = {s.obsColor, s.calc0Color, s.calc1Color, s.resColor, s.eqCalcColor, s.axisColor, s.ticksColor};
  d.labelColors = {s.descrColor,        s.descrBkgndColor, s.cellNumColor,
                   s.cellNumBkgndColor, s.fitStatColor,    s.fitStatBkgndColor};
  d.pointSize = {s.fitExpScreenPointSize, s.fitExpPrintPointSize, s.fitResidScreenPointSize, s.fitResidPrintPointSize};
  d.calcCurveWidth = {s.calc0Width, s.calc1Width};
  d.paramFmt = s.paramFmt;
  d.labelPositions = {s.descrPos, s.cellNumPos, s.fitStatPos};
  return d;
}

}  // namespace brunvel
