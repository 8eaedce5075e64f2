// Parameter-table and reaction-side checks of a model.
#include "models/model_checks.h"

#include <fmt/printf.h>

#include <algorithm>

#include "core/data/services/prompt_services.h"
#include "models/model_record_io.h"
#include "models/molecular_param_types.h"

namespace brunvel {

// Tests whether a model's parameter table and its reactions are consistent, and words each fault
// for the user. ModelParamTableFault and ModelReactionSidesFault build the text without showing
// it; the two Check functions call them and show the message. ReactionWithSpeciesAlone serves the
// table check: it gives the first reaction, counted from 0, in which species k has one side to
// itself, or -1. ModelReadFault judges a model just read and ends with the reaction-side test.
int ReactionWithSpeciesAlone(const ModelRecord& record, int k) {
  for (int r = 0; r < record.reactionCount; ++r) {
    const int a = record.stoichiometry[r][k];
    if (a == 0) continue;
    bool alone = true;
    for (int i = 0; i < record.speciesCount && alone; ++i) {
      const int c = record.stoichiometry[r][i];
      // Species on the same side have coefficients of the same sign. For a k with -1, the row -1,
      // 1, 1 passes and -1, -1, 1 does not.
      alone = i == k || c == 0 || (c < 0) != (a < 0);
    }
    if (alone) return r;
  }
  return -1;
}

namespace {

// The weights let a set of parameters be recognised by its sum: codes 4, 20 and 21 give 1 + 8 + 16
// = 25. Codes 5 and 15 weigh the same, and a weight of 0 keeps a code out of the count of
// sedimentation parameters.
int Weight(int code) {
  switch (code) {
    case 4:
      return 1;
    case 30:
      return 2;
    case 5:
    case 15:
      return 4;
    case 20:
      return 8;
    case 21:
      return 16;
    default:
      return 0;
  }
}

}  // namespace

std::string ModelTableMessagePrefix(const ModelParamTable& table) {
  const char* section = table.analysis == 'V'   ? "sedimentation velocity"
                        : table.analysis == 'E' ? "equilibrium"
                                                : "???";
  return fmt::sprintf("In the %s section of your model,\n", section);
}

// Unknown and repeated types return at once, because the later steps index counts by type and add
// up weights as if each type occurred once.
ModelTableFault ModelParamTableFault(const ModelRecord& record, const ModelParamTable& table) {
  const std::string prefix = ModelTableMessagePrefix(table);
  const int params = std::clamp(table.paramCount, 0, kModelParamsPerSpecies);
  std::array<int, 17> counts{};
  for (int p = 0; p < params; ++p) {
    const int index = MolecularParamTypeIndex(table.types[p]);
    if (index < 0) return {-1, prefix + "illegal parameter type.\n\nThis is a programming error in Model editor"};
    ++counts[index];
  }
  for (int p = 0; p < params; ++p) {
    const int index = MolecularParamTypeIndex(table.types[p]);
    if (counts[index] > 1)
      return {-2, fmt::sprintf("%syou have %d parameters of type \"%s\"; only one is allowed", prefix, counts[index],
                               MolecularParamTypes[index].name)};
  }
  int n = 0, m = 0, w = 0;
  bool extinction = false;
  for (int p = 0; p < params; ++p) {
    const int code = table.types[p];
    n += Weight(code) > 0;
    m += code == 4 || code == 5 || code == 15;
    w += Weight(code);
    extinction = extinction || code == 6;
  }
  std::string fault;
  if (params == 0 || !extinction) {
    fault = "must have extinction coefficient as one of the parameters";
  } else if (table.analysis == 'V') {
    if (w == 25)
      fault = "have an invalid set of sedimentation parameters.\nThe combination M, D and f/fo cannot be used.";
    // Tested second so that its message wins: codes 4, 5, 15 and 21 also add up to 25, but they
    // are four parameters.
    if (n != 3)
      fault = fmt::sprintf(
          "have an invalid set of sedimentation parameters.\nYou have %d; exactly 3 of (M,s,di,D,f/fo) are required.",
          n);
  } else if (m != 2 || w != 5) {
    // Outside velocity the set must be code 4 with one of 5 and 15, which makes m 2 and w 5. Codes
    // 5 and 15 together also give an m of 2, but a w of 8.
    fault = fmt::sprintf(
        "have an invalid set of sedimentation parameters.\n"
        "You have %d; M and di are required, and s, D and f/fo cannot be used.",
        n);
  }
  for (int p = 0; p < params; ++p) {
    for (int k = 0; k < std::clamp(record.speciesCount, 0, kMaxSpecies); ++k) {
      const int calc = table.calcType[p][k];
      // Sum and weight average need a reaction with the species alone on one side. A fault found
      // here replaces an earlier one, so the last failing pair is the one reported.
      if ((calc == 1 || calc == 2) && ReactionWithSpeciesAlone(record, k) < 0) {
        const std::string& species = record.speciesNames[k];
        fault = fmt::sprintf(
            "specified the molecular parameter %s for species %s was to\n"
            "be calculated by stoichiometric %s, but there is no reaction\n"
            "with only species %s on one side.",
            table.names[p], species, calc == 1 ? "sum" : "weight average", species);
      }
    }
  }
  if (!fault.empty()) return {-3, fmt::sprintf("For model \"%s\":\n\n%syou %s", record.name, prefix, fault)};
  const int extinctions = params > 0 ? counts[static_cast<size_t>(MolecularParamTypeIndex(6))] : 0;
  // A table without a fault gives 2 when code 15 is among its types and 1 otherwise.
  if (extinctions == 1) return {counts[static_cast<size_t>(MolecularParamTypeIndex(15))] > 0 ? 2 : 1, {}};
  return {-4, fmt::sprintf("%syou must include a parameter of type \"%s\"", prefix,
                           MolecularParamTypes[static_cast<size_t>(MolecularParamTypeIndex(6))].name)};
}

int ModelParamTableCheck(const ModelRecord& record, const ModelParamTable& table, bool show) {
  const ModelTableFault fault = ModelParamTableFault(record, table);
  // Faults -1 and -2 are shown even when show is false; the others only on request.
  if (fault.code == -1 || fault.code == -2 || (fault.code < 0 && show)) CoreMessageShow(PromptIcon::Error, fault.text);
  return fault.code;
}

std::string ModelReactionSidesFault(const ModelRecord& record) {
  for (int r = 0; r < std::clamp(record.reactionCount, 0, kMaxReactions); ++r) {
    const char* missing = nullptr;
    if (record.speciesCount <= 0) {
      missing = "reactants or products";
    } else {
      int negative = 0;
      int positive = 0;
      bool selfAssociation = false;
      for (int s = 0; s < std::min(record.speciesCount, kMaxSpecies); ++s) {
        const int c = record.stoichiometry[r][s];
        selfAssociation = selfAssociation || c < kSelfAssociationMark;
        negative += c < 0;
        positive += c > 0;
      }
      // One coefficient below the mark is enough to pass the whole reaction, even if the other
      // side has no entry.
      if (selfAssociation) continue;
      if (negative == 0 && positive == 0) {
        missing = "reactants or products";
      } else if (positive == 0) {
        missing = "products";
      } else if (negative == 0) {
        missing = "reactants";
      }
    }
    if (missing != nullptr) return fmt::sprintf("Reaction %d has no %s", r + 1, missing);
  }
  return {};
}

bool ModelReactionSidesCheck(const ModelRecord& record) {
  const std::string fault = ModelReactionSidesFault(record);
  if (!fault.empty()) CoreMessageShow(PromptIcon::Error, fault);
  return fault.empty();
}

std::string ModelReadFault(const ModelRecord& record, int readResult, const std::vector<std::string>& messages) {
  if (readResult == kModelReadEnd) return "the model file ends, or a line of it is missing, inside this model";
  if (readResult != kModelReadDone) {
    std::string text;
    for (const std::string& message : messages) text += (text.empty() ? "" : "\n") + message;
    // A failed read needs some text even without messages, as an empty string means no fault.
    return text.empty() ? "the model cannot be read" : text;
  }
  // Deleted and name-link records are accepted as read, without the reaction test.
  if (record.status == kModelDeleted || record.status == kModelNameLink) return {};
  return ModelReactionSidesFault(record);
}

}  // namespace brunvel
