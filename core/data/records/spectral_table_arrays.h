// Sizing of the spectral tables of a deconvolution (wavelengths, extinction
// coefficients and standard deviations by wavelength) and the releases of a
// fit's read buffers and of a caller's pair of arrays.
#pragma once

#include <cstdint>

#include "core/data/services/alloc_status_check.h"

namespace SCANDATA {

// The most bytes Deconvolution_Allocate gives the three tables together.
inline constexpr int64_t kSpectralTableByteLimit = int64_t{2} << 30;

// Replaces WAVELENGTHS and WLSTDDEV by (nWavelengths, nRuns) tables and
// EXTCOEFF by (NSPECIES, nWavelengths, nRuns) filled with 5.0e10 (negative
// sizes count as 0). status 0, or the non-zero status of the failed
// allocation (tables too large count as failed); then nothing is allocated.
void Deconvolution_Allocate(int32_t& status, int32_t nWavelengths, int32_t nRuns);

// Releases the fit read's buffers R_XL, Y_XL and W_XL where allocated.
void FREEWORKARRAYS3();

// Releases first, then second, each where allocated.
template <class First, class Second>
void FREEARRAYPAIR(First& first, Second& second) {
  DEALLOCATE_CHECKED(first, 1046);
  DEALLOCATE_CHECKED(second, 1047);
}

}  // namespace SCANDATA
