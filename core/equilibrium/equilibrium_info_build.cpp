// EQUILIBRIUMINFO_BUILD and RXNSPECIES_MATCH.
//
// With S the species x reactions stoichiometry (SA columns added), the echelon
// form P·S = L·U gives the species order and, in rows NRXNS+1.. of L⁻¹, the
// conservation vectors c with c·S = 0. T = Sᵀ and Q = -I are then reduced
// together, row p pivoting on its paired non-component species x, so that
// T = -Q·Sᵀ holds throughout: row p of T becomes the formation of x from the
// components (x at -1), row p of Q the multiple of each reaction that sums to
// it. Hence ln[x] = Σq Q(p,q) ln Kq + Σy T(p,y) ln[y], and
// ∂[x]/∂[y] = T(p,y) · Π Kq^Q(p,q) · Π [i]^T(p,i) with x's own exponent
// removed and y's lowered by one.
#include "core/equilibrium/equilibrium_info_build.h"

#include <memory>

#include "core/data/numerics/fraction_matrix.h"

using brunvel::kMaxComponents;
using brunvel::kMaxReactions;
using brunvel::kMaxSpecies;

bool RXNSPECIES_MATCH(const int32_t& NRXNS, const int32_t& NNONCOMP, const int32_t* NONCOMP,
                      const std::vector<std::vector<bool>>& involves, std::array<int32_t, kMaxSpecies>& SPECIESOFRXN,
                      std::array<int32_t, kMaxSpecies + 1>& RXNOFSPECIES) {
  SPECIESOFRXN.fill(0);
  RXNOFSPECIES.fill(0);
  if (NNONCOMP <= 0) return NRXNS == 0;
  std::vector<int32_t> chosen(static_cast<size_t>(NNONCOMP) + 1, 0);  // reaction chosen at each level, 1-based
  std::vector<bool> taken(static_cast<size_t>(NRXNS) + 1, false);
  int32_t k = 1;
  while (k >= 1) {
    int32_t j = chosen[k] + 1;
    if (chosen[k] > 0) taken[chosen[k]] = false;
    while (j <= NRXNS && (taken[j] || !involves[j - 1][k - 1])) ++j;
    if (j > NRXNS) {
      chosen[k] = 0;
      --k;
      continue;
    }
    chosen[k] = j;
    taken[j] = true;
    if (k == NNONCOMP) {
      for (int32_t level = 1; level <= NNONCOMP; ++level) {
        SPECIESOFRXN[chosen[level] - 1] = NONCOMP[level - 1];
        RXNOFSPECIES[NONCOMP[level - 1]] = chosen[level];
      }
      return true;
    }
    ++k;
    chosen[k] = 0;
  }
  return false;
}

namespace {

std::string FractionString(const FRACTION& value) {
  const FRACTION reduced = FRACTION_NORMALISE(value);
  std::string text = std::to_string(reduced.NUMERATOR);
  if (reduced.DENOMINATOR != 1) text += "/" + std::to_string(reduced.DENOMINATOR);
  return text;
}

std::string RightAligned(int32_t value, size_t width) {
  std::string text = std::to_string(value);
  return std::string(text.size() < width ? width - text.size() : 0, ' ') + text;
}

bool Bad(const FRACTION& value) { return value.DENOMINATOR == 0; }

// Work matrices of one call, on the heap.
struct Work {
  FractionMatrix96x95 A{};
  FractionMatrix96x96 P{};
  FractionMatrix96x96 L{};
  FractionMatrix96x95 U{};
  FractionMatrix96x96 Linv{};
  FRACTION T[kMaxReactions][kMaxSpecies]{};
  FRACTION Q[kMaxReactions][kMaxReactions]{};
};

}  // namespace

