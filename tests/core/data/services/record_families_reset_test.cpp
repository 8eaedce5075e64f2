// The core's record families as the job gate finds them: a granted job starts
// from a fresh process's values of every family it reads, whatever an earlier
// job left, and keeps what no job owns (start-up hooks, preferences, the
// table of open files).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/data/numerics/arrays.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_plot_tables.h"
#include "core/data/records/fit_screen_style.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/species_records.h"
#include "core/data/services/job_gate.h"
#include "core/data/services/unit_table.h"
#include "core/output/output_header.h"
#include "core/output/output_names.h"

namespace brunvel {
namespace {

// A value one job leaves behind, and whether the next job finds it gone.
struct LeftValue {
  const char* what;
  std::function<void()> leave;
  std::function<bool()> found;
};

struct JobCase {
  const char* job;
  CoreJobs reads;
  std::vector<LeftValue> reset;  // back to a fresh process's value
  std::vector<LeftValue> kept;   // owned by no job: still there
};

// The cases hold values that changed a later answer: a simulation's flag that
// stops the dc/dt's array release and the Quorbin read, a stored control
// file's Max D/Do limit, a fit's synthetic-boundary scans and y offset, a
// paused simulation, the output names a listing is written under.
std::vector<JobCase> JobCases() {
  return {
      {"The fit",
       kFitJob,
       {
           {"a fitted y offset", [] { RUNINFO::YOFFSET(1) = 0.25; }, [] { return RUNINFO::YOFFSET(1) == 0.25; }},
           {"a hand-over's synthetic-boundary scan", [] { RUNINFO::SBSTART(2) = -1; },
            [] { return RUNINFO::SBSTART(2) == -1; }},
           {"a control file's Max D/Do limit", [] { COMMON_SPECIES::ETAMINUSED = -1; },
            [] { return COMMON_SPECIES::ETAMINUSED != 0; }},
           {"the hand-over block", [] { DATAXFERCONTROL::XF_YOFFSET(3) = 1.5; },
            [] { return DATAXFERCONTROL::XF_YOFFSET(3) == 1.5; }},
           {"a paused simulation", [] { OBJECTIVE::SIMPAUSE = 0; }, [] { return OBJECTIVE::SIMPAUSE != -1; }},
           {"a run's fit statistic", [] { FITPLOTS::RUNFITSTATISTIC[0] = 2.0; },
            [] { return FITPLOTS::RUNFITSTATISTIC[0] != NO_VALUE; }},
           {"the fit screen's style of the last fit", [] { FitScreenStyleCore.gridTypeX = 2; },
            [] { return FitScreenStyleCore.gridTypeX == 2; }},
           {"a capped thread count", [] { PARALLELINFO::MAXTHREADCOUNT = 6; },
            [] { return PARALLELINFO::MAXTHREADCOUNT != 1; }},
       },
       {
           {"the residuals' replot hook", [] { FITPLOTS::RESIDUALS_REPLOT = [](int32_t) {}; },
            [] { return static_cast<bool>(FITPLOTS::RESIDUALS_REPLOT); }},
           {"a debug output's unit", [] { UNITTABLE::DEBUGOUTPUTUNIT(4) = 34; },
            [] { return UNITTABLE::DEBUGOUTPUTUNIT(4) == 34; }},
       }},
      {"The dc/dt computation",
       kDcdtJob,
       {
           {"a simulation's flag", [] { FITINFO::SIMULATION = -1; }, [] { return FITINFO::SIMULATION != 0; }},
           {"the general log switch", [] { FITINFO::GNLOG = -1; }, [] { return FITINFO::GNLOG != 0; }},
           {"a fit's output names", [] { OUTPUTNAMES::OUTPUTBASE = "/data/fit7"; },
            [] { return !OUTPUTNAMES::OUTPUTBASE.blank(); }},
           {"a fit's header lines", [] { OUTPUTHEADERDATA::NOUTPUTHEADERLINES = 2; },
            [] { return OUTPUTHEADERDATA::NOUTPUTHEADERLINES != 0; }},
       },
       {
           {"a fit's y offset", [] { RUNINFO::YOFFSET(1) = 0.5; }, [] { return RUNINFO::YOFFSET(1) == 0.5; }},
       }},
      {"The Quorbin analysis",
       kQuorbinJob,
       {
           {"a fit's data type", [] { DATAXFERCONTROL::XF_DATATYPE = 'I'; },
            [] { return DATAXFERCONTROL::XF_DATATYPE != 0; }},
           {"a fit's synthetic-boundary scans", [] { DATAXFERCONTROL::XF_SBSCANSTOFIT(1, 1) = 7; },
            [] { return DATAXFERCONTROL::XF_SBSCANSTOFIT(1, 1) != 0; }},
           {"a fit's parameter count", [] { COMMON_PARAMETERS::NPARAMS = 12; },
            [] { return COMMON_PARAMETERS::NPARAMS != 0; }},
           {"a fit's grid spacing", [] { CLAVERIEINFO::NSPACINGS(1) = 3; },
            [] { return CLAVERIEINFO::NSPACINGS(1) != 0; }},
       },
       {}},
      {"The deconvolution",
       kDeconvolutionJob,
       {
           {"a fit's species count", [] { COMMON_SPECIES::NSPECIES = 3; },
            [] { return COMMON_SPECIES::NSPECIES != 0; }},
           {"a fit's extinction-coefficient file", [] { RUNINFO::EXTCOEFFPATH(1, 1) = "/data/ext.txt"; },
            [] { return !RUNINFO::EXTCOEFFPATH(1, 1).blank(); }},
           {"a fit's wavelengths", [] { SCANDATA::WAVELENGTHS.allocate(4, 1); },
            [] { return SCANDATA::WAVELENGTHS.allocated(); }},
       },
       {
           {"a fit's reaction count", [] { KINETICS::NRXNS = 2; }, [] { return KINETICS::NRXNS == 2; }},
       }},
      {"The wide distribution analysis",
       kWdaJob,
       {
           {"a fit's wavelength list", [] { RUNINFO::WAVELENGTHFLAGS.allocate(3, 1); },
            [] { return RUNINFO::WAVELENGTHFLAGS.allocated(); }},
       },
       {}},
  };
}

TEST(CoreRecordFamilies, AGrantedJobFindsWhatAnEarlierJobLeftAtAFreshProcesssValue) {
  for (const JobCase& job : JobCases()) {
    for (const LeftValue& value : job.reset) value.leave();
    for (const LeftValue& value : job.kept) value.leave();
    std::string refusal;
    JobGateHold hold = JobGate::begin(job.job, job.reads, refusal);
    ASSERT_TRUE(hold) << refusal;
    for (const LeftValue& value : job.reset) EXPECT_FALSE(value.found()) << job.job << ": " << value.what;
    for (const LeftValue& value : job.kept) EXPECT_TRUE(value.found()) << job.job << ": " << value.what;
  }
  FITPLOTS::RESIDUALS_REPLOT = nullptr;
  UNITTABLE::DEBUGOUTPUTUNIT(4) = 0;
  KINETICS::NRXNS = 0;
}

// The gate clears the stop word itself; the reset must not take it away from
// the job that holds the gate, which a stop request sets while it runs.
TEST(CoreRecordFamilies, TheStopWordStaysTheGatesOwn) {
  std::string refusal;
  JobGateHold hold = JobGate::begin("The fit", kFitJob, refusal);
  ASSERT_TRUE(hold);
  JobGate::stop();
  EXPECT_NE(COMMON_UNCLASSIFIED::STOPWANTED, 0);
  RecordFamiliesReset(kFitJob | kDcdtJob | kWdaJob | kQuorbinJob | kDeconvolutionJob);
  EXPECT_NE(COMMON_UNCLASSIFIED::STOPWANTED, 0) << "no family holds the stop word";
  hold.end();
  ASSERT_TRUE(JobGate::begin("The fit", kFitJob, refusal));
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED, 0);
}

}  // namespace
}  // namespace brunvel
