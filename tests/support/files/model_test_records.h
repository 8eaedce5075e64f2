// Model records that several test suites store, compare and carry in packages.
#pragma once

#include <string>

#include "models/model_record.h"

namespace brunvel::testing {

// A monomer-dimer model (2A <-> B, one component) with the velocity
// parameters M and s.
ModelRecord DimerModelRecord(const std::string& name);

}  // namespace brunvel::testing
