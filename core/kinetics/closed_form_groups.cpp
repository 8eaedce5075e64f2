// Closed-form group solutions.
#include "core/kinetics/closed_form_groups.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/chemistry/isodesmic_distribution.h"
#include "core/chemistry/root_searches.h"
#include "core/data/records/claverie_records.h"
#include "core/data/values/core_capacities.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/self_association_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"
#include "core/kinetics/kinetic_status.h"

namespace KINETICSTEPMODULE {

namespace {

using Species = std::array<double, brunvel::kMaxSpecies>;

inline constexpr int32_t kClosedFormCheckEquilibria = 9;
// RootErrorText prints the three counts kept under this class, so RootError has to report under
// the same number.
inline constexpr int32_t kRootErrorClass = 3;

bool CheckEquilibriaOn() { return CLAVERIEINFO::DEBUGOUTPUTENABLED(kClosedFormCheckEquilibria) != 0; }

// The imbalance kf·A − kr·B fades as exp(−(kf + kr)·dt) while A + B stays fixed. With kf = 3, kr =
// 1, A = 4 and B = 0, A goes from (4 + 12)/4 = 4 at dt = 0 to 4/4 = 1 at long times, which leaves
// B = 3.
void AToB(Species& c, double dt) {
  const double kf = KINETICS::KF(1), kr = KINETICS::KR(1);
  const double s = kf + kr;
  // With both rate constants zero nothing reacts, and the division by s below would be 0/0.
  if (s == 0.0) return;
  const double T = c[0] + c[1];
  c[0] = (kr * T + (kf * c[0] - kr * c[1]) * std::exp(-s * dt)) / s;
  c[1] = T - c[0];
}

// KEQ(1) is taken as B/A, so K = 3 and a total of 4 give A = 4/(3 + 1) = 1 and B = 3. The step
// length plays no part.
void AToBEquilibrium(Species& c) {
  const double T = c[0] + c[1];
  c[0] = T / (KINETICS::KEQ(1) + 1.0);
  c[1] = T - c[0];
}

// Solves for the dimer alone and gets the monomer from the conserved T = A + 2B. The one-way
// reactions need their own branches: the general formula divides by kf, and by w, which is 0 when
// kr is 0.
void Dimer(Species& c, double dt) {
  const double kf = KINETICS::KF(1), kr = KINETICS::KR(1);
  const double A = c[0], B = c[1];
  const double T = A + 2.0 * B;
  double Bn = B;
  if (kf == 0.0) {
    if (kr != 0.0) Bn = B * std::exp(-kr * dt);
  } else if (kr == 0.0) {
    const double q = 2.0 * kf * T;
    // Without dissociation 2·kf·A obeys a plain second-order decay. With kf = 0.5, A = 1, B = 0
    // and dt = 1, q is 1, the inner term falls from 1 to 1/(1 + 1) = 0.5, and the dimer becomes (1
    // − 0.5)/2 = 0.25.
    Bn = (q - 1.0 / (1.0 / (q - 4.0 * kf * B) + dt)) / (4.0 * kf);
  } else {
    const double a = 4.0 * kf * T + kr;
    // a and w give the two rest points (a ± w)/(8·kf) of the quadratic rate law, and the lower one
    // is the equilibrium. For kf = kr = T = 1, a = 5 and w = 3, so B rests at 0.25 and A at 0.5,
    // where kf·A² equals kr·B.
    const double w = std::sqrt((8.0 * kf * T + kr) * kr);
    const double h = std::tanh(-w * dt / 2.0);
    const double u = (4.0 * kf * A + kr) / w;
    // At dt = 0, h is 0 and this returns the old B; at long times h tends to −1 and it returns (a
    // − w)/(8·kf). Because h is never positive for dt ≥ 0 and u is positive for A ≥ 0, the
    // denominator stays at 1 or above.
    Bn = (a + w * (h - u) / (1.0 - h * u)) / (8.0 * kf);
  }
  c[1] = Bn;
  c[0] = T - 2.0 * Bn;
}

// Takes the positive root of 2K·A² + A − T = 0. K = 1 and T = 1 give A = (3 − 1)/4 = 0.5 and B =
// 0.25. K = 0 is split off because the formula would then be 0/0; its limit is pure monomer.
void DimerEquilibrium(Species& c) {
  const double K = KINETICS::KEQ(1);
  const double T = c[0] + 2.0 * c[1];
  c[0] = K == 0.0 ? T : (std::sqrt(8.0 * K * T + 1.0) - 1.0) / (4.0 * K);
  c[1] = (T - c[0]) / 2.0;
}

// Whatever P gains is taken from A and B alike, which keeps A + P and B + P constant. Both
// association solutions therefore only have to find the new P.
void ProductChange(Species& c, double Pn) {
  const double change = Pn - c[2];
  c[0] -= change;
  c[1] -= change;
  c[2] = Pn;
}

void Association(Species& c, double dt) {
  const double kf = KINETICS::KF(1), kr = KINETICS::KR(1);
  const double A = c[0], B = c[1], P = c[2];
  double Pn = P;
  if (kf == 0.0) {
    if (kr != 0.0) Pn = P * std::exp(-kr * dt);
  } else if (kr == 0.0) {
    // Without a partner nothing can form, and A = 0 would also break the division B/A below.
    if (A == 0.0 || B == 0.0) return;
    // Equal reactants make the ratio r below exactly 1 and its quotient 0/0, so they use the
    // second-order decay instead: A = B = 1, kf = 1, dt = 1 turns half of A into P.
    if (A == B) {
      Pn = P + A * (1.0 - 1.0 / (kf * A * dt + 1.0));
    } else {
      // r is the ratio B/A after the step. The new P follows from it through the two conserved
      // sums A + P and B + P.
      const double r = (B / A) * std::exp((B - A) * kf * dt);
      Pn = (B + P - r * (A + P)) / (1.0 - r);
    }
  } else {
    const double p = (A - B) * kf;
    const double S = A + B + 2.0 * P;
    // The same tanh solution as in Dimer, with rest points (g ± w)/(2·kf). For A = B = 2, P = 0
    // and kf = kr = 1, g = 5 and w = 3, so P tends to 1 and leaves A = B = 1.
    const double w = std::sqrt(p * p + (2.0 * kf * S + kr) * kr);
    const double g = S * kf + kr;
    const double h = std::tanh(-w * dt / 2.0);
    const double u = ((A + B) * kf + kr) / w;
    Pn = (g + w * (h - u) / (1.0 - h * u)) / (2.0 * kf);
  }
  ProductChange(c, Pn);
}

// Works from KF and KR rather than from KEQ, so a one-way reaction still has a defined end: with
// kf = 0 all of P falls apart, with kr = 0 the scarcer reactant is used up, and with both zero
// nothing changes.
void AssociationEquilibrium(Species& c) {
  const double kf = KINETICS::KF(1), kr = KINETICS::KR(1);
  const double A = c[0], B = c[1], P = c[2];
  double Pn = P;
  if (kf == 0.0) {
    if (kr != 0.0) Pn = 0.0;
  } else if (kr == 0.0) {
    Pn = (A == B || B > A) ? P + A : P + B;
  } else {
    const double S = A + B + 2.0 * P;
    const double D = (A - B) * kf * ((A - B) * kf) + (2.0 * kf * S + kr) * kr;
    // Keeps the square root real if D ever comes out negative.
    const double w = D < 0.0 ? 0.0 : std::sqrt(D);
    Pn = (S * kf + kr - w) / (2.0 * kf);
  }
  ProductChange(c, Pn);
}

std::string RootErrorText() {
  return "Self-association root error" + IntegerText(kRootErrorClass, 2) + " " +
         PaddedText("No root of the conservation polynomial in its bracket", 80) + "  Total errors: " +
         std::to_string(KineticErrorCountOf(kRootErrorClass, 1)) + "," +
         std::to_string(KineticErrorCountOf(kRootErrorClass, 2)) + "," +
         std::to_string(KineticErrorCountOf(kRootErrorClass, 3));
}

void RootError(KineticGroupCall& call) {
  KineticErrorReport(kRootErrorClass, call.column, RootErrorText);
  ++call.errors;
}

// The clamp keeps n-mer loops and the polynomial array within kMaxNmers, and gives at least the
// monomer when MAXNMERS is 0 or less.
int32_t NmerCount(int32_t s) { return std::clamp(SELFASSOCINFO::MAXNMERS(s), 1, brunvel::kMaxNmers); }

// Model 14 at point i: returns false when no root was bracketed.
bool FourSpecies(KineticGroupCall& call, int32_t i, Species& c) {
  const double K1 = KINETICS::KEQ(1), K2 = KINETICS::KEQ(2), K3 = KINETICS::KEQ(3);
  const double c1 = c[0], c2 = c[1], c3 = c[2], c4 = c[3];
  // f and g are the molar totals of the two components, species 3 counting one of each and species
  // 4 two of the second with one of the first. The step conserves both; e = f − g and d = f − 2g
  // are short forms for the polynomial.
  const double d = c2 - 2.0 * c1 - c3, e = c2 - c1 + c4, f = c2 + c3 + 2.0 * c4, g = c1 + c3 + c4;
  const double P[5] = {f, K1 * e - 1.0 - 2.0 * K3 * f, (K3 * f - 2.0 * K1 * e) * K3 + d * K1 * K2 - K1,
                       ((e * K3 - 2.0 * K2 * d) * K3 - K2) * K1, d * K1 * K2 * K3 * K3};
  // The unknown x is the molar free monomer of species 2, searched between 0 and 1. The other
  // species follow from it through K1 and K2, while species 2 itself includes its self-associated
  // n-mers.
  double x = 0.0;
  EQUILIBRIUMSOLVERS::ROOTBRACKETSEARCH(4, P, 1.0, 0.0, 1.0, -1.0, x);
  if (x == EQUILIBRIUMSOLVERS::kNoRootInBracket) return false;
  const double species2Mass = call.G(i, 2);
  c[0] = g / ((K2 * x + 1.0) * K1 * x + 1.0);
  c[2] = K1 * c[0] * x;
  c[3] = K1 * K2 * c[0] * x * x;
  c[1] = e + c[0] - c[3];
  const int32_t run = call.run;
  const int32_t N = NmerCount(1);
  auto& row = SELFASSOCINFO::CONCNMER;
  row(1, 1, run) = x * COMMON_SPECIES::MOLARMASS(2);
  double sum = row(1, 1, run);
  for (int32_t k = 2; k <= N; ++k) {
    // The k-mer's mass is proportional to k·(K3·x)^(k−1), so each row needs only the one before.
    // With K3·x = 0.5 and a monomer row of 1, the next rows are 1 and 0.75.
    row(k, 1, run) = row(k - 1, 1, run) * k * x * K3 / (k - 1);
    sum += row(k, 1, run);
  }
  row(N, 1, run) += species2Mass - sum;
  return true;
}

// Each point goes from g/L to mol/L, through its model, and back to g/L. The mass total is summed
// before the solution, so the equilibrium check can compare against what the point held at the
// start.
void PointByPoint(KineticGroupCall& call, int32_t m) {
  const int32_t nSpecies = COMMON_SPECIES::NSPECIES;
  const auto& M = COMMON_SPECIES::MOLARMASS;
  const bool check = (m == 2 || m == 4 || m == 6 || m == 14) && CheckEquilibriaOn();
  Species c{};
  for (int32_t i = 1; i <= call.n; ++i) {
    double massTotal = 0.0;
    for (int32_t j = 1; j <= nSpecies; ++j) {
      massTotal += call.G(i, j);
      c[static_cast<size_t>(j - 1)] = call.G(i, j) / M(j);
    }
    switch (m) {
      case 1: AToB(c, call.dt); break;
      case 2: AToBEquilibrium(c); break;
      case 3: Dimer(c, call.dt); break;
      case 4: DimerEquilibrium(c); break;
      case 5: Association(c, call.dt); break;
      case 6: AssociationEquilibrium(c); break;
      default:
        if (!FourSpecies(call, i, c)) {
          RootError(call);
          // A point without a root keeps its old concentrations in G and skips the equilibrium
          // check; the remaining points are still solved.
          continue;
        }
    }
    for (int32_t j = 1; j <= nSpecies; ++j) call.G(i, j) = c[static_cast<size_t>(j - 1)] * M(j);
    if (check) EQUILIBRIUMCHECK(UNITTABLE::DEBUGOUTPUTUNIT(kClosedFormCheckEquilibria), i, c.data(), massTotal);
  }
  if (m == 14) SELFASSOCINFO::SIGNMERS(1) = SELFASSOCINFO::MAXNMERS(1);
}

void Isodesmic(KineticGroupCall& call) {
  const int32_t run = call.run;
  brunvel::SELFASSNSTATUS err;
  err.run = run;
  err.scan = 0;
  err.radialIndex = 1;
  err.selfAssociation = 1;
  double monomer = 0.0;
  const int32_t massUnits = 1;
  EQUILIBRIUMSOLVERS::QUADROOTSOLVE(massUnits, call.CT[0], monomer, SELFASSOCINFO::SIGNMERS(1),
                                    &SELFASSOCINFO::CONCNMER(1, 1, run), SELFASSOCINFO::CONCTOTALNMER(1, run), err);
  if (err.code == 1) {
    KineticErrorReport(1, call.column, [] {
      return "Isodesmic equil error" + IntegerText(1, 2) + " " + PaddedText("Loss of precision", 80) +
             "  Total errors: Loss " + std::to_string(KineticErrorCountOf(1, 3)) + "     Amb " +
             std::to_string(KineticErrorCountOf(2, 3)) + "     Incorr " + std::to_string(KineticErrorCountOf(3, 3));
    });
    ++call.errors;
  }
  SELFASSOCINFO::CONCTOTALNMER(1, run) = call.CT[0];
}

// Solves total = Σ k·K^(k−1)·(product of ratios)·y^k for the free monomer y. Without a root it
// returns early, so the n-mer rows, SIGNMERS and CONCTOTALNMER keep their previous values.
void IsodesmicRatioTable(KineticGroupCall& call) {
  const int32_t run = call.run;
  const double M1 = COMMON_SPECIES::MOLARMASS(1);
  const double x = call.CT[0] / M1;
  const int32_t N = NmerCount(1);
  const double K = KINETICS::KEQ(1);
  int exponent = 0;
  // Splits K into a mantissa from 0.5 up to 1 and a power of two, for example 6 = 0.75·2³. The
  // coefficients carry only mantissa powers and the search gets the power of two separately;
  // K^(k−1) itself would overflow for a large K and many n-mers.
  const double mantissa = std::frexp(K, &exponent);
  std::array<double, brunvel::kMaxNmers + 1> P{};
  P[0] = -x;
  P[1] = 1.0;
  double ratioProduct = 1.0;
  double mantissaPower = 1.0;
  for (int32_t k = 2; k <= N; ++k) {
    ratioProduct *= SELFASSOCINFO::KRATIO(k, 1);
    mantissaPower *= mantissa;
    P[static_cast<size_t>(k)] = k * mantissaPower * ratioProduct;
  }
  double y = 0.0;
  EQUILIBRIUMSOLVERS::ROOTBRACKETSEARCH(N, P.data(), std::ldexp(1.0, exponent), 0.0, x, x / N, y);
  if (y == EQUILIBRIUMSOLVERS::kNoRootInBracket) {
    RootError(call);
    return;
  }
  auto& row = SELFASSOCINFO::CONCNMER;
  row(1, 1, run) = y * M1;
  double sum = row(1, 1, run);
  for (int32_t k = 2; k <= N; ++k) {
    row(k, 1, run) = row(k - 1, 1, run) * k * K * y * SELFASSOCINFO::KRATIO(k, 1) / (k - 1);
    sum += row(k, 1, run);
  }
  // The largest n-mer takes the difference to the loading total, so the rows add up to CT[0]
  // within rounding.
  row(N, 1, run) += call.CT[0] - sum;
  SELFASSOCINFO::SIGNMERS(1) = N;
  SELFASSOCINFO::CONCTOTALNMER(1, run) = call.CT[0];
}

// One less than the first n-mer below EPSNMER(s), or the largest kept.
int32_t SignificantNmers(int32_t s, int32_t run) {
  const int32_t N = NmerCount(s);
  if (SELFASSOCINFO::MAXNMERS(s) < 2) return SELFASSOCINFO::MAXNMERS(s);
  // With a limit of 0.01 and rows 0.5, 0.1 and 0.005 the third row is the first below, so the
  // result is 2. The monomer is not tested, so the result here is at least 1.
  for (int32_t k = 2; k <= N; ++k)
    if (SELFASSOCINFO::CONCNMER(k, s, run) < SELFASSOCINFO::EPSNMER(s)) return k - 1;
  return SELFASSOCINFO::MAXNMERS(s);
}

void IterationStatistics(int32_t iterations) {
  ISOEQITERSUM.fetch_add(iterations, std::memory_order_relaxed);
  int32_t seen = ISOEQITERMAX.load(std::memory_order_relaxed);
  // A failed exchange reloads seen, so the loop ends once this count is stored or another thread
  // has stored one at least as large. Relaxed order suffices because no other data depend on these
  // counters.
  while (iterations > seen && !ISOEQITERMAX.compare_exchange_weak(seen, iterations, std::memory_order_relaxed)) {
  }
}

void TwoComponents(KineticGroupCall& call, double& ratio) {
  const int32_t run = call.run;
  const auto& M = COMMON_SPECIES::MOLARMASS;
  const double T[2] = {call.CT[0] / M(1), call.CT[1] / M(2)};
  // The constant that links the components is KEQ(2); the two self-association constants stand on
  // either side of it.
  const double K[2] = {KINETICS::KEQ(1), KINETICS::KEQ(3)};
  const double KH = KINETICS::KEQ(2);
  double a = 0.0, b = 0.0;
  int32_t iter = 0;
  EQUILIBRIUMSOLVERS::TWOCOMPNEWTON(T, K, KH, a, b, iter);
  const int32_t absIter = std::abs(iter);
  IterationStatistics(absIter);
  const bool finite = std::isfinite(a) && std::isfinite(b);
  // A negative iteration count marks a failed solution, but its size still enters the statistics.
  // Failed yet finite monomers are used below; non-finite ones leave the rows, ratio and SIGNMERS
  // as they were.
  if (iter < 0 || !finite) {
    KineticErrorReport(1, call.column, [] {
      return "Isodesmic eq error" + IntegerText(1, 2) + "  Total errors: " + std::to_string(KineticErrorCountOf(1, 1));
    });
    ++call.errors;
  }
  if (finite) {
    ratio = b / (a * KH) * M(2);
    auto& row = SELFASSOCINFO::CONCNMER;
    const int32_t N1 = NmerCount(1);
    const int32_t N2 = NmerCount(2);
    row(1, 1, run) = a * M(1);
    for (int32_t k = 2; k <= N1; ++k) row(k, 1, run) = K[0] * a * k * row(k - 1, 1, run) / (k - 1);
    row(1, 2, run) = b * M(3);
    for (int32_t k = 2; k <= N2; ++k) row(k, 2, run) = k * K[1] * b * row(k - 1, 2, run) / (k - 1);
    for (int32_t s = 1; s <= 2; ++s) SELFASSOCINFO::SIGNMERS(s) = SignificantNmers(s, run);
  }
  SELFASSOCINFO::CONCTOTALNMER(1, run) = call.CT[0];
  SELFASSOCINFO::CONCTOTALNMER(2, run) = call.CT[1];
  if (call.callCount % kProgressEvery == 0) {
    const double average = static_cast<double>(ISOEQITERSUM.load()) / static_cast<double>(call.callCount);
    KineticProgressPost("IsoEq " + IntegerText(call.callCount, 12) + ": iter=" + std::to_string(absIter) +
                        "  max=" + std::to_string(ISOEQITERMAX.load()) + "  avg=" +
                        brunvel::FortranWrite("(F6.2)", static_cast<double>(static_cast<float>(average))) +
                        "  Hi n-mers=" + std::to_string(SELFASSOCINFO::SIGNMERS(1)) + "  " +
                        std::to_string(SELFASSOCINFO::SIGNMERS(2)));
  }
}

}  // namespace

bool HasClosedForm(int32_t m) { return (m >= 1 && m <= 6) || m == 8 || m == 10 || m == 12 || m == 14; }

// Models without a case of their own end in PointByPoint, which treats anything outside 1..6 as
// the four-species scheme. Call HasClosedForm first. Only model 12 can change ratio.
void CLOSEDFORMSTEP(KineticGroupCall& call, int32_t m, double& ratio) {
  switch (m) {
    case 8: Isodesmic(call); break;
    case 10: IsodesmicRatioTable(call); break;
    case 12: TwoComponents(call, ratio); break;
    default: PointByPoint(call, m); break;
  }
}

}  // namespace KINETICSTEPMODULE
