// Model records that several test suites store, compare and carry in packages.
#include "tests/support/files/model_test_records.h"

namespace brunvel::testing {

ModelRecord DimerModelRecord(const std::string& name) {
  ModelRecord record;
  record.SetDefaults();
  record.name = name;
  record.speciesCount = 2;
  record.reactionCount = 1;
  record.componentCount = 1;
  record.componentSpecies[0] = 0;
  record.stoichiometry[0][0] = -2;
  record.stoichiometry[0][1] = 1;
  record.velocityParams.paramCount = 2;
  record.equilibriumParams.paramCount = 0;
  record.velocityParams.types = {4, 30};
  record.velocityParams.symbols = {"M", "s"};
  return record;
}

}  // namespace brunvel::testing
