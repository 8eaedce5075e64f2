// The starting state of a minimisation: the Levenberg-Marquardt set-up, the
// starting simplex, and the randomly perturbed start of a restart.
#pragma once

#include <cstdint>
#include <span>

namespace brunvel {

// Records the fit number (REPLICATEINDEX), copies x0 (n values, n held to
// 0..4413) into STARTPOINT, and allocates LMJACOBIAN (NRESIDUALS by n) and
// LMRESIDUALS (NRESIDUALS) afresh; false when either allocation failed (the
// failure is reported by the allocation check).
bool LMFIT_SETUP(int32_t fitNumber, int32_t n, std::span<const double> x0);

// Builds the n + 1 starting vertices (n = NPARAMS) in PARAMS around the start
// point in column 1, by SIMPLEXINITMETHOD: 1 one step per coordinate, 2 graded
// scaling, 3 cyclic powers of 1.01, any other value n + 1 copies; the start
// point ends in column n + 1. A row in which every vertex holds the same value
// has vertex 1 shifted by 0.1 times a fresh random number. Nothing for n = 0
// or a PARAMS too small for n.
void SIMPLEXSTART();

// y = x; unless copyOnly is non-zero, each y(i) is then multiplied by
// 1 + u + sign(u) PERTURBFRACTMIN with u = 2 (PERTURBFRACTMAX - PERTURBFRACTMIN)
// (r - 0.5), r a random number (all n drawn first), so the relative change lies
// between the two fractions with a random sign. y holds at least x's size.
void RESTARTPOINT_PERTURB(int32_t copyOnly, std::span<const double> x, std::span<double> y);

}  // namespace brunvel
