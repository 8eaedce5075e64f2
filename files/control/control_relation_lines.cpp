// The equation lines that tie a component's loading concentration, molar
// ratio and weight ratio together in a data set.
#include "files/control/control_relation_lines.h"

#include <fmt/format.h>

#include "equations/eqn_symbol_names.h"

namespace brunvel {

namespace {

constexpr int32_t kPerSpeciesSymbol = 7;
constexpr int32_t kPerSpeciesParameter = 4;

std::string Symbol(const char* name, int32_t dataSet, int32_t species) {
  return EqnSymbolNameForParamText(kPerSpeciesSymbol, SymbolIdCompose(dataSet, species), 0, 0, name);
}

std::string Mass(const RelationLineInput& in, int32_t species) {
  return EqnSymbolNameForParamText(kPerSpeciesParameter, species + 1, 0, 0, in.molarMassSymbol);
}

// The conversion between the molar ratio r and the weight ratio rw of the
// component: g/L gives r from rw, mol/L rw from r; another unit gives none.
void RatioConversion(const RelationLineInput& in, std::vector<std::string>& lines) {
  const int32_t f = in.dataSet;
  const int32_t s = in.species;
  if (in.units == 0) {
    lines.push_back(Symbol("r", f, s) + "=" + Symbol("rw", f, s) + "*" + Mass(in, in.firstSpecies) + "/" + Mass(in, s));
  } else if (in.units == 1) {
    lines.push_back(Symbol("rw", f, s) + "=" + Symbol("r", f, s) + "*" + Mass(in, s) + "/" + Mass(in, in.firstSpecies));
  }
}

}  // namespace

int32_t SymbolIdCompose(int32_t dataSet, int32_t species) { return (dataSet + 1) * 1000 + (species + 1); }

std::vector<std::string> ComponentRelationLines(const RelationLineInput& in) {
  std::vector<std::string> lines;
  const int32_t f = in.dataSet;
  const int32_t s = in.species;
  if (in.masterDataSet >= 0) {
    const int32_t m = in.masterDataSet;
    for (const char* name : {"L", "r", "rw"}) lines.push_back(Symbol(name, f, s) + "=" + Symbol(name, m, s));
    return lines;
  }
  if (in.source == 3) {
    if (in.component > 0 && f > 0 && in.constantRatio) {
      lines.push_back(Symbol("r", f, s) + "=" + Symbol("r", 0, s));
      lines.push_back(Symbol("rw", f, s) + "=" + Symbol("rw", 0, s));
    } else {
      RatioConversion(in, lines);
    }
    lines.push_back(Symbol("L", f, s) + "=" + Symbol("L", f, in.firstSpecies) + "*" + Symbol("rw", f, s));
    return lines;
  }
  if (in.component == 0) {
    lines.push_back(fmt::format("rw({},{})=1.0", f + 1, s + 1));
    lines.push_back(fmt::format("r({},{})=1.0", f + 1, s + 1));
  } else if (in.units == 1) {
    // Concentrations in mol/L give the molar ratio directly.
    lines.push_back(Symbol("r", f, s) + "=" + Symbol("L", f, s) + "/" + Symbol("L", f, in.firstSpecies));
    RatioConversion(in, lines);
  } else {
    lines.push_back(fmt::format("rw({},{})=L({},{})/L({},{})", f + 1, s + 1, f + 1, s + 1, f + 1, in.firstSpecies + 1));
    RelationLineInput asGrams = in;
    asGrams.units = 0;
    RatioConversion(asGrams, lines);
  }
  return lines;
}

}  // namespace brunvel
