// Release of the run-data arrays of a fit.
#include "core/data/records/run_data_arrays.h"

#include "core/data/records/claverie_records.h"
#include "core/data/records/scan_data.h"
#include "core/data/services/alloc_status_check.h"

namespace SCANDATA {
namespace {

template <class Array>
void Release(Array& array, int32_t code) {
  if (array.allocated()) ALLOCSTATUS_CHECK_NAMED(array.deallocate(), code, "");
}

}  // namespace

void SCANARRAYSFREE() {
  Release(OBS, 1037);
  Release(RESIDPLOT, 1038);
  Release(WT, 1039);
  Release(RADII, 1040);
  Release(WAVELENGTHS, 1201);
  Release(WLSTDDEV, 1231);
  Release(SCANSEQ, 1199);
  Release(CLAVERIEINFO::SCANSEQHAT, 1200);
}

}  // namespace SCANDATA
