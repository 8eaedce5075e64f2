/*
 * Picks the viscosity ratio, density and v-bar of a run, taking the value entered in its
 * experiment fields and falling back on its cell record.
 */
#include "screens/dcdt/dcdt_solvent.h"

#include "core/data/records/core_capacities.h"
#include "files/cell_scan_data.h"

namespace brunvel {

namespace {
// Kinds of the experiment database's numeric fields.
constexpr int32_t kKindViscosityRatio = 2, kKindDensity = 3, kKindVbar = 5;
}  // namespace

DcdtSolvent RunSolvent(const CellScanData2& run, std::span<const int32_t> databaseKinds) {
  // Each quantity falls back alone, so entered and cell values can be mixed.
  const auto value = [&](int32_t kind, float fromCellInfo) {
    const double entered = run.ExperimentFieldValue(kind, databaseKinds);
    return HasValue(entered) ? entered : static_cast<double>(fromCellInfo);
  };
  const CellInfo& info = run.cellInfo;
  return {value(kKindViscosityRatio, info.viscRatio), value(kKindDensity, info.density), value(kKindVbar, info.psv)};
}

}  // namespace brunvel
