// Release of the run-data arrays of a fit.
#include "core/data/records/run_data_arrays.h"

#include "core/data/records/claverie_records.h"
#include "core/data/values/residuals_snapshot.h"
#include "core/data/records/scan_data.h"
#include "core/data/services/alloc_status_check.h"

namespace SCANDATA {

void SCANARRAYSFREE() {
  // No copy of the residuals outlives the arrays it was taken from.
  brunvel::ResidualsSnapshotDrop();
  DEALLOCATE_CHECKED(OBS, 1037);
  DEALLOCATE_CHECKED(RESIDPLOT, 1038);
  DEALLOCATE_CHECKED(WT, 1039);
  DEALLOCATE_CHECKED(RADII, 1040);
  DEALLOCATE_CHECKED(WAVELENGTHS, 1201);
  DEALLOCATE_CHECKED(WLSTDDEV, 1231);
  DEALLOCATE_CHECKED(SCANSEQ, 1199);
  DEALLOCATE_CHECKED(CLAVERIEINFO::SCANSEQHAT, 1200);
}

}  // namespace SCANDATA
