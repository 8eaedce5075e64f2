// Module state of the F-statistics search: the calculator's presets and the
// chosen target formula shared with the interface, the search's own variables
// on the fit thread, and its work arrays.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "core/data/numerics/arrays.h"
#include "core/data/records/parameter_table.h"
#include "core/data/services/record_families.h"

namespace FSTATISTICSMODULE {

// The F-statistics search of the fit in progress and its presets.
struct FStatisticsRecords {
  // Presets of the F calculator, stored by the report section of each fit: the
  // fit's number of data points, its number of fitted parameters and the first
  // positive confidence level of its parameters (0 when there is none).
  std::atomic<int32_t> calcNPoints{0};
  std::atomic<int32_t> calcNParams{0};
  std::atomic<double> calcConfLevel{0.0};

  // The target formula (0..5) and the typed target F of formula 5. Written by
  // the calculator on the interface thread while the search may read them on the
  // fit thread, so each target reads them once.
  std::atomic<int32_t> fFormula{0};
  std::atomic<double> fUserValue{0.0};

  // The search's variables, fit thread only. The held parameter's record sits
  // at position nParamsActual of the parameter table while it is searched.
  int32_t iParamFix = 0;                     // held parameter, in the best fit's order
  int32_t nParamsActual = 0;                 // fitted parameters of the best fit
  int32_t tryCount = 0;                      // tries of the current limit
  int32_t triesMax = 16;                     // tries of one limit beyond the first (0..1000)
  int32_t statusRow = 0;                     // status-table row of the current parameter and direction
  int32_t fStatLogUnit = 81;                 // unit of the F-statistics log
  int32_t fStatDetail = 0;                   // write the detail lines (developer option 3)
  double fTol = 0.0;                         // a refit matches when |F - target| <= fTol
  std::string statusText;                    // fit-status line 5 of the search
  double inc = 0.0;                          // signed step of the far limit
  double farLimit = 0.0, nearLimit = 0.0;    // bracket ends (parameter values)
  double fFarLimit = 0.0, fNearLimit = 0.0;  // F ratios at the bracket ends
  int32_t bracketFound = 0;                  // a refit has given an F above the target
  double bestFitChi2 = 0.0;                  // reduced chi-square of the best fit
  double confLevel = 0.0;                    // the held parameter's confidence level
  int32_t limitFailed = 0;                   // the last limit used up its tries
  int32_t nDataPoints = 0;                   // data points N of the fit
  int32_t nPlotPoints = 0;                   // points held, point 0 being the best fit
  int32_t plotPointsAtDirStart = 0;
  int32_t nLowerPoints = 0;  // points of the lower direction (they follow point 0)
  int32_t direction = -1;    // -1 lower limit, +1 upper limit
  double fBestFit = 0.0;     // (N - p)/(N - p + 1) in single precision, widened
  double fLast = 0.0;        // F ratio of the latest refit
  double refitChi2 = 0.0;    // reduced chi-square of the latest refit
  int32_t refitIterations = 0;
  int32_t minimizerInfo = 0;             // termination code of the latest refit's minimiser
  int32_t directionEnabled[2] = {1, 1};  // lower, upper
  std::string limitStatusText;           // outcome of the latest limit

