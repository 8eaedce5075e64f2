// The set-up of a fit run from its control file: the hand-over, the numbered
// copy of the control file, the logs, the core records filled from the
// hand-over block and the table of fit parameters (fitted first).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/data/records/parameter_table.h"

// Sets the core up for one fit run from the control file at path. Before the
// call the fit driver has set KINETICCALCULATOR and EQUILCALCULATOR, the output
// names and number and the output header lines. status: 0 when the set-up
// succeeded; the hand-over's status (1-5) when the control file was not handed
// over, nothing else then being set; 6 when the parameter table could not be
// allocated; 20 + n when n model components name no species of the model (the
// logs then stay open). message tells why for a hand-over status.
void FITLOGWRITE(std::string_view path, int32_t& status, std::string& message);

// Resets every record of the freshly allocated table: numbers 0, CONCUNITS 99,
// PERTURBTYPE 2, BRIEFNAME and SYMBOL "?".
void PARAMETERS_INIT();
