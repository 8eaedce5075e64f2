// Releases the numerical core's arrays of a finished fit when the fit screen
// closes. Each array is released only when allocated, with the release check
// at its fixed location code.
#pragma once

namespace FITARRAYS {

// The fit's read data: the cell's radii, signals and weights (r_xl, y_xl, w_xl).
void FITARRAYSFREE();

}  // namespace FITARRAYS
