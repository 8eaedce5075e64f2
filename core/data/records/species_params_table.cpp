// Gathering the species parameter table from the parameter list.
#include "core/data/records/species_params_table.h"

#include <algorithm>

#include "core/data/records/model_records.h"
#include "core/data/records/parameter_table.h"

// Blanks the table, then walks the parameter list once, matching each record's type against the
// model's slot types, so MODEL and PARAMTABLE must be filled first.
void SPECIESPARAMS_TABLE(brunvel::SpeciesParamsTable& table) {
  using namespace brunvel;
  for (int32_t k = 1; k <= kMaxSpeciesParameters; ++k) {
    for (int32_t s = 1; s <= kMaxSpecies; ++s) table(s, k) = NO_VALUE;
  }
  // The cap keeps k inside the table; slots beyond PARPERSPECIES stay NO_VALUE.
  const int32_t nSlots = std::min(MODELINFO::MODEL.PARPERSPECIES, kMaxSpeciesParameters);
  for (int32_t i = 1; i <= COMMON_PARAMETERS::NPARAMTABLE; ++i) {
    const PARAMETERDATATYPE& p = COMMON_PARAMETERS::PARAMTABLE(i);
    const int32_t species = PARAMID_INDEX(p);
    if (species < 1 || species > kMaxSpecies) continue;
    for (int32_t k = 1; k <= nSlots; ++k) {
      if (MODELINFO::MODEL.PTYPE(k) == p.PTYPE) {
        table(species, k) = p.USERVALUE;
        // A type listed in two slots fills only the lower one.
        break;
      }
    }
  }
}
