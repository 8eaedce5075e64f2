// The correction factors of a concentration-dependent species at every radial
// point, eta = 1 − D/D0 and eps = 1 − s/s0, and from them the correction
// vectors of the finite-element step:
//   Cu(m) = eta(m)·c(m+1), Cv(m) = eta(m)·c(m), Cw(m) = eta(m+1)·c(m), Ca(m) = eps(m)·c(m)
// with eta = eps = 0 at points 0 and N+1. In an isodesmic self-association
// model the base coefficients are the n-mer averages of the species'
// self-association, recomputed only when the totals at a point change.
#pragma once

#include <array>
#include <cstdint>

#include "core/lamm/lamm_data.h"

namespace SEDCOEFFMOD {
// s0 of a species at radial index m: SED0 for a species in no
// self-association (c = the sum of the totals), else the concentration-weighted
// mean of the n-mers' s (c = its own total).
void SEDCOEFF_ISA(const int32_t& run, const int32_t& species, const int32_t& radialIndex,
                  const std::array<double, 2>& totals, double& base, double& c, brunvel::LammContext& ctx);
}  // namespace SEDCOEFFMOD

namespace DIFFCOEFFMOD {
// D0 as SEDCOEFF_ISA gives s0; the n-mer mean of D is weighted by n·c_n.
void DIFFCOEFF_ISA(const int32_t& run, const int32_t& species, const int32_t& radialIndex,
                   const std::array<double, 2>& totals, double& base, double& c, brunvel::LammContext& ctx);
}  // namespace DIFFCOEFFMOD

namespace CLAVSIM_MATRICESMODULE {

// Status of CUVWCALC besides 0: a self-association equilibrium failed at some
// point; its distribution was emptied there (eta = eps = 0) and the failure
// was traced once for the run.
inline constexpr int32_t kEquilibriumFailed = 1;

// Whether CUVWCALC has any effect for this species: GCALC reads its vectors,
// its isodesmic branch refreshes the run's n-mer records, or the listing of
// debug output 16 is on. The run simulation skips the call otherwise.
bool CorrectionVectorsWanted(int32_t species);

// Fills ctx.Cu, Cv, Cw, Ca (indices 0..NRADII+1) for species i of run j and,
// while debug output 16 is on, appends its listing.
int32_t CUVWCALC(const int32_t& species, const int32_t& run, const brunvel::LammTotals& concTotal,
                 brunvel::LammContext& ctx);

}  // namespace CLAVSIM_MATRICESMODULE
