// The fit's counters as the fit screen's timer reads them.
#include "screens/fit/fit_progress_read.h"

#include <algorithm>

#include "core/data/records/claverie_progress.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_progress_counters.h"
#include "core/data/records/run_info.h"
#include "core/data/records/species_records.h"
#include "core/kinetics/kinetic_step.h"

namespace brunvel {

namespace {

// Copies the job's global counters into one plain struct, field by field and without a lock, and
// adds the Claverie list's row when a finished run has left a step record. FitProgressRead is the
// way in. It takes the record rather than looking at it, so each call uses up a waiting row and a
// caller that drops the snapshot loses it. The row's number stays 0 here; the frame composer
// counts the rows and fills it in.
FitProgressCounters CountersRead() {
  FitProgressCounters c;
  c.equilibriumFit = COMMON_UNCLASSIFIED::EQUILIBRIUMFITU != 0;
  c.iteration = FITPROGRESS::FitIterationCounter;
  c.equilibriumIteration = FITPROGRESS::EQUILITERATIONS;
  c.jacobianColumn = FITPROGRESS::JACOBIANCOLUMN;
  c.functionEvaluations = FITPROGRESS::FUNCEVALS;
  c.timeIncrement = CLAVPROGRESS::TIMESTEP;
  c.stepsAtIncrement = CLAVPROGRESS::STEPSATDT;
  const int32_t species = CLAVPROGRESS::SPECIES;
  // The index must lie within both the model's species count and the table's capacity before the
  // name is looked up. With NSPECIES at 3, a species of 0 or 4 leaves the name empty, which the
  // progress window shows as "---".
  if (species >= 1 && species <= std::min(COMMON_SPECIES::NSPECIES, kMaxSpecies))
    c.speciesName = COMMON_SPECIES::SPECIESNAME(species).trimmed();
  c.run = CLAVPROGRESS::RUN;
  c.runs = RUNINFO::NRUNS;
  c.scansDone = CLAVPROGRESS::SCANSDONE;
  c.scansInRun = CLAVPROGRESS::SCANSINRUN;
  c.time = CLAVPROGRESS::SIMTIME;
  c.runDuration = CLAVPROGRESS::RUNDURATION;
  c.previousScanTime = CLAVPROGRESS::PREVSCANTIME;
  c.nextScanTime = CLAVPROGRESS::NEXTSCANTIME;
  c.claverieParallel = CLAVPROGRESS::CLAVPARALLEL != 0;
  c.kineticParallel = CLAVPROGRESS::KINETICSPARALLEL != 0;
  c.processors = FITPROGRESS::PROCESSORS;
  c.maxThreads = FITPROGRESS::MAXTHREADS;
  c.threadsAvailable = FITPROGRESS::THREADSAVAILABLE;
  c.claverieThreads = FITPROGRESS::CLAVERIETHREADS;
  c.kineticThreads = KINETICSTEPMODULE_PARALLEL::KINTHREADCOUNT;
  return c;
}

}  // namespace

FitProgressSnapshot FitProgressRead() {
  FitProgressSnapshot snapshot;
  snapshot.counters = CountersRead();
  if (const auto step = FITPROGRESS::ClaverieStepRecordTake())
    snapshot.claverieStep =
        ClaverieStepRow(step->run, step->seconds, step->clSteps, step->retries, step->retried, step->good, step->bad);
  return snapshot;
}

}  // namespace brunvel
