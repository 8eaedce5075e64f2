// The least-squares kernel of the Quorbin analysis: a weighted polynomial of
// degree 1..3 in centred, partly orthogonalised powers of x over one range of
// the shared fit arrays, with the fit's two error estimates and variance.
#pragma once

#include <cstdint>

namespace QUORBIN {

// Fits FITY against FITX over first..last with weights FITWT (or unit
// weights), leaving FITW, FITXMEAN, FITYMEAN, FITX2MEAN, FITX3MEAN, FITSXX,
// FITNPTS and FITB3 behind. The variance divides the residual sum of squares
// by n - 3 for every degree; inflate 1 triples it. Returns false, with every
// result 0, for three or fewer points, a zero weight sum or a singular system.
bool QUORBIN_RANGEFIT(int32_t first, int32_t last, int32_t degree, int32_t unitWeights, float& b1, float& b2,
                      float& err1, float& err2, float& variance, int32_t inflate);

// The fitted polynomial of the last fit at d = x - FITXMEAN, and its slope
// and slope error at x, from the coefficients that fit returned.
float QuorbinFitValue(float d, float b1, float b2);
float QuorbinFitSlope(float x, float b1, float b2);
float QuorbinFitSlopeErr(float x, float e1, float e2);

}  // namespace QUORBIN
