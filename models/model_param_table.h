// One of a model's two molecular-parameter tables (sedimentation velocity or
// equilibrium analysis): parameter descriptions, per-species settings and the
// block of dependent-parameter equation lines.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/values/core_capacities.h"

namespace brunvel {

struct ModelRecord;

inline constexpr int kModelParamsPerSpecies = kMaxSpeciesParameters;  // 8

struct ModelParamTable {
  // Per parameter and species.
  template <class T>
  using PerSpecies = std::array<std::array<T, kMaxSpecies>, kModelParamsPerSpecies>;

  char analysis = 0;       // 'V' velocity, 'E' equilibrium
  int32_t paramCount = 0;  // 0..8
  std::array<std::string, kModelParamsPerSpecies> names;
  std::array<std::string, kModelParamsPerSpecies> briefNames;  // at most 6 characters
  std::array<std::string, kModelParamsPerSpecies> symbols;     // at most 8 characters
  std::array<int32_t, kModelParamsPerSpecies> types{};
  std::array<double, kModelParamsPerSpecies> scales{};
  PerSpecies<uint8_t> fit{};
  PerSpecies<uint8_t> rq{};  // the parameter is required
  // 0 value given, 1 stoichiometric sum, 2 stoichiometric weight average,
  // 10..105 copy of the species numbered code - 9 (counted from 1).
  PerSpecies<int32_t> calcType{};
  PerSpecies<double> defaultValue{};
  PerSpecies<double> rangeLow{};
  PerSpecies<double> rangeHigh{};
  // The equation block: a 32-bit byte size, twelve zero bytes, the equation
  // lines each ended by a zero byte, then one more zero byte. Empty when absent.
  std::vector<char> equationBlock;
  bool errorFlag = false;  // the stored table carried error codes

  // Count 8, names "Parameter %d", no brief names or symbols, type 0, scale 1,
  // and for every species fit 0, rq 0, default 0 and range 0 to 1e20.
  static void SetBlank(ModelParamTable& table);
  // The standard table of an analysis from the type catalogue: 0 fills the
  // velocity table ('V': M, s, d, e), 1 the equilibrium table ('E': M, d, e);
  // any other value fills the equilibrium table with the letter '?'. Every
  // species gets fit 0, rq 1 and the catalogue's default and range.
  static void SetStandard(ModelRecord& record, int analysis);
  // Copies every field; the equation block is copied whole, so the copy owns it.
  static void Assign(ModelParamTable& target, const ModelParamTable& source);

  void CalcTypesClear();
};

// The equation block built from its lines (each stored without its line end).
std::vector<char> EquationBlockBuild(const std::vector<std::string>& lines);
// The lines of an equation block; none for an empty or malformed block.
std::vector<std::string> EquationBlockLines(const std::vector<char>& block);

}  // namespace brunvel
