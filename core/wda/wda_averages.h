// Averages of the gridded WDA curves of one wavelength over the radial points
// the user chose, with standard deviations of the mean, and integrals of two
// curves over the grid points inside an s* range. Both only read the WDA
// arrays; they run after the WDA worker has finished.
//
// Every per-grid-point array is passed by its first element (grid point 1)
// and holds WDA_ANALYSIS::kMaxGridPoints (2000) elements.
#pragma once

#include <cstdint>

// Per grid point i: count(i) chosen radial points whose filled range holds i,
// the means of gHatGrid, gGrid, sStarGrid_x_gHatGrid and sStarGrid_x_gGrid
// over them, and their standard deviations of the mean (-1 where count(i) <= 1).
// first..last receive the grid range the results cover; means and sem are
// written only there, and means only where count(i) >= 1. With no radial point
// chosen, first = last = 1 and only count is written (all 0). With
// WDA_ANALYSIS::wdaSemUnsmoothed set, the standard deviations come from the
// unsmoothed curves, the means from the smoothed ones.
void WDA_AVERAGEOVERRADII(const int32_t& iWL, int32_t* count, double* meanGHat, double* meanG, double* meanSxGHat,
                          double* meanSxG, double* semGHat, double* semG, double* semSxGHat, double* semSxG,
                          int32_t& first, int32_t& last);

// One pass of the above over the smoothed curves or, with unsmoothed set,
// over the curves ending in U. A variance that rounding leaves slightly below
// zero counts as zero.
void WDA_AVERAGEOVERRADII_PASS(const int32_t& iWL, const bool& unsmoothed, int32_t* count, double* meanGHat,
                               double* meanG, double* meanSxGHat, double* meanSxG, double* semGHat, double* semG,
                               double* semSxGHat, double* semSxG, int32_t& first, int32_t& last);

// The grid points j..i of grid(iLo..iHi) whose values lie in sLo..sHi:
// result(1) = the integral of curveQ and result(2) that of curveP over them
// (INTEGRATE_SIMPSON), both 0 when sLo = sHi or fewer than two points lie
// inside. Arrays start at index 1 = their first element.
void WDA_GRIDINDEX(const double& sLo, const double& sHi, const double* grid, const double* curveP, const double* curveQ,
                   const int32_t& iHi, const int32_t& iLo, double* result);
