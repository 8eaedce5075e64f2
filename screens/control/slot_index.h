// The vector index of a control-screen slot counted in int (a species, component, cell or grid row).
#pragma once

#include <cstddef>

namespace brunvel {

// Callers have checked the slot is not negative.
inline size_t Index(int i) { return static_cast<size_t>(i); }

}  // namespace brunvel
