// Two small look-ups of the core: the ordering key of fit-parameter records
// and the nearest element of an increasing array.
#pragma once

#include <cstdint>

#include "core/data/records/parameter_table.h"

// (FIT = 0 ? 1,000,000 : 0) + PTYPE x 10,000 + ID in 32-bit arithmetic:
// sorting by it puts the fitted parameters first, each group by type and then
// by identifier.
int32_t CELLKEY(const PARAMETERDATATYPE& record);

// The 1-based index of the element of a(1..n), sorted increasingly with equal
// neighbours allowed, that lies nearest to x: of a run of equal values the
// last one, and midway between two elements the lower one. The scan ends at
// the first element whose distance does not decrease; distances start at
// 1e33 in the array's precision, and comparisons with a value that is not a
// number are false. n <= 0 gives n. Every caller asks for the nearest element
// (mode 0), the only mode there is.
int32_t NEAREST_INDEX_R8(const double* a, const double& x, const int32_t& n, const int32_t& mode);
int32_t NEAREST_INDEX_R4(const float* a, const float& x, const int32_t& n, const int32_t& mode);
