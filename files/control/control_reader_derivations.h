// What the control-file reader derives from what the engine read: the staged
// values turned into the working control data, in two halves around the
// model lookup (the second needs the chosen model).
#pragma once

#include <string>

#include "files/control/control_file_keys.h"

namespace brunvel {

class ControlData;

// Staged values the control data keeps as they are (near-base lists aside),
// then weights, output grid, kinetic methods, analysis letter, grid type,
// plot texts and the meniscus and base presence flags.
void ControlReadDeriveBeforeModel(ControlFileRecord& c, const ControlReadStaging& s);

// With the model chosen (or the working slot): fit and log flags,
// synthetic-boundary choices, parameter positions, molecular parameters per
// cell, the data sets' files and selections (paths rebased from
// c.rebaseFrom to c.rebaseTo), the simulation switches, limits from the model,
// the near-base settings and the grid fractions. `path` names the file in the
// trace lines.
void ControlReadDeriveWithModel(ControlData& data, const ControlReadStaging& s, const std::string& path);

}  // namespace brunvel
