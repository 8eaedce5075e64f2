// The fit screen's engine gives the screen values to draw from: the plotted
// points of each run as the job's thread published them, the status taken
// once per change, and the fit's one input handed to the core on its worker.
#include "screens/fit/fit_screen_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_plot_tables.h"
#include "core/data/records/fit_screen_style.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/fit_thread_inputs.h"
#include "core/data/records/fstat_records.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_info.h"
#include "core/data/services/fit_screen_services.h"
#include "core/data/services/job_gate.h"
#include "core/data/services/progress_services.h"
#include "files/file_job_settings.h"
#include "screens/fit/fit_job_values.h"
#include "screens/fit/fit_screen_frame.h"

namespace {

using namespace brunvel;

// Holds the job gate for the fit, which puts the fit's records back to their
// initial values, and puts them back again at the end.
class FitScreenEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { gate_ = Begin(); }
  void TearDown() override {
    gate_.end();
    Begin().end();
  }
  static JobGateHold Begin() {
    std::string refusal;
    JobGateHold hold = JobGate::begin("The fit", kFitJob, refusal);
    EXPECT_TRUE(hold) << refusal;
    return hold;
  }

  // One run of two scans of five points at radii 6.0 to 6.4 cm, observed
  // value 10 * scan + point; the first plotted scan fitted from point 2 to
  // 4, the second from 1 to 5; calculated values 100 + point (1-based).
  void RunLaid() {
    for (int scan = 0; scan < 2; ++scan)
      for (int point = 0; point < 5; ++point) {
        radii_[static_cast<size_t>(scan * 5 + point)] = 6.0 + 0.1 * point;
        observed_[static_cast<size_t>(scan * 5 + point)] = 10.0 * (scan + 1) + (point + 1);
        COMMON_UNCLASSIFIED::PLOTCURVES(point + 1, scan + 1, 1) = 100.0f + static_cast<float>(point + 1);
      }
    FitRunDataRegistered = FitRunData{observed_.data(), radii_.data(), 5, 2, 1};
    COMMON_UNCLASSIFIED::PLOTSCAN(1, 1) = 1;
    COMMON_UNCLASSIFIED::PLOTSCAN(2, 1) = 2;
    COMMON_UNCLASSIFIED::PLOTYMIN(1, 1) = 101.0f;
    COMMON_UNCLASSIFIED::PLOTYMAX(1, 1) = 105.0f;
    RUNINFO::NSTART(1, 1) = 2;
    RUNINFO::NCUTOFF(1, 1) = 4;
    RUNINFO::NSTART(2, 1) = 1;
    RUNINFO::NCUTOFF(2, 1) = 5;
    RUNINFO::RRANGE0(1) = 6.0;
    RUNINFO::RRANGE1(1) = 6.4;
    RUNINFO::NRUNS = 1;
  }

  JobGateHold gate_;
  std::vector<double> radii_ = std::vector<double>(10);
  std::vector<double> observed_ = std::vector<double>(10);
};

// While the job runs, its thread writes the plot records and copies them at
// its posts; the screen draws that copy and never reads the records.
TEST_F(FitScreenEngineTest, AJobsPostPublishesEachPlottedScanFromItsFirstFittedPointToItsLast) {
  gate_.statusTo(FitScreenFrameSink(nullptr));
  FitScreenEngine engine;
  engine.Start(false);
  EXPECT_FALSE(engine.plots()->plotsReady);
  EXPECT_EQ(engine.plots()->runs[0].content, FitPaneContent::Nothing) << "no curves before the core says they are ready";

  std::thread job([&] {
    gate_.workOnThisThread();
    RunLaid();
    FitThreadInputs::plotsAvailable = 1;
    FitProgressPost(1, 0);
    // Written after the post: the screen sees it only at the next one.
    COMMON_UNCLASSIFIED::PLOTCURVES(2, 1, 1) = -1.0f;
  });
  job.join();
  engine.Posted(false);
  const std::shared_ptr<const FitPlotSnapshot> held = engine.plots();
  const FitPlotSnapshot& plots = *held;
  EXPECT_TRUE(plots.plotsReady);
  EXPECT_EQ(plots.runCount, 1);
  const FitRunPlot& run = plots.runs[0];
  ASSERT_EQ(run.content, FitPaneContent::Curves);
  EXPECT_FLOAT_EQ(run.xMin, 6.0f);
  EXPECT_FLOAT_EQ(run.xMax, 6.4f);
  ASSERT_EQ(run.series.size(), 2u);
  const FitPaneSeries& first = run.series[0];
  EXPECT_EQ(first.slot, 0);
  ASSERT_EQ(first.radii.size(), 3u);
  EXPECT_DOUBLE_EQ(first.radii.front(), 6.1);
  EXPECT_DOUBLE_EQ(first.radii.back(), 6.3);
  EXPECT_EQ(first.observed, (std::vector<float>{12.0f, 13.0f, 14.0f}));
  EXPECT_EQ(first.calculated, (std::vector<float>{102.0f, 103.0f, 104.0f}));
  EXPECT_FLOAT_EQ(first.range.min, 101.0f);
  EXPECT_FLOAT_EQ(first.range.max, 105.0f);
  const FitPaneSeries& second = run.series[1];
  EXPECT_EQ(second.slot, 1);
  EXPECT_EQ(second.observed, (std::vector<float>{21.0f, 22.0f, 23.0f, 24.0f, 25.0f}));

  // The copy stays as it was taken when the core's arrays change or go.
  FitRunDataRegistered = FitRunData{};
  EXPECT_EQ(engine.plots()->runs[0].series[1].observed.size(), 5u);

  // Once the job's thread ended the records are the interface's: the
  // engine copies them itself, with what the job wrote last.
  FitRunDataRegistered = FitRunData{observed_.data(), radii_.data(), 5, 2, 1};
  engine.Ended();
  engine.PlotsRead();
  ASSERT_EQ(engine.plots()->runs[0].series.size(), 2u);
  EXPECT_EQ(engine.plots()->runs[0].series[0].calculated, (std::vector<float>{-1.0f, 103.0f, 104.0f}));
}

