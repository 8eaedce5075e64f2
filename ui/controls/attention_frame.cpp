#include "ui/controls/attention_frame.h"

#include <QEvent>
#include <QPainter>
#include <QPen>

namespace brunvel {

namespace {

constexpr int kPen = 3;
const QColor kAttentionRed(255, 85, 85);
// The frame's distance from the controls' edges: left, top, right, bottom.
const QMargins kClearance(6, 4, 4, 3);

}  // namespace

AttentionFrame::AttentionFrame(QWidget* parent) : QWidget(parent) {
  setObjectName("attentionFrame");
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  hide();
}

void AttentionFrame::Mark(const std::vector<QWidget*>& controls) {
  for (const QPointer<QWidget>& control : controls_)
    if (control != nullptr) control->removeEventFilter(this);
  controls_.assign(controls.begin(), controls.end());
  for (QWidget* control : controls) control->installEventFilter(this);
  Place();
}

QWidget* AttentionFrame::Owner() const {
  return controls_.empty() || controls_.front() == nullptr ? nullptr : controls_.front()->parentWidget();
}

QRect AttentionFrame::Framed() const {
  QWidget* owner = Owner();
  QRect framed;
  if (owner == nullptr) return framed;
  for (const QPointer<QWidget>& control : controls_)
    if (control != nullptr && owner->isAncestorOf(control))
      framed = framed.united(QRect(control->mapTo(owner, QPoint(0, 0)), control->size()));
  return framed.isNull() ? framed : framed.marginsAdded(kClearance);
}

void AttentionFrame::Place() {
  QWidget* owner = Owner();
  if (owner == nullptr) {
    hide();
    return;
  }
  // The controls may move into another parent (a scroll area's content).
  if (parentWidget() != owner) setParent(owner);
  const int half = (kPen + 1) / 2;
  setGeometry(Framed().adjusted(-half, -half, half, half));
  raise();
  show();
  update();
}

bool AttentionFrame::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ParentChange:
      Place();
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void AttentionFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QPen(kAttentionRed, kPen));
  const int half = (kPen + 1) / 2;
  painter.drawRect(rect().adjusted(half, half, -half, -half));
}

}  // namespace brunvel
