// The objective's parallel loop over runs. Each iteration works on its own
// run's columns of the shared tables; only the evaluation's sums, the point
// count and the status word are shared, each changed atomically.
#include "core/fit/objective_runs.h"

#include <omp.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/claverie/clavsim_serial.h"
#include "core/claverie/lamm_solve_run.h"
#include "core/claverie/writers/sim_test_data.h"
#include "core/data/parallel/team_size.h"
#include "core/data/numerics/physical_constants.h"
#include "core/data/numerics/radial_grid.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/equilibrium_run_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_plot_tables.h"
#include "core/data/records/fit_progress_counters.h"
#include "core/data/records/fit_setup_records.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/records/species_evaluation_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/log_services.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/core_texts.h"
#include "core/data/text/fortran_format.h"
#include "core/data/text/state_dump.h"
#include "core/data/text/text_formats.h"
#include "core/equilibrium/eq_run_sim.h"
#include "core/fit/compressibility_profile.h"
#include "core/fit/fit_error_stop.h"
#include "core/fit/last_pair_differences.h"
#include "core/fit/evaluation_log.h"
#include "core/fit/fit_criterion.h"
#include "core/fit/objective_diagnostics.h"
#include "core/fit/objective_state.h"
#include "core/fit/residual_calculate.h"
#include "core/output/output_header.h"
#include "core/output/output_names.h"

namespace {

constexpr int32_t kOptionStateDump = 4;
constexpr int32_t kOptionTestData = 6;
constexpr int32_t kOptionPressureViscosity = 24;
constexpr int32_t kOptionLammSolver = 25;
constexpr int32_t kOptionThreadCap = 32;
constexpr int32_t kStatusLine = 7;

bool DeveloperOption(int32_t k) { return FITINFO::DEVELOPEROPTIONS(k) != 0; }

// The processor seconds of the calling thread. A run's step runs on one
// thread, so the differences of these readings are the processor time of
// that step alone, whatever the other threads do; the process clock would add
// the other runs' time, and each reading of it sums every thread under a lock.
int64_t ThreadCpuNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

double ThreadCpuSeconds() { return 1e-9 * static_cast<double>(ThreadCpuNanoseconds()); }

// The clock of one run's step. Where a fit log shows the step's readings
// they are its thread's processor seconds, each a system call; otherwise
// only the fit screen's step record shows the step's seconds, and they come
// from the monotonic clock, which the C library reads without one.
class RunClock {
 public:
  explicit RunClock(bool processor) : processor_(processor), start_(Now()) {}
  double start() const { return start_; }
  double sinceStart() const { return Now() - start_; }

