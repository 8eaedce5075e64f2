// An extinction-coefficient equation of a multi-wavelength run,
// "e(run, species) = expression of other e(run, species)", evaluated at every
// wavelength of the run on its left side.
#pragma once

#include <cstdint>
#include <string_view>

// For each wavelength w of the left side's run r0 the text after "=" is
// evaluated as "z=...@" with every right-side reference e(r, s) replaced by
// EXTCOEFF(s, w, r) in exponent form; the result goes to EXTCOEFF(s0, w, r0),
// and EXTCOEFFDERIVED(s0, r0) is set. A reference to a run or species outside
// the fit (or a wavelength the other run lacks) is left in the text, so the
// evaluator reports it as an equation error; an invalid left side is
// reported the same way and nothing is stored. Returns the evaluator's
// answer: 1, or 2 when the user chose Cancel in its error box.
int32_t EXTCOEFF_EQUATION_EVALUATE(std::string_view text);
