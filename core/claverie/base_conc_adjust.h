// Constraints on a species' simulated concentrations at the last grid points
// before the cell base, applied after every time step: an upper limit, a lower
// limit, smoothing with a symmetric filter of integer weights, and a
// least-squares fit of w = a + b·exp(c·x), x = (r − r1)², in this order. The
// adjustment changes those points only; it neither preserves the mass in the
// cell nor corrects anything elsewhere.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/record_families.h"

namespace BASECONCADJUSTMODULE {

using brunvel::Dim;
using brunvel::Dim1;
using brunvel::FixedArray;
using brunvel::kMaxSpecies;
using brunvel::Logical1;

// The base concentration adjustment of the fit's model.
struct BaseAdjustSettings {
  // Settings per species, handed over from the control data before a fit and
  // only read while runs are simulated. Concentrations in g/L.
  FixedArray<Logical1, Dim1(kMaxSpecies)> BASEADJLASTN;   // last NBASEADJPOINTS points, else a fraction
  int32_t NBASEADJPOINTS;                                 // points adjusted in last-N mode
  FixedArray<double, Dim1(kMaxSpecies)> BASEADJFRACTION;  // fraction of NRADII adjusted
  FixedArray<Logical1, Dim1(kMaxSpecies)> BASEADJUSEMAX;
  FixedArray<double, Dim1(kMaxSpecies)> BASEADJMAXCONC;  // upper limit
  FixedArray<Logical1, Dim1(kMaxSpecies)> BASEADJUSEMIN;
  FixedArray<double, Dim1(kMaxSpecies)> BASEADJMINCONC;  // lower limit
  FixedArray<Logical1, Dim1(kMaxSpecies)> BASEADJSMOOTH;
  FixedArray<int32_t, Dim1(kMaxSpecies)> BASEADJSMOOTHPTS;  // smoothing width; half-width m = width/2
  FixedArray<int32_t, Dim{-10, 10}> BASEADJFILTER;          // smoothing weights f(−10..10)
  FixedArray<Logical1, Dim1(kMaxSpecies)> BASEADJFITPOLY;   // restores the unadjusted values; no polynomial is fitted
  FixedArray<int32_t, Dim1(kMaxSpecies)> BASEADJPOLYDEG;    // carried, not used
  FixedArray<Logical1, Dim1(kMaxSpecies)> BASEADJFITEXP;    // replace the points by the exponential fit
};
inline constinit BaseAdjustSettings theBaseAdjustSettings{};
inline const bool theBaseAdjustSettingsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theBaseAdjustSettings); });
inline auto& BASEADJLASTN = theBaseAdjustSettings.BASEADJLASTN;
inline auto& NBASEADJPOINTS = theBaseAdjustSettings.NBASEADJPOINTS;
inline auto& BASEADJFRACTION = theBaseAdjustSettings.BASEADJFRACTION;
inline auto& BASEADJUSEMAX = theBaseAdjustSettings.BASEADJUSEMAX;
inline auto& BASEADJMAXCONC = theBaseAdjustSettings.BASEADJMAXCONC;
inline auto& BASEADJUSEMIN = theBaseAdjustSettings.BASEADJUSEMIN;
inline auto& BASEADJMINCONC = theBaseAdjustSettings.BASEADJMINCONC;
inline auto& BASEADJSMOOTH = theBaseAdjustSettings.BASEADJSMOOTH;
inline auto& BASEADJSMOOTHPTS = theBaseAdjustSettings.BASEADJSMOOTHPTS;
inline auto& BASEADJFILTER = theBaseAdjustSettings.BASEADJFILTER;
inline auto& BASEADJFITPOLY = theBaseAdjustSettings.BASEADJFITPOLY;
inline auto& BASEADJPOLYDEG = theBaseAdjustSettings.BASEADJPOLYDEG;
inline auto& BASEADJFITEXP = theBaseAdjustSettings.BASEADJFITEXP;

// Listing switches of the calling thread (debug output 20): the listing is on;
// the settings header is due at the next call (lowered once written).
inline thread_local bool BASEADJDEBUG = false;
inline thread_local bool BASEADJHEADER = false;

// Adjusts the `count` values `before` of species k (the concentrations at grid
// indices NRADII − count + 1 .. NRADII of run `run`) into `after`; with every
// switch off `after` equals `before`. count is limited to 0..NRADII and the
// smoothing half-width to min(10, (count − 1)/2), each limit noted once in the
// general log. A fit whose systems cannot be solved, or whose result is not
// finite, leaves the values of the earlier treatments. `time` (s) is listed only.
void BASECONCADJUST(const int32_t& k, const double* before, double* after, const int32_t& run, int32_t count,
                    double time);

// The number of points adjusted for species k on a grid of n points.
int32_t BaseAdjustCount(int32_t k, int32_t n);

}  // namespace BASECONCADJUSTMODULE
