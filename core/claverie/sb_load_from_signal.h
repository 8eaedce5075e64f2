// Loading concentrations from a signal profile: the concentration of every
// species at every grid point of a synthetic-boundary run from the signal
// there, the species' extinction coefficients and the components' loading
// ratios, with the mass-action law for the species that reactions form.
#pragma once

#include <array>
#include <cstdint>

#include "core/data/values/core_capacities.h"

namespace CLAVSIM_SUBS {

// The state of one loading, which the solver's callbacks read: nothing is
// shared between loadings of runs made at the same time.
struct SbLoadState {
  int32_t LOADRUN = 0;                                      // the run being loaded
  std::array<double, brunvel::kMaxSpecies> LOADEXTCOEFF{};  // E(j) at the run's first wavelength, L/g
  double LOADSIGNAL = 0.0;                                  // signal of the point being solved
  std::array<double, brunvel::kMaxComponents> LOADSOLVEX{};  // start of the next point's solve
  int32_t unconverged = 0;                                   // points the solver left unconverged
};

// C(i, j) at C[(j − 1)·ldc + i − 1], i = 1..NRADII: on entry column 1 holds the
// signal of each point; on return every column holds its species'
// concentration, g/L. ratio(k) is component k's loading relative to
// component 1, by mass. With reactions every point is solved by NLEQSOLVE and
// its result kept whether or not it converged; the points that did not are
// counted in load.unconverged and reported once on a status line.
void ConcInitFromScan1(SbLoadState& load, const int32_t& run, double* C, int32_t ldc, const double* ratio);

// Residuals of point load.LOADSIGNAL at component concentrations x(1..n): the
// signal equation and the ratio equations. flag > 0 leaves f untouched.
void SBLOAD_RESIDUALS(const SbLoadState& load, const double* x, double* f, int32_t n, int32_t flag);

// Their Jacobian, column-major with leading dimension ldJ.
void SBLOAD_JACOBIAN(const SbLoadState& load, double* J, int32_t ldJ, const double* x, int32_t n);

// ∂c_i/∂x_k of non-component species i at component concentrations x, by mass.
double SPECIESCONCDERIV(int32_t i, int32_t k, const double* x);

}  // namespace CLAVSIM_SUBS
