// The companion windows' rules on the owner's monitor.
#include "ui/preprocessor/companion_geometry.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "screens/preprocessor/companion_placement.h"
#include "ui/framework/window_fit.h"

namespace brunvel {

namespace {

ScreenRect ScreenRectOf(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

QRect WorkAreaOf(const QWidget& owner) {
  const QScreen* display = owner.screen();
  return display != nullptr ? display->availableGeometry() : owner.frameGeometry();
}

// The owner's button row across the owner's width, in screen pixels; empty without buttons.
ScreenRect ButtonRowOf(const QWidget& owner, const QWidget* buttons) {
  if (buttons == nullptr) return {};
  const QRect frame = owner.frameGeometry();
  const QRect row(buttons->mapToGlobal(QPoint(0, 0)), buttons->size());
  return {frame.left(), row.top(), frame.right() + 1, row.bottom() + 1};
}

// A companion never shown yet has no laid-out size: it takes its own first.
QSize CompanionSize(QWidget& companion) {
  if (!companion.isVisible() && !companion.testAttribute(Qt::WA_Resized)) companion.adjustSize();
  return companion.frameGeometry().size();
}

// Where the rules above could only put the companion over its owner (a
// small screen, a large scale), it keeps clear of the owner's controls.
void KeepOffOwner(QWidget& owner, QWidget& companion, const std::vector<QWidget*>& others) {
  const QRect frame(companion.pos(), companion.frameGeometry().size());
  const auto covers = [&frame](const QWidget* other) {
    return other != nullptr && other->isVisible() && frame.intersects(other->frameGeometry());
  };
  if (frame.intersects(owner.frameGeometry()) || std::any_of(others.begin(), others.end(), covers))
    WindowPlaceOffOwner(companion, owner, others);
}

}  // namespace

void CompanionPlaceBelow(QWidget& owner, const QWidget* ownerButtons, QWidget& companion) {
  const QSize size = CompanionSize(companion);
  const ScreenRect work = ScreenRectOf(WorkAreaOf(owner));
  const CompanionPlace place = PlaceBelow(work, ScreenRectOf(owner.frameGeometry()), owner.isMaximized(), size.height());
  if (place.ownerMoved) owner.move(place.ownerX, place.ownerY);
  const CompanionPlace within = WithinWorkArea(
      work, ButtonRowOf(owner, ownerButtons), {place.x, place.y, place.x + size.width(), place.y + size.height()});
  companion.move(within.x, within.y);
  KeepOffOwner(owner, companion, {});
}

void CompanionPlaceBeside(QWidget& owner, const QWidget* ownerButtons, QWidget& anchor, QWidget& companion) {
  const QSize size = CompanionSize(companion);
  const CompanionPlace place = BesideWithinWorkArea(ScreenRectOf(WorkAreaOf(owner)), ButtonRowOf(owner, ownerButtons),
                                                    ScreenRectOf(anchor.frameGeometry()), size.width(), size.height());
  companion.move(place.x, place.y);
  KeepOffOwner(owner, companion, {&anchor});
}

}  // namespace brunvel
