// Tab in a scroll area that moves the view only for a field out of it.
#include "ui/framework/focus_scroll_area.h"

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

bool FocusScrollArea::focusNextPrevChild(bool next) {
  if (!QWidget::focusNextPrevChild(next)) return false;
  QWidget* field = focusWidget();
  if (field != nullptr && widget() != nullptr && widget()->isAncestorOf(field)) {
    // The whole field, not only the text cursor that Qt's ensureWidgetVisible
    // brings into view in a text box.
    const QRect shown(field->mapTo(viewport(), QPoint(0, 0)), field->size());
    SpanIntoView(*verticalScrollBar(), shown.top(), shown.bottom() + 1, viewport()->height());
    SpanIntoView(*horizontalScrollBar(), shown.left(), shown.right() + 1, viewport()->width());
  }
  return true;
}

}  // namespace brunvel
