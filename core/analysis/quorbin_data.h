// The Quorbin analysis's module data: the per-point arrays of one analysis,
// the shared fit data of its range fits, the plot series and the letter ranges
// in which each point average is defined. Interface thread only.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/services/record_families.h"

namespace QUORBIN {

// Points of the range to fit that one analysis can hold, and the array extent
// (one more, for the number average's c(N + 1)).
inline constexpr int32_t kMaxPoints = 10000;
inline constexpr int32_t kExtent = kMaxPoints + 1;

using PointArray = brunvel::FixedArray<float, brunvel::Dim1(kExtent)>;
using PlotArray = brunvel::FixedArray<double, brunvel::Dim1(kExtent)>;

// Letter ranges of "wnyYzZ".
inline constexpr char kLetters[] = "wnyYzZ";

struct QuorbinRecords {
  // Shared fit data: what QUORBIN_RANGEFIT reads and what it leaves behind.
  PointArray FITX, FITY, FITWT, FITW;
  float FITXMEAN = 0, FITYMEAN = 0, FITX2MEAN = 0, FITX3MEAN = 0, FITSXX = 0, FITNPTS = 0, FITB3 = 0;

  // Per-point results of the driver.
  PointArray CWORK, LNCSMOOTH, CSMOOTHERR, SIGW, SIGWFITERR, SIGWERR, GRADIENT, NWINDOW;
  PointArray SIGZ, SIGZERR, SIGZ1, SIGZ1ERR, SIGN, SIGNERR, SIGY1, SIGY1ERR, SIGY2, SIGY2ERR, SIGY3, SIGY3ERR;
  PointArray SIGNERRH;  // the error of 2/sigma_n with the noise term
  PointArray SIGY0, SIGY0ERR, SIGY4, SIGY4ERR, SIGY5, SIGY5ERR, SIGY6, SIGY6ERR, SIGY7, SIGY7ERR, SIGY8, SIGY8ERR;
  // Save areas: the abscissae x(i) and a copy of weights or concentrations.
  PointArray XSAVE, WSAVE;

  // The series of the next graph call.
  PlotArray XPLOT, YPLOT, XERRPLOT, YERRPLOT;

  // The letter ranges: first and last point where each average exists.
  brunvel::FixedArray<int32_t, brunvel::Dim1(6)> LETTERFIRST, LETTERLAST;
};

// One analysis's data (static storage: a few megabytes). The dialog reads the
// results between an analysis and the next, which starts fresh.
inline constinit QuorbinRecords theQuorbinRecords{};
inline const bool theQuorbinRecordsJoined = brunvel::RecordFamilyJoin(
    brunvel::kQuorbinJob, [] { brunvel::RecordsToInitial(theQuorbinRecords); });

// The module's names, each a field of theQuorbinRecords.
inline auto& FITX = theQuorbinRecords.FITX;
inline auto& FITY = theQuorbinRecords.FITY;
inline auto& FITWT = theQuorbinRecords.FITWT;
inline auto& FITW = theQuorbinRecords.FITW;
inline auto& FITXMEAN = theQuorbinRecords.FITXMEAN;
inline auto& FITYMEAN = theQuorbinRecords.FITYMEAN;
inline auto& FITX2MEAN = theQuorbinRecords.FITX2MEAN;
inline auto& FITX3MEAN = theQuorbinRecords.FITX3MEAN;
inline auto& FITSXX = theQuorbinRecords.FITSXX;
inline auto& FITNPTS = theQuorbinRecords.FITNPTS;
inline auto& FITB3 = theQuorbinRecords.FITB3;
inline auto& CWORK = theQuorbinRecords.CWORK;
inline auto& LNCSMOOTH = theQuorbinRecords.LNCSMOOTH;
inline auto& CSMOOTHERR = theQuorbinRecords.CSMOOTHERR;
inline auto& SIGW = theQuorbinRecords.SIGW;
inline auto& SIGWFITERR = theQuorbinRecords.SIGWFITERR;
inline auto& SIGWERR = theQuorbinRecords.SIGWERR;
inline auto& GRADIENT = theQuorbinRecords.GRADIENT;
inline auto& NWINDOW = theQuorbinRecords.NWINDOW;
inline auto& SIGZ = theQuorbinRecords.SIGZ;
inline auto& SIGZERR = theQuorbinRecords.SIGZERR;
inline auto& SIGZ1 = theQuorbinRecords.SIGZ1;
inline auto& SIGZ1ERR = theQuorbinRecords.SIGZ1ERR;
inline auto& SIGN = theQuorbinRecords.SIGN;
inline auto& SIGNERR = theQuorbinRecords.SIGNERR;
inline auto& SIGY1 = theQuorbinRecords.SIGY1;
inline auto& SIGY1ERR = theQuorbinRecords.SIGY1ERR;
inline auto& SIGY2 = theQuorbinRecords.SIGY2;
inline auto& SIGY2ERR = theQuorbinRecords.SIGY2ERR;
inline auto& SIGY3 = theQuorbinRecords.SIGY3;
inline auto& SIGY3ERR = theQuorbinRecords.SIGY3ERR;
inline auto& SIGNERRH = theQuorbinRecords.SIGNERRH;
inline auto& SIGY0 = theQuorbinRecords.SIGY0;
inline auto& SIGY0ERR = theQuorbinRecords.SIGY0ERR;
inline auto& SIGY4 = theQuorbinRecords.SIGY4;
inline auto& SIGY4ERR = theQuorbinRecords.SIGY4ERR;
inline auto& SIGY5 = theQuorbinRecords.SIGY5;
inline auto& SIGY5ERR = theQuorbinRecords.SIGY5ERR;
inline auto& SIGY6 = theQuorbinRecords.SIGY6;
inline auto& SIGY6ERR = theQuorbinRecords.SIGY6ERR;
inline auto& SIGY7 = theQuorbinRecords.SIGY7;
inline auto& SIGY7ERR = theQuorbinRecords.SIGY7ERR;
inline auto& SIGY8 = theQuorbinRecords.SIGY8;
inline auto& SIGY8ERR = theQuorbinRecords.SIGY8ERR;
inline auto& XSAVE = theQuorbinRecords.XSAVE;
inline auto& WSAVE = theQuorbinRecords.WSAVE;
inline auto& XPLOT = theQuorbinRecords.XPLOT;
inline auto& YPLOT = theQuorbinRecords.YPLOT;
inline auto& XERRPLOT = theQuorbinRecords.XERRPLOT;
inline auto& YERRPLOT = theQuorbinRecords.YERRPLOT;
inline auto& LETTERFIRST = theQuorbinRecords.LETTERFIRST;
inline auto& LETTERLAST = theQuorbinRecords.LETTERLAST;

// Widens the range of every letter of `letters` to hold lo..hi.
void QUORBIN_LETTERRANGE(int32_t lo, int32_t hi, const char* letters);

// Clears the per-point arrays, the fit arrays FITX and FITWT, the save areas
// and the letter ranges, as every analysis starts.
void QuorbinDataClear();

}  // namespace QUORBIN
