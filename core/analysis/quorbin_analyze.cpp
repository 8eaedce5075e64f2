// The Quorbin driver: the run and its concentrations, noise, offset, the
// smoothing passes with end trimming, the slope pass, the derived averages,
// the output files and the plots.
#include "core/analysis/quorbin_analyze.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/analysis/quorbin_analysis_state.h"
#include "core/analysis/quorbin_averages.h"
#include "core/analysis/quorbin_data.h"
#include "core/analysis/quorbin_listings.h"
#include "core/analysis/quorbin_local_fits.h"
#include "core/analysis/quorbin_noise.h"
#include "core/analysis/quorbin_offset.h"
#include "core/analysis/quorbin_plot_file.h"
#include "core/analysis/quorbin_plots.h"
#include "core/analysis/quorbin_range_fit.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/text/text_formats.h"
#include "core/output/report_texts.h"

namespace QUORBIN {

// A service, not a job's fact: the Quorbin screen installs the reader and it
// serves every analysis of the session.
QuorbinRunReader& QuorbinRunSource() {
  static QuorbinRunReader reader;
  return reader;
}

namespace {

constexpr float kTolerance = 0.002f;
constexpr size_t kPathField = 260;

// The path into CELLDATAFILEPATH(1): the text, a NUL, then blanks.
void PathStore(const std::string& path) {
  auto& field = RUNINFO::CELLDATAFILEPATH(1);
  int32_t length = 0;
  TEXTFORMATS::CSTRING_TO_FSTRING(std::span<char>(field.data(), field.size()), path, static_cast<int32_t>(kPathField),
                                  length, true);
}

std::string RunRead(const QuorbinAnalyzeArgs& args) {
  int32_t index = 0;
  std::string name, extension;
  OUTPUTFILELIST(0, "", index, name, extension);
  FITINFO::SIMULATION = 0;
  RUNINFO::NRUNS = 1;
  for (int32_t w = 1; w <= brunvel::kScanBitWords; ++w) {
    DATAXFERCONTROL::XF_SCANSTOFIT(w, 1) = static_cast<int32_t>(args.scanMask[static_cast<size_t>(w - 1)]);
  }
  COMMON_PARAMETERS::NPARAMS = 0;
  FITINFO::EQUILIBRIUMFIT = args.equilibrium;
  DATAXFERCONTROL::XF_USEDELETEDPOINTS = args.useDeletedPoints;
  // The run's four held parameters (solvent and temperature) go into a new
  // table: one a fit left behind holds its own count, and adding after it
  // would overrun the four places.
  PARAMETERS_ALLOCATE(4);
  COMMON_PARAMETERS::NPARAMTABLE = 0;
  const QuorbinRunReader& reader = QuorbinRunSource();
  return reader ? reader() : std::string();
}

// Step 3's checks; comparisons with a not-a-number count as false. A speed
// whose meniscus and base were never placed is told so, not sent back to a
// range to fit that the user did set: the cell is checked first.
const char* GeometryRefusal() {
  const double r0 = RUNINFO::RRANGE0(1), r1 = RUNINFO::RRANGE1(1), rm = RUNINFO::RM(1), rb = RUNINFO::RB(1);
  if (!(rm > 0.0 && rb > rm)) return kQuorbinNoMeniscus;
  if (!(r0 > 0.0 && r0 >= rm && r1 > r0 && r1 <= rb)) return kQuorbinNoRange;
  return nullptr;
}

float ConcentrationFactor(double given) {
  if (given != NO_VALUE && given != 0.0) return static_cast<float>(given);
  switch (static_cast<char>(DATAXFERCONTROL::XF_DATATYPE)) {
    case 'P':
      return 3.29f;
    case 'F':
      return 1000.0f;
    default:
      return 1.0f;
  }
}

// Pass 0 or 2 of one point: two reweighting rounds, the smoothed ln c and
// (pass 0) its error.
bool SmoothPoint(QuorbinState& st, int32_t i, const QuorbinWindow& w, bool reused, bool errors) {
  if (!reused) {
    for (int32_t p = w.lo; p <= w.hi; ++p) WSAVE(p) = FITWT(p);
    for (int32_t round = 0; round < 2; ++round) {
      for (int32_t p = w.lo; p <= w.hi; ++p) {
        const float r = CWORK(p) - std::exp(QuorbinFitValue(FITX(p) - FITXMEAN, st.b1, st.b2));
        FITWT(p) /= r * r + kTolerance * kTolerance;
      }
      if (!QuorbinFit(st, w.lo, w.hi, w.degree, 0, 0)) return false;
    }
    for (int32_t p = w.lo; p <= w.hi; ++p) FITWT(p) = WSAVE(p);
  }
  const float d = FITX(i) - FITXMEAN;
  LNCSMOOTH(i) = QuorbinFitValue(d, st.b1, st.b2);
  if (errors) {
    const float a = st.e1 * d, b = st.e2 * (d * d - FITX2MEAN);
    CSMOOTHERR(i) = std::exp(LNCSMOOTH(i)) * std::sqrt(a * a + b * b);
  }
  return true;
}

// Steps 13 to 20: search, smoothing pass and end trimming, repeated while
// the trimming drops points.
bool SmoothingPasses(QuorbinState& st) {
  bool first = true;
  while (true) {
    if (!QuorbinSearchStart(st)) return false;
    if (!first) st.k = st.kStart;
    if (!QuorbinWindowSearch(st)) return false;
    QuorbinSearchSucceeded(st);
    const bool errors = first;
    if (!QuorbinLocalFits(st, st.i0, st.n, 0, [&](int32_t i, const QuorbinWindow& w, bool reused) {
          return SmoothPoint(st, i, w, reused, errors);
        })) {
      return false;
    }
    if (st.writeFiles) QuorbinTablesWrite("SMOOTH DATA");
    for (int32_t i = st.i0; i <= st.n - 2; ++i) {
      const float cNew = std::exp(LNCSMOOTH(i));
      if (st.writeFiles) QuorbinTablesWrite(QuorbinSmoothingRow(i, cNew, CWORK(i)));
      CWORK(i) = cNew;
      FITY(i) = LNCSMOOTH(i);
    }
    for (int32_t i = std::max(st.n - 1, 1); i <= st.n; ++i) {
      CSMOOTHERR(i) = std::fabs(CWORK(i) - std::exp(LNCSMOOTH(i)));
      LNCSMOOTH(i) = FITY(i);
    }
    const int32_t before = st.n;
    for (int32_t q = 1; q <= 2; ++q) {
      if (CSMOOTHERR(st.n + 1 - q) >= 0.015f) --st.n;
    }
    if (st.n == before) return true;
    if (st.n < 8) {
      st.shortfall =
          "after the noisy end points were dropped " + std::to_string(st.n) + " points remain; at least 8 are needed";
      return false;
    }
    first = false;
  }
}

// Pass 1: the search resumed, then sigma_w and its errors at every point.
bool SlopePass(QuorbinState& st) {
  if (!QuorbinWindowSearch(st)) return false;
  QuorbinSearchSucceeded(st);
  return QuorbinLocalFits(st, st.i0, st.n, 0, [&st](int32_t i, const QuorbinWindow& w, bool) {
    NWINDOW(i) = static_cast<float>(w.hi - w.lo + 1);
    const float x = FITX(i);
    SIGW(i) = QuorbinFitSlope(x, st.b1, st.b2);
    float s = 0.0f;
    for (int32_t p = w.lo; p <= w.hi; ++p) {
      const float t = FITW(p) * CSMOOTHERR(p) / CWORK(p);
      s += t * t;
    }
    const float slopeErr = QuorbinFitSlopeErr(x, st.e1, st.e2);
    SIGWFITERR(i) = std::sqrt(slopeErr * slopeErr + s / (FITNPTS * FITSXX));
    const float noise = st.sigmaTot * SIGW(i) / CWORK(i);
    SIGWERR(i) = std::sqrt(noise * noise + SIGWFITERR(i) * SIGWFITERR(i));
    GRADIENT(i) = SIGW(i) * CWORK(i);
    XSAVE(i) = x;
    return true;
  });
}

std::string RunTitle() {
  std::string title(RUNINFO::RUNDESCRIPTION(1).view());
  title.resize(85, ' ');
  return title + std::string(15, ' ');
}

// "NOT ENOUGH DATA", followed by the minimum the data fell short of when a
// step named it (a fit that failed for want of weighted points names none);
// a stop asked for by the user says so instead.
std::string NotEnoughData(const QuorbinState& st) {
  if (COMMON_UNCLASSIFIED::StopWanted()) return kQuorbinStopped;
  if (st.shortfall.empty()) return kQuorbinNotEnoughData;
  return std::string(kQuorbinNotEnoughData) + ": " + st.shortfall + ".";
}

// The analysis proper; returns the message that stops it, or nothing.
std::string Analyze(QuorbinAnalyzeArgs& args, QuorbinState& st, QuorbinPlotSettings& plots) {
  if (args.read != 0) {
    // A run that could not be read must not be analysed from what an
    // earlier read left in the run records.
    if (std::string refusal = RunRead(args); !refusal.empty()) return refusal;
    if (FITINFO::EQUILIBRIUMFIT == 0) return kQuorbinNotEquilibrium;
  }
  if (const char* refusal = GeometryRefusal()) return refusal;
  plots.meniscus = RUNINFO::RM(1);
  plots.base = RUNINFO::RB(1);

  const int32_t n = RUNINFO::NCUTOFF(1, 1) - RUNINFO::NSTART(1, 1) + 1;
  const int32_t columns = RUNINFO::NWAVELENGTHS(1);
  const bool arrays = SCANDATA::RADII.allocated() && SCANDATA::SCANSEQ.allocated();
  if (n > kMaxPoints) {
    return "The range to fit holds more than " + std::to_string(kMaxPoints) +
           " points, more than a Quorbin calculation can hold.";
  }
  // The points must lie inside the arrays the read filled.
  const int32_t column = QuorbinAnalysedColumn(columns);
  if (n < 8) {
    st.shortfall = "the range to fit holds " + std::to_string(std::max(n, 0)) + " points; at least 8 are needed";
    return NotEnoughData(st);
  }
  if (columns < 1 || !arrays || RUNINFO::NSTART(1, 1) < 1 ||
      RUNINFO::NCUTOFF(1, 1) > std::min(SCANDATA::RADII.extent(1), SCANDATA::SCANSEQ.extent(1)) ||
      column > SCANDATA::SCANSEQ.extent(2)) {
    return kQuorbinNotEnoughData;
  }
  const std::string title = RunTitle();

  st.writeFiles = args.writeFiles != 0;
  if (st.writeFiles) {
    std::string refusal = QuorbinOutputFilesOpen(QuorbinOutputNamesFor(args.path, args.outputFolder));
    if (!refusal.empty()) return refusal;
  }

  // Points and concentrations.
  const float factor = ConcentrationFactor(args.cScale);
  args.cScaleUsed = factor;
  const int32_t start = RUNINFO::NSTART(1, 1);
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t j = start + i - 1;
    const float r = static_cast<float>(SCANDATA::RADII(j, 1, 1));
    FITX(i) = r * r / 2.0f;
    XSAVE(i) = FITX(i);
    CWORK(i) = static_cast<float>(SCANDATA::SCANSEQ(j, column, 1, 1)) / factor;
    FITY(i) = CWORK(i);
  }
  st.n = n;

