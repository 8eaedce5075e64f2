// The benchmarks' ideal velocity run, stored, and its fit's set-up.
#include "bench/ideal_velocity_fit.h"

#include <random>

#include "core/data/records/data_transfer_control.h"
#include "tests/support/files/instrument_scans.h"

namespace brunvel::benchfit {

std::string IdealVelocityRunStore(const testing::TempDir& dir, const std::string& name, int32_t scans, int32_t points,
                                  int32_t scanSeconds) {
  testing::LammBoundary boundary;
  boundary.meniscus = 6.0;
  boundary.base = 7.2;
  boundary.s = 6.4e-13;
  boundary.D = 4.0e-7;
  boundary.rpm = 50000;
  boundary.plateau = 3.0;  // fringes
  testruns::StoredRun run;
  run.equilibrium = false;
  run.speedRpm = boundary.rpm;
  run.meniscus = 6.0f;
  run.base = 7.2f;
  // Radii run evenly from 6.02 to 7.15, inside the meniscus and base; points must be at least 2,
  // as the spacing divides by points - 1.
  for (int32_t j = 0; j < points; ++j) run.radii.push_back(static_cast<float>(6.02 + 1.13 * j / (points - 1)));
  // The fixed seed repeats the same noise on every call, while one generator carried through all
  // scans gives each its own.
  std::mt19937 random(41);
  std::normal_distribution<double> noise(0.0, 0.01);
  for (int32_t k = 0; k < scans; ++k) {
    testruns::StoredScan& scan = run.scans.emplace_back();
    scan.elapsedSeconds = 1600 + scanSeconds * k;
    for (const float r : run.radii)
      scan.values.push_back(static_cast<float>(boundary(r, scan.elapsedSeconds) + noise(random)));
  }
  const std::string path = (dir / name).string();
  testruns::StoredRunWrite(run, path);
  return path;
}

testruns::IdealFitSetUp IdealVelocityFitSetUp(const std::string& cellPath, int32_t gridPoints) {
  testruns::IdealFitSetUp setUp;
  setUp.cellPaths = {cellPath};
  setUp.velocity = true;
  // Meniscus and base must match those IdealVelocityRunStore simulates with.
  setUp.meniscus = 6.0;
  setUp.base = 7.2;
  setUp.gridPoints = gridPoints;
  // In units of 1e-13 and 1e-7, set off the stored 6.4 and 4.0 so the fit has to move.
  setUp.sStart = 6.0;
  setUp.dStart = 4.6;
  setUp.loadStarts = {2.7};
  return setUp;
}

// Captures the count by value, so the returned function stays valid after this call; scans are
// numbered from 1.
std::function<void()> EveryScanFitted(int32_t scans) {
  return [scans] {
    for (int32_t k = 1; k <= scans; ++k) ScanToFitSet(k, 1, true);
  };
}

}  // namespace brunvel::benchfit
