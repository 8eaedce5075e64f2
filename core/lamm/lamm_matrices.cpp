// Band matrix and right-hand side of the finite-element Lamm step.
#include "core/lamm/lamm_matrices.h"

#include <omp.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/data/records/claverie_records.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/self_association_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"
#include "core/lamm/concentration_dependence.h"
#include "core/lamm/self_association_averages.h"

namespace CLAVSIM_MATRICESMODULE {

bool NonidealCorrectionUsed(int32_t species) {
  return COMMON_SPECIES::SCONCDEPENDENTUSED(species) != 0 || COMMON_SPECIES::DCONCDEPENDENTUSED(species) != 0 ||
         COMMON_SPECIES::DISOFORCED != 0.0;
}

namespace {

using brunvel::FortranWrite;
using brunvel::LammBand;
using brunvel::LammContext;

// The NonidealDetail listing line of debug output 26 at one debug radius,
// headed at the first debug radius.
void NonidealDetailWrite(int32_t i, int32_t k, double d0, double s0, double omSq, double uCu, double vCv, double wCw,
                         double aCa, double sum, double correction, double z, const LammContext& ctx) {
  std::string lines;
  if (i == ctx.debugRadii.front()) {
    lines += FortranWrite("('---> ','iTime=',I0,2X,'iSp=',I0,2X,'t=',E14.6,2X,'dt=',E14.6,2X,'D=',E14.6,2X,'s=',"
                          "E14.6,2X,'omSq=',E14.6)",
                          ctx.iTime, k, ctx.t, ctx.dt, d0, s0, omSq) +
             "\n";
    lines += FortranWrite("(A5,20A14)", "iRad", "Cu(iRad-1)", "Cu(iRad)", "Cu(iRad+1)", "Cv(iRad-1)", "Cv(iRad)",
                          "Cv(iRad+1)", "Cw(iRad-1)", "Cw(iRad)", "Cw(iRad+1)", "Ca(iRad-1)", "Ca(iRad)", "Ca(iRad+1)",
                          "uCu", "vCv", "wCw", "aCa", "concDependent", "nonIdealCorr", "ZCalc (Z)", "nonIdealCorr/Z") +
             "\n";
  }
  lines += FortranWrite("(I5,20E14.6)", i, ctx.Cu(i - 1), ctx.Cu(i), ctx.Cu(i + 1), ctx.Cv(i - 1), ctx.Cv(i),
                        ctx.Cv(i + 1), ctx.Cw(i - 1), ctx.Cw(i), ctx.Cw(i + 1), ctx.Ca(i - 1), ctx.Ca(i), ctx.Ca(i + 1),
                        uCu, vCv, wCw, aCa, sum, correction, z, correction / z);
  UNITTABLE::UnitWrite(UNITTABLE::DEBUGOUTPUTUNIT(26), lines);
}

// Steps 2 and 3 over flat views of the species' rows: Z(i) = (B·c)(i), plus
// the non-ideal correction dt·(D0·(uCu + vCv + wCw) − s0·ω²·aCa) for a
// concentration-dependent species. Every view is indexed by the radial point:
// band column `col` of row i at col[i − 1], table entry e of point i at
// table[8·(i − 1) + e − 1], c and the correction vectors at [i].
class RightHandSide {
 public:
  RightHandSide(int32_t j, int32_t k, const LammBand& A2, const LammBand& B, const LammContext& ctx)
      : k_(k),
        ctx_(ctx),
        c_(&CLAVERIEINFO::CM(0, k, j)),
        b1_(&B(1, 1)),
        b2_(&B(1, 2)),
        b3_(&B(1, 3)),
        corrected_(NonidealCorrectionUsed(k)) {
    if (!corrected_) return;
    a1_ = &A2(1, 1);
    a2_ = &A2(1, 2);
    a3_ = &A2(1, 3);
    u_ = &(*ctx.u)(1, 1);
    v_ = &(*ctx.v)(1, 1);
    w_ = &(*ctx.w)(1, 1);
    cu_ = &ctx.Cu(0);
    cv_ = &ctx.Cv(0);
    cw_ = &ctx.Cw(0);
    ca_ = &ctx.Ca(0);
    s0_ = COMMON_SPECIES::SED0(k);
    d0_ = COMMON_SPECIES::DIFF0(k, j);
    omSq_ = RUNINFO::OMEGASQ(j);
    listing_ = CLAVERIEINFO::DEBUGOUTPUTENABLED(26) != 0;
  }

