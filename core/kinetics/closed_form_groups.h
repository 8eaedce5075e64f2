// The closed-form solutions of the reaction schemes that the model set-up
// recognises (analytic models 1..14): the exact kinetics over dt of
//   1  A ⇌ B        dA/dt = −kf·A + kr·B
//   3  2A ⇌ A₂      dB/dt = kf·A² − kr·B   (B the dimer, A + 2B conserved)
//   5  A + B ⇌ P    dP/dt = kf·A·B − kr·P
// and the equilibrium forms 2, 4, 6 of the same schemes (K = KEQ(1)), the
// isodesmic self-associations 8 (QUADROOTSOLVE), 10 (with the ratio table
// KRATIO) and 12 (two components linked by a third constant), and the
// four-species scheme 14. Models 1..6 and 14 work point by point in molar
// units; 8, 10 and 12 work once on the totals and leave G unchanged.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/kinetics/kinetic_group.h"

namespace KINETICSTEPMODULE {

// The largest and the sum of model 12's Newton iteration counts since the
// program started. Not reset at a job's start: they count over the whole session.
inline std::atomic<int32_t> ISOEQITERMAX{0};
inline std::atomic<int32_t> ISOEQITERSUM{0};

// Whether m has a closed form (1..6 and the even 8, 10, 12, 14).
bool HasClosedForm(int32_t m);

// Applies closed form m to the call's points or n-mer rows.
void CLOSEDFORMSTEP(KineticGroupCall& call, int32_t m, double& ratio);

}  // namespace KINETICSTEPMODULE
