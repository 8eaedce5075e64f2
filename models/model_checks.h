// The consistency checks a model passes before it is stored: each parameter
// table's set of types, and species on both sides of every reaction.
#pragma once

#include "models/model_record.h"

namespace brunvel {

// Negative on failure: -1 a type not in the catalogue, -2 a type used twice,
// -3 an invalid parameter set or an impossible stoichiometric calculation,
// -4 no extinction coefficient. On success 2 when the table has a density
// increment, else 1. Messages of -1 and -2 are always shown, of -3 and -4
// only with show.
int ModelParamTableCheck(const ModelRecord& record, const ModelParamTable& table, bool show);

// True when every reaction has reactants and products (a self-association
// reaction always has); otherwise the first failing reaction is reported.
bool ModelReactionSidesCheck(const ModelRecord& record);

// The first reaction in which species k alone is on one side; -1 when none.
int ReactionWithSpeciesAlone(const ModelRecord& record, int k);

}  // namespace brunvel
