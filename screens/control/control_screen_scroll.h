// The control screen's window onto its reactions (6 rows) and species
// (7 columns): the first item a scroll code moves to, and the scroll bar's
// range.
#pragma once

#include <optional>

namespace brunvel {

inline constexpr int kVisibleReactionRows = 6;
inline constexpr int kVisibleSpeciesColumns = 7;

// Scroll codes: 0 line up, 1 line down, 2 page up, 3 page down, 4 thumb
// position, 5 thumb track, 6 top, 7 bottom. The new first item of n items
// shown `page` at a time, or none when the view does not move.
std::optional<int> ScrollFirstFor(int code, int position, int first, int count, int page);

// A scroll bar over count items shown page at a time: enabled with the range
// 0..count-1 only when they do not all fit.
struct ScrollBarRange {
  bool enabled = false;
  int maximum = 0;
  int page = 0;
};
ScrollBarRange ScrollBarRangeFor(int count, int page);

}  // namespace brunvel
