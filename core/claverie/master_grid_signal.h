// The calculated signal of a scan when every species has a grid of its own:
// the species' concentrations interpolated onto the run's region grid (the
// master grid) and summed with their extinction coefficients.
#pragma once

#include <cstdint>

namespace CLAVERIEGRIDMODULE {

// The master grid of run `run` at points 1..n (n = KCHG(NSPACINGS, run)): from
// RM(run), DR(j, run) apart in region j. Writes master[1..n]; returns n.
int32_t MasterGridBuild(int32_t run, double* master);

// Writes SIM(1..NRADII, w, iScan, run) for every wavelength w of the run:
// Σ_k EXTCOEFF(k, w, run)·W(i, k), W the concentration CM(·, k, run) on the
// grid SIMRADIUS(·, k, run) interpolated linearly onto the master grid (0
// outside the species' grid). Writes nothing where SIM or EXTCOEFF lack room.
void GRIDMASTERINTERPOLATE(const int32_t& run, const int32_t& iScan);

}  // namespace CLAVERIEGRIDMODULE
