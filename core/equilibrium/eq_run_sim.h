// EQRUNSIM: the forward model of one sedimentation-equilibrium run, the
// equilibrium profile of every species between meniscus and base and its signal.
#pragma once

#include <cstdint>

namespace EQUILIBRIUMRUNSIMULATE {

// For run iRun, whose radii the caller stored in RADIUSGRID(1..nPoints, iRun)
// in increasing order, after EQRUNSIM_EVALUATIONSETUP of the evaluation:
// S2D(1..NSPECIES) = R·T/(M·∂ρ/∂c), cm²/s²; EXTCOEFF(j, w) in L/g with leading
// dimension NSPECIES; omSq in rad²/s²; rM, rB in cm. The loading
// concentrations CONCLOAD(·, iRun) are in mol/L, as the species step leaves
// them for an equilibrium fit; the simulation works in mol/L.
// Writes the run's columns of the simulator tables, CTOT(iRun) in g/L, the
// signal SCANSEQHAT(i, w, 1, iRun) (allocated by the caller) and, for a
// simulation, CM(·, ·, iRun); failures are posted as status texts.
void EQRUNSIM(const int32_t& iRun, const int32_t& nPoints, const double* S2D, const int32_t& nWl,
              const double& tempC, const double& omSq, const double* EXTCOEFF, const double& yOffset,
              const double& rM, const double& rB, const double& rpm, const double* scanTime);

// After EQRUNSIM of run iRun has converged: the signal of every scan k =
// 1..nScans at that scan's own radii RADII(1..nPoints[k-1], k, iRun), written
// to SCANSEQHAT(i, w, k, iRun). Each value is the model evaluated at the
// radius itself, with the meniscus concentrations EQRUNSIM found:
//   ideal:      c_j(r) = c_j(rm)·exp(σ_j(r² − rm²)/2)
//   non-ideal:  c_j(r) from the point solve at r (CANDNSOLVE)
//   isodesmic:  the monomer solved at r from the meniscus monomer, the total
//               c1/(1 − K·c1)²
// and signal = yOffset + Σ_j M_j·c_j·ε_j(w). Radii outside [rM, rB] lie
// outside the solution column and get NO_VALUE; so do points where the
// point solve fails, which posts the simulator's failure text.
void EQRUNSIM_DATARADII(const int32_t& iRun, const int32_t& nScans, const int32_t* nPoints, const int32_t& nWl,
                        const double* EXTCOEFF, const double& yOffset, const double& rM, const double& rB);

}  // namespace EQUILIBRIUMRUNSIMULATE
