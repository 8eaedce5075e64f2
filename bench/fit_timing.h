// What the benchmarks of whole fits share: a fit handed over in code and
// run by the fit driver as a user's fit runs, timed on the wall clock, and
// the OpenMP wait policy in effect for their labels.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tests/support/files/fit_run_fixture.h"
#include "tests/support/temp_dir.h"

namespace brunvel::benchfit {

// The wall-clock seconds of the fit driver on the fit setUp describes, its
// output in dir; adjust, when given, changes the hand-over before the fit
// reads it. The driver's status in status.
double FitSeconds(const testing::TempDir& dir, const testruns::IdealFitSetUp& setUp, int32_t& status,
                  const std::function<void()>& adjust = {});

// "OMP_WAIT_POLICY=" and the policy the environment sets.
std::string WaitPolicyLabel();

}  // namespace brunvel::benchfit
