// The equation lines a control file writes to tie the loading concentrations
// and ratios of one component in one data set together.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brunvel {

// The symbol identifier of data set d and species i (both from 0): (d+1)*1000 + i+1.
int32_t SymbolIdCompose(int32_t dataSet, int32_t species);

// What one component's relation lines depend on; data sets, species and
// components count from 0.
struct RelationLineInput {
  int32_t dataSet = 0;
  int32_t component = 0;
  int32_t species = 0;           // species of the component
  int32_t firstSpecies = 0;      // species of component 1
  int32_t masterDataSet = -1;    // the data set this one is tied to, -1 none
  int32_t source = 0;            // 0 input, 3 ratio to component 1
  int32_t units = 0;             // 0 g/L, 1 mol/L, 2 unknown
  bool constantRatio = false;
  std::string molarMassSymbol;   // "M" when the model has no molar-mass parameter
};

// The relation texts (without the "eqn" key), in written order.
std::vector<std::string> ComponentRelationLines(const RelationLineInput& input);

}  // namespace brunvel
