// Isodesmic base coefficients and the correction vectors of the Lamm step.
#include "core/lamm/isodesmic_coefficients.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/data/records/claverie_records.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/self_association_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/log_services.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"
#include "core/lamm/lamm_matrices.h"
#include "core/lamm/self_association_averages.h"

namespace {

using brunvel::FortranWrite;
using brunvel::LammContext;

enum class Coefficient { Sedimentation, Diffusion };

// The steps both base-coefficient routines share: the change test of the
// totals and, on a change, a new n-mer distribution (or an empty one when a
// total is not positive or the equilibrium fails). Returns the
// self-association of the species, 0 for none.
int32_t RefreshDistribution(Coefficient which, int32_t run, int32_t species, int32_t m,
                            const std::array<double, 2>& totals, LammContext& ctx) {
  const int32_t p = SELFASSOCINFO::SPECIESSELFASSN(species);
  if (p <= 0) return 0;
  const int32_t nAssoc = std::min(SELFASSOCINFO::NSELFASSN, 2);
  bool changed = false;
  bool positive = true;
  for (int32_t q = 1; q <= nAssoc; ++q) {
    if (!(totals[q - 1] == SELFASSOCINFO::CONCTOTALNMER(q, run))) changed = true;
    if (!(totals[q - 1] > 0.0)) positive = false;
  }
  // An emptied distribution belongs to no totals: they are forgotten, so the
  // next point computes the equilibrium again even at the totals it had before.
  const auto empty = [&] {
    for (int32_t n = 1; n <= ctx.nMers[p - 1]; ++n) SELFASSOCINFO::CONCNMER(n, p, run) = 0.0;
    for (int32_t q = 1; q <= 2; ++q) SELFASSOCINFO::CONCTOTALNMER(q, run) = NO_VALUE;
  };
  if (changed) {
    if (!positive) {
      empty();
    } else {
      if (which == Coefficient::Diffusion && m == 1500) {
        brunvel::CoreTrace(FortranWrite("('iRadius = ',I0,' cTot=',2ES23.16)", m, totals[0], totals[1]));
      }
      double species2 = 0.0;
      const int32_t context = which == Coefficient::Diffusion ? 300 : 500;
      if (ctx.isodesmic.equilibrium(run, totals, context, ctx.nMers, species2)) {
        if (KINETICS::KINETICANALYTICMODEL(1) == 12) CLAVERIEINFO::CM(m, 2, run) = species2;
      } else {
        // A failed equilibrium is not used: the distribution is emptied, so
        // the averages are 0 and the next point tries again.
        empty();
        if (ctx.equilibriumFailures++ == 0) {
          brunvel::CoreTrace(FortranWrite("('Self-association equilibrium failed: run ',I0,' iRadius = ',I0,"
                                          "' cTot=',2ES23.16)",
                                          run, m, totals[0], totals[1]));
        }
      }
    }
    SELFASSOCINFO::SWEIGHTED(p, run) = -1.0;
    SELFASSOCINFO::DWEIGHTED(p, run) = -1.0;
  } else {
    // Mass balance of the first self-association, traced when the n-mers hold
    // more than its total.
    double sum = 0.0;
    for (int32_t n = 1; n <= ctx.nMers[p - 1]; ++n) sum += SELFASSOCINFO::CONCNMER(n, 1, run);
    const double frac = (sum - totals[0]) / totals[0];
    if (m == 1 && frac > 1e-15) {
      brunvel::CoreTrace(FortranWrite("(A,F12.4,' SUM(nMers)=',ES23.16,' cTot=',ES23.16,' frac diff=',ES23.16)",
                                      which == Coefficient::Diffusion ? "DiffCoeff_ISA: t=" : "SedCoeff_ISA: t=",
                                      ctx.t, sum, totals[0], frac));
    }
  }
  return p;
}

double SumOfTotals(const std::array<double, 2>& totals) {
  double c = 0.0;
  for (int32_t q = 1; q <= std::min(SELFASSOCINFO::NSELFASSN, 2); ++q) c += totals[q - 1];
  return c;
}

}  // namespace

