// The named, process-wide arrays that the dc/dt computation, the wide
// distribution analysis, the dc/dt screen and the fit's data reading share,
// with the operations that allocate and free them. Indices start at 1, first
// index fastest. Every allocation and release is checked with
// ALLOCSTATUS_CHECK at a fixed location code and traced on the trace sink.
//
// The operations take no locks: an array must not be allocated or freed while
// another thread uses it. Each allocate operation first frees its arrays and
// returns 0, or the first non-zero status of its allocations (the arrays that
// failed stay unallocated), so callers stop instead of writing into them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "core/data/numerics/arrays.h"
#include "core/data/services/record_families.h"

namespace DCDT {

using brunvel::AllocatableArray;

// The arrays and their counts, as one value in static storage.
struct ArrayRecords {
  // Counts kept beside the arrays.
  int32_t nDcdtSGridPoints = 0;  // points of the dc/dt s* grid
  int32_t nSGridPoints = 0;      // points of the WDA s* grid
  int32_t nRadialPoints = 0;     // WDA radial points
  int32_t wdaChosen = 0;         // 1 when the user chose WDA; sStarGrid then belongs to the WDA

  // Scans of the dc/dt computation (single precision as read from the cell).
  // Radii have a wavelength dimension too: each wavelength column of a scan has
  // its own points, and the wavelengths are read in parallel.
  AllocatableArray<float, 3> r_xl;    // (point, wavelength, scan) radii
  AllocatableArray<float, 3> y_xl;    // (point, wavelength, scan) signals
  AllocatableArray<float, 3> w_xl;    // (point, wavelength, scan) weights
  AllocatableArray<float, 3> scans;   // (radial grid point, scan, wavelength) signals on rGrid
  AllocatableArray<float, 2> wt;      // (radial grid point, scan) weights on rGrid

  // s* grids (seconds) and dc/dt results.
  AllocatableArray<double, 1> sStarGrid;          // dc/dt (without WDA) or WDA s* grid
  AllocatableArray<double, 1> sStarDcdtGrid;      // uniform dc/dt s* grid
  AllocatableArray<double, 3> dcdt;               // (s* point, pair, wavelength): -dc/dt of each pair
  AllocatableArray<double, 2> dcdtAvg;            // (s* point, wavelength) smoothed mean over the pairs
  AllocatableArray<double, 2> stdDevMeanDcdt;     // standard deviation of the mean of dcdt
  AllocatableArray<double, 2> stdDevMeanGs;       // ... of g
  AllocatableArray<double, 2> stdDevMeanGHats;    // ... of gHat

  // Written by the WDA job's set-up before the analysis.
  AllocatableArray<double, 1> omSqT;              // omega^2 t of each selected scan, selection order
  AllocatableArray<int32_t, 1> nScans;            // selected scans per WDA radial point
  AllocatableArray<int32_t, 1> nScansAtSpeed;     // scans of each rotor-speed group
  AllocatableArray<double, 3> cAvg;               // (scan, radial point, wavelength) average signal

  // g(s*) family: (s* point, radial point, wavelength); one radial point for dc/dt.
  AllocatableArray<double, 3> gHat;
  AllocatableArray<double, 3> g;
  AllocatableArray<double, 3> sStar_x_gHat;
  AllocatableArray<double, 3> sStar_x_g;

  // WDA grids.
  AllocatableArray<double, 1> sStarLogGrid;
  AllocatableArray<double, 3> gHatGrid;
  AllocatableArray<double, 3> gGrid;
  AllocatableArray<double, 2> sStarGrid_x_gHatGridAvg;
  AllocatableArray<double, 3> gHatGridU;
  AllocatableArray<double, 3> gGridU;
  AllocatableArray<double, 3> sStarGrid_x_gHatGrid;
  AllocatableArray<double, 3> sStarGrid_x_gGrid;
  AllocatableArray<double, 3> sStarGrid_x_gHatGridU;
  AllocatableArray<double, 3> sStarGrid_x_gGridU;
  AllocatableArray<double, 2> sStar;
  AllocatableArray<double, 2> omSqTGrid;

