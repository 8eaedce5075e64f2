// The calculated signal on the master grid.
#include "core/claverie/master_grid_signal.h"

#include <algorithm>
#include <vector>

#include "core/claverie/scan_signal.h"
#include "core/data/numerics/grid_interpolation.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/records/species_records.h"
#include "core/lamm/lamm_data.h"

namespace CLAVERIEGRIDMODULE {

// Neighbouring regions share their boundary point. With RM = 6.0, KCHG = 101 and 201, and DR =
// 0.001 and 0.002, region 1 runs from 6.0 to 6.1 at point 101, and region 2 starts there and
// reaches 6.3 at point 201.
int32_t MasterGridBuild(int32_t run, double* master) {
  int32_t s = 1;
  double b = RUNINFO::RM(run);
  const int32_t regions = std::clamp(CLAVERIEINFO::NSPACINGS(run), 0, brunvel::kGridRegions);
  int32_t last = 0;
  for (int32_t j = 1; j <= regions; ++j) {
    const int32_t end = std::min(CLAVERIEINFO::KCHG(j, run), brunvel::kLammPoints);
    // Each point is computed from the region's start rather than from its neighbour, so rounding
    // errors do not add up along the region.
    for (int32_t i = s; i <= end; ++i) master[i] = b + (i - s) * CLAVERIEINFO::DR(j, run);
    if (end >= s) {
      last = std::max(last, end);
      b = master[end];
    }
    s = std::max(end, 1);
  }
  return last;
}

void GRIDMASTERINTERPOLATE(const int32_t& run, const int32_t& iScan) {
  const int32_t n = CLAVERIEINFO::NRADII;
  const int32_t nw = brunvel::SignalColumns(run, iScan);
  if (n < 1 || nw < 1) return;
  // The work arrays keep their memory between calls on a thread. Their element 0 is a spare that
  // lets them be indexed from 1 like the grid.
  thread_local std::vector<double> master, ones, w, unused;
  master.assign(static_cast<size_t>(brunvel::kLammPoints) + 1, -99.0);
  ones.assign(master.size(), 1.0);
  w.assign(master.size(), 0.0);
  unused.assign(master.size(), 1.0);
  MasterGridBuild(run, master.data());

  // SIM must be cleared first because the species loop below adds to it.
  for (int32_t wl = 1; wl <= nw; ++wl) {
    for (int32_t i = 1; i <= n; ++i) SCANDATA::SIM(i, wl, iScan, run) = 0.0;
  }
  for (int32_t k = 1; k <= COMMON_SPECIES::NSPECIES; ++k) {
    const double fill = 0.0;
    // A species beyond the grid columns that SIMRADIUS holds is read on grid 1.
    const int32_t grid = k <= OBJECTIVE::SIMRADIUS.extent(2) ? k : 1;
    // The interpolation does not depend on the wavelength, so it is done once per species and w is
    // reused for each wavelength.
    INTERPPAIR_R8(n, &OBJECTIVE::SIMRADIUS(1, grid, run), &CLAVERIEINFO::CM(1, k, run), ones.data() + 1, n,
                  master.data() + 1, w.data() + 1, unused.data() + 1, fill);
    for (int32_t wl = 1; wl <= nw; ++wl) {
      const double e = COMMON_SPECIES::EXTCOEFF(k, wl, run);
      for (int32_t i = 1; i <= n; ++i) SCANDATA::SIM(i, wl, iScan, run) += e * w[static_cast<size_t>(i)];
    }
  }
}

}  // namespace CLAVERIEGRIDMODULE
