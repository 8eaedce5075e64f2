// The species and run quantities of one evaluation of the fit objective, from
// the current parameter values through the model's equations.
#pragma once

#include <cstdint>

// Statuses of SPECIESPARAMS_EVALUATE.
inline constexpr int32_t kSpeciesParamsEnded = 998;      // base below meniscus, stop, calculator done
inline constexpr int32_t kSpeciesParamsCancelled = 999;  // Cancel in an equation's error box
// The criterion of a point that puts a run's base below its meniscus (3e30 in single precision).
inline constexpr double kBaseBelowMeniscusPenalty = 2.999999894026671e30;

// Prepares every run in turn: publishes the parameters as symbols, evaluates
// the model's equations (extinction equations of multi-wavelength runs over
// the run's wavelengths), reads the parameters back and fetches each quantity
// as its symbol's value; completes the reaction constants, converts the
// hydrodynamic quantities by the species-quantity code (FITINFO::MOLPARSETCODE),
// derives D/s, the n-mer coefficients of infinite self-associations (kept
// while the monomer's s or D is unchanged), the initial concentrations through
// the reaction calculator (equilibrium fits: loading g/L to mol/L) and ω².
// Returns 0.0 with status 0 when every run was prepared; the penalty with
// status 998 when a base lies below its meniscus; 0.0 with status 998 when the
// evaluation must end (stop request, kinetic calculator done, concentration
// output produced, or a quantity the simulators need that is not a finite
// number, a polymerisation method without ratios: these stop the fit with a
// status text naming quantity, species and run); 0.0 with status 999 when
// the user cancelled at an equation error. Runs on the fit thread before the
// objective's parallel loop.
double SPECIESPARAMS_EVALUATE(int32_t& status);
