// What the kinetic integrator's trace records in the ODE detail file share
// (they are written only while the integrator trace, ODEDEBUG, is on): the
// switch itself and the closing table of the new mass concentrations. The
// point and extent records are written where the serial and parallel steps
// integrate a point.
#pragma once

#include <cstdint>
#include <string>

#include "core/kinetics/kinetic_step.h"

namespace KINETICSTEPMODULE {

bool OdeTraceOn();

// The table of G(i, 1..NSPECIES) for points 1..n: two points a line (i and
// i + n/2) under a doubled header; for odd n the last point on a line of its
// own, in the right half when rightHalfForOdd. n = 1 gives one single line.
std::string ConcentrationTable(const KineticSlab& G, int32_t n, bool rightHalfForOdd);

}  // namespace KINETICSTEPMODULE
