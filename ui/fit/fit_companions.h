// The fit screen's companion windows (input/output list, Claverie progress,
// F-statistics list, residuals, plot appearance, wavelength dialogs) as their
// own screens provide them. An empty entry makes its command do nothing.
#pragma once

#include <QRect>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screens/fit/fit_progress_texts.h"
#include "screens/fit/fit_screen_frame.h"

class CPlotWindow;
class QTreeWidget;
class QWidget;

namespace brunvel {

struct FStatPlotTarget {
  CPlotWindow* plot = nullptr;
  QWidget* text = nullptr;
  int initialWidth = 0;
};

struct FitCompanionWindows {
  // Set up for a new fit screen.
  std::function<void()> windowsCreate;
  // Hidden (and the wavelength dialogs deleted) when the fit screen closes.
  std::function<void()> windowsClose;
  // Lists the fit's output files under the marker line of the fit input
  // window's list, before command 32787 shows the window.
  std::function<void(QTreeWidget& list, const std::vector<FitOutputFile>& files)> outputFilesListWrite;
  std::function<void()> claverieToggle;        // command 32788
  // The Claverie window's boxes and bars, at each tick of the fit screen's timer.
  std::function<void(const FitProgressTexts&)> claverieProgressShow;
  // A row of the Claverie window's list for a run simulated.
  std::function<void(const std::array<std::string, 7>&)> claverieStepAppend;
  std::function<void()> fstatListToggle;       // command 32789
  // Rebuilds the F-statistics list from the status table's rows of cells;
  // called at every status update.
  std::function<void(const std::vector<std::vector<std::string>>& rows)> fstatListRebuild;
  std::function<void()> residualsToggle;       // command 32790
  // Hands the frame's residual map (null: none) to the residuals window,
  // which redraws when visible; called by a paint with plots whenever the
  // window does not hold the current map.
  std::function<void(const std::shared_ptr<const ResidualsSnapshot>& map)> residualsDataSet;
  std::function<void()> plotAppearanceToggle;  // command 32794
  // The shown plot-appearance window's frame in screen coordinates (an empty
  // rectangle while it is hidden): the kinetic legend keeps clear of it.
  std::function<QRect()> plotAppearanceFrame;
  // The plot-appearance window's two scaling captions for the plot mode, at each paint with plots.
  std::function<void(const std::string& xCaption, const std::string& yCaption)> scalingTextsSet;
  // Shows the F-statistics plot window (the core asks for it from the fit thread).
  std::function<void()> fstatPlotShow;
  // The F-statistics plot window's plot, its text control and its initial
  // width, which FStatPlotRedraw draws into; none while it does not exist.
  std::function<FStatPlotTarget()> fstatPlotTarget;
};

// The program's companions; filled by their screens at start-up.
FitCompanionWindows& TheFitCompanionWindows();

}  // namespace brunvel
