// Debug output 23 of the velocity-run simulation; it only reads the run's
// records, so the simulation's results do not depend on it.
#include "core/claverie/clavsim_signal_listing.h"

#include <array>
#include <mutex>
#include <string>
#include <vector>

#include "core/claverie/debug_radii.h"
#include "core/claverie/simulation_locks.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/records/species_records.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"

namespace CLAVSIM_SUBS {

namespace {

using brunvel::FortranItem;

// Writes the signal listing in two blocks, a header at the run's start and rows at its end, both
// to the unit of this debug output. Each block is first put together as one string from the shared
// records and only then written under a lock, so lines of runs on other threads do not fall
// between its own. The rows take concentrations from CM, which has no scan index, so they fit the
// scan asked for only while CM still holds it.
constexpr int32_t kSignalOutput = 23;

int32_t Unit() { return UNITTABLE::DEBUGOUTPUTUNIT(kSignalOutput); }

// Compares the extents with the largest subscripts the rows use, SIM(i, 1, scan, run) and
// EXTCOEFF(s, 1, run). The allocation tests come before the extents are asked for, and a run
// without scans fails at once.
bool SignalRoom(int32_t run, int32_t scan) {
  const auto& sim = SCANDATA::SIM;
  const auto& ext = COMMON_SPECIES::EXTCOEFF;
  return scan >= 1 && sim.allocated() && ext.allocated() && CLAVERIEINFO::NRADII <= sim.extent(1) &&
         scan <= sim.extent(3) && run <= sim.extent(4) && COMMON_SPECIES::NSPECIES <= ext.extent(1) &&
         run <= ext.extent(3);
}

}  // namespace

// Needs the grid and the start concentrations in place, since it reads the first and last radius
// and CM at point 1.
void ClavSimSignalHeaderWrite(int32_t run) {
  const int32_t n = CLAVERIEINFO::NRADII;
  const int32_t nSpecies = COMMON_SPECIES::NSPECIES;
  std::string block = brunvel::FortranWrite("(A,I0,A,I0,A,ES23.16,A,ES23.16,A,ES23.16)", "ClavSim: iRun = ", run,
                                            " nSpecies = ", nSpecies, " omSq  = ", RUNINFO::OMEGASQ(run),
                                            " rMeniscus  = ", OBJECTIVE::SIMRADIUS(1, 1, run), " rBase  = ",
                                            OBJECTIVE::SIMRADIUS(n, 1, run));
  block += '\n' + brunvel::FortranWrite("(A5,4A24)", "i", "sed0", "diff0", "concLoad", "x0");
  for (int32_t s = 1; s <= nSpecies; ++s) {
    block += '\n' + brunvel::FortranWrite("(I5,3ES24.16)", s, COMMON_SPECIES::SED0(s), COMMON_SPECIES::DIFF0(s, run),
                                          CLAVERIEINFO::CM(1, s, run));
  }
  std::vector<FortranItem> heads = {"iRad", "radius", "signal"};
  std::vector<std::string> texts;
  // Three heads per species, in the order the rows append their values: two species give 3 + 6 = 9
  // columns.
  for (int32_t s = 1; s <= nSpecies; ++s) {
    const std::string k = std::to_string(s);
    texts.insert(texts.end(), {"c(" + k + "),_g/L", "e(" + k + "),_L/g", "z(" + k + ")"});
  }
  for (const std::string& t : texts) heads.emplace_back(t);
  // The starred group repeats for as many items as remain, so one format serves any number of
  // species.
  block += '\n' + brunvel::FortranWriteItems("(A5,1X,A23,1X,A23,*(1X,A23))", heads);
  const std::lock_guard<std::mutex> hold(SimulationLockA());
  UNITTABLE::UnitWrite(Unit(), block);
}

void ClavSimSignalRowsWrite(int32_t run, int32_t nScans) {
  if (!SignalRoom(run, nScans)) return;
  const int32_t nSpecies = COMMON_SPECIES::NSPECIES;
  std::array<int32_t, 20> points{};
  // The loop goes by the count returned, not by the array's size of 20.
  const int32_t count = INDEXRANGESFILL(1, CLAVERIEINFO::NRADII, 20, 3, points);
  std::string block;
  std::vector<FortranItem> items;
  for (int32_t k = 0; k < count; ++k) {
    const int32_t i = points[static_cast<size_t>(k)];
    items = {i, OBJECTIVE::SIMRADIUS(i, 1, run), SCANDATA::SIM(i, 1, nScans, run)};
    for (int32_t s = 1; s <= nSpecies; ++s) {
      // The species' share is the plain product: a concentration of 0.5 with an extinction of 1.2
      // gives 0.6.
      const double c = CLAVERIEINFO::CM(i, s, run), e = COMMON_SPECIES::EXTCOEFF(s, 1, run);
      items.insert(items.end(), {c, e, c * e});
    }
    if (!block.empty()) block += '\n';
    block += brunvel::FortranWriteItems("(I5,1X,ES23.16,1X,ES23.16,*(1X,ES23.16))", items);
  }
  // Taken only once the text is complete, so other threads do not wait while it is formatted.
  const std::lock_guard<std::mutex> hold(SimulationLockB());
  UNITTABLE::UnitWrite(Unit(), block);
}

}  // namespace CLAVSIM_SUBS
