// The species parameter table (SPECIESPARAMS_TABLE): the user value of every
// molecular parameter of every species, gathered from the parameter list.
#pragma once

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"

namespace brunvel {

// (species, slot), slot k of the model's PTYPE(k); NO_VALUE where none.
using SpeciesParamsTable = FixedArray<double, Dim1(kMaxSpecies), Dim1(kMaxSpeciesParameters)>;

}  // namespace brunvel

// Fills table from PARAMTABLE(1..NPARAMTABLE): each record goes to its
// species (the index part of its ID) and the first slot of its type; a later
// record of the same species and slot wins. Indices outside 1..96 are passed over.
void SPECIESPARAMS_TABLE(brunvel::SpeciesParamsTable& table);
