// The wavelength panel as a companion of its owner window: made on first
// use, placed beside the owner, rebuilt and shown or hidden.
#include <QScreen>

#include "screens/preprocessor/companion_placement.h"
#include "ui/controls/wavelength_plot_select_dlg.h"

namespace brunvel {

QPoint CWavelengthPlotSelectDlg::PlaceBeside(const QWidget& owner, QSize panel) {
  const QRect frame = owner.frameGeometry();
  const QScreen* display = owner.screen();
  const QRect all = display != nullptr ? display->virtualGeometry() : frame;
  const CompanionPlace place = brunvel::PlaceBeside({all.left(), all.top(), all.right() + 1, all.bottom() + 1},
                                                    {frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1},
                                                    owner.isMaximized(), panel.width(), panel.height());
  return {place.x, place.y};
}

void CWavelengthPlotSelectDlg::Attach(CWavelengthPlotSelectDlg*& panel, QWidget* owner, CellScanData2* data,
                                      bool show, std::vector<bool>* mask, const QWidget* beside) {
  const QWidget& placement = beside != nullptr ? *beside : *owner;
  if (panel != nullptr) {
    panel->run = data;
    panel->wavelengthMask = mask;
    if (!show) {
      panel->hide();
      return;
    }
    // Placed with the size it had before the rebuild, then sized anew.
    const QPoint corner = PlaceBeside(placement, panel->frameGeometry().size());
    panel->WavelengthGridLayout();
    panel->WavelengthGridDraw();
    panel->move(corner);
    panel->setFocus();
    panel->show();
    return;
  }
  if (!show) return;
  panel = new CWavelengthPlotSelectDlg(owner);
  panel->ownerWindow = owner;
  panel->run = data;
  panel->wavelengthMask = mask;
  panel->OnInitDialog();  // builds the buttons and sizes the panel
  panel->move(PlaceBeside(placement, panel->frameGeometry().size()));
  panel->show();
}

}  // namespace brunvel
