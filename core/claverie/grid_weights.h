// The weight tables u, v, w of a run's grid: on element i, between points i
// and i + 1 of length dr(i), the r-weighted integrals of the two hat
// functions divided by dr(i)²,
//   ∫ r·φ_left / dr² = a_i + 1/6,   ∫ r·φ_right / dr² = a_i + 1/3,   a_i = r_i / (2·dr(i)),
// with which a coefficient's values at the element's ends enter the
// r-weighted integral of coefficient·φ′·φ′. Slot 1 of row p holds the entry
// of column p − 1, slot 2 of column p, slot 3 of column p + 1; slots 4..8 and
// rows beyond the grid hold NO_VALUE.
#pragma once

#include <cstdint>

#include "core/lamm/lamm_data.h"

namespace CLAVERIEGRIDMODULE {

// Fills U, V, W (the thread's UMATRIX, VMATRIX, WMATRIX) from the grid
// SIMRADIUS(1..NRADII, 1, run), band by band.
void TUVWMATRICES(const int32_t& run, brunvel::GridWeightTable& U, brunvel::GridWeightTable& V,
                  brunvel::GridWeightTable& W);

}  // namespace CLAVERIEGRIDMODULE
