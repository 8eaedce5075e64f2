// The velocity fit the benchmarks of whole fits time: one ideal species
// sedimenting and diffusing (Faxén's solution of the Lamm equation at
// 50000 rpm, s 6.4 S, D 4.0e-7 cm^2/s, 3 fringes loaded, seeded noise), every
// scan on the same radii between the meniscus at 6.0 cm and the base at
// 7.2 cm; s, D and the loading fitted from 6.0, 4.6 and 2.7.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tests/support/files/fit_run_fixture.h"
#include "tests/support/temp_dir.h"

namespace brunvel::benchfit {

// The run stored as dir/name: `scans` scans of `points` points, the first at
// 1600 s and then one every scanSeconds. Gives the file's path.
std::string IdealVelocityRunStore(const testing::TempDir& dir, const std::string& name, int32_t scans, int32_t points,
                                  int32_t scanSeconds);

// The fit of the stored run at cellPath on gridPoints grid points.
testruns::IdealFitSetUp IdealVelocityFitSetUp(const std::string& cellPath, int32_t gridPoints);

// The hand-over's change that puts every one of the run's `scans` scans in
// the fit.
std::function<void()> EveryScanFitted(int32_t scans);

}  // namespace brunvel::benchfit
