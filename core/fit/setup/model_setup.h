// The per-fit set-up of the core's state from the current model and parameter
// table: the minimiser's start vector, limits and names, the concentration-
// dependence switches, the kinetics record and its analytic schemes, the
// Claverie and kinetic controls, the F calculator's presets, the scans to plot
// and the user equations' symbols. The model report runs the steps in its
// order; each step stands alone.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/data/values/core_capacities.h"

namespace brunvel {

// Every fit: the iteration limit from the control file.
void ModelSetupStart();

// A later fit: the start vector from the best values of the first fit (the
// logarithm for log-fitted parameters). Returns an empty text, or the message
// naming the first log-fitted parameter whose best value is not above 0
// (its entry is then left unset).
std::string ModelSetupStartFromBest();

// The switches copied from developer options 11, 24 and 30; option 30 limits
// the species of the fit to the n-mers carried by the first self-association.
void ModelSetupDeveloperSwitches();

// The kinds of molecular parameter in the table: code 1 M, 2 s, 4 vBar or di,
// 8 D, 16 f/fo, added; count of kinds present.
struct MolecularParameterKinds {
  int32_t code = 0;
  int32_t count = 0;
};
MolecularParameterKinds MolecularParameterKindsFind();

// Use flags of the four concentration-dependence coefficients (types 80, 78,
// 81, 79 in that order) of each species: 1 while a species has no such
// coefficient (or a zero one), 0 once it has one.
using ConcDependenceFlags = std::array<std::array<int32_t, kMaxSpecies>, 4>;
ConcDependenceFlags ConcDependenceFlagsFind();

// Equilibrium fits: a meniscus or base parameter whose value is unset takes
// its run's position as value and both limits.
void EquilibriumEndsFill();

// The minimiser's start vector, limits in its space, display names and
// perturbation kinds from the fitted records, the loading concentrations'
// conversion codes, and the used flags of fitted concentration-dependence
// coefficients. Returns an empty text, or the message naming the first
// log-fitted parameter whose start value is not above 0.
std::string FittedParametersSet(ConcDependenceFlags& flags);

// The concentration-dependence method codes of s and D from the flags, the
// force switches and developer options 7, 22 and 24; the count of
// non-ideality samples the fit's general log lists starts again.
void ConcDependenceCodesSet(ConcDependenceFlags flags);

// The model's stoichiometry, reaction groups and analytic-model choices
// copied into the kinetics record.
void KineticsFromModel();

// The model's infinite self-associations copied into SELFASSOCINFO.
void SelfAssociationsFromModel();

// The reaction scheme with a closed-form solution, written into all five
// KINETICANALYTICMODEL entries (0 when none); a scheme found selects the
// closed-form method slot of the first group. ISODESMICMODEL marks the
// indefinite isodesmic self-association with one constant.
void AnalyticSchemeDetect();

// After the species table: equilibrium fits move every analytic code on by
// one; otherwise kr of reaction 1 is taken from the table, a Newton-Raphson
// run method becomes Bulirsch-Stoer when it exists, and the analytic code of
// a first group without kr moves on by one.
void KineticsSummaryAdjust();

// The kinetic step controls, the Claverie controls and the output grid's
// radius error from the hand-over, and the core's species names.
void KineticControlsSet();

// The number of data points of the fit: every scan of equilibrium runs, the
// scan pairs (the first NSCANS / 2 scans) of velocity runs.
int32_t FitDataPointCount();

// The F calculator's presets: points, fitted parameters, the hand-over's
// formula, the first positive confidence level, and no typed value.
void FCalculatorDefaultsSet();

// Every fit: previous loading concentrations unset, the scans to plot, the
// job flags and developer options 2 and 14, the user equations' symbols, and
// the integrator detail file of developer option 5.
void ModelSetupCommonTail();

// The user equations' symbols alone (part of the common tail).
void EquationSymbolsDeclare();

}  // namespace brunvel
