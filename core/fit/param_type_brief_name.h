// The six-character brief name of a fit-parameter type code, for the type
// column of the logs' parameter tables.
#pragma once

#include <cstdint>

#include "core/data/text/fixed_text.h"

namespace FITDATA {

// "???" (blank-padded) for a code without a name.
brunvel::FixedText<6> PARAMTYPE_BRIEFNAME(brunvel::FixedText<6>& text, int32_t code);

}  // namespace FITDATA