TEST_F(FitScreenEngineTest, AMultiWavelengthRunWithoutAChosenWavelengthAsksForOneAndAReplotDrawsNothing) {
  RunLaid();
  FitThreadInputs::plotsAvailable = 1;
  FITPLOTS::RunIsMultiWavelength[0] = 1;
  FITPLOTS::RUNWAVELENGTHCOUNT[0] = 2;
  FITPLOTS::RUNWAVELENGTHS(1, 1) = 2300;
  FITPLOTS::RUNWAVELENGTHS(2, 1) = 2800;
  FITPLOTS::PlottedWavelength[0] = -1;
  FitScreenEngine engine;
  engine.Start(false);
  engine.Ended();  // the choice is made after the run, the replot computed on this thread
  EXPECT_EQ(engine.plots()->runs[0].content, FitPaneContent::WavelengthWanted);
  EXPECT_EQ(engine.plots()->runs[0].wavelengths, (std::vector<uint16_t>{2300, 2800}));

  FITPLOTS::PlottedWavelength[0] = 0;
  FITPLOTS::WavelengthReplotBusy = 1;
  engine.PlotsRead();
  EXPECT_TRUE(engine.plots()->replotBusy);
  EXPECT_EQ(engine.plots()->runs[0].content, FitPaneContent::Nothing);
  FITPLOTS::WavelengthReplotBusy = 0;
  engine.PlotsRead();
  EXPECT_EQ(engine.plots()->runs[0].content, FitPaneContent::Curves);
}

TEST_F(FitScreenEngineTest, APostTakesEachChangedLineOnceAndAResetTakesEveryLine) {
  // Lines an earlier test left changed are taken first, so the post below sees only these.
  FitScreenEngine engine;
  engine.Posted(false);
  FITSTATUS::FITSTATUSLINE(2, "Iteration 4", true);
  FITSTATUS::FITSTATUSRUNLINE(1, "Name\tValue", true);
  FITSTATUS::FITSTATUSRUNLINE(3, "s\t4.5", true);
  COMMON_PARAMETERS::REPORTORDER(1) = 2;
  const FitStatusSnapshot first = engine.Posted(false);
  EXPECT_EQ(first.rowCount, FITSTATUS::kFitStatusPages + 1);
  for (size_t n = 0; n < kFitHeaderLines; ++n) EXPECT_EQ(first.headerLines[n].has_value(), n == 1) << n;
  EXPECT_EQ(first.headerLines[1].value_or(""), "Iteration 4");
  ASSERT_EQ(first.rows.size(), static_cast<size_t>(first.rowCount));
  EXPECT_EQ(first.rows[0].value_or(""), "Name\tValue");
  EXPECT_FALSE(first.rows[1].has_value());
  EXPECT_EQ(first.rows[2].value_or(""), "s\t4.5");
  ASSERT_FALSE(first.columnMap.empty());
  EXPECT_EQ(first.columnMap[0], 2);

  const FitStatusSnapshot again = engine.Posted(false);
  for (const auto& line : again.headerLines) EXPECT_FALSE(line.has_value());
  for (const auto& row : again.rows) EXPECT_FALSE(row.has_value());

  const FitStatusSnapshot reset = engine.Posted(true);
  for (const auto& line : reset.headerLines) EXPECT_TRUE(line.has_value());
  EXPECT_EQ(reset.headerLines[1].value_or(""), "Iteration 4");
  for (const auto& row : reset.rows) EXPECT_TRUE(row.has_value());
}

