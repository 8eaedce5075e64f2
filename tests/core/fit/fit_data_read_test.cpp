// Reading the runs of a fit: velocity and equilibrium runs from a fake reader
// that serves analytic profiles, simulated runs, and a run that cannot be read.
#include "core/fit/fit_data_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/data/numerics/physical_constants.h"
#include "core/data/values/blank_info.h"
#include "core/data/values/cell_data_summary.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_setup_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_cell_values.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/records/simulated_output_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/cell_data_fetch.h"
#include "core/data/services/log_services.h"
#include "core/data/services/progress_services.h"
#include "core/data/services/record_families.h"
#include "core/data/services/run_data_services.h"
#include "core/data/services/unit_table.h"
#include "core/fit/run_fit_arrays.h"
#include "core/fit/setup/fit_log.h"
#include "core/output/output_names.h"
#include "core/output/report_document.h"
#include "tests/support/scoped_table.h"
#include "tests/support/temp_dir.h"

namespace FITDATA {
namespace {

using brunvel::testing::ScopedTable;

constexpr int32_t kRpm = 40000;
constexpr double kLow = 6.025;   // range to fit, between grid radii
constexpr double kHigh = 6.075;

// One run served by the fake reader: scan s has `points` radii from
// 6.00 + shift(s) in steps of 0.01 cm, signal a r + b s (linear in r, so that
// interpolation reproduces it) and weight 1 / (s + 1).
struct AnalyticRun {
  // A count of 7 still halves to 3, so shift moves scans 4 to 7 outward and the pairs 1-4, 2-5 and
  // 3-6 each join an unshifted scan to a shifted one.
  int32_t scans = 0;
  int32_t points = 12;
  bool equilibrium = false;
  int32_t readStatus = 0;
  int32_t headerStatus = 0;
  std::vector<std::string> blankFiles{};  // source paths of the run's blank sets
  double shift(int32_t s) const { return !equilibrium && s > scans / 2 ? 0.005 : 0.0; }
  // Rounded to float like the reader's radius array, so the tests can form their expected values
  // from the very radii that were stored.
  float radius(int32_t j, int32_t s) const { return static_cast<float>(6.00 + shift(s) + 0.01 * (j - 1)); }
  static double signal(double r, int32_t s) { return 2.0 * r - 0.1 * s; }
  // Each scan weighs differently, so a pair built from the wrong scans shows in its weight: scans
  // 1 and 4 weigh 1/2 and 1/5, and their pair 1 / (2 + 5) = 1/7.
  static float weight(int32_t s) { return 1.0f / static_cast<float>(s + 1); }
  static int32_t elapsed(int32_t s) { return 600 * s; }
};

// Replaces the file readers, the log and the sizing callback by fakes, so a test describes its
// runs with AddRun, calls Read and then inspects the global run and scan tables. Those tables
// outlive a test, which is why SetUp resets the inputs and TearDown frees the arrays; a test that
// changes other globals resets them itself.
class FitDataRead : public ::testing::Test {
 protected:
  void SetUp() override {
    brunvel::runDataServices().cellDataFileSummaryRead = [this](int32_t& status, const char* path, int32_t length,
                                                                 CELLDATA::CELLDATASUMMARY& summary) {
      // The path comes with a length and is cut to it; at() throws for a path no AddRun
      // registered, so a wrongly passed path cannot go unnoticed.
      const AnalyticRun& run = runs_.at(std::string(path, static_cast<size_t>(length)));
      summary = {};
      summary.NTIMES = run.scans;
      summary.MAXPOINTS = run.points;
      summary.MENISCUSTOBASE = run.points;
      // Bit 0 of the flags marks an equilibrium run; from it FITDATA_READ sets EQUILIBRIUMFIT,
      // which the tests check afterwards.
      summary.FLAGS = run.equilibrium ? 1 : 0;
      status = run.headerStatus;
    };
    brunvel::runDataServices().cellDataFileRead = [this](CELLDATA::CellDataFileReadArgs& args) { Serve(args); };
    brunvel::logServices().generalLogLine = [this](std::string_view line) { log_ += std::string(line) + "\n"; };
    brunvel::progressServices().fitDataSized = [] { return 0; };
    FITINFO::GNLOG = 1;
    FITINFO::SIMULATION = 0;
    FITINFO::KINETICCALCULATOR = 0;
    FITINFO::RRSIZE = 50;
    COMMON_SPECIES::NSPECIES = 1;
    DATAXFERCONTROL::XF_DCDTINMIN.COUNT = 0;
    DATAXFERCONTROL::XF_DATATYPE = 'R';
    // Three is the highest run number the tests use; settings such as ISMULTIWL or the cell weight
    // left by an earlier test would change how a run is read.
    for (int32_t run = 1; run <= 3; ++run) {
      RUNINFO::NWL(run) = 1;
      RUNINFO::ISMULTIWL(run) = 0;
      RUNINFO::SBSTART(run) = 0;
      RUNINFO::cellWeight(run) = {};
    }
  }
  void TearDown() override {
    // The sized arrays are global, so they are released here for the next test to size its own,
    // also after a test that ended early at a failed ASSERT.
    SCANDATA::SCANARRAYSFREE();
    CELLDATA::R_XL.deallocate();
    CELLDATA::Y_XL.deallocate();
    CELLDATA::W_XL.deallocate();
    COMMON_SPECIES::EXTCOEFF.deallocate();
    SCANDATA::SIM.deallocate();
    SCANDATA::DECONSPECIES.deallocate();
    FITINFO::GNLOG = 0;
    FITINFO::SIMULATION = 0;
    RUNINFO::NRUNS = 1;
  }

