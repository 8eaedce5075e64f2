// Reaction models written by hand into the kinetics records for the kinetics
// tests, and the run's concentration slab they step.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "core/data/records/fit_info.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/species_records.h"
#include "core/kinetics/kinetic_step.h"
#include "tests/core/chemistry/equilibrium_models.h"

namespace kinetic_test {

// (species, stoichiometric number) of one reaction.
using Reaction = std::initializer_list<std::pair<int32_t, int32_t>>;

// The slab a kinetics step works on (static: it is large).
inline KINETICSTEPMODULE::KineticConcentrations& Conc() {
  static KINETICSTEPMODULE::KineticConcentrations conc;
  return conc;
}
inline KINETICSTEPMODULE::KineticTotals& Totals() {
  static KINETICSTEPMODULE::KineticTotals totals;
  return totals;
}

inline void Controls(double accuracy) {
  KINETICS::AKIN.KINTACCURACY = accuracy;
  KINETICS::AKIN.MINKINTSTEP = 1e-14;
  KINETICS::AKIN.MAXKINTSTEPS = 100000;
}

// Adds reaction r with its rate constants; every Jacobian row is formed.
inline void AddReaction(int32_t r, Reaction stoich, double kf, double kr) {
  for (const auto& [species, nu] : stoich) equilibrium_test::Stoich(r, species, nu);
  KINETICS::KF(r) = kf;
  KINETICS::KR(r) = kr;
  KINETICS::KEQ(r) = kr != 0.0 ? kf / kr : 0.0;
  KINETICS::KINETICMODEL(r) = 1;
}

// One group with analytic model m (0: none), its method slot as the model
// set-up sets it.
inline void OneGroup(int32_t m) {
  KINETICS::NRXNGROUPS = 1;
  KINETICS::KINETICANALYTICMODEL(1) = m;
  KINETICS::GROUPMETHSLOT(1) = m == 0 ? 1 : 2;
}

inline KINETICSTEPMODULE::KineticMethodPair Methods(int32_t first, int32_t second) {
  KINETICSTEPMODULE::KineticMethodPair pair;
  pair(1) = first;
  pair(2) = second;
  return pair;
}

// A ⇌ B (kf, kr), both species of molar mass M: models 1 and 2.
inline void IsomerModel(double kf, double kr, double M = 2e4) {
  equilibrium_test::ModelClear(2, 1, 1);
  AddReaction(1, {{1, -1}, {2, 1}}, kf, kr);
  COMMON_SPECIES::MOLARMASS(1) = COMMON_SPECIES::MOLARMASS(2) = M;
}

// 2A ⇌ A₂ (species 2 the dimer): models 3 and 4.
inline void DimerKineticModel(double kf, double kr, double M = 3e4) {
  equilibrium_test::DimerModel(kr != 0.0 ? kf / kr : 0.0);
  AddReaction(1, {{1, -2}, {2, 1}}, kf, kr);
  COMMON_SPECIES::MOLARMASS(1) = M;
  COMMON_SPECIES::MOLARMASS(2) = 2 * M;
}

// A + B ⇌ P: models 5 and 6.
inline void AssociationKineticModel(double kf, double kr) {
  equilibrium_test::HeteroModel(kr != 0.0 ? kf / kr : 0.0);
  AddReaction(1, {{1, -1}, {2, -1}, {3, 1}}, kf, kr);
  COMMON_SPECIES::MOLARMASS(1) = 2e4;
  COMMON_SPECIES::MOLARMASS(2) = 5e4;
  COMMON_SPECIES::MOLARMASS(3) = 7e4;
}

// Point i of the slab in molar units, species s.
inline double Molar(int32_t i, int32_t s) { return Conc()(i, s) / COMMON_SPECIES::MOLARMASS(s); }
inline void SetMolar(int32_t i, int32_t s, double c) { Conc()(i, s) = c * COMMON_SPECIES::MOLARMASS(s); }

// The calculator's kinetic integration: tight steps and accuracy, the
// closed form where there is one, and a course of 10 points over the run.
inline void CalculatorIntegrationSet() {
  auto& akin = KINETICS::AKIN;
  akin.MAXKINTSTEPS = 100000;
  akin.MINKINTSTEP = 1e-14;
  akin.KINTACCURACY = 1e-11;
  akin.EQUILMAXCHG = 1e-9;
  akin.STEPCHGLIMIT = 0.5;
  akin.STEPSIZEHALVED = 3;
  akin.NUMSTEPSDOUBLED = 3;
  akin.INITIALEQUILKINMETH(1) = akin.RUNEQUILKINMETH(1) = 2;  // Bulirsch-Stoer without a closed form
  akin.INITIALEQUILKINMETH(2) = akin.RUNEQUILKINMETH(2) = 1;  // the closed form where there is one
  KINETICS::CONCTNPOINTS = 10;
  KINETICS::CONCTPC0 = 0.0f;
  KINETICS::CONCTPC1 = 100.0f;
}

}  // namespace kinetic_test
