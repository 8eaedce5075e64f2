// First-order reaction networks in the extent form the kinetics integrates,
// with their closed forms.
//
// Species 1 starts at 1, every other species at 0; reaction r turns species
// from(r) into species to(r) at the rate k(r)·S_from, and its extent ξ_r obeys
// ξ_r' = k(r)·S_from(ξ), ξ_r(0) = 0, where S = S(0) + Σ_r ξ_r·(e_to − e_from).
// The network travels in RPAR as (species, reactions, then from, to, k for
// each reaction), so one derivative routine serves every network.
//
// Closed forms:
// - consecutive chain S1 → S2 → ... → Sn with distinct rates (Bateman):
//   S_m(t) = k_1···k_(m−1) Σ_(i≤m) e^(−k_i t) / Π_(j≤m, j≠i) (k_j − k_i),
//   and with one rate k for all: S_m(t) = (kt)^(m−1) e^(−kt) / (m−1)!;
//   ξ_r = Σ_(m>r) S_m;
// - branches A → B_i (a_i), B_i → C_i (b_i), A → D_j (d_j): with K = Σa_i + Σd_j,
//   A = e^(−Kt), ξ(A → B_i) = a_i (1 − e^(−Kt)) / K, ξ(A → D_j) likewise with d_j,
//   B_i = a_i (e^(−Kt) − e^(−b_i t)) / (b_i − K), ξ(B_i → C_i) = ξ(A → B_i) − B_i.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace brunvel::testing {

struct FirstOrderNetwork {
  std::string name;
  int32_t species = 0;
  std::vector<double> rpar;                     // species, reactions, (from, to, k) per reaction
  std::vector<double> (*extents)(const FirstOrderNetwork&, double t) = nullptr;  // closed form at t

  int32_t Reactions() const { return static_cast<int32_t>(rpar[1]); }
  int32_t From(int32_t r) const { return static_cast<int32_t>(rpar[2 + 3 * r]); }
  double Rate(int32_t r) const { return rpar[4 + 3 * r]; }
  void Add(int32_t from, int32_t to, double k) {
    rpar.insert(rpar.end(), {static_cast<double>(from), static_cast<double>(to), k});
    rpar[1] += 1.0;
  }
};

// The derivative routine of every network.
inline void NetworkDerivs(const double&, const double* xi, double* dxi, double* rpar) {
  const int32_t nSpecies = static_cast<int32_t>(rpar[0]);
  const int32_t nReactions = static_cast<int32_t>(rpar[1]);
  std::vector<double> amount(static_cast<size_t>(nSpecies), 0.0);
  amount[0] = 1.0;
  for (int32_t r = 0; r < nReactions; ++r) {
    amount[static_cast<size_t>(rpar[2 + 3 * r]) - 1] -= xi[r];
    amount[static_cast<size_t>(rpar[3 + 3 * r]) - 1] += xi[r];
  }
  for (int32_t r = 0; r < nReactions; ++r) dxi[r] = rpar[4 + 3 * r] * amount[static_cast<size_t>(rpar[2 + 3 * r]) - 1];
}

// Extents of a chain from its species amounts S_1..S_n (the tail sums).
inline std::vector<double> ChainExtents(const std::vector<long double>& amount) {
  std::vector<double> xi(amount.size() - 1);
  long double tail = 0.0L;
  for (size_t m = amount.size() - 1; m >= 1; --m) {
    tail += amount[m];
    xi[m - 1] = static_cast<double>(tail);
  }
  return xi;
}

// Bateman's solution, in extended precision to absorb the cancellation of
// nearly equal rates.
inline std::vector<double> DistinctRateChainExtents(const FirstOrderNetwork& net, double t) {
  const int32_t n = net.species;
  std::vector<long double> k(static_cast<size_t>(n));
  for (int32_t r = 0; r < n - 1; ++r) k[static_cast<size_t>(r)] = net.Rate(r);
  std::vector<long double> amount(static_cast<size_t>(n));
  for (int32_t m = 0; m < n - 1; ++m) {
    long double prefactor = 1.0L;
    for (int32_t j = 0; j < m; ++j) prefactor *= k[static_cast<size_t>(j)];
    long double sum = 0.0L;
    for (int32_t i = 0; i <= m; ++i) {
      long double denominator = 1.0L;
      for (int32_t j = 0; j <= m; ++j)
        if (j != i) denominator *= k[static_cast<size_t>(j)] - k[static_cast<size_t>(i)];
      sum += std::exp(-k[static_cast<size_t>(i)] * t) / denominator;
    }
    amount[static_cast<size_t>(m)] = prefactor * sum;
  }
  // The last species collects the rest, so only the tail sums matter there.
  long double rest = 1.0L;
  for (int32_t m = 0; m < n - 1; ++m) rest -= amount[static_cast<size_t>(m)];
  amount[static_cast<size_t>(n - 1)] = rest;
  return ChainExtents(amount);
}

