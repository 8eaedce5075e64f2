// Completes the hydrodynamic description of a species: from three of molar
// mass, sedimentation coefficient, density increment (1 - vbar rho),
// diffusion coefficient and frictional ratio, the other two.
#pragma once

#include <cstdint>

// code: the sum of 1 (M), 2 (s), 4 (b), 8 (D) and 16 (ff0) over the known
// quantities; RT in erg/mol, eta in poise, rho in g/cm3, M in g/mol, s in
// seconds, D in cm2/s. The two unknown quantities are written in place.
// status: 0 both computed, 1 code outside 7..28, 2 no formula for the code
// (a first result already written stays), 3 a computed quantity is not finite.
void QUANTITYCONVERT(const int32_t& code, const double& RT, const double& eta, const double& rho, double& M,
                     double& s, double& D, double& b, double& ff0, int32_t& status);
