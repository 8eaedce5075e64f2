// The fuzz entry of the extinction-coefficient file reader. Built with
// BRUNVEL_FUZZ_TARGET it is also libFuzzer's entry point.
#include <memory>

#include "files/control/extinction_coeff_file.h"
#include "tests/fuzz/fuzz_input_file.h"
#include "tests/fuzz/reader_fuzz_entries.h"

namespace brunvel {

int ExtCoeffFileFuzzOne(const uint8_t* data, size_t size) {
  const std::string path = FuzzInputFile(data, size, "coef.txt");
  auto entries = std::make_unique<ExtCoeffTable>();
  int32_t count = -7, minimumKey = 0;
  const int32_t code = ExtCoeffFileRead(path, count, *entries, minimumKey);
  if (code == 0 && (count < 1 || count > kExtCoeffEntries)) return FuzzFinding();
  if (code != 0 && count != -7) return FuzzFinding();
  return 0;
}

}  // namespace brunvel

#ifdef BRUNVEL_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return brunvel::ExtCoeffFileFuzzOne(data, size);
}
#endif
