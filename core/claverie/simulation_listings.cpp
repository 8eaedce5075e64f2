// The concentration listings of the velocity-run simulation.
#include "core/claverie/simulation_listings.h"

#include <omp.h>

#include <algorithm>
#include <mutex>
#include <string>

#include "core/claverie/claverie_state.h"
#include "core/claverie/debug_radii.h"
#include "core/claverie/simulation_locks.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/self_association_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/log_services.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/blank_trim.h"
#include "core/data/text/fortran_format.h"
#include "core/lamm/lamm_matrices.h"

namespace CLAVSIM_SUBS {

namespace {

using brunvel::FortranWrite;

// Formats diagnostic listings of a running simulation as text and hands each one over in a single
// write or trace call. The listings take time and step from the calling thread's own
// ClaverieThreadState, so they must be called on the thread that simulates the run, or the clock
// shown belongs to other work. Concentrations and radii come from the shared records, indexed by
// run. SHOWCONCS picks its rows with ShowConcsPoints and builds its tables with ConcsTable, while
// ISODESMICSHOW takes its rows from the thread's debug radii.
const brunvel::LammContext& Clock() { return brunvel::ClaverieThreadState().ctx; }

// One table of SHOWCONCS: the radius of grid g and the concentrations of the species given.
void ConcsTable(std::string& block, int32_t run, int32_t speciesArgument, int32_t g, int32_t firstSpecies,
                int32_t lastSpecies, const std::vector<int32_t>& points) {
  // The heading widths repeat the row widths below (A23 over ES23.16), so a change to one needs
  // the same change to the other to keep the columns aligned.
  block += FortranWrite("(A2,1X,A3,1X,A4,A23)", "Ru", "Sp", "iR", "r");
  for (int32_t k = firstSpecies; k <= lastSpecies; ++k) block += FortranWrite("(A23)", "Cm");
  for (const int32_t i : points) {
    block += '\n' + FortranWrite("(I2,1X,I3,1X,I4,ES23.16)", run, speciesArgument, i, OBJECTIVE::SIMRADIUS(i, g, run));
    for (int32_t k = firstSpecies; k <= lastSpecies; ++k) block += FortranWrite("(ES23.16)", CLAVERIEINFO::CM(i, k, run));
  }
}

}  // namespace

// Collects both ends of the grid densely and the middle sparsely, in the order added, without
// sorting or removing duplicates. For n = 500, u = 461/11 = 41, which gives 1..20, then 62, 103,
// ..., 431, then 481..500. On small grids the parts overlap: for n = 50, u = 1 and point 31 is
// listed twice. With n below 1 the result is empty.
std::vector<int32_t> ShowConcsPoints(int32_t n) {
  std::vector<int32_t> points;
  const auto add = [&](int32_t i) {
    if (i >= 1 && i <= n) points.push_back(i);
  };
  for (int32_t i = 1; i <= 20; ++i) add(i);
  const int32_t u = (n - 39) / 11;
  for (int32_t k = 1; k <= 10; ++k) add(21 + k * u);
  for (int32_t i = n - 19; i <= n; ++i) add(i);
  return points;
}

void SHOWCONCS(const int32_t& location, const int64_t& callCount, const int32_t& thread, const int32_t& species,
               std::string_view date, std::string_view time, const int32_t& run) {
  const std::string where = location == 2   ? "Before KineticStep"
                            : location == 3 ? "After KineticStep"
                                            : "Loc " + std::to_string(location);
  const brunvel::LammContext& clock = Clock();
  std::string block = FortranWrite("('--- Th',I0,': CallCount=',I0,' iRun=',I0,' iSpecies=',I0,1X,A,1X,A,1X,A,"
                                   "'  Sed time=',F12.4,' sec   dt=',F10.5)",
                                   thread, callCount, run, species, where, date, time, clock.t, clock.dt);
  const std::vector<int32_t> points = ShowConcsPoints(CLAVERIEINFO::NRADII);
  const int32_t nSpecies = COMMON_SPECIES::NSPECIES;
  // With a common grid, one table takes its radii from grid 1 and puts all species side by side.
  if (CLAVERIEINFO::VARIABLEGRID == 0) {
    block += '\n';
    ConcsTable(block, run, species, 1, 1, nSpecies, points);
  } else {
    for (int32_t k = 1; k <= nSpecies; ++k) {
      block += "\nSpecies " + std::to_string(k) + "\n";
      // Here k serves as grid, first species and last species, so each table pairs a species with
      // its own radii. The Sp column still shows the species the caller passed, and the line above
      // the table names k.
      ConcsTable(block, run, species, k, k, k, points);
    }
  }
  // Taken only once the block is complete, so other threads wait for the write and not for the
  // formatting.
  const std::lock_guard hold(SimulationLockC());
  UNITTABLE::UnitWrite(UNITTABLE::DEBUGOUTPUTUNIT(kConcentrationListingOutput), block);
}

void ISODESMICSHOW(const int32_t& thread, const int32_t& run, const int32_t& species, const double* concTotal) {
  const brunvel::LammContext& clock = Clock();
  // Written as a negated comparison so that a time that is not a number also returns here.
  if (!(clock.t >= 3600.0)) return;
  using namespace SELFASSOCINFO;
  std::string block = FortranWrite("('Th',I0,' iRun=',I0,' iSpecies= ',I0,' t=',ES12.4,' dt=',ES12.4)", thread, run,
                                   species, clock.t, clock.dt);
  block += '\n' + FortranWrite("(A5,1X,A7,1X,A23,1X,A23,1X,A3)", "iRad", "r", "concTotal", "Cm", "Max") + " ";
  const auto heads = [&block](const char* name) {
    for (int32_t n = 1; n <= 5; ++n) block += FortranWrite("(1X,A20,'(',I0,')')", name, n);
  };
  heads("concNMer");
  block += FortranWrite("(1X,A23,1X,A23)", "sRadius", "Dradius");
  heads("sNMer");
  heads("DNMer");
  const int32_t n = CLAVERIEINFO::NRADII;
  for (const int32_t m : brunvel::ClaverieThreadState().ctx.debugRadii) {
    // The debug radii are not bound to this grid; a point outside 1..n would read past concTotal
    // and the records.
    if (m < 1 || m > n) continue;
    // Finds the largest n-mer with a concentration other than zero by stepping down from the
    // clamped size limit. With a limit of 10 and zeros from 7 upwards, Max shows 6; if all are
    // zero it shows 0. The clamp keeps the index within kMaxNmers.
    int32_t highest = std::clamp(SIGNMERS(1), 0, brunvel::kMaxNmers);
    while (highest >= 1 && CONCNMER(highest, 1, run) == 0.0) --highest;
    block += '\n' + FortranWrite("(I5,1X,F7.4,1X,ES23.16,1X,ES23.16,1X,I3)", m, OBJECTIVE::SIMRADIUS(m, 1, run),
                                 concTotal[m - 1], CLAVERIEINFO::CM(m, species, run), highest);
    // Five values are printed whatever Max is, because the heading has five columns for each n-mer
    // quantity.
    for (int32_t k = 1; k <= 5; ++k) block += FortranWrite("(1X,ES23.16)", CONCNMER(k, 1, run));
    block += FortranWrite("(2(1X,ES23.16))", CLAVSIM_MATRICESMODULE::SRADIUS(m, run),
                          CLAVSIM_MATRICESMODULE::DRADIUS(m, run));
    for (int32_t k = 1; k <= 5; ++k) block += FortranWrite("(1X,ES23.16)", SNMER(k, 1, run));
    for (int32_t k = 1; k <= 5; ++k) block += FortranWrite("(1X,ES23.16)", DNMER(k, 1, run));
  }
  UNITTABLE::UnitWrite(UNITTABLE::DEBUGOUTPUTUNIT(kIsodesmicListingOutput), block);
}

// Builds one line from the counter, the OpenMP thread number and team size, and the parameters
// whose FIT is not 0. Outside a parallel region the thread part reads 0/1.
void OMPTHREADREPORT(const int32_t& counter, const int32_t& run, const int32_t& species, const int32_t& unit) {
  std::string line = FortranWrite("(I10,1X,'Run ',I0,' Species ',I0,3X,'OMP th',I0,'/',I0)", counter, run, species,
                                  omp_get_thread_num(), omp_get_num_threads());
  const auto& table = COMMON_PARAMETERS::PARAMTABLE;
  // Limits the count to the table's real size, and to 0 before the table is allocated, so the loop
  // never indexes beyond it.
  const int32_t count = table.allocated() ? std::min<int32_t>(COMMON_PARAMETERS::NPARAMTABLE,
                                                              static_cast<int32_t>(table.extent(1)))
                                          : 0;
  for (int32_t i = 1; i <= count; ++i) {
    const PARAMETERDATATYPE& p = table(i);
    if (p.FIT == 0) continue;
    // Each entry is cut at 50 characters. The equals sign with its blank takes 2 and the number
    // 23, so a name of up to 25 characters leaves the value whole.
    line = std::string(brunvel::TrailingBlanksTrimmed(line)) + "  " +
           FortranWrite("(A,' =',ES23.16)", p.BRIEFNAME.trimmed(), p.VALUE).substr(0, 50);
  }
  UNITTABLE::UnitWrite(unit, "\n" + line);
}

// Prints the caller's values above the thread's own, in equal widths, so that a difference between
// the two clocks shows up digit by digit.
void SHOWTHREADPRIVATEVARS(const int32_t& from, const int32_t& thread, const int32_t& run, const double& t,
                           const double& dt) {
  const brunvel::LammContext& clock = Clock();
  brunvel::CoreTrace("\n" +
                     FortranWrite("('Th',I0,' iRun=',I0,' from ',I0,15X,'t',23X,'dt')", thread, run, from) + "\n" +
                     FortranWrite("(5X,'In t, dt',3X,2ES23.16)", t, dt) + "\n" +
                     FortranWrite("(5X,'Clav',7X,2ES23.16)", clock.t, clock.dt));
}

}  // namespace CLAVSIM_SUBS
