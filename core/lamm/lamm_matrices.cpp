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

namespace {

using brunvel::FortranWrite;
using brunvel::LammBand;
using brunvel::LammContext;

bool IsodesmicModel() {
  const int32_t model = KINETICS::KINETICANALYTICMODEL(1);
  return model == 8 || model == 10 || model == 12;
}

bool ConcentrationDependent(int32_t species) {
  return COMMON_SPECIES::SCONCDEPENDENTUSED(species) != 0 || COMMON_SPECIES::DCONCDEPENDENTUSED(species) != 0 ||
         COMMON_SPECIES::DISOFORCED != 0.0;
}

// Steps 2 and 3 at one point: Z(i) = (B·c)(i), plus the non-ideal correction
// dt·(D0·(uCu + vCv + wCw) − s0·ω²·aCa) for a concentration-dependent species,
// with its NonidealDetail listing line at the debug radii.
double RightHandSide(int32_t j, int32_t i, int32_t k, const LammBand& A2, const LammBand& B, const LammContext& ctx) {
  const auto c = [&](int32_t m) { return CLAVERIEINFO::CM(m, k, j); };
  double z = B(i, 1) * c(i - 1) + B(i, 2) * c(i) + B(i, 3) * c(i + 1);
  if (!ConcentrationDependent(k)) return z;

  const auto product = [i](const brunvel::GridWeightTable& table, const brunvel::LammCorrection& v) {
    return table(1, i) * v(i - 1) + table(2, i) * v(i) + table(3, i) * v(i + 1);
  };
  const double uCu = product(*ctx.u, ctx.Cu);
  const double vCv = product(*ctx.v, ctx.Cv);
  const double wCw = product(*ctx.w, ctx.Cw);
  const double aCa = A2(i, 1) * ctx.Ca(i - 1) + A2(i, 2) * ctx.Ca(i) + A2(i, 3) * ctx.Ca(i + 1);
  const double s0 = COMMON_SPECIES::SED0(k);
  const double d0 = COMMON_SPECIES::DIFF0(k, j);
  const double omSq = RUNINFO::OMEGASQ(j);
  const double sum = uCu + vCv + wCw;
  const double correction = (d0 * sum - s0 * omSq * aCa) * ctx.dt;

  if (CLAVERIEINFO::DEBUGOUTPUTENABLED(26) != 0 && ctx.isDebugRadius(i)) {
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
  return z + correction;
}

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
  // s(0..N+1) and D(0..N+1), zero at the two ends.
  thread_local std::vector<double> s, d;
  s.assign(static_cast<size_t>(n) + 2, 0.0);
  d.assign(static_cast<size_t>(n) + 2, 0.0);

  const int32_t sc = COMMON_SPECIES::SCONCDEPENDENTUSED(k);
  const int32_t dc = COMMON_SPECIES::DCONCDEPENDENTUSED(k);
  const double s0 = COMMON_SPECIES::SED0(k);
  const double d0 = COMMON_SPECIES::DIFF0(k, j);
  const int32_t p = SELFASSOCINFO::SPECIESSELFASSN(k);
  if (IsodesmicModel() && p > 0) {
    if (!SelfAssociationCoefficients(t, j, k, p, n, concTotal, s, d, ctx)) return -1;
  } else if ((sc == 0 || sc == 3) && (dc == 0 || dc == 3)) {
    for (int32_t i = 1; i <= n; ++i) {
      const size_t u = static_cast<size_t>(i);
      if (COMMON_SPECIES::PRESSUREVISCOSITYUSED != 0) {
        s[u] = COMMON_SPECIES::SPRESSURE(i, k, j);
        d[u] = COMMON_SPECIES::DPRESSURE(i, k, j);
      } else if (COMMON_SPECIES::COMPRESSIBILITYUSED != 0) {
        s[u] = COMMON_SPECIES::SPRESSURE(i, k, j);
        d[u] = d0;
      } else {
        s[u] = s0;
        d[u] = d0;
      }
    }
  } else {
    for (int32_t i = 1; i <= n; ++i) {
      const std::array<double, 2> totals{concTotal(i, 1), concTotal(i, 2)};
      d[static_cast<size_t>(i)] = DIFFCOEFFMOD::DIFFCOEFF(j, k, i, totals, ctx);
      s[static_cast<size_t>(i)] = SEDCOEFFMOD::SEDCOEFF(j, k, i, totals, ctx);
    }
  }

  for (int32_t i = 1; i <= n; ++i) Z(i) = RightHandSide(j, i, k, A2, B, ctx);

  const double dt = ctx.dt;
  const double omSq = RUNINFO::OMEGASQ(j);
  for (int32_t col = 1; col <= 3; ++col) {
    for (int32_t i = 1; i <= n; ++i) {
      const size_t point = static_cast<size_t>(i - 2 + col);
      G(i, col) = dt * d[point] * A1(i, col) + B(i, col) - dt * omSq * s[point] * A2(i, col);
    }
  }

  if (CLAVERIEINFO::DEBUGOUTPUTENABLED(12) != 0 && j == 2 && t == 0.0) {
    for (int32_t i = 1; i <= std::min(n, 2); ++i) {
      UNITTABLE::UnitWrite(UNITTABLE::DEBUGOUTPUTUNIT(12),
                           FortranWrite("('G(3,.): iRun=',I0,' tZCalc=',F7.4,' iRadius=',I0,' iSpecies=',I0,"
                                        "' Dradius=',E23.16,' dt=',E18.11,' A1=',E23.16,' B=',E23.16,' s=',E23.16,"
                                        "' omSq=',E23.16,' A2=',E23.16)",
                                        2, t, i, k, d[static_cast<size_t>(i) + 1], dt, A1(i, 3), B(i, 3),
                                        s[static_cast<size_t>(i) + 1], RUNINFO::OMEGASQ(2), A2(i, 3)));
    }
  }
  AuxiliaryDump(t, j, k, n, B, Z, ctx);
  return 1;
}

double ZCALC(const int32_t& run, const int32_t& i, const int32_t& species, const brunvel::LammBand& A2,
             const brunvel::LammBand& B, LammContext& ctx) {
  return RightHandSide(run, i, species, A2, B, ctx);
}

}  // namespace CLAVSIM_MATRICESMODULE
