// Simulated scan files, written without noise, read back through the scan-file
// reader's core road: radii, signals and the line-2 fields survive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/claverie/writers/scan_files_write.h"
#include "core/claverie/writers/simulated_output_files.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/records/simulated_output_records.h"
#include "files/centrifuge_scan_file.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

TEST(SimulatedScanRoundTrip, AbsorbanceAndInterferenceReadBack) {
  testing::TempDir dir;
  SIMULATEDOUTPUT::SIMOUTPUTPREFIX = dir.path().string();
  SIMULATEDOUTPUT::SIMDESCRIPTION = "round trip";
  RUNINFO::ISMULTIWL(1) = 0;
  SIMULATEDOUTPUT::RADIUSNOISESTDDEV(1) = 0.0;
  CLAVERIEINFO::NOISEYSTDDEV(1) = 0.0;
  CLAVERIEINFO::VARIABLEGRID = 0;
  DATAXFERCONTROL::XF_NOUTPUTGRIDPTS = 0;
  RUNINFO::NRUNS = 1;
  COMMON_UNCLASSIFIED::STOPWANTED = 0;
  SimOutputCreatedFilesClear();
  constexpr int32_t n = 6;
  // An earlier read may have left these arrays allocated at other sizes.
  OBJECTIVE::SIMRADIUS.deallocate();
  SCANDATA::SIM.deallocate();
  OBJECTIVE::SIMRADIUS.allocate(n, 1, 1);
  FITINFO::EQUILIBRIUMFIT = 0;  // a velocity run: its signal is SIM
  SCANDATA::SIM.allocate(n, 1, 1, 1);
  CLAVERIEINFO::NRADII = n;
  CLAVERIEINFO::DR(1, 1) = 0.2;
  for (int32_t i = 1; i <= n; ++i) {
    OBJECTIVE::SIMRADIUS(i, 1, 1) = 6.0 + 0.2 * (i - 1);
    SCANDATA::SIM(i, 1, 1, 1) = 0.25 * i;
  }
  for (const char* ext : {"RAS", "IPS"}) {
    SIMULATEDOUTPUT::SIMFILEEXT = ext;
    SCANFILESWRITE(0, 1, 20.0, 2.5e9, 1, 42000.0, 3601.0, 1, 1);
    const std::string path = SimScanFilePath(1, 1);
    std::vector<double> radii(10000), signals(10000);
    CentrifugeParams params;
    int32_t count = 0, interference = 0;
    ASSERT_EQ(CentrifugeScanFileReadCore(path.c_str(), 0, 10000, count, radii.data(), signals.data(), params,
                                         interference, CellInfo{}),
              n)
        << ext;
    for (int32_t i = 0; i < n; ++i) {
      EXPECT_NEAR(radii[static_cast<size_t>(i)], 6.0 + 0.2 * i, 1e-6) << ext;
      EXPECT_NEAR(signals[static_cast<size_t>(i)], 0.25 * (i + 1), 1e-6) << ext;
    }
    EXPECT_EQ(params.speedRpm, 42000);
    EXPECT_EQ(params.elapsedSec, 3601);
    EXPECT_FLOAT_EQ(params.tempDegC, 20.0f);
    EXPECT_FLOAT_EQ(params.w2t, 2.5e9f);
    EXPECT_FLOAT_EQ(params.waveLengthNm, 278.0f);
  }
  OBJECTIVE::SIMRADIUS.deallocate();
  SCANDATA::SIM.deallocate();
  SimOutputCreatedFilesClear();
}

}  // namespace
}  // namespace brunvel
