// Lookup in the catalogue of molecular-parameter types.
#include "models/molecular_param_types.h"

#include <cstddef>

#include "models/model_record.h"

namespace brunvel {

// The result is a position in the catalogue, not a code: code 15 gives 3. Codes are unique there,
// so the first match is the only one.
int MolecularParamTypeIndex(int32_t code) {
  for (std::size_t i = 0; i < MolecularParamTypes.size(); ++i) {
    if (MolecularParamTypes[i].code == code) return static_cast<int>(i);
  }
  return -1;
}

// Analysis 0 fills the velocity table with four parameters; any other value fills the equilibrium
// table with three, marked '?' unless it is 1. Table rows past paramCount are not reset.
void ModelParamTable::SetStandard(ModelRecord& record, int analysis) {
  static constexpr int32_t kVelocity[] = {4, 30, 15, 6};
  static constexpr int32_t kEquilibrium[] = {4, 15, 6};
  ModelParamTable& table = analysis == 0 ? record.velocityParams : record.equilibriumParams;
  table.analysis = analysis == 0 ? 'V' : analysis == 1 ? 'E' : '?';
  const int32_t* types = analysis == 0 ? kVelocity : kEquilibrium;
  table.paramCount = analysis == 0 ? 4 : 3;
  for (int p = 0; p < table.paramCount; ++p) {
    // The index is used without a test for -1, so a code added to either list above must also be
    // in the catalogue.
    const MolecularParamType& type = MolecularParamTypes[static_cast<std::size_t>(MolecularParamTypeIndex(types[p]))];
    table.names[p] = type.name;
    table.briefNames[p] = type.briefName;
    table.symbols[p] = type.symbol;
    table.types[p] = type.code;
    table.scales[p] = type.scale;
    table.fit[p].fill(0);
    table.rq[p].fill(1);
    table.defaultValue[p].fill(type.defaultValue);
    table.rangeLow[p].fill(type.rangeLow);
    table.rangeHigh[p].fill(type.rangeHigh);
  }
}

}  // namespace brunvel
