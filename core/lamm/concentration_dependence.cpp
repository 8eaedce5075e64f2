// Concentration-dependent s and D per radial point, with the non-ideality
// sample listing of the fit log.
#include "core/lamm/concentration_dependence.h"

#include <cmath>
#include <mutex>
#include <string>

#include "core/data/records/claverie_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/text/fortran_format.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/unit_table.h"
#include "core/lamm/isodesmic_coefficients.h"

namespace {

using brunvel::FortranWrite;

// Computes the sedimentation and diffusion coefficients of one species at one radial point by
// dividing an ideal value by a non-ideality factor q. PointSums supplies the local concentration
// sums from which the species' own mode builds q. Both functions number their calls atomically,
// and those numbers pick the calls whose terms go to the fit log. The samples of both draw on one
// shared countdown, which WriteSample lowers under its lock.
constexpr int32_t kFitLogUnit = 9;

// Sums over the species at one radial point of one run.
struct PointSums {
  int32_t run, r, ns;
  // Reads CM at the time of the call, so the concentrations must not change while q is being
  // formed, or its terms would not belong together.
  double c(int32_t k) const { return CLAVERIEINFO::CM(r, k, run); }
  template <class F>
  double sum(F term) const {
    double total = 0.0;
    for (int32_t k = 1; k <= ns; ++k) total += term(k, c(k));
    return total;
  }
  double ks() const { return sum([](int32_t k, double ck) { return COMMON_SPECIES::KS(k) * ck; }); }
  // Squares each species' concentration separately; there are no cross terms between species.
  double ks2() const { return sum([](int32_t k, double ck) { return COMMON_SPECIES::KS2(k) * ck * ck; }); }
  double bm1() const { return sum([](int32_t k, double ck) { return COMMON_SPECIES::BM1(k) * ck; }); }
  double cm1() const { return sum([](int32_t k, double ck) { return COMMON_SPECIES::CM1(k) * ck * ck; }); }
  // Row i weighs the effect of every species k on species i, so q differs between species, unlike
  // the plain sums above.
  double ksRow(int32_t i) const {
    return sum([i](int32_t k, double ck) { return COMMON_SPECIES::KSMATRIX(i, k) * ck; });
  }
  double bm1Row(int32_t i) const {
    return sum([i](int32_t k, double ck) { return COMMON_SPECIES::BM1MATRIX(i, k) * ck; });
  }
};

enum class Listing { None, SedShort, Sed, Diff };

std::string Row(const char* lead, int32_t ns, auto value) {
  std::string line = lead;
  // Pads or cuts the lead to seven characters so that the number columns of the rows line up.
  line.resize(7, ' ');
  for (int32_t k = 1; k <= ns; ++k) line += FortranWrite("(ES25.16)", value(k));
  return line;
}

// The sample is written as one block under one lock, so that blocks of
// different runs never interleave and no decrement of the count is lost.
void WriteSample(Listing kind, int64_t count, int32_t species, int32_t radialIndex, double q, const PointSums& at) {
  static std::mutex lock;
  const std::lock_guard guard(lock);
  // Checked again under the lock, since another thread may have used the last sample after
  // SampleDue looked.
  if (FITINFO::GNLOG == 0 || COMMON_SPECIES::NONIDEALSAMPLES <= 0) return;
  const int32_t ns = at.ns;
  std::string block;
  const auto matrixRow = [ns](auto& matrix, int32_t k) {
    std::string line;
    for (int32_t m = 1; m <= ns; ++m) line += FortranWrite("(ES25.16)", matrix(k, m));
    return line;
  };
  // Only call number 1 of either counter can print the matrices; if that call does not list, they
  // are left out of the later samples.
  if (count == 1) {
    if (kind == Listing::Diff) {
      block += "BM1 and Ks matrices\n";
      for (int32_t k = 1; k <= ns; ++k) {
        block += matrixRow(COMMON_SPECIES::BM1MATRIX, k) + "\n";
        block += "     " + matrixRow(COMMON_SPECIES::KSMATRIX, k) + "\n";
      }
    } else {
      block += "Ks matrix\n";
      for (int32_t k = 1; k <= ns; ++k) block += matrixRow(COMMON_SPECIES::KSMATRIX, k) + "\n";
    }
  }
  const char* label = kind == Listing::Diff ? "D: Species " : kind == Listing::Sed ? "s: Species " : "Species ";
  block += label + std::to_string(species) + "   iRadius=" + std::to_string(radialIndex) +
           "   nonIdeal=" + FortranWrite("(ES23.16)", q) + "\n";
  block += Row("c", ns, [&](int32_t k) { return at.c(k); }) + "\n";
  if (kind == Listing::Diff) {
    // The factor 2 matches the denominator in DIFFCOEFF, so the entries of this row add up to its
    // non-ideal part.
    block += Row("c*b_ij", ns, [&](int32_t k) { return 2.0 * at.c(k) * COMMON_SPECIES::BM1MATRIX(species, k); }) + "\n";
  }
  block += Row("c*k_ij", ns, [&](int32_t k) { return at.c(k) * COMMON_SPECIES::KSMATRIX(species, k); });
  if (--COMMON_SPECIES::NONIDEALSAMPLES == 0) block += "\n==== c*k_ij sample calculations end";
  UNITTABLE::UnitWrite(kFitLogUnit, block);
}

bool SampleDue(int64_t count) {
  // Selects calls 1, 301, 601 and so on. Calls that list nothing are counted as well, so samples
  // can be further apart.
  return FITINFO::GNLOG != 0 && COMMON_SPECIES::NONIDEALSAMPLES > 0 && count % 300 == 1;
}

}  // namespace