 private:
  double Now() const {
    if (processor_) return ThreadCpuSeconds();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  bool processor_;
  double start_;
};

// Status line 7: "curr" and, tab-separated, the value of every fitted
// parameter as the user sees it for the run, in the job's number format.
void CurrentValuesLine(int32_t n, std::span<const double> x, int32_t run) {
  std::vector<double> values;
  std::vector<brunvel::FortranItem> items;
  const brunvel::ArrayView<const double, 1> point(x.data(), n);
  for (int32_t i = 1; i <= n; ++i) values.push_back(PARAMVECTOR_VALUE(point, i, run, 1, 0));
  for (const double& v : values) {
    items.emplace_back("\t");
    items.emplace_back(v);
  }
  const brunvel::FixedText<50> format = TEXTFORMATS::NUMBERFORMAT_APPLY("('curr', *(A, %))");
  // Before the fit set-up has chosen a number format the template has no
  // descriptor; an exception must not leave the parallel loop.
  try {
    FITSTATUS::FITSTATUSRUNLINE(kStatusLine, brunvel::FortranWriteItems(format.trimmed(), items), false);
  } catch (const std::invalid_argument&) {
    brunvel::CoreTrace("GoodnessOfFit: no number format for the current-values line");
  }
}

// SIMRADIUS(1..points, 1, run) from the run's regions: region k continues
// from the end of the one before it in steps of DR(k, run) up to its end
// index KCHG(k, run); a region ending before it starts adds no radius.
// Returns false when the grid settings give no grid.
bool RunGridBuild(int32_t run, int32_t points) {
  int32_t status = 0;
  RADIALGRID_BUILD(RUNINFO::RM(run), RUNINFO::RB(run), points, CLAVERIEINFO::NSPACINGS(run),
                   &CLAVERIEINFO::FRACTDIST(1, run), &CLAVERIEINFO::GRIDDENS(1, run), &CLAVERIEINFO::KCHG(0, run),
                   &CLAVERIEINFO::DR(1, run), status);
  if (status != 0) return false;
  auto& R = OBJECTIVE::SIMRADIUS;
  R(1, 1, run) = RUNINFO::RM(run);
  int32_t s = 1;
  for (int32_t k = 1; k <= CLAVERIEINFO::NSPACINGS(run); ++k) {
    const int32_t e = std::min(CLAVERIEINFO::KCHG(k, run), points);
    const double start = R(s, 1, run);
    for (int32_t j = s; j <= e; ++j) R(j, 1, run) = start + (j - s) * CLAVERIEINFO::DR(k, run);
    s = e;
  }
  return true;
}

void RunSimulate(int32_t run, int32_t points, std::span<const double> x) {
  const double* scanTimes = &COMMON_UNCLASSIFIED::SCANTIME(1, run);
  const int32_t scans = RUNINFO::NSCANS(run);
  if (OBJECTIVE::RUNSIMULATIONHOOK) {
    OBJECTIVE::RUNSIMULATIONHOOK(run, x);
  } else if (DeveloperOption(kOptionTestData)) {
    SIMTESTDATA(scans, scanTimes, run);
  } else if (FITINFO::EQUILIBRIUMFIT != 0) {
    const int32_t kept = std::min<int32_t>(points, EQUILIBRIUMRUNSIMULATE::RADIUSGRID.ubound(1));
    for (int32_t j = 1; j <= kept; ++j) EQUILIBRIUMRUNSIMULATE::RADIUSGRID(j, run) = OBJECTIVE::SIMRADIUS(j, 1, run);
    EQUILIBRIUMRUNSIMULATE::EQRUNSIM(run, kept, &COMMON_SPECIES::DOVERS(1, run), RUNINFO::NWL(run),
                                     OBJECTIVE::TAVGCELSIUS(run), RUNINFO::OMEGASQ(run),
                                     &COMMON_SPECIES::EXTCOEFF(1, 1, run), RUNINFO::YOFFSET(run), RUNINFO::RM(run),
                                     RUNINFO::RB(run), RUNINFO::RPM(run), scanTimes);
    // Fitted data are compared at their own radii: every scan's calculated
    // values are the model at that scan's radii, not at the grid's. In a
    // simulation the data radii are the grid's and the values stay as made.
    if (FITINFO::SIMULATION == 0 && COMMON_UNCLASSIFIED::STOPWANTED == 0) {
      EQUILIBRIUMRUNSIMULATE::EQRUNSIM_DATARADII(run, scans, &RUNINFO::NPOINTSEXP(1, run), RUNINFO::NWL(run),
                                                 &COMMON_SPECIES::EXTCOEFF(1, 1, run), RUNINFO::YOFFSET(run),
                                                 RUNINFO::RM(run), RUNINFO::RB(run));
    }
  } else if (DeveloperOption(kOptionLammSolver)) {
    const double tempC = OBJECTIVE::TAVGCELSIUS(run);
    CLAVSIM_SUBS::LAMMSOLVERUN(tempC, RUNINFO::OMEGASQ(run), RUNINFO::RPM(run), scans, scanTimes, run);
  } else {
    CLAVSIM_SERIAL(CLAVERIEINFO::NSPACINGS(run), &CLAVERIEINFO::DR(1, run), scans, scanTimes, run);
  }
}

void StatsShow(int32_t run, double seconds) {
  auto& stats = OBJECTIVE::RunSimStats(run);
  stats.SECONDS = seconds;
  stats.RUN = run;
  FITPROGRESS::ClaverieStepRecordSet({run, seconds, stats.STEPS.load(), stats.HALVINGS.load(),
                                      stats.BADSTEPS.load(), stats.GOOD.load(), stats.BAD.load()});
}

// A thread is worth waking for an evaluation only when its share of the
// runs' work is well above what waking it and joining it again costs (tens of
// microseconds where the runtime's threads sleep between regions).
constexpr int64_t kShareNanoseconds = 200000;

// The processor time the runs of the latest evaluation took, summed over the
// threads: the measure of the next one's work. The team changes only how the
// runs are shared, never what any run computes.
std::atomic<int64_t> evaluationWork{0};

// The most threads the work can keep busy: all while it is not known (0).
int32_t TeamForWork(int64_t work) {
  if (work <= 0) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp<int64_t>(work / kShareNanoseconds, 1, std::numeric_limits<int32_t>::max()));
}

void Stop(std::atomic<int32_t>& status) {
  status.store(kObjectiveStop);
  COMMON_UNCLASSIFIED::STOPWANTED = 1;
}

// One iteration of the loop: run `run` from its grid to its log record.
// Scores the run. A velocity run's pair differences are kept for the
// residual vector and the minimum file of this point. False when a work table
// could not be had.
bool RunScored(int32_t run, double& sum, int32_t& count, double& weightSum) {
  std::optional<brunvel::ArrayView<double, 3>> kept;
  if (FITINFO::EQUILIBRIUMFIT == 0 && !ResidualListingsOn()) kept = brunvel::LastPairDifferencesPrepare(run);
  if (RESIDUALCALCULATE(RUNINFO::NWL(run), RUNINFO::NSCANS(run), &RUNINFO::NSTART(1, run), &RUNINFO::NCUTOFF(1, run),
                        run, sum, count, weightSum, kResidualFromGoodnessOfFit, kept ? &*kept : nullptr) != 0)
    return false;
  if (kept) brunvel::LastPairDifferencesKeep(run);
  return true;
}

void RunEvaluate(int32_t run, int32_t n, std::span<const double> x, std::atomic<int32_t>& status,
                 ObjectiveSums& sums) {
  COMMON_UNCLASSIFIED::CURRENTRUN = run;
  ObjectiveThreadsTrace(run);
  const int32_t points = RUNINFO::NPOINTSCALC(run);
  double runSum = 0.0, runWeight = 0.0;
  int32_t runCount = 0;
  double t0 = 0.0, t1 = 0.0, t2 = 0.0, t3 = 0.0, t4 = 0.0;
  int32_t elapsed = 0;
  brunvel::FixedText<22> now;

  if (status.load() == 0) {
    // The readings between the start and the simulation, the date and the
    // seconds since the fit's start are shown only in the fit logs.
    const bool logged = FITINFO::GNLOG != 0 || FITINFO::XMLLOG != 0;
    const RunClock clock(logged);
    t0 = clock.start();
    if (logged) t1 = clock.sinceStart();
    const bool grid = RunGridBuild(run, points);
    if (!grid) {
      brunvel::FitErrorStop("Run " + std::to_string(run) + ": its radial grid settings give no grid; the fit stops.");
      Stop(status);
    }
    if (grid && (COMMON_SPECIES::COMPRESSIBILITYUSED != 0 || DeveloperOption(kOptionPressureViscosity))) {
      COMPRESSIBILITY_PROFILE(run, RUNINFO::OMEGASQ(run));
    }
    if (logged) t2 = clock.sinceStart();
    t3 = t2;  // read again only when there is work in between
    if (grid && FITINFO::SIMULATION != 0 && SCANDATA::RADII.allocated()) {
      const int32_t kept = static_cast<int32_t>(std::min<int64_t>(points, SCANDATA::RADII.extent(1)));
      for (int32_t j = 1; j <= kept; ++j) SCANDATA::RADII(j, 1, run) = OBJECTIVE::SIMRADIUS(j, 1, run);
    }
    if (grid && DeveloperOption(kOptionStateDump)) {
      std::vector<std::string> header;
      for (int32_t i = 1; i <= OUTPUTHEADERDATA::NOUTPUTHEADERLINES; ++i) {
        header.push_back(OUTPUTHEADERDATA::OUTPUTHEADERLINES(i).trimmed());
      }
      STATE_NAMELIST_DUMP(run, OUTPUTNAMES::OUTPUTBASE.trimmed(), header);
    }
    if (logged && (FITINFO::SIMULATION != 0 || DeveloperOption(kOptionStateDump))) t3 = clock.sinceStart();
    OBJECTIVE::TAVGCELSIUS(run) = RUNINFO::TAVG(run) - brunvel::kKelvinAtZeroCelsius;
    OBJECTIVE::RunSimStats(run).GOOD = 0;
    OBJECTIVE::RunSimStats(run).BAD = 0;
    OBJECTIVE::PROGRESSEQUILIBRIUM = FITINFO::EQUILIBRIUMFIT;
    // A compressibility profile that found the solvent compressed past its
    // limit has asked for the stop; the run is then not simulated.
    if (grid && COMMON_UNCLASSIFIED::STOPWANTED == 0) RunSimulate(run, points, x);
    t4 = clock.sinceStart();
    if (logged) {
      elapsed = static_cast<int32_t>(std::time(nullptr) - OBJECTIVE::FITSTARTTIME);
      now = CORETEXTS::DATETIME_TEXT();
    }

    if (COMMON_UNCLASSIFIED::STOPWANTED != 0) {
      status.store(kObjectiveStop);
    } else {
      StatsShow(run, t4);
      if (FITINFO::SIMULATION != 0) {
        runCount = 1;
      } else if (!RunScored(run, runSum, runCount, runWeight)) {
        Stop(status);
      } else {
        brunvel::FixedText<20> label;
        const double criterion =
            FITCRITERION_VALUE(runSum, runCount, COMMON_PARAMETERS::NPARAMS, runWeight, label);
        FITPLOTS::RUNFITSTATISTIC[static_cast<size_t>(run - 1)] =
            criterion == kLimitsPenalty ? NO_VALUE : criterion;
      }
      sums.runSum[static_cast<size_t>(run)] = runSum;
      sums.runWeight[static_cast<size_t>(run)] = runWeight;
      sums.sum.fetch_add(runSum);
      sums.weightTotal.fetch_add(runWeight);
      FITINFO::GRAND_TOTAL_COUNT.fetch_add(runCount, std::memory_order_relaxed);
    }
  }
  GOODNESSOFFIT_LOGGING::GOODNESSOFFIT_LOGOUTPUT(run, n, x.data(), runCount, sums.sum.load(),
                                                 sums.weightTotal.load(), runSum, runWeight, t4, t1, t2, t3, t0,
                                                 now.view(), elapsed);
}

}  // namespace

