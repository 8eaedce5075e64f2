// The calculated pair differences of each velocity run at the fit's last
// evaluation, kept so that the residual vector and the minimum file take the
// objective's interpolation instead of repeating it (the interpolation is a
// quarter of a velocity fit's time when done three times).
//
// The objective asks for a run's table before it scores the run and marks it
// kept once the scoring succeeded; every evaluation forgets all tables first,
// so a table is only ever read for the point it was made at:
//
//   LastPairDifferencesForget();                         // evaluation starts
//   if (std::optional<ArrayView<double, 3>> t = LastPairDifferencesPrepare(run))
//     if (RESIDUALCALCULATE(..., &*t) == 0) LastPairDifferencesKeep(run);
//   ...
//   if (const AllocatableArray<double, 3>* t = LastPairDifferencesOf(run)) ...  // else interpolate again
//
// A table is (point, wavelength, pair) with MAXRADII points, the run's NWL
// wavelengths and NSCANS / 2 pairs, zero wherever RESIDUALCALCULATE leaves it
// unfilled, as a freshly allocated table is. Each run's table is written only
// by the thread that evaluates the run and read after the evaluation.
#pragma once

#include <cstdint>
#include <optional>

#include "core/data/numerics/arrays.h"

namespace brunvel {

// Forgets every run's table (the memory is kept for the next evaluation).
void LastPairDifferencesForget();
// The run's table, sized for the run and zeroed; none when the memory could
// not be had (the callers then interpolate again, as without a store).
std::optional<ArrayView<double, 3>> LastPairDifferencesPrepare(int32_t run);
// The run's prepared table holds this evaluation's differences.
void LastPairDifferencesKeep(int32_t run);
// The run's table of the last evaluation, or nullptr when it holds none.
const AllocatableArray<double, 3>* LastPairDifferencesOf(int32_t run);

}  // namespace brunvel
