// The placement rules of the preprocessor's companion windows.
#include "screens/preprocessor/companion_placement.h"

#include <algorithm>

namespace brunvel {

namespace {

constexpr int kGap = 10;
constexpr int kMaximisedBorder = 8;

ScreenRect Shrunk(ScreenRect r) {
  return {r.left + kMaximisedBorder, r.top + kMaximisedBorder, r.right - kMaximisedBorder, r.bottom - kMaximisedBorder};
}

// A point on the screen: right and bottom edges lie outside it.
bool Inside(const ScreenRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

bool Fits(const ScreenRect& screen, int left, int top, int width, int height) {
  return Inside(screen, left, top) && Inside(screen, left + width, top + height);
}

// Right of the owner, else left of it, each only when both corners lie on
// the screen; else inside the owner against its right edge.
CompanionPlace SideCandidates(const ScreenRect& screen, const ScreenRect& owner, int top, int width, int height) {
  if (Fits(screen, owner.right + kGap, top, width, height)) return {owner.right + kGap, top};
  if (Fits(screen, owner.left - kGap - width, top, width, height)) return {owner.left - kGap - width, top};
  return {owner.right - width, top};
}

// The owner moved to the work area's top-left corner when the work area
// holds it; unchanged otherwise.
bool OwnerToWorkAreaCorner(const ScreenRect& workArea, ScreenRect& owner) {
  if (workArea.Width() < owner.Width() || workArea.Height() < owner.Height()) return false;
  owner = {workArea.left, workArea.top, workArea.left + owner.Width(), workArea.top + owner.Height()};
  return true;
}

}  // namespace

CompanionPlace PlaceBeside(const ScreenRect& virtualScreen, ScreenRect owner, bool ownerMaximised, int width,
                           int height) {
  if (virtualScreen.right - owner.right - width > kGap) return {owner.right + kGap, owner.top};
  if (owner.left - width - virtualScreen.left > kGap) return {owner.left - kGap - width, owner.top};
  if (ownerMaximised) owner = Shrunk(owner);
  return SideCandidates(virtualScreen, owner, owner.top, width, height);
}

CompanionPlace PlaceUnderPanel(const ScreenRect& virtualScreen, const ScreenRect& workArea, ScreenRect owner,
                               bool ownerMaximised, int width, int height, int panelHeight) {
  const int below = panelHeight > 0 ? panelHeight + kGap : 0;
  if (virtualScreen.right - owner.right - width > kGap) return {owner.right + kGap, owner.top + below};
  if (owner.left - width - virtualScreen.left > kGap) return {owner.left - kGap - width, owner.top + below};
  if (ownerMaximised) owner = Shrunk(owner);
  const bool moved = OwnerToWorkAreaCorner(workArea, owner);
  CompanionPlace place = SideCandidates(virtualScreen, owner, owner.top + below, width, height);
  place.ownerMoved = moved;
  place.ownerX = owner.left;
  place.ownerY = owner.top;
  return place;
}

CompanionPlace PlaceBelow(const ScreenRect& workArea, ScreenRect owner, bool ownerMaximised, int height) {
  if (workArea.bottom - height - owner.bottom > kGap) return {owner.left, owner.bottom + kGap};
  if (owner.top - height - workArea.top > kGap) return {owner.left, owner.top - height - kGap};
  if (ownerMaximised) owner = Shrunk(owner);
  // No room either way: the companion goes under the owner where the owner
  // ends up, so the two stay together.
  CompanionPlace place{owner.left, owner.bottom + kGap};
  if (OwnerToWorkAreaCorner(workArea, owner)) {
    place = {owner.left, owner.bottom + kGap, true, owner.left, owner.top};
  }
  return place;
}

CompanionPlace WithinWorkArea(const ScreenRect& workArea, const ScreenRect& ownerButtons, ScreenRect companion) {
  const int width = companion.Width(), height = companion.Height();
  int x = std::max(workArea.left, std::min(companion.left, workArea.right - width));
  int y = std::max(workArea.top, std::min(companion.top, workArea.bottom - height));
  const bool coversButtons = x < ownerButtons.right && x + width > ownerButtons.left && y < ownerButtons.bottom &&
                             y + height > ownerButtons.top;
  if (coversButtons) y = std::max(workArea.top, ownerButtons.top - kGap - height);
  return {x, y};
}

CompanionPlace BesideWithinWorkArea(const ScreenRect& workArea, const ScreenRect& ownerButtons,
                                    const ScreenRect& anchor, int width, int height) {
  const ScreenRect right{anchor.right, anchor.top, anchor.right + width, anchor.top + height};
  const ScreenRect left{anchor.left - width, anchor.top, anchor.left, anchor.top + height};
  const auto inside = [&workArea](const ScreenRect& r) {
    return r.left >= workArea.left && r.top >= workArea.top && r.right <= workArea.right && r.bottom <= workArea.bottom;
  };
  if (inside(right)) return WithinWorkArea(workArea, ownerButtons, right);
  if (inside(left)) return WithinWorkArea(workArea, ownerButtons, left);
  return WithinWorkArea(workArea, ownerButtons, right);
}

}  // namespace brunvel
