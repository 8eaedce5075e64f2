// The simulation work arrays of a fit's objective: the runs' grid radii, the
// per-species profiles of per-species grids and the compressibility profiles,
// sized at the start of every evaluation for the current runs and model.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/services/record_families.h"

namespace OBJECTIVE {

// The objective's per-species simulation profiles.
struct SimArrayRecords {
  // One value per grid point and species of each run ((point, species) folded
  // into the first index, run): exists only with developer option 2, when
  // every species has a grid of its own.
  brunvel::AllocatableArray<double, 2> SIMSPECIESPROFILE;
};
inline SimArrayRecords theSimArrayRecords;
inline const bool theSimArrayRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theSimArrayRecords); });
inline auto& SIMSPECIESPROFILE = theSimArrayRecords.SIMSPECIESPROFILE;

}  // namespace OBJECTIVE

// Sets CLAVERIEINFO::NRADII to the largest NPOINTSCALC of the fit's runs and
// sizes, in this order: SIMRADIUS (NRADII × S × NRUNS, S = NSPECIES with
// developer option 2, else 1); with option 2 SIMSPECIESPROFILE
// ((NRADII·NSPECIES) × NRUNS); COMPRESSPROFILE (NRADII × NRUNS); and, when the
// solvent is compressible or developer option 24 is on, SPRESSURE and
// DPRESSURE ((1..NRADII + 1) × NSPECIES × NRUNS). An array whose condition is
// off keeps what it had. An array that already has the wanted extents is kept
// as it is (its contents are the evaluation's to write either way), so a fit
// whose runs keep their sizes allocates nothing after its first evaluation.
// Every allocation and release is checked at its location code; returns 0, or
// the status of the first allocation that failed (the evaluation must then end).
int32_t SIMARRAYS_ALLOCATE();

// Releases COMPRESSPROFILE when it is allocated (code 1219); nothing else.
void SIMARRAYS_FREE();
