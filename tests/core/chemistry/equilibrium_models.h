// Small equilibrium models written by hand into the core records (MODEL's
// EQINFO, the counts, KEQ), and the unpacked tables built from them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "core/chemistry/equilibrium_tables.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/model_records.h"
#include "core/data/records/species_records.h"

namespace equilibrium_test {

// The fraction is stored as given, without reduction, and a single argument makes a whole number
// over 1.
inline FRACTION Frac(int32_t n, int32_t d = 1) { return FRACTION{n, d}; }

// A species exponent list: (species, exponent).
using Exponents = std::initializer_list<std::pair<int32_t, FRACTION>>;

// Counts set, every fraction within them 0/1, no reaction or component yet.
inline void ModelClear(int32_t nSpecies, int32_t nReactions, int32_t nComponents) {
  // Call this before the helpers below, since it wipes what they write. It leaves KEQ, KF and KR
  // alone, so each model sets the constants it needs afterwards.
  auto& model = MODELINFO::MODEL;
  auto& eq = model.EQINFO;
  model.KINETICMODEL = 0;
  model.NSELFASSN = 0;
  KINETICS::ISODESMICTOTAL = 0;
  // The counts exist both in MODEL and in the separate records, and both copies must agree for
  // code that reads either one.
  model.NSPECIES = COMMON_SPECIES::NSPECIES = nSpecies;
  model.NRXNS = KINETICS::NRXNS = nReactions;
  model.NCOMP = COMMON_SPECIES::NCOMPONENTS = nComponents;
  // A zero exponent turns its factor into 1, while a zero P makes the whole derivative term
  // vanish. The builders therefore list only what differs from this.
  auto clear = [&](MODELINFO::EQEXPRESSIONTYPE& e) {
    e.IRXN = e.ISPECIES = 0;
    e.P = Frac(0);
    for (int32_t j = 1; j <= brunvel::kMaxReactions; ++j) e.R(j) = Frac(0);
    for (int32_t s = 1; s <= brunvel::kMaxSpecies; ++s) e.Q(s) = Frac(0);
  };
  for (int32_t k = 1; k <= brunvel::kMaxReactions; ++k) clear(eq.EEX(k));
  // Derivative terms are cleared only within the given counts, unlike the other tables, so terms
  // of an earlier, larger model can remain beyond them.
  for (int32_t i = 1; i <= nSpecies; ++i)
    for (int32_t c = 1; c <= nComponents; ++c) clear(eq.J(i, c));
  for (int32_t c = 1; c <= brunvel::kMaxComponents; ++c)
    for (int32_t s = 1; s <= brunvel::kMaxSpecies; ++s) eq.CON(c, s) = Frac(0);
  for (int32_t j = 1; j <= brunvel::kMaxReactions; ++j)
    for (int32_t s = 1; s <= brunvel::kMaxSpecies; ++s) {
      model.STOICH(j, s) = 0;
      KINETICS::STOICH(s, j) = 0;
    }
  // Unit molar masses make the mass and molar constants equal unless a test sets others.
  for (int32_t s = 1; s <= brunvel::kMaxSpecies; ++s) COMMON_SPECIES::MOLARMASS(s) = 1.0;
  // The convergence limits are reset too, because a test may have set them to zero and they
  // outlive it.
  KINETICS::AKIN.NRFCHGMIN = 1e-10;
  KINETICS::AKIN.NRCHGMIN = 1e-8;
}

inline void Component(int32_t c, int32_t species) { COMMON_SPECIES::COMPONENTISSPECIES(c) = species; }
inline void Amount(int32_t c, int32_t species, FRACTION amount) { MODELINFO::MODEL.EQINFO.CON(c, species) = amount; }
inline void Stoich(int32_t reaction, int32_t species, int32_t nu) {
  // The two tables hold the same coefficient with their indices swapped. Reactants are negative
  // and products positive.
  MODELINFO::MODEL.STOICH(reaction, species) = nu;
  KINETICS::STOICH(species, reaction) = nu;
}

// Expression k: species = Π K_j^r · Π c_s^q.
inline void Expression(int32_t k, int32_t species, std::initializer_list<std::pair<int32_t, FRACTION>> r,
                       Exponents q) {
  // The reaction number is also the index of the expression. Only the listed exponents are
  // written, so the rest must already be zero.
  auto& e = MODELINFO::MODEL.EQINFO.EEX(k);
  e.IRXN = k;
  e.ISPECIES = species;
  for (const auto& [j, f] : r) e.R(j) = f;
  for (const auto& [s, f] : q) e.Q(s) = f;
}

// Term (i, c): ∂c_i/∂x_c = P · Π K_j^r · Π c_s^q.
inline void Term(int32_t i, int32_t c, FRACTION p, std::initializer_list<std::pair<int32_t, FRACTION>> r,
                 Exponents q) {
  // With P = 2, K = 1e5 and c_1 = 2e-5 to the first power, for example, the term is 2·1e5·2e-5 =
  // 4.
  auto& e = MODELINFO::MODEL.EQINFO.J(i, c);
  e.P = p;
  for (const auto& [j, f] : r) e.R(j) = f;
  for (const auto& [s, f] : q) e.Q(s) = f;
}

// 2A ⇌ A2: species 1 A (component 1), 2 A2.
inline void DimerModel(double K) {
  ModelClear(2, 1, 1);
  Component(1, 1);
  Amount(1, 1, Frac(1));
  // A2 holds two units of A, so the total is A + 2·A2. For K = 1e5 and A = 2e-5, A2 is 4e-5 and
  // the total 1e-4.
  Amount(1, 2, Frac(2));
  Stoich(1, 1, -2);
  Stoich(1, 2, 1);
  Expression(1, 2, {{1, Frac(1)}}, {{1, Frac(2)}});
  Term(1, 1, Frac(1), {}, {});
  Term(2, 1, Frac(2), {{1, Frac(1)}}, {{1, Frac(1)}});
  KINETICS::KEQ(1) = K;
}

// A + B ⇌ AB: species 1 A, 2 B (components 1, 2), 3 AB.
inline void HeteroModel(double K) {
  ModelClear(3, 1, 2);
  Component(1, 1);
  Component(2, 2);
  Amount(1, 1, Frac(1));
  Amount(1, 3, Frac(1));
  Amount(2, 2, Frac(1));
  Amount(2, 3, Frac(1));
  Stoich(1, 1, -1);
  Stoich(1, 2, -1);
  Stoich(1, 3, 1);
  Expression(1, 3, {{1, Frac(1)}}, {{1, Frac(1)}, {2, Frac(1)}});
  Term(1, 1, Frac(1), {}, {});
  Term(2, 2, Frac(1), {}, {});
  // Differentiating K·A·B by A leaves K·B, and by B leaves K·A, hence the crossed species in these
  // two terms.
  Term(3, 1, Frac(1), {{1, Frac(1)}}, {{2, Frac(1)}});
  Term(3, 2, Frac(1), {{1, Frac(1)}}, {{1, Frac(1)}});
  KINETICS::KEQ(1) = K;
}

// A + B ⇌ AB (K1) and B + 2C ⇌ BC2 (K2): species A, B, C (components 1..3), AB, BC2.
inline void ThreeComponentModel(double K1, double K2) {
  ModelClear(5, 2, 3);
  // The first three species are the components themselves, so each contains one unit of its own
  // component and has derivative 1 by it.
  for (int32_t c = 1; c <= 3; ++c) {
    Component(c, c);
    Amount(c, c, Frac(1));
    Term(c, c, Frac(1), {}, {});
  }
  Amount(1, 4, Frac(1));
  Amount(2, 4, Frac(1));
  Amount(2, 5, Frac(1));
  Amount(3, 5, Frac(2));
  Stoich(1, 1, -1);
  Stoich(1, 2, -1);
  Stoich(1, 4, 1);
  Stoich(2, 2, -1);
  Stoich(2, 3, -2);
  Stoich(2, 5, 1);
  Expression(1, 4, {{1, Frac(1)}}, {{1, Frac(1)}, {2, Frac(1)}});
  Expression(2, 5, {{2, Frac(1)}}, {{2, Frac(1)}, {3, Frac(2)}});
  Term(4, 1, Frac(1), {{1, Frac(1)}}, {{2, Frac(1)}});
  Term(4, 2, Frac(1), {{1, Frac(1)}}, {{1, Frac(1)}});
  // BC2 = K2·B·C² gives K2·C² by B and 2·K2·B·C by C. With K2 = 1, B = 3 and C = 2 these are 4 and
  // 12.
  Term(5, 2, Frac(1), {{2, Frac(1)}}, {{3, Frac(2)}});
  Term(5, 3, Frac(2), {{2, Frac(1)}}, {{2, Frac(1)}, {3, Frac(1)}});
  KINETICS::KEQ(1) = K1;
  KINETICS::KEQ(2) = K2;
}

// A half-order product: species 2 = K·A^(3/2), ∂/∂A = (3/2)·K·A^(1/2).
inline void FractionalModel(double K) {
  // No stoichiometry is set, since Stoich takes whole numbers and cannot hold 3/2. With K = 1 and
  // A = 4, species 2 is 8 and its derivative 3.
  ModelClear(2, 1, 1);
  Component(1, 1);
  Amount(1, 1, Frac(1));
  Amount(1, 2, Frac(3, 2));
  Expression(1, 2, {{1, Frac(1)}}, {{1, Frac(3, 2)}});
  Term(1, 1, Frac(1), {}, {});
  Term(2, 1, Frac(3, 2), {{1, Frac(1)}}, {{1, Frac(1, 2)}});
  KINETICS::KEQ(1) = K;
}

inline void TablesBuild() {
  // The exponents are unpacked first and the constants formed after. Call this once the model, KEQ
  // and the molar masses are set, because the tables are formed from their values at this moment.
  EQUILIBRIUMSOLVERS::SPECIESARRAYSINIT();
  EQUILIBRIUMSOLVERS::OVERALLKCALC();
  EQUILIBRIUMSOLVERS::SPECIESKCALC();
}

}  // namespace equilibrium_test
