// The fuzz entry of the user equations: each line one statement, evaluated as
// the control screen evaluates its equations. Built with BRUNVEL_FUZZ_TARGET
// it is also libFuzzer's entry point.
#include <string>

#include "equations/eqn_services.h"
#include "equations/symbol_table.h"
#include "tests/fuzz/fuzz_input_file.h"
#include "tests/fuzz/reader_fuzz_entries.h"

namespace brunvel {

int UserEquationsFuzzOne(const uint8_t* data, size_t size) {
  EqnSymbolsClear();
  for (const std::string& line : FuzzLines(data, size)) {
    const std::string statement = line + "@";
    for (const int32_t checkEquation : {0, 1}) {
      int32_t position = 1;
      ExprValue result;
      ExprToken terminator;
      std::string message;
      EqnEvaluateText(statement, checkEquation, position, result, terminator, message);
    }
    if (SymbolArraysBytes() > kSymbolArraysMaxBytes) return FuzzFinding();
  }
  return 0;
}

}  // namespace brunvel

#ifdef BRUNVEL_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return brunvel::UserEquationsFuzzOne(data, size);
}
#endif
