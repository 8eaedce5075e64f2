// Model records that several test suites store, compare and carry in packages.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "models/model_record.h"

namespace brunvel::testing {

// A monomer-dimer model (2A <-> B, one component) with the velocity
// parameters M and s.
ModelRecord DimerModelRecord(const std::string& name);

// "Dimer", 2A = A2 with the species named, and A's molar mass (14,300 g/mol)
// as an equilibrium parameter, as both calculators ask of a model.
ModelRecord DimerWithMolarMassModelRecord();

// One species, A, its own component, with the parameter tables the model
// editor offers a new model (velocity and equilibrium: M, s, density
// increment and extinction coefficient).
ModelRecord IdealSpeciesModelRecord(const std::string& name);

// Two ideal species, A and B, each its own component, with the parameter
// tables of IdealSpeciesModelRecord.
ModelRecord TwoIdealSpeciesModelRecord(const std::string& name);

// A + B = AB with the components A and B and the velocity parameters M and s.
ModelRecord AssociationModelRecord(const std::string& name);

// The velocity table made of these rows (type, name), each name also the
// row's symbol and brief name, every scale 1.
void VelocityRowsSet(ModelRecord& model, const std::vector<std::pair<int, std::string>>& rows);

}  // namespace brunvel::testing
