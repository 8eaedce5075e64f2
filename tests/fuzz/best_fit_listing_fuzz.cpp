// The fuzz entry of the best-fit listing reader (the values and codes at the
// head of a minimum file). Built with BRUNVEL_FUZZ_TARGET it is also
// libFuzzer's entry point.
#include <sstream>
#include <string>

#include "screens/control/best_fit_load.h"
#include "tests/fuzz/reader_fuzz_entries.h"

namespace brunvel {

int BestFitListingFuzzOne(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  const BestFitValues fit = BestFitParse(in);
  if (fit.values.size() > 4413) return FuzzFinding();
  // A codes line comes back as it was (20 numbers or more) or rewritten in at
  // most 222 characters.
  const std::string line = text.substr(0, text.find('\n'));
  const std::string normalized = MinCodesLineNormalize(line);
  if (normalized != line && normalized.size() > 222) return FuzzFinding();
  return 0;
}

}  // namespace brunvel

#ifdef BRUNVEL_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return brunvel::BestFitListingFuzzOne(data, size);
}
#endif
