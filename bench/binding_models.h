// A + B = C model records and model files of them, for the benchmarks of the
// model file and of the screens that read it.
#pragma once

#include <filesystem>
#include <string>

#include "models/model_record.h"

namespace brunvel::bench {

// A + B = C with the standard velocity table, and with the standard
// equilibrium table when equilibriumTable; numbered and named apart.
ModelRecord BindingModel(int number, bool equilibriumTable);

// Models 1..count written as a model file in a new folder below the
// temporary folder, named prefix and the process id; returns the file's path.
std::filesystem::path BindingModelFileMake(const std::string& prefix, int count, bool equilibriumTable);

}  // namespace brunvel::bench
