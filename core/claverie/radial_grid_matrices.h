// The mass, diffusion and sedimentation matrices of a run's radial grid for
// linear finite elements, and the gradient-spaced grid of one species.
//
// With hat functions φ_p on the grid points r_p (1 at p, 0 at the other
// points, linear between), row a and column b of the three tridiagonal
// matrices are
//   B(a, b)  = ∫ r·φ_a·φ_b dr,   A1(a, b) = ∫ r·φ_a′·φ_b′ dr,   A2(a, b) = ∫ r²·φ_a′·φ_b dr
// over the cell. Column 1 of a band row holds the coupling with point p − 1,
// column 2 the diagonal, column 3 the coupling with point p + 1.
#pragma once

#include <cstdint>

#include "core/lamm/lamm_data.h"

namespace CLAVERIEGRIDMODULE {

// Builds A1, A2 and B (rows 1..NRADII) of run `run` on the grid of grid
// species k. dr points at DR(1, run) (the spacing of each region). When
// VARIABLEGRID is set the grid SIMRADIUS(·, k, run) is first rebuilt from the
// species' concentrations conc(0..NRADII + 1) (CM(·, k, run)): closely spaced
// where the profile is steep, widely where it is flat, meniscus and last point
// unchanged.
void CLAVERIEGRID(const int32_t& nSpacings, const double* dr, const int32_t& k, const int32_t& run, const double* conc,
                  brunvel::LammBand& A1, brunvel::LammBand& A2, brunvel::LammBand& B);

// The element lengths of the gradient-spaced grid for profile c(1..n) on radii
// r(1..n), meniscus rm, cell length L: h(1..n−1) in h[1..n−1]. False when the
// points are not to be moved (no gradient anywhere, or n ≤ 2).
bool GradientSpacedLengths(int32_t n, const double* r, const double* c, double L, double* h);

}  // namespace CLAVERIEGRIDMODULE
