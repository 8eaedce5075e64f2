// The companion windows' rules on the owner's monitor.
#include "ui/preprocessor/companion_geometry.h"

#include <QScreen>
#include <QVariant>
#include <QWidget>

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

// The frame a companion opens with, kept: sized down on a small screen, it
// is placed again at the size it asks for.
constexpr char kNaturalSize[] = "companionNaturalSize";

QSize CompanionSize(QWidget& companion) {
  const QVariant kept = companion.property(kNaturalSize);
  if (kept.isValid()) return kept.toSize();
  // A companion never shown yet has no laid-out size: it takes its own first.
  if (!companion.isVisible() && !companion.testAttribute(Qt::WA_Resized)) companion.adjustSize();
  const QSize size = companion.frameGeometry().size();
  companion.setProperty(kNaturalSize, size);
  return size;
}

// The least frame in which a companion still reads: a few rows of a table,
// a plot's axes.
constexpr int kLeastWidth = 300;
constexpr int kLeastHeight = 150;

// Where the rules above put the companion over its owner's work or over
// another companion (a small screen, a large scale), it takes the room that
// leaves them in sight; the owner keeps its size.
void KeepOffWork(QWidget& owner, const OwnerWork& work, QWidget& companion, const std::vector<QWidget*>& others) {
  const QSize size = CompanionSize(companion);
  const QRect frame(companion.pos(), size);
  std::vector<PixelRect> clear{PixelRectOf(work.plot)};
  for (const QRect& row : work.rows) clear.push_back(PixelRectOf(row));
  bool covers = frame.intersects(owner.frameGeometry());
  for (const QWidget* other : others)
    if (other != nullptr && other->isVisible()) {
      clear.push_back(PixelRectOf(other->frameGeometry()));
      covers = covers || frame.intersects(other->frameGeometry());
    }
  if (!covers) {
    // Room again for the size it asks for, once sized down.
    companion.resize(size - (companion.frameGeometry().size() - companion.size()));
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
  // No room off the header as well: the header, done with once the run is
  // loaded, is covered before the work.
  const QRect found(room.left, room.top, room.Width(), room.Height());
  if (std::any_of(clear.begin(), clear.end(), [&](const PixelRect& kept) {
        return found.intersects(QRect(kept.left, kept.top, kept.Width(), kept.Height()));
      }))
    room = roomFind(clear);
  WindowFrameSet(companion, QRect(room.left, room.top, room.Width(), room.Height()));
}

}  // namespace

void CompanionPlaceBelow(QWidget& owner, const QWidget* ownerButtons, const OwnerWork& work, QWidget& companion) {
  const QSize size = CompanionSize(companion);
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
  companion.move(within.x, within.y);
  KeepOffWork(owner, moved, companion, {});
}

void CompanionPlaceBeside(QWidget& owner, const QWidget* ownerButtons, const OwnerWork& work, QWidget& anchor,
                          QWidget& companion) {
  const QSize size = CompanionSize(companion);
  const CompanionPlace place = BesideWithinWorkArea(PixelRectOf(WorkAreaOf(owner)), ButtonRowOf(owner, ownerButtons),
                                                    PixelRectOf(anchor.frameGeometry()), size.width(), size.height());
  companion.move(place.x, place.y);
  KeepOffWork(owner, work, companion, {&anchor});
}

}  // namespace brunvel
