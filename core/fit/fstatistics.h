// The F-statistics confidence limits of a finished fit: each parameter with
// F-statistics settings held at trial values below and above its best value,
// the others refitted, until the refit's F ratio meets the parameter's target.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace brunvel {

// The wait before the search starts (5 seconds, ended early by a stop
// request); replaceable so that tests need not wait.
std::function<void()>& FStatPause();

// Renumbers ratio references for the exchange of records iParamFix and
// nParamsActual: a PARAMCONVERT of iParamFix becomes nParamsActual + 4413 (the
// held record's value), one of nParamsActual or nParamsActual + 4413 becomes
// iParamFix; every record of the table.
void FSTAT_CONVERTREFSWAP(int32_t iParamFix, int32_t nParamsActual);

// The search for every fitted parameter with an initial increment, from a fit
// of N data points with RMSD rmsd. Parameter i (from 1) fills targets[i - 1]
// (NO_VALUE without settings), its limits lower/upper[i - 1] and the failure
// flags (1 for every outcome but a converged one); directions not searched
// are left as they are. Does nothing unless N exceeds NPARAMS. The parameter
// table, NPARAMS and the report order are as they were when it returns.
void FSTATISTICS(int32_t N, double rmsd, std::span<double> targets, std::span<double> lower,
                 std::span<double> upper, std::span<int32_t> lowerFailed, std::span<int32_t> upperFailed);

// Installs FSTATISTICS as the fit's F-statistics entry (TheFStatistics).
void InstallFStatistics();

}  // namespace brunvel
