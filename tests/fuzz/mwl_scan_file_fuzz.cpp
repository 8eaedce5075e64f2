// The fuzz entry of the binary multi-wavelength scan-file reader. Built with
// BRUNVEL_FUZZ_TARGET it is also libFuzzer's entry point.

#include "files/binary_scan_files.h"
#include "tests/fuzz/fuzz_input_file.h"
#include "tests/fuzz/reader_fuzz_entries.h"

namespace brunvel {

int MwlScanFileFuzzOne(const uint8_t* data, size_t size) {
  // A set file is named by its cell and scan; an MW file may hold the v1.2 form.
  for (const uint8_t format : {uint8_t{1}, uint8_t{2}}) {
    const std::string path = FuzzInputFile(data, size, format == 1 ? "cell3_017.mwrs" : "cell3_017.MW");
    CellScanData2 run;
    run.MwlFormatSet(format);
    run.cellInfo.flags |= kCellIntensity;
    run.cellInfo.dataType = 'I';
    const int32_t code = MwlScanFileRead(run, path);
    if (run.ScanCount() != (code == kMwlScanFileRead ? 1 : 0)) return FuzzFinding();
  }
  return 0;
}

}  // namespace brunvel

#ifdef BRUNVEL_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return brunvel::MwlScanFileFuzzOne(data, size);
}
#endif
