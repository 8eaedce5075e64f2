// The fuzz entry of the downloaded version index. Built with
// BRUNVEL_FUZZ_TARGET it is also libFuzzer's entry point.
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/update_index.h"
#include "tests/fuzz/fuzz_input_file.h"
#include "tests/fuzz/reader_fuzz_entries.h"

namespace brunvel {

int UpdateIndexFuzzOne(const uint8_t* data, size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const std::string path = (FuzzScratch::Folder() / kUpdateIndexFileName).string();
  const int code = UpdateIndexStore(path, true, body);
  std::ifstream stored(path, std::ios::binary);
  std::stringstream text;
  text << stored.rdbuf();
  // Only an index is kept; anything else leaves an empty file.
  if (code == kUpdateIndexWritten ? text.str() != body : !text.str().empty()) return FuzzFinding();
  return 0;
}

}  // namespace brunvel

#ifdef BRUNVEL_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return brunvel::UpdateIndexFuzzOne(data, size);
}
#endif
