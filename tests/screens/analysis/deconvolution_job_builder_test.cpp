// The deconvolution started as its screen starts it, without widgets: the
// screen's state checked, the gate taken, and the worker's work run (the
// core's inputs written, every scan solved). The run is mixed from known spectra and concentrations, so the
// concentrations found are known.
#include "screens/analysis/deconvolution_job_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/analysis/deconvolution_arrays.h"
#include "core/data/services/job_gate.h"
#include "core/data/services/run_data_services.h"
#include "files/cell_data_core_services.h"
#include "tests/support/files/cell_data_file_test_runs.h"
#include "tests/support/files/mixed_spectra_run.h"
#include "tests/support/scoped_table.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

using namespace testing;
using testruns::MixedConcentration;
using testruns::MixedRunShape;

// Members are built in this order and destroyed in reverse: prompts_ is built from answers_ and so
// has to follow it. services_ is set up before SetUp installs the run data services. GoogleTest
// makes a new fixture for each test, so the folder and the answers are not shared between tests.
class DeconvolutionJobBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallRunDataServices(); }

  ScopedTable<RunDataServices> services_{runDataServices()};
  ScriptedAnswerer answers_;
  ScopedCorePrompt prompts_{answers_};
  TempDir dir_;
};

// Follows one job from the screen's state to the solved concentrations: prepare, take the gate,
// run, then compare every species, scan and point with the value the run was mixed from.
TEST_F(DeconvolutionJobBuilderTest, TheScreensRowsBecomeEachSpeciesConcentrations) {
  const MixedRunShape shape{.scans = 2, .points = 20};
  const CellScanData2 run = testruns::MixedRun(shape);
  const std::vector<std::string> spectra = testruns::MixedSpectrumFiles(dir_.path(), shape);
  DeconvolutionWindowState state;
  state.run = &run;
  // A blank row between the first two; no folder typed.
  state.rows = {{"alpha", spectra[0], "a"}, {}, {"beta", spectra[1], "b"}, {"gamma", spectra[2], "c"}};
  // With no folder typed, this default has to become the job's output directory.
  state.defaultOutputDirectory = dir_.path().string();
  DeconvolutionJob job;
  ASSERT_EQ(DeconvolutionJobPrepare(state, job), "");
  EXPECT_EQ(job.outputDirectory, dir_.path().string());
  ASSERT_NE(job.run, nullptr);
  EXPECT_NE(job.run.get(), &run);  // the worker gets a copy

  std::string refusal;
  // The hold is a named local so that it lasts to the end of the test, through the run and the
  // reading of its results; a temporary would be gone before the job started.
  const JobGateHold hold = JobGate::begin("The deconvolution", kDeconvolutionJob, refusal);
  ASSERT_TRUE(hold) << refusal;
  const DeconvolutionOutcome outcome = DeconvolutionJobRun(job, {}, {});
  ASSERT_EQ(outcome.failure, "");
  EXPECT_TRUE(outcome.unsolvedScans.empty());
  // Species count from 1 in MixedConcentration and from 0 in DECONVCONC_VALUE. The blank row takes
  // no number: beta stands at index 2 of the rows, yet it is species k = 2 and is read at index 1.
  for (int k = 1; k <= testruns::kMixedSpecies; ++k) {
    for (int s = 0; s < shape.scans; ++s) {
      for (int p = 0; p < shape.points; ++p) {
        double found = 0.0;
        DECONVOLUTION::DECONVCONC_VALUE(k - 1, s, p, found);
        // The known concentration depends on the radius, so it is worked out at the very radius of
        // the point compared.
        const float radius = run.scans[s].columns[0].points[p].radius;
        EXPECT_NEAR(found, MixedConcentration(k, radius, s), 5e-5)
            << "species " << k << " scan " << s << " point " << p;
      }
    }
  }
}

TEST_F(DeconvolutionJobBuilderTest, WhatCannotBeDeconvolvedIsRefusedWithItsMessage) {
  const CellScanData2 mixed = testruns::MixedRun({});
  const CellScanData2 single = testruns::SingleWavelengthRun();
  const std::vector<std::string> spectra = testruns::MixedSpectrumFiles(dir_.path(), {});
  struct Case {
    const CellScanData2* run;
    std::vector<DeconvolutionRow> rows;
    std::string message;
  };
  const std::vector<Case> cases = {
      {nullptr, {{"alpha", spectra[0], "a"}}, "There is no multi-wavelength run to deconvolve."},
      {&single, {{"alpha", spectra[0], "a"}}, "There is no multi-wavelength run to deconvolve."},
      {&mixed, {{}, {}}, "You haven't specified any species to be deconvolved"},
      {&mixed, {{"", spectra[0], "a"}}, "A species name is missing in line 1."},
  };
  for (const Case& c : cases) {
    DeconvolutionWindowState state;
    state.run = c.run;
    state.rows = c.rows;
    state.defaultOutputDirectory = dir_.path().string();
    // A new job for each case, so that the null check below can't be met or broken by what an
    // earlier case left.
    DeconvolutionJob job;
    EXPECT_EQ(DeconvolutionJobPrepare(state, job), c.message);
    // A refused state leaves the job without a run, so there is nothing for a worker to start on.
    EXPECT_EQ(job.run, nullptr);
  }
}

}  // namespace
}  // namespace brunvel
