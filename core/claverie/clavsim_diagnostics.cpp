// The diagnostics of the velocity-run simulation. Each listing is built whole
// and written to its unit in one write, so the lines of one block stay
// together; the blocks that must not interleave with other runs' blocks take
// their named lock.
#include "core/claverie/clavsim_diagnostics.h"

#include <omp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "core/claverie/claverie_state.h"
#include "core/claverie/clavsim_serial.h"
#include "core/claverie/clavsim_subs.h"
#include "core/claverie/debug_radii.h"
#include "core/claverie/neg_check_write.h"
#include "core/claverie/simulation_listings.h"
#include "core/claverie/simulation_locks.h"
#include "core/claverie/writers/simulated_output_files.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/records/species_records.h"
#include "core/data/services/unit_table.h"
#include "core/data/services/whole_file_writer.h"
#include "core/data/text/blank_trim.h"
#include "core/data/text/fortran_format.h"
#include "core/data/text/number_to_text.h"
#include "core/output/output_names.h"

namespace CLAVSIM_SUBS {

namespace {

using brunvel::ClaverieState;
using brunvel::FortranWrite;

// One per-point file of debug output 5: its path and every record so far.
struct PointFile {
  // Fixed when the run starts; it names the run, the species and the grid point, so files of
  // different runs stay apart.
  std::string path;
  int32_t point = 0;
  int32_t species = 0;
  // Grows by one line for each finished step and is not emptied by a write, because every write
  // replaces the file with the full text.
  std::string text;
};

// What the diagnostics of the calling thread's run keep between moments.
struct Diagnostics {
  // Filled at two moments: the concentrations at the start of a step, the matrices and vectors as
  // each species is solved. The negative check reads both parts.
  NegCheckSnapshot step;
  std::vector<PointFile> pointFiles;
};

// A thread's, kept across jobs by the thread team: each run's start empties
// its point files, and a step's snapshot is taken before it is read.
thread_local Diagnostics tDiagnostics;

// Callers test this before building a block, so a switched-off output costs no formatting.
bool On(int32_t n) { return CLAVERIEINFO::DEBUGOUTPUTENABLED(n) != 0; }

void Write(int32_t n, const std::string& block) { UNITTABLE::UnitWrite(UNITTABLE::DEBUGOUTPUTUNIT(n), block); }

std::string DateTime() {
  std::string date, time;
  DATETIMETEXT(date, time);
  return date + " " + time;
}

int32_t Run(const ClaverieState& st) { return st.ctx.run; }
// The radii of species index 1 are used here for every species; the matrix listings take theirs
// from the Lamm context instead.
double Radius(int32_t i, int32_t run) { return OBJECTIVE::SIMRADIUS(i, 1, run); }
double Conc(int32_t i, int32_t k, int32_t run) { return CLAVERIEINFO::CM(i, k, run); }

// The total mass of the run's own profiles.
double RunMass(int32_t run) {
  // The two pointers start differently: the profiles at row 0, one ahead of the first grid point,
  // and the radii at point 1.
  return TOTALMASS(CLAVERIEINFO::NRADII, COMMON_SPECIES::NSPECIES, &CLAVERIEINFO::CM(0, 1, run),
                   &OBJECTIVE::SIMRADIUS(1, 1, run));
}

// Output 5's per-point files: the last three grid points of every species.
void PointFilesOpen(const ClaverieState& st) {
  Diagnostics& d = tDiagnostics;
  // Clearing comes before the early return, so without an output folder the list is empty and the
  // later steps and writes simply have nothing to do.
  d.pointFiles.clear();
  const std::string base = OUTPUTNAMES::OUTPUTBASE.trimmed();
  if (base.empty()) return;  // no control file: no folder to write into
  const std::filesystem::path folder = std::filesystem::path(base).parent_path();
  const int32_t n = CLAVERIEINFO::NRADII;
  for (int32_t p = 1; p <= 3; ++p) {
    // For 500 grid points this gives 498, 499 and 500; a grid with fewer than three points yields
    // numbers below 1, which are skipped.
    const int32_t point = n - 3 + p;
    if (point < 1) continue;
    for (int32_t s = 1; s <= COMMON_SPECIES::NSPECIES; ++s) {
      char index[32];
      // The point number is padded to five digits, as in _pt00498.txt, so the names sort in grid
      // order.
      std::snprintf(index, sizeof index, "_pt%05d.txt", static_cast<int>(point));
      const std::string name = "ClavSim_run" + std::to_string(Run(st)) + "_" +
                               brunvel::SimFileNamePart(COMMON_SPECIES::SPECIESNAME(s).trimmed()) + index;
      d.pointFiles.push_back({(folder / name).string(), point, s, {}});
    }
  }
}

void PointFilesWrite() {
  // The path and text come from the calling thread's own record, so this must run on the thread
  // that simulates the run.
  for (const PointFile& f : tDiagnostics.pointFiles) brunvel::WriteFileWhole(f.path, f.text);
}

// The run's concentrations at the debug radii under a header of species names.
std::string SampledConcentrations(int32_t run) {
  std::string block = FortranWrite("(A12)", "Radius");
  for (int32_t s = 1; s <= COMMON_SPECIES::NSPECIES; ++s) {
    block += FortranWrite("(1X,A23)", COMMON_SPECIES::SPECIESNAME(s).trimmed());
  }
  // The list of radii comes from the calling thread's state and not from an argument, so the run
  // passed in has to be the one this thread is simulating.
  for (const int32_t i : brunvel::ClaverieThreadState().ctx.debugRadii) {
    block += '\n' + FortranWrite("(F12.6)", Radius(i, run));
    for (int32_t s = 1; s <= COMMON_SPECIES::NSPECIES; ++s) block += FortranWrite("(1X,ES23.16)", Conc(i, s, run));
  }
  return block;
}

// The location number tells the listings apart: 1 after a species' step, 2 before the kinetic step
// and 3 after it. Species 0 is passed where the moment concerns no single species.
void ShowConcs(const ClaverieState& st, int32_t location, int32_t species) {
  std::string date, time;
  DATETIMETEXT(date, time);
  SHOWCONCS(location, CLAVSIMCALLS.load(std::memory_order_relaxed), omp_get_thread_num(), species, date, time, Run(st));
}

// The species' step for output 2: its bands, right-hand side and elimination.
void StepArraysKeep(const ClaverieState& st, int32_t species) {
  NegCheckSnapshot& snap = tDiagnostics.step;
  const int32_t n = CLAVERIEINFO::NRADII;
  const size_t nn = static_cast<size_t>(n);
  snap.cp.resize(nn);
  // The bands and cp have room for one species and are overwritten by each call, so after a full
  // step they belong to the species solved last.
  for (auto* b : {&snap.B, &snap.A1, &snap.A2, &snap.G}) b->resize(nn);
  const size_t nSpecies = static_cast<size_t>(std::max(COMMON_SPECIES::NSPECIES, 1));
  // These three have a section per species. Resizing to an unchanged size keeps the sections
  // already filled, which lets successive calls collect the whole step.
  for (auto* v : {&snap.Z, &snap.Y, &snap.Xt}) v->resize(nn * nSpecies, 0.0);
  for (int32_t i = 1; i <= n; ++i) {
    const size_t u = static_cast<size_t>(i - 1);
    snap.cp[u] = st.CP(i);
    for (int32_t c = 1; c <= 3; ++c) {
      const size_t v = static_cast<size_t>(c - 1);
      snap.B[u][v] = st.BREV(i, c);
      snap.A1[u][v] = st.A1REV(i, c);
      snap.A2[u][v] = st.A2REV(i, c);
      snap.G[u][v] = st.GREV(i, c);
    }
    // Sections follow one another by species: with 500 points, point 1 of species 2 lies at index
    // 500.
    const size_t at = static_cast<size_t>(species - 1) * nn + u;
    snap.Z[at] = st.Z(i);
    snap.Y[at] = st.Y(i);
    snap.Xt[at] = st.XT(i);
  }
}

// The negative check of output 2 over every grid point; the file documents
// the last failing point of the check.
void NegativeCheck(const ClaverieState& st, int32_t stage) {
  const int32_t n = CLAVERIEINFO::NRADII;
  const int32_t nSpecies = COMMON_SPECIES::NSPECIES;
  const int32_t run = Run(st);
  std::vector<double> conc(static_cast<size_t>(nSpecies));
  int32_t lastBad = 0;
  double lastTolerance = 0.0;
  for (int32_t i = 1; i <= n; ++i) {
    double total = 0.0;
    for (int32_t k = 1; k <= nSpecies; ++k) {
      conc[static_cast<size_t>(k - 1)] = Conc(i, k, run);
      total += Conc(i, k, run);
    }
    // The tolerance is one percent of the point's summed concentration, with negative values
    // counted in the sum: 2.0 and -0.5 give 1.5 and a tolerance of 0.015.
    const double tolerance = 0.01 * total;
    if (NegCheckErrors(conc.data(), nSpecies, tolerance) != 0) {
      // The scan goes on after a failure, so a later failing point replaces an earlier one and its
      // tolerance.
      lastBad = i;
      lastTolerance = tolerance;
    }
  }
  if (lastBad == 0) return;
  // The buffer now holds the last grid point examined, so the failing point's concentrations are
  // fetched again before they are written.
  for (int32_t k = 1; k <= nSpecies; ++k) conc[static_cast<size_t>(k - 1)] = Conc(lastBad, k, run);
  NEGCHECKWRITE(conc.data(), nSpecies, n, lastBad, st.ctx.t, stage, lastTolerance, tDiagnostics.step);
}

// Output 12: the step's system of one species, row by row, with totals.
std::string MatrixDump(const ClaverieState& st, int32_t species, int32_t parallel) {
  // Must run while the state still holds this species' system, since the next species reuses the
  // same band and vectors.
  const int32_t run = Run(st);
  const int32_t n = CLAVERIEINFO::NRADII;
  const double t = st.ctx.t, dt = st.ctx.dt;
  std::string block = "*DIVIDER*\n" + FortranWrite("(I10,1X,'Run ',I0,' Time ',ES23.16,' Species ',I0)",
                                                    st.ctx.gcalcCount, run, t, species) + " ";
  block += parallel != 0 ? FortranWrite("('PARALLEL with ',I0,' threads')", omp_get_max_threads())
                         : FortranWrite("('OMP th',I0,'/',I0)", omp_get_thread_num(), omp_get_num_threads());
  block += '\n' + FortranWrite("('dt adjustment in ClavSim: Fractional conc chg = ',ES14.6,'  Fraction of total to "
                               "ignore = ',ES14.6,'  Initial dt adj = ',ES14.6,'  Subsequent dt adj = ',ES14.6,"
                               "'  Max halvings = ',I0)",
                               CLAVERIEINFO::CONCCHANGE, CLAVERIEINFO::CONCFRACLIMIT, CLAVERIEINFO::DTCHANGE0,
                               CLAVERIEINFO::DTCHANGE1, CLAVERIEINFO::NTIMESTEPTRIES);
  block += '\n' + FortranWrite("('Time before  = ',ES23.16,'  dt = ',ES23.16,'  Time after  = ',ES23.16,' with ',I0,"
                               "' points')",
                               t, dt, t + dt, n);
  block += '\n' + FortranWrite("(A12,A3,A3,A6,A9,9A23)", "t", "run", "sp", "i", "r", "Grev(1, i)", "Grev(2, i)",
                               "Grev(3, i)", "Z(1)", "B(1, i)", "B(2, i)", "B(3, i)", "Cp(i)", "cTotSoFar");
  std::array<double, 9> totals{};
  double soFar = 0.0;
  for (int32_t i = 1; i <= n; ++i) {
    // Running sum of the solution from the first grid point up to this row, printed as the last
    // column.
    soFar += st.CP(i);
    const std::array<double, 9> v = {st.GREV(i, 1), st.GREV(i, 2), st.GREV(i, 3), st.Z(i),    st.BREV(i, 1),
                                     st.BREV(i, 2), st.BREV(i, 3), st.CP(i),      soFar};
    // Only the first eight columns are added up. The ninth is already cumulative, so its total is
    // the value of the last row; adding it again would count early points many times.
    for (size_t c = 0; c < 8; ++c) totals[c] += v[c];
    totals[8] = soFar;
    block += '\n' + FortranWrite("(F12.4,I3,I3,I6,F9.6,9ES23.12)", t, run, species, i,
                                 st.ctx.radius(i, species), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
  }
  block += "\n*** TOTALS:\n" + FortranWrite("(A33,9ES23.12)", "TOT", totals[0], totals[1], totals[2], totals[3],
                                            totals[4], totals[5], totals[6], totals[7], totals[8]);
  return block;
}

// Output 13: the species' step at the debug radii.
std::string StepTable(const ClaverieState& st, int32_t species) {
  const int32_t run = Run(st);
  std::string date, time;
  DATETIMETEXT(date, time);
  std::string block = FortranWrite("('--- Th',I0,': CC = ',I0,' iSpecies = ',I0,' :: ',A,1X,A,'  Sed time = ',"
                                   "ES23.16,' sec   dt = ',ES23.16)",
                                   0, CLAVSIMCALLS.load(std::memory_order_relaxed), species, date, time, st.ctx.t,
                                   st.ctx.dt);
  block += '\n' + FortranWrite("(A6,A23)", "iRad", "r(iRad, iSpec, iRun)");
  for (int32_t k = 1; k <= COMMON_SPECIES::NSPECIES; ++k) block += FortranWrite("(A23)", "Cm(iRad, jSpec)");
  // These sixteen headings must keep the order of the sixteen values printed per row below, as
  // nothing else ties a column to its name.
  for (const char* head : {"Xt(iRadius)", "Z(iRadius)", "Y(iRadius)", "Cp(iRadius)", "Grev(iRadius, 1)",
                           "Grev(iRadius, 2)", "Grev(iRadius, 3)", "Brev(iRadius, 1)", "Brev(iRadius, 2)",
                           "Brev(iRadius, 3)", "A1rev(iRadius, 1)", "A1rev(iRadius, 2)", "A1rev(iRadius, 3)",
                           "A2rev(iRadius, 1)", "A2rev(iRadius, 2)", "A2rev(iRadius, 3)"}) {
    block += FortranWrite("(A23)", head);
  }
  for (const int32_t i : st.ctx.debugRadii) {
    block += '\n' + FortranWrite("(I6,ES23.14)", i, st.ctx.radius(i, species));
    for (int32_t k = 1; k <= COMMON_SPECIES::NSPECIES; ++k) block += FortranWrite("(ES23.14)", Conc(i, k, run));
    block += FortranWrite("(16ES23.14)", st.XT(i), st.Z(i), st.Y(i), st.CP(i), st.GREV(i, 1), st.GREV(i, 2),
                          st.GREV(i, 3), st.BREV(i, 1), st.BREV(i, 2), st.BREV(i, 3), st.A1REV(i, 1), st.A1REV(i, 2),
                          st.A1REV(i, 3), st.A2REV(i, 1), st.A2REV(i, 2), st.A2REV(i, 3));
  }
  return block;
}

// Output 10 at a scan's end: the run's state and its concentrations and signal at every point.
std::string ScanTable(const ClaverieState& st) {
  const int32_t run = Run(st);
  const int32_t n = CLAVERIEINFO::NRADII;
  const int32_t nSpecies = COMMON_SPECIES::NSPECIES;
  const int32_t scan = st.ctx.iTime;
  const auto& sim = SCANDATA::SIM;
  // Signal columns appear only if the simulated scans are allocated and reach this run, scan and
  // grid size; otherwise the count is 0 and the table has concentrations alone. The count is also
  // held to the stored wavelengths, which keeps the indexing of sim in range.
  const int32_t nWavelengths =
      sim.allocated() && run <= sim.extent(4) && scan <= sim.extent(3) && n <= sim.extent(1)
          ? std::min(RUNINFO::NWAVELENGTHS(run), static_cast<int32_t>(sim.extent(2)))
          : 0;
  std::string block = FortranWrite("('iRun = ',I0,'  iTime = ',I0,'  t = ',ES23.16,'  dt = ',ES23.16,'  nRadii = ',I0,"
                                   "'  nSpecies = ',I0)",
                                   run, scan, st.ctx.t, st.ctx.dt, n, nSpecies);
  block += "\nextCoeff = ";
  const auto& e = COMMON_SPECIES::EXTCOEFF;
  for (int32_t s = 1; s <= nSpecies; ++s) {
    // An extinction coefficient that is not stored is printed as 0, so the line keeps one entry
    // per species.
    const bool held = e.allocated() && s <= e.extent(1) && run <= e.extent(3);
    block += FortranWrite("(ES14.6)", held ? e(s, 1, run) : 0.0);
  }
  block += '\n' + FortranWrite("(A8,A23)", "iRadius", "radius");
  for (int32_t s = 1; s <= nSpecies; ++s) {
    block += FortranWrite("(A23)", "conc " + COMMON_SPECIES::SPECIESNAME(s).trimmed());
  }
  const auto& lists = RUNINFO::WLFITTEMP;
  for (int32_t w = 1; w <= nWavelengths; ++w) {
    // The tests run from left to right and each protects the next: the list must exist before the
    // run's entry is looked at, and that entry before its length is read.
    const bool listed = lists.allocated() && run <= lists.extent(1) && lists(run).WAVELENGTHS.allocated() &&
                        w <= lists(run).WAVELENGTHS.extent(1);
    // Listed wavelengths are divided by 10 to get nanometres, so 2800 becomes 280. The fallback,
    // the run's single wavelength, is used as it is.
    const double nm = listed ? lists(run).WAVELENGTHS(w) / 10.0 : RUNINFO::WAVELENGTHNM(run);
    const std::string wavelength = brunvel::NUMBERTOTEXT(1, 9, 4, nm);
    block += FortranWrite("(A23)", "scansHat " + std::string(brunvel::TrailingBlanksTrimmed(wavelength)) + " nm");
  }
  for (int32_t i = 1; i <= n; ++i) {
    block += '\n' + FortranWrite("(I8,ES23.14)", i, Radius(i, run));
    for (int32_t s = 1; s <= nSpecies; ++s) block += FortranWrite("(ES23.14)", Conc(i, s, run));
    for (int32_t w = 1; w <= nWavelengths; ++w) block += FortranWrite("(ES23.14)", sim(i, w, scan, run));
  }
  return block;
}

}  // namespace

// Has to come before the run's other diagnostics, even with all outputs off: it drops point files
// left by the thread's previous run and sets the dump window that the species step tests.
void DiagnosticsRunStart(ClaverieState& st) {
  const int32_t run = Run(st);
  const int32_t n = CLAVERIEINFO::NRADII;
  const int32_t nSpecies = COMMON_SPECIES::NSPECIES;
  tDiagnostics.pointFiles.clear();
  // The time window of the matrix dumps: developer values 5 and 6, empty when either is unset.
  const double from = FITINFO::DEVELOPERPARAMS(5), to = FITINFO::DEVELOPERPARAMS(6);
  const bool window = from != NO_VALUE && to != NO_VALUE;
  // The fallback pair runs backwards, from 1.0 to 0.0; no time can be at least 1 and at most 0, so
  // nothing is dumped.
  st.ctx.gzDumpTMin = window ? from : 1.0;
  st.ctx.gzDumpTMax = window ? to : 0.0;
  if (On(1)) Write(1, "ClavSim started " + DateTime());
  if (On(5)) {
    const double rm = Radius(1, run), rb = Radius(n, run);
    double exact = 0.0;
    // For a uniform loading concentration c the integral of c·r dr from meniscus to base is c·(rb²
    // − rm²)/2. With rm = 6, rb = 7.2 and c = 1 that is (51.84 − 36)/2 = 7.92. Printed beside the
    // grid's own total, it shows the error of the discrete sum.
    for (int32_t s = 1; s <= nSpecies; ++s) exact += COMMON_CONCENTRATIONL::CONCLOAD(s, run) * (rb * rb - rm * rm) / 2.0;
    std::string block = FortranWrite("('Initial masses: Exact integral = ',ES23.16,'   TotalMass = ',ES23.16)", exact,
                                     RunMass(run));
    block += '\n' + FortranWrite("('Meniscus = ',F10.6,'  Base = ',F10.6,'  nRadii = ',I0,'  Time step increment = ',"
                                 "ES14.6)",
                                 rm, rb, n, CLAVERIEINFO::DTCHANGE1);
    for (const int32_t i : st.ctx.debugRadii) block += '\n' + FortranWrite("(I6,F12.6)", i, Radius(i, run));
    Write(5, block);
    // Needs the run number and grid size to be set already, as both go into the file names.
    PointFilesOpen(st);
  }
  if (On(10)) {
    std::string block = FortranWrite("('ClavSim_serial entered iRun = ',I0)", run);
    block += '\n' + FortranWrite("(A6,3A23)", "iSpec", "sed0", "diff0", "init conc");
    for (int32_t s = 1; s <= nSpecies; ++s) {
      // Grid point 1 stands for the whole initial profile in this column.
      block += '\n' + FortranWrite("(I6,3ES23.14)", s, COMMON_SPECIES::SED0(s), COMMON_SPECIES::DIFF0(s, run),
                                   Conc(1, s, run));
    }
    Write(10, block);
  }
  if (On(16)) {
    std::string block = FortranWrite("(A6)", "");
    for (int32_t s = 1; s <= nSpecies; ++s) block += FortranWrite("(A23)", COMMON_SPECIES::SPECIESNAME(s).trimmed());
    for (int32_t s = 1; s <= nSpecies; ++s) {
      block += '\n' + FortranWrite("(I6)", s);
      for (int32_t k = 1; k <= nSpecies; ++k) block += FortranWrite("(ES23.14)", COMMON_SPECIES::BM1MATRIX(s, k));
    }
    Write(16, block);
  }
  if (On(18)) {
    OMPTHREADREPORT(static_cast<int32_t>(CLAVSIMCALLS.load(std::memory_order_relaxed)), run, 0,
                    UNITTABLE::DEBUGOUTPUTUNIT(18));
  }
}

void DiagnosticsScanStart(ClaverieState& st) {
  if (!On(5)) return;
  const std::vector<double>& times = st.TSCAN;
  const size_t k = static_cast<size_t>(st.ctx.iTime - 1);
  // Scan numbers start at 1 and the vector at 0. A scan beyond the stored times is listed with
  // time 0 and not read from outside the vector.
  Write(5, FortranWrite("('*** Simulation for ',F10.2,'  Start ',A)", k < times.size() ? times[k] : 0.0, DateTime()));
}

void DiagnosticsScanEnd(ClaverieState& st) {
  if (On(10)) Write(10, ScanTable(st));
  // Saving at each scan leaves the records so far on disk while the run continues; the texts stay
  // in memory and keep growing.
  if (On(5)) PointFilesWrite();
}

void DiagnosticsStepStart(ClaverieState& st) {
  const int32_t run = Run(st);
  const int32_t n = CLAVERIEINFO::NRADII;
  // Output 6 also needs output 5 to be on; alone it writes nothing here.
  if (On(6) && On(5)) {
    Write(6, FortranWrite("('iter ',I0,' run ',I0,' t = ',ES23.16,' sec')", COMMON_UNCLASSIFIED::ITERATIONS_SO_FAR.load(), run,
                          st.ctx.t) +
                 '\n' + SampledConcentrations(run));
  }
  if (On(24)) {
    std::array<int32_t, 16> points{};
    const int32_t count = INDEXRANGESFILL(1, n, 16, 3, points);
    std::string block = FortranWrite("('concTotal at t = ',ES23.16,' sec')", st.ctx.t);
    // Only the first count entries are used, since the array has room for 16 points and a short
    // grid may fill fewer.
    for (int32_t k = 0; k < count; ++k) {
      const int32_t i = points[static_cast<size_t>(k)];
      block += '\n' + FortranWrite("(I5,F8.5,ES23.14)", i, Radius(i, run), st.XTOT(i, 1));
    }
    Write(24, block);
  }
  if (On(2)) {
    NegCheckSnapshot& snap = tDiagnostics.step;
    const int32_t nSpecies = COMMON_SPECIES::NSPECIES;
    snap.nPoints = n;
    snap.nSpecies = nSpecies;
    snap.dt = st.ctx.dt;
    // The profiles are copied at the start of the step because the solution later overwrites them,
    // and the negative check reports the values before and after. Each copy has n + 2 rows,
    // including the rows 0 and n + 1 outside the grid, so with 500 points species 2 starts at
    // index 502.
    snap.cmBefore.resize(static_cast<size_t>(n + 2) * static_cast<size_t>(nSpecies));
    for (int32_t k = 1; k <= nSpecies; ++k) {
      const double* c = &CLAVERIEINFO::CM(0, k, run);
      std::copy(c, c + n + 2, snap.cmBefore.begin() + static_cast<ptrdiff_t>(k - 1) * (n + 2));
    }
  }
}

// Called once a species' system has been solved and before the next species reuses the work
// arrays, because outputs 2, 12 and 13 read the bands, right-hand side and solution directly from
// the state.
void DiagnosticsSpeciesStep(ClaverieState& st, int32_t species, int32_t parallel) {
  const int32_t run = Run(st);
  if (On(2)) StepArraysKeep(st, species);
  if (On(7)) ShowConcs(st, 1, species);
  // A dump needs the time to lie in the window, both ends included, and the species' written mark
  // to be still 0. The mark is only read here.
  if (On(12) && st.ctx.gzDumpTMin <= st.ctx.t && st.ctx.t <= st.ctx.gzDumpTMax &&
      CLAVERIEINFO::DUMPWRITTEN(species) == 0) {
    const std::string block = MatrixDump(st, species, parallel);
    // The block is complete before the lock is taken, so other runs wait for the write alone and
    // not for the formatting.
    const std::lock_guard hold(SimulationLockC());
    Write(12, block);
  }
  if (On(13)) Write(13, StepTable(st, species));
  if (On(16)) {
    Write(16, FortranWrite("('Function evaluation number = ',I0,' run ',I0,' t  = ',ES23.16,'Species ',I0,1X,A)",
                           COMMON_UNCLASSIFIED::ITERATIONS_SO_FAR.load(), run, st.ctx.t, species,
                           COMMON_SPECIES::SPECIESNAME(species).trimmed()));
  }
  if (On(kIsodesmicListingOutput)) ISODESMICSHOW(0, run, species, &st.XTOT(1, 1));
}

void DiagnosticsFailedAttempt(const ClaverieState& st) {
  if (On(17)) Write(17, FortranWrite("('t = ',ES23.16,1X,I0,'-point smoothing of ',I0,' points')", st.ctx.t, 0, 0));
}

void DiagnosticsStepAccepted(ClaverieState& st) {
  // Stage 1 marks a check on the accepted transport step; stage 2, after the kinetics, shows
  // whether a negative value arose there instead.
  if (On(kNegCheckOutput)) NegativeCheck(st, 1);
}

// The step length is passed in and used in place of the one in the context, while the context's
// time is printed as the start, so t + dt is the end of the step.
void DiagnosticsBeforeKinetics(ClaverieState& st, double dt) {
  const int32_t run = Run(st);
  if (On(1)) Write(1, FortranWrite("('**======== iTime = ',I0,' t+dt = ',F11.3)", st.ctx.iTime, st.ctx.t + dt));
  if (On(5)) {
    Write(5, FortranWrite("('----- Before KineticStep ',A,'  t = ',ES23.16,'   dt = ',ES23.16,'  Total mass = ',"
                          "ES23.16)",
                          DateTime(), st.ctx.t, dt, RunMass(run)));
  }
  if (On(7)) ShowConcs(st, 2, 0);
  if (On(9)) {
    Write(9, FortranWrite("('----- Before KineticStep run ',I0,1X,A,'  t = ',ES23.16,'   dt = ',ES23.16)", run,
                          DateTime(), st.ctx.t, dt));
  }
}

void DiagnosticsAfterKinetics(ClaverieState& st, double dt) {
  const int32_t run = Run(st);
  if (On(5)) {
    // The total mass is printed here and before the kinetic step in the same form, so a change
    // made by the kinetics can be read from the two lines.
    Write(5, FortranWrite("('----- Iteration run ',I0,' finished ',A,'  t = ',ES23.16,'   dt = ',ES23.16,"
                          "'  Total mass = ',ES23.16)",
                          run, DateTime(), st.ctx.t, dt, RunMass(run)));
  }
  if (On(7)) ShowConcs(st, 3, 0);
  if (On(kNegCheckOutput)) NegativeCheck(st, 2);
}

void DiagnosticsStepDone(ClaverieState& st) {
  if (!On(5)) return;
  const int32_t run = Run(st);
  // The list was built at the start of the run, so each file already knows its point and species.
  // With no output folder the loop has nothing to visit.
  for (PointFile& f : tDiagnostics.pointFiles) {
    // Sixteen decimals after the leading digit make 17 significant digits, enough to recover a
    // double exactly when the file is read back.
    f.text += FortranWrite("(2ES24.16)", st.ctx.t, Conc(f.point, f.species, run)) + "\n";
  }
}

void DiagnosticsRunEnd(ClaverieState& /*st*/) {
  // This write must precede the clearing, or the steps recorded since the last scan's end would be
  // lost.
  if (On(5)) PointFilesWrite();
  tDiagnostics.pointFiles.clear();
}

}  // namespace CLAVSIM_SUBS
