// The working data of one deconvolution of a multi-wavelength run: the
// absorbances of the scan being solved, the concentrations found for every
// point, scan and species, the common radius grid and the solver's
// right-hand sides, with their accessors. Arrays are 1-based, first index
// fastest; the accessors take 0-based indices from the interface side.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/record_families.h"

namespace DECONVOLUTION {

using brunvel::AllocatableArray;
using brunvel::Logical1;

struct DeconvolutionArrays {
  AllocatableArray<float, 2> DECONVABSORB;   // (point, wavelength column) of the scan being solved
  AllocatableArray<double, 3> DECONVCONC;    // (point, scan, species)
  AllocatableArray<float, 2> DECONVRADII;    // (point, scan), only when a common grid is wanted
  AllocatableArray<double, 2> DECONVRHS;     // (usable wavelength, point) of one solve
  AllocatableArray<double, 2> DECONVRHSSAVE; // DECONVRHS before the solve, for the residuals
  int32_t DECONVNSCANS = 0;
  int32_t DECONVNPOINTS = 0;
  Logical1 DECONVGRIDWANTED = 0;
};

// One deconvolution's arrays. The screen writes the species files from them
// after the worker has ended, before the next deconvolution starts fresh.
inline constinit DeconvolutionArrays theDeconvolutionArrays{};
inline const bool theDeconvolutionArraysJoined = brunvel::RecordFamilyJoin(
    brunvel::kDeconvolutionJob, [] { brunvel::RecordsToInitial(theDeconvolutionArrays); });

// The module's names, each a field of theDeconvolutionArrays.
inline auto& DECONVABSORB = theDeconvolutionArrays.DECONVABSORB;
inline auto& DECONVCONC = theDeconvolutionArrays.DECONVCONC;
inline auto& DECONVRADII = theDeconvolutionArrays.DECONVRADII;
inline auto& DECONVRHS = theDeconvolutionArrays.DECONVRHS;
inline auto& DECONVRHSSAVE = theDeconvolutionArrays.DECONVRHSSAVE;
inline auto& DECONVNSCANS = theDeconvolutionArrays.DECONVNSCANS;
inline auto& DECONVNPOINTS = theDeconvolutionArrays.DECONVNPOINTS;
inline auto& DECONVGRIDWANTED = theDeconvolutionArrays.DECONVGRIDWANTED;

// The most bytes the three run arrays may take together.
inline constexpr int64_t kDeconvolutionByteLimit = int64_t{2} << 30;

// Replaces DECONVABSORB, DECONVRADII (gridWanted only) and DECONVCONC by
// arrays of the given sizes (negative counts as 0) and fills DECONVCONC with
// NO_VALUE. Returns 0; or, leaving nothing allocated, a non-zero status when
// the arrays would pass kDeconvolutionByteLimit or an allocation failed.
int32_t DECONVARRAYS_ALLOCATE(int32_t nSpecies, int32_t nScans, int32_t nWavelengths, int32_t nPoints,
                              bool gridWanted);
void DECONVABSORB_FREE();
// Column wavelength+1 of DECONVABSORB (nPoints values); the caller keeps the index in range.
float* DECONVABSORB_COLUMN(int32_t wavelength);
// Column scan+1 of DECONVRADII, or null when the run keeps its own radii.
float* DECONVRADII_COLUMN(int32_t scan);
// One species' concentrations along one scan as single precision, with the
// grid's radii when there is one; zeros for an index out of range (radii
// untouched). Both buffers hold DECONVNPOINTS values.
void DECONVRESULT_GET(int32_t species, int32_t scan, float* radiiOut, float* valuesOut);
// One concentration; 0 for a species or scan out of range.
void DECONVCONC_VALUE(int32_t species, int32_t scan, int32_t point, double& value);
// Replaces DECONVRHS and DECONVRHSSAVE by (nWlUsed, nPoints) arrays; 0 or the failed status.
int32_t DECONVRHS_ALLOCATE(int32_t nWlUsed, int32_t nPoints);
void DECONVRHS_FREE();

}  // namespace DECONVOLUTION
