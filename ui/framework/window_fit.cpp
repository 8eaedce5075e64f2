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
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "ui/framework/flow_layout.h"
#include "ui/framework/focus_scroll_area.h"

namespace brunvel {

namespace {

constexpr char kScrollName[] = "windowFitScroll";
constexpr char kRefitPending[] = "windowFitPending";
constexpr char kShrinkOnly[] = "windowFitShrinkOnly";
constexpr char kHandPlacement[] = "windowFitHandPlacement";
constexpr char kFittedFrame[] = "windowFitFittedFrame";

// Holds, as a child of the window, the placement its owner made by hand,
// to be made again once the window system knows the window's frame.
class HandPlacement : public QObject {
 public:
  HandPlacement(QWidget& window, std::function<void()> place) : QObject(&window), place_(std::move(place)) {
    setObjectName(kHandPlacement);
  }
  void Place() const { place_(); }

 private:
  std::function<void()> place_;
};

HandPlacement* HandPlacementOf(const QWidget& window) {
  return window.findChild<HandPlacement*>(kHandPlacement, Qt::FindDirectChildrenOnly);
}

// Holds, as a child of a shown window, the frame its fitting reckoned with:
// an estimate until the window system knows the frame, then the frame it
// reported. A window system may decorate a window in steps (its borders,
// then its title bar), so the frame can change again after it is known.
class FittedFrame : public QObject {
 public:
  FittedFrame(QWidget& window, const QMargins& margins, bool estimated)
      : QObject(&window), margins(margins), estimated(estimated) {
    setObjectName(kFittedFrame);
  }
  QMargins margins;
  bool estimated = false;
};

FittedFrame* FittedFrameOf(const QWidget& window) {
  return window.findChild<FittedFrame*>(kFittedFrame, Qt::FindDirectChildrenOnly);
}

FrameReport& Reporter() {
  static FrameReport reporter;
  return reporter;
}

// The largest frame seen on any window so far.
QMargins& LargestFrameSeen() {
  static QMargins largest;
  return largest;
}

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

// The frame as the window system reports it: none before it knows it.
QMargins KnownFrameOf(const QWidget& window) {
  if (Reporter()) return Reporter()(window);
  return window.windowHandle() != nullptr ? window.windowHandle()->frameMargins() : QMargins();
}

// The window's frame: as the window system reports it, else the largest frame
// seen on any window so far (a window manager decorates a new window only once
// it is mapped), else a title bar and thin edges.
QMargins FrameOf(const QWidget& window) {
  QMargins& largestSeen = LargestFrameSeen();
  if (window.windowFlags() & Qt::FramelessWindowHint) return {};
  const QMargins known = KnownFrameOf(window);
  if (!known.isNull()) {
    largestSeen =
        QMargins(std::max(largestSeen.left(), known.left()), std::max(largestSeen.top(), known.top()),
                 std::max(largestSeen.right(), known.right()), std::max(largestSeen.bottom(), known.bottom()));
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
// by hand have no layout to say so: the window's size is their design. Rows
// that wrap need the more height the narrower the window is.
QSize Needed(const QWidget& window) {
  const QSize least = window.layout() != nullptr ? window.minimumSizeHint() : window.size();
  QSize needed = least.expandedTo(window.minimumSize());
  if (window.layout() != nullptr && window.layout()->hasHeightForWidth())
    needed.setHeight(std::max(needed.height(),
                              window.layout()->minimumHeightForWidth(std::min(window.width(), Room(window).width()))));
  return needed;
}

// A window whose rows wrap and that Qt sized itself (at most two thirds of the
// screen's width, which such rows accept) opens as wide as its rows on one
// line, as far as the room allows, and as tall as they then are.
void WrappingRowsWiden(QWidget& window) {
  if (window.testAttribute(Qt::WA_Resized) || window.layout() == nullptr || window.findChild<FlowLayout*>() == nullptr)
    return;
  const int width = std::min(window.sizeHint().width(), Room(window).width());
  if (width <= window.width()) return;
  window.resize(width, std::max(window.height(), window.heightForWidth(width)));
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
  auto* scroll = new FocusScrollArea(&window);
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
    if (type == QEvent::Show) {
      WrappingRowsWiden(window);
      WindowSizeFit(window);
    } else if (type == QEvent::ShowToParent) {
      WindowPlaceFit(window);
      delete FittedFrameOf(window);
      if (!(window.windowFlags() & Qt::FramelessWindowHint))
        new FittedFrame(window, FrameOf(window), KnownFrameOf(window).isNull());
    } else if (window.isVisible()) {
      RefitLater(window);
    }
    return false;
  }
};

// A window system decorates a window once it is mapped, and either moves it
// then or leaves its client where it was (the window is then only painted);
// it may decorate it in steps. A window fitted on an estimated frame is fitted
// again on the real one, and again whenever the real one changes from the one
// it was fitted on, so that a frame larger than the fitting reckoned with
// does not run past the area's foot.
class FrameKnownFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((type != QEvent::Move && type != QEvent::Paint && type != QEvent::Hide) || !watched->isWidgetType())
      return false;
    auto& window = static_cast<QWidget&>(*watched);
    if (!window.isWindow()) return false;
    FittedFrame* fitted = FittedFrameOf(window);
    if (fitted == nullptr) return false;
    if (type == QEvent::Hide) {
      delete fitted;
      return false;
    }
    const QMargins known = KnownFrameOf(window);
    if (known.isNull() || (!fitted->estimated && known == fitted->margins)) return false;
    const bool firstKnown = fitted->estimated;
    fitted->margins = known;
    fitted->estimated = false;
    QTimer::singleShot(0, &window, [guarded = QPointer<QWidget>(&window), firstKnown] {
      if (guarded == nullptr || !guarded->isVisible() || !Fittable(*guarded)) return;
      // The client's own place, not its frame's: Qt sends a window placed by
      // its frame with a static gravity, which puts the client where the
      // frame was meant to go and the title bar above the screen.
      if (QWindow* handle = guarded->windowHandle()) handle->setGeometry(guarded->geometry());
      // Taken from the window before it runs: the placement is made once more only.
      std::unique_ptr<HandPlacement> placement(firstKnown ? HandPlacementOf(*guarded) : nullptr);
      if (placement == nullptr) {
        Refit(*guarded);
        return;
      }
      placement->setParent(nullptr);
      // Placed again where its owner chose, now on the real frame.
      WindowSizeFit(*guarded);
      placement->Place();
      WindowPlaceFit(*guarded);
    });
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

void WindowDesignResize(QWidget& window, const QSize& design) {
  auto* scroll = window.findChild<QScrollArea*>(kScrollName, Qt::FindDirectChildrenOnly);
  if (scroll == nullptr) {
    // Fitted at once, not once the resize is done: a window system that
    // bounds the size to the screen itself would leave the controls cut.
    window.resize(design);
    Refit(window);
    return;
  }
  scroll->widget()->setMinimumSize(design);
  // Besides the scrolled controls the window shows the strip of its end buttons.
  QSize wanted = design + (window.size() - scroll->size());
  const QSize room = Room(window);
  const int bar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window);
  if (wanted.height() > room.height()) wanted.rwidth() += bar;
  if (wanted.width() > room.width()) wanted.rheight() += bar;
  window.resize(wanted.boundedTo(room));
  WindowPlaceFit(window);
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

namespace {

// Moves and sizes the window so that its frame is `frame`.
void FrameSet(QWidget& window, const QRect& frame, const QMargins& margins) {
  window.setGeometry(frame.marginsRemoved(margins));
}

}  // namespace

void WindowPlaceOffOwner(QWidget& companion, QWidget& owner, const std::vector<QWidget*>& others) {
  const QRect area = ScreenOf(owner)->availableGeometry();
  const QMargins margins = FrameOf(companion);
  const QRect ownerFrame = WindowFrameGeometry(owner);
  const QSize size = companion.size().grownBy(margins);
  std::vector<QRect> taken{ownerFrame};
  for (const QWidget* other : others)
    if (other != nullptr && other->isVisible()) taken.push_back(WindowFrameGeometry(*other));
  const auto clear = [&](const QRect& frame) {
    return area.contains(frame) &&
           std::none_of(taken.begin(), taken.end(), [&frame](const QRect& t) { return frame.intersects(t); });
  };
  const QRect candidates[] = {
      QRect(QPoint(ownerFrame.left(), ownerFrame.bottom() + 1), size),
      QRect(QPoint(ownerFrame.right() + 1, ownerFrame.top()), size),
      QRect(QPoint(ownerFrame.left() - size.width(), ownerFrame.top()), size),
      QRect(QPoint(ownerFrame.left(), ownerFrame.top() - size.height()), size),
  };
  for (QRect frame : candidates) {
    // Slid along the owner's edge onto the area, where that clears it.
    frame.moveLeft(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())));
    frame.moveTop(std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
    if (clear(frame)) {
      FrameSet(companion, frame, margins);
      return;
    }
  }
  // No room beside the owner: the owner gives up a strip along the area's
  // foot and scrolls what no longer shows; the companion takes the strip,
  // right of the companions already there. The strip is at most a third of
  // the area's height: the owner keeps two thirds, about 510 pixels of a
  // 768-pixel laptop screen, so that a plot of 400 pixels (the preprocessor's,
  // where the user places meniscus, base and jitter) still shows whole below
  // the menu and above the end buttons, and 360 of the 540 a 1920x1080 screen
  // at twice the scale leaves. Companions taller than the strip scroll inside.
  int stripTop = area.bottom() + 1 - std::min(size.height(), area.height() / 3);
  // A strip given up before is shared as it is: placing a companion again
  // (after each step of the placements, say) never shrinks the owner further.
  const auto belowOwner = [&](const QRect& frame) {
    return frame.top() > ownerFrame.bottom() && frame.top() <= area.bottom();
  };
  if (std::any_of(taken.begin() + 1, taken.end(), belowOwner) ||
      (companion.isVisible() && belowOwner(WindowFrameGeometry(companion))))
    stripTop = std::max(stripTop, ownerFrame.bottom() + 1);
  const int stripHeight = area.bottom() + 1 - stripTop;
  // A companion taller than the strip scrolls down inside it: it is wider by
  // the scroll bar, so that nothing scrolls sideways.
  const int bar = companion.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &companion);
  const int wanted = size.width() + (size.height() > stripHeight ? bar : 0);
  // The strip is shared: the companion takes at least half of it, and those
  // already there narrow to leave it that.
  int left = area.left();
  for (auto t = taken.begin() + 1; t != taken.end(); ++t)
    if (t->bottom() >= stripTop) left = std::max(left, t->right() + 1);
  left = std::min(left, area.right() + 1 - std::min(wanted, area.width() / 2));
  const int width = std::min(wanted, area.right() + 1 - left);
  for (QWidget* other : others) {
    if (other == nullptr || !other->isVisible()) continue;
    const QRect otherFrame = WindowFrameGeometry(*other);
    if (otherFrame.bottom() < stripTop || otherFrame.right() < left) continue;
    const QMargins otherMargins = FrameOf(*other);
    const QRect narrowed(otherFrame.topLeft(), QPoint(left - 1, otherFrame.bottom()));
    if (Needed(*other).width() > narrowed.width() - otherMargins.left() - otherMargins.right() && !Scrolled(*other))
      ContentScroll(*other, narrowed.marginsRemoved(otherMargins).size());
    FrameSet(*other, narrowed, otherMargins);
  }
  const QRect frame(left, stripTop, width, stripHeight);
  const QMargins ownerMargins = FrameOf(owner);
  // The owner keeps its two thirds: it first moves up to the area's top.
  const int ownerAbove = owner.geometry().top() - ownerMargins.top() - area.top();
  if (WindowFrameGeometry(owner).bottom() >= stripTop && ownerAbove > 0)
    owner.move(owner.pos() - QPoint(0, ownerAbove));
  const int ownerHeight = stripTop - owner.geometry().top() - ownerMargins.bottom();
  if (WindowFrameGeometry(owner).bottom() >= stripTop && ownerHeight > 0) {
    // Scrolled even where its controls fit the smaller height for now: they
    // keep the height their layout asks for as that grows (a run read, a mode
    // chosen), never squeezed over one another by a minimum set here.
    if (!Scrolled(owner) && !owner.property(kShrinkOnly).toBool())
      ContentScroll(owner, QSize(owner.width(), ownerHeight));
    owner.setMinimumHeight(std::min(owner.minimumHeight(), ownerHeight));
    owner.resize(owner.width(), ownerHeight);
  }
  WindowFrameSet(companion, frame);
}

void WindowFrameSet(QWidget& window, const QRect& frame) {
  const QMargins margins = FrameOf(window);
  // Controls that cannot shrink so far scroll inside the window.
  const QSize client = frame.marginsRemoved(margins).size();
  const QSize needed = Needed(window);
  if ((needed.width() > client.width() || needed.height() > client.height()) && !Scrolled(window) &&
      !window.property(kShrinkOnly).toBool())
    ContentScroll(window, client);
  FrameSet(window, frame, margins);
}

void WindowPlaceInCorner(QWidget& window, Qt::Corner corner, int gap) {
  const QRect area = ScreenOf(window)->availableGeometry().adjusted(gap, gap, -gap, -gap);
  const QMargins margins = FrameOf(window);
  QRect frame = window.geometry().marginsAdded(margins);
  const bool right = corner == Qt::TopRightCorner || corner == Qt::BottomRightCorner;
  const bool bottom = corner == Qt::BottomLeftCorner || corner == Qt::BottomRightCorner;
  if (right)
    frame.moveRight(area.right());
  else
    frame.moveLeft(area.left());
  if (bottom)
    frame.moveBottom(area.bottom());
  else
    frame.moveTop(area.top());
  window.setGeometry(QRect(frame.topLeft() + QPoint(margins.left(), margins.top()), window.size()));
}

void WindowPlaceByHand(QWidget& window, std::function<void()> place) {
  delete HandPlacementOf(window);
  place();
  const bool frameKnown = !KnownFrameOf(window).isNull() || (window.windowFlags() & Qt::FramelessWindowHint);
  if (!frameKnown) new HandPlacement(window, std::move(place));
}

QRect WindowFrameGeometry(const QWidget& window) { return window.geometry().marginsAdded(FrameOf(window)); }

void WindowFrameReportSet(FrameReport report) {
  Reporter() = std::move(report);
  LargestFrameSeen() = QMargins();
}

void WindowFitShrinkOnly(QWidget& window) { window.setProperty(kShrinkOnly, true); }

void WindowFitInstall() {
  // Owned by the application object: installed again for a new one.
  static QPointer<WindowFitFilter> filter;
  static QPointer<FrameKnownFilter> frameFilter;
  if (filter != nullptr) return;
  filter = new WindowFitFilter(qApp);
  frameFilter = new FrameKnownFilter(qApp);
  qApp->installEventFilter(filter);
  qApp->installEventFilter(frameFilter);
}

}  // namespace brunvel
