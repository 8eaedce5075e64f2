// The wavelength replot: what it recomputes, and its queue while the fit
// thread works on the run data.
#include "core/fit/report/residuals_replot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_plot_tables.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/services/progress_services.h"
#include "tests/support/status_posts_heard.h"
#include "tests/support/scoped_table.h"

namespace brunvel {
namespace {

using COMMON_UNCLASSIFIED::PLOTCURVES;
using COMMON_UNCLASSIFIED::PLOTYMAX;
using testing::ScopedTable;

// Run 1: equilibrium data of two scans at two wavelengths; the calculated
// signal of wavelength w is 10·w at every point, the observed one 10·w + 1.
class ResidualsReplot : public ::testing::Test {
 protected:
  void SetUp() override {
    SCANDATA::SCANARRAYSFREE();
    OBJECTIVE::SIMRADIUS.deallocate();
    FITINFO::EQUILIBRIUMFIT = 1;
    FITINFO::FITTYPE = 1;
    RUNINFO::NRUNS = 1;
    RUNINFO::NSCANS(1) = 2;
    RUNINFO::NWAVELENGTHS(1) = 2;
    SCANDATA::MAXRADII = 5;
    for (int32_t s = 1; s <= 2; ++s) {
      RUNINFO::NSTART(s, 1) = 1;
      RUNINFO::NCUTOFF(s, 1) = 5;
    }
    COMMON_UNCLASSIFIED::PLOTSCAN(1, 1) = 1;
    COMMON_UNCLASSIFIED::PLOTSCAN(2, 1) = 2;
    ASSERT_EQ(SCANDATA::SCANSEQ.allocate(5, 2, 2, 1), 0);
    ASSERT_EQ(CLAVERIEINFO::SCANSEQHAT.allocate(5, 2, 2, 1), 0);
    ASSERT_EQ(SCANDATA::WT.allocate(5, 2, 2, 1), 0);
    SCANDATA::WT.fill(1.0f);
    for (int32_t w = 1; w <= 2; ++w)
      for (int32_t s = 1; s <= 2; ++s)
        for (int32_t j = 1; j <= 5; ++j) {
          CLAVERIEINFO::SCANSEQHAT(j, w, s, 1) = 10.0 * w;
          SCANDATA::SCANSEQ(j, w, s, 1) = 10.0 * w + 1.0;
        }
    PLOTCURVES(3, 1, 1) = -1.0f;
    FITPLOTS::PlottedWavelength[0] = 1;  // the second wavelength
    InstallResidualsReplot();
  }
  void TearDown() override {
    SCANDATA::SCANARRAYSFREE();
    OBJECTIVE::SIMRADIUS.deallocate();
    FITINFO::EQUILIBRIUMFIT = 0;
    FITPLOTS::PlottedWavelength[0] = 0;
    FITPLOTS::RESIDUALS_REPLOT = nullptr;
  }
  ScopedTable<ProgressServices> progress_{progressServices()};
  std::atomic<int> posts_{0};
  testing::StatusPostsHeard job_{[this](const JobStatusPost&) { ++posts_; }};
};

TEST_F(ResidualsReplot, BeforeAnyFitIsSetUpNothingChanges) {
  EXPECT_EQ(RESIDUALS_REPLOT(0), 0);
  FITPLOTS::RESIDUALS_REPLOT(1);
  EXPECT_EQ(PLOTCURVES(3, 1, 1), -1.0f);
  EXPECT_EQ(posts_, 0);
}

TEST_F(ResidualsReplot, WithNoFitRunningTheCurvesOfTheChosenWavelengthComeAtOnce) {
  ASSERT_EQ(OBJECTIVE::SIMRADIUS.allocate(5, 1, 1), 0);
  SCANDATA::RESIDPLOT.deallocate();
  FITPLOTS::RESIDUALS_REPLOT(1);
  EXPECT_EQ(PLOTCURVES(3, 1, 1), 20.0f);
  EXPECT_EQ(PLOTCURVES(5, 2, 1), 20.0f);
  EXPECT_EQ(PLOTYMAX(2, 1), 21.0f);
  EXPECT_EQ(posts_, 0);  // the fit screen redraws itself
}

TEST_F(ResidualsReplot, WhileTheFitThreadWorksRequestsWaitAndAreServedWithOneRedraw) {
  ASSERT_EQ(OBJECTIVE::SIMRADIUS.allocate(5, 1, 1), 0);
  {
    const ResidualsReplotQueueScope fitThread;
    FITPLOTS::RESIDUALS_REPLOT(1);
    FITPLOTS::RESIDUALS_REPLOT(1);
    EXPECT_EQ(PLOTCURVES(3, 1, 1), -1.0f);  // only queued
    ResidualsReplotServe(true);
    EXPECT_EQ(PLOTCURVES(3, 1, 1), 20.0f);
    EXPECT_EQ(posts_, 1);
    PLOTCURVES(3, 1, 1) = -1.0f;
    FITPLOTS::RESIDUALS_REPLOT(1);
  }
  EXPECT_EQ(PLOTCURVES(3, 1, 1), 20.0f);  // served when the fit thread let go
  EXPECT_EQ(posts_, 2);
}

// Replots requested over and over while another thread replaces the run's
// calculated signal and serves the queue: the data are never used by both at
// once (run under AddressSanitizer or ThreadSanitizer to see a race).
TEST_F(ResidualsReplot, RepeatedRequestsDuringAFitAreSafe) {
  ASSERT_EQ(OBJECTIVE::SIMRADIUS.allocate(5, 1, 1), 0);
  std::atomic<bool> started{false};
  std::atomic<bool> done{false};
  std::atomic<int> requests{0};
  std::thread fit([&] {
    const ResidualsReplotQueueScope fitThread;
    started = true;
    // The fit thread keeps replacing the run's calculated signal until the
    // interface has asked many times.
    while (requests < 500) {
      CLAVERIEINFO::SCANSEQHAT.deallocate();
      if (CLAVERIEINFO::SCANSEQHAT.allocate(5, 2, 2, 1) != 0) break;
      CLAVERIEINFO::SCANSEQHAT.fill(30.0);
      ResidualsReplotServe(true);
    }
    done = true;
  });
  while (!started) std::this_thread::yield();
  while (!done) {
    FITPLOTS::RESIDUALS_REPLOT(1);
    ++requests;
  }
  fit.join();
  FITPLOTS::RESIDUALS_REPLOT(1);  // no fit now: at once
  EXPECT_EQ(PLOTCURVES(2, 2, 1), 30.0f);
}

}  // namespace
}  // namespace brunvel
