// The dc/dt screen's averaging range, the weight averages over it and the report.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include <fmt/printf.h>

#include "core/dcdt/dcdt_accessors.h"
#include "core/dcdt/dcdt_arrays.h"
#include "core/dcdt/dcdt_averages.h"
#include "core/dcdt/dcdt_results.h"
#include "core/output/output_header_c.h"
#include "files/dcdt_cell_data_source.h"
#include "files/dcdt_report.h"
#include "files/dcdt_report_wide.h"
#include "files/read_diagnostics.h"
#include "screens/dcdt/dcdt_screen.h"
#include "screens/dcdt/dcdt_wtavg_rows.h"
#include "screens/dcdt/wda_radial_points.h"
#include "screens/dcdt/wda_weight_averages.h"

namespace brunvel {

namespace {

// The radii list is cut or filled with zeros to this length before the wide report writer gets its
// bare pointer.
constexpr int kWdaReportPoints = 200;

// Gives ReportWrite a record to pass on when there are no averages: each field it sets is marked
// as unknown rather than zero.
DCDT::WeightAverageRecord NoAverages() {
  DCDT::WeightAverageRecord none;
  none.sn = none.sw = none.sz = none.szPlus1 = NO_VALUE;
  none.snError = none.swError = none.szError = none.szPlus1Error = none.area = NO_VALUE;
  return none;
}

}  // namespace

void DcdtScreen::AvgRangeSet(double lo, double hi) { xAvgRange_ = {lo, hi}; }

// Limit 0 is From and any other value is To. Text that is no number leaves the range as it was and
// comes back as a message; an empty string means the limit was taken. The order of the two limits
// is not checked here but in WtAvgList, so From may be typed above the present To.
std::string DcdtScreen::AvgLimitType(int limit, const std::string& text) {
  const std::optional<double> typed = AvgLimitOfText(text);
  if (!typed) {
    return "\"" + BytesShown(text, QuotedText::Name) + "\" in the box \"" + (limit == 0 ? "From" : "To") +
           "\" is not a number, so it is not taken.";
  }
  std::array<double, 2> range = xAvgRange_;
  range[static_cast<size_t>(limit != 0)] = *typed;
  AvgRangeSet(range[0], range[1]);
  return {};
}

// Forgets the averaged range and sets the index range back to the whole dc/dt grid. The records
// themselves stay, so averagedRange_ is what tells ReportWrite in dc/dt mode that they no longer
// count.
void DcdtScreen::AveragesDrop() {
  averagedRange_ = {NO_VALUE, NO_VALUE};
  avgGrid_ = {0, options_.nDcdtSGridPoints - 1};
}

void DcdtScreen::DcdtAveragesCompute() {
  if (run_ == nullptr || doWide_ != 0) return;
  const std::vector<double> grid = DcdtGrid();
  // While a new range is half chosen, the one last averaged stands in; with neither complete,
  // avgGrid_ keeps its present indices.
  const std::array<double, 2> range = AvgRangeComplete(xAvgRange_) ? xAvgRange_ : averagedRange_;
  if (AvgRangeComplete(range) && grid.size() > 1)
    avgGrid_ = AvgRangeToGrid(range[0] / kSvedbergsPerSecond, range[1] / kSvedbergsPerSecond, grid);
  const CellScanDataSource source(*run_, wavelengthMask_);
  // avgGrid_ counts from 0, but this call takes points counted from 1. The maxima keep the start
  // on the grid and the end at least one point past it: {4, 4} becomes 5 and 6. The end is then
  // cut to the grid's last point.
  const int32_t first = std::max(avgGrid_.first, 0) + 1;
  const int32_t last = std::max(avgGrid_.last, avgGrid_.first + 1) + 1;
  DCDT_AVGSTDDEVMEAN(&source, dcdtResult_.sedTimeHarmonic, flotation_, dcdt0_, first,
                     std::min(last, DCDT::nDcdtSGridPoints), smoothScans_);
}

WtAvgListRows DcdtScreen::WtAvgList() {
  WtAvgListRows list;
  const auto add = [&list](const std::vector<std::string>& rows) {
    list.rows.insert(list.rows.end(), rows.begin(), rows.end());
  };
  // While "Averages" waits for a new band the range is empty: the averages
  // listed, and so reported, stay those of the range they were computed over.
  const std::array<double, 2> range = AvgRangeComplete(xAvgRange_) ? xAvgRange_ : averagedRange_;
  // Cleared before the work and set again only after the last wavelength has its averages. A
  // return in between therefore leaves no averaged range, and the report does not take a partly
  // filled list for a finished one.
  averagedRange_ = {NO_VALUE, NO_VALUE};
  if (!AvgRangeComplete(range) || run_ == nullptr) {
    add(WtAvgNoRangeRows());
    return list;
  }
  list.enabled = true;
  // The WDA takes the two limits either way round; dc/dt reads From to To on its grid.
  if (doWide_ == 0 && range[0] > range[1]) {
    add(WtAvgReversedRows());
    return list;
  }
  std::string heading;
  for (const int w : SelectedColumns()) {
    const int count = WtAvgCompute(w, range);
    // One wavelength with fewer than two points ends the whole list. Rows already added for
    // earlier wavelengths stay above the message.
    if (count <= 1) {
      add(WtAvgTooNarrowRows(count, heading, doWide_ != 0));
      return list;
    }
    if (run_->IsMultiWavelength()) {
      heading = fmt::sprintf("For scans at %s nm", run_->WavelengthTextAt(w));
      add({heading});
    }
    const DCDT::WeightAverageRecord& cp = WtAvgCp(w);
    const DCDT::WeightAverageRecord& co = WtAvgCo(w);
    add(WtAvgRows(cp, co, concUnits_));
    const std::vector<std::string> empty = WtAvgNoDistributionRows(cp, co);
    add(empty);
    // Floating species have negative s*: their averages keep no such order.
    if (flotation_ == 0 && empty.empty()) add(WtAvgUnphysicalRows(cp, co));
  }
  averagedRange_ = range;
  return list;
}

// Fills the Cp and Co records of wavelength w and returns how many grid points the range holds. In
// dc/dt mode it uses the avgGrid_ that DcdtAveragesCompute has set, so that must run first; in WDA
// mode it works out avgGrid_ itself from the range.
int DcdtScreen::WtAvgCompute(int w, const std::array<double, 2>& range) {
  // The cast turns a negative w into a huge index, so this one test refuses both ends.
  if (static_cast<size_t>(w) >= wtAvgCp_.size()) return 0;
  DCDT::WeightAverageRecord& cp = wtAvgCp_[static_cast<size_t>(w)];
  DCDT::WeightAverageRecord& co = wtAvgCo_[static_cast<size_t>(w)];
  if (doWide_ == 0) {
    const int count = avgGrid_.Count();
    DCDT_WEIGHTAVERAGES(0, w + 1, avgGrid_.first, count, cp, co);
    // One pair of scans gives one dc/dt curve and no spread to take a
    // standard deviation from: its errors are unknown, not zero.
    if (dcdtResult_.secondHalf < 2) {
      for (DCDT::WeightAverageRecord* r : {&cp, &co}) r->snError = r->swError = r->szError = r->szPlus1Error = NO_VALUE;
    }
    return count;
  }
  int32_t n = 0;
  double* grid = nullptr;
  SStarGridGet(1, n, grid);
  const std::optional<WdaAverageCurves> avg = WdaAveragesOf(w);
  if (grid == nullptr || n < 2 || !avg) return 0;
  // The band becomes grid indices inside the filled part of the averages.
  avgGrid_ = WdaRangeToGrid(std::min(range[0], range[1]), std::max(range[0], range[1]), logBase10_,
                           std::span<const double>(grid, static_cast<size_t>(n)), avg->first - 1, avg->last - 1);
  const int count = avgGrid_.Count();
  // With fewer than two points the records are not touched, so the caller must look at the count
  // before it reads them.
  if (count < 2) return count;
  WdaWeightAveragesOf(w, avgGrid_.first, count, {avg->gHat, avg->semGHat, avg->g, avg->semG}, cp, co);
  return count;
}

// Writes the dc/dt report, or in WDA mode the wide report in two passes, and returns the writer's
// status, where 0 lets the next pass run. A run must be loaded, as run_ is used without a test.
int DcdtScreen::ReportWrite(const std::string& cellDataPath, const std::string& path1, const std::string& path2,
                            bool chosenOnly) {
  int firstIndex = -1, lastIndex = -1;
  run_->SelectedScanBounds(firstIndex, lastIndex);
  const int firstScan = run_->ScanNumber(firstIndex), lastScan = run_->ScanNumber(lastIndex);
  const int32_t nAvgPoints = avgGrid_.last - avgGrid_.first + 1;
  const int32_t avgGridFirst = avgGrid_.first;
  OUTPUTHEADER_C("", 0, "Control", 7);
  const CellScanDataSource source(*run_, wavelengthMask_);
  // Averages are reported with the range they were computed over, or not at all.
  const bool averaged = averagedRange_[0] != NO_VALUE;
  // Copies, so that the placeholder records put in below do not reach the screen's own lists.
  std::vector<DCDT::WeightAverageRecord> cp = wtAvgCp_, co = wtAvgCo_;
  // The dc/dt report writes its placeholder block for records without values.
  if (!averaged && doWide_ == 0) cp.assign(1, NoAverages()), co = cp;
  // The calls below read cp[0] and co[0] or take the data pointers, so each list needs at least
  // one record.
  if (cp.empty()) cp.push_back(NoAverages());
  if (co.empty()) co.push_back(NoAverages());
  const uint8_t log10 = logBase10_ ? 1 : 0;
  int32_t status = 0;
  if (doWide_ == 0) {
    double sLow = averagedRange_[0] / kSvedbergsPerSecond, sHigh = averagedRange_[1] / kSvedbergsPerSecond;
    if (!averaged) {
      const std::vector<double> grid = DcdtGrid();
      const auto count = static_cast<double>(grid.size());
      sLow = grid.empty() ? 0.0 : grid[0];
      sHigh = grid.size() > 1 ? count * (grid[1] - grid[0]) : 0.0;
    }
    const auto& omegaSqTs = dcdtResult_.tables->omegaSqTs;
    // Index of the last taken scan, held inside the table: no scans taken gives 0, and 12 taken
    // with 10 entries gives 9. The table must hold at least one entry.
    const size_t last = static_cast<size_t>(std::clamp(numScansTaken_ - 1, 0, static_cast<int>(omegaSqTs.size()) - 1));
    DCDT_OUTPUTWRITE(&source, cellDataPath, path1, log10, avgGridFirst, firstScan, omegaSqTs[0], lastScan,
                     omegaSqTs[last], nAvgPoints, DCDT::omegaSqDcdt, dcdtResult_.sedTimeHarmonic, cp[0], co[0], dcdt0_,
                     sLow, sHigh, status);
    return status;
  }
  // Speeds the run does not have keep a meniscus of 0.
  std::array<double, CellInfo::kMaxSpeeds> menisci{};
  for (int k = 0; k < std::min<int>(run_->cellInfo.nSpeeds, CellInfo::kMaxSpeeds); ++k)
    menisci[static_cast<size_t>(k)] = run_->cellInfo.xMeniscus[k];
  const int32_t first = run_->ScanNumber(0);
  const int32_t lastNumber = first + run_->ScanCount() - 1;
  // Turns a place on the log axis, the log of s* in Svedberg, into the natural log of s* in
  // seconds. For 10 S on a base 10 axis, x = 1 gives (1 - 13) / 0.4343 = -27.63, which is
  // ln(1e-12); on a natural axis 2.303 - 29.934 gives the same.
  const auto toLn = [this](double x) {
    return logBase10_ ? (x - std::log10(kSvedbergsPerSecond)) / std::log10(std::exp(1.0)) : x - kLnSvedbergsPerSecond;
  };
  const double normLow = toLn(averagedRange_[0]), normHigh = toLn(averagedRange_[1]);
  std::vector<double> radii = RadialPointsOf({options_.WDARadius0, options_.WDARadius1, options_.WDARadiusInc}).radii;
  radii.resize(kWdaReportPoints, 0.0);
  const uint8_t chosen = chosenOnly ? 1 : 0;
  // The path is a fixed array that may be full with no closing null, so the length search stops at
  // the array's size.
  const std::string description(run_->cellInfo.scanFilePath,
                                strnlen(run_->cellInfo.scanFilePath, sizeof run_->cellInfo.scanFilePath));
  // The second pass differs from the first only in its pass and gridData numbers, and is left out
  // when the first one fails.
  for (int32_t pass = 0; pass < 2 && status == 0; ++pass) {
    const int32_t gridData = pass;
    DCDT_OUTPUTWRITEWIDE(&source, pass, gridData, cellDataPath, path1, path2, log10, radii.data(), chosen, nAvgPoints,
                         avgGridFirst, normLow, normHigh, reinterpret_cast<const double*>(cp.data()),
                         reinterpret_cast<const double*>(co.data()), menisci.data(), first, lastNumber,
                         description.substr(0, 260), status);
  }
  return status;
}

}  // namespace brunvel
