// The synthetic test data of developer option 6.
#include "core/claverie/writers/sim_test_data.h"

#include "core/claverie/writers/scan_files_write.h"
#include "core/claverie/writers/simulated_signal.h"
#include "core/claverie/writers/xli_info_write.h"
#include "core/data/numerics/physical_constants.h"
#include "core/data/records/claverie_records.h"

// Stores an encoded first-wavelength signal scan by scan and writes each scan's file straight
// after, with speed and temperature changing from scan to scan; run 2, scan 3, point 5 holds
// 10020004.
void SIMTESTDATA(const int32_t& nScans, const double* scanTimes, const int32_t& run) {
  auto& signal = brunvel::SimulatedSignal();
  for (int32_t k = 1; k <= nScans; ++k) {
    // With 10 scans the speed rises by 9.9 rpm a scan, from 5009.9 to 5099.
    const double speed = 5000.0 + k * (99.0 / nScans);
    const double temperature = static_cast<double>(static_cast<float>(k) / 10.0f + 20.0f);
    const double time = scanTimes[k - 1];
    const double omega = brunvel::AngularVelocityFromRpm(speed);
    for (int32_t i = 1; i <= CLAVERIEINFO::NRADII; ++i) {
      signal(i, 1, k, run) = (run - 1) * 1.0e7 + (k - 1) * 1.0e4 + (i - 1);
    }
    if (k == 1) XLIINFOWRITE(0, nScans);
    SCANFILESWRITE(0, k, temperature, time * omega * omega, 1, speed, time, run, 1);
  }
}