  // Z(1..n) into z[0..n−1].
  void fill(int32_t n, double* z) const {
    if (!corrected_) {
#pragma omp simd
      for (int32_t i = 1; i <= n; ++i) z[i - 1] = mass(i);
    } else {
      for (int32_t i = 1; i <= n; ++i) z[i - 1] = correctedRow(i);
    }
  }

  double row(int32_t i) const { return corrected_ ? correctedRow(i) : mass(i); }

 private:
  double mass(int32_t i) const {
    const int32_t r = i - 1;
    return b1_[r] * c_[i - 1] + b2_[r] * c_[i] + b3_[r] * c_[i + 1];
  }

  static double product(const double* table, const double* vector, int32_t i) {
    const double* t = table + 8 * (i - 1);
    return t[0] * vector[i - 1] + t[1] * vector[i] + t[2] * vector[i + 1];
  }

  double correctedRow(int32_t i) const {
    const double z = mass(i);
    const int32_t r = i - 1;
    const double uCu = product(u_, cu_, i);
    const double vCv = product(v_, cv_, i);
    const double wCw = product(w_, cw_, i);
    const double aCa = a1_[r] * ca_[i - 1] + a2_[r] * ca_[i] + a3_[r] * ca_[i + 1];
    const double sum = uCu + vCv + wCw;
    const double correction = (d0_ * sum - s0_ * omSq_ * aCa) * ctx_.dt;
    if (listing_ && ctx_.isDebugRadius(i))
      NonidealDetailWrite(i, k_, d0_, s0_, omSq_, uCu, vCv, wCw, aCa, sum, correction, z, ctx_);
    return z + correction;
  }

