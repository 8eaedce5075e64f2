// The equilibrium information of a reaction model, derived in exact fractions
// from its stoichiometry: the species order of the echelon form, the
// conservation relation of every component ("Cons"), the formation of every
// non-component species from the components as a combination of the model's
// reactions ("Rxn"), and the derivative of every species' concentration with
// respect to each component's free concentration ("dc").
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/values/core_capacities.h"

// Stoichiometry as the model record holds it: [reaction][species].
using StoichiometryBytes = std::array<std::array<int8_t, brunvel::kMaxSpecies>, brunvel::kMaxReactions>;

struct EquilibriumInfoTexts {
  std::vector<std::string> CONSTEXT;  // one per component
  std::vector<std::string> RXNTEXT;   // one per reaction
  std::vector<std::string> DCTEXT;    // species s, component c at s * NCOMP + c (0-based)
  // 1-based position of each species after the row exchanges; 0 beyond the
  // extended species count.
  std::array<int32_t, brunvel::kMaxSpecies> SPECIESORDER{};
};

// Status of EQUILIBRIUMINFO_BUILD.
inline constexpr int32_t kEqInfoDone = 0;
inline constexpr int32_t kEqInfoCounts = 1;     // counts beyond the capacities, or over 96 species columns
inline constexpr int32_t kEqInfoDependent = 2;  // reactions dependent, or components not species - reactions
inline constexpr int32_t kEqInfoNoPairing = 3;  // reactions cannot be paired with non-component species
inline constexpr int32_t kEqInfoOverflow = 4;   // a fraction beyond 32 bits, or a vanished pivot

// Pairs each reaction with a non-component species it involves, depth first
// with backtracking, preferring for each species in list order the lowest free
// reaction. T(r, i) non-zero when reaction r involves species i. Returns false
// when no complete pairing exists (the outputs then stay cleared).
bool RXNSPECIES_MATCH(const int32_t& NRXNS, const int32_t& NNONCOMP, const int32_t* NONCOMP,
                      const std::vector<std::vector<bool>>& involves,
                      std::array<int32_t, brunvel::kMaxSpecies>& SPECIESOFRXN,
                      std::array<int32_t, brunvel::kMaxSpecies + 1>& RXNOFSPECIES);

// A value of -126 or less in STOICH marks an infinite self-association: the
// first such species of a reaction takes coefficient -1 and the reaction gains
// its own extra species column with +1. Texts are not padded.
int32_t EQUILIBRIUMINFO_BUILD(const int32_t& NS, const int32_t& NRXNS, const int32_t& NCOMP,
                              const StoichiometryBytes& STOICH, const int32_t* COMPSPECIES, EquilibriumInfoTexts& out);
