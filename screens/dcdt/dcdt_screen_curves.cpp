// The curves of the dc/dt screen's plots, read from the core's result arrays
// after a computation's end: dc/dt and g(s*) on the dc/dt s* grid, and the
// WDA's curves per radial point and their averages over the radii.
#include <algorithm>

#include "core/dcdt/dcdt_accessors.h"
#include "core/dcdt/dcdt_arrays.h"
#include "core/dcdt/dcdt_results.h"
#include "core/wda/wda_averages.h"
#include "core/wda/wda_settings.h"
#include "screens/dcdt/dcdt_plot_content.h"
#include "screens/dcdt/dcdt_screen.h"
#include "screens/dcdt/wda_job_setup.h"

namespace brunvel {

namespace {

// Copies n values out of a core array, so the result does not change when the core computes again.
// A null pointer gives an empty column, which the callers here read as no data.
std::vector<double> Column(const double* values, size_t n) {
  return values != nullptr ? std::vector<double>(values, values + n) : std::vector<double>();
}

}  // namespace

// The first argument picks the grid: 0 is the dc/dt grid, while WtAvgCompute asks for the WDA's
// with 1. A negative count is raised to 0, as the cast would otherwise make it a huge size.
std::vector<double> DcdtScreen::DcdtGrid() const {
  int32_t n = 0;
  double* grid = nullptr;
  SStarGridGet(0, n, grid);
  return Column(grid, static_cast<size_t>(std::max(n, 0)));
}

std::vector<std::vector<double>> DcdtScreen::DcdtPairCurves(int w) const {
  const size_t n = DcdtGrid().size();
  std::vector<std::vector<double>> curves;
  for (int p = 0; p < DCDT::nScanPairs; ++p) {
    std::vector<double> y = Column(DcdtGet(w, p), n);
    // Pairs without data are skipped, so a curve's place in the result need not be its pair
    // number.
    if (y.empty()) continue;
    for (double& v : y) v -= dcdt0_;
    curves.push_back(std::move(y));
  }
  return curves;
}

// The core takes the dc/dt zero off the average itself.
std::vector<double> DcdtScreen::DcdtAverageCurve(int w) const { return Column(DcdtAvgGet(w), DcdtGrid().size()); }

bool DcdtScreen::GCurves(int w, std::vector<double>& gHat, std::vector<double>& g) const {
  const size_t n = DcdtGrid().size();
  double *gHatValues = nullptr, *gValues = nullptr;
  GHatGet(w, 0, gHatValues, gValues);
  gHat = Column(gHatValues, n);
  g = Column(gValues, n);
  // An empty grid also gives false, since both columns then have length 0.
  return !gHat.empty() && !g.empty();
}

GridIndexRange DcdtScreen::AutoGridWindow(bool wholeGrid) const {
  const std::vector<double> grid = DcdtGrid();
  const int n = static_cast<int>(grid.size());
  // The step below needs two points. An empty grid gives {0, -1}, a range with no points, and one
  // point gives {0, 0}.
  if (n < 2 || run_ == nullptr) return {0, n - 1};
  const CellInfo& info = run_->cellInfo;
  const AutoRangeCell cell{info.xMeniscus[0],   info.xCellBase[0],  options_.rFractDcdt0,
                           options_.rFractDcdt1, DCDT::refRadiusMid, DCDT::sStarScaleMid};
  return DcdtAutoGridWindow(wholeGrid || doWide_ != 0, cell, grid[0], grid[1] - grid[0], n);
}

int DcdtScreen::RadialPointCount() const { return DCDT::nRadialPoints; }

// Builds the curves of one radius in one of two forms: on the ln s* grid when interpolating, or
// else with one point per taken scan. Either way x, sxGHat and sxG share one index, and each piece
// names a stretch of it and its speed, with -1 for a gap between speeds.
std::optional<WdaRadialCurves> DcdtScreen::WdaRadialCurvesOf(int w, int j) const {
  const int gridFirst = WDA_ANALYSIS::iGrid0(j + 1), gridLast = WDA_ANALYSIS::iGrid1(j + 1);
  if (gridFirst <= 0 || gridLast <= 0 || gridFirst > gridLast) return std::nullopt;
  const int nSpeeds = std::min<int>(static_cast<int>(speedGroups_.size()), WDA_ANALYSIS::kMaxSpeeds);
  WdaRadialCurves c;
  double *sxGHat = nullptr, *sxG = nullptr;
  if (interpolate_) {
    double* lnGrid = nullptr;
    SStarGridXGGridGet(w, j, lnGrid, sxGHat, sxG);
    if (lnGrid == nullptr) return std::nullopt;
    c.first = gridFirst - 1;
    c.last = gridLast - 1;
    // Filled from 0 and not from c.first, so that index i means the same grid point in x and in
    // the two curves.
    for (int i = 0; i <= c.last; ++i) c.x.push_back(LnSStarToLogAxis(lnGrid[i], logBase10_));
    int previousLast = -1;
    for (int s = 0; s < nSpeeds; ++s) {
      const int a = WDA_ANALYSIS::speedGridRange(1, s + 1, j + 1), b = WDA_ANALYSIS::speedGridRange(2, s + 1, j + 1);
      if (a <= 0 || b <= 0) continue;
      // The speed ranges count from 1 and the pieces from 0. Ranges 5 to 10 and 15 to 20 give {4,
      // 9}, the gap {10, 13} and {14, 19}; a second range starting at 11 leaves no gap.
      if (previousLast >= 0 && a - 2 > previousLast) c.pieces.push_back({previousLast + 1, a - 2, -1});
      c.pieces.push_back({a - 1, b - 1, s});
      previousLast = b - 1;
    }
  } else {
    int32_t status = 0;
    double* sStar = nullptr;
    SStarGet(j, status, sStar);
    SStarXGHatGet(w, j, sxGHat, sxG);
    if (sStar == nullptr || numScansTaken_ < 1) return std::nullopt;
    c.last = numScansTaken_ - 1;
    // A scan whose s* is not positive has no place on the log axis: (0, 0).
    for (int i = 0; i <= c.last; ++i) c.x.push_back(sStar[i] > 0 ? SStarToLogAxis(sStar[i], logBase10_) : 0);
    // The taken scans of a speed make one piece.
    for (int s = 0, first = 0; s < nSpeeds; ++s) {
      const int scans = speedGroups_[static_cast<size_t>(s)].scans;
      // The last piece is cut at the taken scans: groups of 10 and 20 scans with 25 taken give {0,
      // 9} and {10, 24}. A group that starts beyond them gets no piece.
      const int last = std::min(first + scans, numScansTaken_) - 1;
      if (last >= first) c.pieces.push_back({first, last, s});
      first += scans;
    }
  }
  const size_t n = c.x.size();
  c.sxGHat = Column(sxGHat, n);
  c.sxG = Column(sxG, n);
  return c;
}

std::optional<WdaAverageCurves> DcdtScreen::WdaAveragesOf(int w) const {
  using WDA_ANALYSIS::kMaxGridPoints;
  WdaAverageCurves a;
  std::vector<int32_t> count(kMaxGridPoints);
  // The core writes through bare pointers, so each array gets its full capacity beforehand.
  for (auto* v : {&a.gHat, &a.g, &a.sxGHat, &a.sxG, &a.semGHat, &a.semG, &a.semSxGHat, &a.semSxG})
    v->assign(kMaxGridPoints, 0.0);
  WDA_AVERAGEOVERRADII(w + 1, count.data(), a.gHat.data(), a.g.data(), a.sxGHat.data(), a.sxG.data(), a.semGHat.data(),
                       a.semG.data(), a.semSxGHat.data(), a.semSxG.data(), a.first, a.last);
  if (a.last < a.first) return std::nullopt;
  // The core's first and last count from 1, so point i lands at x[i - 1]. Points below first get a
  // 0 to keep x in step with the curves.
  for (int i = 1; i <= a.last; ++i)
    a.x.push_back(i >= a.first && i <= DCDT::sStarLogGrid.size() ? LnSStarToLogAxis(DCDT::sStarLogGrid(i), logBase10_)
                                                                 : 0.0);
  return a;
}

// Sets the first n cells only and leaves the others alone. In plot, bit 0 means plotted and bit 1
// invalid, so 3 is a plotted radius whose data are invalid. Option lists shorter than n count as
// off.
void DcdtScreen::RadialPanelCells(size_t n, RadiusFlags& compute, std::array<uint8_t, kMaxGridRadii>& plot) const {
  const auto& computed = options_.computeBits[0];
  const auto& plotted = options_.plotBits[0];
  for (size_t i = 0; i < n && i < kMaxGridRadii; ++i) {
    compute[i] = i < computed.size() && computed[i];
    const bool invalid = i < radialInvalid_.size() && radialInvalid_[i];
    plot[i] = static_cast<uint8_t>((i < plotted.size() && plotted[i] ? 1 : 0) | (invalid ? 2 : 0));
  }
}

void DcdtScreen::PlottedRadiiSet(const std::vector<bool>& plotted) const { WdaPlottedRadiiWrite(plotted); }

}  // namespace brunvel
