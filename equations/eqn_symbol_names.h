// The one rule that names a fit parameter in equations, reports, control
// files and the equations dialog, and the reading of subscripts from a name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brunvel {

inline constexpr int32_t kEqnMaxSubscripts = 10;

// Appends subscript n: "(" or ", " and the number. The closing ")" is added by
// EqnSubscriptClose.
void EqnSubscriptAppend(std::string& name, int32_t n);
void EqnSubscriptClose(std::string& name);

// The symbol name of a parameter from its type code, identifier (cell x 1000 +
// index) and symbol (trailing blanks dropped, at most 8 characters): T(2),
// kf(5), th(3, 2), L(12), "???" for a type without a rule. calcType and
// concUnits play no part.
std::string EqnSymbolNameForParamText(int32_t type, int32_t id, int32_t calcType, int32_t concUnits,
                                      std::string_view symbol);
// The same with the symbol as a blank-padded field of symbolLength characters.
std::string EqnSymbolNameForParam(int32_t type, int32_t id, int32_t calcType, int32_t concUnits, const char* symbol,
                                  int32_t symbolLength);

// Splits "d(2, 4)" into the base name "d" and up to ten subscripts; returns
// their count (0 when the name holds no "(" or no number follows it).
int32_t EqnSubscriptsParse(std::string_view name, std::string& base, int32_t subscripts[kEqnMaxSubscripts]);

}  // namespace brunvel
