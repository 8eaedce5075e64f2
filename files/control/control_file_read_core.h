// The fit thread's read of a fitting control file: control data of its own,
// built on the job's preference snapshot and with no screen behind it, reads
// the file and hands it over to the core's records.
#pragma once

#include <cstdint>
#include <string>

#include "files/control/control_handover.h"

namespace brunvel {

struct PreferenceValues;

// Reads path into fresh control data (kineticCalculator: the kinetic calculator's
// kind of file) and hands it over with the context's readers. Returns the
// hand-over status; 4 with message when the file cannot be read or names no
// model of the model file. The reader's warnings about single lines go to
// the trace.
int32_t ControlFileRead_Core(const std::string& path, bool kineticCalculator, std::string& message,
                             const PreferenceValues& preferences, ControlHandOverContext context = {});

}  // namespace brunvel