  // Call it with rising numbers from 1: NRUNS takes the last number given, so a lower one added
  // later would drop the runs above it. All scans of the run are marked for fitting.
  void AddRun(int32_t number, AnalyticRun run) {
    const std::string path = "/runs/run" + std::to_string(number) + ".abr";
    runs_[path] = run;
    RUNINFO::CELLDATAFILEPATH(number) = path;
    RUNINFO::NRUNS = number;
    for (int32_t s = 1; s <= run.scans; ++s) brunvel::ScanToFitSet(s, number, true);
  }

  // Acts as the cell data reader: it reports the status, lists the blank files if the caller asked
  // for them, then fills the transfer block and the caller's radius, value and weight arrays,
  // which must already be sized for the run.
  void Serve(CELLDATA::CellDataFileReadArgs& args) {
    const AnalyticRun& run = runs_.at(std::string(args.path));
    args.status = run.readStatus;
    // The caller may pass no block; when it does, the block is cleared first so that no blank set
    // of an earlier run remains in it.
    if (args.multiWavelengthBlock != nullptr) {
      brunvel::BlankInfo& blanks = *args.multiWavelengthBlock;
      blanks = {};
      blanks.nBlankSets = static_cast<uint8_t>(run.blankFiles.size());
      for (size_t k = 0; k < run.blankFiles.size(); ++k)
        std::snprintf(blanks.blankSets[k].sourcePath, sizeof blanks.blankSets[k].sourcePath, "%s",
                      run.blankFiles[k].c_str());
    }
    // A failed read leaves the transfer block and the arrays untouched, so the caller has to act
    // on the status alone.
    if (run.readStatus != 0) return;
    // The reader sets every field of the transfer block it fills: the speed
    // stage and scan numbers an earlier read left must not show through.
    CELLDATA::CELLDATAXFERTYPE& x = CELLDATA::CELLDATAXFER;
    brunvel::RecordsToInitial(x);
    x.NSCANSREAD = run.scans;
    x.CELLNUM = 2;
    x.MENISCUSBYSPEED(1) = 5.95;
    x.BASEBYSPEED(1) = 7.15;
    x.FITRANGE0READ = kLow;
    x.FITRANGE1READ = kHigh;
    x.RUNDESCRREAD = "analytic";
    const double omega = brunvel::AngularVelocityFromRpm(kRpm);
    for (int32_t s = 1; s <= run.scans; ++s) {
      x.SCANNPOINTS(s) = run.points;
      x.SCANSPEEDRPM(s) = kRpm;
      x.SCANELAPSEDSEC(s) = AnalyticRun::elapsed(s);
      x.SCANTEMPDEGC(s) = 20.0;
      // The speed is constant from time zero, so the integral of omega squared is a plain product:
      // at 40000 rpm omega is about 4188.8 rad/s, and scan 1 at 600 s gives about 1.05e10.
      x.SCANW2T(s) = omega * omega * AnalyticRun::elapsed(s);
      x.SCANWAVELENGTHNM(s) = 280.0;
      for (int32_t j = 1; j <= run.points; ++j) {
        // The signal is taken at the rounded radius, not at the double it came from, so value and
        // stored radius lie on the same line.
        const float r = run.radius(j, s);
        (*args.radii)(j, s) = r;
        (*args.values)(j, 1, s) = static_cast<float>(AnalyticRun::signal(r, s));
        (*args.weights)(j, 1, s) = AnalyticRun::weight(s);
      }
    }
  }

