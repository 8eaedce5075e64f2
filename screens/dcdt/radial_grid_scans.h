// The window's own copy of the scans that the last dc/dt placed on its radial
// grid. The WDA averages its signals from them; they are copied when the dc/dt
// ends because the WDA job starts from empty core arrays.
#pragma once

#include <cstdint>
#include <vector>

namespace brunvel {

struct RadialGridScans {
  int64_t points = 0, scans = 0, wavelengths = 0;
  std::vector<float> values;  // (radial grid point, scan, wavelength), the point fastest

  // The copy of the core's scans as the last dc/dt left them (empty when it left none).
  static RadialGridScans OfLastDcdt();
  // The points of scan s at wavelength column w (both zero-based); null outside the copy.
  const float* Scan(int32_t s, int32_t w) const;
};

}  // namespace brunvel
