// The rate equations of mass-action kinetics in the reaction extents, with
// their Jacobian, in the callback forms of the integrators.
//
// State: the extents ξ(1..NRXNS) (mol/L), 0 at the start of every interval;
// the species follow as c(j) = c0(j) + Σ_r STOICH(j, r)·ξ(r) with c0 the
// molar concentrations of the point (RPAR). Rates:
//   dξ(r)/dt = KF(r)·Π_{ν<0} c(j)^−ν − KR(r)·Π_{ν>0} c(j)^ν,  ν = STOICH(j, r)
// (an empty product is 1). The Jacobian row r, formed only for reactions
// whose KINETICMODEL entry is 1, is ∂F(r)/∂ξ(q) by ∂c(j)/∂ξ(q) = STOICH(j, q).
//
// The ABCD routines are the same equations written out for the one scheme
// A + B ⇌ C (reaction 1), B + C ⇌ D (reaction 2), species 1..4 = A, B, C, D.
#pragma once

#include <cstdint>

namespace KINETICSTEPMODULE {

// Bulirsch-Stoer derivative form; also the (never called) mass-matrix slot.
void KINDERIVS(const double& x, const double* xi, double* dxidt, double* RPAR);
void KINFCN(const int32_t& N, const double& x, const double* xi, double* F, double* RPAR, int32_t* IPAR);
// DFY(r, q) at DFY[(r − 1) + (q − 1)·LDFY].
void KINJAC(const int32_t& N, const double& x, const double* xi, double* DFY, const int32_t& LDFY, double* RPAR,
            int32_t* IPAR);

void ABCDDERIVS(const double& x, const double* xi, double* dxidt, double* RPAR);
void ABCDFCN(const int32_t& N, const double& x, const double* xi, double* F, double* RPAR, int32_t* IPAR);
void ABCDJAC(const int32_t& N, const double& x, const double* xi, double* DFY, const int32_t& LDFY, double* RPAR,
             int32_t* IPAR);

// Output routine handed to the integrators with output switched off.
void KINSOLOUT(const int32_t& NR, const double& XOLD, const double& X, double* Y, const double* RC, const int32_t& LRC,
               const int32_t* IC, const int32_t& LIC, const int32_t& N, double* RPAR, int32_t* IPAR, int32_t& IRTRN);

// Whether the active model is exactly the ABCD scheme (two reactions over
// species 1..4 with those stoichiometric numbers), for which the hand-coded
// routines may stand in for the general ones.
bool ModelIsAbcdScheme();
// Whether the hand-coded routines serve the integration: developer option 17
// and a model of exactly their scheme; with the option on for another model
// a trace line says that the general routines are used.
bool AbcdRoutinesChosen();

}  // namespace KINETICSTEPMODULE
