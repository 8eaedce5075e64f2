// The velocity step as the run simulation took it before it was streamlined,
// kept here only to measure the streamlined step against it in one run: for
// one ideal species, the correction vectors computed at every point, the
// right-hand side point by point through indexed accessors, G column by
// column, and the Thomas sweep with two divisions per row and one more in
// the change test. Same numbers as the program's step to 1e-12.
#pragma once

#include "core/claverie/claverie_state.h"

namespace brunvel::bench {

// One attempt of the step of ideal species 1 of st's run from CM into CP.
void EarlierStepAttempt(ClaverieState& st);

}  // namespace brunvel::bench
