// The least-squares deconvolution of one scan of a multi-wavelength run: at
// every radius the species concentrations c with A·c ≈ b, A the species'
// extinction coefficients at the usable wavelengths and b the absorbances,
// all radii of the scan solved in one factorisation; and its listing file.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/data/services/record_families.h"

namespace DECONVOLUTION {

inline constexpr int32_t kDeconvMaxSpecies = 10;
inline constexpr int32_t kDeconvListingUnit = 14;
inline constexpr double kDeconvRcond = 1.0e-8;

// The unit of the solver's listing, opened when a deconvolution asks for one.
struct DeconvolutionListing {
  int32_t DECONVDEBUGUNIT = kDeconvListingUnit;
};
inline constinit DeconvolutionListing theDeconvolutionListing{};
inline const bool theDeconvolutionListingJoined = brunvel::RecordFamilyJoin(
    brunvel::kDeconvolutionJob, [] { brunvel::RecordsToInitial(theDeconvolutionListing); });
inline auto& DECONVDEBUGUNIT = theDeconvolutionListing.DECONVDEBUGUNIT;

// What DECONVOLVESCAN found.
enum class ScanSolve : int32_t {
  Solved = 0,
  TooFewWavelengths = 1,  // fewer usable wavelengths than species, or NSPECIES outside 1..10
  SolverFailed = 2,       // the least-squares routine gave INFO ≠ 0
  NoMemory = 3,           // the right-hand sides could not be allocated
};

// Solves scan scan+1 (0-based) of DECONVABSORB with run 1's EXTCOEFF for the
// first NSPECIES species into DECONVCONC. A wavelength column is usable when
// every species has a coefficient there (neither NO_VALUE nor NaN); radii
// beyond the shortest usable column, and the whole scan when it cannot be
// solved, hold NO_VALUE. debug ≥ 0 writes the matrix and solution listing of
// radii 1, 1+radiusStep, ... to DECONVDEBUGUNIT.
ScanSolve DECONVOLVESCAN(int32_t scan, int32_t radiusStep, int32_t debug);

// Opens the listing unit on the first length characters of path, replacing
// the file; status 0 or the I/O status, which is also shown in a box.
void DECONVDEBUG_OPEN(std::string_view path, int32_t length, int32_t& status);
void DECONVDEBUG_CLOSE();

}  // namespace DECONVOLUTION
