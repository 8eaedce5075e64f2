// The deconvolution's spectral tables and the fit read's buffer releases.
#include "core/data/records/spectral_table_arrays.h"

#include <algorithm>

#include "core/data/records/run_data_arrays.h"
#include "core/data/records/species_records.h"
#include "core/data/services/cell_data_fetch.h"

namespace SCANDATA {
namespace {

constexpr double kNotYetRead = 5.0e10;

}  // namespace

void Deconvolution_Allocate(int32_t& status, int32_t nWavelengths, int32_t nRuns) {
  status = 0;
  auto& ext = COMMON_SPECIES::EXTCOEFF;
  DEALLOCATE_CHECKED(WAVELENGTHS, 1203);
  DEALLOCATE_CHECKED(ext, 1192);
  DEALLOCATE_CHECKED(WLSTDDEV, 1231);
  const int64_t columns = std::max(nWavelengths, 0);
  const int64_t runs = std::max(nRuns, 0);
  const int64_t species = std::max(COMMON_SPECIES::NSPECIES, 0);
  // Each count is below 2^31: two multiply safely, the third is checked first.
  const int64_t cells = columns * runs;
  const int64_t limit = kSpectralTableByteLimit;
  const bool tooLarge = (species > 0 && cells > limit / 8 / species) || cells * (8 + 4) > limit ||
                        cells * species * 8 + cells * 12 > limit;
  if (tooLarge) {
    status = brunvel::AllocatableArray<double, 3>::kStatusNoMemory;
    ALLOCSTATUS_CHECK_NAMED(status, 65, "the spectral tables would be too large");
    return;
  }
  status = WAVELENGTHS.allocate(columns, runs);
  ALLOCSTATUS_CHECK_NAMED(status, 65, status != 0 ? "WAVELENGTHS: out of memory" : "");
  if (status == 0) {
    status = ext.allocate(species, columns, runs);
    ALLOCSTATUS_CHECK_NAMED(status, 66, status != 0 ? "EXTCOEFF: out of memory" : "");
  }
  if (status == 0) {
    status = WLSTDDEV.allocate(columns, runs);
    ALLOCSTATUS_CHECK_NAMED(status, 90, status != 0 ? "WAVELENGTHSTDDEV: out of memory" : "");
  }
  if (status != 0) {
    WAVELENGTHS.deallocate();
    ext.deallocate();
    WLSTDDEV.deallocate();
    return;
  }
  ext.fill(kNotYetRead);
}

void FREEWORKARRAYS3() {
  DEALLOCATE_CHECKED(CELLDATA::R_XL, 1043);
  DEALLOCATE_CHECKED(CELLDATA::Y_XL, 1044);
  DEALLOCATE_CHECKED(CELLDATA::W_XL, 1045);
}

}  // namespace SCANDATA
