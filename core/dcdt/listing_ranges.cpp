// Skipped stretches of a sampled listing.
#include "core/dcdt/listing_ranges.h"

// No program road calls this; it is kept for tests/core/dcdt/listing_ranges_test.cpp.
void LISTRANGESSET(const int32_t& first, const int32_t& middle, const int32_t& last, const int32_t& n) {
  const brunvel::ListRanges ranges = brunvel::ListRanges::Of(first, middle, last, n);
  DCDT::listSkipLo1 = ranges.lo1;
  DCDT::listSkipHi1 = ranges.hi1;
  DCDT::listSkipLo2 = ranges.lo2;
  DCDT::listSkipHi2 = ranges.hi2;
}

// No program road calls this; it is kept for tests/core/dcdt/listing_ranges_test.cpp.
bool LISTLINESKIPPED(const int32_t& i) {
  return brunvel::ListRanges{DCDT::listSkipLo1, DCDT::listSkipHi1, DCDT::listSkipLo2, DCDT::listSkipHi2}.Skipped(i);
}
