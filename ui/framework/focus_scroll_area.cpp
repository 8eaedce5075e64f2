// Tab in a scroll area that moves the view only for a field out of it.
#include "ui/framework/focus_scroll_area.h"

#include <QApplication>
#include <QFocusEvent>
#include <QScrollBar>

namespace brunvel {

namespace {

// Moves the bar so that the span [start, end) of the view's coordinates lies
// in the view's length: just far enough, or to its start when it is longer.
void SpanIntoView(QScrollBar& bar, int start, int end, int length) {
  if (start < 0 || end - start > length)
    bar.setValue(bar.value() + start);
  else if (end > length)
    bar.setValue(bar.value() + end - length);
}

}  // namespace

FocusScrollArea::FocusScrollArea(QWidget* parent) : QScrollArea(parent) {
  // The focus may come from a control outside the area, whose Tab never
  // passes through the area: its fields' arrival is watched instead.
  qApp->installEventFilter(this);
}

bool FocusScrollArea::focusNextPrevChild(bool next) {
  // Past Qt's scroll area, whose own bringing into view keeps its margin.
  return QWidget::focusNextPrevChild(next);
}

bool FocusScrollArea::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    auto* field = static_cast<QWidget*>(watched);
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && widget() != nullptr &&
        widget()->isAncestorOf(field)) {
      // The whole field, not only the text cursor that Qt's ensureWidgetVisible
      // brings into view in a text box.
      const QRect shown(field->mapTo(viewport(), QPoint(0, 0)), field->size());
      SpanIntoView(*verticalScrollBar(), shown.top(), shown.bottom() + 1, viewport()->height());
      SpanIntoView(*horizontalScrollBar(), shown.left(), shown.right() + 1, viewport()->width());
    }
  }
  return QScrollArea::eventFilter(watched, event);
}

}  // namespace brunvel
