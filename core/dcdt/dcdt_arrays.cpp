// Allocation, release and allocation trace of the dc/dt and WDA arrays.
#include "core/dcdt/dcdt_arrays.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "core/data/records/fit_info.h"
#include "core/data/services/alloc_status_check.h"
#include "core/data/services/allocation_trace.h"
#include "core/data/services/log_services.h"
#include "core/data/text/fixed_text.h"
#include "core/data/text/fortran_format.h"

using namespace DCDT;
using brunvel::FortranWrite;

namespace {

template <class T>
constexpr char KindOf() {
  if constexpr (std::is_same_v<T, double>) return 'D';
  if constexpr (std::is_same_v<T, float>) return 'F';
  return 'I';
}

// Allocates one array with its extents (below zero: zero), traces it and
// checks the status at `code`. The array must be free (the callers free first).
template <class T, size_t Rank, class... E>
int32_t Allocate(AllocatableArray<T, Rank>& a, std::string_view name, int32_t code, E... extents) {
  const int32_t status = a.allocate(std::max<int64_t>(extents, 0)...);
  AllocationTrace(name, KindOf<T>(), status, {std::max<int64_t>(extents, 0)...});
  ALLOCSTATUS_CHECK(status, code);
  return status;
}

// Releases one array when it is allocated, traces and checks the release.
template <class T, size_t Rank>
void Free(AllocatableArray<T, Rank>& a, std::string_view name, int32_t code) {
  if (!a.allocated()) return;
  const int32_t status = a.deallocate();
  AllocationTrace(name, 'x', status, {});
  ALLOCSTATUS_CHECK(status, code);
}

// The first non-zero status of a sequence of allocations.
int32_t First(std::initializer_list<int32_t> statuses) {
  for (int32_t s : statuses)
    if (s != 0) return s;
  return 0;
}

}  // namespace

// Group frees, in their fixed orders.
void GHatGFree() {
  Free(gHat, "gHat", 2175);
  Free(g, "g", 2176);
  Free(sStar_x_gHat, "sStar_x_gHat", 2295);
  Free(sStar_x_g, "sStar_x_g", 2296);
}
void SStarGridFree() {
  Free(sStarGrid, "sStarGrid", 2287);
  Free(sStarLogGrid, "sStarLogGrid", 2280);
  Free(gHatGrid, "gHatGrid", 2281);
  Free(gGrid, "gGrid", 2282);
  Free(sStarGrid_x_gHatGridAvg, "sStarGrid_x_gHatGridAvg", 2283);
}
void DcdtAvgFree() {
  Free(dcdtAvg, "dcdtAvg", 2177);
  Free(stdDevMeanDcdt, "stdDevMeanDcdt", 2178);
  Free(stdDevMeanGs, "stdDevMeanGs", 2179);
  Free(stdDevMeanGHats, "stdDevMeanGHats", 2317);
}
void ScansFree() { Free(scans, "scans", 2174); }
void DcdtFree() {
  Free(sStarGrid, "sStarGrid", 2151);
  Free(sStarDcdtGrid, "sStarDcdtGrid", 2188);
  Free(dcdt, "dcdt", 2173);
}
void CAvgFree() { Free(cAvg, "cAvg", 2184); }
void NScansFree() { Free(nScans, "nScans", 2185); }
void NScansAtSpeedFree() { Free(nScansAtSpeed, "nScansAtSpeed", 2186); }
void OmSqTFree() { Free(omSqT, "omSqT", 2187); }
void SStarFree() { Free(sStar, "sStar", 2188); }
void GGridUFree() {
  Free(gHatGridU, "gHatGridU", 2291);
  Free(gGridU, "gGridU", 2292);
}
void SStarGridXGGridFree() {
  Free(sStarGrid_x_gHatGrid, "sStarGrid_x_gHatGrid", 2185);
  Free(sStarGrid_x_gGrid, "sStarGrid_x_gGrid", 2186);
}
void SStarGridXGGridUFree() {
  Free(sStarGrid_x_gHatGridU, "sStarGrid_x_gHatGridU", 2193);
  Free(sStarGrid_x_gGridU, "sStarGrid_x_gGridU", 2194);
}
void OmSqTGridFree() { Free(omSqTGrid, "omSqTGrid", 2184); }
void XlDataFree() {
  Free(r_xl, "r_xl", 2148);
  Free(y_xl, "y_xl", 2149);
  Free(w_xl, "w_xl", 2150);
}
void SBDataFree() {
  Free(r_SB, "r_SB", 2213);
  Free(y_SB, "y_SB", 2214);
  Free(w_SB, "w_SB", 2215);
}
void WtFree() { Free(wt, "wt", 2134); }
void WorkArrayFree(AllocatableArray<double, 2>& f) { Free(f, "f", 2208); }
void LogSStarFree(AllocatableArray<double, 2>& logSStar, AllocatableArray<double, 2>& sStarGs) {
  Free(logSStar, "log_sstar", 2209);
  Free(sStarGs, "sstar_gs", 2210);
}

