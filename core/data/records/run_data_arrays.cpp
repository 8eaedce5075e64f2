// Release of the run-data arrays of a fit.
#include "core/data/records/run_data_arrays.h"

#include "core/data/records/claverie_records.h"
#include "core/data/records/fit_plot_tables.h"
#include "core/data/records/scan_data.h"
#include "core/data/services/alloc_status_check.h"

namespace SCANDATA {

void SCANARRAYSFREE() {
  // The residuals window forgets the map of arrays that are gone.
  FITPLOTS::ResidualMapFills = 0;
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
