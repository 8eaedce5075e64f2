// Construction, defaults, assignment, equality and dating of a model record.
#include "models/model_record.h"

#include <algorithm>
#include <ctime>

namespace brunvel {

namespace {

// Compares the settings of two tables, with numbers matched exactly and without tolerance. Brief
// names count only to 6 characters and symbols to 8, so a difference further on is ignored. The
// error flag and the equation block are not compared.
bool TablesEqual(const ModelParamTable& a, const ModelParamTable& b, int speciesCount) {
  if (a.paramCount != b.paramCount) return false;
  const int count = std::min(a.paramCount, kModelParamsPerSpecies);
  for (int p = 0; p < count; ++p) {
    if (a.names[p] != b.names[p]) return false;
    if (a.briefNames[p].substr(0, 6) != b.briefNames[p].substr(0, 6)) return false;
    if (a.symbols[p].substr(0, 8) != b.symbols[p].substr(0, 8)) return false;
    if (a.types[p] != b.types[p] || a.scales[p] != b.scales[p]) return false;
    for (int s = 0; s < speciesCount; ++s) {
      const int32_t ca = a.calcType[p][s];
      const int32_t cb = b.calcType[p][s];
      // Two copy codes count as equal whatever their source species, so 10 matches 12. Any other
      // code must match exactly.
      const bool copyA = ca >= 10 && ca <= 105;
      const bool copyB = cb >= 10 && cb <= 105;
      if (copyA != copyB || (!copyA && ca != cb)) return false;
      if (a.fit[p][s] != b.fit[p][s] || a.rq[p][s] != b.rq[p][s]) return false;
      if (a.defaultValue[p][s] != b.defaultValue[p][s] || a.rangeLow[p][s] != b.rangeLow[p][s] ||
          a.rangeHigh[p][s] != b.rangeHigh[p][s])
        return false;
    }
  }
  return true;
}

}  // namespace

// -1 stands for "none", because 0 is a valid index. Left at 0, copyFrom would make every rate or
// equilibrium constant a copy of the first reaction's.
ModelRecord::ModelRecord() {
  for (auto& kind : copyFrom) kind.fill(-1);
  componentSpecies.fill(-1);
  intermediateSpecies.fill(-1);
  ParamArraysClear();
}

void ModelRecord::ParamArraysClear() {
  velocityParams.CalcTypesClear();
  equilibriumParams.CalcTypesClear();
}

// Takes over the counts as they are, but copies most per-reaction, per-species and per-component
// entries only up to the counts, clamped to the array sizes. Entries beyond them keep this
// record's former contents, so code must not read past the counts.
ModelRecord& ModelRecord::Assign(const ModelRecord& other) {
  if (&other == this) return *this;
  name = other.name;
  alternateNames = other.alternateNames;
  comments = other.comments;
  packageName = other.packageName;
  status = other.status;
  modelNumber = other.modelNumber;
  linkValues = other.linkValues;
  storedDate = other.storedDate;
  reactionCount = other.reactionCount;
  groupCount = other.groupCount;
  speciesCount = other.speciesCount;
  componentCount = other.componentCount;
  componentsChosen = other.componentsChosen;
  const int components = std::clamp(other.componentCount, 0, kMaxComponents);
  for (int k = 0; k < components; ++k) {
    componentSpecies[k] = other.componentSpecies[k];
    loadConcentrations[k] = other.loadConcentrations[k];
  }
  isKinetic = other.isKinetic;
  intermediateCount = other.intermediateCount;
  intermediateSpecies = other.intermediateSpecies;
  constraintCount = other.constraintCount;
  constraintTexts = other.constraintTexts;
  const int reactions = std::clamp(other.reactionCount, 0, kMaxReactions);
  const int species = std::clamp(other.speciesCount, 0, kMaxSpecies);
  for (int r = 0; r < reactions; ++r) {
    reactionNames[r] = other.reactionNames[r];
    for (int kind = 0; kind < 3; ++kind) {
      kineticValues[kind][0][r] = other.kineticValues[kind][0][r];
      kineticValues[kind][1][r] = other.kineticValues[kind][1][r];
      copyFrom[kind][r] = other.copyFrom[kind][r];
      fitFlags[kind][r] = other.fitFlags[kind][r];
    }
    reactionGroup[r] = other.reactionGroup[r];
    analyticSolution[r] = other.analyticSolution[r];
    // Only the columns in use are copied; the rest of the row keeps its old values, which
    // IsEqualBody leaves out too.
    std::copy_n(other.stoichiometry[r].begin(), species, stoichiometry[r].begin());
  }
  for (int s = 0; s < species; ++s) {
    speciesNames[s] = other.speciesNames[s];
    speciesGroup[s] = other.speciesGroup[s];
  }
  allowMeniscusFit = other.allowMeniscusFit;
  allowBaseFit = other.allowBaseFit;
  selfAssociationCount = other.selfAssociationCount;
  selfAssociationReaction = other.selfAssociationReaction;
  selfAssociationSpecies = other.selfAssociationSpecies;
  ModelParamTable::Assign(velocityParams, other.velocityParams);
  ModelParamTable::Assign(equilibriumParams, other.equilibriumParams);
  equilibriumInfo = other.equilibriumInfo;
  return *this;
}

// Sets the counts to their maximum and fills the arrays over their full length, so a caller can
// lower the counts afterwards and still find defaults in every entry used. The copyFrom links, the
// groups and the self-association fields are not touched here.
void ModelRecord::SetDefaults() {
  reactionCount = kMaxReactions;
  speciesCount = kMaxSpecies;
  storedDate.fill(0);
  ModelParamTable::SetBlank(velocityParams);
  ModelParamTable::SetBlank(equilibriumParams);
  SetDefaultSpeciesNames();
  ParamArraysClear();
  for (int r = 0; r < kMaxReactions; ++r) {
    reactionNames[r] = "Reaction " + std::to_string(r + 1);
    analyticSolution[r] = 0;
    for (int kind = 0; kind < 3; ++kind) {
      fitFlags[kind][r] = 0;
      kineticValues[kind][0][r] = 0.0;
      kineticValues[kind][1][r] = 1e20;
    }
    stoichiometry[r].fill(0);
  }
  // Relies on the two counts set at the top: one component for each species in excess of the
  // reactions.
  componentCount = speciesCount - reactionCount;
  for (int k = 0; k < kMaxComponents; ++k) {
    componentSpecies[k] = k;
    loadConcentrations[k].rangeLow = 1e-20;
    loadConcentrations[k].rangeHigh = 200.0;
    loadConcentrations[k].calcType = 0;
    loadConcentrations[k].units = 0;
  }
  componentsChosen = 0;
  velocityParams.errorFlag = false;
  equilibriumParams.errorFlag = false;
}

// Duplicates collapse, so the set can be smaller than count: {3, 3, 5} gives two members. A count
// of 0 or less leaves the set empty.
void IntSetFromArray(const int32_t* array, int count, std::set<int32_t>& set) {
  set.clear();
  for (int i = 0; i < count; ++i) set.insert(array[i]);
}

// Repeats one letter, once more for each full round of the alphabet: 0 gives "A", 25 "Z", 26 "AA",
// 27 "BB" and 95 "RRRR". The index must not be negative.
std::string DefaultSpeciesName(int index) {
  return std::string(static_cast<size_t>(index / 26 + 1), static_cast<char>('A' + index % 26));
}

void ModelRecord::SetDefaultSpeciesNames() {
  for (int s = 0; s < kMaxSpecies; ++s) speciesNames[s] = DefaultSpeciesName(s);
}

// Adds the name, alternate names and comments to the comparison; IsEqualBody alone finds a renamed
// model equal. Neither looks at the status, model number, package name or stored date, so
// restamping a record does not make it differ.
bool ModelRecord::IsEqual(const ModelRecord& other) const {
  return name == other.name && alternateNames == other.alternateNames && comments == other.comments &&
         IsEqualBody(other);
}

bool ModelRecord::IsEqualBody(const ModelRecord& other) const {
  // Settled first, because the loops below use this record's counts to index both records.
  if (reactionCount != other.reactionCount || speciesCount != other.speciesCount || groupCount != other.groupCount)
    return false;
  const int species = std::clamp(speciesCount, 0, kMaxSpecies);
  const int reactions = std::clamp(reactionCount, 0, kMaxReactions);
  for (int s = 0; s < species; ++s) {
    if (speciesNames[s] != other.speciesNames[s] || speciesGroup[s] != other.speciesGroup[s]) return false;
  }
  if (!TablesEqual(velocityParams, other.velocityParams, species)) return false;
  if (!TablesEqual(equilibriumParams, other.equilibriumParams, species)) return false;
  for (int r = 0; r < reactions; ++r) {
    if (reactionNames[r] != other.reactionNames[r] || reactionGroup[r] != other.reactionGroup[r] ||
        analyticSolution[r] != other.analyticSolution[r])
      return false;
    for (int kind = 0; kind < 3; ++kind) {
      if (fitFlags[kind][r] != other.fitFlags[kind][r]) return false;
    }
    for (int kind = 0; kind < 3; ++kind) {
      // A NaN equals nothing, itself included, so a record holding one here differs even from its
      // own copy.
      if (!(kineticValues[kind][0][r] == other.kineticValues[kind][0][r]) ||
          !(kineticValues[kind][1][r] == other.kineticValues[kind][1][r]))
        return false;
    }
    for (int kind = 0; kind < 3; ++kind) {
      if (copyFrom[kind][r] != other.copyFrom[kind][r]) return false;
    }
    // Stops at the species in use. Columns beyond may hold leftovers after Assign and would make a
    // fresh copy look different.
    if (!std::equal(stoichiometry[r].begin(), stoichiometry[r].begin() + species, other.stoichiometry[r].begin()))
      return false;
  }
  // For intermediates and constraints only the numbers are compared, not the species or texts
  // themselves.
  if (isKinetic != other.isKinetic || intermediateCount != other.intermediateCount ||
      constraintCount != other.constraintCount)
    return false;
  if (selfAssociationCount != other.selfAssociationCount) return false;
  for (int i = 0; i < std::clamp(selfAssociationCount, 0, kMaxSelfAssociations); ++i) {
    if (selfAssociationReaction[i] != other.selfAssociationReaction[i] ||
        selfAssociationSpecies[i] != other.selfAssociationSpecies[i])
      return false;
  }
  if (componentCount != other.componentCount) return false;
  for (int k = 0; k < std::clamp(componentCount, 0, kMaxComponents); ++k) {
    const LoadConcentration& a = loadConcentrations[k];
    const LoadConcentration& b = other.loadConcentrations[k];
    if (componentSpecies[k] != other.componentSpecies[k] || a.rangeLow != b.rangeLow || a.rangeHigh != b.rangeHigh ||
        a.calcType != b.calcType || a.units != b.units || a.fit != b.fit)
      return false;
  }
  return allowMeniscusFit == other.allowMeniscusFit && allowBaseFit == other.allowBaseFit;
}

// Stores local time in the order month, day, year, hour, minute, second. The C library counts
// months from 0 and years from 1900, so a tm_mon of 0 and a tm_year of 124 become 1 and 2024.
void ModelRecord::DateStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  storedDate = {local.tm_mon + 1, local.tm_mday, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string ModelRecord::StatusText(int32_t code) {
  static const char* const kWords[] = {"New", "Deleted", "Edited", "Converted", "NameChg", "NameLink"};
  return code >= 1 && code <= 6 ? kWords[code - 1] : "???";
}

int32_t ModelRecord::StatusParse(const std::string& word) {
  for (int32_t code = 1; code <= 6; ++code) {
    if (word == StatusText(code)) return code;
  }
  return 0;
}

}  // namespace brunvel
