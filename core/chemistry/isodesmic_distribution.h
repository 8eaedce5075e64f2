// The indefinite isodesmic self-association (every i-mer + monomer ⇌ (i+1)-mer
// with one constant K): the free monomer for a total concentration and the
// i-mer concentrations up to the largest degree kept, balanced to the total.
//
// Molar units: CTOTAL = c₁/(1 − K·c₁)² in monomer units, c_i = K^(i−1)·c₁^i and
// Σ i·c_i = CTOTAL. Mass units (K = KEQ(1)/MOLARMASS(1)): c_i = i·K^(i−1)·c₁^i
// and Σ c_i = CTOTAL.
#pragma once

#include <cstdint>

#include "core/data/records/simulation_error.h"

namespace EQUILIBRIUMSOLVERS {

// Below this x = 2·K·CTOTAL the monomer comes from its series.
inline constexpr double kIsodesmicSeriesLimit = 0.01;

// CNMER holds MAXNMERS(1) entries (checked 1..1000); NMERS receives that
// count. ERR status: 0 solved; 1 no valid monomer (C1 = CTOTAL), also for a
// largest degree outside 1..1000 (then nothing is distributed). A divergent
// association (K·C1 ≥ 1) writes ERR's value and, unless the run's error was
// already shown, its text.
void QUADROOTSOLVE(const int32_t& MASSUNITS, const double& CTOTAL, double& C1, int32_t& NMERS, double* CNMER,
                   double& CTOTALOUT, brunvel::SELFASSNSTATUS& ERR);

}  // namespace EQUILIBRIUMSOLVERS
