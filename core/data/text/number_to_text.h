// The general numeric form of a number in a field chosen at run time, as the
// residual calculation and the velocity-run simulation write wavelengths.
#pragma once

#include <cstdint>
#include <string>

namespace brunvel {

// x in the general form of width w with d significant digits under scale
// factor k: fixed point in w - 4 columns followed by 4 blanks when x rounded to
// d digits is 0 or lies in [0.1, 10^d), otherwise exponent form with one digit
// before the point; asterisks when the value does not fit. Exactly w
// characters; empty for w < 1. The exponent form is the one of scale factor 1,
// the only one the program uses: any other k, or d < 1, throws
// std::invalid_argument.
std::string NUMBERTOTEXT(int32_t k, int32_t w, int32_t d, double x);

}  // namespace brunvel
