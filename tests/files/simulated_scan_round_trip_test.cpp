// Simulated scan files, written without noise, read back through the scan-file
// reader's core road: radii, signals and the line-2 fields survive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/claverie/writers/scan_files_write.h"
#include "core/claverie/writers/simulated_job_files.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/model_records.h"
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

// A simulation on variable grids writes the union of the species' grids,
// which meet at shared radii: each radius is written once, with its signal,
// and the scan-file reader the preprocessor reads with takes the file.
TEST(SimulatedScanRoundTrip, VariableGridsMeetingAtSharedRadiiReadBack) {
  testing::TempDir dir;
  SIMULATEDOUTPUT::SIMOUTPUTPREFIX = dir.path().string();
  SIMULATEDOUTPUT::SIMDESCRIPTION = "variable grids";
  SIMULATEDOUTPUT::SIMFILEEXT = "RAS";
  RUNINFO::ISMULTIWL(1) = 0;
  SIMULATEDOUTPUT::RADIUSNOISESTDDEV(1) = 0.0;
  CLAVERIEINFO::NOISEYSTDDEV(1) = 0.0;
  DATAXFERCONTROL::XF_NOUTPUTGRIDPTS = 0;
  RUNINFO::NRUNS = 1;
  COMMON_UNCLASSIFIED::STOPWANTED = 0;
  FITINFO::EQUILIBRIUMFIT = 0;
  SimOutputCreatedFilesClear();
  const int32_t speciesBefore = MODELINFO::MODEL.NSPECIES;
  MODELINFO::MODEL.NSPECIES = 2;
  CLAVERIEINFO::VARIABLEGRID = 1;
  // Species 1 every 0.2 cm, species 2 every 0.3 cm from 6.0: they share 6.0
  // and 6.6, so the merged grid is 6.0, 6.0, 6.2, 6.3, 6.4, 6.6, 6.6.
  constexpr int32_t n = 4;
  OBJECTIVE::SIMRADIUS.deallocate();
  SCANDATA::SIM.deallocate();
  OBJECTIVE::SIMRADIUS.allocate(n, 2, 1);
  CLAVERIEINFO::NRADII = n;
  CLAVERIEINFO::DR(1, 1) = 0.2;
  for (int32_t i = 1; i <= n; ++i) {
    OBJECTIVE::SIMRADIUS(i, 1, 1) = 6.0 + 0.2 * (i - 1);
    OBJECTIVE::SIMRADIUS(i, 2, 1) = 6.0 + 0.3 * (i - 1);
  }
  const double merged[] = {6.0, 6.0, 6.2, 6.3, 6.4, 6.6, 6.6};
  SCANDATA::SIM.allocate(2 * n, 1, 1, 1);
  for (int32_t i = 1; i <= 7; ++i) SCANDATA::SIM(i, 1, 1, 1) = 0.5 * merged[i - 1];  // the signal at its radius

  SCANFILESWRITE(0, 1, 20.0, 2.5e9, 1, 42000.0, 3601.0, 1, 1);
  std::vector<double> radii(10000), signals(10000);
  CentrifugeParams params;
  int32_t count = 0, interference = 0;
  const int32_t read = CentrifugeScanFileReadCore(SimScanFilePath(1, 1).c_str(), 0, 10000, count, radii.data(),
                                                  signals.data(), params, interference, CellInfo{});
  const double expected[] = {6.0, 6.2, 6.3, 6.4, 6.6};
  ASSERT_EQ(read, 5) << "every radius once";
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(radii[static_cast<size_t>(i)], expected[i], 1e-6);
    EXPECT_NEAR(signals[static_cast<size_t>(i)], 0.5 * expected[i], 1e-6);
  }
  MODELINFO::MODEL.NSPECIES = speciesBefore;
  CLAVERIEINFO::VARIABLEGRID = 0;
  OBJECTIVE::SIMRADIUS.deallocate();
  SCANDATA::SIM.deallocate();
  SimOutputCreatedFilesClear();
}

}  // namespace
}  // namespace brunvel
