// The one rule that names a fit parameter in equations, reports, control
// files and the equations dialog, and the reading of subscripts from a name.
#include "equations/eqn_symbol_names.h"

#include <algorithm>
#include <charconv>

namespace brunvel {

// Builds the text name of a parameter from a type code and a packed number, and takes such a name
// apart again. The growing name carries its own state: the first subscript opens the bracket,
// later ones add a comma, and the close adds ")" only where a bracket was opened. The appends must
// therefore come before the close, and a name that got no subscript stays bare.
void EqnSubscriptAppend(std::string& name, int32_t n) {
  name += name.find('(') == std::string::npos ? "(" : ", ";
  name += std::to_string(n);
}

void EqnSubscriptClose(std::string& name) {
  if (name.find('(') != std::string::npos) name += ')';
}

std::string EqnSymbolNameForParamText(int32_t type, int32_t id, int32_t /*calcType*/, int32_t /*concUnits*/,
                                      std::string_view symbol) {
  symbol = symbol.substr(0, std::min<size_t>(symbol.size(), 8));
  while (!symbol.empty() && symbol.back() == ' ') symbol.remove_suffix(1);
  // The identifier packs two numbers: 3002 gives r = 3 and i = 2, so type 1 yields T(3), while
  // type 6 appends both.
  const int32_t r = id / 1000;
  const int32_t i = id % 1000;
  std::string name;
  const auto run = [&](const char* letter) {
    name = letter;
    EqnSubscriptAppend(name, r);
  };
  switch (type) {
    case 1: run("T"); break;
    case 2: run("v"); break;
    case 3: run("p"); break;
    case 9: run("y"); break;
    case 16: run("m"); break;
    case 17: run("b"); break;
    case 41: run("cmpr"); break;
    case 6: case 15: case 42:
      name = symbol;
      EqnSubscriptAppend(name, r);
      EqnSubscriptAppend(name, i);
      break;
    case 7:
      name = symbol;
      // A zero r is left out: 12 gives one subscript, (12), and 3012 gives two, (3, 12).
      if (r > 0) EqnSubscriptAppend(name, r);
      EqnSubscriptAppend(name, i);
      break;
    case 10: case 11: case 12:
      name = type == 10 ? "kf" : type == 11 ? "kr" : "K";
      // The whole identifier is the subscript here, not its split parts; a negative one leaves the
      // bare kf, kr or K.
      if (id >= 0) EqnSubscriptAppend(name, id > 0 ? id : 0);
      break;
    case 4: case 5: case 18: case 20: case 21: case 22: case 23: case 24: case 25: case 30: case 40: case 78:
    case 79: case 80: case 81:
      name = symbol;
      EqnSubscriptAppend(name, i);
      break;
    default:
      name = "???";
      EqnSubscriptAppend(name, i);
      break;
  }
  EqnSubscriptClose(name);
  return name;
}

std::string EqnSymbolNameForParam(int32_t type, int32_t id, int32_t calcType, int32_t concUnits, const char* symbol,
                                  int32_t symbolLength) {
  // A null symbol or a negative length counts as an empty symbol.
  const size_t length = symbol == nullptr ? 0 : static_cast<size_t>(std::clamp(symbolLength, 0, 8));
  return EqnSymbolNameForParamText(type, id, calcType, concUnits, std::string_view(symbol, length));
}

int32_t EqnSubscriptsParse(std::string_view name, std::string& base, int32_t subscripts[kEqnMaxSubscripts]) {
  const size_t open = name.find('(');
  base = std::string(name.substr(0, open));
  if (open == std::string_view::npos) return 0;
  const char* p = name.data() + open + 1;
  const char* end = name.data() + name.size();
  int32_t count = 0;
  while (count < kEqnMaxSubscripts) {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    // from_chars skips no blanks itself, hence the loop above. A missing or overflowing number
    // ends the reading with the count so far and leaves the remaining entries unwritten.
    const auto result = std::from_chars(p, end, subscripts[count]);
    if (result.ec != std::errc()) break;
    ++count;
    p = result.ptr;
    if (p >= end || *p != ',') break;
    ++p;
  }
  return count;
}

}  // namespace brunvel