namespace SEDCOEFFMOD {

double SEDCOEFF(const int32_t& run, const int32_t& species, const int32_t& radialIndex,
                const std::array<double, 2>& totals, brunvel::LammContext& ctx) {
  // Each thread gets a number of its own, because fetch_add returns the value before its own
  // increment.
  const int64_t count = SEDCOEFFCALLS.fetch_add(1) + 1;
  double s0 = 0.0, c = 0.0;
  if (KINETICS::InfiniteSelfAssociationModel()) {
    SEDCOEFF_ISA(run, species, radialIndex, totals, s0, c, ctx);
  } else {
    // With compressibility the ideal value depends on the radial point and the run, otherwise only
    // on the species.
    s0 = COMMON_SPECIES::COMPRESSIBILITYUSED != 0 ? COMMON_SPECIES::SPRESSURE(radialIndex, species, run)
                                                   : COMMON_SPECIES::SED0(species);
    c = totals[0];
  }
  const PointSums at{run, radialIndex, COMMON_SPECIES::NSPECIES};
  const int32_t i = species;
  double q = 1.0;
  Listing listing = Listing::None;
  // Modes without a case, including 5, keep q = 1, the ideal value. In mode 1, KS = 0.1 and c = 2
  // give q = 1.2, so s0 = 6 becomes 5.
  switch (COMMON_SPECIES::SCONCDEPENDENTUSED(i)) {
    case 1: q = 1.0 + COMMON_SPECIES::KS(i) * c; break;
    case 2: q = 1.0 + at.ks(); break;
    case 3: q = 1.0 + at.ks() + at.ks2(); break;
    case 4: q = 1.0 + at.ksRow(i); listing = Listing::SedShort; break;
    case 6: q = 1.0 + at.ksRow(i); listing = Listing::Sed; break;
    default: break;
  }
  double s = s0 / q;
  if (FITINFO::DEVELOPEROPTIONS(19) != 0) {
    // Applied after the division by q, so the listed nonIdeal value does not contain it. A sum of
    // 10 lowers s by 1 percent.
    s *= 1.0 - 0.001 * at.sum([run](int32_t k, double ck) { return COMMON_SPECIES::VBAR(k, run) * ck; });
  }
  if (listing != Listing::None && SampleDue(count)) WriteSample(listing, count, i, radialIndex, q, at);
  return s;
}

}  // namespace SEDCOEFFMOD

namespace DIFFCOEFFMOD {

double DIFFCOEFF(const int32_t& run, const int32_t& species, const int32_t& radialIndex,
                 const std::array<double, 2>& totals, brunvel::LammContext& ctx) {
  const int64_t count = DIFFCOEFFCALLS.fetch_add(1) + 1;
  double d0 = 0.0, c = 0.0;
  if (KINETICS::InfiniteSelfAssociationModel()) {
    DIFFCOEFF_ISA(run, species, radialIndex, totals, d0, c, ctx);
  } else {
    d0 = COMMON_SPECIES::DIFF0(species, run);
    c = totals[0];
  }
  const PointSums at{run, radialIndex, COMMON_SPECIES::NSPECIES};
  const int32_t i = species;
  double q = 1.0;
  bool listing = false;
  switch (COMMON_SPECIES::DCONCDEPENDENTUSED(i)) {
    // The KS term lowers D and the BM1 term raises it: KS = 0.1, BM1 = 0.05 and c = 2 give 1.2 /
    // 1.2, and D stays at d0.
    case 1: q = (1.0 + COMMON_SPECIES::KS(i) * c) / (1.0 + 2.0 * COMMON_SPECIES::BM1(i) * c); break;
    case 2: q = (1.0 + at.ks()) / (1.0 + 2.0 * at.bm1()); break;
    case 3: q = (1.0 + at.ks() + at.ks2()) / (1.0 + 2.0 * at.bm1() + 1.5 * at.cm1()); break;
    case 5: {
      double volume = 0.0;
      for (int32_t n = 1; n <= 5; ++n) {
        // The power is taken for each species before summing: two species at 0.1 contribute 0.02
        // for n = 2, not 0.04.
        volume += COMMON_SPECIES::VFC(n) *
                  at.sum([n](int32_t k, double ck) { return std::pow(COMMON_SPECIES::VOLFRAC(k) * ck, n); });
      }
      q = (1.0 + at.ks() + at.ks2()) / (1.0 + volume);
      break;
    }
    case 6:
      q = (1.0 + at.ksRow(i)) / (1.0 + 2.0 * at.bm1Row(i));
      listing = true;
      break;
    default: break;
  }
  const double d = d0 / q;
  if (listing && SampleDue(count)) WriteSample(Listing::Diff, count, i, radialIndex, q, at);
  return d;
}

}  // namespace DIFFCOEFFMOD