  // Reads all runs added so far; a nonzero argument makes it a later reading. The -1 fill shows
  // entries left unset. In the failure tests entry 0 is the result code, entry 1 the run concerned
  // and entry 3 the status the file reader gave.
  std::array<int32_t, 4> Read(int32_t later = 0) {
    std::array<int32_t, 4> status{-1, -1, -1, -1};
    FITDATA_READ(1, later, 4, status);
    return status;
  }

  // These members are built before SetUp runs, so each receives its service table as it was before
  // the fakes are put in.
  ScopedTable<brunvel::RunDataServices> runData_{brunvel::runDataServices()};
  ScopedTable<brunvel::LogServices> logs_{brunvel::logServices()};
  ScopedTable<brunvel::ProgressServices> progress_{brunvel::progressServices()};
  std::map<std::string, AnalyticRun> runs_;
  std::string log_;
};

TEST_F(FitDataRead, VelocityRunBecomesScanPairDifferences) {
  const AnalyticRun run{.scans = 7};
  AddRun(1, run);
  EXPECT_EQ(Read()[0], 0);
  EXPECT_EQ(FITINFO::EQUILIBRIUMFIT, 0);
  // An odd scan count drops the last scan.
  EXPECT_EQ(RUNINFO::NSCANS(1), 6);
  EXPECT_NE(log_.find("will be used."), std::string::npos);
  // The meniscus and range pass through single precision on their way from the file, so an exact
  // comparison needs the same cast; 5.95 as a double would not match.
  EXPECT_EQ(RUNINFO::RM(1), static_cast<float>(5.95));
  EXPECT_EQ(RUNINFO::RRANGE0(1), static_cast<float>(kLow));
  EXPECT_EQ(RUNINFO::RPM(1), kRpm);
  EXPECT_NEAR(RUNINFO::TAVG(1), 293.15, 1e-12);
  const double omega = 2.0 * brunvel::kPi * kRpm / 60.0;
  for (int32_t s = 1; s <= 6; ++s) {
    EXPECT_NEAR(COMMON_UNCLASSIFIED::SCANTIME(s, 1), AnalyticRun::elapsed(s), 1e-9) << s;
    EXPECT_NEAR(RUNINFO::OMSQT(s, 1), omega * omega * AnalyticRun::elapsed(s), 1e-3) << s;
  }
  const int32_t pairs = 3;
  for (int32_t p = 1; p <= pairs; ++p) {
    const int32_t later = p + pairs;
    // The variances of the two scans add, and the weight is the inverse of their sum.
    const double pairWeight = 1.0 / (1.0 / AnalyticRun::weight(p) + 1.0 / AnalyticRun::weight(later));
    // The later scan starts 0.005 cm further out: the first radius has no
    // partner there (signal 0, weight 1e-10).
    EXPECT_NEAR(SCANDATA::OBS(1, 1, p, 1), AnalyticRun::signal(run.radius(1, p), p), 1e-5);
    EXPECT_NEAR(SCANDATA::WT(1, 1, p, 1), 1e-10, 1e-15);
    float low = 1e30f, high = -1e30f;
    // Point 1 is left out because it has no partner; the last radius, 6.11, still lies inside the
    // later scan, which ends at 6.115.
    for (int32_t j = 2; j <= run.points; ++j) {
      const double r = run.radius(j, p);
      EXPECT_EQ(SCANDATA::RADII(j, p, 1), static_cast<float>(r));
      // The radius term cancels, which leaves 0.1 times the scan distance: 0.3 for each of these
      // pairs. Subtracting without interpolation would be off by 2 * 0.005 = 0.01, far beyond the
      // tolerance.
      const double difference = AnalyticRun::signal(r, p) - AnalyticRun::signal(r, later);
      EXPECT_NEAR(SCANDATA::OBS(j, 1, p, 1), difference, 2e-5) << p << " " << j;
      EXPECT_NEAR(SCANDATA::WT(j, 1, p, 1), pairWeight, 1e-6);
      // The expected extremes cover only the points inside the fit range, so the unpaired first
      // point, with its signal near 12, must not enter DCDTMIN or DCDTMAX.
      if (SCANDATA::RADII(j, p, 1) >= kLow && SCANDATA::RADII(j, p, 1) <= kHigh) {
        low = std::min(low, static_cast<float>(SCANDATA::OBS(j, 1, p, 1)));
        high = std::max(high, static_cast<float>(SCANDATA::OBS(j, 1, p, 1)));
      }
    }
    // Radii 6.00 .. 6.11: the first beyond 6.025 is point 4, the last not beyond 6.075 point 8.
    EXPECT_EQ(RUNINFO::NSTART(p, 1), 4);
    EXPECT_EQ(RUNINFO::NCUTOFF(p, 1), 8);
    EXPECT_NEAR(SCANDATA::DCDTMIN(p, 1), low, 1e-6);
    EXPECT_NEAR(SCANDATA::DCDTMAX(p, 1), high, 1e-6);
  }
}

TEST_F(FitDataRead, WeightingType4TakesEachWavelengthsNoise) {
  AddRun(1, {.scans = 4});
  // Type 4 must override the weights the reader delivers: those would give pair 1-3 a weight of 1
  // / (2 + 4) = 1/6 instead of the 2 expected below.
  RUNINFO::cellWeight(1).type = 4;
  // The noise table is filled by the reader; here it is set after sizing by
  // the reader itself.
  brunvel::runDataServices().cellDataFileRead = [this](CELLDATA::CellDataFileReadArgs& args) {
    // Replaces the reader installed by SetUp but still serves the run through it; the noise is set
    // inside the read because the table is sized only by then.
    Serve(args);
    SCANDATA::WLSTDDEV(1, 1) = 0.5;
  };
  ASSERT_EQ(Read()[0], 0);
  // Both scans weigh 1/0.25 = 4, so each pair weighs 2.
  EXPECT_NEAR(SCANDATA::WT(5, 1, 1, 1), 2.0, 1e-6);
  EXPECT_NEAR(SCANDATA::WT(5, 1, 2, 1), 2.0, 1e-6);
}

TEST_F(FitDataRead, EquilibriumRunKeepsEveryScan) {
  // An odd count on purpose: without pairs there is no reason to drop a scan, so all three must
  // remain, where a velocity run of three would lose one.
  const AnalyticRun run{.scans = 3, .equilibrium = true};
  AddRun(1, run);
  EXPECT_EQ(Read()[0], 0);
  EXPECT_EQ(FITINFO::EQUILIBRIUMFIT, 1);
  EXPECT_EQ(RUNINFO::NSCANS(1), 3);
  EXPECT_EQ(RUNINFO::NPOINTSCALC(1), run.points);
  EXPECT_EQ(CLAVERIEINFO::NSPACINGS(1), 1);
  for (int32_t s = 1; s <= 3; ++s) {
    for (int32_t j = 1; j <= run.points; ++j) {
      // The samples are stored without interpolation or differencing, so exact equality with the
      // value rounded to float is right here.
      EXPECT_EQ(SCANDATA::SCANSEQ(j, 1, s, 1), static_cast<float>(AnalyticRun::signal(run.radius(j, s), s)));
      EXPECT_EQ(SCANDATA::WT(j, 1, s, 1), AnalyticRun::weight(s));
    }
    EXPECT_EQ(RUNINFO::NSTART(s, 1), 4);
    EXPECT_EQ(RUNINFO::NCUTOFF(s, 1), 8);
    // The signal rises with the radius: its extremes lie at the range's ends.
    EXPECT_EQ(SCANDATA::SCANSEQMIN(s, 1), static_cast<float>(SCANDATA::SCANSEQ(4, 1, s, 1)));
    EXPECT_EQ(SCANDATA::SCANSEQMAX(s, 1), static_cast<float>(SCANDATA::SCANSEQ(8, 1, s, 1)));
  }
}

TEST_F(FitDataRead, EquilibriumReportNamesEachBlankFileOrSaysNoneWasUsed) {
  AddRun(1, {.scans = 3, .equilibrium = true, .blankFiles = {"/blanks/b1.RA1", "/blanks/b2.RA2"}});
  AddRun(2, {.scans = 3, .equilibrium = true});
  brunvel::testing::TempDir dir;
  DATAXFERCONTROL::XF_OPARREPT = OUTPUTSWITCHTYPE{};
  DATAXFERCONTROL::XF_OPARREPT.PRODUCE = 1;
  DATAXFERCONTROL::XF_OPARREPT.TYPE = 1;
  OUTPUTNAMES::OUTPUTBASE = (dir.path() / "fit").string();
  // The base name is a fixed-length text with its used length kept separately, so both have to be
  // set together.
  OUTPUTNAMES::OUTPUTBASELEN = static_cast<int32_t>(OUTPUTNAMES::OUTPUTBASE.trimmed().size());
  const int32_t status = Read()[0];
  // The text is copied before the report window is written to and the switch is reset; the status
  // is asserted only after that, so a failed read does not leave report output switched on for
  // later tests.
  const std::string report = brunvel::TheReportDocument().plainText();
  const int32_t clear = 0;
  brunvel::ReportWindowWrite(clear, nullptr, 0);
  DATAXFERCONTROL::XF_OPARREPT = OUTPUTSWITCHTYPE{};
  ASSERT_EQ(status, 0);
  // The run number in a five-wide column followed by a tab starts the row of run 2. Cutting the
  // report there ties each blank text to its own run; searching the whole report could not tell
  // them apart.
  const size_t run2 = report.find("    2\t");
  ASSERT_NE(run2, std::string::npos) << report;
  const std::string first = report.substr(0, run2), second = report.substr(run2);
  EXPECT_NE(first.find("b1.RA1\tBlank 1"), std::string::npos) << first;
  EXPECT_NE(first.find("b2.RA2\tBlank 2"), std::string::npos) << first;
  EXPECT_NE(second.find("No blanks were used for this run file"), std::string::npos) << second;
}

TEST_F(FitDataRead, AnUnreadableSecondRunStopsTheReading) {
  AddRun(1, {.scans = 4});
  AddRun(2, {.scans = 4, .readStatus = 5});
  AddRun(3, {.scans = 4});
  // An impossible radius as a marker: if it is still there after the call, run 3 was not read once
  // run 2 had failed.
  RUNINFO::RM(3) = -1.0;
  const std::array<int32_t, 4> status = Read();
  EXPECT_EQ(status[0], 1);
  EXPECT_EQ(status[1], 2);
  EXPECT_EQ(status[3], 5);
  EXPECT_EQ(RUNINFO::NSTART(1, 1), 4);
  // Run 1 was fully processed before the failure: point 5 of pair 1-3 holds the difference 0.1 * 2
  // = 0.2.
  EXPECT_NE(SCANDATA::OBS(5, 1, 1, 1), 0.0);
  EXPECT_EQ(RUNINFO::RM(3), -1.0);
  EXPECT_NE(log_.find("*** Terminating fitting because an error occurred reading a cell data file"),
            std::string::npos);
}

TEST_F(FitDataRead, AnUnreadableHeaderIsAnUnreadableFile) {
  AddRun(1, {.scans = 4});
  AddRun(2, {.scans = 4, .headerStatus = 6});
  RUNINFO::RM(1) = -1.0;
  const std::array<int32_t, 4> status = Read();
  EXPECT_EQ(status, (std::array<int32_t, 4>{1, 2, 0, 6}));
  // Run 1 is readable, yet its marker survives: a bad header in any run ends the call before the
  // data of the first run are stored, unlike the failed data read in the test above.
  EXPECT_EQ(RUNINFO::RM(1), -1.0);
}

TEST_F(FitDataRead, SimulatedRunTruncatesEachScanTime) {
  FITINFO::SIMULATION = 1;
  FITINFO::EQUILIBRIUMFIT = 0;
  // With the scan and result output off, the test checks only the tables and writes no simulated
  // files.
  FITINFO::SIMULATIONWRITESSCANS = 0;
  FITINFO::SIMULATIONWRITESABR = 0;
  DATAXFERCONTROL::XF_OPARCONCR.PRODUCE = 0;
  RUNINFO::NRUNS = 1;
  using namespace DATAXFERCONTROL;
  XF_TOTALSCANS = 5;
  XF_TIME0 = 0.0;
  XF_TIMEINTERVAL = 90.5;
  XF_SPEED = 40000.0;
  XF_TEMPERATURE = 20.0;
  XF_MENISCUSSIM = 5.9;
  XF_BASESIM = 7.2;
  XF_OPTICS = 1;
  XF_NSPACINGS(1) = 2;
  XF_GRIDDENS(2, 1) = 7;
  EXPECT_EQ(Read()[0], 0);
  // The result is compared exactly below, so the order of these operations matters; another
  // grouping could differ in the last bit.
  const double omega = 40000.0 / 60.0 * 2.0 * brunvel::kPi;
  // The times are 0, 90.5, 181, 271.5 and 362, each cut to whole seconds on its own. Truncating
  // the interval first would give 270 for scan 4 instead of 271.
  const int32_t expected[] = {0, 90, 181, 271, 362};
  EXPECT_EQ(RUNINFO::NSCANS(1), 5);
  EXPECT_EQ(SIMULATEDOUTPUT::SIMFILEEXT.view(), "RAS");  // absorbance optics: the scan files' kind
  for (int32_t s = 1; s <= 5; ++s) {
    EXPECT_EQ(COMMON_UNCLASSIFIED::SCANTIME(s, 1), expected[s - 1]);
    EXPECT_EQ(RUNINFO::OMSQT(s, 1), omega * omega * expected[s - 1]);
    // The point count comes from RRSIZE, set to 50 in SetUp, and the fit range spans all of it
    // from 1 to 50.
    EXPECT_EQ(RUNINFO::NPOINTSEXP(s, 1), 50);
    EXPECT_EQ(RUNINFO::NSTART(s, 1), 1);
    EXPECT_EQ(RUNINFO::NCUTOFF(s, 1), 50);
  }
  EXPECT_EQ(RUNINFO::RM(1), 5.9);
  EXPECT_EQ(RUNINFO::RRANGE1(1), static_cast<float>(7.2));
  EXPECT_EQ(RUNINFO::TAVG(1), 20.0 + 273.15);
  EXPECT_EQ(CLAVERIEINFO::NSPACINGS(1), 2);
  EXPECT_EQ(CLAVERIEINFO::GRIDDENS(2, 1), 7);
  EXPECT_NE(log_.find("Concentration units = ABSORB"), std::string::npos);
}

TEST_F(FitDataRead, RunParametersAtTheFirstReadingAndHeldGeometryFromTheFile) {
  AddRun(1, {.scans = 4});
  ASSERT_EQ(PARAMETERS_ALLOCATE(10), 0);
  // Two rows are in use before the reading; the run parameters it adds must go behind them, and
  // the ten allocated rows leave room for that.
  COMMON_PARAMETERS::NPARAMTABLE = 2;
  // A held meniscus without a value and a held base with one.
  for (const auto& [k, type, value] : {std::tuple{1, 16, NO_VALUE}, std::tuple{2, 17, 7.0}}) {
    PARAMETERDATATYPE& r = COMMON_PARAMETERS::PARAMTABLE(k);
    r.PTYPE = type;
    // The identifier packs two numbers as 1000 times the first plus the second, so 1001 means 1
    // and 1.
    r.ID = 1001;
    r.FIT = 0;
    r.VALUE = r.USERVALUE = value;
    // The row is found through this index by type, so a row without its entry here would not be
    // seen as the run's held meniscus or base.
    COMMON_PARAMETERS::PARAMINDEX(type, 1, 1) = k;
  }
  RUNINFO::DENSITY(1) = 1.01;
  ASSERT_EQ(Read()[0], 0);
  // Only the held value that was missing is filled from the file; the base keeps its given 7.0
  // although the file says 7.15.
  EXPECT_EQ(COMMON_PARAMETERS::PARAMTABLE(1).VALUE, static_cast<float>(5.95));
  EXPECT_EQ(COMMON_PARAMETERS::PARAMTABLE(2).VALUE, 7.0);
  // Two rows were there and four are added, density first as row 3 and temperature last as row 6.
  ASSERT_EQ(COMMON_PARAMETERS::NPARAMTABLE, 6);
  const PARAMETERDATATYPE& density = COMMON_PARAMETERS::PARAMTABLE(3);
  EXPECT_EQ(density.PTYPE, 3);
  EXPECT_EQ(density.ID, 1001);
  EXPECT_EQ(density.FIT, 0);
  EXPECT_EQ(density.VALUE, 1.01);
  EXPECT_EQ(density.BRIEFNAME.view(), "de    ");
  EXPECT_EQ(COMMON_PARAMETERS::PARAMTABLE(6).PTYPE, 1);
  EXPECT_EQ(COMMON_PARAMETERS::PARAMTABLE(6).BRIEFNAME, "T");
  EXPECT_NEAR(COMMON_PARAMETERS::PARAMTABLE(6).VALUE, 293.15, 1e-12);
  EXPECT_NE(log_.find("   dens "), std::string::npos);
  // A later reading resamples, adds no parameter and still logs the run.
  log_.clear();
  // The nonzero argument makes this a later reading. Adding the four run parameters again would
  // raise the count to 10.
  ASSERT_EQ(Read(1)[0], 0);
  EXPECT_EQ(COMMON_PARAMETERS::NPARAMTABLE, 6);
  EXPECT_NE(log_.find("Random subset"), std::string::npos);
  EXPECT_NE(log_.find(" Reading cell data for run  1"), std::string::npos);
  for (int32_t p = 1; p <= 2; ++p) {
    // Equal neighbours are allowed, since a resampled scan may hold a radius more than once, but
    // the radii must still not fall.
    for (int32_t j = 2; j <= 12; ++j) EXPECT_LE(SCANDATA::RADII(j - 1, p, 1), SCANDATA::RADII(j, p, 1));
  }
  PARAMETERS_DEALLOCATE();
  // The index would otherwise keep pointing at rows that have just been freed, and the next test
  // to read a run would follow it.
  COMMON_PARAMETERS::PARAMINDEX.fill(0);
}

TEST_F(FitDataRead, EquilibriumFitsKeepEachSpeciesLoadingValue) {
  AddRun(1, {.scans = 2, .equilibrium = true});
  ASSERT_EQ(PARAMETERS_ALLOCATE(6), 0);
  COMMON_PARAMETERS::NPARAMTABLE = 1;
  PARAMETERDATATYPE& load = COMMON_PARAMETERS::PARAMTABLE(1);
  load.PTYPE = 7;
  load.ID = 1001;
  load.CONCUNITS = 0;
  load.VALUE = load.USERVALUE = 2.0;
  COMMON_SPECIES::NCOMPONENTS = 1;
  COMMON_SPECIES::COMPONENTISSPECIES(1) = 1;
  // Cleared first, so that the 2.0 found after the reading can only have come from the parameter
  // row.
  COMMON_PARAMETERS::SPECIESLOADCONC(1, 1) = 0.0;
  ASSERT_EQ(Read()[0], 0);
  EXPECT_EQ(COMMON_PARAMETERS::SPECIESLOADCONC(1, 1), 2.0);
  EXPECT_EQ(load.BRIEFNAME, "Ld");
  COMMON_SPECIES::NCOMPONENTS = 0;
  PARAMETERS_DEALLOCATE();
  COMMON_PARAMETERS::PARAMINDEX.fill(0);
}

TEST_F(FitDataRead, DebugListingOfScansPairsAndDifferences) {
  const AnalyticRun run{.scans = 6};
  AddRun(1, run);
  brunvel::testing::TempDir dir;
  const std::string path = (dir.path() / "listing.txt").string();
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(31, path, "listing"), 0);
  UNITTABLE::DEBUGOUTPUTUNIT(11) = 31;
  CLAVERIEINFO::DEBUGOUTPUTENABLED(11) = 1;
  // The listing step is the whole part of this value: 5.7 gives every 5th point, so 1, 6 and 11 of
  // the 12. Rounding would give every 6th.
  FITINFO::DEVELOPERPARAMS(1) = 5.7;
  const int32_t status = Read()[0];
  CLAVERIEINFO::DEBUGOUTPUTENABLED(11) = 0;
  FITINFO::DEVELOPERPARAMS(1) = 0.0;
  // The unit is closed before the file is opened for reading, so that all written lines are in it.
  UNITTABLE::UNIT_CLOSE(31);
  ASSERT_EQ(status, 0);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::string listing = text.str();
  // Scan 6 belongs to the shifted half: its first radius is 6.005, the signal 2 * 6.005 - 0.6 =
  // 11.41 and the weight 1/7.
  EXPECT_NE(listing.find("Scan data for fit 1 run 1 scan 6 wavelength 1  Every 5th point\n"
                         "             Radius           Scan         Weight\n"
                         "   1   6.005000E+00   1.141000E+01   1.428571E-01\n"
                         "   6   6.055000E+00   1.151000E+01   1.428571E-01\n"
                         "  11   6.105000E+00   1.161000E+01   1.428571E-01\n"),
            std::string::npos)
      << listing;
  // Six scans make three pairs, so scan 4 is the first to be interpolated onto its partner's
  // radii, and 3 with 6 is the last pair.
  EXPECT_NE(listing.find("Interpolated 2nd half data for fit 1 run 1 scan 4  Every 5th point"), std::string::npos);
  EXPECT_NE(listing.find("Difference of scan pairs for fit 1 run 1 scan 3 - scan 6  Every 5th point"),
            std::string::npos);
}

TEST_F(FitDataRead, XmlLogWrapsEachRunsScansInRunInfoAndEndsWithTheParameterTable) {
  AddRun(1, {.scans = 4});
  AddRun(2, {.scans = 2});
  brunvel::testing::TempDir dir;
  const std::string path = (dir.path() / "log.xml").string();
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(brunvel::kXmlLogUnit, path, "xml log"), 0);
  FITINFO::XMLLOG = 1;
  const int32_t status = Read()[0];
  FITINFO::XMLLOG = 0;
  UNITTABLE::UNIT_CLOSE(brunvel::kXmlLogUnit);
  ASSERT_EQ(status, 0);
  std::ifstream in(path);
  std::vector<std::string> tags;  // the first word of every line
  for (std::string line; std::getline(in, line);) {
    const size_t start = line.find_first_not_of(' ');
    // Cuts the tag name without its attributes or closing bracket. A blank line would make substr
    // throw, so the log must not contain one.
    tags.push_back(line.substr(start, line.find_first_of(" >", start) - start));
  }
  // Gives the index of the first such tag from a position on, or the number of tags if there is
  // none; the last check below relies on that to prove the table is present.
  const auto at = [&](std::string_view tag, size_t from = 0) {
    return std::find(tags.begin() + static_cast<std::ptrdiff_t>(from), tags.end(), tag) - tags.begin();
  };
  ASSERT_EQ(tags.front(), "<RunInfo");
  const auto first = at("<ScanInfo"), second = at("<ScanInfo", first + 1), close = at("</RunInfo");
  // The scans are counted between neighbouring markers: 4 for run 1, then 2 for run 2, both before
  // the first closing RunInfo tag. The log lists single scans, not pairs.
  EXPECT_EQ(std::count(tags.begin() + first, tags.begin() + second, "<ScanDetail"), 4);
  EXPECT_EQ(std::count(tags.begin() + second, tags.begin() + close, "<ScanDetail"), 2);
  EXPECT_LT(close, at("<ParamTable"));
  EXPECT_LT(at("<ParamTable"), static_cast<std::ptrdiff_t>(tags.size()));
  // The read buffers are given back once every run is read.
  EXPECT_FALSE(CELLDATA::W_XL.allocated());
}

