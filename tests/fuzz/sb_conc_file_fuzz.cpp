// The fuzz entry of the concentrations-file reader. Built with
// BRUNVEL_FUZZ_TARGET it is also libFuzzer's entry point.
#include "tests/fuzz/reader_fuzz_entries.h"

#include <string>
#include <string_view>

#include "core/claverie/sb_conc_file.h"

namespace brunvel {

// Hands the raw bytes to the reader as text, without a scratch file, and checks its answer: a
// status from -5 to 0, with an empty message exactly when it is 0. Only then are the counts and
// arrays compared.
int SbConcFileFuzzOne(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CLAVSIM_SUBS::SbConcFile file;
  int32_t m = 0, p = 0;
  std::string message;
  const int32_t status = CLAVSIM_SUBS::SbConcTextRead(text, m, p, message, file);
  if (status < -5 || status > 0 || (status == 0) != message.empty()) return FuzzFinding();
  if (status == 0) {
    // A negative p casts to a huge size and fails here. With m = 2 and p = 4, 8 concentrations are
    // due.
    if (m < 1 || m > 12 || file.SBFILERADII.size() != static_cast<size_t>(p) ||
        file.SBFILECONC.size() != static_cast<size_t>(m) * static_cast<size_t>(p))
      return FuzzFinding();
    for (int32_t j = 1; j < p; ++j) {
      // Negating the comparison also catches NaN, which a plain <= would let pass.
      if (!(file.SBFILERADII[static_cast<size_t>(j)] > file.SBFILERADII[static_cast<size_t>(j - 1)])) return FuzzFinding();
    }
  }
  return 0;
}

}  // namespace brunvel

#ifdef BRUNVEL_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return brunvel::SbConcFileFuzzOne(data, size);
}
#endif
