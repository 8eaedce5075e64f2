// Fills the core's cAvg table around the WDA radial points.
#include "screens/dcdt/wda_cavg.h"

#include "core/data/records/run_model_arrays.h"
#include "core/dcdt/dcdt_accessors.h"
#include "core/dcdt/dcdt_arrays.h"
#include "screens/dcdt/wda_radial_points.h"

namespace brunvel {

// Averages each scan over a window of grid points, one window per radial point shared by all its
// wavelengths and scans. The window comes from CAvgWindowAt and the values from gridScans, and the
// means go straight into the core's table.
std::vector<double> CAvgFill(const CellDataSource& source, int32_t nWL, int32_t nScans,
                             std::span<const double> radii, std::span<const double> rGrid,
                             const RadialGridScans& gridScans, int avgMinus, int avgPlus) {
  const auto nR = static_cast<int32_t>(radii.size());
  if (nR == 0 || CAvgAllocate(nScans, nR, nWL) != 0) return {};
  WAVELENGTHFLAGS_SET(source, nWL);
  std::vector<double> dataRadii(radii.size(), 0.0);
  // Starts empty (last -1, width 1), so until a radius finds a data point the sum stays 0 and the
  // division is still defined.
  CAvgWindow window;
  for (int32_t k = 0; k < nR; ++k) {
    // A radius of 0 reuses the window of the point before it.
    if (radii[static_cast<size_t>(k)] != 0)
      window = CAvgWindowAt(radii[static_cast<size_t>(k)], rGrid, avgMinus, avgPlus, window);
    dataRadii[static_cast<size_t>(k)] = window.dataRadius;
    for (int32_t w = 0; w < nWL; ++w) {
      double* column = CAvgGet(w, k);
      if (column == nullptr) continue;
      for (int32_t s = 0; s < nScans; ++s) {
        const float* scan = gridScans.Scan(s, w);
        double sum = 0;
        // A scan outside the copy is null and gives a mean of 0.
        for (int i = window.first; scan != nullptr && i <= window.last; ++i) sum += scan[i];
        column[s] = sum / window.width;
      }
    }
  }
  return dataRadii;
}

}  // namespace brunvel
