// The fuzz entry of the stored-report reader of the comparison lists. Built
// with BRUNVEL_FUZZ_TARGET it is also libFuzzer's entry point.

#include "files/report_file_parse.h"
#include "tests/fuzz/fuzz_input_file.h"
#include "tests/fuzz/reader_fuzz_entries.h"

namespace brunvel {

int ReportFileFuzzOne(const uint8_t* data, size_t size) {
  const std::string path = FuzzInputFile(data, size, "report.txt");
  for (const bool wda : {false, true}) {
    ComparePlotRecord record;
    record.reportPath = path;
    if (ReportFileParse(wda, path, record) == 0 && record.dataStart > size) return FuzzFinding();
  }
  return 0;
}

}  // namespace brunvel

#ifdef BRUNVEL_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return brunvel::ReportFileFuzzOne(data, size);
}
#endif
