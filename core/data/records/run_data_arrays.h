// The run-data arrays of a fit that the data sizing allocates beside SCANSEQ,
// SCANSEQHAT, SIM and EXTCOEFF (declared with their own records): observed
// scan-pair differences, weights, residual plot values, radii, wavelengths,
// wavelength noise and the deconvolution records; and their release.
// All indexed from 1, first index fastest, run index last.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/values/simulated_run_records.h"
#include "core/data/services/record_families.h"

namespace SCANDATA {

using brunvel::AllocatableArray;

struct RunDataArraysRecords {
  // (point, wavelength, pair, run): observed velocity pair difference, earlier
  // minus later scan.
  AllocatableArray<double, 4> OBS;
  // (point, wavelength, pair or scan, run): weight of each fitted point.
  AllocatableArray<float, 4> WT;
  // (point, wavelength, pair or scan, run): the values the fit screen's
  // residual window draws.
  AllocatableArray<float, 4> RESIDPLOT;
  // (point, pair or scan, run): radius of each fitted point, cm.
  AllocatableArray<double, 3> RADII;
  // (wavelength, run): wavelength of each column, tenths of a nanometre.
  AllocatableArray<int32_t, 2> WAVELENGTHS;
  // (wavelength, run): noise standard deviation of each wavelength.
  AllocatableArray<double, 2> WLSTDDEV;
  // (species): the deconvolution record of each species.
  AllocatableArray<brunvel::DeconvSpecies, 1> DECONSPECIES;
};
inline constinit RunDataArraysRecords theRunDataArraysRecords{};
inline const bool theRunDataArraysRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob | brunvel::kQuorbinJob | brunvel::kDeconvolutionJob,
                              [] { brunvel::RecordsToInitial(theRunDataArraysRecords); });
// The module's names, each a field of theRunDataArraysRecords.
inline auto& OBS = theRunDataArraysRecords.OBS;
inline auto& WT = theRunDataArraysRecords.WT;
inline auto& RESIDPLOT = theRunDataArraysRecords.RESIDPLOT;
inline auto& RADII = theRunDataArraysRecords.RADII;
inline auto& WAVELENGTHS = theRunDataArraysRecords.WAVELENGTHS;
inline auto& WLSTDDEV = theRunDataArraysRecords.WLSTDDEV;
inline auto& DECONSPECIES = theRunDataArraysRecords.DECONSPECIES;

// Releases, where allocated and in this order, OBS, RESIDPLOT, WT, RADII,
// WAVELENGTHS, WLSTDDEV, SCANSEQ and SCANSEQHAT, each checked at its release
// code (1037, 1038, 1039, 1040, 1201, 1231, 1199, 1200).
void SCANARRAYSFREE();

}  // namespace SCANDATA