int32_t ScansAllocate(const int32_t& nR, const int32_t& nScansToFit, const int32_t& nWL) {
  ScansFree();
  return Allocate(scans, "scans", 38, nR, nScansToFit, nWL);
}

int32_t DcdtAllocate(const int32_t& nS, const int32_t& nPairs, const int32_t& nWL) {
  DcdtFree();
  int32_t status = 0;
  if (wdaChosen == 0) status = Allocate(sStarGrid, "sStarGrid", 51, nS);
  const int32_t grid = Allocate(sStarDcdtGrid, "sStarDcdtGrid", 52, nS);
  const int32_t values = Allocate(dcdt, "dcdt", 37, nS, nPairs, nWL);
  return First({status, grid, values});
}

int32_t GHatGAllocate(const int32_t& nS, const int32_t& nR, const int32_t& nWL) {
  GHatGFree();
  const int64_t s = std::max(nS, 0), r = std::max(nR, 0), w = std::max(nWL, 0);
  brunvel::CoreTrace(FortranWrite("(A,A,7(I0,A),I0)", "\nGHatGAllocate",
                                  " nSGridPoints=", s, " = ", s, " nRadialPoints=", r, " = ", r,
                                  " nWavelengths=", w, " = ", w, " Total=", s * r * w, " = ", s * r * w));
  return First({Allocate(gHat, "gHat", 39, nS, nR, nWL), Allocate(g, "g", 40, nS, nR, nWL),
                Allocate(sStar_x_gHat, "sStar_x_gHat", 102, nS, nR, nWL),
                Allocate(sStar_x_g, "sStar_x_g", 103, nS, nR, nWL)});
}

int32_t CAvgAllocate(const int32_t& a, const int32_t& b, const int32_t& c) {
  CAvgFree();
  return Allocate(cAvg, "cAvg", 48, a, b, c);
}

int32_t NScansAllocate(const int32_t& n, int32_t*& first) {
  NScansFree();
  const int32_t status = Allocate(nScans, "nScans", 48, n);
  first = nScans.data();
  return status;
}

int32_t NScansAtSpeedAllocate(const int32_t& n, int32_t*& first) {
  NScansAtSpeedFree();
  const int32_t status = Allocate(nScansAtSpeed, "nScansAtSpeed", 48, n);
  first = nScansAtSpeed.data();
  return status;
}

int32_t OmSqTAllocate(const int32_t& n, double*& first) {
  OmSqTFree();
  const int32_t status = Allocate(omSqT, "omSqT", 48, n);
  first = omSqT.data();
  return status;
}

int32_t OmSqTSet(const int32_t& n, const double* values) {
  if (n <= 0) return 0;
  if (!omSqT.allocated() || omSqT.size() < n) return brunvel::kAllocStatusOutsideExtent;
  std::copy(values, values + n, omSqT.data());
  return 0;
}

int32_t SStarAllocate(const int32_t& a, const int32_t& b) {
  SStarFree();
  return Allocate(sStar, "sStar", 51, a, b);
}

int32_t SStarGridAllocate(const int32_t& nS, const int32_t& nR, const int32_t& nWL) {
  SStarGridFree();
  nSGridPoints = nS;
  return First({Allocate(sStarGrid, "sStarGrid", 51, nS), Allocate(sStarLogGrid, "sStarLogGrid", 44, nS),
                Allocate(gHatGrid, "gHatGrid", 45, nS, nR, nWL), Allocate(gGrid, "gGrid", 46, nS, nR, nWL),
                Allocate(sStarGrid_x_gHatGridAvg, "sStarGrid_x_gHatGridAvg", 47, nS, nWL)});
}

int32_t GGridUAllocate(const int32_t& nR, const int32_t& nWL) {
  GGridUFree();
  return First({Allocate(gHatGridU, "gHatGridU", 45, nSGridPoints, nR, nWL),
                Allocate(gGridU, "gGridU", 46, nSGridPoints, nR, nWL)});
}

