#include "ui/framework/enter_on_display_box.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace brunvel {

namespace {

// A read-only text pane may still hold links the keyboard follows with Enter.
bool PaneShowsOnly(Qt::TextInteractionFlags flags) {
  return !(flags & (Qt::TextEditable | Qt::LinksAccessibleByKeyboard));
}

// A grid used as a display selects nothing; its current cell neither takes
// typing nor shows a check box the user ticks.
bool DisplayCellCurrent(const QAbstractItemView& view) {
  if (view.selectionMode() != QAbstractItemView::NoSelection) return false;
  const QModelIndex cell = view.currentIndex();
  const Qt::ItemFlags flags = cell.flags();
  const bool typed = (flags & Qt::ItemIsEditable) && view.editTriggers() != QAbstractItemView::NoEditTriggers;
  const bool ticked = (flags & Qt::ItemIsUserCheckable) && cell.data(Qt::CheckStateRole).isValid();
  return !typed && !ticked;
}

class EnterOnDisplayBoxFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    // Only where the key is first delivered, the focus widget of its window:
    // on its way up to the window the widget's parents see it too.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget != widget->window()->focusWidget() || !ShowsTextOnly(*widget)) return false;
    event->accept();
    return true;
  }
};

}  // namespace

bool ShowsTextOnly(const QWidget& widget) {
  if (const auto* line = qobject_cast<const QLineEdit*>(&widget)) return line->isReadOnly();
  if (const auto* text = qobject_cast<const QTextEdit*>(&widget)) return PaneShowsOnly(text->textInteractionFlags());
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&widget))
    return PaneShowsOnly(plain->textInteractionFlags());
  if (const auto* view = qobject_cast<const QAbstractItemView*>(&widget)) return DisplayCellCurrent(*view);
  return false;
}

void EnterOnDisplayBoxInstall() {
  // Owned by the application object: installed again for a new one.
  static QPointer<EnterOnDisplayBoxFilter> filter;
  if (filter != nullptr) return;
  filter = new EnterOnDisplayBoxFilter(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace brunvel
