// Crank-Nicolson steps of the Lamm equation with constant s and D,
//   ∂c/∂t = D·(∂²c/∂r² + (1/r)·∂c/∂r) − s·ω²·(r·∂c/∂r + 2·c),
// central differences on a uniform spacing, weight one half on the old and
// the new time level, and no flux through meniscus and base
// (D·∂c/∂r = s·ω²·r·c) imposed through ghost points:
//   c(0) = c(2) − (2·dr·s·ω²·rm/D)·c(1),  c(N+1) = c(N−1) + (2·dr·s·ω²·rb/D)·c(N).
// Each step solves one tridiagonal system with LAPACK's DGTSV. The steps make
// no correction of their result (no renormalisation, no clipping).
#pragma once

#include <cstdint>
#include <string>

#include "core/lamm/lamm_data.h"

namespace CLAVSIM_LAMMSOLNS {

// Statuses of the steps besides 0.
inline constexpr int32_t kCrankNicolsonSingular = 1;       // the system could not be solved
inline constexpr int32_t kCrankNicolsonGridNotUniform = 2;  // the run's grid has several spacings
inline constexpr int32_t kCrankNicolsonNoDiffusion = 3;     // D is not positive (the ghost points divide by it)
// Failed steps leave their output untouched and trace why: the caller must
// check the status, since the old profile is not the step's result.

// What a failed step (status above) means to the user, for the species of the run.
std::string CrankNicolsonFailureText(int32_t status, int32_t run, int32_t species);

// One step over dt for points 1..N of a grid with radii r(1..N) (r[0] is the
// meniscus point) and spacing dr: cNew[0..N−1] from c[0..N−1]. With ctx, the
// run simulation's total-mass listing receives the old and the new profile.
void CLAVSIM_CNSTEP(const int32_t& n, const double* c, const double& t, const double& dt, const double* r,
                    const double& dr, const double& s, const double& D, const double& omSq, const double& rm,
                    const double& rb, double* cNew, int32_t& status, const brunvel::LammContext* ctx = nullptr);

// The step on run `run`'s first grid (ctx.r); refuses a grid that is not
// uniform with spacing dr.
void CLAVSIM_FESTEP(const int32_t& run, const int32_t& n, const double* c, const double& t, const double& dt,
                    const double& dr, const double& s, const double& D, const double& omSq, const double& rm,
                    const double& rb, double* cNew, int32_t& status, const brunvel::LammContext& ctx);

// The step on n + 1 points r_i = i·h + r_m (i = 0..n); the last row is taken
// at r_b. c[0..n] in, cNew[0..n] out.
void CLAVSIM_CNUNIFORMSTEP(const int32_t& n, const double* c, const double& t, const double& dt, const double& h,
                           const double& s, const double& D, const double& omSq, const double& rm, const double& rb,
                           double* cNew, int32_t& status);

// Runs CLAVSIM_CNSTEP on c = exp(1.5·x), x from 1 to 2, with 11, 101 and 1001
// points (dt = 0.01, s = D = ω² = 1); only its listings are observable.
void CLAVSIM_CNSTEPTEST(const brunvel::LammContext* ctx = nullptr);

// Carries the species' profile CM(1..NRADII, species, run) over the whole
// time step ctx.dt in ⌈dt/0.1⌉ equal substeps with SED0 and DIFF0, and
// returns the result in Cp, which on entry holds another method's profile for
// the same step (compared with it in the listing of debug output 15). A dt
// that is not positive, or a grid of fewer than two points, returns the
// starting profile; a failed substep returns its status and leaves Cp untouched.
int32_t CLAVSIM_CRANKNICOLSONSOLN(const int32_t& iRun, const int32_t& iSpecies, const double& dr,
                                  const double& omSq, double* Cp, const brunvel::LammContext& ctx);

}  // namespace CLAVSIM_LAMMSOLNS
