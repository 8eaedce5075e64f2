// Model records that several test suites store, compare and carry in packages.
#include "tests/support/files/model_test_records.h"

#include "screens/models/param_list.h"

namespace brunvel::testing {

ModelRecord DimerModelRecord(const std::string& name) {
  ModelRecord record;
  record.SetDefaults();
  record.name = name;
  record.speciesCount = 2;
  record.reactionCount = 1;
  record.componentCount = 1;
  record.componentSpecies[0] = 0;
  // Rows are reactions and columns species: negative for what is consumed, positive for what is
  // formed. Two A make one dimer.
  record.stoichiometry[0][0] = -2;
  record.stoichiometry[0][1] = 1;
  record.velocityParams.paramCount = 2;
  record.equilibriumParams.paramCount = 0;
  record.velocityParams.types = {4, 30};
  record.velocityParams.symbols = {"M", "s"};
  return record;
}

ModelRecord DimerWithMolarMassModelRecord() {
  ModelRecord model = DimerModelRecord("Dimer");
  model.speciesNames[0] = "A", model.speciesNames[1] = "A2";
  // The base record leaves the equilibrium table empty, so the molar mass becomes its row 0.
  model.equilibriumParams.paramCount = 1;
  model.equilibriumParams.types[0] = 4;
  model.equilibriumParams.names[0] = model.equilibriumParams.symbols[0] = "M";
  model.equilibriumParams.scales[0] = 1.0;
  model.equilibriumParams.defaultValue[0][0] = 14300.0;
  model.equilibriumParams.calcType[0][1] = 1;
  return model;
}

ModelRecord IdealSpeciesModelRecord(const std::string& name) {
  ModelRecord model = DimerModelRecord(name);
  model.speciesCount = 1;
  model.reactionCount = 0;
  // The base's -2 and 1 are cleared along with the reaction count, so no trace of the dimerisation
  // stays in the record. The single component, species 0, is kept.
  model.stoichiometry[0][0] = model.stoichiometry[0][1] = 0;
  model.speciesNames[0] = "A";
  for (const auto& [analysis, table] :
       {std::pair{'V', &model.velocityParams}, std::pair{'E', &model.equilibriumParams}}) {
    // The velocity table still counts the base's M and s; the count goes back to zero before the
    // checked rows of the parameter list are added, so they do not appear beside the old ones.
    table->paramCount = 0;
    table->analysis = analysis;
    for (ParamListRow& row : ParamListFill(analysis))
      if (row.checked) ParamAdd(*table, row);
  }
  return model;
}

ModelRecord TwoIdealSpeciesModelRecord(const std::string& name) {
  ModelRecord model = IdealSpeciesModelRecord(name);
  model.speciesCount = 2;
  model.speciesNames[1] = "B";
  // Component 0 already points at species 0 from the base record, so only the second entry is set.
  model.componentCount = 2;
  model.componentSpecies[1] = 1;
  return model;
}

ModelRecord AssociationModelRecord(const std::string& name) {
  ModelRecord model = DimerModelRecord(name);
  model.speciesCount = 3;
  model.speciesNames[0] = "A", model.speciesNames[1] = "B", model.speciesNames[2] = "AB";
  // All three coefficients are written because the base holds -2 and 1 in the first two. The
  // reaction count of 1 is inherited.
  model.stoichiometry[0][0] = -1, model.stoichiometry[0][1] = -1, model.stoichiometry[0][2] = 1;
  // AB is formed from A and B and is therefore no component of its own.
  model.componentCount = 2;
  model.componentSpecies[1] = 1;
  return model;
}

void VelocityRowsSet(ModelRecord& model, const std::vector<std::pair<int, std::string>>& rows) {
  ModelParamTable& table = model.velocityParams;
  // The count alone ends the table: rows past it keep their old contents. Fields not set below,
  // such as default values and calculation types, also stay as they were in the rows reused.
  table.paramCount = static_cast<int32_t>(rows.size());
  for (size_t p = 0; p < rows.size(); ++p) {
    table.types[p] = rows[p].first;
    table.names[p] = table.symbols[p] = table.briefNames[p] = rows[p].second;
    table.scales[p] = 1.0;
  }
}

}  // namespace brunvel::testing