  // Settings.
  st.kGiven = args.windowSize >= 1;
  // A window wider than the points is lowered one point at a time until it
  // fits; starting from N + 1 ends the same way in a bounded number of steps.
  st.k = std::min(args.windowSize, n + 1);
  const bool rangeGiven = args.range > 0.0;
  st.range = rangeGiven ? static_cast<float>(std::min(args.range, kQuorbinMostRange)) : 0.0f;
  st.quad = args.quadratics != 0 ? 1 : 0;
  st.zVariance = st.quad;
  st.offsetGiven = args.offsetGiven != 0;
  st.y0 = st.offsetGiven ? static_cast<float>(RUNINFO::YOFFSET(1)) : 0.0f;
  st.nMer = static_cast<float>(args.nMer);
  st.sigma1 = args.sigma1Given != 0 ? static_cast<float>(args.sigma1) : 0.0f;
  st.monomerMode = (st.nMer > 0.0f ? 1 : 0) + (st.sigma1 > 0.0f ? 2 : 0);

  float noise = 0.0f;
  QUORBIN_NOISE(st.writeFiles ? 1 : 0, n, noise);

  if (!(CWORK(1) < CWORK(n))) {
    const float c1 = CWORK(1);
    for (int32_t i = 1; i <= n; ++i) CWORK(i) = c1 - CWORK(i);
  }
  st.q = n;
  if (!st.offsetGiven && !QuorbinOffsetFind(st)) {
    st.shortfall = "the search for the offset y0 found none; give y0 to analyse without it";
    return NotEnoughData(st);
  }

