// The placement rules of the preprocessor's companion windows.
#include "screens/preprocessor/companion_placement.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <tuple>

namespace brunvel {

namespace {

constexpr int kGap = 10;
constexpr int kMaximisedBorder = 8;

PixelRect Shrunk(PixelRect r) {
  return {r.left + kMaximisedBorder, r.top + kMaximisedBorder, r.right - kMaximisedBorder, r.bottom - kMaximisedBorder};
}

bool Fits(const PixelRect& screen, int left, int top, int width, int height) {
  return screen.Contains(left, top) && screen.Contains(left + width, top + height);
}

// Right of the owner, else left of it, each only when both corners lie on
// the screen; else inside the owner against its right edge.
CompanionPlace SideCandidates(const PixelRect& screen, const PixelRect& owner, int top, int width, int height) {
  if (Fits(screen, owner.right + kGap, top, width, height)) return {owner.right + kGap, top};
  if (Fits(screen, owner.left - kGap - width, top, width, height)) return {owner.left - kGap - width, top};
  return {owner.right - width, top};
}

// The owner moved to the work area's top-left corner when the work area
// holds it; unchanged otherwise.
bool OwnerToWorkAreaCorner(const PixelRect& workArea, PixelRect& owner) {
  if (workArea.Width() < owner.Width() || workArea.Height() < owner.Height()) return false;
  owner = {workArea.left, workArea.top, workArea.left + owner.Width(), workArea.top + owner.Height()};
  return true;
}

bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The edges a room can have: the work area's, and those of the rectangles to
// keep clear that lie within it.
std::vector<int> Edges(int low, int high, const std::vector<PixelRect>& clear, bool across) {
  std::set<int> edges{low, high};
  for (const PixelRect& r : clear) {
    const int pair[2] = {across ? r.left : r.top, across ? r.right : r.bottom};
    for (int edge : pair)
      if (edge > low && edge < high) edges.insert(edge);
  }
  return {edges.begin(), edges.end()};
}

// The room, between the edges, that covers none of `clear` and shows the most
// of the companion at no less than its least size; empty when there is none.
PixelRect LargestRoom(const PixelRect& workArea, const std::vector<PixelRect>& clear, int width, int height,
                       int leastWidth, int leastHeight) {
  const std::vector<int> xs = Edges(workArea.left, workArea.right, clear, true);
  const std::vector<int> ys = Edges(workArea.top, workArea.bottom, clear, false);
  PixelRect best;
  int64_t bestShown = 0;
  for (size_t l = 0; l < xs.size(); ++l)
    for (size_t r = l + 1; r < xs.size(); ++r) {
      const int shownWidth = std::min(width, xs[r] - xs[l]);
      if (shownWidth < leastWidth) continue;
      for (size_t t = 0; t < ys.size(); ++t)
        for (size_t b = t + 1; b < ys.size(); ++b) {
          const int shownHeight = std::min(height, ys[b] - ys[t]);
          const int64_t shown = int64_t{shownWidth} * shownHeight;
          if (shownHeight < leastHeight || shown <= bestShown) continue;
          const PixelRect room{xs[l], ys[t], xs[r], ys[b]};
          if (std::any_of(clear.begin(), clear.end(), [&room](const PixelRect& c) { return Overlap(room, c); }))
            continue;
          best = room;
          bestShown = shown;
        }
    }
  return best;
}

int64_t CoveredArea(const PixelRect& a, const PixelRect& b) {
  if (!Overlap(a, b)) return 0;
  return int64_t{std::min(a.right, b.right) - std::max(a.left, b.left)} *
         (std::min(a.bottom, b.bottom) - std::max(a.top, b.top));
}

// A companion of at most width x height in the room, as near the point as
// the room allows.
PixelRect InRoom(const PixelRect& room, int width, int height, int nearX, int nearY) {
  const int w = std::min(width, room.Width()), h = std::min(height, room.Height());
  const int x = std::clamp(nearX, room.left, room.right - w);
  const int y = std::clamp(nearY, room.top, room.bottom - h);
  return {x, y, x + w, y + h};
}

}  // namespace

PixelRect CompanionRoomFind(const PixelRect& workArea, const PixelRect& owner,
                             const std::vector<PixelRect>& keepClear, const PixelRect& farFrom, int width,
                             int height, int leastWidth, int leastHeight) {
  std::vector<PixelRect> withOwner = keepClear;
  withOwner.push_back(owner);
  const std::vector<PixelRect>& offOwner = withOwner;
  for (const std::vector<PixelRect>* clear : {&offOwner, &keepClear}) {
    const PixelRect room = LargestRoom(workArea, *clear, width, height, leastWidth, leastHeight);
    if (room.Width() > 0) return InRoom(room, width, height, owner.left, owner.bottom);
  }
  // At the least size along the work area's top or foot, at its ends or
  // beside a companion already there: where it covers the least of the rows
  // and buttons, then of the plot, then lies farthest to the right (away
  // from the run type and the placement boxes, which start on the left).
  const int w = std::min(leastWidth, workArea.Width()), h = std::min(leastHeight, workArea.Height());
  std::vector<int> lefts{workArea.right - w, workArea.left};
  for (const PixelRect& r : keepClear) {
    if (r.left - w >= workArea.left) lefts.push_back(r.left - w);
    if (r.right + w <= workArea.right) lefts.push_back(r.right);
  }
  PixelRect best;
  std::tuple<int64_t, int64_t, int> bestCost{INT64_MAX, INT64_MAX, 0};
  for (const int y : {workArea.top, workArea.bottom - h})
    for (const int x : lefts) {
      const PixelRect place{x, y, x + w, y + h};
      int64_t rows = 0;
      for (const PixelRect& r : keepClear) rows += CoveredArea(place, r);
      // The plot counts apart, by the height of it covered: what matters is
      // the band across it left clear.
      const int64_t plotHeight =
          Overlap(place, farFrom) ? std::min(place.bottom, farFrom.bottom) - std::max(place.top, farFrom.top) : 0;
      const std::tuple<int64_t, int64_t, int> cost{rows - CoveredArea(place, farFrom), plotHeight, -x};
      if (cost < bestCost) {
        bestCost = cost;
        best = place;
      }
    }
  return best;
}

CompanionPlace PlaceBeside(const PixelRect& virtualScreen, PixelRect owner, bool ownerMaximised, int width,
                           int height) {
  if (virtualScreen.right - owner.right - width > kGap) return {owner.right + kGap, owner.top};
  if (owner.left - width - virtualScreen.left > kGap) return {owner.left - kGap - width, owner.top};
  if (ownerMaximised) owner = Shrunk(owner);
  return SideCandidates(virtualScreen, owner, owner.top, width, height);
}

CompanionPlace PlaceUnderPanel(const PixelRect& virtualScreen, const PixelRect& workArea, PixelRect owner,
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

CompanionPlace PlaceBelow(const PixelRect& workArea, PixelRect owner, bool ownerMaximised, int height) {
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

CompanionPlace WithinWorkArea(const PixelRect& workArea, const PixelRect& ownerButtons, PixelRect companion) {
  const int width = companion.Width(), height = companion.Height();
  int x = std::max(workArea.left, std::min(companion.left, workArea.right - width));
  int y = std::max(workArea.top, std::min(companion.top, workArea.bottom - height));
  const bool coversButtons = x < ownerButtons.right && x + width > ownerButtons.left && y < ownerButtons.bottom &&
                             y + height > ownerButtons.top;
  if (coversButtons) y = std::max(workArea.top, ownerButtons.top - kGap - height);
  return {x, y};
}

CompanionPlace BesideWithinWorkArea(const PixelRect& workArea, const PixelRect& ownerButtons,
                                    const PixelRect& anchor, int width, int height) {
  const PixelRect right{anchor.right, anchor.top, anchor.right + width, anchor.top + height};
  const PixelRect left{anchor.left - width, anchor.top, anchor.left, anchor.top + height};
  const auto inside = [&workArea](const PixelRect& r) {
    return r.left >= workArea.left && r.top >= workArea.top && r.right <= workArea.right && r.bottom <= workArea.bottom;
  };
  if (inside(right)) return WithinWorkArea(workArea, ownerButtons, right);
  if (inside(left)) return WithinWorkArea(workArea, ownerButtons, left);
  return WithinWorkArea(workArea, ownerButtons, right);
}

}  // namespace brunvel
