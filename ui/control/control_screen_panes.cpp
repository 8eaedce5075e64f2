// The control screen's two panes and the share of the height between them.
#include "ui/control/control_screen_panes.h"

#include <QEvent>
#include <QPainter>
#include <QSplitterHandle>

#include <algorithm>

#include "screens/control/control_screen_layout.h"

namespace brunvel {

namespace {

// The least height of a pane: a few rows of boxes.
constexpr int kLeastRows = 3;
constexpr int kHandleHeight = 10;

// The height the user last gave the parameters by dragging the bar; 0 until
// then. Interface thread only.
int userParametersHeight = 0;

// The bar between the panes, drawn as a grip: a groove across with a row of
// dots in its middle, as a handle that can be dragged.
class PanesHandle : public QSplitterHandle {
 public:
  PanesHandle(Qt::Orientation orientation, QSplitter* parent) : QSplitterHandle(orientation, parent) {
    setToolTip(QStringLiteral("Drag to share the height between the parameters and the page below"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect area = rect();
    const int middle = area.center().y();
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(area.left() + 2, middle - 2, area.right() - 2, middle - 2);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(area.left() + 2, middle + 2, area.right() - 2, middle + 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Dark));
    for (int k = -3; k <= 3; ++k) painter.drawEllipse(QPoint(area.center().x() + 8 * k, middle), 2, 2);
  }
};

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
  setHandleWidth(kHandleHeight);
  connect(this, &QSplitter::splitterMoved, this, [this] { userParametersHeight = sizes().value(0); });
}

QSplitterHandle* ControlScreenPanes::createHandle() { return new PanesHandle(orientation(), this); }

void ControlScreenPanes::HeightShare() {
  const QList<int> now = sizes();
  const int total = now.value(0) + now.value(1);
  if (total <= 0) return;
  if (userParametersHeight > 0) {
    const int least = parameters_->minimumSizeHint().height();
    const int parameters = std::clamp(userParametersHeight, least, std::max(least, total - page_->minimumSizeHint().height()));
    setSizes({parameters, total - parameters});
    return;
  }
  const PaneHeights heights = PaneHeightsShare(total, parameters_->sizeHint().height(), page_->sizeHint().height());
  setSizes({heights.parameters, heights.page});
}

void ControlScreenPanes::resizeEvent(QResizeEvent* event) {
  QSplitter::resizeEvent(event);
  HeightShare();
}

}  // namespace brunvel
