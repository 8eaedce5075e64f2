// The fuzz entry of the model-file reader. Built with BRUNVEL_FUZZ_TARGET it
// is also libFuzzer's entry point.
#include <cstdio>
#include <memory>
#include <vector>

#include "models/model_file.h"
#include "models/model_file_lines.h"
#include "models/model_record_io.h"
#include "tests/fuzz/reader_fuzz_entries.h"

namespace brunvel {

int ModelFileFuzzOne(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  const std::unique_ptr<FILE, int (*)(FILE*)> stream(
      fmemopen(bytes.empty() ? nullptr : bytes.data(), bytes.size(), "rb"), &std::fclose);
  if (stream == nullptr) return 0;  // glibc opens no stream over nothing
  ModelFileScanResult scan;
  ModelFileScan(500, stream.get(), false, scan);
  if (scan.list.size() > 500) return FuzzFinding();
  for (const ModelListEntry& entry : scan.list) {
    if (entry.modelNumber < 0 || entry.modelNumber > kModelNumberMax) return FuzzFinding();
    ModelRecord record;
    std::vector<std::string> messages;
    ModelRecordRead(record, entry.start, scan.version, 1, stream.get(), {&messages});
  }
  return 0;
}

}  // namespace brunvel

#ifdef BRUNVEL_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return brunvel::ModelFileFuzzOne(data, size);
}
#endif
