// Top-level windows fitted to the screen's available area: shrunk, scrolled
// where their controls cannot shrink, and moved so that the frame is on it.
#include "ui/framework/window_fit.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSizeGrip>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <utility>
#include <vector>

namespace brunvel {

namespace {

constexpr char kScrollName[] = "windowFitScroll";
constexpr char kRefitPending[] = "windowFitPending";
constexpr char kShrinkOnly[] = "windowFitShrinkOnly";

// Windows with a frame of their own that a user moves and sizes; menus, tool
// tips and balloons place themselves.
bool Fittable(const QWidget& widget) {
  if (!widget.isWindow()) return false;
  switch (widget.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
      break;
    default:
      return false;
  }
  return !(widget.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

QScreen* ScreenOf(const QWidget& window) {
  QScreen* screen = nullptr;
  if (window.testAttribute(Qt::WA_Moved)) screen = QGuiApplication::screenAt(window.geometry().center());
  if (screen == nullptr) screen = window.screen();
  return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

// The window's frame: as the window system reports it, else the largest frame
// seen on any window so far (a window manager decorates a new window only once
// it is mapped), else a title bar and thin edges.
QMargins FrameOf(const QWidget& window) {
  static QMargins largestSeen;
  if (window.windowFlags() & Qt::FramelessWindowHint) return {};
  const QMargins known = window.windowHandle() != nullptr ? window.windowHandle()->frameMargins() : QMargins();
  if (!known.isNull()) {
    largestSeen = QMargins(std::max(largestSeen.left(), known.left()), std::max(largestSeen.top(), known.top()),
                           std::max(largestSeen.right(), known.right()),
                           std::max(largestSeen.bottom(), known.bottom()));
    return known;
  }
  if (!largestSeen.isNull()) return largestSeen;
  constexpr int kEdge = 4;
  const int titleBar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
  return QMargins(kEdge, titleBar + kEdge, kEdge, kEdge);
}

// The largest client area whose frame fits the available area.
QSize Room(const QWidget& window) {
  const QRect area = ScreenOf(window)->availableGeometry();
  const QMargins frame = FrameOf(window);
  return QSize(area.width() - frame.left() - frame.right(), area.height() - frame.top() - frame.bottom());
}

// The smallest size at which every control still shows whole. Controls placed
// by hand have no layout to say so: the window's size is their design.
QSize Needed(const QWidget& window) {
  const QSize least = window.layout() != nullptr ? window.minimumSizeHint() : window.size();
  return least.expandedTo(window.minimumSize());
}

bool IsEndButton(const QWidget& widget) {
  // The dialog's own OK and Cancel carry the identifiers 1 and 2.
  if (qobject_cast<const QDialogButtonBox*>(&widget) != nullptr) return true;
  return qobject_cast<const QPushButton*>(&widget) != nullptr &&
         (widget.objectName() == QLatin1String("1") || widget.objectName() == QLatin1String("2"));
}

bool HoldsEndButton(QLayoutItem& item) {
  if (QWidget* widget = item.widget()) {
    if (IsEndButton(*widget)) return true;
    for (const QWidget* child : widget->findChildren<QWidget*>())
      if (IsEndButton(*child)) return true;
    return false;
  }
  if (QLayout* layout = item.layout()) {
    for (int i = 0; i < layout->count(); ++i)
      if (HoldsEndButton(*layout->itemAt(i))) return true;
  }
  return false;
}

// The row of the layout that holds the end buttons, the last such, when it
// leaves most of the room to the rest; taken out of the layout.
QLayoutItem* EndRowTake(QLayout& layout, const QSize& room) {
  for (int i = layout.count() - 1; i > 0; --i) {
    QLayoutItem* row = layout.itemAt(i);
    if (!HoldsEndButton(*row)) continue;
    if (row->minimumSize().height() > room.height() / 2) return nullptr;
    return layout.takeAt(i);
  }
  return nullptr;
}

void EndRowAdd(QVBoxLayout& outer, QLayoutItem* row, const QMargins& margins) {
  auto* holder = new QVBoxLayout;
  holder->setContentsMargins(margins.left(), 0, margins.right(), margins.bottom());
  outer.addLayout(holder);
  if (QLayout* layout = row->layout()) {
    holder->addLayout(layout);
  } else if (QWidget* widget = row->widget()) {
    holder->addWidget(widget);
    delete row;
  } else {
    holder->addItem(row);
  }
}

// A window with a layout: the layout moves into the scroll area whole, its
// end row and menu bar stay in the window.
void LaidOutContentScroll(QWidget& window, QScrollArea& scroll, const QSize& room) {
  QLayout* inner = window.layout();
  const QMargins margins = inner->contentsMargins();
  QWidget* menuBar = inner->menuBar();
  inner->setMenuBar(nullptr);
  QLayoutItem* endRow = EndRowTake(*inner, room);
  std::vector<std::pair<QWidget*, bool>> shown;
  for (QObject* object : window.children())
    if (auto* control = qobject_cast<QWidget*>(object); control != nullptr && !control->isWindow())
      shown.emplace_back(control, !control->isHidden());
  auto* content = new QWidget;
  content->setLayout(inner);  // takes the layout from the window, with its controls
  // A moved control is hidden until shown again, as it was.
  for (const auto& [control, visible] : shown)
    if (control->parentWidget() == content) control->setVisible(visible);
  scroll.setWidget(content);
  auto* outer = new QVBoxLayout(&window);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setMenuBar(menuBar);
  outer->addWidget(&scroll, 1);
  if (endRow != nullptr) EndRowAdd(*outer, endRow, margins);
}

// Moves a control to a new parent at the same place, shown as it was.
void Reparent(QWidget& control, QWidget& parent, const QPoint& at) {
  const bool hidden = control.isHidden();
  control.setParent(&parent);
  control.move(at);
  control.setVisible(!hidden);
}

// A window whose controls are placed by hand: they move into the scroll area
// at their places; OK and Cancel, when they sit in the lower half, move into a
// strip below it at their places in the design's bottom band.
void PlacedContentScroll(QWidget& window, QScrollArea& scroll) {
  const QSize design = window.size();
  auto* content = new QWidget;
  content->setMinimumSize(design);
  std::vector<QWidget*> ends;
  int bandTop = design.height();
  const QObjectList children = window.children();  // a copy: the loop moves them
  for (QObject* object : children) {
    auto* control = qobject_cast<QWidget*>(object);
    if (control == nullptr || control->isWindow() || control == &scroll || qobject_cast<QSizeGrip*>(control)) continue;
    if (IsEndButton(*control) && control->y() > design.height() / 2) {
      ends.push_back(control);
      bandTop = std::min(bandTop, control->y());
      continue;
    }
    Reparent(*control, *content, control->pos());
  }
  scroll.setWidget(content);
  auto* outer = new QVBoxLayout(&window);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(&scroll, 1);
  if (ends.empty()) return;
  auto* strip = new QWidget;
  strip->setFixedHeight(design.height() - bandTop);
  int right = 0;
  for (QWidget* button : ends) {
    right = std::max(right, button->geometry().right() + 1);
    Reparent(*button, *strip, button->pos() - QPoint(0, bandTop));
  }
  strip->setMinimumWidth(right);
  outer->addWidget(strip);
  strip->show();
}

void ContentScroll(QWidget& window, const QSize& room) {
  auto* scroll = new QScrollArea(&window);
  scroll->setObjectName(kScrollName);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  if (window.layout() != nullptr)
    LaidOutContentScroll(window, *scroll, room);
  else
    PlacedContentScroll(window, *scroll);
  // Controls the window keeps outside its layout (drop-downs over other
  // controls, the size grip) stay above the scroll area. A window being shown
  // shows a new child only when told.
  scroll->lower();
  scroll->show();
  // The design's fixed size or minimum no longer holds: the scroll area does.
  window.setMinimumSize(0, 0);
  window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  window.layout()->activate();
}

bool Scrolled(const QWidget& window) {
  return window.findChild<QScrollArea*>(kScrollName, Qt::FindDirectChildrenOnly) != nullptr;
}

// Too large for the area, or reaching past it.
bool OffArea(const QWidget& window) {
  const QRect area = ScreenOf(window)->availableGeometry();
  return !area.contains(window.geometry().marginsAdded(FrameOf(window)));
}

void Refit(QWidget& window) {
  WindowSizeFit(window);
  WindowPlaceFit(window);
}

// A shown window that grew past the area is fitted once the change that grew
// it has finished, never from inside its layout's work.
void RefitLater(QWidget& window) {
  if (window.property(kRefitPending).toBool() || !OffArea(window)) return;
  window.setProperty(kRefitPending, true);
  QTimer::singleShot(0, &window, [guarded = QPointer<QWidget>(&window)] {
    if (guarded == nullptr) return;
    guarded->setProperty(kRefitPending, false);
    if (guarded->isVisible() && Fittable(*guarded)) Refit(*guarded);
  });
}

class WindowFitFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::ShowToParent && type != QEvent::Resize) || !watched->isWidgetType())
      return false;
    auto& window = static_cast<QWidget&>(*watched);
    if (!Fittable(window)) return false;
    // The size before the window's own show handling (a dialog centres itself
    // on its size); the place once that has run.
    if (type == QEvent::Show)
      WindowSizeFit(window);
    else if (type == QEvent::ShowToParent)
      WindowPlaceFit(window);
    else if (window.isVisible())
      RefitLater(window);
    return false;
  }
};

}  // namespace

