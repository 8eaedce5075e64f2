// The fuzz entry of the text scan-file reader. Built with BRUNVEL_FUZZ_TARGET
// it is also libFuzzer's entry point.
#include "tests/fuzz/reader_fuzz_entries.h"

#include <string_view>

#include "files/centrifuge_scan_file.h"

namespace brunvel {

int CentrifugeScanFileFuzzOne(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ScanFileReadRequest request;
  request.path = "fuzz.RA1";
  WindowlessScanFileScreen screen;
  CellScanData2 run;
  ReadDiagnostics diagnostics;
  int32_t interferenceCount = 0;
  float w2t = 0.0f;
  const int32_t code = CentrifugeScanTextRead(screen, request, text, run, interferenceCount, w2t, diagnostics);
  if (run.ScanCount() > 1) return FuzzFinding();
  for (const ScanRecord& scan : run.scans) {
    // A file read without a refusal always leaves its wavelength's points.
    if (code == kScanFileRead && scan.columns.size() != 1) return FuzzFinding();
    for (const ScanColumn& column : scan.columns) {
      if (column.points.size() > static_cast<size_t>(CellScanData2::kMaxPoints)) return FuzzFinding();
      for (const ScanPoint& point : column.points)
        if (!(point.radius >= 1.0f && point.radius <= 100.0f)) return FuzzFinding();
    }
  }
  return 0;
}

}  // namespace brunvel

#ifdef BRUNVEL_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return brunvel::CentrifugeScanFileFuzzOne(data, size);
}
#endif
