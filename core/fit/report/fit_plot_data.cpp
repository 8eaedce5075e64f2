// Filling the fit plot's curves, extremes and residual map from a run's
// observed and calculated values.
#include "core/fit/report/fit_plot_data.h"

#include <algorithm>
#include <limits>

#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_plot_tables.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"

namespace brunvel {

namespace {

// Gathers what the fit plot shows of one run from its observed and calculated values. The curve
// pass resets a local record, then for each radial index fetches the two plotted scans' values and
// updates curves and extremes, and stores the extremes at the end; updating relies on the range
// flags set by the fetch just before. The residual map walks all curves of the run instead. Both
// passes share the same range and table checks, and the equilibrium switch decides which tables
// are read and whether a curve is a scan or a pair.
bool Equilibrium() { return FITINFO::EQUILIBRIUMFIT != 0; }

// Observed and calculated values of pair or scan k at (j, w); false when the
// tables do not hold that point.
bool PointValues(int32_t run, int32_t w, int32_t j, int32_t k, const CalculatedSignal& calculated, double& observed,
                 double& calc) {
  if (w < 1 || w > RUNINFO::NWAVELENGTHS(run)) return false;
  if (Equilibrium()) {
    if (!SCANDATA::SCANSEQ.holds(j, w, k, run) || !CLAVERIEINFO::SCANSEQHAT.holds(j, w, k, run)) return false;
    observed = SCANDATA::SCANSEQ(j, w, k, run);
    calc = CLAVERIEINFO::SCANSEQHAT(j, w, k, run);
    return true;
  }
  // The calculated array has no run index, so the caller must pass the one belonging to this run;
  // the equilibrium branch ignores it.
  if (!SCANDATA::OBS.holds(j, w, k, run) || !calculated.holds(j, w, k)) return false;
  observed = SCANDATA::OBS(j, w, k, run);
  calc = calculated(j, w, k);
  return true;
}

bool InFitRange(int32_t run, int32_t k, int32_t j) {
  // The bounds on k come first, so that a plotted scan number outside the table never indexes
  // NSTART or NCUTOFF.
  return k >= 1 && k <= kMaxScans && RUNINFO::NSTART(k, run) <= j && j <= RUNINFO::NCUTOFF(k, run);
}

}  // namespace

void PLOTEXTREMES_INIT(PlotRecord& rec) {
  rec.minimum = {1e30f, 1e30f};
  rec.maximum = {-1e30f, -1e30f};
  rec.calculated = {0.0f, 0.0f};
}

int32_t PLOTPOINT_FETCH(int32_t run, int32_t w, int32_t j, const CalculatedSignal& calculated, PlotRecord& rec) {
  for (size_t i = 0; i < 2; ++i) {
    const int32_t k = COMMON_UNCLASSIFIED::PLOTSCAN(static_cast<int32_t>(i) + 1, run);
    rec.scans[i] = k;
    double observed = 0.0, calc = 0.0;
    // The curve table holds kCalcPointsPerSlot points of each plotted scan.
    rec.inRange[i] = InFitRange(run, k, j) && j >= 1 && j <= FITPLOTS::kCalcPointsPerSlot &&
                     PointValues(run, w, j, k, calculated, observed, calc);
    // Outside the range the record keeps the previous point's values, so inRange must be tested
    // before they are used.
    if (rec.inRange[i]) {
      rec.calculated[i] = static_cast<float>(calc);
      rec.observed[i] = static_cast<float>(observed);
    }
  }
  return w;
}

void PLOTEXTREMES_UPDATE(int32_t run, int32_t j, PlotRecord& rec) {
  for (size_t i = 0; i < 2; ++i) {
    if (!rec.inRange[i]) continue;
    const float calc = rec.calculated[i];
    const float obs = rec.observed[i];
    const float res = obs - calc;
    rec.residual[i] = res;
    COMMON_UNCLASSIFIED::PLOTCURVES(j, static_cast<int32_t>(i) + 1, run) = calc;

    // Example: calculated 1.00 and observed 0.98 leave a residual of about -0.02, so the low is
    // the residual (code 4) and the high the calculated value (code 2).
    float low = calc;
    int32_t lowCode = FITPLOTDATA::kExtremeCalculated;
    if (obs < low) {
      low = obs;
      lowCode = FITPLOTDATA::kExtremeObserved;
    }
    if (res < low) {
      low = res;
      lowCode = FITPLOTDATA::kExtremeResidual;
    }
    if (low < rec.minimum[i]) {
      rec.minimum[i] = low;
      // Scan i has its minimum in slot 2i and its maximum in slot 2i+1, the order in which the
      // store step copies the four slots.
      rec.codes[2 * i] = lowCode;
      rec.positions[2 * i] = j;
    }
    float high = calc;
    int32_t highCode = FITPLOTDATA::kExtremeCalculated;
    if (obs > high) {
      high = obs;
      highCode = FITPLOTDATA::kExtremeObserved;
    }
    if (res > high) {
      high = res;
      highCode = FITPLOTDATA::kExtremeResidual;
    }
    if (high > rec.maximum[i]) {
      rec.maximum[i] = high;
      rec.codes[2 * i + 1] = highCode;
      rec.positions[2 * i + 1] = j;
    }
  }
}

void PLOTEXTREMES_STORE(int32_t run, const PlotRecord& rec) {
  for (int32_t i = 1; i <= 2; ++i) {
    COMMON_UNCLASSIFIED::PLOTYMIN(i, run) = rec.minimum[static_cast<size_t>(i - 1)];
    COMMON_UNCLASSIFIED::PLOTYMAX(i, run) = rec.maximum[static_cast<size_t>(i - 1)];
  }
  for (int32_t e = 1; e <= 4; ++e) {
    FITPLOTDATA::PLOTEXTREMECODES(e, run) = rec.codes[static_cast<size_t>(e - 1)];
    FITPLOTDATA::PLOTEXTREMEPOSITIONS(e, run) = rec.positions[static_cast<size_t>(e - 1)];
  }
}

void PlotCurvesFill(int32_t run, int32_t w, int32_t c, int32_t d, const CalculatedSignal& calculated) {
  PlotRecord rec;
  // The reset keeps codes and positions, so they are loaded first; if no point is in range, the
  // store writes the old ones back rather than zeros, while minimum and maximum stay at 1e30 and
  // -1e30.
  for (int32_t e = 1; e <= 4; ++e) {
    rec.codes[static_cast<size_t>(e - 1)] = FITPLOTDATA::PLOTEXTREMECODES(e, run);
    rec.positions[static_cast<size_t>(e - 1)] = FITPLOTDATA::PLOTEXTREMEPOSITIONS(e, run);
  }
  PLOTEXTREMES_INIT(rec);
  for (int32_t j = c; j <= d; ++j) {
    PLOTPOINT_FETCH(run, w, j, calculated, rec);
    PLOTEXTREMES_UPDATE(run, j, rec);
  }
  PLOTEXTREMES_STORE(run, rec);
}

void ResidualMapFill(int32_t run, int32_t w, int32_t c, int32_t d, const CalculatedSignal& calculated) {
  auto& map = SCANDATA::RESIDPLOT;
  for (int32_t k = 1; k <= RunCurveCount(run); ++k) {
    for (int32_t j = c; j <= d; ++j) {
      if (!map.holds(j, w, k, run)) continue;
      double observed = 0.0, calc = 0.0;
      const bool known = InFitRange(run, k, j) && PointValues(run, w, j, k, calculated, observed, calc);
      // Writing 0 outside the range clears what an earlier fill left at that point.
      map(j, w, k, run) = known ? static_cast<float>(observed - calc) : 0.0f;
    }
  }
}

std::array<int32_t, 2> RunPointRange(int32_t run) {
  // Starting from the opposite limits lets the first curve replace both: ranges 12..90 and 8..85
  // give 8..90. Without curves the first exceeds the last, so a loop over the range does nothing.
  std::array<int32_t, 2> range{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()};
  const int32_t n = std::min(RunCurveCount(run), kMaxScans);
  for (int32_t k = 1; k <= n; ++k) {
    range[0] = std::min(range[0], RUNINFO::NSTART(k, run));
    range[1] = std::max(range[1], RUNINFO::NCUTOFF(k, run));
  }
  return range;
}

// The halving drops an odd last scan: 7 scans make 3 pairs.
int32_t RunCurveCount(int32_t run) { return Equilibrium() ? RUNINFO::NSCANS(run) : RUNINFO::NSCANS(run) / 2; }

int32_t PlottedWavelengthOf(int32_t run) {
  const int32_t column = FITPLOTS::PlottedWavelength[static_cast<size_t>(run - 1)].load();
  // The stored column counts from 0, so 2 gives wavelength 3, and a negative value gives 1.
  return std::max(column, 0) + 1;
}

void RunWavelengthsPublish(int32_t run) {
  if (run < 1 || run > kMaxRuns) return;
  const size_t r = static_cast<size_t>(run - 1);
  const auto& table = SCANDATA::WAVELENGTHS;
  // The extent is read only once the table is known to be allocated; a run beyond it publishes a
  // count of 0.
  const bool listed = table.allocated() && run <= table.extent(2);
  const int32_t count =
      listed ? static_cast<int32_t>(std::min<int64_t>({std::max(RUNINFO::NWL(run), 0), table.extent(1),
                                                       FITPLOTS::kMaxRunWavelengths}))
             : 0;
  for (int32_t w = 1; w <= count; ++w) FITPLOTS::RUNWAVELENGTHS(w, run) = table(w, run);
  FITPLOTS::RUNWAVELENGTHCOUNT[r] = count;
  // A run marked multi-wavelength but without listed wavelengths is published as 0.
  FITPLOTS::RunIsMultiWavelength[r] = RUNINFO::ISMULTIWL(run) != 0 && count > 0 ? 1 : 0;
}

}  // namespace brunvel
