// Each scan is interpolated with the single-precision pair interpolation; a
// call writes only its own wavelength's plane of scans and the caller's
// weights, so calls for different wavelengths may run in parallel.
#include "core/dcdt/scan_interpolation.h"

#include "core/data/numerics/grid_interpolation.h"
#include "core/data/services/alloc_status_check.h"
#include "core/dcdt/dcdt_arrays.h"

using namespace DCDT;

int32_t INTERPSCANS(const int32_t& nScans, const int32_t* nPoints, const int32_t& wavelength, float* weights,
                    const int32_t& m, const double* z) {
  if (nScans < 0 || m < 0) return brunvel::kAllocStatusOutsideExtent;
  if (nScans == 0 || m == 0) return 0;
  if (!scans.allocated() || !r_xl.allocated() || !y_xl.allocated() || !w_xl.allocated() || scans.extent(1) < m ||
      scans.extent(2) < nScans || wavelength < 1 || scans.extent(3) < wavelength || r_xl.extent(2) < wavelength ||
      r_xl.extent(3) < nScans || y_xl.extent(2) < wavelength || y_xl.extent(3) < nScans)
    return brunvel::kAllocStatusOutsideExtent;
  for (int32_t s = 1; s <= nScans; ++s)
    if (nPoints[s - 1] < 0 || nPoints[s - 1] > r_xl.extent(1)) return brunvel::kAllocStatusOutsideExtent;

  const float fill = 0;
  for (int32_t s = 1; s <= nScans; ++s) {
    const int32_t n = nPoints[s - 1];
    INTERPPAIR_R4(n, &r_xl(1, wavelength, s), &y_xl(1, wavelength, s), &w_xl(1, wavelength, s), m, z,
                  &scans(1, s, wavelength), weights + static_cast<int64_t>(s - 1) * m, fill);
  }
  return 0;
}
