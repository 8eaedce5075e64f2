// The fit criterion of a weighted deviation sum: RMS, mean absolute deviation,
// variance or reduced chi-squared, as the fit's FITTYPE selects.
#pragma once

#include <cstdint>

#include "core/data/text/fixed_text.h"

// The penalty the objective returns for a point outside the parameter limits
// (single-precision 2e30 widened); also the criterion of a sum that has no
// weight, or for chi-squared no degrees of freedom.
inline constexpr double kLimitsPenalty = 2.0000000300949324e30;

// By FITTYPE: 1 "RMS" √(sum/weightTotal); 2 "Abs" and 3 "Var" sum/weightTotal;
// 4 "Chi2" sum/(count − p). The name goes to label, blank-padded. With a
// weight total of 0, or for Chi2 with count ≤ p, the result is kLimitsPenalty
// rather than an infinity, a NaN or a negative criterion. Another FITTYPE
// returns 0 and leaves label alone. Touches nothing else, so concurrent calls
// with their own labels are safe.
double FITCRITERION_VALUE(const double& sum, const int32_t& count, const int32_t& p, const double& weightTotal,
                          brunvel::FixedText<20>& label);