  for (int32_t i = 1; i <= n; ++i) {
    CWORK(i) -= st.y0;
    if (CWORK(i) > 2.0f * kTolerance) {
      FITY(i) = std::log(CWORK(i));
      FITWT(i) = CWORK(i) / (0.2f + CWORK(1) + CWORK(i));
    } else {
      FITY(i) = 0.0f;
      FITWT(i) = 0.0f;
    }
  }
  QuorbinInputPlot(plots, n);

  st.sigmaTot = std::sqrt(kTolerance * kTolerance + noise * noise);
  if (!st.kGiven) st.k = 25;
  if (!rangeGiven) st.range = 0.6f;
  st.kStart = st.k;
  st.rangeStart = st.range;

  if (!SmoothingPasses(st)) return NotEnoughData(st);

  if (!QuorbinFit(st, st.i0, st.n, st.degree(), 0, 0)) return NotEnoughData(st);
  st.M[1] = st.b1;
  st.cMid = std::exp(FITYMEAN - st.b2 * FITX2MEAN + FITB3 * (0.0f - FITX3MEAN));
  const float t = st.sigmaTot * st.b1 / st.cMid;
  st.E[1] = std::sqrt(t * t + st.e1 * st.e1);

  while (true) {
    if (!SlopePass(st)) return NotEnoughData(st);
    const QuorbinZOutcome z = QuorbinZAverage(st);
    if (z == QuorbinZOutcome::Failed) return NotEnoughData(st);
    if (z == QuorbinZOutcome::Done) break;
  }
  if (!QuorbinDerivedAverages(st, title)) return NotEnoughData(st);

