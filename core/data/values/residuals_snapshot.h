// A copy of the fit's residuals for the residuals window, which never reads
// the core's live arrays: the fit screen's frame carries one, copied by the
// fit thread after each fill of the residual map (screens/fit/fit_screen_frame).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace brunvel {

// One row of the image: a scan (equilibrium) or scan pair (velocity), with
// the radius and residual of every point from the first stored point up to
// its last fitted point, and its first fitted point (all 0-based).
struct ResidualScan {
  int32_t first = 0;
  std::vector<double> radii;
  std::vector<double> residuals;
  int32_t last() const { return static_cast<int32_t>(radii.size()) - 1; }
};

struct ResidualsSnapshot {
  bool equilibrium = false;
  std::vector<std::vector<ResidualScan>> runs;  // rows of each run
};

// The snapshot of the core's run arrays (RESIDPLOT of the first wavelength,
// RADII, NSCANS, NSTART, NCUTOFF); a run's rows are its scans, or its NSCANS / 2
// pairs in a velocity fit. Rows beyond the arrays' extents are left out.
std::shared_ptr<const ResidualsSnapshot> ResidualsSnapshotFromCore(bool equilibrium);

}  // namespace brunvel
