// Releases the numerical core's arrays of a finished fit when the fit screen
// closes. Each array is released only when allocated, with the release check
// at its fixed location code.
#pragma once

namespace FITARRAYS {

// The run-data arrays (SCANARRAYSFREE), the saved dc/dt concentrations, the
// simulated signal, the extinction coefficients and the fit's read buffers
// (r_xl, y_xl, w_xl of the cell-data fetch).
void FITARRAYSFREE();

}  // namespace FITARRAYS
