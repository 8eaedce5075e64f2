// The control screen's two panes and the share of the height between them.
#include "ui/control/control_screen_panes.h"

#include <QEvent>

#include <algorithm>

#include "screens/control/control_screen_layout.h"

namespace brunvel {

namespace {

// The least height of a pane: a few rows of boxes.
constexpr int kLeastRows = 3;

}  // namespace

ControlScreenPane::ControlScreenPane(QWidget* part, QWidget* parent) : FocusScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setWidget(part);
  // A part whose controls change (a page shown, rows added) asks anew.
  part->installEventFilter(this);
}

QSize ControlScreenPane::sizeHint() const {
  return widget()->sizeHint().expandedTo(widget()->minimumSizeHint());
}

QSize ControlScreenPane::minimumSizeHint() const {
  const int rows = kLeastRows * (fontMetrics().height() + 8);
  return QSize(QScrollArea::minimumSizeHint().width(), std::min(rows, sizeHint().height()));
}

bool ControlScreenPane::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
  return FocusScrollArea::eventFilter(watched, event);
}

ControlScreenPanes::ControlScreenPanes(QWidget* parameters, QWidget* page, QWidget* parent)
    : QSplitter(Qt::Vertical, parent) {
  setObjectName("controlScreenPanes");
  setChildrenCollapsible(false);
  parameters_ = new ControlScreenPane(parameters, this);
  parameters_->setObjectName("parametersPane");
  page_ = new ControlScreenPane(page, this);
  page_->setObjectName("pagePane");
  addWidget(parameters_);
  addWidget(page_);
  setStretchFactor(0, 0);
  setStretchFactor(1, 1);
  connect(this, &QSplitter::splitterMoved, this, [this] { movedByUser_ = true; });
}

void ControlScreenPanes::HeightShare() {
  const QList<int> now = sizes();
  const int total = now.value(0) + now.value(1);
  if (total <= 0) return;
  const PaneHeights heights = PaneHeightsShare(total, parameters_->sizeHint().height(), page_->sizeHint().height());
  setSizes({heights.parameters, heights.page});
}

void ControlScreenPanes::resizeEvent(QResizeEvent* event) {
  QSplitter::resizeEvent(event);
  if (!movedByUser_) HeightShare();
}

}  // namespace brunvel
