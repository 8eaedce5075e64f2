// The window-fit tests' common checks.
#include "tests/support/gui/window_fit_checks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include "tests/support/gui/window_test_kit.h"
#include "ui/framework/window_fit.h"

namespace brunvel::testing {

// Compares what a window shows with the room it has: its frame and buttons with the free screen
// area, texts with their field or column, buttons with the other windows of the same owner. The
// finders of cut texts and covered buttons return one message for each find and leave the verdict
// to the caller, while ExpectFits serves the waiting events and reports failures itself.
// LateFrames replaces the frame report for its lifetime; its event filter and that report work
// together through two marks kept as properties on the windows.
std::string RectText(const QRect& rect) {
  return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + std::to_string(rect.width()) + "x" +
         std::to_string(rect.height());
}

std::vector<QAbstractButton*> EndButtons(QWidget& window, const std::vector<int>& others) {
  std::vector<QAbstractButton*> buttons;
  const auto add = [&](QAbstractButton* button) {
    // isVisibleTo asks whether the button would show if the window did, so a window not yet on
    // show can be asked too.
    if (button != nullptr && button->isVisibleTo(&window)) buttons.push_back(button);
  };
  for (QPushButton* button : window.findChildren<QPushButton*>()) {
    if (button->objectName() == "1" || button->objectName() == "2") add(button);
  }
  for (QDialogButtonBox* box : window.findChildren<QDialogButtonBox*>()) {
    for (QAbstractButton* button : box->buttons()) add(button);
  }
  // An identifier the window does not have gives null, which add drops.
  for (int id : others) add(window.findChild<QAbstractButton*>(QString::number(id)));
  return buttons;
}

std::vector<std::string> FieldsWithTextCut(const QWidget& window) {
  std::vector<std::string> found;
  for (const QLineEdit* field : window.findChildren<QLineEdit*>()) {
    // In the other echo modes the field does not simply show its text, so the text's width would
    // say nothing.
    if (!field->isVisible() || field->text().isEmpty() || field->echoMode() != QLineEdit::Normal) continue;
    // The text runs between the frame and a margin of two pixels on each side.
    const int frame = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field) : 0;
    const QMargins margins = field->textMargins();
    // With contents 100 pixels wide, a frame of 2 and no text margins, the room is 100 - 4 - 4 =
    // 92 pixels.
    const int room = field->contentsRect().width() - 2 * frame - 4 - margins.left() - margins.right();
    if (field->fontMetrics().horizontalAdvance(field->text()) > room)
      found.push_back("\"" + field->text().toStdString() + "\" in field " + field->objectName().toStdString() + " (" +
                      std::to_string(room) + " pixels)");
  }
  return found;
}

std::vector<std::string> ListTextsCut(const QWidget& window) {
  std::vector<std::string> found;
  for (const QAbstractItemView* list : window.findChildren<QAbstractItemView*>()) {
    const auto* tree = qobject_cast<const QTreeView*>(list);
    const auto* table = qobject_cast<const QTableView*>(list);
    // Only trees and tables have a header that gives column widths; other views are passed over.
    if (!list->isVisible() || (tree == nullptr && table == nullptr)) continue;
    const QHeaderView& heading = tree != nullptr ? *tree->header() : *table->horizontalHeader();
    const QAbstractItemModel& model = *list->model();
    for (int column = 0; column < model.columnCount(); ++column) {
      if (heading.isSectionHidden(column)) continue;
      const int width = heading.sectionSize(column);
      const std::string where = " in column " + std::to_string(column) + " of " + list->objectName().toStdString() +
                                " (" + std::to_string(width) + " pixels)";
      // A hidden heading has no caption to cut, but the cells of its column are still measured.
      if (heading.isVisible() && heading.sectionSizeHint(column) > width)
        found.push_back("heading \"" + model.headerData(column, Qt::Horizontal).toString().toStdString() + "\"" + where);
      // These are the top-level rows; the children of a tree's rows are not visited.
      for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex cell = model.index(row, column);
        // The size hint comes from the cell's delegate, so it takes in margins and an icon as well
        // as the text.
        if (list->sizeHintForIndex(cell).width() > width)
          found.push_back("\"" + cell.data().toString().toStdString() + "\"" + where);
      }
    }
  }
  return found;
}

