// The name that a dc/dt computation's output names and header lines derive
// from, given by the dc/dt screen when the computation starts.
#pragma once

#include <cstdint>

// Takes name(1:length) without trailing blanks, cut to 259 characters, as the
// control-file path of the run's outputs: sets the output names from it and
// builds the header lines with the kind "Control".
void DCDT_REPORTNAMESET(const char* name, const int32_t& length);
