// Where a simulation leaves the signal it computed.
#include "core/claverie/writers/simulated_signal.h"

#include "core/data/records/claverie_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/scan_data.h"

namespace brunvel {

AllocatableArray<double, 4>& SimulatedSignal() {
  return FITINFO::EQUILIBRIUMFIT != 0 ? CLAVERIEINFO::SCANSEQHAT : SCANDATA::SIM;
}

}  // namespace brunvel
