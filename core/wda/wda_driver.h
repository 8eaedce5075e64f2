// The entry of the wide distribution analysis (WDA): s* of every scan at every
// radial point, the log-uniform s* grid over their range, and the analysis of
// every wavelength in a parallel loop with g from gHat.
#pragma once

#include <cstdint>

#include "core/wda/wda_kernels.h"

// Runs the WDA of the loaded run on the calling (worker) thread. Reads the
// arrays the WDA job's set-up filled (cAvg, nScans, nScansAtSpeed, omSqT), the
// WDA settings and DCDT::nRadialPoints; scanNumbers holds the scan number of
// each of the nScans(1) scans. Allocates and fills the WDA arrays and posts one
// WDA progress step per finished wavelength; a wavelength that starts after
// COMMON_UNCLASSIFIED::STOPWANTED was set is left unanalysed. Nothing is analysed when an
// allocation fails, when the arrays from the set-up do not hold the counts they
// announce, or when fewer than two distinct positive s* exist (then
// DCDT::nSGridPoints is 0); the reason is traced. SStarGet callers are
// released once sStar is filled, and on every way out.
void DCDT_WIDEDISTRIBUTION(const int32_t& nWL, const WDA_ANALYSIS::RadiusOfSpeed& meniscusOfSpeed,
                           const WDA_ANALYSIS::RadiusOfSpeed& baseOfSpeed, const int16_t* scanNumbers);
