// Allocation, release and accessors of the deconvolution work arrays.
#include "core/analysis/deconvolution_arrays.h"

#include <algorithm>

#include "core/data/records/species_records.h"
#include "core/data/services/alloc_status_check.h"

namespace DECONVOLUTION {
namespace {

template <class Array>
void Release(Array& array, int32_t code) {
  if (array.allocated()) ALLOCSTATUS_CHECK(array.deallocate(), code);
}

// Allocates with the check at its location code; returns the status.
template <class Array, class... N>
int32_t Allocate(Array& array, int32_t code, N... n) {
  const int32_t status = array.allocate(static_cast<int64_t>(n)...);
  ALLOCSTATUS_CHECK(status, code);
  return status;
}

bool InRange(int32_t species, int32_t scan) {
  return DECONVCONC.allocated() && scan >= 0 && scan < DECONVNSCANS && species >= 0 &&
         species < COMMON_SPECIES::NSPECIES && species < DECONVCONC.extent(3);
}

}  // namespace

int32_t DECONVARRAYS_ALLOCATE(int32_t nSpecies, int32_t nScans, int32_t nWavelengths, int32_t nPoints,
                              bool gridWanted) {
  Release(DECONVABSORB, 1202);
  Release(DECONVRADII, 2314);
  Release(DECONVCONC, 1189);
  const int64_t species = std::max(nSpecies, 0);
  const int64_t scans = std::max(nScans, 0);
  const int64_t wavelengths = std::max(nWavelengths, 0);
  const int64_t points = std::max(nPoints, 0);
  DECONVNSCANS = 0;
  DECONVGRIDWANTED = gridWanted ? 1 : 0;
  DECONVNPOINTS = 0;
  // Each factor is below 2^31, so the products of two fit in 64 bits; the
  // third factor is checked against the limit before it multiplies.
  const int64_t limit = kDeconvolutionByteLimit;
  const int64_t pointScans = points * scans;
  const int64_t concBytes = species == 0 || pointScans <= limit / 8 / species ? pointScans * species * 8 : limit + 1;
  const int64_t bytes = concBytes + points * wavelengths * 4 + (gridWanted ? pointScans * 4 : 0);
  int32_t status = bytes > limit ? brunvel::AllocatableArray<double, 3>::kStatusNoMemory : 0;
  if (status == 0 && gridWanted) status = Allocate(DECONVRADII, 117, points, scans);
  if (status == 0) status = Allocate(DECONVCONC, 53, points, scans, species);
  if (status == 0) status = Allocate(DECONVABSORB, 64, points, wavelengths);
  if (status != 0) {
    DECONVRADII.deallocate();
    DECONVCONC.deallocate();
    DECONVABSORB.deallocate();
    return status;
  }
  DECONVNSCANS = static_cast<int32_t>(scans);
  DECONVNPOINTS = static_cast<int32_t>(points);
  DECONVCONC.fill(NO_VALUE);
  return 0;
}

void DECONVABSORB_FREE() { Release(DECONVABSORB, 1202); }

float* DECONVABSORB_COLUMN(int32_t wavelength) {
  return DECONVABSORB.data() + static_cast<int64_t>(wavelength) * DECONVABSORB.extent(1);
}

float* DECONVRADII_COLUMN(int32_t scan) {
  if (!DECONVGRIDWANTED || !DECONVRADII.allocated()) return nullptr;
  return DECONVRADII.data() + static_cast<int64_t>(scan) * DECONVRADII.extent(1);
}

void DECONVRESULT_GET(int32_t species, int32_t scan, float* radiiOut, float* valuesOut) {
  if (!InRange(species, scan)) {
    std::fill(valuesOut, valuesOut + std::max(DECONVNPOINTS, 0), 0.0f);
    return;
  }
  if (DECONVNPOINTS <= 0) return;
  if (DECONVGRIDWANTED && DECONVRADII.allocated()) {
    const float* column = &DECONVRADII(1, scan + 1);
    std::copy(column, column + DECONVNPOINTS, radiiOut);
  }
  for (int32_t i = 0; i < DECONVNPOINTS; ++i)
    valuesOut[i] = static_cast<float>(DECONVCONC(i + 1, scan + 1, species + 1));
}

void DECONVCONC_VALUE(int32_t species, int32_t scan, int32_t point, double& value) {
  value = InRange(species, scan) && DECONVNPOINTS > 0 ? DECONVCONC(point + 1, scan + 1, species + 1) : 0.0;
}

int32_t DECONVRHS_ALLOCATE(int32_t nWlUsed, int32_t nPoints) {
  DECONVRHS_FREE();
  const int64_t rows = std::max(nWlUsed, 0);
  const int64_t points = std::max(nPoints, 0);
  const int32_t status = Allocate(DECONVRHS, 54, rows, points);
  return status != 0 ? status : Allocate(DECONVRHSSAVE, 55, rows, points);
}

void DECONVRHS_FREE() {
  Release(DECONVRHS, 1190);
  Release(DECONVRHSSAVE, 1191);
}

}  // namespace DECONVOLUTION
