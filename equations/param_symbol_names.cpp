// Symbol names of parameters for the equation evaluator.
#include "equations/param_symbol_names.h"

#include <algorithm>
#include <cstring>

namespace brunvel {

namespace {

// ", n" after an open parenthesis, else "(n".
void SubscriptAppend(std::string& name, int64_t n) {
  // The parenthesis is looked for in the whole name, including the part that came from the symbol.
  // The list stays open here; EqnSymbolName closes it.
  name += name.find('(') != std::string::npos ? ", " : "(";
  name += std::to_string(n);
}

}  // namespace

// Splits id into run and index, so 2004 is run 2, index 4. Each case leaves its parenthesis open,
// for the shared step at the end to close.
std::string EqnSymbolName(int32_t type, int32_t id, const std::string& symbol) {
  const int32_t run = id / 1000;
  const int32_t index = id % 1000;
  std::string name;
  switch (type) {
    // Only the run is shown in this group of cases: type 1 with id 3007 gives "T(3)".
    case 1:
      name = "T(" + std::to_string(run);
      break;
    case 2:
      name = "v(" + std::to_string(run);
      break;
    case 3:
      name = "p(" + std::to_string(run);
      break;
    case 9:
      name = "y(" + std::to_string(run);
      break;
    case 16:
      name = "m(" + std::to_string(run);
      break;
    case 17:
      name = "b(" + std::to_string(run);
      break;
    case 41:
      name = "cmpr(" + std::to_string(run);
      break;
    case 6:
    case 15:
    case 42:
      name = symbol + "(" + std::to_string(run);
      SubscriptAppend(name, index);
      break;
    // Run 0 is left out: symbol "d" gives "d(4)" for id 4 and "d(2, 4)" for id 2004.
    case 7:
      name = symbol;
      if (run > 0) name += "(" + std::to_string(run);
      SubscriptAppend(name, index);
      break;
    case 10:
    case 11:
    case 12:
      name = type == 10 ? "kf" : type == 11 ? "kr" : "K";
      // Here id is one plain number and is not split: 1005 gives "kf(1005)". A negative id gives
      // the bare name.
      if (id >= 0) SubscriptAppend(name, id);
      break;
    default: {
      const bool symbolic = type == 4 || type == 5 || type == 18 || (type >= 20 && type <= 25) || type == 30 ||
                            type == 40 || (type >= 78 && type <= 81);
      name = symbolic ? symbol : "???";
      SubscriptAppend(name, index);
    }
  }
  if (name.find('(') != std::string::npos) name += ")";
  return name;
}

int EqnSymbolNameForParamText(int32_t type, int32_t id, int32_t /*calcType*/, int32_t /*concUnits*/, const char* symbol,
                              char* out, int outCapacity) {
  if (outCapacity <= 0) return 0;
  // At most 8 characters of symbol are read, so a full 8-character field needs no terminator; null
  // counts as empty.
  const std::string name = EqnSymbolName(type, id, symbol != nullptr ? std::string(symbol, strnlen(symbol, 8)) : "");
  // One place is kept for the terminator: capacity 5 cuts "d(2, 4)" to "d(2," and returns 4.
  const size_t length = std::min(name.size(), static_cast<size_t>(outCapacity - 1));
  std::memcpy(out, name.data(), length);
  out[length] = '\0';
  return static_cast<int>(length);
}

}  // namespace brunvel