TEST_F(FitDataRead, AMultiWavelengthRunWithoutSpectrumFilesFailsAndTheOthersAreRead) {
  AddRun(1, {.scans = 4});
  AddRun(2, {.scans = 4});
  RUNINFO::ISMULTIWL(1) = 1;
  // All species paths are emptied because the path table is global and could still name a file
  // from elsewhere.
  for (int32_t k = 1; k <= brunvel::kMaxSpecies; ++k) RUNINFO::EXTCOEFFPATH(k, 1) = "";
  const std::array<int32_t, 4> status = Read();
  RUNINFO::ISMULTIWL(1) = 0;
  EXPECT_EQ(status[0], kSpectrumUnavailable);
  // The failure names run 1, but run 2 is still read and has its fit range set, whereas an
  // unreadable data file stops the reading at once.
  EXPECT_EQ(status[1], 1);
  EXPECT_EQ(RUNINFO::NSTART(1, 2), 4);
}

// Positions count from 1: nStart is the first radius beyond lo and nCutoff the last not beyond hi.
// In the first case 5.95 at point 2 is passed over for its equal at point 3.
TEST(PointRangeFind, EqualNeighboursAndEmptyRanges) {
  struct Case {
    std::vector<double> r;
    double lo, hi;
    int32_t nStart, nCutoff;
    // An empty range is also returned as 2 and 1, so a loop from nStart to nCutoff makes no pass.
    // The range 5.92 to 5.97 holds only point 2 and counts as empty.
    bool empty;
  };
  const Case cases[] = {
      // Of two equal neighbours only the later counts.
      {{5.90, 5.95, 5.95, 6.00}, 5.92, 6.10, 3, 4, false},
      {{5.90, 6.00, 6.00, 6.10}, 5.80, 6.05, 1, 3, false},
      // A range beyond the last radius.
      {{5.90, 5.95, 6.00}, 6.50, 6.70, 2, 1, true},
      // The first radius already beyond the upper end.
      {{5.90, 5.95, 6.00}, 5.00, 5.50, 2, 1, true},
      // One point inside is no range.
      {{5.90, 5.95, 6.00}, 5.92, 5.97, 2, 1, true},
      {{5.90, 5.95, 6.00}, 5.00, 7.00, 1, 3, false},
  };
  for (const Case& c : cases) {
    const PointRange range = PointRangeFind(c.r, c.lo, c.hi);
    EXPECT_EQ(range.nStart, c.nStart) << c.lo << " " << c.hi;
    EXPECT_EQ(range.nCutoff, c.nCutoff) << c.lo << " " << c.hi;
    EXPECT_EQ(range.empty, c.empty) << c.lo << " " << c.hi;
  }
}

}  // namespace
}  // namespace FITDATA
