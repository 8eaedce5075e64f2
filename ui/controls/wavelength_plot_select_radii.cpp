// The panel as the chooser of radial points: its choices, its showing beside
// a host window, and the choices carried over to a changed radial grid.
#include <algorithm>

#include "ui/controls/wavelength_plot_select_dlg.h"

namespace brunvel {

// Shows a list of radial points with a compute and a plot flag per point, and keeps one panel
// behind the caller's pointer. Setup translates the choices of an old grid to a new one and passes
// them on to PanelShow, which creates the panel on first use and refills it later. In both cases
// ChoicesSet runs before the layout step, because the layout works on the stored points and flags.
void CWavelengthPlotSelectDlg::ChoicesSet(std::span<const double> radii, const RadiusFlags& compute,
                                          std::span<const uint8_t> plot) {
  // Points beyond kMaxGridRadii are dropped, which keeps the index within the fixed-size arrays.
  radiusCount = static_cast<int32_t>(std::min<size_t>(radii.size(), kMaxGridRadii));
  threeState = true;
  computeFlags.reset();
  plotFlags.fill(0);
  for (size_t i = 0; i < static_cast<size_t>(radiusCount); ++i) {
    this->radii[i] = radii[i];
    computeFlags[i] = compute[i];
    // The plot list may be shorter than the radii; points past its end start unplotted.
    plotFlags[i] = i < plot.size() ? plot[i] : 0;
  }
  // Computed green, plotted blue, and their light forms.
  stateColours = {0x00FF00, 0xFF0000, 0xC0FFC0, 0xFF9D9D};
  instructionText1 =
      " The number of intersections is determined by settings for 'From', 'to', and 'increment of'. Choose default "
      "computation set (green) and default plot set (blue). ";
  instructionText2 =
      " LEFT click or drag toggles plot, if computation is enabled. RIGHT click or drag toggles the computation. ";
}

// Hiding with a null pointer creates nothing. The position applies at creation alone, so a panel
// the user has moved stays where it is when refilled.
void CWavelengthPlotSelectDlg::PanelShow(CWavelengthPlotSelectDlg*& panel, QWidget* host, QPoint position, bool show,
                                         std::span<const double> radii, const RadiusFlags& compute,
                                         std::span<const uint8_t> plot) {
  if (panel != nullptr) {
    if (!show) {
      panel->hide();
      return;
    }
    panel->ChoicesSet(radii, compute, plot);
    panel->WavelengthGridLayout();
    panel->WavelengthGridDraw();
    panel->setFocus();
    panel->show();
    // A click on the owner since may have put it over the panel.
    panel->raise();
    return;
  }
  if (!show) return;
  panel = new CWavelengthPlotSelectDlg(host);
  panel->setObjectName(QString::number(kTemplate));
  panel->ownerWindow = host;
  panel->ChoicesSet(radii, compute, plot);
  panel->OnInitDialog();
  panel->setWindowTitle("Radial points for Wide Distribution Analysis (WDA)");
  panel->move(position);
  panel->show();
}

void CWavelengthPlotSelectDlg::Setup(CWavelengthPlotSelectDlg*& panel, const RadialChoices& old, QWidget* host,
                                     QPoint position, const RadialGrid& oldGrid, const RadialGrid& newGrid) {
  const RadialChoices carried = RadialChoicesCarry(oldGrid, old, newGrid);
  const RadialPointList points = RadialPointsOf(newGrid);
  RadiusFlags compute;
  std::array<uint8_t, kMaxGridRadii> plot{};
  // Carried lists shorter than the new grid leave the remaining points off.
  for (size_t i = 0; i < points.radii.size() && i < kMaxGridRadii; ++i) {
    compute[i] = i < carried.compute.size() && carried.compute[i];
    plot[i] = i < carried.plot.size() && carried.plot[i] ? 1 : 0;
  }
  PanelShow(panel, host, position, true, points.radii, compute, plot);
}

}  // namespace brunvel