  int32_t k_;
  const LammContext& ctx_;
  const double* c_;
  const double *b1_, *b2_, *b3_;
  bool corrected_;
  const double *a1_ = nullptr, *a2_ = nullptr, *a3_ = nullptr;
  const double *u_ = nullptr, *v_ = nullptr, *w_ = nullptr;
  const double *cu_ = nullptr, *cv_ = nullptr, *cw_ = nullptr, *ca_ = nullptr;
  double s0_ = 0.0, d0_ = 0.0, omSq_ = 0.0;
  bool listing_ = false;
};

// The auxiliary dump of debug output 18, written only while that output's
// file is open.
void AuxiliaryDump(double t, int32_t j, int32_t k, int32_t n, const LammBand& B, const brunvel::LammVector& Z,
                   const LammContext& ctx) {
  if (!(ctx.gzDumpTMin <= t && t <= ctx.gzDumpTMax) || CLAVERIEINFO::DUMPWRITTEN(k) != 0) return;
  if (CLAVERIEINFO::DEBUGOUTPUTENABLED(18) == 0) return;
  const int32_t unit = UNITTABLE::DEBUGOUTPUTUNIT(18);
  if (!UNITTABLE::UnitIsOpen(unit)) return;
  const auto c = [&](int32_t m) { return CLAVERIEINFO::CM(m, k, j); };
  for (int32_t i = 1; i <= n; i += 50) {
    UNITTABLE::UnitWrite(unit, FortranWrite("(I10,1X,'Th',I0,3X,'t=',F12.6,3X,'iRadius=',I5,3X,'iSpecies=',I0,3X,"
                                            "'Z=',E23.12,3X,'B=',3E23.12,3X,'Cm=',3E23.12)",
                                            ctx.gcalcCount, omp_get_thread_num(), t, i, k, Z(i), B(i, 1), B(i, 2),
                                            B(i, 3), c(i - 1), c(i), c(i + 1)));
  }
}

// Case a: the n-mer averages of a self-associating species at every point.
// False when the user chose Cancel in the failure box.
bool SelfAssociationCoefficients(double t, int32_t j, int32_t k, int32_t p, int32_t n,
                                 const brunvel::LammTotals& concTotal, std::vector<double>& s, std::vector<double>& d,
                                 LammContext& ctx) {
  brunvel::SELFASSNSTATUS status;
  status.run = j;
  status.scan = ctx.iTime;
  status.selfAssociation = p;
  status.time = t;
  for (int32_t i = 1; i <= n; ++i) {
    status.radialIndex = i;
    status.radius = ctx.radius(i, k);
    double monomer = 0.0;
    ctx.isodesmic.quadRootSolve(1, concTotal(i, p), monomer, ctx.nMers[p - 1], &SELFASSOCINFO::CONCNMER(1, p, j),
                                SELFASSOCINFO::CONCTOTALNMER(p, j), status);
    if (status.code != 0 && CLAVERIEINFO::CLAVMSGSHOWN(j) == 0) {
      brunvel::PromptRequest box;
      box.text = status.text.trimmed();
      if (const size_t end = box.text.find('\0'); end != std::string::npos) box.text.resize(end);
      box.caption = kSelfAssociationFailureCaption;
      box.buttons = brunvel::PromptButtons::CancelTryContinue;
      box.icon = brunvel::PromptIcon::Warning;
      const brunvel::PromptAnswer answer = brunvel::CorePrompt(box);
      CLAVERIEINFO::CLAVMSGSHOWN(j) = 1;
      if (answer == brunvel::PromptAnswer::Cancel) return false;
    }
    double sOwn = 0.0, dOwn = 0.0;
    SELFASSNAVERAGES(p, j, k, ctx.nMers[p - 1], concTotal(i, p), &SELFASSOCINFO::CONCNMER(1, p, j), sOwn,
                     s[static_cast<size_t>(i)], dOwn, d[static_cast<size_t>(i)]);
    if (COMMON_SPECIES::DISOFORCED != 0.0) d[static_cast<size_t>(i)] = COMMON_SPECIES::DISOFORCED;
  }
  if (CLAVERIEINFO::DEBUGOUTPUTENABLED(19) != 0) {
    for (int32_t i = 1; i <= n; ++i) {
      DRADIUS(i, j) = d[static_cast<size_t>(i)];
      SRADIUS(i, j) = s[static_cast<size_t>(i)];
    }
  }
  return true;
}

}  // namespace

int32_t GCALC(int32_t& parallel, const double& t, const int32_t& run, const int32_t& species,
              const brunvel::LammBand& A1, const brunvel::LammBand& A2, const brunvel::LammBand& B,
              const brunvel::LammTotals& concTotal, brunvel::LammVector& Z, brunvel::LammBand& G, LammContext& ctx) {
  const int32_t j = run;
  const int32_t k = species;
  const int32_t n = CLAVERIEINFO::NRADII;
  const bool dumpOnly = parallel != 0;
  parallel = 0;
  if (dumpOnly) {
    AuxiliaryDump(t, j, k, n, B, Z, ctx);
    return 1;
  }
  const int32_t sc = COMMON_SPECIES::SCONCDEPENDENTUSED(k);
  const int32_t dc = COMMON_SPECIES::DCONCDEPENDENTUSED(k);
  const double s0 = COMMON_SPECIES::SED0(k);
  const double d0 = COMMON_SPECIES::DIFF0(k, j);
  const int32_t p = SELFASSOCINFO::SPECIESSELFASSN(k);
  const bool selfAssociating = KINETICS::InfiniteSelfAssociationModel() && p > 0;
  const bool dependent = !((sc == 0 || sc == 3) && (dc == 0 || dc == 3));
  // s = s0 and D = D0 at every point unless they vary along the grid; then
  // s(0..N+1) and D(0..N+1) are tabled, zero at the two ends.
  const bool constant = !selfAssociating && !dependent && COMMON_SPECIES::PRESSUREVISCOSITYUSED == 0 &&
                        COMMON_SPECIES::COMPRESSIBILITYUSED == 0;
  thread_local std::vector<double> s, d;
  if (!constant) {
    s.assign(static_cast<size_t>(n) + 2, 0.0);
    d.assign(static_cast<size_t>(n) + 2, 0.0);
  }
  if (selfAssociating) {
    if (!SelfAssociationCoefficients(t, j, k, p, n, concTotal, s, d, ctx)) return -1;
  } else if (dependent) {
    for (int32_t i = 1; i <= n; ++i) {
      const std::array<double, 2> totals{concTotal(i, 1), concTotal(i, 2)};
      d[static_cast<size_t>(i)] = DIFFCOEFFMOD::DIFFCOEFF(j, k, i, totals, ctx);
      s[static_cast<size_t>(i)] = SEDCOEFFMOD::SEDCOEFF(j, k, i, totals, ctx);
    }
  } else if (COMMON_SPECIES::PRESSUREVISCOSITYUSED != 0) {
    std::copy_n(&COMMON_SPECIES::SPRESSURE(1, k, j), n, s.begin() + 1);
    std::copy_n(&COMMON_SPECIES::DPRESSURE(1, k, j), n, d.begin() + 1);
  } else if (COMMON_SPECIES::COMPRESSIBILITYUSED != 0) {
    std::copy_n(&COMMON_SPECIES::SPRESSURE(1, k, j), n, s.begin() + 1);
    std::fill_n(d.begin() + 1, n, d0);
  }
  const auto sAt = [&](int32_t point) {
    if (point < 1 || point > n) return 0.0;
    return constant ? s0 : s[static_cast<size_t>(point)];
  };
  const auto dAt = [&](int32_t point) {
    if (point < 1 || point > n) return 0.0;
    return constant ? d0 : d[static_cast<size_t>(point)];
  };

  RightHandSide(j, k, A2, B, ctx).fill(n, &Z(1));

  // G(i, col) = dt·D(q)·A1(i, col) + B(i, col) − dt·ω²·s(q)·A2(i, col) with
  // q = i − 2 + col the point the column couples row i to.
  const double dt = ctx.dt;
  const double dtOmSq = dt * RUNINFO::OMEGASQ(j);
  const auto entry = [dt, dtOmSq](double dq, double sq, double a1, double b, double a2) {
    return dt * dq * a1 + b - dtOmSq * sq * a2;
  };
  for (int32_t col = 1; col <= 3; ++col) {
    const double* a1 = &A1(1, col);
    const double* a2 = &A2(1, col);
    const double* b = &B(1, col);
    double* g = &G(1, col);
    if (constant) {
#pragma omp simd
      for (int32_t r = 0; r < n; ++r) g[r] = entry(d0, s0, a1[r], b[r], a2[r]);
    } else {
      const double* dq = d.data() + (col - 1);
      const double* sq = s.data() + (col - 1);
#pragma omp simd
      for (int32_t r = 0; r < n; ++r) g[r] = entry(dq[r], sq[r], a1[r], b[r], a2[r]);
    }
  }
  if (constant) {
    // Row 1 couples to point 0 and row N to point N+1, where s = D = 0.
    G(1, 1) = entry(0.0, 0.0, A1(1, 1), B(1, 1), A2(1, 1));
    G(n, 3) = entry(0.0, 0.0, A1(n, 3), B(n, 3), A2(n, 3));
  }

  if (CLAVERIEINFO::DEBUGOUTPUTENABLED(12) != 0 && j == 2 && t == 0.0) {
    for (int32_t i = 1; i <= std::min(n, 2); ++i) {
      UNITTABLE::UnitWrite(UNITTABLE::DEBUGOUTPUTUNIT(12),
                           FortranWrite("('G(3,.): iRun=',I0,' tZCalc=',F7.4,' iRadius=',I0,' iSpecies=',I0,"
                                        "' Dradius=',E23.16,' dt=',E18.11,' A1=',E23.16,' B=',E23.16,' s=',E23.16,"
                                        "' omSq=',E23.16,' A2=',E23.16)",
                                        2, t, i, k, dAt(i + 1), dt, A1(i, 3), B(i, 3), sAt(i + 1),
                                        RUNINFO::OMEGASQ(2), A2(i, 3)));
    }
  }
  AuxiliaryDump(t, j, k, n, B, Z, ctx);
  return 1;
}

// No program road calls this; it is kept for tests/core/lamm/lamm_matrices_test.cpp.
double ZCALC(const int32_t& run, const int32_t& i, const int32_t& species, const brunvel::LammBand& A2,
             const brunvel::LammBand& B, LammContext& ctx) {
  return RightHandSide(run, species, A2, B, ctx).row(i);
}

}  // namespace CLAVSIM_MATRICESMODULE
