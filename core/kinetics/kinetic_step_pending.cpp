// Temporary definitions of the kinetics step until the kinetics land; removed at merge.
#include <stdexcept>

#include "core/kinetics/kinetic_step.h"

namespace KINETICSTEPMODULE {
void KINETICSTEP(const int32_t&, const double&, KineticConcentrations&, const KineticTotals&, const int32_t&,
                 const KineticMethodPair&, const int32_t&, int32_t&, double&, const int32_t*) {
  throw std::logic_error("kinetics not built");
}
}  // namespace KINETICSTEPMODULE

namespace KINETICSTEPMODULE_PARALLEL {
void KINETICSTEP_PARALLEL(const int32_t&, const double&, KINETICSTEPMODULE::KineticConcentrations&,
                          const KINETICSTEPMODULE::KineticTotals&, const int32_t&,
                          const KINETICSTEPMODULE::KineticMethodPair&, const int32_t&, int32_t&, double&) {
  throw std::logic_error("kinetics not built");
}
}  // namespace KINETICSTEPMODULE_PARALLEL
