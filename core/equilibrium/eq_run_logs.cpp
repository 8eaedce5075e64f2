// The start table and profile listing of the equilibrium run simulator in the
// general log; each block goes out as one write inside its own lock, so the
// blocks of runs simulated at once never mix.
#include "core/equilibrium/eq_run_logs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "core/chemistry/boltzmann_residuals.h"
#include "core/chemistry/equilibrium_slot.h"
#include "core/claverie/simulation_locks.h"
#include "core/data/records/equilibrium_run_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_setup_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"
#include "core/equilibrium/eq_run_xml.h"

namespace EQUILIBRIUMRUNSIMULATE {

namespace {

using brunvel::FortranItem;
using EQUILIBRIUMSOLVERS::EQCONCOUT;
using NEWTONFUNCTION::HALFSIGMA;
using NEWTONFUNCTION::LNBOLTZREF;

// Turns the run's shared tables and its EqRunTables into log text at three stages: the set-up, the
// passes, and the finished profile. The start table, the profile and the non-finite report format
// their text first and take a lock only to write, so parallel runs wait on each other just for the
// output. The species lines and the meniscus line take no lock here. Exponent supplies the ideal
// Boltzmann exponent throughout, so HALFSIGMA and LNBOLTZREF must be set for the run before these
// routines are called.
std::mutex& LockC() {
  static std::mutex lock;
  return lock;
}

// Separate from LockC, so a long profile listing does not hold up the report of a non-finite
// value.
std::mutex& LockD() {
  static std::mutex lock;
  return lock;
}

// With a = 0.5 and b = −18 the exponent is 0 at r = 6 and 24.5 − 18 = 6.5 at r = 7, so the ideal
// concentration there is exp(6.5) times the one at r = 6.
double Exponent(int32_t j, int32_t iRun, double r) { return HALFSIGMA(j, iRun) * r * r + LNBOLTZREF(j, iRun); }

// The exponent at the meniscus that rounding left non-zero, with its parts.
std::string MeniscusExponentLine(const char* label, int32_t iRun, int32_t j, double rM) {
  // The a*rM**2 term is multiplied in the same grouping as in Exponent, (a·r)·r, so that it shows
  // the rounding that led to the leftover. Multiplying a by the printed rM**2 can differ in the
  // last digits.
  return brunvel::FortranWrite("(A,I0,A,I0,A,ES23.16,A,ES23.16,A,ES23.16,A,ES23.16,A,ES23.16,A,ES23.16)", label,
                               iRun, " iSpecies=", j, " expArg2 = ", Exponent(j, iRun, rM), " a = ",
                               HALFSIGMA(j, iRun), " rM = ", rM, " rM**2 = ", rM * rM, " a*rM**2 = ",
                               rM * (rM * HALFSIGMA(j, iRun)), " b = ", LNBOLTZREF(j, iRun));
}

void Append(std::string& block, const std::string& record) {
  if (!block.empty()) block += '\n';
  block += record;
}

}  // namespace

// Sends several separate records rather than one block. EQTARGET and the exponent's coefficients
// for species j must already be stored, since they are read from the run's tables and not passed
// in.
void EqRunSpeciesLinesWrite(int32_t iRun, int32_t j, double sigma, double rM, double rB, double cLoad,
                            double cIdeal) {
  const int32_t unit = UNITTABLE::kGeneralLogUnit;
  UNITTABLE::UnitWriteFormatted(unit, "(A,I0,A,I0,A,ES23.16,A)", "$x0$ iRun=", iRun, " iSpecies=", j, " x0 = ",
                                EQUILIBRIUMSOLVERS::EQTARGET(j, iRun), " mol/cm^3 * cm^2 = mol/cm");
  if (COMMON_SPECIES::LNGAMMALIMITON == 0) {
    UNITTABLE::UnitWriteFormatted(unit, "(A,I0,A,I0,A)", "$DLimit$ iRun=", iRun, " iSpecies=", j,
                                  " DLimit not being used");
  } else {
    UNITTABLE::UnitWriteFormatted(unit, "(A,I0,A,I0,A,ES23.16)", "$DLimit$ iRun=", iRun, " iSpecies=", j,
                                  " DLimit = ", COMMON_SPECIES::LNGAMMALIMIT(j));
  }
  // Half the difference of the squared radii: rM = 6 and rB = 7 give (49 − 36) / 2 = 6.5.
  // Multiplied by sigma it is the exponent gained from meniscus to base, about a 665-fold rise for
  // sigma = 1.
  const double xiB = (rB * rB - rM * rM) / 2.0;
  // The slashes in the format split this single call into three lines, the second and third headed
  // "$cM cont". A molar value times the molar mass gives g/L, as in 1e-5 · 50000 = 0.5.
  UNITTABLE::UnitWriteFormatted(
      unit,
      "(A,I0,A,I0,A,ES23.16,A,ES23.16,A,ES23.16,A,ES23.16/A,ES23.16,A,ES23.16,A,ES23.16,A,ES23.16/"
      "A,ES23.16,A,ES23.16,A,ES23.16,A)",
      "$cM$ iRun=", iRun, " iSpecies=", j, " sigma = ", sigma, " xiB = ", xiB, " sigma_xiB = ", sigma * xiB,
      " EXP(sigma_xiB) = ", std::exp(sigma * xiB), "$cM cont rM = ", rM, " rM**2 = ", rM * rM, " rB = ", rB,
      " rB**2 = ", rB * rB, "$cM cont cLoad = ", cLoad, " cMen = ", cIdeal, " mol/L = ",
      cIdeal * COMMON_SPECIES::MOLARMASS(j), " g/L");
  const double atMeniscus = Exponent(j, iRun, rM);
  // The comparison with zero is exact on purpose: even a residue in the last digit is reported.
  // "loc 1" tells this line from the "loc 2" one of the start table.
  if (atMeniscus != 0.0) UNITTABLE::UnitWrite(unit, MeniscusExponentLine("loc 1 expArg2<>0: iRun=", iRun, j, rM));
}

// Reads EQCONCOUT as it stands at the moment of the call, so the label is what tells the reader
// which stage the meniscus value belongs to.
void EqRunMeniscusLineWrite(int32_t iRun, const char* label, const EqRunTables& t) {
  const double M = COMMON_SPECIES::MOLARMASS(1);
  UNITTABLE::UnitWriteFormatted(UNITTABLE::kGeneralLogUnit,
                                "(A,ES23.16,A,ES23.16,A,ES23.16,A,4X,A,ES23.16,A,ES23.16,A)", label, M,
                                " concLoad = ", t.load[0], " mol/L =", M * t.load[0], " g/L", "cMen =",
                                EQCONCOUT(1, iRun), " mol/L =", M * EQCONCOUT(1, iRun), " g/L");
}

// The last value printed, the ideal exponent less t.G, is the full argument of the exponential,
// which shows whether an overflow or a NaN in one of its parts spoiled the concentration.
void EqRunFirstNonFiniteWrite(int32_t iRun, int32_t i, int32_t j, EqRunTables& t) {
  const double r = RADIUSGRID(i, iRun);
  const std::string line = brunvel::FortranWrite(
      "(A,I0,A,I0,A,ES23.16,A,ES23.16,A,ES23.16,A,ES23.16,A,ES23.16,A,ES23.16,A,ES23.16,A,ES23.16)",
      "First NaN: iRadius = ", i, "  iSpecies = ", j, " BM1Molar = ", NEWTONFUNCTION::BMTERM(j),
      " CM1Molar = ", NEWTONFUNCTION::CMTERM(j), " nonIdeal = ", t.G(i, j), " conc = ", EQCONCOUT(j, iRun),
      " a = ", HALFSIGMA(j, iRun), " b = ", LNBOLTZREF(j, iRun), " r = ", r, " exp arg = ",
      Exponent(j, iRun, r) - t.G(i, j));
  // Held across both writes, so the text line and the XML element of one event stay paired.
  // std::mutex is not recursive, so nothing called under it may come back into this routine.
  const std::lock_guard<std::mutex> hold(LockC());
  if (FITINFO::GNLOG != 0) UNITTABLE::UnitWrite(UNITTABLE::kGeneralLogUnit, line);
  if (FITINFO::XMLLOG != 0) EqRunXmlNonFiniteWrite(iRun, i, j, t);
}

// S2D is a plain zero-based array with at least nSpecies entries, while the tables indexed by j
// count from 1.
void EqRunStartTableWrite(int32_t iRun, const double* S2D, double omSq, double rM, double rB, const EqRunTables& t) {
  std::string block = brunvel::FortranWrite("(A,I0,A,I0,A,ES23.16,A,ES23.16,A,ES23.16)", "EqRunSim: iRun = ", iRun,
                                            " nSpecies = ", t.nSpecies, " omSq =", omSq, " rMeniscus =", rM,
                                            " rBase =", rB);
  Append(block, brunvel::FortranWrite("(A2,A19,7A24)", "i", "s2D", "a", "b", "concLoad", "x0", "expArg1", "expArg2",
                                      "dxdc"));
  for (int32_t j = 1; j <= t.nSpecies; ++j) {
    // Serves twice: as the expArg2 column and as the test for the extra line. expArg1 is the same
    // exponent at the base.
    const double atMeniscus = Exponent(j, iRun, rM);
    Append(block, brunvel::FortranWrite("(I0,8ES24.16)", j, S2D[j - 1], HALFSIGMA(j, iRun), LNBOLTZREF(j, iRun),
                                        t.load[static_cast<size_t>(j - 1)], EQUILIBRIUMSOLVERS::EQTARGET(j, iRun),
                                        Exponent(j, iRun, rB), atMeniscus, EQUILIBRIUMSOLVERS::EQFACTOR(j, iRun)));
    if (atMeniscus != 0.0) Append(block, MeniscusExponentLine("loc 2 expArg2<>0: iRun=", iRun, j, rM));
  }
  // This lock comes from CLAVSIM_SUBS and is shared with whatever else uses it there, so it is
  // taken only once the whole table has been formatted.
  const std::lock_guard<std::mutex> hold(CLAVSIM_SUBS::SimulationLockA());
  UNITTABLE::UnitWrite(UNITTABLE::kGeneralLogUnit, block);
}

void EqRunProfileWrite(int32_t iRun, int32_t passes, EqRunTables& t) {
  const int32_t n = t.nSpecies;

  // One list is reused for all records and must be emptied before each, or values of the previous
  // record would shift the columns.
  std::vector<FortranItem> items;
  for (int32_t j = 1; j <= n; ++j) items.emplace_back(j);
  std::string block = brunvel::FortranWriteItems("(\"Species:                      \",99I23)", items);
  items.clear();
  for (int32_t j = 1; j <= n; ++j) items.emplace_back(EQCONCOUT(j, iRun));
  Append(block, brunvel::FortranWriteItems("(\"Meniscus concs, mol/L:        \",99ES23.16)", items));
  items.clear();
  for (int32_t j = 1; j <= n; ++j) items.emplace_back(EQUILIBRIUMRUNSIMULATE::GAMMAREF(j, iRun));
  Append(block, brunvel::FortranWriteItems("(\"Meniscus non-ideal (upsilon): \",99ES23.16)", items));
  items.clear();
  // The header group of a species holds three integer fields, one in the concentration heading and
  // two in the exponent heading. Two species therefore need 1, 1, 1, 2, 2, 2.
  for (int32_t j = 1; j <= n; ++j) {
    items.emplace_back(j);
    items.emplace_back(j);
    items.emplace_back(j);
  }
  // A repeat count in a Fortran format is part of its text, so the number of species is spliced
  // into the string.
  const std::string header = "(6X,1X,11X,\"r\",11X," + std::to_string(n) +
                             "(1X,8X,\"nonIdeal\",7X,1X,6X,\"c(\",I0,\"), mol/L\",6X,1X,1X,\"IdlExp=a(\",I0,"
                             "\")*r**2+b(\",I0,\")\",1X))";
  Append(block, brunvel::FortranWriteItems(header, items));
  for (int32_t k = 0; k < t.debugCount; ++k) {
    // The list itself is read from index 0, but its entries are 1-based grid indices that go
    // straight into RADIUSGRID, t.G and t.C.
    const int32_t i = t.debugPoints[static_cast<size_t>(k)];
    const double r = RADIUSGRID(i, iRun);
    items.clear();
    items.emplace_back(i);
    items.emplace_back(r);
    // The order non-ideality, concentration, exponent has to match the header group built above.
    for (int32_t j = 1; j <= n; ++j) {
      items.emplace_back(t.G(i, j));
      items.emplace_back(t.C(i, j));
      items.emplace_back(Exponent(j, iRun, r));
    }
    Append(block, brunvel::FortranWriteItems("(I6,100(1X,ES23.16))", items));
  }
  // Covers the XML element as well, so both logs receive the profiles of parallel runs in the same
  // order.
  const std::lock_guard<std::mutex> hold(LockD());
  UNITTABLE::UnitWrite(UNITTABLE::kGeneralLogUnit, block);
  if (FITINFO::XMLLOG != 0) EqRunXmlProfileWrite(iRun, passes, t);
}

}  // namespace EQUILIBRIUMRUNSIMULATE
