// Free species concentrations at chemical equilibrium from component totals:
// a damped Newton iteration over the free component concentrations x, with
// the component mass balances as equations (MASSBALANCEFUNC) and their exact
// Jacobian (COMPONENTJACOBIAN), solved by dense LU.
//
// In the inhomogeneous mode the iteration runs on the scaled variables
// x_c·factor(S_c) and conserves Σ_s CONREAL(c, s)·target(s); homogeneously all
// factors are 1 and the totals of the slot's input are conserved.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/chemistry/equilibrium_slot.h"
#include "core/data/services/record_families.h"

namespace EQUILIBRIUMSOLVERS {

// Limits of the iteration.
inline constexpr int32_t kMaxNewtonIterations = 500;
inline constexpr int32_t kMaxStepReductions = 30;
inline constexpr double kStepReductionFactor = 0.8;
inline constexpr double kSingularDeterminant = 1e-20;
inline constexpr int32_t kIterationsBeforeConvergenceTest = 5;

// The status text of a failed solve (code character "6" first).
inline constexpr char kNotConvergedText[] = "6Equilibrium simulator's conservation of mass didn't converge";
// The status texts of a singular Jacobian (code character "0": no tip of
// amounts); a later step adds its number and the run.
inline constexpr char kSingularFirstStepText[] =
    "0Equilibrium calculation stopped: the mass balances are singular at the first Newton step";
inline constexpr char kSingularStepText[] = "0Equilibrium calculation stopped: the mass balances are singular at Newton step";

// The run-column form's mode.
struct EquilibriumModeRecord {
  // The mode word of the run-column form, a copy of its last homogeneous
  // argument; atomic because runs are solved on several threads at once.
  std::atomic<brunvel::Logical> EQHOMOGENEOUS{0};
};
inline constinit EquilibriumModeRecord theEquilibriumModeRecord{};
inline const bool theEquilibriumModeRecordJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theEquilibriumModeRecord); });
inline auto& EQHOMOGENEOUS = theEquilibriumModeRecord.EQHOMOGENEOUS;

// Solves the slot: on return slot.out holds the equilibrium species (the last
// iterate when status is 1). status 0 converged; 1 no convergence within the
// iteration limit, a singular Jacobian, or a refused self-association solve;
// failures also set the fit screen's status text (a singular Jacobian its own). `from` is the caller code,
// printed in the listing; display writes the fit screen's status rows.
void EQUILIBRIUMCALC(EquilibriumSlot& slot, const int32_t& from, const brunvel::Logical& display, int32_t& status);

// The same on the run columns of EQCONCIN, EQCONCOUT, EQFACTOR and EQTARGET;
// factors (NSPECIES values) are read only in the inhomogeneous mode.
void EQUILIBRIUMCALC(const int32_t& run, const int32_t& from, const brunvel::Logical& homogeneous,
                     const brunvel::Logical& display, const double* factors, int32_t& status);

}  // namespace EQUILIBRIUMSOLVERS
