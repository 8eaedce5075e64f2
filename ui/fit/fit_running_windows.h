// Gives the fit screen its running-fit windows: the Claverie simulation
// window, the F-statistics list and plot windows and the plot-appearance
// window, made at the first fit screen set-up and reached through the fit
// screen's companion table.
#pragma once

namespace brunvel {

class CFitClavsimWindow;
class CFitFStatWindow;
class CFitFStatPlotWindow;
class CFitGridWindow;

void InstallRunningFitWindows();

// The windows as made so far (null before the first set-up).
CFitClavsimWindow* RunningClaverieWindow();
CFitFStatWindow* RunningFStatWindow();
CFitFStatPlotWindow* RunningFStatPlotWindow();
CFitGridWindow* RunningGridWindow();

}  // namespace brunvel
