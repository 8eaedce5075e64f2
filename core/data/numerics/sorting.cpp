// Quicksort by key with the middle record as pivot.
#include "core/data/numerics/sorting.h"

#include <utility>

// The pivot (the record at position n/2, from 1) is moved to the end; records
// with keys up to the pivot key are gathered at the front in one pass; the
// pivot then goes right after them.
void KEYINDEX_PARTITION(std::span<KEYEDVALUE> a, int32_t& position) {
  const size_t n = a.size();
  if (n <= 1) {
    position = static_cast<int32_t>(n);
    return;
  }
  std::swap(a[n / 2 - 1], a[n - 1]);
  const int32_t pivot = a[n - 1].KEY;
  size_t i = 0;
  for (size_t j = 0; j + 1 < n; ++j) {
    if (a[j].KEY <= pivot) std::swap(a[i++], a[j]);
  }
  std::swap(a[i], a[n - 1]);
  position = static_cast<int32_t>(i + 1);
}

// Each part is sorted on its own, so the order of sorting them does not change
// the result: the smaller part is sorted by recursion and the larger one by
// the loop, which keeps the depth within log2(n) even when many keys are equal.
void KEYINDEX_QUICKSORT(std::span<KEYEDVALUE> a) {
  while (a.size() > 1) {
    int32_t position = 0;
    KEYINDEX_PARTITION(a, position);
    const std::span<KEYEDVALUE> left = a.first(static_cast<size_t>(position) - 1);
    const std::span<KEYEDVALUE> right = a.subspan(static_cast<size_t>(position));
    if (left.size() < right.size()) {
      KEYINDEX_QUICKSORT(left);
      a = right;
    } else {
      KEYINDEX_QUICKSORT(right);
      a = left;
    }
  }
}
