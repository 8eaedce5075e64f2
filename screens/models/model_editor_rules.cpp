// The page rules of the model editor, applied to the working model.
#include "screens/models/model_editor_rules.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "core/data/services/prompt_services.h"
#include "models/model_components.h"
#include "util/text_helpers.h"
#include "util/value_text_formats.h"

namespace brunvel {

namespace {

// Applies page edits to a ModelRecord and keeps its dependent parts in step. A typed stoichiometry
// cell is read into a number or a self-association mark, stored and turned into the reaction's
// text; ComponentsRecompute then derives the components from the same numbers. Component species
// and their load settings lie in parallel arrays, so a slot moved in one has to move in the other.
// Nothing is remembered here between calls: the state is in the record and in the map of load
// settings that the caller passes. Exceeded limits and a failed component reset are reported to
// the user in message boxes.
void MessageShow(PromptIcon icon, const std::string& text) { CoreMessageShow(icon, text); }

// Inserts species into a list of count entries kept in ascending order, at
// most 12; returns the slot it took, or -1 when the list was full of lower
// species.
int SortedInsert(int32_t* list, int32_t& count, int species) {
  int slot = 0;
  while (slot < count && list[slot] < species) ++slot;
  // A species already listed keeps its slot and count stays as it is, so the list holds no
  // duplicates.
  if (slot < count && list[slot] == species) return slot;
  if (slot >= kMaxComponents) return -1;
  // Higher species move up one slot, starting from the top. With {0, 2, 5} and species 3 the slot
  // is 2, the 5 moves to slot 3 and count becomes 4. In a full list last is 11, so the highest
  // species drops off.
  const int last = std::min<int>(count, kMaxComponents - 1);
  for (int k = last; k > slot; --k) list[k] = list[k - 1];
  list[slot] = species;
  count = std::min<int32_t>(count + 1, kMaxComponents);
  return slot;
}

// Removes species from the list; returns the slot it held, or -1.
int ListRemove(int32_t* list, int32_t& count, int species) {
  for (int slot = 0; slot < count; ++slot) {
    if (list[slot] != species) continue;
    for (int k = slot; k + 1 < count; ++k) list[k] = list[k + 1];
    // The vacated last slot gets -1, so no stale species number stays behind the counted entries.
    list[count - 1] = -1;
    --count;
    return slot;
  }
  return -1;
}

}  // namespace

// Overwrites the fields one by one after SetDefaults. The species and reaction counts must be set
// before componentCount, which is computed from them as 1 - 0 = 1.
void EditorBlankModel(ModelRecord& record) {
  record.SetDefaults();
  record.name.clear();
  record.alternateNames = {};
  record.comments.clear();
  record.storedDate.fill(0);
  record.reactionCount = 0;
  record.speciesCount = 1;
  ModelParamTable::SetStandard(record, 0);
  ModelParamTable::SetStandard(record, 1);
  record.allowMeniscusFit = 0;
  record.allowBaseFit = 0;
  record.SetDefaultSpeciesNames();
  for (int r = 0; r < kMaxReactions; ++r) {
    record.reactionNames[r] = "Reaction " + std::to_string(r + 1);
    record.analyticSolution[r] = 0;
    for (int kind = 0; kind < 3; ++kind) {
      // -1 means that the constant is not copied from another reaction; EditCopyFromGet returns
      // the same value.
      record.copyFrom[kind][r] = -1;
      record.fitFlags[kind][r] = 0;
      record.kineticValues[kind][0][r] = 0.0;
      record.kineticValues[kind][1][r] = 1e15;
    }
    record.stoichiometry[r].fill(0);
  }
  for (int k = 0; k < kMaxComponents; ++k) {
    // Every slot gets a species and the blank load settings, although only slot 0 is in use while
    // componentCount is 1.
    record.componentSpecies[k] = k;
    record.loadConcentrations[k] = kBlankModelLoad;
  }
  // While this is 0, ComponentsRecompute ignores preferred species and tries them in ascending
  // order.
  record.componentsChosen = 0;
  record.componentCount = record.speciesCount - record.reactionCount;
  record.isKinetic = 0;
  record.intermediateCount = 0;
  record.intermediateSpecies.fill(-1);
  record.constraintCount = 0;
  record.selfAssociationCount = 0;
}

// Looks the species up in the counted part of both lists, with the counts clamped to the array
// sizes. A species found in both is reported as a component.
SpeciesRole SpeciesRoleOf(const ModelRecord& record, int species) {
  std::set<int32_t> components;
  std::set<int32_t> intermediates;
  IntSetFromArray(record.componentSpecies.data(), std::clamp(record.componentCount, 0, kMaxComponents), components);
  IntSetFromArray(record.intermediateSpecies.data(), std::clamp(record.intermediateCount, 0, kMaxIntermediates),
                  intermediates);
  if (components.count(species) != 0) return SpeciesRole::Component;
  if (intermediates.count(species) != 0) return SpeciesRole::Intermediate;
  return SpeciesRole::Neither;
}

int ComponentSlotOf(const ModelRecord& record, int species) {
  const int count = std::clamp(record.componentCount, 0, kMaxComponents);
  for (int k = 0; k < count; ++k) {
    if (record.componentSpecies[k] == species) return k;
  }
  return -1;
}

// Takes the species out of its old list first and then inserts it into the new one, moving the
// load settings along with the component slots. Setting the role it already has changes nothing,
// not even the load range.
void SpeciesRoleSet(ModelRecord& record, int species, SpeciesRole role, double rangeLow, double rangeHigh) {
  const SpeciesRole was = SpeciesRoleOf(record, species);
  if (was == role) return;
  record.componentCount = std::clamp(record.componentCount, 0, kMaxComponents);
  record.intermediateCount = std::clamp(record.intermediateCount, 0, kMaxIntermediates);
  if (was == SpeciesRole::Component) {
    const int slot = ListRemove(record.componentSpecies.data(), record.componentCount, species);
    // Closes the same gap in the load settings that ListRemove closed in the species list;
    // otherwise each later component would take over its neighbour's settings. A slot of -1 skips
    // the loop.
    for (int k = slot; k >= 0 && k + 1 < kMaxComponents; ++k)
      record.loadConcentrations[k] = record.loadConcentrations[k + 1];
    record.componentsChosen = 1;
  } else if (was == SpeciesRole::Intermediate) {
    ListRemove(record.intermediateSpecies.data(), record.intermediateCount, species);
  }
  if (role == SpeciesRole::Component) {
    const LoadConcentration first = record.loadConcentrations[0];
    const int before = record.componentCount;
    const int slot = SortedInsert(record.componentSpecies.data(), record.componentCount, species);
    if (slot >= 0) {
      // Opens the same slot in the load settings. With components {0, 1, 3} and species 2 added,
      // before is 3 and slot is 2, so the settings of species 3 move from slot 2 to slot 3. In a
      // full list the last settings drop off together with their species.
      for (int k = std::min(before, kMaxComponents - 1); k > slot; --k)
        record.loadConcentrations[k] = record.loadConcentrations[k - 1];
      LoadConcentration& load = record.loadConcentrations[slot];
      load.rangeLow = rangeLow;
      load.rangeHigh = rangeHigh;
      load.calcType = 0;
      // The first component added to an empty list has no other to follow and keeps the units
      // already in its slot.
      load.units = before > 0 ? first.units : load.units;
      load.fit = 1;
    }
    record.componentsChosen = 1;
  } else if (role == SpeciesRole::Intermediate) {
    SortedInsert(record.intermediateSpecies.data(), record.intermediateCount, species);
  }
}

int StoichiometryEntryRead(const std::string& text, bool& clamped) {
  clamped = false;
  const std::string upper = StringUpper(text);
  const size_t first = upper.find_first_not_of(" \t");
  // Only the first two characters after leading blanks are compared, so "sa" followed by other
  // text also gives the mark.
  if (first != std::string::npos && upper.compare(first, 2, "SA") == 0) return kIsodesmicMark;
  // strtol stops at the first character that is no digit: "12x" gives 12 and "abc" gives 0. A
  // typed -150 becomes -99 below, with clamped set.
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (std::labs(value) <= kStoichiometryLimit) return static_cast<int>(value);
  clamped = true;
  MessageShow(PromptIcon::Error,
              fmt::sprintf("Stoichiometric numbers cannot exceed ±%d; use \"SA\" for infinite self-association",
                           kStoichiometryLimit));
  return value < 0 ? -kStoichiometryLimit : kStoichiometryLimit;
}

std::vector<int> StoichiometrySet(ModelRecord& record, int reaction, int species, int value) {
  // The cast loses nothing for values from StoichiometryEntryRead: -99 to 99 and the marks -128
  // and -127 all fit in eight bits.
  record.stoichiometry[reaction][species] = static_cast<int8_t>(value);
  return ReactionTextBuild(record, reaction);
}

// Walks the species in order, collecting negative numbers as reactants and positive ones as
// products. It can also change the row: a self-association mark clears the other numbers, so
// callers have to refresh those cells.
std::vector<int> ReactionTextBuild(ModelRecord& record, int reaction) {
  auto& row = record.stoichiometry[reaction];
  std::string reactants;
  std::string products;
  std::vector<int> zeroed;
  const int species = std::clamp(record.speciesCount, 0, kMaxSpecies);
  for (int s = 0; s < species; ++s) {
    const int v = row[s];
    if (v < kSelfAssociationMark) {
      // A marked reaction involves one species only. The first mark in species order wins, any
      // text collected so far is dropped, and the clearing runs over all kMaxSpecies columns,
      // including those beyond speciesCount.
      for (int other = 0; other < kMaxSpecies; ++other) {
        if (other == s || row[other] == 0) continue;
        row[other] = 0;
        zeroed.push_back(other);
      }
      record.reactionNames[reaction] = SelfAssociationText(record.speciesNames[s]);
      return zeroed;
    }
    if (v == 0) continue;
    // A factor of 1 is not written: -2 for A and 1 for B give "2A = B".
    std::string term = std::abs(v) == 1 ? record.speciesNames[s] : std::to_string(std::abs(v)) + record.speciesNames[s];
    std::string& side = v < 0 ? reactants : products;
    side += (side.empty() ? "" : " + ") + term;
  }
  // An empty row gives an empty text, while a half-typed reaction shows the equals sign with one
  // side blank.
  record.reactionNames[reaction] = reactants.empty() && products.empty() ? "" : reactants + " = " + products;
  return zeroed;
}

int SelfAssociationSpecies(const ModelRecord& record, int reaction) {
  const int species = std::clamp(record.speciesCount, 0, kMaxSpecies);
  for (int s = 0; s < species; ++s) {
    if (record.stoichiometry[reaction][s] < kSelfAssociationMark) return s;
  }
  return -1;
}

void SelfAssociationKindSet(ModelRecord& record, int reaction, bool isoenthalpic) {
  const int s = SelfAssociationSpecies(record, reaction);
  if (s >= 0)
    record.stoichiometry[reaction][s] = static_cast<int8_t>(isoenthalpic ? kIsoenthalpicMark : kIsodesmicMark);
}

// A param at or beyond paramCount leaves row false, and the short-circuited conditions then keep
// types and rq from being read at that index.
ParamRowEnabling ParamRowEnablingOf(const ModelRecord& record, const ModelParamTable& table, int param, int species) {
  ParamRowEnabling enabling;
  enabling.row = param < table.paramCount;
  const bool calculated = enabling.row && record.selfAssociationCount == 0 && record.speciesCount >= 2;
  // A parameter of type 30 can still be calculated as a copy, but not as a sum or an average.
  enabling.sumAndAverage = calculated && table.types[param] != 30;
  enabling.copy = calculated;
  enabling.omittedValue = enabling.row && table.rq[param][species] == 0;
  return enabling;
}

// A count that is too high is reported, whereas a negative one becomes 0 without a message.
int ReactionCountLimit(int count) {
  if (count > kMaxReactions) {
    MessageShow(PromptIcon::Warning, fmt::sprintf("A maximum of %d reactions is available", kMaxReactions));
    return kMaxReactions;
  }
  return std::max(count, 0);
}

int SpeciesCountLimit(int count) {
  if (count > kMaxSpecies) {
    MessageShow(PromptIcon::Warning, fmt::sprintf("A maximum of %d species can be modeled", kMaxSpecies));
    return kMaxSpecies;
  }
  return std::max(count, 1);
}

double EditDoubleGet(const std::string& text) {
  const double value = TextToDouble(text);
  return value == NO_VALUE ? 0.0 : value;
}

// The text counts reactions from 1, while ownReaction and the result count from 0. With
// ownReaction 2, "3" names the reaction itself and gives -1, and "2" gives 1.
int EditCopyFromGet(const std::string& text, int ownReaction, int reactionCount) {
  std::string digits;
  for (char c : text) {
    if (c != ',') digits += c;
  }
  const int k = CStringToInt(digits);
  if (k < 1 || k > reactionCount || k == ownReaction + 1) return -1;
  return k - 1;
}

std::vector<int32_t> ComponentList(const ModelRecord& record) {
  const int count = std::clamp(record.componentCount, 0, kMaxComponents);
  return {record.componentSpecies.begin(), record.componentSpecies.begin() + count};
}

// Saves the current load settings by species, builds the order in which species are tried, lets
// ModelComponentsSelect choose, and then deals the settings out again by species.
int ComponentsRecompute(ModelRecord& record, const std::vector<int32_t>& preferred,
                        std::map<int32_t, LoadConcentration>& remembered) {
  // This has to run before the selection, while slots and load settings still belong together.
  for (int k = 0; k < std::clamp(record.componentCount, 0, kMaxComponents); ++k)
    remembered[record.componentSpecies[k]] = record.loadConcentrations[k];
  std::vector<int32_t> order(kMaxSpecies);
  for (int s = 0; s < kMaxSpecies; ++s) order[s] = s;
  if (record.componentsChosen != 0) {
    for (size_t k = 0; k < preferred.size(); ++k) {
      // Moves each preferred species to position k and leaves the others in order: {2, 5} gives 2,
      // 5, 0, 1, 3 and so on. The search starts at k, so a repeated or unknown species is not
      // found and is skipped, and order still holds each species once.
      const auto at = std::find(order.begin() + static_cast<std::ptrdiff_t>(k), order.end(), preferred[k]);
      if (at == order.end()) continue;
      const int32_t species = *at;
      order.erase(at);
      order.insert(order.begin() + static_cast<std::ptrdiff_t>(k), species);
    }
  }
  // Read before the loop below overwrites slot 0; species without remembered settings take these
  // units.
  const int32_t units = record.loadConcentrations[0].units;
  int32_t rank = 0;
  const int result = ModelComponentsSelect(record, order, rank);
  // The load settings belong to a species, not to a slot: a component keeps
  // its own, one that was never a component gets the blank model's.
  for (int k = 0; k < std::clamp(record.componentCount, 0, kMaxComponents); ++k) {
    const auto known = remembered.find(record.componentSpecies[k]);
    record.loadConcentrations[k] = known != remembered.end() ? known->second : kBlankModelLoad;
    if (known == remembered.end()) record.loadConcentrations[k].units = units;
  }
  return result;
}

// The map starts empty, so a species that becomes a component here without having been one just
// before gets the blank load settings.
int ComponentsRecompute(ModelRecord& record) {
  std::map<int32_t, LoadConcentration> remembered;
  return ComponentsRecompute(record, ComponentList(record), remembered);
}

// Builds one row per species and one column per reaction. For A + B = C and 2A + 2B = 2C the
// columns are proportional, the rank is 1 and the result is 2 - 1 = 1.
int DependentReactionCount(const ModelRecord& record) {
  const int reactions = std::clamp(record.reactionCount, 0, kMaxReactions);
  const int species = std::clamp(record.speciesCount, 0, kMaxSpecies);
  std::vector<std::vector<int32_t>> rows(static_cast<size_t>(species), std::vector<int32_t>(reactions, 0));
  for (int r = 0; r < reactions; ++r) {
    const int marked = SelfAssociationSpecies(record, r);
    for (int s = 0; s < species; ++s) rows[s][r] = marked >= 0 ? (s == marked ? -1 : 0) : record.stoichiometry[r][s];
    if (marked >= 0) {
      // The extra row has a 1 in this reaction's column only, so a self-association always counts
      // as independent. The mark itself is not used as a number; its species gets -1.
      rows.emplace_back(reactions, 0);
      rows.back()[r] = 1;
    }
  }
  return reactions - FractionMatrixRank(rows, static_cast<int>(rows.size()), reactions);
}

int ComponentsReset(ModelRecord& record) {
  if (record.speciesCount == kMaxSpecies && record.reactionCount == kMaxReactions) {
    for (auto& row : record.stoichiometry) row.fill(0);
    record.reactionCount = 0;
    for (int i = 0; i < kMaxSpecies; ++i) record.speciesNames[i] = "A" + std::to_string(i + 1);
    for (int k = 0; k < kMaxComponents; ++k) record.componentSpecies[k] = k;
    record.componentCount = kMaxComponents;
    // Each step adds the first species to the previous one. The first pass, with i = 12, writes
    // "A+A12=A13" as reaction 0; the last has i = 95, which leaves 84 reactions and 96 - 84 = 12
    // components.
    for (int i = kMaxComponents; i < kMaxSpecies; ++i) {
      const int r = record.reactionCount++;
      record.reactionNames[r] = "A+A" + std::to_string(i) + "=A" + std::to_string(i + 1);
      record.stoichiometry[r][0] = -1;
      record.stoichiometry[r][i - 1] = -1;
      record.stoichiometry[r][i] = 1;
    }
  }
  // A reset chooses afresh: the current components get no preference.
  record.componentsChosen = 0;
  const int result = ComponentsRecompute(record);
  if (result == 0) return 0;
  ChoiceRequest box;
  box.caption = "Model editor components";
  box.texts.push_back("Unable to find components");
  if (record.reactionCount < record.speciesCount) {
    box.texts.push_back("Be sure your reactions are independent, and that each has at least one reactant and product.");
  } else {
    const int most = record.reactionCount - 1;
    box.texts.push_back(fmt::sprintf("With %d species, you cannot have\nmore than %d independent reaction%s.",
                                     record.speciesCount, most, record.reactionCount == 2 ? "" : "s"));
  }
  box.buttons = {"OK"};
  CoreChoice(box);
  return result;
}

}  // namespace brunvel
