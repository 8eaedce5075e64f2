// The Quorbin plot file: a tab-separated table of the point averages Mn, Mw,
// My1, Mz, My2 and Mz+1 with doubled error bars and their reciprocals, by
// section of points, written to the plot file (unit 16) and closed.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/analysis/quorbin_data.h"

namespace QUORBIN {

// The twelve average arrays in file order: Mn, dMn, Mw, dMw, My1, dMy1, Mz,
// dMz, My2, dMy2, Mz+1, dMz+1 (1-based point arrays).
using QuorbinAverageArrays = std::array<const PointArray*, 12>;

// level <= 0: six-, five- and three-average sections; 1: five and three;
// 2 or more: three only. Error bars are kept on the first point of the first
// section written and every fifth after it. The caller's arrays are not
// changed; a value that does not fit nine characters, a negative or a
// non-finite one, is written as nine asterisks.
void QUORBIN_PLOTFILEWRITE(int32_t first, int32_t last, int32_t first3, int32_t first5, int32_t last5, int32_t last3,
                           int32_t level, const PointArray& r2half, const PointArray& pointConc, float cScale,
                           float mScale, std::string_view title, const QuorbinAverageArrays& averages);

}  // namespace QUORBIN
