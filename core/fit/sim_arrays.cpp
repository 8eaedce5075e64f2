// Sizing of the simulation work arrays of one objective evaluation.
#include "core/fit/sim_arrays.h"

#include <algorithm>
#include <array>

#include "core/data/records/claverie_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/species_evaluation_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/alloc_status_check.h"

namespace {

using brunvel::Dim;

// Sizes the work arrays that an objective evaluation fills. SIMARRAYS_ALLOCATE derives the extents
// from the current runs, grid sizes and species, then passes each array through Resize, which
// leaves it alone when HasExtents finds the wanted bounds. A failure does not end the sequence:
// the later arrays are still tried and the first nonzero status is returned. SIMARRAYS_FREE
// releases the compressibility profile alone.
constexpr int32_t kOptionSpeciesGrids = 2;
constexpr int32_t kOptionPressureViscosity = 24;

// Lower bounds count as well as extents, so an array of the right size that is indexed from
// another base is rebuilt.
template <class T, size_t Rank>
bool HasExtents(const brunvel::AllocatableArray<T, Rank>& array, const std::array<Dim, Rank>& dims) {
  if (!array.allocated()) return false;
  for (size_t d = 0; d < Rank; ++d) {
    const int dimension = static_cast<int>(d) + 1;
    if (array.lbound(dimension) != dims[d].lo || array.extent(dimension) != dims[d].extent()) return false;
  }
  return true;
}

// Releases the array unless it already has the extents (code release), then
// allocates them; the status is checked at each of allocCodes. Returns the
// allocation status.
template <class T, size_t Rank>
int32_t Resize(brunvel::AllocatableArray<T, Rank>& array, const std::array<Dim, Rank>& dims, int32_t release,
               std::initializer_list<int32_t> allocCodes) {
  if (HasExtents(array, dims)) return 0;
  if (array.allocated()) ALLOCSTATUS_CHECK(array.deallocate(), release);
  int32_t status = 0;
  // Only ranks 2 and 3 allocate here; another rank would compile and return 0 with nothing
  // allocated, so it needs a line of its own.
  if constexpr (Rank == 2) status = array.allocate(dims[0], dims[1]);
  if constexpr (Rank == 3) status = array.allocate(dims[0], dims[1], dims[2]);
  for (const int32_t code : allocCodes) ALLOCSTATUS_CHECK(status, code);
  return status;
}

}  // namespace

int32_t SIMARRAYS_ALLOCATE() {
  const int32_t runs = std::max(RUNINFO::NRUNS.load(), 0);
  int32_t nRadii = 0;
  for (int32_t r = 1; r <= runs; ++r) nRadii = std::max(nRadii, RUNINFO::NPOINTSCALC(r));
  CLAVERIEINFO::NRADII = nRadii;
  // Held in 64 bits so that the product of radii and species below is not formed in 32 bits.
  const int64_t species = std::max(COMMON_SPECIES::NSPECIES, 0);
  const bool speciesGrids = FITINFO::DEVELOPEROPTIONS(kOptionSpeciesGrids) != 0;
  const int64_t grids = speciesGrids ? species : 1;

  int32_t failed = 0;
  const auto note = [&failed](int32_t status) {
    if (failed == 0) failed = status;
  };
  note(Resize(OBJECTIVE::SIMRADIUS, {brunvel::Dim1(nRadii), brunvel::Dim1(grids), brunvel::Dim1(runs)}, 1156,
              {20, 82}));
  if (speciesGrids) {
    // Points and species share the first index: 500 radii and 3 species give 1500 rows per run.
    note(Resize(OBJECTIVE::SIMSPECIESPROFILE, {brunvel::Dim1(nRadii * species), brunvel::Dim1(runs)}, 1158, {21}));
  }
  note(Resize(OBJECTIVE::COMPRESSPROFILE, {brunvel::Dim1(nRadii), brunvel::Dim1(runs)}, 1209, {72}));
  if (COMMON_SPECIES::COMPRESSIBILITYUSED != 0 || FITINFO::DEVELOPEROPTIONS(kOptionPressureViscosity) != 0) {
    const std::array<Dim, 3> profile{brunvel::Dim1(nRadii + 1), brunvel::Dim1(species), brunvel::Dim1(runs)};
    note(Resize(COMMON_SPECIES::SPRESSURE, profile, 1210, {73}));
    note(Resize(COMMON_SPECIES::DPRESSURE, profile, 1232, {93}));
  }
  return failed;
}

void SIMARRAYS_FREE() {
  if (OBJECTIVE::COMPRESSPROFILE.allocated()) ALLOCSTATUS_CHECK(OBJECTIVE::COMPRESSPROFILE.deallocate(), 1219);
}
