// Debug output 23 of the equilibrium run simulator; the header is one block
// under its lock, each row one record, so rows of parallel runs interleave
// only between points.
#include "core/equilibrium/eq_run_signal_listing.h"

#include <mutex>
#include <string>
#include <vector>

#include "core/chemistry/boltzmann_residuals.h"
#include "core/chemistry/equilibrium_slot.h"
#include "core/data/records/equilibrium_run_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"

namespace EQUILIBRIUMRUNSIMULATE {

namespace {

using brunvel::FortranItem;
using NEWTONFUNCTION::BoltzmannExponent;
using NEWTONFUNCTION::HALFSIGMA;
using NEWTONFUNCTION::LNBOLTZREF;

// Writes a table of the start values with the column headings, then one record for each radial
// point it is called with. EqRunSignalHeaderWrite belongs before the first EqRunSignalRowWrite,
// since the rows carry no headings. Both take the species data from EqRunTables and the shared run
// tables and send finished text to the unit assigned to this debug output. The signal and
// contributions in EqRunTables have no radial index, so they must be filled for a point before its
// row is written.
constexpr int32_t kSignalOutput = 23;

std::mutex& LockE() {
  static std::mutex lock;
  return lock;
}

int32_t Unit() { return UNITTABLE::DEBUGOUTPUTUNIT(kSignalOutput); }

}  // namespace

// Expects the set-up of the run to be complete: coefficients, loads, targets and factors are read
// from the tables as they stand. The last two exponent columns are taken at the base and then at
// the meniscus.
void EqRunSignalHeaderWrite(int32_t iRun, const double* S2D, double omSq, double rM, double rB,
                            const EqRunTables& t) {
  const int32_t n = t.nSpecies;
  std::string block = brunvel::FortranWrite("(/A,I0,A,I0,A,ES23.16,A,ES23.16,A,ES23.16)", "EqRunSim: iRun = ", iRun,
                                            " nSpecies = ", n, " omSq =", omSq, " rMeniscus =", rM, " rBase =", rB);
  block += '\n';
  block += brunvel::FortranWrite("(A2,A19,7A24)", "i", "s2D", "a", "b", "concLoad", "x0", "expArg1", "expArg2",
                                 "dxdc");
  for (int32_t j = 1; j <= n; ++j) {
    block += '\n';
    block += brunvel::FortranWrite("(I0,8ES24.16)", j, S2D[j - 1], HALFSIGMA(j, iRun), LNBOLTZREF(j, iRun),
                                   t.load[static_cast<size_t>(j - 1)], EQUILIBRIUMSOLVERS::EQTARGET(j, iRun),
                                   BoltzmannExponent(j, iRun, rB), BoltzmannExponent(j, iRun, rM),
                                   EQUILIBRIUMSOLVERS::EQFACTOR(j, iRun));
  }
  // The three texts feed the A fields at the start of the format; after them each species number
  // is needed five times, once for every heading in its group. Two species give 3 + 10 = 13 items.
  std::vector<FortranItem> items = {"iRadius", "radius", "signal"};
  for (int32_t j = 1; j <= n; ++j) {
    for (int32_t k = 0; k < 5; ++k) items.emplace_back(j);
  }
  block += '\n';
  block += brunvel::FortranWriteItems("(A5,1X,A23,1X,A23,2X," + std::to_string(n) +
                                          "(7X,\"c(\",I0,\"),_mol/L\",6X,7X,\"M(\",I0,\"),_g/mol\",6X,8X,\"c(\",I0,"
                                          "\"),_g/L\",7X,7X,\"e(\",I0,\"),_L/g\",8X,10X,\"z(\",I0,\")\",10X))",
                                      items);
  // Taken after the formatting, so another run waits only while the block is being written.
  const std::lock_guard<std::mutex> hold(LockE());
  UNITTABLE::UnitWrite(Unit(), block);
}

void EqRunSignalRowWrite(int32_t iRun, int32_t i, const EqRunTables& t) {
  const int32_t n = t.nSpecies;
  const double r = RADIUSGRID(i, iRun);
  // Species vary fastest in these flat arrays: with 3 species, species 1 at wavelength 2 is at
  // index 1 · 3 + 0 = 3.
  auto extinction = [&](int32_t j, int32_t w) { return t.extCoeff[static_cast<size_t>(w - 1) * n + (j - 1)]; };
  auto contribution = [&](int32_t j, int32_t w) {
    return t.contribution[static_cast<size_t>(w - 1) * n + (j - 1)];
  };
  // Only the first wavelength's signal is listed, even when there are several.
  std::vector<FortranItem> items = {i, r, t.signal[0]};
  if (t.nWl == 1) {
    for (int32_t j = 1; j <= n; ++j) {
      const double M = COMMON_SPECIES::MOLARMASS(j), c = t.C(i, j);
      // The order follows the header group: c, M, c·M, extinction and contribution. For example, c
      // = 1e-5 and M = 50000 give 0.5 g/L.
      items.insert(items.end(), {c, M, c * M, extinction(j, 1), contribution(j, 1)});
    }
    UNITTABLE::UnitWrite(Unit(), brunvel::FortranWriteItems(
                                     "(I5,1X,ES23.16,1X,ES23.16,999(2X,ES23.16,1X,ES23.16,ES23.16,1X,ES23.16))", items));
    return;
  }
  // With several wavelengths a point takes one line plus two per species: the first holds c, M and
  // wavelength 1, the second the remaining wavelengths. Two species make five lines.
  std::string record = brunvel::FortranWriteItems("(I5,1X,ES23.16,1X,ES23.16)", items);
  for (int32_t j = 1; j <= n; ++j) {
    const double c = t.C(i, j);
    record += '\n';
    record += brunvel::FortranWrite("(ES23.16,1X,ES23.16,2X,I4,ES23.16,1X,ES23.16)", c, COMMON_SPECIES::MOLARMASS(j),
                                    1, extinction(j, 1), contribution(j, 1));
    items.clear();
    // Starts at 2 because wavelength 1 is already on the line above.
    for (int32_t w = 2; w <= t.nWl; ++w) items.insert(items.end(), {w, extinction(j, w), contribution(j, w)});
    record += '\n';
    record += brunvel::FortranWriteItems("(T47,999(2X,I4,1X,ES23.16,1X,ES23.16))", items);
  }
  // The lines of a point go out in one write, so another run's row cannot be placed between them
  // by a separate call.
  UNITTABLE::UnitWrite(Unit(), record);
}

}  // namespace EQUILIBRIUMRUNSIMULATE
