// The start table and profile listing of the equilibrium run simulator in the
// general log; each block goes out as one write inside its own lock, so the
// blocks of runs simulated at once never mix.
#include "core/equilibrium/eq_run_logs.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <string>
#include <vector>

#include "core/chemistry/boltzmann_residuals.h"
#include "core/chemistry/equilibrium_slot.h"
#include "core/claverie/debug_radii.h"
#include "core/data/records/equilibrium_run_records.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"

namespace EQUILIBRIUMRUNSIMULATE {

namespace {

using brunvel::FortranItem;
using EQUILIBRIUMSOLVERS::EQCONCOUT;
using NEWTONFUNCTION::HALFSIGMA;
using NEWTONFUNCTION::LNBOLTZREF;

std::mutex& LockA() {
  static std::mutex lock;
  return lock;
}

std::mutex& LockD() {
  static std::mutex lock;
  return lock;
}

double Exponent(int32_t j, int32_t iRun, double r) { return HALFSIGMA(j, iRun) * r * r + LNBOLTZREF(j, iRun); }

void Append(std::string& block, const std::string& record) {
  if (!block.empty()) block += '\n';
  block += record;
}

}  // namespace

void EqRunStartTableWrite(int32_t iRun, const double* S2D, double omSq, double rM, double rB, const EqRunTables& t) {
  std::string block = brunvel::FortranWrite("(A,I0,A,I0,A,ES23.16,A,ES23.16,A,ES23.16)", "EqRunSim: iRun = ", iRun,
                                            " nSpecies = ", t.nSpecies, " omSq =", omSq, " rMeniscus =", rM,
                                            " rBase =", rB);
  Append(block, brunvel::FortranWrite("(A2,A19,7A24)", "i", "s2D", "a", "b", "concLoad", "x0", "expArg1", "expArg2",
                                      "dxdc"));
  for (int32_t j = 1; j <= t.nSpecies; ++j) {
    const double atMeniscus = Exponent(j, iRun, rM);
    Append(block, brunvel::FortranWrite("(I0,8ES24.16)", j, S2D[j - 1], HALFSIGMA(j, iRun), LNBOLTZREF(j, iRun),
                                        t.load[static_cast<size_t>(j - 1)], EQUILIBRIUMSOLVERS::EQTARGET(j, iRun),
                                        Exponent(j, iRun, rB), atMeniscus, EQUILIBRIUMSOLVERS::EQFACTOR(j, iRun)));
    if (atMeniscus != 0.0) {
      Append(block, brunvel::FortranWrite(
                        "(A,I0,A,I0,A,ES23.16,A,ES23.16,A,ES23.16,A,ES23.16,A,ES23.16,A,ES23.16)",
                        "loc 2 expArg2<>0: iRun=", iRun, " iSpecies=", j, " expArg2 = ", atMeniscus,
                        " a = ", HALFSIGMA(j, iRun), " rM = ", rM, " rM**2 = ", rM * rM, " a*rM**2 = ",
                        rM * (rM * HALFSIGMA(j, iRun)), " b = ", LNBOLTZREF(j, iRun)));
    }
  }
  const std::lock_guard<std::mutex> hold(LockA());
  UNITTABLE::UnitWrite(UNITTABLE::kGeneralLogUnit, block);
}

void EqRunProfileWrite(int32_t iRun, EqRunTables& t) {
  const int32_t n = t.nSpecies;
  std::array<int32_t, 20> points{};
  const int32_t count = std::max(CLAVSIM_SUBS::INDEXRANGESFILL(IRADFIRST(iRun), IRADLAST(iRun), 20, 3, points), 0);

  std::vector<FortranItem> items;
  for (int32_t j = 1; j <= n; ++j) items.emplace_back(j);
  std::string block = brunvel::FortranWriteItems("(\"Species:                      \",99I23)", items);
  items.clear();
  for (int32_t j = 1; j <= n; ++j) items.emplace_back(EQCONCOUT(j, iRun));
  Append(block, brunvel::FortranWriteItems("(\"Meniscus concs, mol/L:        \",99ES23.16)", items));
  items.clear();
  for (int32_t j = 1; j <= n; ++j) items.emplace_back(NEWTONFUNCTION::GAMMAREF(j, iRun));
  Append(block, brunvel::FortranWriteItems("(\"Meniscus non-ideal (upsilon): \",99ES23.16)", items));
  items.clear();
  for (int32_t j = 1; j <= n; ++j) {
    items.emplace_back(j);
    items.emplace_back(j);
    items.emplace_back(j);
  }
  const std::string header = "(6X,1X,11X,\"r\",11X," + std::to_string(n) +
                             "(1X,8X,\"nonIdeal\",7X,1X,6X,\"c(\",I0,\"), mol/L\",6X,1X,1X,\"IdlExp=a(\",I0,"
                             "\")*r**2+b(\",I0,\")\",1X))";
  Append(block, brunvel::FortranWriteItems(header, items));
  for (int32_t k = 0; k < count; ++k) {
    const int32_t i = points[static_cast<size_t>(k)];
    const double r = RADIUSGRID(i, iRun);
    items.clear();
    items.emplace_back(i);
    items.emplace_back(r);
    for (int32_t j = 1; j <= n; ++j) {
      items.emplace_back(t.G(i, j));
      items.emplace_back(t.C(i, j));
      items.emplace_back(Exponent(j, iRun, r));
    }
    Append(block, brunvel::FortranWriteItems("(I6,100(1X,ES23.16))", items));
  }
  const std::lock_guard<std::mutex> hold(LockD());
  UNITTABLE::UnitWrite(UNITTABLE::kGeneralLogUnit, block);
}

}  // namespace EQUILIBRIUMRUNSIMULATE