namespace SEDCOEFFMOD {

void SEDCOEFF_ISA(const int32_t& run, const int32_t& species, const int32_t& radialIndex,
                  const std::array<double, 2>& totals, double& base, double& c, LammContext& ctx) {
  const int32_t p = RefreshDistribution(Coefficient::Sedimentation, run, species, radialIndex, totals, ctx);
  if (p == 0) {
    base = COMMON_SPECIES::SED0(species);
    c = SumOfTotals(totals);
    return;
  }
  if (SELFASSOCINFO::SWEIGHTED(p, run) < 0.0) {
    double sum = 0.0;
    for (int32_t n = 1; n <= ctx.nMers[p - 1]; ++n) {
      sum += SELFASSOCINFO::SNMER(n, p, run) * SELFASSOCINFO::CONCNMER(n, p, run);
    }
    base = totals[p - 1] != 0.0 ? sum / totals[p - 1] : 0.0;
    SELFASSOCINFO::SWEIGHTED(p, run) = base;
  } else {
    base = SELFASSOCINFO::SWEIGHTED(p, run);
  }
  c = totals[p - 1];
}

}  // namespace SEDCOEFFMOD

namespace DIFFCOEFFMOD {

void DIFFCOEFF_ISA(const int32_t& run, const int32_t& species, const int32_t& radialIndex,
                   const std::array<double, 2>& totals, double& base, double& c, LammContext& ctx) {
  const int32_t p = RefreshDistribution(Coefficient::Diffusion, run, species, radialIndex, totals, ctx);
  if (p == 0) {
    base = COMMON_SPECIES::DIFF0(species, run);
    c = SumOfTotals(totals);
    return;
  }
  if (SELFASSOCINFO::DWEIGHTED(p, run) < 0.0) {
    double numerator = 0.0, denominator = 0.0;
    for (int32_t n = 1; n <= ctx.nMers[p - 1]; ++n) {
      const double cn = SELFASSOCINFO::CONCNMER(n, p, run);
      numerator += n * SELFASSOCINFO::DNMER(n, p, run) * cn;
      denominator += n * cn;
    }
    base = denominator != 0.0 ? numerator / denominator : numerator;
    SELFASSOCINFO::DWEIGHTED(p, run) = base;
  } else {
    base = SELFASSOCINFO::DWEIGHTED(p, run);
  }
  c = totals[p - 1];
}

}  // namespace DIFFCOEFFMOD

