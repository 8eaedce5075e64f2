// Lookup in the catalogue of molecular-parameter types.
#include "models/molecular_param_types.h"

#include <cstddef>

namespace brunvel {

int MolecularParamTypeIndex(int32_t code) {
  for (std::size_t i = 0; i < MolecularParamTypes.size(); ++i) {
    if (MolecularParamTypes[i].code == code) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace brunvel
