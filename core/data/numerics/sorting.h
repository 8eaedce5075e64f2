// In-place quicksort of value records by an integer key (extinction
// coefficients by wavelength).
#pragma once

#include <cstdint>
#include <span>

struct KEYEDVALUE {
  double VALUE;  // the payload carried with the key
  int32_t KEY;   // the sort key
};

// Sorts a by ascending KEY; records move whole and equal keys keep no
// particular order.
void KEYINDEX_QUICKSORT(std::span<KEYEDVALUE> a);

// Partitions a around its middle record (position n/2, counted from 1): keys
// up to the pivot's before it, larger keys after. position is the pivot's
// final place, counted from 1 (0 for an empty array).
void KEYINDEX_PARTITION(std::span<KEYEDVALUE> a, int32_t& position);
