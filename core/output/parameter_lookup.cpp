// Parameter look-ups over the model's molecular-parameter slots.
#include "core/output/parameter_lookup.h"

#include <algorithm>

#include "core/data/records/model_records.h"

// Finds a type code by a linear scan of the model's slots.
int32_t FITTEDPARAM_POSITION(const int32_t& ptype) {
  const MODELINFO::MODELDATATYPE& model = MODELINFO::MODEL;
  // A negative PARPERSPECIES becomes 0, so no slot is read.
  const int32_t slots = std::clamp(model.PARPERSPECIES, 0, brunvel::kMaxSpeciesParameters);
  for (int32_t slot = 1; slot <= slots; ++slot)
    if (model.PTYPE(slot) == ptype) return slot;
  return 0;
}
