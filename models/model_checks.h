// The consistency checks a model passes before it is stored: each parameter
// table's set of types, and species on both sides of every reaction.
#pragma once

#include <string>
#include <vector>

#include "models/model_record.h"

namespace brunvel {

// The opening of every message about one of a model's parameter tables:
// "In the sedimentation velocity section of your model,\n" and its kin.
std::string ModelTableMessagePrefix(const ModelParamTable& table);

// What ModelParamTableCheck finds, and the text it shows for a negative code.
struct ModelTableFault {
  int code = 0;
  std::string text;
};
ModelTableFault ModelParamTableFault(const ModelRecord& record, const ModelParamTable& table);

// Negative on failure: -1 a type not in the catalogue, -2 a type used twice,
// -3 an invalid parameter set or an impossible stoichiometric calculation,
// -4 no extinction coefficient. On success 2 when the table has a density
// increment, else 1. Messages of -1 and -2 are always shown, of -3 and -4
// only with show.
int ModelParamTableCheck(const ModelRecord& record, const ModelParamTable& table, bool show);

// True when every reaction has reactants and products (a self-association
// reaction always has); otherwise the first failing reaction is reported.
bool ModelReactionSidesCheck(const ModelRecord& record);
// The text ModelReactionSidesCheck shows ("Reaction 1 has no products");
// empty when every reaction has both sides.
std::string ModelReactionSidesFault(const ModelRecord& record);

// What is wrong with the structure of a model just read from the model file,
// in words: the reader's result and messages (ModelRecordRead), then the
// reactions' sides. Empty when nothing is wrong. (The parameter tables'
// checks are the model editor's; the file marks a table that failed them.)
std::string ModelReadFault(const ModelRecord& record, int readResult, const std::vector<std::string>& messages);

// The first reaction in which species k alone is on one side; -1 when none.
int ReactionWithSpeciesAlone(const ModelRecord& record, int k);

}  // namespace brunvel
