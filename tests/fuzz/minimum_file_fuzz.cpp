// The fuzz entry of the minimum-file reader of Monte Carlo fits. Built with
// BRUNVEL_FUZZ_TARGET it is also libFuzzer's entry point.
#include <fstream>

#include "core/data/records/claverie_records.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/fit/minimum_file_read.h"
#include "core/fit/report/minimum_file_name.h"
#include "core/output/output_names.h"
#include "tests/fuzz/fuzz_input_file.h"
#include "tests/fuzz/reader_fuzz_entries.h"

namespace brunvel {

namespace {

// One velocity run of two wavelengths and four scans (two pairs), fitted over
// points 2..12 of arrays sized for 16 points.
struct FuzzRun {
  FuzzRun() {
    OUTPUTNAMES::OUTPUTBASE = (FuzzScratch::Folder() / "fit").string();
    DATAXFERCONTROL::XF_OPARMIN.NUMBERSEQ = 0;
    FITINFO::EQUILIBRIUMFIT = 0;
    FITINFO::MONTECARLOSTDDEV = 0.0;
    CLAVERIEINFO::DEBUGOUTPUTENABLED(11) = 0;
    RUNINFO::NRUNS = 1;
    SCANDATA::MAXRADII = 16;
    RUNINFO::NSCANS(1) = 4;
    RUNINFO::NWL(1) = 2;
    for (int32_t pair = 1; pair <= 2; ++pair) {
      RUNINFO::NSTART(pair, 1) = 2;
      RUNINFO::NCUTOFF(pair, 1) = 12;
    }
    SCANDATA::OBS.allocate(16, 2, 2, 1);
  }
};

}  // namespace

int MinimumFileFuzzOne(const uint8_t* data, size_t size) {
  static const FuzzRun run;
  RUNINFO::ISMULTIWL(1) = 1;
  std::ofstream(MINFILENAME(1), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  FITDATA::MINIMUMFILE_READ(1);
  return 0;
}

}  // namespace brunvel

#ifdef BRUNVEL_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return brunvel::MinimumFileFuzzOne(data, size);
}
#endif
