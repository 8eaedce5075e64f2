// The refit of an F-statistics search: every fitted parameter but the held
// one refitted from its best value, with the held one at its record's VALUE,
// giving the refit's F ratio.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "core/fit/minimiser_records.h"

namespace brunvel {

// The routines a refit reaches, replaceable so that the search can be driven
// by a known objective.
struct FStatRefitRoutines {
  // The fit set-up (FIT_SETUP) for trial number and method; 0 when ready.
  std::function<int32_t(int32_t trial, int32_t method)> setUp;
  // Levenberg-Marquardt from MINIMISERS::STARTPOINT, leaving the end point
  // there and its termination code in MINIMISERS::LMINFO.
  std::function<void(double& criterion, int32_t& evaluations, int32_t& iterations)> levenbergMarquardt;
  // The simplex prepared by the set-up; its best point goes to end.
  std::function<void(int32_t trial, std::span<double> end, double& criterion, int32_t& evaluations,
                     int32_t& iterations, int32_t& status)>
      simplex;
  // The criterion of a point (GOODNESSOFFIT), for a best fit of one parameter.
  ObjectiveFunction objective;
};

// FIT_SETUP, LMFIT with FITFCN, SIMPLEXFIT and GOODNESSOFFIT.
FStatRefitRoutines FStatRefitRoutinesOfCore();
// The routines FSTAT_REFIT calls; the core's until replaced.
FStatRefitRoutines& FStatRefitTable();

// The saved best value that table position i (1..NPARAMS) starts from: after
// the exchange, position iParamFix holds the parameter that was last.
int32_t FStatSourceIndex(int32_t i);

// The start point and limits of a refit of n parameters: position i takes
// source value s (s = i, or nParamsActual at position iParamFix when that is
// within 1..n), the limits from record i, all three as logarithms when the
// record is fitted as its logarithm. source is indexed from 1 (source[s - 1]).
void FSTAT_REFITSTART(int32_t n, int32_t nParamsActual, int32_t iParamFix, std::span<const double> source,
                      std::span<double> start, std::span<double> limitLo, std::span<double> limitHi);

// The refit: start point and limits into PARAMS(., 1) and PARAMLIMITS, set-up,
// minimiser, then refitChi2 and fLast. Sets STOPWANTED when the set-up fails
// or the minimiser cannot allocate its memory.
void FSTAT_REFIT(int32_t trial);

}  // namespace brunvel
