// The fit screen's copy of the core's plot records.
#include "screens/fit/fit_plot_snapshot.h"

#include <algorithm>

#include "core/claverie/writers/sim_plot_update.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_plot_tables.h"
#include "core/data/records/fit_thread_inputs.h"
#include "core/data/records/fstat_records.h"
#include "core/data/records/kinetic_plot_data.h"
#include "core/data/records/run_info.h"
#include "core/data/services/fit_screen_services.h"
#include "core/fit/report/fit_plot_data.h"

namespace brunvel {

namespace {

// Calculated curve `series` (0-based) of a run (0-based): the values and extremes.
float CalcValue(int run, int series, int point) {
  return COMMON_UNCLASSIFIED::PLOTCURVES(point + 1, series + 1, run + 1);
}
PaneSeriesRange CalcRange(int run, int series) {
  return {COMMON_UNCLASSIFIED::PLOTYMIN(series + 1, run + 1), COMMON_UNCLASSIFIED::PLOTYMAX(series + 1, run + 1)};
}

// A running simulation's curves instead: series 0 the scan before (the
// first plotted scan), series 1 the scan just simulated.
float SimulatedValue(int run, int series, int point) {
  return series == 0 ? SIMPLOTDATA::SIMPLOTPREVSCAN(point + 1, run + 1) : SIMPLOTDATA::SIMPLOTSCAN(point + 1, run + 1);
}
PaneSeriesRange SimulatedRange(int run, int series) {
  return {SIMPLOTDATA::SIMPLOTYMIN(series + 1, run + 1), SIMPLOTDATA::SIMPLOTYMAX(series + 1, run + 1)};
}

// The fitted points of one plotted scan of a run, 0-based, within the arrays.
struct SeriesPoints {
  int scan = -1;  // 0-based scan in the run data, -1 for none
  int first = 0;
  int last = -1;
};

// A simulation's curves lie on the run's simulation grid, which the objective
// keeps as the radii of scan 1; every scan has the same point range.
SeriesPoints SimulatedSeriesOf(int run, const FitRunData& data) {
  SeriesPoints points;
  if (data.scansPerRun < 1) return points;
  points.scan = 0;
  points.first = std::max(RUNINFO::NSTART(1, run + 1) - 1, 0);
  points.last = std::min({RUNINFO::NCUTOFF(1, run + 1) - 1, data.pointsPerScan - 1, SIMPLOTDATA::kPlotPoints - 1});
  return points;
}

SeriesPoints SeriesOf(int run, int series, const FitRunData& data) {
  SeriesPoints points;
  const int scan = COMMON_UNCLASSIFIED::PLOTSCAN(series + 1, run + 1);
  if (scan < 1 || scan > data.scansPerRun || scan > kMaxScans) return points;
  points.scan = scan - 1;
  points.first = std::max(RUNINFO::NSTART(scan, run + 1) - 1, 0);
  points.last =
      std::min({RUNINFO::NCUTOFF(scan, run + 1) - 1, data.pointsPerScan - 1, FITPLOTS::kCalcPointsPerSlot - 1});
  return points;
}

// A fit's or simulation's curves of one run (plot modes 0 to 2).
void CurvesRead(FitRunPlot& plot, int run, bool simulation) {
  const FitRunData data = FitRunDataRegistered;
  if ((data.observed == nullptr && !simulation) || data.radii == nullptr || data.pointsPerScan <= 0) return;
  int wavelength = 0;
  if (plot.multiWavelength) {
    wavelength = plot.plottedWavelength;
    if (wavelength < 0) {
      plot.content = FitPaneContent::WavelengthWanted;
      return;
    }
  }
  // A simulation's buffers hold its first wavelength, whatever the run data holds.
  if (!simulation && wavelength >= data.wavelengthsPerScan) return;

  const std::array<SeriesPoints, 2> series =
      simulation ? std::array<SeriesPoints, 2>{SimulatedSeriesOf(run, data), SimulatedSeriesOf(run, data)}
                 : std::array<SeriesPoints, 2>{SeriesOf(run, 0, data), SeriesOf(run, 1, data)};
  const auto calcValue = simulation ? SimulatedValue : CalcValue;
  const auto calcRange = simulation ? SimulatedRange : CalcRange;
  const auto radius = [&](const SeriesPoints& s, int i) {
    return data.radii[(static_cast<size_t>(run) * data.scansPerRun + s.scan) * data.pointsPerScan + i];
  };
  const auto observed = [&](const SeriesPoints& s, int i) {
    return data.observed[((static_cast<size_t>(run) * data.scansPerRun + s.scan) * data.wavelengthsPerScan + wavelength) *
                             data.pointsPerScan +
                         i];
  };
  // A simulation's plots start at the meniscus it set.
  plot.xMin = static_cast<float>(simulation ? SIMPLOTDATA::SIMPLOTXMIN(run + 1) : RUNINFO::RRANGE0(run + 1));
  plot.xMax = static_cast<float>(RUNINFO::RRANGE1(run + 1));
  if (plot.xMax <= plot.xMin) return;
  for (size_t k = 0; k < series.size(); ++k) {
    const SeriesPoints& s = series[k];
    if (s.scan < 0 || s.last < s.first) continue;
    FitPaneSeries& copy = plot.series.emplace_back();
    copy.slot = static_cast<int>(k);
    copy.range = calcRange(run, static_cast<int>(k));
    const size_t count = static_cast<size_t>(s.last - s.first + 1);
    copy.radii.reserve(count);
    copy.observed.reserve(count);
    copy.calculated.reserve(count);
    for (int i = s.first; i <= s.last; ++i) {
      copy.radii.push_back(radius(s, i));
      copy.observed.push_back(simulation ? 0.0f : static_cast<float>(observed(s, i)));
      copy.calculated.push_back(calcValue(run, static_cast<int>(k), i));
    }
  }
  if (!plot.series.empty()) plot.content = FitPaneContent::Curves;
}

// The equilibrium calculator's n-mer tables of a run (plot mode 3).
void NmersRead(FitRunPlot& plot, int run) {
  const int count = std::min(NmerResultsRegistered.count, FITPLOTS::kCalcPointsPerSlot);
  if (count < 2) return;
  plot.nmerRanges = {CalcRange(run, 0), CalcRange(run, 1)};
  for (int i = 0; i < count; ++i) {
    plot.nmers.push_back(CalcValue(run, 0, i));
    plot.cumulative.push_back(CalcValue(run, 1, i));
  }
  plot.content = FitPaneContent::Curves;
}

// A run's scaling as the core left it: the fitted radial range, and for each
// y extreme the plotted scan (0, 1) holding it with its curve code and point.
PlotScalingRecord RunScaling(int run) {
  PlotScalingRecord r;
  const int32_t k = run + 1;
  r.xMin = static_cast<float>(RUNINFO::RRANGE0(k));
  r.xMax = static_cast<float>(RUNINFO::RRANGE1(k));
  const int low = COMMON_UNCLASSIFIED::PLOTYMIN(2, k) < COMMON_UNCLASSIFIED::PLOTYMIN(1, k) ? 1 : 0;
  const int high = COMMON_UNCLASSIFIED::PLOTYMAX(2, k) > COMMON_UNCLASSIFIED::PLOTYMAX(1, k) ? 1 : 0;
  r.yMin = COMMON_UNCLASSIFIED::PLOTYMIN(low + 1, k);
  r.yMax = COMMON_UNCLASSIFIED::PLOTYMAX(high + 1, k);
  r.minKind = FITPLOTDATA::PLOTEXTREMECODES(2 * low + 1, k);
  r.minScan = low;
  r.minPoint = FITPLOTDATA::PLOTEXTREMEPOSITIONS(2 * low + 1, k);
  r.maxKind = FITPLOTDATA::PLOTEXTREMECODES(2 * high + 2, k);
  r.maxScan = high;
  r.maxPoint = FITPLOTDATA::PLOTEXTREMEPOSITIONS(2 * high + 2, k);
  return r;
}

FitKineticCourse KineticCourseRead() {
  FitKineticCourse course;
  if (!KINETICPLOT::CONCTIMECOURSEEXPORT) return course;
  course.exported = true;
  const ConcTimeCourseView view = KINETICPLOT::CONCTIMECOURSEEXPORT();
  course.points = view.points;
  course.species = view.species;
  const size_t points = static_cast<size_t>(std::max(view.points, 0));
  if (view.times != nullptr) course.times.assign(view.times, view.times + points);
  if (view.values != nullptr) course.values.assign(view.values, view.values + points * std::max(view.species, 0));
  const int legends = view.legends != nullptr ? std::clamp(view.legendCount, 0, kMaxSpecies) : 0;
  for (int j = 0; j < legends; ++j) {
    const CalcLegendEntry& e = view.legends[j];
    course.legends.push_back({e.text, e.textColour, e.backColour, e.alignment, e.x, e.y, e.identifier,
                              e.sampleOffset, e.penStyle, e.colour, e.sampleLength});
  }
  for (int w = 0; w < std::min(view.species, kMaxSpecies); ++w) {
    FitKineticCurveStyle& style = course.styles.emplace_back();
    CalcCurveStyleSet(w, style.colour, style.penStyle, style.width);
  }
  return course;
}

}  // namespace

FitPlotSnapshot FitPlotSnapshotOfMode(int plotMode, bool curves) {
  FitPlotSnapshot s;
  s.plotMode = plotMode;
  s.equilibriumFit = COMMON_UNCLASSIFIED::EQUILIBRIUMFITU != 0;
  s.runCount = RUNINFO::NRUNS.load();
  const int runs = std::min(s.runCount, kMaxRuns);
  for (int run = 0; run < kMaxRuns; ++run) {
    FitRunPlot& plot = s.runs[static_cast<size_t>(run)];
    const auto r = static_cast<size_t>(run);
    plot.multiWavelength = FITPLOTS::RunIsMultiWavelength[r] != 0;
    plot.plottedWavelength = FITPLOTS::PlottedWavelength[r];
    const int count = std::clamp(FITPLOTS::RUNWAVELENGTHCOUNT[r].load(), 0, FITPLOTS::kMaxRunWavelengths);
    for (int column = 0; column < count; ++column)
      plot.wavelengths.push_back(static_cast<uint16_t>(FITPLOTS::RUNWAVELENGTHS(column + 1, run + 1)));
    plot.fitStatistic = FITPLOTS::RUNFITSTATISTIC[r];
    plot.descriptionLabel = PaneDescriptionLabel(RUNINFO::RUNDESCRIPTION(run + 1).view(),
                                                 RUNINFO::RUNDATE(run + 1).view(), RUNINFO::RUNTIME(run + 1).view());
    if (!curves || run >= runs || plotMode == 4) continue;
    if (plotMode == 3)
      NmersRead(plot, run);
    else
      CurvesRead(plot, run, plotMode == 2);
    plot.scaling = RunScaling(run);
  }
  if (curves && plotMode == 4) s.kinetic = KineticCourseRead();
  return s;
}

FitPlotSnapshot FitPlotSnapshotRead(bool kinetic) {
  const int plotMode = PlotModeChoose(COMMON_UNCLASSIFIED::SIMULATIONU != 0, COMMON_UNCLASSIFIED::EQUILIBRIUMFITU != 0,
                                      COMMON_UNCLASSIFIED::ISAEQUILIBRIUM != 0, kinetic);
  // A fit's plots are ready once its curves were computed; a simulation's as
  // soon as its first scan filled the simulation plot buffers.
  const bool ready =
      FitThreadInputs::plotsAvailable != 0 ||
      (COMMON_UNCLASSIFIED::SIMULATIONU != 0 && SIMPLOTDATA::SIMPLOTREADY.load(std::memory_order_acquire) != 0);
  const bool busy = FITPLOTS::WavelengthReplotBusy != 0;
  FitPlotSnapshot s = FitPlotSnapshotOfMode(plotMode, ready && !busy);
  s.plotsReady = ready;
  s.replotBusy = busy;
  return s;
}

}  // namespace brunvel
