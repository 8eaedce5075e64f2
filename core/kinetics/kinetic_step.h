// The single entry of the reacting chemistry: every reaction group of the
// active model advanced over one time interval at the radial points of one
// run, serially or with the points shared out among threads.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/records/core_capacities.h"

namespace KINETICSTEPMODULE {

// A run's concentrations in g/L: radial index 0..10001 by species (the
// layout of one run's slab of CM).
using KineticConcentrations =
    brunvel::FixedArray<double, brunvel::Dim{0, brunvel::kMaxRadialIndex}, brunvel::Dim1(brunvel::kMaxSpecies)>;
// Totals per radial point for the self-association closed forms (g/L), one
// column per self-association.
using KineticTotals = brunvel::FixedArray<double, brunvel::Dim1(brunvel::kMaxRadialIndex), brunvel::Dim1(2)>;
// A method pair (INITIALEQUILKINMETH, RUNEQUILKINMETH or EQUILIBFITEQUILKINMETH).
using KineticMethodPair = brunvel::FixedArray<int32_t, brunvel::Dim1(2)>;

// Advances every group over dt at points 1..n of conc (updated in place).
// caller is the caller code (100s reaction calculator and CONCT, 200s the
// run simulation, 300 and 500 the coefficient routines, 400s the
// equilibrium calculation); allAtEquilibrium is 1 when every group ended at
// equilibrium; ratio is set by closed-form model 12 only. promote, when
// given and non-zero, turns a group's kinetic closed form into the
// equilibrium form of the same scheme.
void KINETICSTEP(const int32_t& run, const double& dt, KineticConcentrations& conc, const KineticTotals& totals,
                 const int32_t& n, const KineticMethodPair& methods, const int32_t& caller, int32_t& allAtEquilibrium,
                 double& ratio, const int32_t* promote = nullptr);

}  // namespace KINETICSTEPMODULE

namespace KINETICSTEPMODULE_PARALLEL {

// KINETICSTEP with the radial points of each group shared out among threads
// (no closed forms, no promote flag); returns through the same outputs.
void KINETICSTEP_PARALLEL(const int32_t& run, const double& dt, KINETICSTEPMODULE::KineticConcentrations& conc,
                          const KINETICSTEPMODULE::KineticTotals& totals, const int32_t& n,
                          const KINETICSTEPMODULE::KineticMethodPair& methods, const int32_t& caller,
                          int32_t& allAtEquilibrium, double& ratio);

}  // namespace KINETICSTEPMODULE_PARALLEL