// Equal rates: ξ_r is the Poisson tail P(N ≥ r) of mean kt, summed upwards
// from r so that no small extent is a difference of large numbers.
inline std::vector<double> EqualRateChainExtents(const FirstOrderNetwork& net, double t) {
  const long double mean = net.Rate(0) * t;
  std::vector<double> xi(static_cast<size_t>(net.species - 1));
  for (int32_t r = 1; r <= net.species - 1; ++r) {
    long double term = std::exp(-mean);
    for (int32_t m = 1; m <= r; ++m) term *= mean / m;
    long double tail = 0.0L;
    for (int32_t m = r; term > 1e-40L * tail || m < r + 5; ++m) {
      tail += term;
      term *= mean / (m + 1);
    }
    xi[static_cast<size_t>(r - 1)] = static_cast<double>(tail);
  }
  return xi;
}

inline std::vector<double> BranchExtents(const FirstOrderNetwork& net, double t) {
  const int32_t n = net.Reactions();
  long double K = 0.0L;
  for (int32_t r = 0; r < n; ++r)
    if (net.From(r) == 1) K += net.Rate(r);
  const long double decayed = -std::expm1(-K * t);
  std::vector<double> xi(static_cast<size_t>(n));
  for (int32_t r = 0; r < n; ++r) {
    if (net.From(r) == 1) {
      xi[static_cast<size_t>(r)] = static_cast<double>(net.Rate(r) * decayed / K);
      continue;
    }
    // B → C follows the A → B that made its species.
    const long double a = net.Rate(r - 1), b = net.Rate(r);
    const long double held = a * (std::exp(-K * t) - std::exp(-b * t)) / (b - K);
    xi[static_cast<size_t>(r)] = static_cast<double>(a * decayed / K - held);
  }
  return xi;
}

// S1 → ... → Sn with rates 1, 1.01, 1.02, ...
inline FirstOrderNetwork ConsecutiveChain(int32_t nSpecies) {
  FirstOrderNetwork net{"chain of " + std::to_string(nSpecies), nSpecies, {double(nSpecies), 0.0},
                        DistinctRateChainExtents};
  for (int32_t r = 0; r < nSpecies - 1; ++r) net.Add(r + 1, r + 2, 1.0 + 0.01 * r);
  return net;
}

// S1 → ... → Sn, every rate k.
inline FirstOrderNetwork EqualRateChain(int32_t nSpecies, double k) {
  FirstOrderNetwork net{"equal-rate chain of " + std::to_string(nSpecies), nSpecies, {double(nSpecies), 0.0},
                        EqualRateChainExtents};
  for (int32_t r = 0; r < nSpecies - 1; ++r) net.Add(r + 1, r + 2, k);
  return net;
}

// A with `pairs` branches A → B_i → C_i and `direct` branches A → D_j.
inline FirstOrderNetwork Branches(int32_t pairs, int32_t direct) {
  const int32_t nSpecies = 1 + 2 * pairs + direct;
  FirstOrderNetwork net{"branches of " + std::to_string(nSpecies), nSpecies, {double(nSpecies), 0.0}, BranchExtents};
  for (int32_t i = 0; i < pairs; ++i) {
    net.Add(1, 2 + 2 * i, 0.3 + 0.01 * i);
    net.Add(2 + 2 * i, 3 + 2 * i, 1.02 + 0.02 * i);
  }
  for (int32_t j = 0; j < direct; ++j) net.Add(1, 2 + 2 * pairs + j, 0.31 + 0.01 * j);
  return net;
}

}  // namespace brunvel::testing
