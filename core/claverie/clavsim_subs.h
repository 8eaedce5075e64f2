// The amount of solute in the simulated cell, and the concentration
// differences of the scan pairs the minimum files list.
#pragma once

#include <cstdint>

namespace CLAVSIM_SUBS {

// Rows of one species column of a run's concentrations (radial index 0..10001).
inline constexpr int64_t kColumnStride = 10002;

// ∫ r·c dr by the trapezoid rule over points 1..n, summed over species
// 1..nSpecies: Σ_i (r(i+1) − r(i))·(r(i)·c(i) + r(i+1)·c(i+1))/2. conc points
// at conc(0, 1) of columns laid out like one run of CM (kColumnStride rows
// each, row 0 unused); r at r(1). With debug output 14 on, writes the column
// titles when nSpecies is 0 (and returns 0), otherwise a line of the amounts
// of four intervals when time ≥ 0.
double TOTALMASS(const int32_t& n, const int32_t& nSpecies, const double* conc, const double* r, double time = -1.0);

// After scan iScan of run `run`: a scan that starts a pair listed in DCDTINMIN
// copies CM(·, ·, run) into the pair's slot of DCDTSAVECONC, the scan that
// ends it subtracts CM from it. h = NSCANS(run)/2; scan s belongs to pair
// p = s − h when s > h, else p = s; entry −1 names the pair h/2, −2 the pair h.
// Only the first matching slot is filled, at most the points the array holds.
void DCDTSAVE(const int32_t& run, const int32_t& iScan);

}  // namespace CLAVSIM_SUBS
