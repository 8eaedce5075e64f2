// The forward-difference Jacobian of the Levenberg-Marquardt minimiser, with
// its column progress on the fit screen.
#pragma once

#include <cstdint>
#include <span>

#include "core/fit/minimiser_records.h"

namespace brunvel {

// Column j of fjac (leading dimension ldfjac) receives (f(x + h e_j) - fvec) / h
// with h = sqrt(max(epsfcn, machine precision)) |x_j| (that factor alone when
// x_j is 0), evaluated on a private copy of x, so the caller's x is never
// touched. A column whose forward point is answered with a penalty is taken
// backwards, (fvec - f(x - h e_j)) / h, and set to 0 when that point is a
// penalty too. Before each column JACOBIANCOLUMN is set and "Jacobian col j of
// n" is put into fit-status line 2 from character 200 on. iflag is 2 on entry;
// when fcn sets it negative the remaining columns are left alone and iflag is
// returned as set. wa holds m doubles.
void fdjac2(const ResidualFunction& fcn, int32_t m, int32_t n, std::span<const double> x,
            std::span<const double> fvec, double* fjac, int32_t ldfjac, int32_t& iflag, double epsfcn,
            std::span<double> wa);

}  // namespace brunvel
