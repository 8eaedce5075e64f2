// A fit timed from the driver's start to its end, files included.
#include "bench/fit_timing.h"

#include <chrono>
#include <cstdlib>
#include <fstream>

#include "core/data/records/common_unclassified.h"
#include "core/data/services/run_data_services.h"
#include "core/fit/fit_driver.h"

namespace brunvel::benchfit {

double FitSeconds(const testing::TempDir& dir, const testruns::IdealFitSetUp& setUp, int32_t& status,
                  const std::function<void()>& adjust) {
  testruns::FitReadersInstall();
  runDataServices().controlFileReadCore = [setUp, adjust](const std::string&, bool, std::string&) {
    testruns::IdealFitHandOver(setUp);
    if (adjust) adjust();
    return 0;
  };
  std::string control = (dir / "bench fit.abc").string();
  std::ofstream(control) << "stands for the stored control file";
  COMMON_UNCLASSIFIED::STOPWANTED = 0;
  int32_t equilibrium = 0, kinetic = 0;
  // The job's settings are the harness's work, built before the clock starts.
  const RunDataJob job(testruns::DefaultFitReadSettings());
  const auto t0 = std::chrono::steady_clock::now();
  FITTER_MAIN(control, equilibrium, kinetic, status, job);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::string WaitPolicyLabel() {
  const char* policy = std::getenv("OMP_WAIT_POLICY");
  return std::string("OMP_WAIT_POLICY=") + (policy != nullptr ? policy : "(runtime default)");
}

}  // namespace brunvel::benchfit
