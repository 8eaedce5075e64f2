// The calculated signal of a scan of a velocity run.
#include "core/claverie/scan_signal.h"

#include <algorithm>

#include "core/data/records/claverie_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/records/species_records.h"

namespace brunvel {

namespace {

// Whether SIM has room for (n points, column, scan, run) and EXTCOEFF for
// (species, column, run), all indexed from 1.
bool Room(int32_t run, int32_t iScan, int32_t column) {
  const auto& sim = SCANDATA::SIM;
  const auto& ext = COMMON_SPECIES::EXTCOEFF;
  if (!sim.allocated() || !ext.allocated() || column < 1 || iScan < 1) return false;
  for (int d = 1; d <= 4; ++d) {
    if (sim.lbound(d) != 1) return false;
  }
  for (int d = 1; d <= 3; ++d) {
    if (ext.lbound(d) != 1) return false;
  }
  return CLAVERIEINFO::NRADII <= sim.extent(1) && column <= sim.extent(2) && iScan <= sim.extent(3) &&
         run <= sim.extent(4) && COMMON_SPECIES::NSPECIES <= ext.extent(1) && column <= ext.extent(2) &&
         run <= ext.extent(3);
}

}  // namespace

int32_t SignalColumns(int32_t run, int32_t iScan) {
  int32_t n = RUNINFO::NWAVELENGTHS(run);
  while (n >= 1 && !Room(run, iScan, n)) --n;
  return std::max(n, 0);
}

void SignalColumnStore(int32_t run, int32_t iScan, int32_t column) {
  if (!Room(run, iScan, column)) return;
  const int32_t n = CLAVERIEINFO::NRADII;
  double* out = &SCANDATA::SIM(1, column, iScan, run);
  std::fill(out, out + n, 0.0);
  for (int32_t s = 1; s <= COMMON_SPECIES::NSPECIES; ++s) {
    const double e = COMMON_SPECIES::EXTCOEFF(s, column, run);
    const double* c = &CLAVERIEINFO::CM(1, s, run);
    for (int32_t i = 0; i < n; ++i) out[i] += e * c[i];
  }
}

}  // namespace brunvel
