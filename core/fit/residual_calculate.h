// The residual sums of one run: its calculated signal against its observed
// data over the fit ranges, reduced to a weighted deviation sum, a point count
// and a weight sum (velocity runs as time differences of scan pairs).
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"

// Caller codes of RESIDUALCALCULATE (printed in its entry trace only).
inline constexpr int32_t kResidualFromFitFcn = 1;
inline constexpr int32_t kResidualFromGoodnessOfFit = 2;
inline constexpr int32_t kResidualFromMinFileWrite = 4;
inline constexpr int32_t kResidualFromResidualsReplot = 5;

// The debug outputs that list every scored point of every call, and the
// calculated differences of every tenth velocity pair.
inline constexpr int32_t kResidualDetailOutput = 25;
inline constexpr int32_t kResidualDifferenceOutput = 10;
// Whether either listing is on: each call then lists its own work, so a
// caller does not hand another its table in place of a call.
bool ResidualListingsOn();

// Scores run iRun with nWL wavelengths and total_scans scans.
//
// Velocity runs (EQUILIBRIUMFIT zero) are fitted as pairs: pair p of the P =
// total_scans / 2 pairs is scan p minus scan p + P. The pair difference of
// SIM on the run's grid SIMRADIUS(., 1, iRun) is interpolated onto the pair's
// radii RADII(1..NPOINTSEXP(p), p, iRun) (NO_VALUE outside the grid) and
// compared with OBS. Equilibrium runs compare SCANSEQHAT with SCANSEQ.
//
// start and cutoff point at column iRun of NSTART and NCUTOFF (start[k - 1]
// is the first fitted point of scan or pair k). Only points start..cutoff are
// scored: sum adds wt·dev² (FITTYPE 1, 3, 4) or wt·|dev| (FITTYPE 2) with dev
// = calc − obs; count adds every point of the range at every one of NWL(iRun)
// wavelengths, whatever its weight; weightSum adds each range's weights,
// summed in single precision. Another FITTYPE leaves all three zero.
//
// dcdtHat, when given, is the caller's (point, wavelength, pair) table with
// at least MAXRADII points, nWL wavelengths and P pairs: for velocity runs it receives
// the calculated differences at every point 1..NPOINTSEXP of every pair;
// equilibrium runs never touch it. Debug output 25 lists every scored point
// (squared deviations only), debug output 10 the differences of every tenth
// pair.
//
// Reads the shared run data and writes only its outputs and dcdtHat, so calls
// for different runs may run at the same time. Returns 0, or the status of a
// work table that could not be obtained (recorded by ALLOCSTATUS_CHECK at code
// 57 or 60); the three sums are then zero and must not be used.
int32_t RESIDUALCALCULATE(const int32_t& nWL, const int32_t& total_scans, const int32_t* start,
                          const int32_t* cutoff, const int32_t& iRun, double& sum, int32_t& count, double& weightSum,
                          const int32_t& from, const brunvel::ArrayView<double, 3>* dcdtHat = nullptr);
