// Column addresses of the dc/dt and WDA arrays for the screen's plots.
#include "core/dcdt/dcdt_accessors.h"

#include <algorithm>
#include <condition_variable>
#include <limits>
#include <mutex>

#include "core/dcdt/dcdt_arrays.h"
#include "core/dcdt/dcdt_results.h"

using namespace DCDT;

namespace {

// Address of element (1, i, j) of a three-index array, or of (1, i) of a
// two-index one; null when the array is not allocated or the column is outside it.
template <class T>
T* Column(AllocatableArray<T, 3>& a, int32_t i, int32_t j) {
  if (!a.allocated() || a.extent(1) < 1 || i < 1 || j < 1 || i > a.extent(2) || j > a.extent(3)) return nullptr;
  return &a(1, i, j);
}
template <class T>
T* Column(AllocatableArray<T, 2>& a, int32_t i) {
  if (!a.allocated() || a.extent(1) < 1 || i < 1 || i > a.extent(2)) return nullptr;
  return &a(1, i);
}
template <class T>
T* First(AllocatableArray<T, 1>& a) {
  return a.allocated() && a.size() > 0 ? a.data() : nullptr;
}

// Outside every job's reset: the WDA arms the wait for its own run and
// releases it on every way out, so no job starts with it armed.
std::mutex sStarLock;
std::condition_variable sStarReleased;
bool sStarArmed = false;

}  // namespace

void SStarWaitArm() {
  const std::lock_guard lock(sStarLock);
  sStarArmed = true;
}

void SStarWaitRelease() {
  {
    const std::lock_guard lock(sStarLock);
    sStarArmed = false;
  }
  sStarReleased.notify_all();
}

void SStarGet(const int32_t& r, int32_t& status, double*& address) {
  std::unique_lock lock(sStarLock);
  sStarReleased.wait(lock, [] { return !sStarArmed; });
  address = Column(sStar, r + 1);
  status = address ? 0 : brunvel::kSStarNotBuilt;
}

// No program road calls this; it is kept for tests/core/dcdt/dcdt_accessors_test.cpp.
float* ScansGet(const int32_t& s, const int32_t& w) { return Column(scans, s + 1, w + 1); }
double* CAvgGet(const int32_t& w, const int32_t& r) { return Column(cAvg, r + 1, w + 1); }
double* DcdtGet(const int32_t& w, const int32_t& p) { return Column(dcdt, p + 1, w + 1); }
double* DcdtAvgGet(const int32_t& w) { return Column(dcdtAvg, w + 1); }

void SStarGridGet(const int32_t& wda, int32_t& count, double*& grid) {
  if ((wda & 0xff) != 0) {
    count = nSGridPoints;
    grid = First(sStarGrid);
  } else {
    count = nDcdtSGridPoints;
    grid = First(sStarDcdtGrid);
  }
}

void GHatGet(const int32_t& w, const int32_t& r, double*& gHatColumn, double*& gColumn) {
  gHatColumn = Column(gHat, r + 1, w + 1);
  gColumn = Column(g, r + 1, w + 1);
}

// No program road calls this; it is kept for tests/core/dcdt/dcdt_accessors_test.cpp.
void GridCurvesGet(const int32_t& w, const int32_t& r, double*& grid, double*& gHatColumn, double*& gColumn) {
  grid = First(sStarLogGrid);
  gHatColumn = grid ? Column(gHatGrid, r + 1, w + 1) : nullptr;
  gColumn = grid ? Column(gGrid, r + 1, w + 1) : nullptr;
}

void SStarXGHatGet(const int32_t& w, const int32_t& r, double*& sStarGHat, double*& sStarG) {
  sStarGHat = Column(sStar_x_gHat, r + 1, w + 1);
  sStarG = Column(sStar_x_g, r + 1, w + 1);
}

void SStarGridXGGridGet(const int32_t& w, const int32_t& r, double*& grid, double*& sStarGHat, double*& sStarG) {
  grid = First(sStarLogGrid);
  sStarGHat = Column(sStarGrid_x_gHatGrid, r + 1, w + 1);
  sStarG = Column(sStarGrid_x_gGrid, r + 1, w + 1);
}

// No program road calls this; it is kept for tests/core/dcdt/dcdt_accessors_test.cpp.
void DcdtRangeGet(const brunvel::CellDataSource* cellData, const int32_t& first, const int32_t& last, double& xMin,
                  double& xMax, double& yMin, double& yMax) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  xMin = yMin = kLargest;
  xMax = yMax = -kLargest;
  if (!dcdt.allocated()) return;
  // Only the grid points and wavelengths that dcdt holds are read.
  const int64_t lo = std::max<int64_t>(first + 1, 1), hi = std::min<int64_t>(last + 1, dcdt.extent(1));
  for (int32_t k = CellDataNextSelectedWavelength(cellData, -1); k != -1;
       k = CellDataNextSelectedWavelength(cellData, k)) {
    if (k + 1 > dcdt.extent(3) || lo > hi || dcdt.extent(2) < 1) continue;
    double m = std::numeric_limits<double>::infinity(), M = -m;
    for (int64_t pair = 1; pair <= dcdt.extent(2); ++pair)
      for (int64_t i = lo; i <= hi; ++i) {
        const double v = dcdt(i, pair, k + 1);
        if (v < m) m = v;
        if (v > M) M = v;
      }
    if (m < yMin) yMin = m;
    if (M > yMax) yMax = M;
  }
}
