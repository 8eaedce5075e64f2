// The sliding-window noise estimate of the Quorbin analysis: the mean RMS
// residual of quadratic fits to seven-point windows of the profile.
#pragma once

#include <cstdint>

namespace QUORBIN {

// Estimates the noise of FITY (against FITX) over points 1..nPoints from the
// first 30 windows; with writeList it also lists every window's noise and the
// closing line in the tables file (unit 15). No window (fewer than 8 points)
// gives 0; one window gives a spread of 0.
void QUORBIN_NOISE(int32_t writeList, int32_t nPoints, float& noise);

}  // namespace QUORBIN