int32_t EQUILIBRIUMINFO_BUILD(const int32_t& NS, const int32_t& NRXNS, const int32_t& NCOMP,
                              const StoichiometryBytes& STOICH, const int32_t* COMPSPECIES, EquilibriumInfoTexts& out) {
  out.CONSTEXT.clear();
  out.RXNTEXT.clear();
  out.DCTEXT.clear();
  out.SPECIESORDER.fill(0);
  if (NS < 0 || NS > kMaxSpecies || NRXNS < 0 || NRXNS > kMaxReactions || NCOMP < 0 || NCOMP > kMaxComponents)
    return kEqInfoCounts;
  // Integer matrix with the self-association columns (1-based species, reactions).
  std::vector<std::vector<int32_t>> S(kMaxSpecies + 1, std::vector<int32_t>(kMaxReactions + 1, 0));
  for (int32_t r = 1; r <= NRXNS; ++r) {
    for (int32_t i = 1; i <= NS; ++i) S[i][r] = STOICH[r - 1][i - 1];
  }
  int32_t NSA = NS;
  for (int32_t r = 1; r <= NRXNS; ++r) {
    for (int32_t i = 1; i <= NS; ++i) {
      if (STOICH[r - 1][i - 1] > -126) continue;
      if (NSA == kMaxSpecies) return kEqInfoCounts;
      S[i][r] = -1;
      ++NSA;
      S[NSA][r] = 1;
      break;
    }
  }
  for (int32_t k = 0; k < NCOMP; ++k) {
    if (COMPSPECIES[k] < 0 || COMPSPECIES[k] >= NSA) return kEqInfoDependent;
  }
  auto work = std::make_unique<Work>();
  for (int32_t i = 1; i <= NSA; ++i) {
    for (int32_t r = 1; r <= NRXNS; ++r) work->A(i, r) = FRACTION_FROM_INT(S[i][r]);
  }
  FRACTION_RREF(NSA, NRXNS, work->A, false, work->P, work->L, work->U);
  for (int32_t i = 1; i <= NSA; ++i) {
    for (int32_t j = 1; j <= NSA; ++j) {
      if (FRACTION_EQ_INT(work->P(i, j), 1)) out.SPECIESORDER[j - 1] = i;
    }
  }
  // The reactions are independent when every column of U holds a pivot.
  int32_t rank = 0;
  for (int32_t i = 1; i <= NSA && rank < NRXNS; ++i) {
    if (FRACTION_NE_INT(work->U(i, rank + 1), 0)) ++rank;
  }
  if (rank != NRXNS || NCOMP != NSA - NRXNS) return kEqInfoDependent;
  FRACTION_GAUSSJORDAN(NSA, work->L, work->Linv);
  for (int32_t c = 1; c <= NCOMP; ++c) {
    std::string text = "Cons" + RightAligned(c, 2);
    for (int32_t s = 1; s <= NSA; ++s) {
      const FRACTION& k = work->Linv(NRXNS + c, s);
      if (Bad(k)) return kEqInfoOverflow;
      text += " " + FractionString(k);
    }
    out.CONSTEXT.push_back(std::move(text));
  }

  std::vector<int32_t> nonComponents;
  for (int32_t i = 1; i <= NSA; ++i) {
    bool component = false;
    for (int32_t k = 0; k < NCOMP; ++k) component = component || COMPSPECIES[k] + 1 == i;
    if (!component) nonComponents.push_back(i);
  }
  const auto NNONCOMP = static_cast<int32_t>(nonComponents.size());
  if (NNONCOMP != NRXNS) return kEqInfoDependent;
  auto& T = work->T;
  auto& Q = work->Q;
  for (int32_t r = 0; r < NRXNS; ++r) {
    for (int32_t q = 0; q < NRXNS; ++q) Q[r][q] = FRACTION_FROM_INT(r == q ? -1 : 0);
    for (int32_t i = 0; i < NSA; ++i) T[r][i] = FRACTION_FROM_INT(S[i + 1][r + 1]);
  }
  std::vector<std::vector<bool>> involves(static_cast<size_t>(NRXNS), std::vector<bool>(nonComponents.size()));
  for (int32_t r = 0; r < NRXNS; ++r) {
    for (int32_t k = 0; k < NNONCOMP; ++k) involves[r][k] = S[nonComponents[k]][r + 1] != 0;
  }
  std::array<int32_t, kMaxSpecies> speciesOfReaction{};
  std::array<int32_t, kMaxSpecies + 1> reactionOfSpecies{};
  if (!RXNSPECIES_MATCH(NRXNS, NNONCOMP, nonComponents.data(), involves, speciesOfReaction, reactionOfSpecies))
    return kEqInfoNoPairing;

  for (int32_t k = 0; k < NRXNS; ++k) {
    const int32_t x = nonComponents[k] - 1;
    const int32_t p = reactionOfSpecies[x + 1] - 1;
    if (FRACTION_EQ_INT(T[p][x], 0) || Bad(T[p][x])) return kEqInfoOverflow;
    const FRACTION f = FRACTION_DIV(FRACTION_FROM_INT(-1), T[p][x]);
    for (int32_t q = 0; q < NRXNS; ++q) Q[p][q] = FRACTION_MUL(Q[p][q], f);
    for (int32_t i = 0; i < NS; ++i) T[p][i] = FRACTION_MUL(T[p][i], f);
    for (int32_t j = 0; j < NRXNS; ++j) {
      if (j == p || FRACTION_EQ_INT(T[j][x], 0)) continue;
      const FRACTION m = T[j][x];
      for (int32_t q = 0; q < NRXNS; ++q) Q[j][q] = FRACTION_ADD(Q[j][q], FRACTION_MUL(m, Q[p][q]));
      for (int32_t i = 0; i < NS; ++i) T[j][i] = FRACTION_ADD(T[j][i], FRACTION_MUL(m, T[p][i]));
    }
  }
  for (int32_t r = 0; r < NRXNS; ++r) {
    std::string text = "Rxn" + RightAligned(r + 1, 3) + " Species" + RightAligned(speciesOfReaction[r], 3);
    for (int32_t q = 0; q < NRXNS; ++q) {
      if (Bad(Q[r][q])) return kEqInfoOverflow;
      text += " " + FractionString(Q[r][q]);
    }
    text += " |  ";
    for (int32_t i = 0; i < NS; ++i) {
      if (Bad(T[r][i])) return kEqInfoOverflow;
      text += " " + FractionString(T[r][i]);
    }
    out.RXNTEXT.push_back(std::move(text));
  }

  // Derivative lines: a component species is 1 for its own component; a
  // non-component species takes the row pivoted on it.
  out.DCTEXT.assign(static_cast<size_t>(NS) * static_cast<size_t>(NCOMP), std::string());
  for (int32_t s = 0; s < NS; ++s) {
    const int32_t p = reactionOfSpecies[s + 1] - 1;
    for (int32_t c = 0; c < NCOMP; ++c) {
      const int32_t y = COMPSPECIES[c];
      FRACTION w = FRACTION_FROM_INT(0);
      std::vector<FRACTION> x1(static_cast<size_t>(NRXNS), FRACTION_FROM_INT(0));
      std::vector<FRACTION> x2(static_cast<size_t>(NS), FRACTION_FROM_INT(0));
      if (p < 0) {
        w = FRACTION_FROM_INT(s == y ? 1 : 0);
      } else if (y < NS && FRACTION_NE_INT(T[p][y], 0)) {
        w = T[p][y];
        for (int32_t q = 0; q < NRXNS; ++q) x1[q] = Q[p][q];
        for (int32_t i = 0; i < NS; ++i) x2[i] = T[p][i];
        x2[s] = FRACTION_FROM_INT(0);
        x2[y] = FRACTION_ADD_INT(T[p][y], -1);
      }
      std::string text = "dc" + RightAligned(s + 1, 3) + "/" + RightAligned(y + 1, 3) + " " + FractionString(w);
      for (const FRACTION& e : x1) text += " " + FractionString(e);
      text += " |  ";
      for (const FRACTION& e : x2) text += " " + FractionString(e);
      out.DCTEXT[static_cast<size_t>(s) * static_cast<size_t>(NCOMP) + static_cast<size_t>(c)] = std::move(text);
    }
  }
  return kEqInfoDone;
}