  args.windowSizeUsed = st.k;
  args.y0 = st.y0;
  args.rangeUsed = st.range;

  if (st.writeFiles) {
    QuorbinTablesClose();
    const int32_t level = st.mode;
    const int32_t xl = st.xl, last = st.n;
    int32_t lastSix = 0, first5 = 0, last5 = 0, first3 = 0;
    if (level == 0)
      lastSix = last - 6, first5 = std::max(last - 5, xl), last5 = last - 3, first3 = std::max(last - 2, xl);
    if (level == 1) first5 = xl, last5 = last - 3, first3 = std::max(last - 2, xl);
    if (level == 3) first3 = xl;
    QUORBIN_PLOTFILEWRITE(
        xl, lastSix, first3, first5, last5, last, level, FITX, CWORK, factor, 1.0f, title,
        {&SIGN, &SIGNERR, &SIGW, &SIGWERR, &SIGY1, &SIGY1ERR, &SIGZ, &SIGZERR, &SIGY2, &SIGY2ERR, &SIGZ1, &SIGZ1ERR});
    if (std::string failure = QuorbinOutputFilesSave(); !failure.empty()) return failure;
  }
  QuorbinYLetterRanges(st);
  plots.quadratics = st.quad == 1;
  QuorbinResultPlots(plots);
  return {};
}

}  // namespace

int32_t QuorbinAnalysedColumn(int32_t columns) { return columns / 2 >= 2 ? columns / 2 : 1; }

void QUORBIN_ANALYZE(QuorbinAnalyzeArgs& args, const brunvel::RunDataJob& job) {
  const brunvel::RunDataJobBinding reads(job);
  args.message.clear();
  QuorbinDataClear();
  args.windowSizeUsed = args.windowSize;
  args.y0 = RUNINFO::YOFFSET(1);
  args.rangeUsed = args.range;
  args.cScaleUsed = args.cScale;

  if (args.path.size() > kPathField - 1) {
    args.message =
        "The path of the cell data file is longer than " + std::to_string(kPathField - 1) + " characters: " + args.path;
    return;
  }
  if (args.read != 0 || args.writeFiles != 0) PathStore(args.path);

  args.drawing = QuorbinDrawing{};
  QuorbinPlotSettings plots;
  plots.drawing = &args.drawing;
  plots.colours = args.colours;
  plots.mask12 = args.mask12;
  plots.mask3 = args.mask3;
  plots.logPlot = args.logPlot != 0;
  plots.errorBars = args.errorBars != 0;
  plots.quadratics = args.quadratics != 0;
  plots.min12 = args.min12, plots.max12 = args.max12, plots.min3 = args.min3, plots.max3 = args.max3;

  QuorbinState st;
  args.message = Analyze(args, st, plots);
  QuorbinOutputFilesClose();
}

}  // namespace QUORBIN
