// Which lines of a long debugging table are written: the head, a few lines
// from the middle and the tail; the two stretches between them are left out.
#pragma once

#include <cstdint>

namespace brunvel {
// The left-out stretches [lo1, hi1) and [lo2, hi2) of one table, for callers
// that list several tables at once on different threads.
struct ListRanges {
  int32_t lo1 = 0, hi1 = 0, lo2 = 0, hi2 = 0;
  // Of a table of n lines, lines 1..first-1, `middle` lines from n/2 + 1 and
  // the `last` lines ending at n are listed.
  static ListRanges Of(int32_t first, int32_t middle, int32_t last, int32_t n) {
    return {first, n / 2 + 1, middle + n / 2 + 1, n - last + 1};
  }
  bool Skipped(int32_t i) const { return (lo1 <= i && i < hi1) || (lo2 <= i && i < hi2); }
};
}  // namespace brunvel

namespace DCDT {
// Left-out stretches [lo1, hi1) and [lo2, hi2) of the current table.
struct ListingRangeRecords {
  int32_t listSkipLo1 = 0;
  int32_t listSkipHi1 = 0;
  int32_t listSkipLo2 = 0;
  int32_t listSkipHi2 = 0;
};
// Joins no job: no job reads it (the computations list their tables through
// ListRanges values of their own), so no job's answer depends on it.
inline constinit ListingRangeRecords theListingRanges{};
inline auto& listSkipLo1 = theListingRanges.listSkipLo1;
inline auto& listSkipHi1 = theListingRanges.listSkipHi1;
inline auto& listSkipLo2 = theListingRanges.listSkipLo2;
inline auto& listSkipHi2 = theListingRanges.listSkipHi2;
}  // namespace DCDT

// Of a table of n lines, lines 1..first-1, `middle` lines from n/2 + 1 and the
// `last` lines ending at n are listed.
void LISTRANGESSET(const int32_t& first, const int32_t& middle, const int32_t& last, const int32_t& n);
// True when line i of the current table is left out.
bool LISTLINESKIPPED(const int32_t& i);
