// The F-statistics driver: per parameter and direction, the limit search with
// its refits, the plot and status posts, the log, and the restoring of the
// parameter table.
#include "core/fit/fstatistics.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/data/records/common_unclassified.h"
#include "core/data/values/core_capacities.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/parameter_table.h"
#include "core/data/services/fit_screen_services.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"
#include "core/fit/fstat_bracket.h"
#include "core/fit/fstat_log.h"
#include "core/fit/fstat_refit.h"
#include "core/fit/fstat_root_search.h"
#include "core/fit/fstat_shown_units.h"
#include "core/fit/fstat_sum_of_squares.h"
#include "core/fit/fstat_target.h"
#include "core/fit/fstatistics_entry.h"
#include "core/fit/fstatistics_module.h"
#include "core/fit/objective_state.h"
#include "core/fit/setup/parameter_lookup.h"
#include "core/fit/status_table.h"
#include "core/output/output_header.h"
#include "core/output/output_names.h"

namespace brunvel {

namespace M = FSTATISTICSMODULE;
using COMMON_PARAMETERS::PARAMTABLE;
using COMMON_UNCLASSIFIED::STOPWANTED;

namespace {

constexpr int32_t kDetailOption = 3;
constexpr int32_t kUpperOnlyOption = 12;
constexpr int32_t kLowerOnlyOption = 13;
// Bounds triesMax and with it the plot arrays, which reach at most 2 * 1000 + 4 = 2004 entries.
constexpr int32_t kMaxTries = 1000;

// Waits up to five seconds in slices of 100 ms, so that a stop ends the wait within about one
// slice.
void Pause() {
  for (int i = 0; i < 50 && STOPWANTED.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

std::string Sign(int32_t direction) { return direction < 0 ? "-" : "+"; }

// An initial guess of 0 leaves the parameter out of the search. The status rows and the search
// loop both use this test, which keeps statusRow in step with the rows added.
bool HasSettings(int32_t i) { return PARAMTABLE(i).FINITIALGUESS.VALUE != 0.0; }

void GeneralLog(const std::string& text) {
  if (FITINFO::GNLOG) UNITTABLE::GeneralLogWrite(text);
}

void RefLine(int32_t orientation, double position, int32_t style, std::string_view label) {
  FStatParamStatusPost(orientation, position, kFStatGrey, style, label.data(), static_cast<int32_t>(label.size()));
}

void StatusCell(int32_t column, const std::string& text) { STATUSTABLE_UPDATE(2, M::statusRow, column, text); }

// A failed open is reported and ends only this function; the search goes on.
void OpenLog(int32_t p, double rmsd) {
  if (!FITINFO::FSLOG) return;
  const std::string path = OUTPUTFILEPATH("_FStatLog", true, ".txt");
  if (UNITTABLE::UNIT_OPEN(M::fStatLogUnit, path, "details", "WRITE", "REPLACE") != 0) {
    FITSTATUS::FITFAILURESET("F-statistics log could not be opened: " + path);
    return;
  }
  for (int32_t k = 1; k <= OUTPUTHEADERDATA::NOUTPUTHEADERLINES; ++k)
    FStatLogWrite(OUTPUTHEADERDATA::OUTPUTHEADERLINES(k).trimmed());
  FStatLogWrite(FStatBestFitBlock(p, rmsd, p));
}

// The exchange of the held parameter with the last fitted one and its undo.
struct HeldExchange {
  int32_t fix, last;
  // Copied before the exchange and before FIT is cleared, so the destructor can put the record
  // back whatever the search did to it.
  PARAMETERDATATYPE saved;
  std::vector<int32_t> converts;

  // Moves the held record to position p, which leaves the parameters still fitted in 1..p-1
  // without a gap. With p = 4 and parameter 2 held, record 4 goes to position 2 and record 2 to
  // position 4. Holding the last parameter swaps it with itself.
  HeldExchange(int32_t fixed, int32_t p) : fix(fixed), last(p), saved(PARAMTABLE(fixed)) {
    for (int32_t r = 1; r <= COMMON_PARAMETERS::NPARAMTABLE; ++r) converts.push_back(PARAMTABLE(r).PARAMCONVERT);
    std::swap(PARAMTABLE(fix), PARAMTABLE(last));
    PARAMTABLE(last).FIT = false;
    std::swap(COMMON_PARAMETERS::PARAMNAME(fix), COMMON_PARAMETERS::PARAMNAME(last));
    PARAMINDEX_BUILD();
    PARAMETERREPORTORDER();
    FSTAT_CONVERTREFSWAP(fix, last);
  }
  // The last record must go home before saved overwrites position fix, or it would be lost. The
  // PARAMCONVERT values follow, by position, because the moved records carry their exchanged
  // references with them. Values that refits changed in the other records stay until FSTATISTICS
  // writes its saved ones back.
  ~HeldExchange() {
    PARAMTABLE(last) = PARAMTABLE(fix);
    PARAMTABLE(fix) = saved;
    std::swap(COMMON_PARAMETERS::PARAMNAME(fix), COMMON_PARAMETERS::PARAMNAME(last));
    for (int32_t r = 1; r <= static_cast<int32_t>(converts.size()); ++r)
      PARAMTABLE(r).PARAMCONVERT = converts[static_cast<size_t>(r - 1)];
    PARAMINDEX_BUILD();
  }
  // A copy would run the undo a second time and exchange the names again.
  HeldExchange(const HeldExchange&) = delete;
  HeldExchange& operator=(const HeldExchange&) = delete;
};

void PostStart(std::span<double> x, std::span<double> y, double target) {
  FStatCurvePost(2, x.data(), y.data());
  RefLine(0, 0.0, 0, "");
  RefLine(1, 0.0, 0, "");
  FStatPointsPost(1, x.data(), y.data(), kFStatBlack);
  RefLine(1, target, 1, "F to match");
}

void ShowProgress(const std::string& name, double target, std::span<const double> x, std::span<const double> y) {
  std::string title = "F-statistics plot for parameter " + name + "  Direction " + Sign(M::direction);
  title = title.substr(0, std::min<size_t>(title.find_last_not_of(' ') + 1, 100));
  FStatStatusTextPost(title.data(), static_cast<int32_t>(title.size()));
  M::statusText = "F-statistics on " + FortranWrite("(A10)", name) + "     Dir " + Sign(M::direction) +
                  "     Conf lev" + FortranWrite("(F9.5)", M::confLevel) + "   Desired F=" +
                  FortranWrite("(F9.5)", target) + "     Fits: ";
  // Shows at most the last three entries: tryCount 5 gives 3, 4 and 5, while tryCount 0 gives
  // entry 0 alone.
  const auto first = static_cast<size_t>(std::max(M::tryCount - 2, 0));
  const auto last = static_cast<size_t>(M::tryCount);
  const std::vector<double> shown = FStatOffsetsShown(x.subspan(first, last - first + 1));
  for (size_t i = first; i <= last; ++i) M::statusText += FortranWrite("(ES13.6,G12.5,3X)", shown[i - first], y[i]);
  FITSTATUS::FITSTATUSLINE(5, M::statusText, false);
}

struct Outcome {
  int32_t limitHit = 0, searchDone = 0, rootStatus = 0;
};

// Each pass lets FSTAT_ROOTSEARCH place a trial, refits it here and passes the result to
// FSTAT_BRACKETUPDATE. Once a bracket exists, Brent's method runs its own refits inside that call
// and the loop ends after it.
Outcome SearchLimit(std::span<double> x, std::span<double> y, const std::string& name, double target) {
  Outcome o;
  PARAMETERDATATYPE& held = PARAMTABLE(M::nParamsActual);
  // The counter is shared state: Brent works out its remaining tries from it, and SearchDirection
  // takes a value above triesMax as a failure to converge.
  for (M::tryCount = 0; M::tryCount <= M::triesMax; ++M::tryCount) {
    ShowProgress(name, target, x, y);
    double step = 0.0;
    int32_t points = 1;
    FSTAT_ROOTSEARCH(o.limitHit, o.searchDone, o.rootStatus, step, points, x, y);
    // Tested before searchDone, because a failed Brent run sets searchDone as well and its reason
    // would otherwise go unlogged.
    if (o.rootStatus != 0) {
      FStatLogWrite("Desired F cannot be achieved because function is too sensitive to parameter changes");
      break;
    }
    if (o.limitHit != 0) {
      FStatLogWrite("Desired F cannot be achieved within parameter limits");
      break;
    }
    if (STOPWANTED.load() != 0 || o.searchDone != 0) break;
    // FSTAT_ROOTSEARCH returns step 0 and one point, so this loop makes a single refit at the
    // value already placed in the record.
    const double start = held.VALUE;
    for (int32_t k = 0; k < points && STOPWANTED.load() == 0; ++k) {
      held.VALUE = start + k * step;
      FSTAT_REFIT(M::tryCount);
      if (STOPWANTED.load() == 0)
        FStatDetailWrite("Fit result: param =" + FStatSci25(held.VALUE) + " F =" + FStatSci25(M::fLast));
    }
    // A refit cut short by a stop has no F: it is neither logged nor plotted.
    if (STOPWANTED.load() != 0) break;
    FSTAT_BRACKETUPDATE(x, y, o.searchDone);
    if (STOPWANTED.load() != 0 || o.searchDone != 0) break;
  }
  return o;
}

// Searches one direction of the held parameter; false when a stop ends the
// search of the parameter.
bool SearchDirection(int32_t dir, int32_t p, double rmsd, double f0, std::span<double> x, std::span<double> y,
                     std::span<double> limits, std::span<int32_t> failed) {
  // During the exchange the held record sits at position nParamsActual, while its target and
  // results stay filed under its own number, iParamFix.
  const std::string name = FStatParamName(M::nParamsActual);
  const double target = M::fToMatch(M::iParamFix);
  M::direction = dir;
  GeneralLog("##### " + name + " dir " + Sign(dir));
  // Advanced before the check for a disabled direction, so that a skipped direction still uses up
  // its row and later texts land on the right one.
  ++M::statusRow;
  M::plotPointsAtDirStart = M::nPlotPoints;
  if (dir > 0) FStatLogWrite(FStatDirPlusLine(p, rmsd, f0));
  // Returning true lets the other direction go ahead; this one's limit and failure flag are left
  // untouched.
  if (M::directionEnabled[dir < 0 ? 0 : 1] == 0) return true;

  FStatBracketOpen(f0);
  StatusCell(3, std::to_string(M::triesMax));
  const Outcome o = SearchLimit(x, y, name, target);
  M::limitFailed = M::tryCount > M::triesMax ? 1 : 0;
  // Read once, so that the status text and the return value agree even if a stop arrives in
  // between.
  const bool stopped = STOPWANTED.load() != 0;
  const size_t at = static_cast<size_t>(M::iParamFix - 1);
  if (M::limitFailed != 0) {
    M::limitStatusText = "Failed to converge";
    FStatLogWrite("Failed to converge in " + std::to_string(M::triesMax) + " tries");
  } else if (o.rootStatus != 0) {
    M::limitStatusText = "Function too sensitive";
  } else if (o.limitHit != 0) {
    M::limitStatusText = "Parameter limits";
  } else if (o.searchDone != 0) {
    M::limitStatusText = "Converged";
  } else {
    M::limitStatusText = stopped ? "Stopped" : "";
  }
  // Every text but "Converged" counts as a failure, including "Parameter limits" and "Stopped".
  failed[at] = M::limitStatusText == "Converged" ? 0 : 1;
  StatusCell(7, M::limitStatusText);
  if (stopped) return false;
  // Stored for a failed search too, where it is the value the search left in the record. Only a
  // stop leaves the entry as it was.
  limits[at] = PARAMTABLE(M::nParamsActual).VALUE;
  return true;
}

void SearchParameter(int32_t p, int32_t N, double rmsd, double f0, std::span<double> x, std::span<double> y,
                     std::span<double> lower, std::span<double> upper, std::span<int32_t> lowerFailed,
                     std::span<int32_t> upperFailed) {
  // Written before the exchange, while position iParamFix still names the parameter to be held.
  GeneralLog("##### Fix " + FStatParamName(M::iParamFix) + "\n" + FStatBestFitBlock(p, rmsd, p - 1));
  // Lives to the end of the function, so the early return for an invalid target undoes the
  // exchange as well.
  const HeldExchange exchange(M::iParamFix, p);
  const PARAMETERDATATYPE& held = PARAMTABLE(p);
  M::confLevel = held.FPROB;
  const double target = FStatTargetF(M::fFormula.load(), p, N, M::confLevel, M::fUserValue.load());
  M::fToMatch(M::iParamFix) = target;
  const size_t at = static_cast<size_t>(M::iParamFix - 1);
  // The tolerance below scales with target - 1, so a target of 1 or less would leave no usable
  // tolerance. The negated comparison and isfinite also turn away NaN and infinity.
  if (!std::isfinite(target) || !(target > 1.0)) {
    // No search can meet such a target: both limits are marked and left.
    FStatLogWrite("Fix param " + std::to_string(M::iParamFix) + "(" + FStatParamName(p) + "): Target F invalid");
    // Uses up both rows of this parameter, so that the next one starts on its own.
    for (int32_t k = 0; k < 2; ++k) {
      ++M::statusRow;
      StatusCell(7, "Target F invalid");
    }
    lowerFailed[at] = 1;
    upperFailed[at] = 1;
    return;
  }
  // The tolerance is a fraction of the target's distance from 1: precision 0.01 and target 1.2
  // give 0.002.
  M::fTol = held.FPRECISION * (target - 1.0);
  // Only the best fit counts as a plotted point; the second entry, at the target, just gives the
  // opening curve its other end.
  M::nPlotPoints = 1;
  x[0] = 0.0;
  y[0] = f0;
  x[1] = 0.0;
  y[1] = target;
  PostStart(x, y, target);
  FStatLogWrite(FStatTargetLine(N, p, target));
  FStatLogWrite(FStatColumnHeading(p));
  M::nLowerPoints = 0;
  // The lower limit comes first, matching the order of the status rows, and a stop there skips the
  // upper one.
  if (SearchDirection(-1, p, rmsd, f0, x, y, lower, lowerFailed))
    SearchDirection(+1, p, rmsd, f0, x, y, upper, upperFailed);
}

}  // namespace

// Returns a reference to the stored function, so a caller can replace the wait by assigning to it.
std::function<void()>& FStatPause() {
  static std::function<void()> pause = Pause;
  return pause;
}

// With parameter 2 held out of 4, a reference to 2 becomes 4 + kMaxFitParameters and one to 4,
// with or without that offset, becomes 2. A second call would turn a plain 4 into the offset form,
// so HeldExchange restores from copies instead.
void FSTAT_CONVERTREFSWAP(int32_t iParamFix, int32_t nParamsActual) {
  for (int32_t r = 1; r <= COMMON_PARAMETERS::NPARAMTABLE; ++r) {
    int32_t& convert = PARAMTABLE(r).PARAMCONVERT;
    if (convert == iParamFix) {
      convert = nParamsActual + kMaxFitParameters;
    } else if (convert == nParamsActual || convert == nParamsActual + kMaxFitParameters) {
      convert = iParamFix;
    }
  }
}

void FSTATISTICS(int32_t N, double rmsd, std::span<double> targets, std::span<double> lower,
                 std::span<double> upper, std::span<int32_t> lowerFailed, std::span<int32_t> upperFailed) {
  // Kept locally because NPARAMS is one lower while the search runs.
  const int32_t p = COMMON_PARAMETERS::NPARAMS;
  if (p < 1) return;
  const double sumOfSquares = FStatSumOfSquares(rmsd, N, p);
  // Has to come before the division by N - p, and before anything is allocated or changed that
  // would need undoing.
  if (const std::string refusal = FStatRatioRefusal(N, p, sumOfSquares); !refusal.empty()) {
    FITSTATUS::FITSTATUSSET("5" + refusal);
    GeneralLog("##### " + refusal);
    return;
  }
  FStatPause()();
  FSTAT_ARRAYS_ALLOCATE(p);
  M::nDataPoints = N;
  // Each option switches off the opposite direction: upper only clears entry 0, lower only clears
  // entry 1. With both set, neither is searched.
  M::directionEnabled[0] = FITINFO::DEVELOPEROPTIONS(kUpperOnlyOption) ? 0 : 1;
  M::directionEnabled[1] = FITINFO::DEVELOPEROPTIONS(kLowerOnlyOption) ? 0 : 1;
  M::bestFitChi2 = sumOfSquares / (N - p);
  // Holding a parameter at its best value keeps the sum of squares but frees one degree of
  // freedom, so the ratio starts below 1: N = 20 and p = 3 give 17/18 = 0.944.
  const double f0 = (sumOfSquares / (N - p + 1)) / M::bestFitChi2;
  // The same ratio formed in single precision, so it can differ from f0 in the later digits.
  M::fBestFit = static_cast<double>(static_cast<float>(N - p) / static_cast<float>(N - p + 1));
  M::triesMax = std::clamp(DATAXFERCONTROL::XF_TRIESMAX, 0, kMaxTries);
  // Room for two directions of triesMax + 1 entries and two more: 20 tries give 44.
  std::vector<double> x(static_cast<size_t>(std::max(2 * M::triesMax + 4, 4))), y(x.size());

  FStatWindowShow();
  STATUSTABLE_UPDATE(0, 0, 0, "[UNUSED]");
  for (int32_t i = 1; i <= p; ++i) {
    if (!HasSettings(i)) continue;
    STATUSTABLE_UPDATE(1, 0, 0, FStatParamName(i) + "\t-");
    STATUSTABLE_UPDATE(1, 0, 0, FStatParamName(i) + "\t+");
  }
  M::fStatLogUnit = 81;
  M::fStatDetail = FITINFO::DEVELOPEROPTIONS(kDetailOption) ? 1 : 0;
  GeneralLog("##### Starting F-statistics\n" + FStatBestFitBlock(p, rmsd, p));
  OpenLog(p, rmsd);

  OBJECTIVE::PARAMLIMITCHECK = 1;
  // Saved before the first refit can move these values. A parameter that is not searched keeps
  // NO_VALUE and returns it as its target.
  for (int32_t i = 1; i <= p; ++i) {
    const PARAMETERDATATYPE& r = PARAMTABLE(i);
    M::paramBestValSave(i) = r.BESTVALUE;
    M::paramValSave(i) = r.VALUE;
    M::paramInitValSave(i) = r.INITVALUE;
    M::paramUserValSave(i) = r.USERVALUE;
    M::fToMatch(i) = NO_VALUE;
  }
  M::nParamsActual = p;
  M::statusRow = 0;
  // The refits now fit positions 1..p-1, and position p is where HeldExchange puts the held
  // record.
  COMMON_PARAMETERS::NPARAMS = p - 1;

  for (M::iParamFix = 1; M::iParamFix <= p; ++M::iParamFix) {
    if (!HasSettings(M::iParamFix)) continue;
    SearchParameter(p, N, rmsd, f0, x, y, lower, upper, lowerFailed, upperFailed);
    if (STOPWANTED.load() != 0) break;
  }

  // Reached after a stop too, so the log still gets its footnotes and is closed.
  if (FITINFO::FSLOG) {
    FStatLogWrite(FStatFootnotes(FITINFO::FITMETHOD));
    UNITTABLE::UNIT_CLOSE(M::fStatLogUnit);
  }
  COMMON_PARAMETERS::NPARAMS = p;
  // By now every exchange has been undone, so each saved value goes back to the position it was
  // read from.
  for (int32_t i = 1; i <= p; ++i) {
    PARAMETERDATATYPE& r = PARAMTABLE(i);
    r.VALUE = M::paramValSave(i);
    r.USERVALUE = M::paramUserValSave(i);
    r.INITVALUE = M::paramInitValSave(i);
    r.BESTVALUE = M::paramBestValSave(i);
  }
  PARAMETERREPORTORDER();
  // The targets are copied out before the module arrays are freed. Like the other result spans,
  // targets needs at least p entries.
  for (int32_t i = 1; i <= p; ++i) targets[static_cast<size_t>(i - 1)] = M::fToMatch(i);
  FSTAT_ARRAYS_FREE();
}

void InstallFStatistics() {
  TheFStatistics() = [](int32_t points, double criterion, FStatResults& results) {
    FSTATISTICS(points, criterion, results.fValue, results.lower, results.upper, results.lowerMissed,
                results.upperMissed);
  };
}

}  // namespace brunvel