  // Scans of the fit's data reading (not freed by DcdtArraysFree).
  AllocatableArray<double, 2> r_SB;
  AllocatableArray<double, 2> y_SB;
  AllocatableArray<double, 2> w_SB;
};
inline constinit ArrayRecords theArrays{};
inline const bool theArraysJoined = brunvel::RecordFamilyJoin(brunvel::kFitJob | brunvel::kDcdtJob | brunvel::kWdaJob,
                                                              [] { brunvel::RecordsToInitial(theArrays); });

// The module's names of the arrays and counts.
inline auto& nDcdtSGridPoints = theArrays.nDcdtSGridPoints;
inline auto& nSGridPoints = theArrays.nSGridPoints;
inline auto& nRadialPoints = theArrays.nRadialPoints;
inline auto& wdaChosen = theArrays.wdaChosen;
inline auto& r_xl = theArrays.r_xl;
inline auto& y_xl = theArrays.y_xl;
inline auto& w_xl = theArrays.w_xl;
inline auto& scans = theArrays.scans;
inline auto& wt = theArrays.wt;
inline auto& sStarGrid = theArrays.sStarGrid;
inline auto& sStarDcdtGrid = theArrays.sStarDcdtGrid;
inline auto& dcdt = theArrays.dcdt;
inline auto& dcdtAvg = theArrays.dcdtAvg;
inline auto& stdDevMeanDcdt = theArrays.stdDevMeanDcdt;
inline auto& stdDevMeanGs = theArrays.stdDevMeanGs;
inline auto& stdDevMeanGHats = theArrays.stdDevMeanGHats;
inline auto& omSqT = theArrays.omSqT;
inline auto& nScans = theArrays.nScans;
inline auto& nScansAtSpeed = theArrays.nScansAtSpeed;
inline auto& cAvg = theArrays.cAvg;
inline auto& gHat = theArrays.gHat;
inline auto& g = theArrays.g;
inline auto& sStar_x_gHat = theArrays.sStar_x_gHat;
inline auto& sStar_x_g = theArrays.sStar_x_g;
inline auto& sStarLogGrid = theArrays.sStarLogGrid;
inline auto& gHatGrid = theArrays.gHatGrid;
inline auto& gGrid = theArrays.gGrid;
inline auto& sStarGrid_x_gHatGridAvg = theArrays.sStarGrid_x_gHatGridAvg;
inline auto& gHatGridU = theArrays.gHatGridU;
inline auto& gGridU = theArrays.gGridU;
inline auto& sStarGrid_x_gHatGrid = theArrays.sStarGrid_x_gHatGrid;
inline auto& sStarGrid_x_gGrid = theArrays.sStarGrid_x_gGrid;
inline auto& sStarGrid_x_gHatGridU = theArrays.sStarGrid_x_gHatGridU;
inline auto& sStarGrid_x_gGridU = theArrays.sStarGrid_x_gGridU;
inline auto& sStar = theArrays.sStar;
inline auto& omSqTGrid = theArrays.omSqTGrid;
inline auto& r_SB = theArrays.r_SB;
inline auto& y_SB = theArrays.y_SB;
inline auto& w_SB = theArrays.w_SB;

}  // namespace DCDT

// Allocate operations (extents below zero count as zero).
int32_t ScansAllocate(const int32_t& nR, const int32_t& nScansToFit, const int32_t& nWL);
int32_t DcdtAllocate(const int32_t& nS, const int32_t& nPairs, const int32_t& nWL);
int32_t GHatGAllocate(const int32_t& nS, const int32_t& nR, const int32_t& nWL);
int32_t CAvgAllocate(const int32_t& a, const int32_t& b, const int32_t& c);
// These three give the first element through `first` (null when unallocated).
int32_t NScansAllocate(const int32_t& n, int32_t*& first);
int32_t NScansAtSpeedAllocate(const int32_t& n, int32_t*& first);
int32_t OmSqTAllocate(const int32_t& n, double*& first);
// Copies values(1..n) into omSqT(1..n); nothing for n <= 0. Returns
// kAllocStatusOutsideExtent, copying nothing, when omSqT holds fewer than n.
int32_t OmSqTSet(const int32_t& n, const double* values);
int32_t SStarAllocate(const int32_t& a, const int32_t& b);
int32_t SStarGridAllocate(const int32_t& nS, const int32_t& nR, const int32_t& nWL);
int32_t GGridUAllocate(const int32_t& nR, const int32_t& nWL);
int32_t SStarGridXGGridAllocate(const int32_t& nS, const int32_t& nR, const int32_t& nWL);
int32_t SStarGridXGGridUAllocate(const int32_t& nR, const int32_t& nWL);
int32_t OmSqTGridAllocate(const int32_t& a, const int32_t& nR);
// Reallocates sStarGrid to n points when it holds another number (or none).
int32_t SStarGridMatch(const int32_t& n);
int32_t DcdtAvgAllocate(const int32_t& nS, const int32_t& nWL);
// Both do nothing (and return 0) while the core's SIMULATION flag is set.
int32_t XlDataAllocate(const int32_t& nPts, const int32_t& nWL, const int32_t& nScansToFit);
int32_t SBDataAllocate(const int32_t& a, const int32_t& b);
// wt is allocated by the dc/dt computation itself, without a trace line.
int32_t WtAllocate(const int32_t& nR, const int32_t& nScansToFit);
// Caller-held arrays.
int32_t WorkArrayAllocate(brunvel::AllocatableArray<double, 2>& f, const int32_t& a, const int32_t& b);
int32_t LogSStarAllocate(brunvel::AllocatableArray<double, 2>& logSStar, brunvel::AllocatableArray<double, 2>& sStarGs,
                         const int32_t& a, const int32_t& b);

// Free operations: each frees the arrays of its group that are allocated.
void GHatGFree();
void SStarGridFree();
void DcdtAvgFree();
void ScansFree();
void DcdtFree();
void CAvgFree();
void NScansFree();
void NScansAtSpeedFree();
void OmSqTFree();
void SStarFree();
void GGridUFree();
void SStarGridXGGridFree();
void SStarGridXGGridUFree();
void OmSqTGridFree();
void XlDataFree();
void SBDataFree();
void WtFree();
void WorkArrayFree(brunvel::AllocatableArray<double, 2>& f);
void LogSStarFree(brunvel::AllocatableArray<double, 2>& logSStar, brunvel::AllocatableArray<double, 2>& sStarGs);
// Frees every array of the module except the fit's _SB arrays and the
// caller-held ones.
void DcdtArraysFree();