int32_t SStarGridXGGridAllocate(const int32_t& nS, const int32_t& nR, const int32_t& nWL) {
  SStarGridXGGridFree();
  nSGridPoints = nS;
  return First({Allocate(sStarGrid_x_gHatGrid, "sStarGrid_x_gHatGrid", 49, nS, nR, nWL),
                Allocate(sStarGrid_x_gGrid, "sStarGrid_x_gGrid", 50, nS, nR, nWL)});
}

int32_t SStarGridXGGridUAllocate(const int32_t& nR, const int32_t& nWL) {
  SStarGridXGGridUFree();
  return First({Allocate(sStarGrid_x_gHatGridU, "sStarGrid_x_gHatGridU", 100, nSGridPoints, nR, nWL),
                Allocate(sStarGrid_x_gGridU, "sStarGrid_x_gGridU", 101, nSGridPoints, nR, nWL)});
}

int32_t OmSqTGridAllocate(const int32_t& a, const int32_t& nR) {
  OmSqTGridFree();
  return Allocate(omSqTGrid, "omSqTGrid", 48, a, nR);
}

int32_t SStarGridMatch(const int32_t& n) {
  if (sStarGrid.allocated() && sStarGrid.size() == std::max(n, 0)) return 0;
  Free(sStarGrid, "sStarGrid", 2151);
  return Allocate(sStarGrid, "sStarGrid", 51, n);
}

int32_t DcdtAvgAllocate(const int32_t& nS, const int32_t& nWL) {
  DcdtAvgFree();
  return First({Allocate(dcdtAvg, "dcdtAvg", 41, nS, nWL), Allocate(stdDevMeanDcdt, "stdDevMeanDcdt", 42, nS, nWL),
                Allocate(stdDevMeanGs, "stdDevMeanGs", 43, nS, nWL),
                Allocate(stdDevMeanGHats, "stdDevMeanGHats", 120, nS, nWL)});
}

int32_t XlDataAllocate(const int32_t& nPts, const int32_t& nWL, const int32_t& nScansToFit) {
  if (FITINFO::SIMULATION != 0) return 0;
  XlDataFree();
  return First({Allocate(r_xl, "r_xl", 10, nPts, nWL, nScansToFit), Allocate(y_xl, "y_xl", 8, nPts, nWL, nScansToFit),
                Allocate(w_xl, "w_xl", 9, nPts, nWL, nScansToFit)});
}

int32_t SBDataAllocate(const int32_t& a, const int32_t& b) {
  if (FITINFO::SIMULATION != 0) return 0;
  SBDataFree();
  return First({Allocate(r_SB, "r_SB", 76, a, b), Allocate(y_SB, "y_SB", 77, a, b),
                Allocate(w_SB, "w_SB", 78, a, b)});
}

int32_t WtAllocate(const int32_t& nR, const int32_t& nScansToFit) {
  if (wt.allocated()) {
    // A failed release only goes to the fit log: the allocation below then
    // fails in its turn and is reported to the user.
    const int32_t released = wt.deallocate();
    const auto& writeLine = brunvel::logServices().generalLogLine;
    if (released != 0 && FITINFO::GNLOG != 0 && writeLine)
      writeLine("*** dcdt_dcdtCompute:wt deallocation error = " + std::to_string(released));
  }
  const int32_t status = wt.allocate(std::max(nR, 0), std::max(nScansToFit, 0));
  ALLOCSTATUS_CHECK(status, 12);
  return status;
}

int32_t WorkArrayAllocate(AllocatableArray<double, 2>& f, const int32_t& a, const int32_t& b) {
  WorkArrayFree(f);
  return Allocate(f, "f", 71, a, b);
}

int32_t LogSStarAllocate(AllocatableArray<double, 2>& logSStar, AllocatableArray<double, 2>& sStarGs,
                         const int32_t& a, const int32_t& b) {
  LogSStarFree(logSStar, sStarGs);
  return First({Allocate(logSStar, "log_sstar", 71, a, b), Allocate(sStarGs, "sstar_gs", 71, a, b)});
}

void DcdtArraysFree() {
  ScansFree();
  DcdtFree();
  GHatGFree();
  CAvgFree();
  NScansFree();
  NScansAtSpeedFree();
  OmSqTFree();
  SStarFree();
  SStarGridFree();
  GGridUFree();
  SStarGridXGGridFree();
  SStarGridXGGridUFree();
  OmSqTGridFree();
  DcdtAvgFree();
  XlDataFree();
  WtFree();
}