  // Work arrays, one element per fitted parameter of the best fit (from 1),
  // existing only while the search runs.
  brunvel::AllocatableArray<int32_t, 1> refitWork;
  brunvel::AllocatableArray<double, 1> refitCriterion;  // latest refit's criterion per held parameter
  brunvel::AllocatableArray<double, 1> refitParams;     // latest refit's end point (minimiser's coordinates)
  brunvel::AllocatableArray<int32_t, 1> refitInfo;      // evaluation count at the refit's end
  brunvel::AllocatableArray<double, 1> paramBestValSave;
  brunvel::AllocatableArray<double, 1> paramValSave;
  brunvel::AllocatableArray<double, 1> paramUserValSave;
  brunvel::AllocatableArray<double, 1> paramInitValSave;
  brunvel::AllocatableArray<double, 1> fToMatch;  // target F per parameter
};
inline FStatisticsRecords theFStatisticsRecords;
inline const bool theFStatisticsRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theFStatisticsRecords); });
inline auto& calcNPoints = theFStatisticsRecords.calcNPoints;
inline auto& calcNParams = theFStatisticsRecords.calcNParams;
inline auto& calcConfLevel = theFStatisticsRecords.calcConfLevel;
inline auto& fFormula = theFStatisticsRecords.fFormula;
inline auto& fUserValue = theFStatisticsRecords.fUserValue;
inline auto& iParamFix = theFStatisticsRecords.iParamFix;
inline auto& nParamsActual = theFStatisticsRecords.nParamsActual;
inline auto& tryCount = theFStatisticsRecords.tryCount;
inline auto& triesMax = theFStatisticsRecords.triesMax;
inline auto& statusRow = theFStatisticsRecords.statusRow;
inline auto& fStatLogUnit = theFStatisticsRecords.fStatLogUnit;
inline auto& fStatDetail = theFStatisticsRecords.fStatDetail;
inline auto& fTol = theFStatisticsRecords.fTol;
inline auto& statusText = theFStatisticsRecords.statusText;
inline auto& inc = theFStatisticsRecords.inc;
inline auto& farLimit = theFStatisticsRecords.farLimit;
inline auto& nearLimit = theFStatisticsRecords.nearLimit;
inline auto& fFarLimit = theFStatisticsRecords.fFarLimit;
inline auto& fNearLimit = theFStatisticsRecords.fNearLimit;
inline auto& bracketFound = theFStatisticsRecords.bracketFound;
inline auto& bestFitChi2 = theFStatisticsRecords.bestFitChi2;
inline auto& confLevel = theFStatisticsRecords.confLevel;
inline auto& limitFailed = theFStatisticsRecords.limitFailed;
inline auto& nDataPoints = theFStatisticsRecords.nDataPoints;
inline auto& nPlotPoints = theFStatisticsRecords.nPlotPoints;
inline auto& plotPointsAtDirStart = theFStatisticsRecords.plotPointsAtDirStart;
inline auto& nLowerPoints = theFStatisticsRecords.nLowerPoints;
inline auto& direction = theFStatisticsRecords.direction;
inline auto& fBestFit = theFStatisticsRecords.fBestFit;
inline auto& fLast = theFStatisticsRecords.fLast;
inline auto& refitChi2 = theFStatisticsRecords.refitChi2;
inline auto& refitIterations = theFStatisticsRecords.refitIterations;
inline auto& minimizerInfo = theFStatisticsRecords.minimizerInfo;
inline auto& directionEnabled = theFStatisticsRecords.directionEnabled;
inline auto& limitStatusText = theFStatisticsRecords.limitStatusText;
inline auto& refitWork = theFStatisticsRecords.refitWork;
inline auto& refitCriterion = theFStatisticsRecords.refitCriterion;
inline auto& refitParams = theFStatisticsRecords.refitParams;
inline auto& refitInfo = theFStatisticsRecords.refitInfo;
inline auto& paramBestValSave = theFStatisticsRecords.paramBestValSave;
inline auto& paramValSave = theFStatisticsRecords.paramValSave;
inline auto& paramUserValSave = theFStatisticsRecords.paramUserValSave;
inline auto& paramInitValSave = theFStatisticsRecords.paramInitValSave;
inline auto& fToMatch = theFStatisticsRecords.fToMatch;

// The held parameter's record while it is searched.
inline PARAMETERDATATYPE& HeldRecord() { return COMMON_PARAMETERS::PARAMTABLE(nParamsActual); }

}  // namespace FSTATISTICSMODULE

// Allocates the nine work arrays with max(n, 0) elements each (earlier ones
// freed first); a failure stops the program through the allocation check.
void FSTAT_ARRAYS_ALLOCATE(int32_t n);
// Frees each work array that is allocated.
void FSTAT_ARRAYS_FREE();