int32_t ObjectiveRunOfTurn(int32_t turn, int32_t team, int32_t runs) {
  const int32_t pass = turn / team, place = turn % team, first = pass * team;
  const bool down = pass % 2 == 1 && first + team <= runs;
  return first + (down ? team - 1 - place : place) + 1;
}

void ObjectiveRunsEvaluate(int32_t n, std::span<const double> x, std::atomic<int32_t>& status, ObjectiveSums& sums) {
  const int32_t runs = RUNINFO::NRUNS.load();
  int32_t threads = std::min(brunvel::TeamSize(), std::max(runs, 1));
  if (DeveloperOption(kOptionThreadCap)) threads = std::clamp(PARALLELINFO::OMPTHREADCAP, 1, threads);
  // A fit's first evaluation takes the whole team and measures the work.
  const bool first = COMMON_UNCLASSIFIED::ITERATIONS_SO_FAR.load(std::memory_order_relaxed) <= 1;
  threads = std::min(threads, TeamForWork(first ? 0 : evaluationWork.load(std::memory_order_relaxed)));
  // Each thread's processor time over its block of runs, read once at each
  // end of the block rather than around every run.
  std::atomic<int64_t> work{0};
  FITPROGRESS::CLAVERIETHREADS.store(threads, std::memory_order_relaxed);
  // The line a loop over the runs in turn leaves is the last run's: it is
  // made once, for that run, before the loop.
  if (FITINFO::SIMULATION == 0 && runs >= 1) CurrentValuesLine(n, x, runs);
  if (threads <= 1) {
    const int64_t start = ThreadCpuNanoseconds();
    for (int32_t run = 1; run <= runs; ++run) {
      const UNITTABLE::UnitWriteBatch logLines;
      RunEvaluate(run, n, x, status, sums);
    }
    work.store(ThreadCpuNanoseconds() - start, std::memory_order_relaxed);
  } else {
    // One team for all the runs of the evaluation: each thread takes its
    // runs one after another without going back to sleep between them. The
    // runs are dealt out in turn (a static schedule of one turn per chunk,
    // turns mapped to runs by ObjectiveRunOfTurn): run costs tend to follow the run
    // number (speeds and point counts rise through a series), so contiguous
    // blocks would leave the last thread with the heaviest block. The sums
    // are added in run order afterwards.
#pragma omp parallel num_threads(threads)
    {
      const int64_t start = ThreadCpuNanoseconds();
      const int32_t team = omp_get_num_threads();
#pragma omp for schedule(static, 1) nowait
      for (int32_t turn = 0; turn < runs; ++turn) {
        // A run's log records go out together when it ends.
        const UNITTABLE::UnitWriteBatch logLines;
        RunEvaluate(ObjectiveRunOfTurn(turn, team, runs), n, x, status, sums);
      }
      work.fetch_add(ThreadCpuNanoseconds() - start, std::memory_order_relaxed);
    }
  }
  evaluationWork.store(work.load(std::memory_order_relaxed), std::memory_order_relaxed);
}
