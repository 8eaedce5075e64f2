// Module state of the F-statistics search: the calculator's presets and the
// chosen target formula shared with the interface, the search's own variables
// on the fit thread, and its work arrays.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "core/data/numerics/arrays.h"
#include "core/data/records/parameter_table.h"

namespace FSTATISTICSMODULE {

// Presets of the F calculator, stored by the report section of each fit: the
// fit's number of data points, its number of fitted parameters and the first
// positive confidence level of its parameters (0 when there is none).
inline std::atomic<int32_t> calcNPoints{0};
inline std::atomic<int32_t> calcNParams{0};
inline std::atomic<double> calcConfLevel{0.0};

// The target formula (0..5) and the typed target F of formula 5. Written by
// the calculator on the interface thread while the search may read them on the
// fit thread, so each target reads them once.
inline std::atomic<int32_t> fFormula{0};
inline std::atomic<double> fUserValue{0.0};

// The search's variables, fit thread only. The held parameter's record sits
// at position nParamsActual of the parameter table while it is searched.
inline int32_t iParamFix = 0;      // held parameter, in the best fit's order
inline int32_t nParamsActual = 0;  // fitted parameters of the best fit
// The held parameter's record while it is searched.
inline PARAMETERDATATYPE& HeldRecord() { return COMMON_PARAMETERS::PARAMTABLE(nParamsActual); }
inline int32_t tryCount = 0;       // tries of the current limit
inline int32_t triesMax = 16;      // tries of one limit beyond the first (0..1000)
inline int32_t statusRow = 0;      // status-table row of the current parameter and direction
inline int32_t fStatLogUnit = 81;  // unit of the F-statistics log
inline int32_t fStatDetail = 0;    // write the detail lines (developer option 3)
inline double fTol = 0.0;          // a refit matches when |F - target| <= fTol
inline std::string statusText;     // fit-status line 5 of the search
inline double inc = 0.0;           // signed step of the far limit
inline double farLimit = 0.0, nearLimit = 0.0;    // bracket ends (parameter values)
inline double fFarLimit = 0.0, fNearLimit = 0.0;  // F ratios at the bracket ends
inline int32_t bracketFound = 0;   // a refit has given an F above the target
inline double bestFitChi2 = 0.0;   // reduced chi-square of the best fit
inline double confLevel = 0.0;     // the held parameter's confidence level
inline int32_t limitFailed = 0;    // the last limit used up its tries
inline int32_t nDataPoints = 0;    // data points N of the fit
inline int32_t nPlotPoints = 0;    // points held, point 0 being the best fit
inline int32_t plotPointsAtDirStart = 0;
inline int32_t nLowerPoints = 0;   // points of the lower direction (they follow point 0)
inline int32_t direction = -1;     // -1 lower limit, +1 upper limit
inline double fBestFit = 0.0;      // (N - p)/(N - p + 1) in single precision, widened
inline double fLast = 0.0;         // F ratio of the latest refit
inline double refitChi2 = 0.0;     // reduced chi-square of the latest refit
inline int32_t refitIterations = 0;
inline int32_t minimizerInfo = 0;  // termination code of the latest refit's minimiser
inline int32_t directionEnabled[2] = {1, 1};  // lower, upper
inline std::string limitStatusText;           // outcome of the latest limit

// Work arrays, one element per fitted parameter of the best fit (from 1),
// existing only while the search runs.
inline brunvel::AllocatableArray<int32_t, 1> refitWork;
inline brunvel::AllocatableArray<double, 1> refitCriterion;  // latest refit's criterion per held parameter
inline brunvel::AllocatableArray<double, 1> refitParams;     // latest refit's end point (minimiser's coordinates)
inline brunvel::AllocatableArray<int32_t, 1> refitInfo;      // evaluation count at the refit's end
inline brunvel::AllocatableArray<double, 1> paramBestValSave;
inline brunvel::AllocatableArray<double, 1> paramValSave;
inline brunvel::AllocatableArray<double, 1> paramUserValSave;
inline brunvel::AllocatableArray<double, 1> paramInitValSave;
inline brunvel::AllocatableArray<double, 1> fToMatch;        // target F per parameter

}  // namespace FSTATISTICSMODULE

// Allocates the nine work arrays with max(n, 0) elements each (earlier ones
// freed first); a failure stops the program through the allocation check.
void FSTAT_ARRAYS_ALLOCATE(int32_t n);
// Frees each work array that is allocated.
void FSTAT_ARRAYS_FREE();
