// The run simulation called for one run of the test world.
#include "tests/core/claverie/claverie_world.h"

#include "core/claverie/clavsim_serial.h"

namespace brunvel::testing {

void ClaverieWorld::simulate(int32_t run) const {
  CLAVSIM_SERIAL(CLAVERIEINFO::NSPACINGS(run), &CLAVERIEINFO::DR(1, run), RUNINFO::NSCANS(run),
                 &COMMON_UNCLASSIFIED::SCANTIME(1, run), run);
}

}  // namespace brunvel::testing