std::vector<std::string> ButtonsUnderOwnersCompanions(const QWidget& window,
                                                      const std::vector<QAbstractButton*>& buttons) {
  std::vector<std::string> found;
  // A window without a parent has no owner, and so no companions.
  if (window.parentWidget() == nullptr) return found;
  for (const QWidget* other : window.parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // The owner's plain controls are its direct children too; isWindow leaves them out.
    if (other == &window || !other->isWindow() || !other->isVisible()) continue;
    for (const QAbstractButton* button : buttons) {
      // The button's own position is relative to its parent, while frameGeometry of a window is on
      // the screen, so the button is mapped before the two are compared.
      const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
      // Any overlap counts, whichever of the two windows is on top.
      if (other->frameGeometry().intersects(onScreen))
        found.push_back("\"" + button->text().replace('\n', ' ').toStdString() + "\" under " +
                        other->metaObject()->className() + " \"" + other->windowTitle().toStdString() + "\" at " +
                        RectText(other->frameGeometry()));
    }
  }
  return found;
}

void ExpectFits(QWidget& window, const std::string& name, const std::vector<QAbstractButton*>& buttons) {
  // Layout and resize events still waiting would change the geometry after it was measured.
  Settle();
  const QRect area = window.screen()->availableGeometry();
  EXPECT_TRUE(area.contains(window.frameGeometry()))
      << name << ": frame " << RectText(window.frameGeometry()) << " on the area " << RectText(area);
  for (QAbstractButton* button : buttons) {
    const std::string caption = button->text().replace('\n', ' ').toStdString();
    // The visible region leaves out what the parents clip, so a button scrolled half out of sight
    // has a smaller bounding rectangle than its own.
    EXPECT_EQ(button->visibleRegion().boundingRect(), button->rect()) << name << ": \"" << caption << "\" is cut";
    const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
    EXPECT_TRUE(area.contains(onScreen)) << name << ": \"" << caption << "\" at " << RectText(onScreen);
  }
  for (const std::string& sideways : SidewaysScrolling(window)) ADD_FAILURE() << name << ": " << sideways;
  for (const std::string& tab : TabsNotNamedWhole(window)) ADD_FAILURE() << name << ": tab " << tab;
  Screenshot(window, "window_fit_" + ScreenName() + "_" + name);
}

namespace {

// The first marks windows on show before LateFrames began, the second those that have been given
// their frame. A window with neither is still waiting for one.
constexpr char kEarlier[] = "lateFramesShownEarlier";
constexpr char kDecorated[] = "lateFramesDecorated";

// Decorates each window shown once the events waiting then are served.
class Decorator : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Installed on the application, the filter sees the events of all its widgets; it returns false
  // throughout, so that none is held back.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ShowToParent || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    // Controls inside a window get this event too. A window already marked is left as it is, so
    // showing it again does not decorate it twice.
    if (!window->isWindow() || window->property(kEarlier).toBool() || window->property(kDecorated).toBool())
      return false;
    // The zero timer leaves the window without a frame until the waiting events are served. The
    // window may be deleted meanwhile, which the QPointer shows as null, and the timer's call is
    // dropped if the decorator goes first.
    QTimer::singleShot(0, this, [guarded = QPointer<QWidget>(window)] {
      if (guarded == nullptr) return;
      // Marked before the event is sent, so that code asking for the frame while handling the move
      // gets the new one.
      guarded->setProperty(kDecorated, true);
      // The old and new positions are equal: the window is told of a move but stays where it is.
      QMoveEvent moved(guarded->pos(), guarded->pos());
      QCoreApplication::sendEvent(guarded, &moved);
    });
    return false;
  }
};

}  // namespace

LateFrames::LateFrames(const QMargins& frame) : decorator_(std::make_unique<Decorator>()) {
  // Marked before the filter is installed, so that these windows keep the platform's own frames.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible()) window->setProperty(kEarlier, true);
  // A decorated window reports the frame given, one shown since but still waiting reports none,
  // and an earlier one reports its native window's margins, or none if it has no native window.
  WindowFrameReportSet([frame](const QWidget& window) {
    if (window.property(kDecorated).toBool()) return frame;
    if (!window.property(kEarlier).toBool()) return QMargins();
    return window.windowHandle() != nullptr ? window.windowHandle()->frameMargins() : QMargins();
  });
  qApp->installEventFilter(decorator_.get());
}

LateFrames::~LateFrames() {
  // Removed first, so that no window shown from here on is given a mark.
  qApp->removeEventFilter(decorator_.get());
  WindowFrameReportSet({});
  for (QWidget* window : QApplication::topLevelWidgets()) {
    // Setting an invalid QVariant removes a dynamic property, so a later LateFrames starts without
    // old marks. Hidden windows are cleared too, since one may have been marked and then hidden.
    window->setProperty(kEarlier, QVariant());
    window->setProperty(kDecorated, QVariant());
  }
}

}  // namespace brunvel::testing