namespace CLAVSIM_MATRICESMODULE {

namespace {

std::string Value(double x) { return FortranWrite("(ES23.16)", x); }
std::string Wide(double x) { return FortranWrite("(ES25.16)", x); }

// Entries of one listing line are separated by two spaces.
void Append(std::string& line, const std::string& entry) {
  if (!line.empty()) line += "  ";
  line += entry;
}

struct EtaLimitNote {
  bool found = false;
  int32_t ie = 0;
  double before = 0.0;
  std::vector<double> conc;  // c_k(ie) of the species
};

void WriteListing(int32_t i, int32_t j, int32_t n, const std::vector<double>& eta, const std::vector<double>& eps,
                  const EtaLimitNote& note, const LammContext& ctx) {
  const int32_t ns = COMMON_SPECIES::NSPECIES;
  std::string block;
  std::string line;
  if (COMMON_SPECIES::BM1MATRIXUSED != 0) {
    for (int32_t k = 1; k <= ns; ++k) {
      Append(line, "BM1(" + std::to_string(i) + "," + std::to_string(k) + ") = " + Value(COMMON_SPECIES::BM1MATRIX(i, k)));
    }
  } else {
    for (int32_t k = 1; k <= ns; ++k) Append(line, "BM1(" + std::to_string(k) + ") = " + Value(COMMON_SPECIES::BM1(k)));
    for (int32_t k = 1; k <= ns; ++k) Append(line, "CM1(" + std::to_string(k) + ") = " + Value(COMMON_SPECIES::CM1(k)));
  }
  block += line + "\n";
  line.clear();
  if (COMMON_SPECIES::KSMATRIXUSED != 0) {
    for (int32_t k = 1; k <= ns; ++k) {
      Append(line, "Ks(" + std::to_string(i) + "," + std::to_string(k) + ") = " + Value(COMMON_SPECIES::KSMATRIX(i, k)));
    }
  } else {
    for (int32_t k = 1; k <= ns; ++k) Append(line, "Ks(" + std::to_string(k) + ") = " + Value(COMMON_SPECIES::KS(k)));
    for (int32_t k = 1; k <= ns; ++k) Append(line, "Ks2(" + std::to_string(k) + ") = " + Value(COMMON_SPECIES::KS2(k)));
  }
  block += line + "\n";
  line = FortranWrite("(A5,1X,A12)", "iRad", "r") + " ";
  for (int32_t k = 1; k <= ns; ++k) line += FortranWrite("(A25)", "Cm(iSpecies)");
  line += FortranWrite("(2A25)", "eta = 1 - D/D0", "eps = 1 - s/s0");
  block += line + "\n";
  for (const int32_t g : ctx.debugRadii) {
    if (g < 1 || g > n) continue;
    line = FortranWrite("(I5,1X,F12.8)", g, ctx.radius(g, i)) + " ";
    for (int32_t k = 1; k <= ns; ++k) line += Wide(CLAVERIEINFO::CM(g, k, j));
    line += Wide(eta[static_cast<size_t>(g)]) + Wide(eps[static_cast<size_t>(g)]);
    block += line + "\n";
  }
  if (COMMON_SPECIES::ETAMINUSED == 0) {
    block += "eta limiting not in used";
  } else if (!note.found) {
    block += "eta was not limited";
  } else {
    block += "eta limited at ie = " + std::to_string(note.ie) + "  Before limit = " + Value(note.before) + "  ";
    for (size_t k = 0; k < note.conc.size(); ++k) {
      if (k > 0) block += "\n";
      block += "Cm(" + std::to_string(k + 1) + ") = " + Value(note.conc[k]);
    }
  }
  // One write keeps the block whole beside the listings of other runs.
  UNITTABLE::UnitWrite(UNITTABLE::DEBUGOUTPUTUNIT(16), block);
}

}  // namespace

bool CorrectionVectorsWanted(int32_t species) {
  return NonidealCorrectionUsed(species) || KINETICS::InfiniteSelfAssociationModel() ||
         CLAVERIEINFO::DEBUGOUTPUTENABLED(16) != 0;
}

int32_t CUVWCALC(const int32_t& species, const int32_t& run, const brunvel::LammTotals& concTotal, LammContext& ctx) {
  const int32_t i = species;
  const int32_t j = run;
  const int32_t n = CLAVERIEINFO::NRADII;
  const int32_t ns = COMMON_SPECIES::NSPECIES;
  const int32_t failuresBefore = ctx.equilibriumFailures;
  thread_local std::vector<double> eta, eps;
  eta.assign(static_cast<size_t>(n) + 2, 0.0);
  eps.assign(static_cast<size_t>(n) + 2, 0.0);
  // CM(m, k, j) through a flat view of the run's columns.
  const double* run0 = &CLAVERIEINFO::CM(0, 1, j);
  constexpr int64_t kColumn = decltype(CLAVERIEINFO::CM)::kDims[0].extent();
  const auto cm = [run0](int32_t m, int32_t k) { return run0[m + (k - 1) * kColumn]; };

  if (!KINETICS::InfiniteSelfAssociationModel()) {
    for (int32_t m = 1; m <= n; ++m) {
      double v = 0.0, kk = 0.0;
      if (COMMON_SPECIES::BM1MATRIXUSED != 0) {
        for (int32_t k = 1; k <= ns; ++k) v += COMMON_SPECIES::BM1MATRIX(i, k) * cm(m, k);
        v *= 2.0;
      } else {
        double b = 0.0, c3 = 0.0;
        for (int32_t k = 1; k <= ns; ++k) {
          b += COMMON_SPECIES::BM1(k) * cm(m, k);
          c3 += COMMON_SPECIES::CM1(k) * cm(m, k) * cm(m, k);
        }
        v = 2.0 * b + 1.5 * c3;
      }
      if (COMMON_SPECIES::KSMATRIXUSED != 0) {
        for (int32_t k = 1; k <= ns; ++k) kk += COMMON_SPECIES::KSMATRIX(i, k) * cm(m, k);
      } else {
        for (int32_t k = 1; k <= ns; ++k) {
          kk += COMMON_SPECIES::KS(k) * cm(m, k) + COMMON_SPECIES::KS2(k) * cm(m, k) * cm(m, k);
        }
      }
      const double reciprocal = 1.0 / (1.0 + kk);
      eta[static_cast<size_t>(m)] = (kk - v) * reciprocal;
      eps[static_cast<size_t>(m)] = kk * reciprocal;
    }
  } else {
    const int32_t p = SELFASSOCINFO::SPECIESSELFASSN(i);
    for (int32_t m = 1; m <= n; ++m) {
      const std::array<double, 2> totals{concTotal(m, 1), concTotal(m, 2)};
      double s0 = 0.0, d0 = 0.0, c = 0.0;
      SEDCOEFFMOD::SEDCOEFF_ISA(j, i, m, totals, s0, c, ctx);
      DIFFCOEFFMOD::DIFFCOEFF_ISA(j, i, m, totals, d0, c, ctx);
      // A species in no self-association, or a point whose base coefficient
      // is zero, gets no correction (eta = eps = 0).
      if (p < 1) continue;
      double sOwn = 0.0, sCommon = 0.0, dOwn = 0.0, dCommon = 0.0;
      SELFASSNAVERAGES(p, j, i, ctx.nMers[p - 1], concTotal(m, p), &SELFASSOCINFO::CONCNMER(1, p, j), sOwn, sCommon,
                       dOwn, dCommon);
      const double dBase = COMMON_SPECIES::DISOFORCED != 0.0 ? COMMON_SPECIES::DISOFORCED : d0;
      eps[static_cast<size_t>(m)] = s0 != 0.0 ? 1.0 - sCommon / s0 : 0.0;
      eta[static_cast<size_t>(m)] = dBase != 0.0 ? 1.0 - dCommon / dBase : 0.0;
    }
  }

  if (COMMON_SPECIES::EPSMAXUSED != 0) {
    for (int32_t m = 1; m <= n; ++m) eps[static_cast<size_t>(m)] = std::min(eps[static_cast<size_t>(m)], COMMON_SPECIES::EPSMAX(i));
  }
  EtaLimitNote note;
  if (COMMON_SPECIES::ETAMINUSED != 0) {
    const double limit = COMMON_SPECIES::ETAMIN(i);
    for (int32_t m = 1; m <= n; ++m) {
      double& e = eta[static_cast<size_t>(m)];
      if (!note.found && e < limit) {
        note.found = true;
        note.ie = m;
        note.before = e;
        for (int32_t k = 1; k <= ns; ++k) note.conc.push_back(cm(m, k));
      }
      e = std::max(e, limit);
    }
  }
  if (CLAVERIEINFO::DEBUGOUTPUTENABLED(16) != 0) WriteListing(i, j, n, eta, eps, note, ctx);

  for (int32_t m = 1; m <= n; ++m) {
    const size_t u = static_cast<size_t>(m);
    ctx.Cu(m) = eta[u] * cm(m + 1, i);
    ctx.Cv(m) = eta[u] * cm(m, i);
    ctx.Cw(m) = eta[u + 1] * cm(m, i);
    ctx.Ca(m) = eps[u] * cm(m, i);
  }
  for (brunvel::LammCorrection* v : {&ctx.Cu, &ctx.Cv, &ctx.Cw, &ctx.Ca}) {
    (*v)(0) = 0.0;
    (*v)(n + 1) = 0.0;
  }
  return ctx.equilibriumFailures != failuresBefore ? kEquilibriumFailed : 0;
}

}  // namespace CLAVSIM_MATRICESMODULE
