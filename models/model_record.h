// One reaction model of the model file: names, species, components,
// stoichiometry, reaction groups, kinetic settings and constraints, the two
// parameter tables and the exact-fraction equilibrium information.
//
// A plain value type: copies are deep. The equilibrium information (about
// 1.9 MB when whole) is kept as its changes and shared between copies until
// one of them changes it, so a list of 500 records costs little.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "core/data/records/model_records.h"
#include "models/equilibrium_info.h"
#include "models/model_param_table.h"

namespace brunvel {

inline constexpr int kMaxModelConstraints = 5;
inline constexpr int kMaxIntermediates = 12;
// Stoichiometric coefficients below this mark an infinite self-association
// (-128 isodesmic, -127 and -126 isoenthalpic).
inline constexpr int kSelfAssociationMark = -125;

enum ModelStatus : int32_t {
  kModelNew = 1,
  kModelDeleted = 2,
  kModelEdited = 3,
  kModelConverted = 4,
  kModelNameChg = 5,
  kModelNameLink = 6,
};

struct LoadConcentration {
  double rangeLow = 0.0;
  double rangeHigh = 0.0;
  int32_t calcType = 0;  // 0 "input", 3 "ratio"
  int32_t units = 0;     // 0 "g/L", 1 "mol/L", 2 "unknown"
  uint8_t fit = 0;
};

struct ModelRecord {
  template <class T>
  using PerReaction = std::array<T, kMaxReactions>;
  template <class T>
  using PerSpecies = std::array<T, kMaxSpecies>;
  template <class T>
  using PerComponent = std::array<T, kMaxComponents>;

  std::string name;
  std::array<std::string, 2> alternateNames;
  std::string comments;
  // The name a package gave the model when it was imported under a new name;
  // the model file does not store it.
  std::string packageName;
  int32_t status = 0;
  int32_t modelNumber = 0;
  std::array<int32_t, 3> linkValues{};
  std::array<int32_t, 6> storedDate{};  // month, day, year, hour, minute, second; year 0: never stored
  int32_t reactionCount = 0;
  int32_t speciesCount = 0;
  uint8_t componentsChosen = 0;
  int32_t componentCount = 0;
  PerComponent<int32_t> componentSpecies{};
  PerSpecies<std::string> speciesNames;
  PerReaction<std::string> reactionNames;
  uint8_t isKinetic = 0;
  int32_t intermediateCount = 0;
  std::array<int32_t, kMaxIntermediates> intermediateSpecies{};
  int32_t constraintCount = 0;
  std::array<std::string, kMaxModelConstraints> constraintTexts;
  PerReaction<PerSpecies<int8_t>> stoichiometry{};  // [reaction][species]
  int32_t groupCount = 0;
  PerReaction<int32_t> reactionGroup{};
  PerSpecies<int32_t> speciesGroup{};
  PerReaction<int32_t> analyticSolution{};
  std::array<PerReaction<int32_t>, 3> copyFrom{};  // Keq, kf, kr; -1 none
  std::array<PerReaction<uint8_t>, 3> fitFlags{};  // Keq, kf, kr
  uint8_t allowMeniscusFit = 0;
  uint8_t allowBaseFit = 0;
  int32_t selfAssociationCount = 0;
  std::array<int32_t, kMaxSelfAssociations> selfAssociationReaction{};
  std::array<int32_t, kMaxSelfAssociations> selfAssociationSpecies{};
  ModelParamTable velocityParams;
  ModelParamTable equilibriumParams;
  EquilibriumInfo equilibriumInfo;
  // [Keq, kf, kr][0 low end, 1 high end][reaction]: the range of each constant.
  std::array<std::array<PerReaction<double>, 2>, 3> kineticValues{};
  PerComponent<LoadConcentration> loadConcentrations{};

  ModelRecord();

  // Copies other's fields over this record's (entries beyond other's counts
  // keep their contents).
  ModelRecord& Assign(const ModelRecord& other);
  // The blank model of the editor.
  void SetDefaults();
  // "A".."Z", "AA".."ZZ", ... for species 1..96.
  void SetDefaultSpeciesNames();
  void ParamArraysClear();
  // Names and comments exactly, then IsEqualBody. Status, number, link values
  // and date never take part.
  bool IsEqual(const ModelRecord& other) const;
  bool IsEqualBody(const ModelRecord& other) const;
  // Regroups reactions and species by shared species and sets analyticSolution.
  void ReactionGroupsBuild();
  void GroupAnalyticChoose(int group);
  // storedDate = local time now.
  void DateStamp();

  static std::string StatusText(int32_t code);
  static int32_t StatusParse(const std::string& word);
};

// The default species name of species index (0-based).
std::string DefaultSpeciesName(int index);

// "A + A = A2 / A2 + A = A3 / ..." with the species name, in parentheses when
// it is longer than one character.
std::string SelfAssociationText(const std::string& speciesName);

// "(kf(i)*...)/(kr(i)*...)" for the exponents of reactions 0..n-1.
std::string ConstraintTextBuild(int reactionCount, const int32_t* exponents);
// The exponents of a constraint text. Returns false (exponents as far as read)
// when a reaction number cannot be read or lies outside 0..reactionCount-1.
bool ConstraintTextParse(const std::string& text, int reactionCount, int32_t* exponents);

// Replaces the set's contents by the distinct values of array[0..count-1].
void IntSetFromArray(const int32_t* array, int count, std::set<int32_t>& set);

// Bits of LooseCompareOptions.
inline constexpr int kLooseIgnoreCase = 1;
inline constexpr int kLooseSingleBlanks = 2;
inline constexpr int kLooseNoBlanksNearPunct = 4;
// Process-wide options of StringCompareLoose, set by the interface thread.
inline int LooseCompareOptions = 0;
bool StringCompareLoose(const std::string& a, const std::string& b);
// The same comparison with its options given, for callers off the interface thread.
bool StringCompareLoose(const std::string& a, const std::string& b, int options);

}  // namespace brunvel