// The fit's worker hands its input to the core and the driver the job of the
// input's settings; its result holds how the run ended and the status and
// counters as the driver left them, taken on the worker.
TEST_F(FitScreenEngineTest, TheFitsWorkerRunsTheJobOfItsInputsSettingsAndGivesBackTheEnd) {
  FitJobInput input;
  input.controlFilePath = "/data/fits/run.fit";
  input.kineticCalculator = true;
  input.fitScreenStyle.maxRunsToPlot = 7;
  input.cellDataSettings = std::make_shared<const CellDataJobSettings>();
  FITPLOTS::PlottedWavelength[3] = 2;  // as an earlier fit left it

  struct Seen {
    const CellDataJobSettings* settings = nullptr;
    std::string path;
    int32_t equilibrium = -1, kinetic = -1;
    int32_t maxRunsToPlot = 0;
    int32_t plottedWavelength = 0;
  } seen;
  FitJobResult result;
  std::thread worker([&] {
    gate_.workOnThisThread();
    result = FitJobRun(input, [&](std::string& path, int32_t& equilibrium, int32_t& kinetic, int32_t& status,
                                  const RunDataJob& job) {
      seen.settings = job.settings();
      seen.path = path;
      seen.equilibrium = equilibrium;
      seen.kinetic = kinetic;
      seen.maxRunsToPlot = FitScreenStyleCore.maxRunsToPlot;
      seen.plottedWavelength = FITPLOTS::PlottedWavelength[3];
      FITSTATUS::FITSTATUSLINE(1, "Fitting started", false);
      FITSTATUS::FITSTATUSLINE(2, "Iteration 12", false);
      status = -1;
    });
  });
  worker.join();
  EXPECT_EQ(result.status, -1);
  EXPECT_EQ(result.ending, "Calculation interrupted by user");  // the input is a calculator's run
  for (const auto& line : result.finalStatus.headerLines) EXPECT_TRUE(line.has_value()) << "every line of the end";
  EXPECT_EQ(result.finalStatus.headerLines[0].value_or(""), "Fitting started");
  EXPECT_EQ(result.finalStatus.headerLines[1].value_or(""), "Iteration 12");
  EXPECT_EQ(seen.settings, input.cellDataSettings.get());
  EXPECT_EQ(seen.path, "/data/fits/run.fit");
  EXPECT_EQ(seen.equilibrium, 0);
  EXPECT_EQ(seen.kinetic, 1);
  EXPECT_EQ(seen.maxRunsToPlot, 7);
  EXPECT_EQ(seen.plottedWavelength, -1) << "no wavelength is chosen at a fit's start";
}

// The plot appearance window's "Go" is refused while the kinetic
// calculator's job runs, which holds the course's data: the calculator's
// range settings stay as the job has them, though an earlier course is shown.
TEST_F(FitScreenEngineTest, WhileTheJobRunsTheKineticCourseIsRefusedAndTheRangeStays) {
  COMMON_UNCLASSIFIED::CONCTREADY = 1;  // a course is on show
  KINETICS::CONCTNPOINTS = 200;
  FitScreenEngine engine;
  engine.Start(true);
  EXPECT_FALSE(engine.KineticCourseRequest(50, 0.0f, 25.0f));
  EXPECT_EQ(KINETICS::CONCTNPOINTS, 200);
}

TEST(FitJobValues, TheHeaderSaysHowTheRunEnded) {
  EXPECT_EQ(FitEndingText(-1, FitJobKind::Fit), "Fit interrupted by user");
  EXPECT_EQ(FitEndingText(0, FitJobKind::Fit), "Fit complete");
  EXPECT_EQ(FitEndingText(32, FitJobKind::Fit), "Fit error 32");
  EXPECT_EQ(FitEndingText(-1, FitJobKind::Calculation), "Calculation interrupted by user");
  EXPECT_EQ(FitEndingText(0, FitJobKind::Simulation), "Simulation complete");
  EXPECT_EQ(FitHeaderEndLine("Fit complete", "Fitting started 17-12-2026"), "Fit complete   Fitting started 17-12-2026");
  EXPECT_EQ(FitHeaderEndLine("Fit complete", ""), "Fit complete");
  EXPECT_EQ(FitHeaderEndLine("", "Fitting started"), "Fitting started");
}

}  // namespace
