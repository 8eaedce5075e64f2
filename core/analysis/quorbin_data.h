// The Quorbin analysis's module data: the per-point arrays of one analysis,
// the shared fit data of its range fits, the plot series and the letter ranges
// in which each point average is defined. Interface thread only.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"

namespace QUORBIN {

// Points of the range to fit that one analysis can hold, and the array extent
// (one more, for the number average's c(N + 1)).
inline constexpr int32_t kMaxPoints = 10000;
inline constexpr int32_t kExtent = kMaxPoints + 1;

using PointArray = brunvel::FixedArray<float, brunvel::Dim1(kExtent)>;
using PlotArray = brunvel::FixedArray<double, brunvel::Dim1(kExtent)>;

// Shared fit data: what QUORBIN_RANGEFIT reads and what it leaves behind.
inline PointArray FITX, FITY, FITWT, FITW;
inline float FITXMEAN = 0, FITYMEAN = 0, FITX2MEAN = 0, FITX3MEAN = 0, FITSXX = 0, FITNPTS = 0, FITB3 = 0;

// Per-point results of the driver.
inline PointArray CWORK, LNCSMOOTH, CSMOOTHERR, SIGW, SIGWFITERR, SIGWERR, GRADIENT, NWINDOW;
inline PointArray SIGZ, SIGZERR, SIGZ1, SIGZ1ERR, SIGN, SIGNERR, SIGY1, SIGY1ERR, SIGY2, SIGY2ERR, SIGY3, SIGY3ERR;
inline PointArray SIGNERRH;  // the error of 2/sigma_n with the noise term
inline PointArray SIGY0, SIGY0ERR, SIGY4, SIGY4ERR, SIGY5, SIGY5ERR, SIGY6, SIGY6ERR, SIGY7, SIGY7ERR, SIGY8, SIGY8ERR;
// Save areas: the abscissae x(i) and a copy of weights or concentrations.
inline PointArray XSAVE, WSAVE;

// The series of the next graph call.
inline PlotArray XPLOT, YPLOT, XERRPLOT, YERRPLOT;

// Letter ranges of "wnyYzZ": first and last point where each average exists.
inline constexpr char kLetters[] = "wnyYzZ";
inline brunvel::FixedArray<int32_t, brunvel::Dim1(6)> LETTERFIRST, LETTERLAST;

// Widens the range of every letter of `letters` to hold lo..hi.
void QUORBIN_LETTERRANGE(int32_t lo, int32_t hi, const char* letters);

// Clears the per-point arrays, the fit arrays FITX and FITWT, the save areas
// and the letter ranges, as every analysis starts.
void QuorbinDataClear();

}  // namespace QUORBIN
