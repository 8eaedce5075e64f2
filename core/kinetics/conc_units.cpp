// Output-unit factors, the conservation table, the no-change test and the
// step-length rounding of the kinetic calculator.
#include "core/kinetics/conc_units.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/numerics/rel_diff_within.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/species_records.h"
#include "core/data/text/conc_unit_label.h"
#include "core/kinetics/calculator_data.h"

namespace EQUILIBRATEMODULE {

// Two shared results are prepared here for the time table: one output factor per species and the
// table of which species hold how much of each component. The first comes from the unit codes, the
// second from the reactions, solved one unknown species at a time in AmountsFromReactions.
// CONSERVATIONTOTAL reads both, so CONCUNITSSET and CONSERVATIONTABLESET must run before it. The
// change test and the step rounding depend on their arguments alone.
void CONCUNITSSET(const int32_t& run, const int32_t& mode, const int32_t& units) {
  const int32_t n = COMMON_SPECIES::NSPECIES;
  for (int32_t s = 1; s <= n; ++s) {
    switch (mode) {
      case 0:
        CONCUNITFACTOR(s) = 1.0;
        break;
      case 1:
        CONCUNITFACTOR(s) = COMMON_SPECIES::MOLARMASS(s);
        break;
      case 2:
        CONCUNITFACTOR(s) = 1.0 / FirstWavelengthExtinction(s, run);
        break;
      default:
        CONCUNITFACTOR(s) = 0.0;
    }
  }
  CONCUNITLABEL = brunvel::ConcUnitLabel(units);
  // The first pass left the factor to g/L; this one multiplies the step to the output unit onto
  // it. With mode 1 and units 1 a molar mass of 50000 is first set and then divided out, leaving
  // 1.
  switch (units) {
    case 0:
      break;
    case 1:
      for (int32_t s = 1; s <= n; ++s) CONCUNITFACTOR(s) /= COMMON_SPECIES::MOLARMASS(s);
      break;
    case 2:
      for (int32_t s = 1; s <= n; ++s) CONCUNITFACTOR(s) *= FirstWavelengthExtinction(s, run);
      break;
    default:
      for (int32_t s = 1; s <= n; ++s) CONCUNITFACTOR(s) = 0.0;
  }
}

namespace {

// The amount of each component in each species (species s, component c at
// s * kMaxComponents + c - 1, 0-based s) as the reactions conserve them: a
// component holds one of itself and none of another component; a reaction
// with one species not yet known gives that species what the others bring,
// Σ ν(s)·amount(s) = 0. Species no reaction reaches hold nothing.
std::vector<FRACTION> AmountsFromReactions(int32_t nSpecies, int32_t nComponents) {
  const auto at = [](int32_t species, int32_t c) {
    return static_cast<size_t>(species - 1) * brunvel::kMaxComponents + static_cast<size_t>(c - 1);
  };
  std::vector<FRACTION> amounts(static_cast<size_t>(nSpecies) * brunvel::kMaxComponents, FRACTION_FROM_INT(0));
  std::vector<bool> known(static_cast<size_t>(nSpecies) + 1, false);
  for (int32_t c = 1; c <= nComponents; ++c) {
    const int32_t own = COMMON_SPECIES::COMPONENTISSPECIES(c);
    // A component without a valid species keeps zero amounts everywhere and so ends up with no
    // members.
    if (own < 1 || own > nSpecies) continue;
    known[static_cast<size_t>(own)] = true;
    amounts[at(own, c)] = FRACTION_FROM_INT(1);
  }
  const int32_t reactions = std::clamp<int32_t>(KINETICS::NRXNS, 0, brunvel::kMaxReactions);
  // Sweeps repeat because a reaction with two unknown species becomes solvable once another
  // reaction settles one of them. Each further sweep needs at least one newly known species, so
  // the loop ends, and the order of the reactions does not decide which species are reached.
  for (bool found = true; found;) {
    found = false;
    for (int32_t r = 1; r <= reactions; ++r) {
      int32_t unknown = 0, count = 0;
      for (int32_t s = 1; s <= nSpecies; ++s)
        if (KINETICS::STOICH(s, r) != 0 && !known[static_cast<size_t>(s)]) unknown = s, ++count;
      if (count != 1) continue;
      for (int32_t c = 1; c <= nComponents; ++c) {
        FRACTION brought = FRACTION_FROM_INT(0);
        for (int32_t s = 1; s <= nSpecies; ++s)
          if (s != unknown && KINETICS::STOICH(s, r) != 0)
            brought = brought + FRACTION_FROM_INT(KINETICS::STOICH(s, r)) * amounts[at(s, c)];
        // For 2A = B with STOICH -2 and 1, A brings -2 and B gets 0 - (-2)/1 = 2. With both signs
        // turned round the result is 2 again.
        amounts[at(unknown, c)] = FRACTION_FROM_INT(0) - brought / FRACTION_FROM_INT(KINETICS::STOICH(unknown, r));
      }
      known[static_cast<size_t>(unknown)] = true;
      found = true;
    }
  }
  return amounts;
}

}  // namespace

void CONSERVATIONTABLESET() {
  CONSNCOMP = COMMON_SPECIES::NCOMPONENTS;
  const int32_t nSpecies = std::clamp<int32_t>(COMMON_SPECIES::NSPECIES, 0, brunvel::kMaxSpecies);
  const int32_t nComponents = std::clamp<int32_t>(CONSNCOMP, 0, brunvel::kMaxComponents);
  const std::vector<FRACTION> amounts = AmountsFromReactions(nSpecies, nComponents);
  for (int32_t j = 1; j <= nComponents; ++j) {
    const int32_t species = COMMON_SPECIES::COMPONENTISSPECIES(j);
    CONSNAME(j) = species >= 1 && species <= brunvel::kMaxSpecies ? COMMON_SPECIES::SPECIESNAME(species).view()
                                                                  : std::string_view();
    // Restarting the count lets a rebuild overwrite the column from its first row. Rows beyond the
    // count may hold members of an earlier model and must not be read.
    CONSNMEMBER(j) = 0;
    for (int32_t s = 1; s <= nSpecies; ++s) {
      const FRACTION& amount = amounts[static_cast<size_t>(s - 1) * brunvel::kMaxComponents + static_cast<size_t>(j - 1)];
      if (FRACTION_EQ_INT(amount, 0)) continue;
      CONSNMEMBER(j) += 1;
      CONSMEMBER(CONSNMEMBER(j), j) = s;
      CONSAMOUNT(CONSNMEMBER(j), j) = amount;
    }
  }
}

double CONSERVATIONTOTAL(const int32_t& c, const double* conc) {
  const int32_t own = COMMON_SPECIES::COMPONENTISSPECIES(c);
  if (own < 1 || own > COMMON_SPECIES::NSPECIES) return 0.0;
  const double ownMass = COMMON_SPECIES::MOLARMASS(own);
  double sum = 0.0;
  for (int32_t m = 1; m <= CONSNMEMBER(c); ++m) {
    const int32_t s = CONSMEMBER(m, c);
    const double mass = COMMON_SPECIES::MOLARMASS(s);
    // Amounts count molecules while conc is in mass, hence the mass ratio. A dimer of mass 100000
    // at 1 g/L, holding two of a component of mass 50000, adds 2 × 1 × 0.5 = 1 g/L.
    const double ratio = s == own ? 1.0 : mass > 0.0 ? ownMass / mass : 0.0;
    sum += FRACTION_TO_REAL8(CONSAMOUNT(m, c)) * conc[s - 1] * ratio;
  }
  return sum * CONCUNITFACTOR(own);
}

bool CONCSCHANGED(const int32_t& n, const double* values, const double* reference) {
  constexpr double kTolerance = 1e-8;
  for (int32_t i = 0; i < n; ++i)
    if (!RELDIFFWITHIN(values[i], reference[i], kTolerance)) return true;
  return false;
}

double ROUNDTWOSIG(const double& a, const double& b) {
  constexpr double kLog10Of2 = 0.3010299956639812;
  constexpr double kHundredth = static_cast<double>(0.01f);  // 0.009999999776482582
  const double x = a * b;
  int e = 0;
  // The binary exponent is turned into a decimal one: its whole part goes to k0, and its fraction
  // is multiplied into m. For a positive product m then lies between 0.5 and 10, so one division
  // by ten is enough to bring it below 1. For 345, m becomes 0.345 and k 3; truncation keeps 34,
  // giving just under 340.
  double m = std::frexp(x, &e);
  const double k0 = std::floor(e * kLog10Of2);
  m *= std::pow(10.0, e * kLog10Of2 - k0);
  double k = k0;
  if (m >= 1.0) {
    m /= 10.0;
    k += 1.0;
  }
  return std::trunc(100.0 * m) * kHundredth * std::pow(10.0, k);
}

}  // namespace EQUILIBRATEMODULE
