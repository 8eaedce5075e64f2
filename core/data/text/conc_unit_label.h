// The short label of a concentration unit code as the core's listings and the
// kinetic calculator print it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace brunvel {

// 0 "g/L", 1 "mol/L", 2 "scanUn" (scan units), any other code "???".
constexpr std::string_view ConcUnitLabel(int32_t code) {
  constexpr std::array<std::string_view, 3> kLabels = {"g/L", "mol/L", "scanUn"};
  return code >= 0 && code < static_cast<int32_t>(kLabels.size()) ? kLabels[static_cast<size_t>(code)] : "???";
}

}  // namespace brunvel
