// Each species' extinction coefficient at the reference wavelength of a
// multi-wavelength simulation; exists only when the fit's array set-up made it.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"

namespace COMMON_SPECIES {

struct EXTCOEFFREFTYPE {
  double VALUE = 0.0;
  int32_t WAVELENGTH = 0;  // tenths of a nanometre
};

inline brunvel::AllocatableArray<EXTCOEFFREFTYPE, 1> EXTCOEFFREF;  // (species)

}  // namespace COMMON_SPECIES
