// The caller-supplied routines of the integrators: right-hand sides,
// Jacobian, mass matrix and output routines. RPAR and IPAR are the caller's
// arrays, handed through unread.
#pragma once

#include <cstdint>

namespace brunvel {

// f(X, Y) into F(1..N).
using FcnRoutine = void (*)(const int32_t& N, const double& X, const double* Y, double* F, double* RPAR, int32_t* IPAR);
// df/dy into FJAC in the layout of the structure case (full or band).
using JacRoutine = void (*)(const int32_t& N, const double& X, const double* Y, double* FJAC, const int32_t& LDJAC,
                            double* RPAR, int32_t* IPAR);
// The mass matrix into FMAS (full or band).
using MasRoutine = void (*)(const int32_t& N, double* FMAS, const int32_t& LDMAS, double* RPAR, int32_t* IPAR);
// SEULEX output routine: called before the first and after every accepted
// step; Y is a copy; a negative IRTRN stops the integration.
using SeulexSolout = void (*)(const int32_t& NR, const double& XOLD, const double& X, double* Y, const double* RC,
                              const int32_t& LRC, const int32_t* IC, const int32_t& LIC, const int32_t& N, double* RPAR,
                              int32_t* IPAR, int32_t& IRTRN);
// DOP853 output routine: may change Y and then sets IRTRN = 2; a negative
// IRTRN stops the integration.
using Dop853Solout = void (*)(const int32_t& NR, const double& XOLD, const double& X, double* Y, const int32_t& N,
                              const double* CON, const int32_t* ICOMP, const int32_t& ND, double* RPAR, int32_t* IPAR,
                              int32_t& IRTRN);
// Bulirsch-Stoer right-hand side: dydx = f(x, y).
using DerivsRoutine = void (*)(const double& x, const double* y, double* dydx, double* RPAR);
// A step routine with the interface of BSSTEP. MSG holds MSGLEN characters.
using StepperRoutine = void (*)(double* y, const int32_t* ITHREAD, double* RPAR, const double* dydx, const int32_t& NV,
                                double& x, const double& HTRY, const double& EPS, const double* YSCAL, double& hDid,
                                double& hNext, DerivsRoutine DERIVS, int32_t& IFAIL, char* MSG, int32_t MSGLEN);

}  // namespace brunvel