void WindowSizeFit(QWidget& window) {
  const QSize room = Room(window);
  if (window.width() <= room.width() && window.height() <= room.height()) return;
  QSize wanted = window.size();
  const QSize needed = Needed(window);
  const bool cramped = needed.width() > room.width() || needed.height() > room.height();
  if (cramped && !Scrolled(window) && !window.property(kShrinkOnly).toBool()) {
    ContentScroll(window, room);
    // Room for a scroll bar beside the content it scrolls, where there is some.
    const int bar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window);
    if (wanted.height() > room.height()) wanted.rwidth() += bar;
    if (wanted.width() > room.width()) wanted.rheight() += bar;
  }
  window.resize(wanted.boundedTo(room).expandedTo(window.minimumSize()));
}

void WindowPlaceFit(QWidget& window) {
  const QRect area = ScreenOf(window)->availableGeometry();
  const QMargins margins = FrameOf(window);
  const QRect client = window.geometry();
  QRect frame = client.marginsAdded(margins);
  // The title bar comes last, so that it stays in reach when nothing else can.
  if (frame.right() > area.right()) frame.moveRight(area.right());
  if (frame.left() < area.left()) frame.moveLeft(area.left());
  if (frame.bottom() > area.bottom()) frame.moveBottom(area.bottom());
  if (frame.top() < area.top()) frame.moveTop(area.top());
  const QPoint clientAt = frame.topLeft() + QPoint(margins.left(), margins.top());
  if (clientAt != client.topLeft()) window.setGeometry(QRect(clientAt, client.size()));
}

void WindowFitShrinkOnly(QWidget& window) { window.setProperty(kShrinkOnly, true); }

void WindowFitInstall() {
  // Owned by the application object: installed again for a new one.
  static QPointer<WindowFitFilter> filter;
  if (filter != nullptr) return;
  filter = new WindowFitFilter(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace brunvel
