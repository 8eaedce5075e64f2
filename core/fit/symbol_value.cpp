// Fetches one symbol's value from the equation services.
#include "core/fit/symbol_value.h"

#include <algorithm>

#include "core/data/values/core_capacities.h"
#include "core/data/values/eqn_value_record.h"
#include "core/data/services/equation_services.h"

namespace {
constexpr int32_t kRealType = 2;
constexpr int32_t kTextLength = 200;
}  // namespace

std::string SymbolText(std::string_view name, int32_t nSubscripts, const std::array<int32_t, 3>& subscripts) {
  std::string text(name);
  const int32_t n = std::clamp(nSubscripts, 0, 3);
  for (int32_t k = 0; k < n; ++k) text += (k == 0 ? "(" : ", ") + std::to_string(subscripts[static_cast<size_t>(k)]);
  if (n > 0) text += ")";
  if (text.size() > kTextLength - 2) text.resize(kTextLength - 2);
  return text + "@";
}

void SYMBOLVALUE_GET(std::string_view name, const int32_t& nSubscripts, const std::array<int32_t, 3>& subscripts,
                     double& value) {
  // Most fetches name a real or an element of a real array: read directly.
  // Anything else takes the evaluator's road, with its rules and messages.
  if (brunvel::CoreEqnSymbolReal(name, std::clamp(nSubscripts, 0, 3), subscripts.data(), value)) return;
  EqnValueRecord result;
  int32_t position = 1;
  char message[kTextLength];
  brunvel::CoreEqnValueOf(SymbolText(name, nSubscripts, subscripts), 0, position, result, message, kTextLength);
  value = result.type == kRealType ? result.real() : NO_VALUE;
}
