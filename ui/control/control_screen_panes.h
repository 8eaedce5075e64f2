// The control screen's middle, in two panes one above the other: the model's
// molecular parameters, reactions and the fit's settings above, the page of
// the work (the data rows of a fit, a simulation's conditions, a calculator's
// mixture) below, with a bar between them that the user drags (drawn as a
// grip, so that it shows as one). Where the window is tall enough both show
// whole and the page takes the height left over; on a small
// screen (a 1366x768 laptop, 1920x1080 at twice the scale) they share the
// height and each scrolls its own part, so that the model and control-file
// row above them, the first data rows and the buttons below are in sight
// together.
#pragma once

#include <QSplitter>

#include "ui/framework/focus_scroll_area.h"

namespace brunvel {

// One pane: asks for room to show its part whole and scrolls what the window
// cannot give; Tab moves it only to a field out of view.
class ControlScreenPane : public FocusScrollArea {
 public:
  ControlScreenPane(QWidget* part, QWidget* parent);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

class ControlScreenPanes : public QSplitter {
 public:
  // parameters: the part above; page: the part below.
  ControlScreenPanes(QWidget* parameters, QWidget* page, QWidget* parent);

  // Shares the panes' height: the parameters as much as they need, the page
  // the rest; where that leaves the page less than three fifths and it needs
  // more, it takes up to three fifths and the parameters scroll. Once the
  // user has dragged the bar, the parameters keep the height given them
  // there, on this screen and on the control screens opened after it
  // (a fit's CLOSE opens a new one), as far as the window lets them.
  void HeightShare();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  QSplitterHandle* createHandle() override;

 private:
  ControlScreenPane* parameters_ = nullptr;
  ControlScreenPane* page_ = nullptr;
};

}  // namespace brunvel
