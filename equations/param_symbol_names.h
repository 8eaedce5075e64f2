// The symbol names under which the equation evaluator knows a parameter:
// from its type code, its identifier (run x 1000 + index) and its symbol.
#pragma once

#include <cstdint>
#include <string>

namespace brunvel {

// The name as a string ("d(2, 4)", "kf(5)", "T(3)", "???(1)").
std::string EqnSymbolName(int32_t type, int32_t id, const std::string& symbol);

// The same into out (capacity characters, terminator included, cut to fit).
// calcType and concUnits play no part. Returns the length written.
int EqnSymbolNameForParamText(int32_t type, int32_t id, int32_t calcType, int32_t concUnits, const char* symbol,
                              char* out, int outCapacity);

}  // namespace brunvel
