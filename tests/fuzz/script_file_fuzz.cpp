// The fuzz entry of the script-file reader. Built with BRUNVEL_FUZZ_TARGET it
// is also libFuzzer's entry point.

#include "tests/fuzz/fuzz_input_file.h"
#include "tests/fuzz/reader_fuzz_entries.h"
#include "util/script_file.h"

namespace brunvel {

int ScriptFileFuzzOne(const uint8_t* data, size_t size) {
  const ScriptLoadResult loaded = ScriptFileLoad({FuzzInputFile(data, size, "fuzz.abs"), false});
  if (loaded.status != ScriptLoadStatus::Loaded) return 0;
  for (const std::string& row : loaded.rows) {
    const ScriptLineParts parts = ScriptLinePrepare(row);
    if (parts.finished || parts.skipped) continue;
    if (parts.code < 1 || parts.code > kScriptFit || parts.value.size() > kScriptValueMax) return FuzzFinding();
  }
  return 0;
}

}  // namespace brunvel

#ifdef BRUNVEL_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return brunvel::ScriptFileFuzzOne(data, size);
}
#endif
