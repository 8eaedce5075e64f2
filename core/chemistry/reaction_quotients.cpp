// Reaction quotients, rate terms and constraint sides.
#include "core/chemistry/reaction_quotients.h"

#include <cctype>
#include <limits>
#include <string>
#include <string_view>

#include "core/data/values/core_capacities.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/model_records.h"
#include "core/data/records/species_records.h"

namespace EQUILIBRIUMSOLVERS {

namespace {

// Multiplies |n| times and inverts at the end for a negative n: x = 2, n = −2 gives 1/4. n = 0
// gives 1 for any x; x = 0 with a negative n gives infinity, which RXNQUOTIENTS avoids by skipping
// that factor.
double IntegerPower(double x, int32_t n) {
  double p = 1.0;
  for (int32_t i = 0; i < (n < 0 ? -n : n); ++i) p *= x;
  return n < 0 ? 1.0 / p : p;
}

// Characters of a side beyond this length are cut off before the scan and have no effect.
inline constexpr size_t kSideLength = 100;

// The product of the K terms of one side; false when a term is malformed.
bool SideProduct(std::string_view side, const double* K, double& product) {
  std::string text(side.substr(0, kSideLength));
  for (char& c : text)
    if (c == '*') c = ' ';
  // Each K is looked up in turn and its factor multiplied into product, which the caller sets to
  // 1; a side without any K therefore stays 1.
  size_t at = text.find('K');
  while (at != std::string::npos) {
    size_t p = at + 1;
    while (p < text.size() && text[p] == ' ') ++p;
    int32_t reaction = 0;
    int32_t digits = 0;
    // At most two digits are taken, so "K123" reads as reaction 12 and the 3 is ignored.
    while (digits < 2 && p < text.size() && std::isdigit(static_cast<unsigned char>(text[p]))) {
      reaction = reaction * 10 + (text[p] - '0');
      ++p;
      ++digits;
    }
    // The range is checked before K is indexed, which keeps the read inside the model's reactions.
    if (digits == 0 || reaction < 1 || reaction > KINETICS::NRXNS) return false;
    product *= K[reaction - 1];
    at = text.find('K', at + 1);
  }
  return true;
}

}  // namespace

// Runs once over the species of each reaction and builds Q and both rate products together. For 2A
// ⇌ B with A = 0.1 and B = 0.05, RF = 0.01·KF, RR = 0.05·KR and Q = 0.05/0.01 = 5.
void RXNQUOTIENTS(const double* conc, double* Q, double* RF, double* RR) {
  const bool rates = RF != nullptr && RR != nullptr;
  for (int32_t j = 0; j < brunvel::kMaxReactions; ++j) {
    Q[j] = 1.0;
    if (rates) RF[j] = RR[j] = 1.0;
  }
  const int32_t nSpecies = COMMON_SPECIES::NSPECIES;
  for (int32_t j = 1; j <= KINETICS::NRXNS; ++j) {
    bool hasReactant = false;
    bool hasProduct = false;
    for (int32_t s = 1; s <= nSpecies; ++s) {
      const int32_t nu = MODELINFO::MODEL.STOICH(j, s);
      if (nu == 0) continue;
      const double c = conc[s - 1];
      if (rates) {
        // Mass action: a used-up reactant stops the forward reaction.
        if (nu < 0) {
          RF[j - 1] *= IntegerPower(c, -nu);
          hasReactant = true;
        } else {
          RR[j - 1] *= IntegerPower(c, nu);
          hasProduct = true;
        }
      }
      // The test stands after the rate terms, so RF has already become zero although the reactant
      // is left out of Q. A product at zero is not skipped and makes Q zero.
      if (c == 0.0 && nu < 0) continue;  // its negative power in Q would be infinite
      Q[j - 1] *= IntegerPower(c, nu);
    }
    if (rates) {
      // Without the flags a reaction with no reactant or no product would keep the starting value
      // 1 and get a constant rate KF or KR.
      RF[j - 1] = hasReactant ? RF[j - 1] * KINETICS::KF(j) : 0.0;
      RR[j - 1] = hasProduct ? RR[j - 1] * KINETICS::KR(j) : 0.0;
    }
  }
}

int32_t CONSTRAINTEVAL(const int32_t& n, const double* K, double* sides) {
  const auto& texts = MODELINFO::MODELSTRINGS;
  sides[0] = sides[1] = 1.0;
  // The conditions are ordered so that the list's size is asked only once it is allocated, and the
  // entry is read only when n lies inside it.
  const bool listed = n >= 1 && n <= MODELINFO::MODEL.NCONSTRAINTS && texts.allocated() && n <= texts.size();
  if (listed) {
    const MODELINFO::DLSTRING_T& entry = texts(n);
    const std::string_view text(entry.TEXT.data(), static_cast<size_t>(entry.length()));
    // Only the first "=" divides the text. For "K1*K2 = K3" with constants 2, 3 and 6 both sides
    // come out as 6.
    const size_t equals = text.find('=');
    const std::string_view left = equals == std::string_view::npos ? std::string_view() : text.substr(0, equals);
    const std::string_view right = equals == std::string_view::npos ? text : text.substr(equals + 1);
    if (SideProduct(left, K, sides[0]) && SideProduct(right, K, sides[1])) return kConstraintOk;
  }
  // A malformed side may leave a partial product behind, so both sides are overwritten and no
  // half-read constraint can pass for a result.
  sides[0] = sides[1] = std::numeric_limits<double>::quiet_NaN();
  return kConstraintMalformed;
}

}  // namespace EQUILIBRIUMSOLVERS
