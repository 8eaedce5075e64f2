// A copy of the fit's residuals for the residuals window.
#include "core/data/values/residuals_snapshot.h"

#include <algorithm>
#include <utility>

#include "core/data/values/core_capacities.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"

namespace brunvel {

std::shared_ptr<const ResidualsSnapshot> ResidualsSnapshotFromCore(bool equilibrium) {
  auto snapshot = std::make_shared<ResidualsSnapshot>();
  snapshot->equilibrium = equilibrium;
  const auto& residuals = SCANDATA::RESIDPLOT;
  const auto& radii = SCANDATA::RADII;
  if (!residuals.allocated() || !radii.allocated()) return snapshot;
  const int32_t points = static_cast<int32_t>(std::min(residuals.extent(1), radii.extent(1)));
  const int32_t rows = static_cast<int32_t>(std::min(residuals.extent(3), radii.extent(2)));
  const int32_t runs = static_cast<int32_t>(
      std::min<int64_t>({residuals.extent(4), radii.extent(3), RUNINFO::NRUNS.load(), kMaxRuns}));
  for (int32_t r = 1; r <= runs; ++r) {
    std::vector<ResidualScan>& run = snapshot->runs.emplace_back();
    const int32_t scans = std::clamp<int32_t>(RUNINFO::NSCANS(r), 0, kMaxScans);
    const int32_t shown = std::min(equilibrium ? scans : scans / 2, rows);
    for (int32_t j = 1; j <= shown; ++j) {
      ResidualScan& scan = run.emplace_back();
      const int32_t last = std::min(RUNINFO::NCUTOFF(j, r), points);
      scan.first = std::max(RUNINFO::NSTART(j, r) - 1, 0);
      for (int32_t i = 1; i <= last; ++i) {
        scan.radii.push_back(radii(i, j, r));
        scan.residuals.push_back(static_cast<double>(residuals(i, 1, j, r)));
      }
    }
  }
  return snapshot;
}

}  // namespace brunvel
