// The omega-squared-t text of an XL-I scan file's parameter line: a real in
// exponent form with a scale factor, as a Fortran kPEw.d edit writes it.
#pragma once

#include <cstdint>

// Writes value into buffer (length characters, blank-padded, no terminator)
// right-justified in w characters: d + 1 significant digits, rounded, k of
// them before the decimal point and d - k + 1 after it, then "E", the sign and
// two digits of the exponent of the form 0.ddd lowered by k (an exponent of
// three digits takes the place of the "E"). A text that does not fit in w is
// w asterisks. 1 <= k <= d + 1 is expected.
void XLIREALTEXT(const int32_t& k, const int32_t& w, const int32_t& d, const double& value, char* buffer,
                 int32_t length);
