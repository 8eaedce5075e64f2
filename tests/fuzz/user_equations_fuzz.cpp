// The fuzz entry of the user equations: each line one statement, evaluated as
// the control screen evaluates its equations. Built with BRUNVEL_FUZZ_TARGET
// it is also libFuzzer's entry point.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "equations/eqn_services.h"
#include "equations/symbol_table.h"
#include "tests/fuzz/reader_fuzz_entries.h"

namespace brunvel {

int UserEquationsFuzzOne(const uint8_t* data, size_t size) {
  EqnSymbolsClear();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string statement = std::string(text.substr(start, end - start)) + "@";
    for (const int32_t checkEquation : {0, 1}) {
      int32_t position = 1;
      ExprValue result;
      ExprToken terminator;
      std::string message;
      EqnEvaluateText(statement, checkEquation, position, result, terminator, message);
    }
    if (SymbolArraysBytes() > kSymbolArraysMaxBytes) std::abort();
    start = end + 1;
  }
  return 0;
}

}  // namespace brunvel

#ifdef BRUNVEL_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return brunvel::UserEquationsFuzzOne(data, size);
}
#endif
