// Look-ups over the fit's parameters and the model that the report sections,
// the per-fit set-up and the parameter-list helpers share.
#pragma once

#include <cstdint>

// The 1-based slot of the type code among the model's molecular parameters
// (MODEL.PTYPE(1..PARPERSPECIES), first match), 0 when the model has none of
// that type. The slot picks the model's unit scale MOLPARSCALE.
int32_t FITTEDPARAM_POSITION(const int32_t& ptype);
