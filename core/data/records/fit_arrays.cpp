// The release of a finished fit's arrays.
#include "core/data/records/fit_arrays.h"

#include <cstdint>
#include <string_view>

#include "core/data/records/ext_coeff_reference.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/scan_data.h"
#include "core/data/records/species_records.h"
#include "core/data/services/alloc_status_check.h"
#include "core/data/services/allocation_trace.h"
#include "core/data/services/cell_data_fetch.h"

namespace FITARRAYS {

namespace {

// Gives back a finished fit's arrays: the scan arrays through their own routine, the others
// through a shared helper that traces each release and then checks its status.
template <class Array>
void Free(Array& array, std::string_view name, int32_t code) {
  // EXTCOEFFREF, for one, exists only for some fits, so an unallocated array is normal and leaves
  // no trace entry.
  if (!array.allocated()) return;
  const int32_t status = array.deallocate();
  // Traced before the check, so a failing status is passed on too.
  AllocationTrace(name, 'x', status, {});
  ALLOCSTATUS_CHECK(status, code);
}

}  // namespace

void FITARRAYSFREE() {
  SCANDATA::SCANARRAYSFREE();
  // Codes follow the array, not the call order: 1142 precedes 1141.
  Free(SCANDATA::DCDTSAVECONC, "DCDTSAVECONC", 1142);
  Free(SCANDATA::SIM, "SIM", 1141);
  Free(COMMON_SPECIES::EXTCOEFF, "EXTCOEFF", 1192);
  Free(COMMON_SPECIES::EXTCOEFFREF, "EXTCOEFFREF", 1193);
  Free(CELLDATA::R_XL, "r_xl", 1043);
  Free(CELLDATA::Y_XL, "y_xl", 1044);
  Free(CELLDATA::W_XL, "w_xl", 1045);
}

}  // namespace FITARRAYS
