// The companion windows' rules on the owner's monitor.
#include "ui/preprocessor/companion_geometry.h"

#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

#include "screens/preprocessor/companion_placement.h"
#include "ui/framework/pixel_rect_of.h"
#include "ui/framework/window_fit.h"

namespace brunvel {

namespace {

QRect WorkAreaOf(const QWidget& owner) {
  const QScreen* display = owner.screen();
  return display != nullptr ? display->availableGeometry() : owner.frameGeometry();
}

// The owner's button row across the owner's width, in screen pixels; empty without buttons.
PixelRect ButtonRowOf(const QWidget& owner, const QWidget* buttons) {
  if (buttons == nullptr) return {};
  const QRect frame = owner.frameGeometry();
  const QRect row(buttons->mapToGlobal(QPoint(0, 0)), buttons->size());
  return {frame.left(), row.top(), frame.right() + 1, row.bottom() + 1};
}

// The client size a companion opens with, kept: sized down on a small
// screen, it is placed again at the size it asks for.
constexpr char kNaturalSize[] = "companionNaturalSize";
// Placed before the window system decorated it: placed again once it has.
constexpr char kFrameEstimated[] = "companionFrameEstimated";

// The frame as the window system reports it; none before it decorates the window.
QMargins KnownFrameOf(const QWidget& window) {
  return window.windowHandle() != nullptr ? window.windowHandle()->frameMargins() : QMargins();
}

// The companion's frame: as the window system reports it, else the owner's,
// which the same window manager drew (Qt's own guess before the window is
// decorated is no frame at all, so a companion placed on it would run its
// title bar over the owner's last row).
QMargins FrameOf(const QWidget& companion, const QWidget& owner) {
  const QMargins known = KnownFrameOf(companion);
  if (!known.isNull()) return known;
  const QRect ownerFrame = owner.frameGeometry(), ownerClient = owner.geometry();
  return {ownerClient.left() - ownerFrame.left(), ownerClient.top() - ownerFrame.top(),
          ownerFrame.right() - ownerClient.right(), ownerFrame.bottom() - ownerClient.bottom()};
}

QSize ClientSizeNatural(QWidget& companion) {
  const QVariant kept = companion.property(kNaturalSize);
  if (kept.isValid()) return kept.toSize();
  // A companion never shown yet has no laid-out size: it takes its own first.
  if (!companion.isVisible() && !companion.testAttribute(Qt::WA_Resized)) companion.adjustSize();
  companion.setProperty(kNaturalSize, companion.size());
  return companion.size();
}

// The frame the companion asks for, title bar and edges included.
QSize CompanionSize(QWidget& companion, const QWidget& owner) {
  return ClientSizeNatural(companion).grownBy(FrameOf(companion, owner));
}

// The companion's frame as it stands (or will stand, once decorated).
QRect CompanionFrame(const QWidget& companion, const QWidget& owner) {
  return companion.geometry().marginsAdded(FrameOf(companion, owner));
}

// Moves the companion so that its frame's top-left corner is at `at`.
void CompanionFrameMove(QWidget& companion, const QWidget& owner, const QPoint& at) {
  const QMargins frame = FrameOf(companion, owner);
  companion.setProperty(kFrameEstimated, KnownFrameOf(companion).isNull());
  companion.setGeometry(QRect(at + QPoint(frame.left(), frame.top()), companion.size()));
}

// The least frame in which a companion still reads: a few rows of a table,
// a plot's axes.
constexpr int kLeastWidth = 300;
constexpr int kLeastHeight = 150;

bool Covers(const PixelRect& room, const std::vector<PixelRect>& kept) {
  const QRect found(room.left, room.top, room.Width(), room.Height());
  return std::any_of(kept.begin(), kept.end(),
                     [&](const PixelRect& k) { return found.intersects(QRect(k.left, k.top, k.Width(), k.Height())); });
}

// What the user works with in the owner, and (`withHeader`) the rows that chose the run.
std::vector<PixelRect> WorkRects(const OwnerWork& work, bool withHeader) {
  std::vector<PixelRect> rects{PixelRectOf(work.plot)};
  for (const QRect& row : work.rows) rects.push_back(PixelRectOf(row));
  if (withHeader)
    for (const QRect& row : work.header) rects.push_back(PixelRectOf(row));
  return rects;
}

// The least frame height of each of two companions sharing one room: their
// title bars and a row or two of each, the rest scrolled inside.
constexpr int kLeastSharedHeight = 80;

// The frame height the companion's controls need at a frame width, where
// they wrap onto more lines in a narrow frame; its natural height otherwise.
int FrameHeightAtWidth(QWidget& companion, const QWidget& owner, int frameWidth) {
  const QMargins frame = FrameOf(companion, owner);
  const auto* scroll = companion.findChild<QScrollArea*>("windowFitScroll", Qt::FindDirectChildrenOnly);
  const QLayout* layout = scroll != nullptr && scroll->widget() != nullptr ? scroll->widget()->layout() : companion.layout();
  if (layout == nullptr || !layout->hasHeightForWidth()) return CompanionSize(companion, owner).height();
  return layout->totalHeightForWidth(frameWidth - frame.left() - frame.right()) + frame.top() + frame.bottom();
}

// Where the work leaves no room for a second companion (a small screen, a
// large scale), it shares the room of the one placed before it (`anchor`),
// the two one above the other, before either covers a control of the owner.
// False where no such room is.
bool RoomShare(QWidget& owner, const OwnerWork& work, QWidget& anchor, QWidget& companion) {
  const QSize anchorSize = CompanionSize(anchor, owner), size = CompanionSize(companion, owner);
  const QRect area = WorkAreaOf(owner);
  const int least = std::min(kLeastSharedHeight, area.height() / 2);
  const std::vector<PixelRect> keepClear = WorkRects(work, true);
  const PixelRect room =
      CompanionRoomFind(PixelRectOf(area), PixelRectOf(owner.frameGeometry()), keepClear, PixelRectOf(work.plot),
                        std::max(anchorSize.width(), size.width()), anchorSize.height() + size.height(),
                        std::min(kLeastWidth, area.width()), 2 * least);
  if (Covers(room, keepClear) || room.Height() < 2 * least) return false;
  // The companion placed second takes the height it asks for, and the one
  // before it, a list that scrolls its rows, the rest: split in proportion,
  // the second (a plot under rows of fields) showed its fields and no plot.
  const int anchorHeight =
      std::clamp(room.Height() - FrameHeightAtWidth(companion, owner, room.Width()), least, room.Height() - least);
  WindowFrameSet(anchor, QRect(room.left, room.top, room.Width(), anchorHeight));
  WindowFrameSet(companion, QRect(room.left, room.top + anchorHeight, room.Width(), room.Height() - anchorHeight));
  return true;
}

// Where the rules above put the companion over its owner's work or over
// another companion (a small screen, a large scale), it takes the room that
// leaves them in sight; the owner keeps its size.
void KeepOffWork(QWidget& owner, const OwnerWork& work, QWidget& companion, QWidget* anchor) {
  const QSize size = CompanionSize(companion, owner);
  const QRect frame(CompanionFrame(companion, owner).topLeft(), size);
  std::vector<PixelRect> clear = WorkRects(work, false);
  bool covers = frame.intersects(owner.frameGeometry());
  const bool anchorShown = anchor != nullptr && anchor->isVisible();
  if (anchorShown) {
    const QRect anchorFrame = CompanionFrame(*anchor, owner);
    clear.push_back(PixelRectOf(anchorFrame));
    covers = covers || frame.intersects(anchorFrame);
  }
  if (!covers) {
    // Room again for the size it asks for, once sized down.
    companion.resize(ClientSizeNatural(companion));
    return;
  }
  const QRect area = WorkAreaOf(owner);
  const auto roomFind = [&](const std::vector<PixelRect>& keepClear) {
    return CompanionRoomFind(PixelRectOf(area), PixelRectOf(owner.frameGeometry()), keepClear,
                             PixelRectOf(work.plot), size.width(), size.height(),
                             std::min(kLeastWidth, area.width()), std::min(kLeastHeight, area.height()));
  };
  std::vector<PixelRect> clearAll = clear;
  for (const QRect& row : work.header) clearAll.push_back(PixelRectOf(row));
  PixelRect room = roomFind(clearAll);
  if (Covers(room, clearAll)) {
    if (anchorShown && RoomShare(owner, work, *anchor, companion)) return;
    // No room off the header as well: the header, done with once the run is
    // loaded, is covered before the work.
    if (Covers(room, clear)) room = roomFind(clear);
  }
  WindowFrameSet(companion, QRect(room.left, room.top, room.Width(), room.Height()));
}

}  // namespace

void CompanionPlaceBelow(QWidget& owner, const QWidget* ownerButtons, const OwnerWork& work, QWidget& companion) {
  const QSize size = CompanionSize(companion, owner);
  const PixelRect area = PixelRectOf(WorkAreaOf(owner));
  const CompanionPlace place = PlaceBelow(area, PixelRectOf(owner.frameGeometry()), owner.isMaximized(), size.height());
  OwnerWork moved = work;
  if (place.ownerMoved) {
    const QPoint by = QPoint(place.ownerX, place.ownerY) - owner.pos();
    owner.move(place.ownerX, place.ownerY);
    moved.plot.translate(by);
    for (QRect& row : moved.rows) row.translate(by);
    for (QRect& row : moved.header) row.translate(by);
  }
  const CompanionPlace within = WithinWorkArea(
      area, ButtonRowOf(owner, ownerButtons), {place.x, place.y, place.x + size.width(), place.y + size.height()});
  CompanionFrameMove(companion, owner, {within.x, within.y});
  KeepOffWork(owner, moved, companion, nullptr);
}

void CompanionPlaceBeside(QWidget& owner, const QWidget* ownerButtons, const OwnerWork& work, QWidget& anchor,
                          QWidget& companion) {
  const QSize size = CompanionSize(companion, owner);
  const CompanionPlace place =
      BesideWithinWorkArea(PixelRectOf(WorkAreaOf(owner)), ButtonRowOf(owner, ownerButtons),
                           PixelRectOf(CompanionFrame(anchor, owner)), size.width(), size.height());
  CompanionFrameMove(companion, owner, {place.x, place.y});
  KeepOffWork(owner, work, companion, &anchor);
}

bool CompanionFrameNowKnown(QWidget& companion) {
  if (!companion.property(kFrameEstimated).toBool() || KnownFrameOf(companion).isNull()) return false;
  companion.setProperty(kFrameEstimated, false);
  return true;
}

}  // namespace brunvel
