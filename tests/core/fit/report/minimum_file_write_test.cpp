// Minimum files of a small velocity or equilibrium run whose calculated
// signal is known exactly: the file's records, its brief form, the status
// rows, the plot refresh, the failure message and the round trip through the
// replicate reader and the best-fit loader's rule.
#include "core/fit/report/minimum_file_write.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_plot_tables.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/fit_thread_inputs.h"
#include "core/data/records/model_records.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/records/species_records.h"
#include "core/data/services/job_gate.h"
#include "core/data/services/progress_services.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/text_formats.h"
#include "core/fit/minimiser_records.h"
#include "core/fit/minimum_file_read.h"
#include "core/fit/report/fit_plot_data.h"
#include "core/fit/report/minimum_file_name.h"
#include "core/output/output_header.h"
#include "core/output/output_names.h"
#include "tests/support/file_text.h"
#include "tests/support/scoped_table.h"
#include "tests/support/status_posts_heard.h"
#include "tests/support/temp_dir.h"

using brunvel::testing::FileLines;

namespace brunvel {
namespace {

using testing::ScopedTable;
using testing::TempDir;
using V = std::vector<std::string>;

// Velocity scan s of the simulation at grid point g, wavelength w: pair
// differences depend on point, wavelength and pair and are quarters (exact in
// the file's six digits).
double Sim(int32_t g, int32_t w, int32_t s) { return 0.5 * g * s * s + 0.25 * w * s + 2.0 * s; }

// Fixture for tests that drive the writer through program-wide records. SetUp fills the output
// names, the switches and the parameter table. The run itself is built by VelocityRun, or by hand
// in the equilibrium test, and must exist before Write is called. The expected numbers all come
// from Sim by way of Calc, so a change to Sim changes the literal file texts below as well.
class MinimumFileWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    OUTPUTNAMES::OUTPUTBASE = (dir_ / "cell3").string();
    // Appears in the file name as three digits: 4 gives "Min004".
    OUTPUTNAMES::OUTPUTNUMBER = 4;
    OUTPUTHEADERDATA::NOUTPUTHEADERLINES = 2;
    OUTPUTHEADERDATA::OUTPUTHEADERLINES(1) = "Brunvel test";
    OUTPUTHEADERDATA::OUTPUTHEADERLINES(2) = "Fit file: cell3.abc";
    DATAXFERCONTROL::XF_OPARMIN = OUTPUTSWITCHTYPE{};
    DATAXFERCONTROL::XF_OPARMIN.PRODUCE = 1;
    // With 1 the name carries the output number, as in cell3_01Min004.txt. The round trip test
    // sets 0 and gets cell3_01.min.
    DATAXFERCONTROL::XF_OPARMIN.NUMBERSEQ = 1;
    DATAXFERCONTROL::XF_MINSCANPAIRPRINT.fill(0);
    SCANDATA::DCDTINMIN.COUNT = 0;
    FITINFO::WRITEMINFILES = 1;
    FITINFO::SIMULATION = 0;
    FITINFO::GNLOG = 0;
    FITINFO::FITTYPE = 1;
    FITINFO::FITTYPENAME = "StdDev";
    FITINFO::GRAND_TOTAL_COUNT = 10;
    MINIMISERS::REPLICATEINDEX = 1;
    // The count goes on from one write to the next within a test, so it is set back here for the
    // first file to say "Minimum 1".
    MINFILES::MINIMUMCOUNT = 0;
    MODELINFO::MODEL.PARPERSPECIES = 0;
    TEXTFORMATS::NUMBERFORMAT = "ES12.4";
    CLAVERIEINFO::VARIABLEGRID = 0;
    FitThreadInputs::plotsAvailable = 0;
    for (auto& column : FITPLOTS::PlottedWavelength) column = 0;
    // Keeps each message box as "caption: text" in boxes_ instead of showing it, so a test can
    // compare the exact wording and count the boxes.
    promptServices().message = [this](const PromptRequest& request) {
      boxes_.push_back(request.caption + ": " + request.text);
      return DefaultAnswer(request);
    };
    // Stays last: a failed ASSERT inside Parameters leaves that function only, and here nothing
    // after it depends on the table.
    Parameters();
  }
  void TearDown() override {
    Release();
    PARAMETERS_DEALLOCATE();
    OUTPUTHEADERDATA::NOUTPUTHEADERLINES = 0;
    // The equilibrium test turns this on, and the records outlive the fixture, so it is turned off
    // for whatever test runs next.
    FITINFO::EQUILIBRIUMFIT = 0;
    TEXTFORMATS::NUMBERFORMAT.clear();
  }

  // Frees the arrays that VelocityRun and the equilibrium test allocate. Both call it first, so a
  // test may build a second run, as the loop over "with files" and "without files" does.
  static void Release() {
    SCANDATA::SCANARRAYSFREE();
    SCANDATA::SIM.deallocate();
    OBJECTIVE::SIMRADIUS.deallocate();
  }

  // Two fitted parameters, the second log-fitted; the minimisers' point table
  // holds the new best point in column 1.
  void Parameters() {
    ASSERT_EQ(PARAMETERS_ALLOCATE(3), 0);
    // Two fitted parameters but three table rows: row 3 is derived, so it has no entry in x_ and
    // must not appear in the file's parameter values or codes.
    COMMON_PARAMETERS::NPARAMS = 2;
    COMMON_PARAMETERS::NPARAMTABLE = 3;
    auto& t = COMMON_PARAMETERS::PARAMTABLE;
    t(1).PTYPE = 2, t(1).ID = 1;
    t(2).PTYPE = 3, t(2).ID = 1;
    // The search works on the logarithm of this parameter: x_[1] is log(4), while the file, the
    // status row and BESTVALUE must show 4.
    t(2).USELOG = 1;
    t(3).PTYPE = 7, t(3).ID = 1001;  // a derived parameter
    t(3).DERIVEDEQN = 1;
    t(3).VALUE = 0.75;
    COMMON_PARAMETERS::PARAMNAME(1) = "s";
    COMMON_PARAMETERS::PARAMNAME(2) = "D";
    // The other columns get -1000, so the 37 seen in the file and in the status row can come from
    // column 1 alone.
    for (int32_t k = 1; k <= 3; ++k) COMMON_PARAMETERS::ITER(k) = -1000;
    COMMON_PARAMETERS::ITER(1) = 37;
    // Rows are parameters and columns are points. The values are those of the search, so the
    // second one is a logarithm.
    COMMON_PARAMETERS::PARAMS(1, 1) = x_[0];
    COMMON_PARAMETERS::PARAMS(2, 1) = x_[1];
    COMMON_PARAMETERS::FUNCVALUE(1) = 0.125;
  }

  // One velocity run of `scans` scans on a grid of `points` points that are
  // also the data radii; pair k fitted over `ranges[k-1]`.
  void VelocityRun(int32_t scans, int32_t points, int32_t wavelengths,
                   const std::vector<std::pair<int32_t, int32_t>>& ranges) {
    Release();
    FITINFO::EQUILIBRIUMFIT = 0;
    RUNINFO::NRUNS = 1;
    RUNINFO::NSCANS(1) = scans;
    RUNINFO::NWL(1) = RUNINFO::NWAVELENGTHS(1) = wavelengths;
    RUNINFO::ISMULTIWL(1) = wavelengths > 1 ? 1 : 0;
    RUNINFO::RM(1) = 5.9;
    RUNINFO::CELLDATAFILEPATH(1) = "/data/cell3.abr";
    SCANDATA::MAXRADII = points;
    SCANDATA::MAXWAVELENGTHS = wavelengths;
    CLAVERIEINFO::NRADII = points;
    // Whole-number division: 5 scans give 2 pairs, scans 1 and 3 and scans 2 and 4, with scan 5
    // left over. SIM is sized by scans, but OBS, WT, RESIDPLOT and RADII by pairs.
    const int32_t pairs = scans / 2;
    ASSERT_EQ(OBJECTIVE::SIMRADIUS.allocate(points, 1, 1), 0);
    ASSERT_EQ(SCANDATA::SIM.allocate(points, wavelengths, scans, 1), 0);
    ASSERT_EQ(SCANDATA::OBS.allocate(points, wavelengths, pairs, 1), 0);
    ASSERT_EQ(SCANDATA::WT.allocate(points, wavelengths, pairs, 1), 0);
    ASSERT_EQ(SCANDATA::RESIDPLOT.allocate(points, wavelengths, pairs, 1), 0);
    ASSERT_EQ(SCANDATA::RADII.allocate(points, pairs, 1), 0);
    ASSERT_EQ(SCANDATA::WAVELENGTHS.allocate(wavelengths, 1), 0);
    SCANDATA::WT.fill(1.0f);
    for (int32_t w = 1; w <= wavelengths; ++w) SCANDATA::WAVELENGTHS(w, 1) = 2600 + 200 * w;
    for (int32_t g = 1; g <= points; ++g) {
      // Points 1 to 4 lie at 6.01 to 6.04, all beyond the 5.9 given to RM above.
      OBJECTIVE::SIMRADIUS(g, 1, 1) = 6.0 + 0.01 * g;
      for (int32_t w = 1; w <= wavelengths; ++w)
        for (int32_t s = 1; s <= scans; ++s) SCANDATA::SIM(g, w, s, 1) = Sim(g, w, s);
    }
    for (int32_t p = 1; p <= pairs; ++p) {
      RUNINFO::NPOINTSEXP(p, 1) = points;
      // First and last fitted point of the pair, both inclusive and counted from 1. `ranges` needs
      // one entry for each pair, since it is indexed without a check.
      RUNINFO::NSTART(p, 1) = ranges[static_cast<size_t>(p - 1)].first;
      RUNINFO::NCUTOFF(p, 1) = ranges[static_cast<size_t>(p - 1)].second;
      for (int32_t j = 1; j <= points; ++j) {
        SCANDATA::RADII(j, p, 1) = OBJECTIVE::SIMRADIUS(j, 1, 1);
        // The observed value lies exactly 0.5 above the calculated one at every point, so each
        // deviation in the file and each residual in the plot must be 0.5. Calc reads NSCANS,
        // which is why that is set earlier in this function.
        for (int32_t w = 1; w <= wavelengths; ++w) SCANDATA::OBS(j, w, p, 1) = Calc(j, w, p) + 0.5;
      }
    }
    // Plots the first to the last pair. The tests that look at PLOTCURVES rely on this range
    // covering the pairs they read.
    COMMON_UNCLASSIFIED::PLOTSCAN(1, 1) = 1;
    COMMON_UNCLASSIFIED::PLOTSCAN(2, 1) = pairs;
  }
  // The calculated difference of pair p: scan p minus scan p + P.
  static double Calc(int32_t j, int32_t w, int32_t p) {
    // Takes the scan count from the run records, so it is valid only after VelocityRun. With 5
    // scans, pair 2 at point 2 and wavelength 1 is Sim of scan 2 minus Sim of scan 4: 8.5 - 25 =
    // -16.5, the value in the expected file.
    const int32_t pairs = RUNINFO::NSCANS(1) / 2;
    return Sim(j, w, p) - Sim(j, w, p + pairs);
  }

  // Hands over the search-space point and its criterion, then finishes the files. The tests look
  // at the file after both calls, never between them.
  void Write() {
    MINFILEWRITE(x_, crit_);
    MinimumFilesFinish();
  }

  // Declared first and so destroyed last: the folder outlives the other members.
  TempDir dir_;
  ScopedTable<PromptServices> prompts_{promptServices()};
  ScopedTable<ProgressServices> progress_{progressServices()};
  // The point as the minimiser sees it: 1.5 as it is, and the log-fitted parameter as log(4).
  std::vector<double> x_{1.5, std::log(4.0)};
  double crit_ = 0.125;
  int posts_ = 0;
  V boxes_;
};

// The ranges differ on purpose. Pair 2 is fitted over points 2 to 3, so the rows for points 1 and
// 4 hold pair 1's columns alone and end there without padding. For pair 1 at point 1 the
// difference is -2*1*2 - 4.5 = -8.5, and the observed value is -8.
TEST_F(MinimumFileWrite, FullVelocityFileOfTwoPairs) {
  VelocityRun(5, 4, 1, {{1, 4}, {2, 3}});  // scan 5 belongs to no pair
  Write();
  // The name is the output base, the run as two digits, then the output number as three.
  EXPECT_EQ(MINFILENAME(1), (dir_ / "cell3_01Min004.txt").string());
  const V expected = {
      "Brunvel test",
      "Fit file: cell3.abc",
      "Run  1         Minimum 1  Iteration 37",
      "Cell data file: /data/cell3.abr",
      "*%* StdDev   =   1.2500000000000000E-001 Params:  1.5000000000000000E+000  4.0000000000000000E+000",
      "Param codes:    2      1    3      1",
      "      #     Radius   delta-C(obs)  delta-C(calc)            DEV  Radius   delta-C(obs)  delta-C(calc)  "
      "          DEV",
      // Pair p's difference at point j is -2j(p + 1) - 4.5; observed is 0.5 above it.
      "       1   6.01000   -8.00000E+00   -8.50000E+00    5.00000E-01",
      "       2   6.02000   -1.20000E+01   -1.25000E+01    5.00000E-01   6.02000   -1.60000E+01   -1.65000E+01 "
      "   5.00000E-01",
      "       3   6.03000   -1.60000E+01   -1.65000E+01    5.00000E-01   6.03000   -2.20000E+01   -2.25000E+01 "
      "   5.00000E-01",
      "       4   6.04000   -2.00000E+01   -2.05000E+01    5.00000E-01",
      "StdDev   =   1.2500000000000000E-001  s  =   1.5000000000000000E+000  D  =   4.0000000000000000E+000",
  };
  EXPECT_EQ(FileLines(MINFILENAME(1)), expected);
  // A successful write must not show a message box.
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(MinimumFileWrite, SelectedPairsThenTheDcdtSectionThenTheNames) {
  // Eight scans make four pairs, so pair 4 is scan 4 minus scan 8, which is the title the section
  // must carry.
  VelocityRun(8, 2, 1, {{1, 2}, {1, 2}, {1, 2}, {1, 2}});
  DATAXFERCONTROL::XF_MINSCANPAIRPRINT(4, 1) = 1;  // first, last and every third pair: 1 and 4
  DATAXFERCONTROL::XF_MINSCANPAIRPRINT(4, 2) = 3;
  SCANDATA::DCDTINMIN.COUNT = 1;
  // A negative entry stands for a position that depends on the run rather than a fixed pair
  // number.
  SCANDATA::DCDTINMIN.ENTRIES(1) = -2;  // the last pair
  COMMON_SPECIES::NSPECIES = 1;
  COMMON_SPECIES::SPECIESNAME(1) = "A";
  SCANDATA::DCDTSAVECONC.deallocate();  // whatever shape an earlier test left
  ASSERT_EQ(SCANDATA::DCDTSAVECONC.allocate(2, 1, 1, 1), 0);
  SCANDATA::DCDTSAVECONC(1, 1, 1, 1) = 0.5;
  SCANDATA::DCDTSAVECONC(2, 1, 1, 1) = 1.0;
  Write();
  // Freed before the first check on the file, because a failed ASSERT returns at once and would
  // leave this array behind for later tests.
  SCANDATA::DCDTSAVECONC.deallocate();
  SCANDATA::DCDTINMIN.COUNT = 0;
  const V lines = FileLines(MINFILENAME(1));
  // Six head records, the heading, two points, four lines of the species section (title, heading,
  // two radii) and the names record.
  ASSERT_EQ(lines.size(), 14u);
  const V tail(lines.begin() + 6, lines.end());
  const V expected = {
      "      #     Radius   delta-C(obs)  delta-C(calc)            DEV  Radius   delta-C(obs)  delta-C(calc)  "
      "          DEV",
      // Pair p's difference at point j is -4j(p + 2) - 9.
      "       1   6.01000   -2.05000E+01   -2.10000E+01    5.00000E-01   6.01000   -3.25000E+01   -3.30000E+01 "
      "   5.00000E-01",
      "       2   6.02000   -3.25000E+01   -3.30000E+01    5.00000E-01   6.02000   -5.65000E+01   -5.70000E+01 "
      "   5.00000E-01",
      "Scan 4 - scan 8 by species",
      "    Radius              A",
      "   6.01000    5.00000E-01",
      "   6.02000    1.00000E+00",
      "StdDev   =   1.2500000000000000E-001  s  =   1.5000000000000000E+000  D  =   4.0000000000000000E+000",
  };
  EXPECT_EQ(tail, expected);
}

// Switching the files off must not switch off the rest: the best values, the status row, the plot
// curves and the residual map are checked the same way on both passes.
TEST_F(MinimumFileWrite, BestValuesStatusRowsAndPlotAreRefreshedWithOrWithoutAFile) {
  const testing::StatusPostsHeard job([this](const JobStatusPost&) { ++posts_; });
  for (const bool produce : {true, false}) {
    SCOPED_TRACE(produce ? "with files" : "without files");
    // Clears away the first pass's file, which would otherwise make the second pass find one.
    // Removing a file that does not exist is no error for this call.
    std::filesystem::remove(MINFILENAME(1));
    DATAXFERCONTROL::XF_OPARMIN.PRODUCE = produce ? 1 : 0;
    FitThreadInputs::plotsAvailable = 0;
    posts_ = 0;
    VelocityRun(4, 6, 1, {{2, 5}, {2, 5}});
    // Read after the run is built and just before the write, so the later check counts the fills
    // of this write alone.
    const uint64_t fills = FITPLOTS::ResidualMapFills.load();
    Write();
    EXPECT_EQ(std::filesystem::exists(MINFILENAME(1)), produce);
    EXPECT_EQ(COMMON_PARAMETERS::PARAMTABLE(1).BESTVALUE, 1.5);
    // The value comes back from a logarithm, so it is compared within a few units in the last
    // place. Row 1 is copied unchanged and can be compared exactly.
    EXPECT_DOUBLE_EQ(COMMON_PARAMETERS::PARAMTABLE(2).BESTVALUE, 4.0);
    // The derived parameter is not in x_; its best value is taken from VALUE in the table.
    EXPECT_EQ(COMMON_PARAMETERS::PARAMTABLE(3).BESTVALUE, 0.75);
    EXPECT_EQ(FitThreadInputs::plotsAvailable.load(), 1);
    EXPECT_EQ(posts_, 1);
    // Curves are stored in single precision, so the expected value is narrowed in the same way.
    // Here it is -2*3*3 - 4.5 = -22.5.
    EXPECT_EQ(COMMON_UNCLASSIFIED::PLOTCURVES(3, 2, 1), static_cast<float>(Calc(3, 1, 2)));
    EXPECT_EQ(COMMON_UNCLASSIFIED::PLOTYMAX(1, 1), 0.5f);  // the residual
    // Point 5 is the last one inside the fitted range 2 to 5, so this checks that the upper end is
    // included.
    EXPECT_EQ(SCANDATA::RESIDPLOT(5, 1, 2, 1), 0.5f);
    EXPECT_EQ(SCANDATA::RESIDPLOT(6, 1, 2, 1), 0.0f);  // outside c..d: untouched zero
    EXPECT_EQ(FITPLOTDATA::PLOTMENISCI(1), 5.9f);
    // The map's new fill is told, for the residuals window's copy of it.
    EXPECT_EQ(FITPLOTS::ResidualMapFills.load(), fills + 1);
    // The whole text is compared on both passes, so a row left over in front from the first pass
    // would fail the second. The row holds the iteration, the fitted values and the criterion,
    // parted by tabs, and no derived parameter.
    const std::string row = FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Page, FITSTATUS::NSTATUSPAGES);
    EXPECT_EQ(row, "37\t  1.5000E+00\t  4.0000E+00\t  1.2500E-01");  // in the user's number form
  }
}

TEST_F(MinimumFileWrite, ASimulationWritesFilesButNoStatusRows) {
  FITINFO::SIMULATION = 1;
  VelocityRun(4, 3, 1, {{1, 3}, {1, 3}});
  // Puts a known text on the page first, so the check below shows that nothing was added to it or
  // put in its place.
  FITSTATUS::FITSTATUSRUNLINE(FITSTATUS::NSTATUSPAGES, "before", false);
  Write();
  EXPECT_TRUE(std::filesystem::exists(MINFILENAME(1)));
  EXPECT_EQ(FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Page, FITSTATUS::NSTATUSPAGES), "before");
}

TEST_F(MinimumFileWrite, EachMinimumReplacesTheFileAndCountsOnFromOne) {
  VelocityRun(2, 3, 1, {{1, 3}});
  // The log gives a second view of the count: the file keeps just the latest minimum, while the
  // log has a line for each.
  FITINFO::GNLOG = 1;
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(UNITTABLE::kGeneralLogUnit, (dir_ / "log.txt").string(), "log"), 0);
  Write();
  Write();
  // Closed before the log is read back, so that its lines are complete on disk.
  UNITTABLE::UNIT_CLOSE(UNITTABLE::kGeneralLogUnit);
  FITINFO::GNLOG = 0;
  EXPECT_EQ(FileLines(dir_ / "log.txt"), (V{"## New minimum 1", "## New minimum 2"}));
  const V lines = FileLines(MINFILENAME(1));
  EXPECT_EQ(lines[2], "Run  1         Minimum 2  Iteration 37");
  // Six head records, the heading, three points and the names record. Appending instead of
  // replacing would give 22.
  EXPECT_EQ(lines.size(), 11u);  // one file's records, not two
}

TEST_F(MinimumFileWrite, BriefFilesOmitTheDataOfEveryWavelength) {
  // Selects the brief form on top of PRODUCE, which SetUp has set to 1.
  DATAXFERCONTROL::XF_OPARMIN.PRODUCE2 = 1;
  VelocityRun(4, 3, 3, {{1, 3}, {1, 3}});
  Write();
  const V lines = FileLines(MINFILENAME(1));
  // Six head records, three records for each of the three wavelengths and one closing record.
  ASSERT_EQ(lines.size(), 6u + 9u + 1u);
  for (int w = 0; w < 3; ++w) {
    // Each wavelength's block starts three lines after the one before: 6, 9 and 12.
    EXPECT_EQ(lines[6 + 3 * w].substr(0, 30), "      #   Observed, calculated");
    EXPECT_EQ(lines[7 + 3 * w], "");
    EXPECT_EQ(lines[8 + 3 * w], "Best-fit values (same as above, but with names rather than codes)");
  }
}

TEST_F(MinimumFileWrite, RoundTripThroughTheReplicateReaderAndTheBestFitLoadersRule) {
  // A multi-wavelength run of five scans: two pairs, two wavelengths.
  VelocityRun(5, 6, 2, {{2, 6}, {1, 5}});
  DATAXFERCONTROL::XF_OPARMIN.NUMBERSEQ = 0;
  Write();
  EXPECT_EQ(MINFILENAME(1), (dir_ / "cell3_01.min").string());
  // Wipes the observed data, so whatever the check finds there was read from the file. The reader
  // puts the calculated column into OBS: the expected value is Calc, not Calc + 0.5.
  SCANDATA::OBS.fill(0.0);
  // Without noise the reader must return the file's numbers unchanged. They are multiples of a
  // quarter and small enough for six digits, so exact comparison holds.
  FITINFO::MONTECARLOSTDDEV = 0.0;
  const FITDATA::MinimumFileReadResult result = FITDATA::MINIMUMFILE_READ(2);
  ASSERT_EQ(result.status, FITDATA::kMinimumFileRead) << result.message;
  for (int32_t w = 1; w <= 2; ++w)
    for (int32_t p = 1; p <= 2; ++p)
      for (int32_t j = RUNINFO::NSTART(p, 1); j <= RUNINFO::NCUTOFF(p, 1); ++j)
        EXPECT_EQ(SCANDATA::OBS(j, w, p, 1), Calc(j, w, p)) << j << " " << w << " " << p;

  // The best-fit loader: lines of at most 222 characters; the numbers after
  // " Params:", three a line, then the (type, id) pairs after "Param codes:".
  std::ifstream in(MINFILENAME(1));
  std::string line;
  // Leaves `line` at the record with the parameter values. The search text begins with a space, so
  // the "Param codes:" record cannot match it.
  while (std::getline(in, line) && line.find(" Params:") == std::string::npos) {
  }
  ASSERT_LE(line.size(), 222u);
  std::vector<double> values;
  // Skips the eight characters of " Params:". Reading stops at the end of the line or at the first
  // text that is not a number.
  std::istringstream first(line.substr(line.find(" Params:") + 8));
  for (double v; first >> v;) values.push_back(v);
  std::vector<int32_t> codes;
  while (std::getline(in, line)) {
    ASSERT_LE(line.size(), 222u);
    // Tests for a prefix: rfind from position 0 matches at the start of the line or not at all.
    // The 12 below is the length of this label.
    if (line.rfind("Param codes:", 0) == 0) {
      std::istringstream rest(line.substr(12));
      for (int32_t c; rest >> c;) codes.push_back(c);
      break;
    }
    // Lines between the first values and the codes would carry further values. Two parameters fit
    // on the first line, so here the loop meets the codes at once.
    std::istringstream more(line);
    for (double v; more >> v;) values.push_back(v);
  }
  EXPECT_EQ(values, (std::vector<double>{1.5, 4.0}));
  EXPECT_EQ(codes, (std::vector<int32_t>{2, 1, 3, 1}));
}

TEST_F(MinimumFileWrite, AFileThatCannotBeWrittenIsNamedOncePerJobAndNothingElseIsWritten) {
  std::string refusal;
  // The message is told once per job, so the test has to hold a real job and later end it to see
  // the message again.
  JobGateHold job = JobGate::begin("The fit", 0, refusal);
  ASSERT_TRUE(job) << refusal;
  // A folder that does not exist makes the open fail. It must not be created either, which the
  // check for an empty directory covers.
  OUTPUTNAMES::OUTPUTBASE = (dir_ / "missing" / "cell3").string();
  VelocityRun(4, 3, 1, {{1, 3}, {1, 3}});
  Write();
  Write();
  // Two failed writes in the same fit of the same job give one box.
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], "Error opening minimum file: File = " + MINFILENAME(1) +
                           "  Unit = 4  I/O status = 2\n\nThe file " + MINFILENAME(1) +
                           " could not be written: its folder does not exist.");
  EXPECT_EQ(UNITTABLE::OUTPUTFAILURETEXTS().size(), 1u);  // the run is stopped
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 1);
  // Empties the list of failures and the stop request. The size of 1 found after the next write
  // must therefore come from that write.
  UNITTABLE::UNIT_OPENFAILURES_CLEAR();
  COMMON_UNCLASSIFIED::STOPWANTED = 0;
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
  // The failed file does not hold up the plot: the curve has its value of -2*2*2 - 4.5 = -12.5.
  EXPECT_EQ(COMMON_UNCLASSIFIED::PLOTCURVES(2, 1, 1), static_cast<float>(Calc(2, 1, 1)));  // still plotted
  // The next fit of the job tries again; its failure stops the run without a second box.
  MINIMISERS::REPLICATEINDEX = 2;
  Write();
  EXPECT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(UNITTABLE::OUTPUTFAILURETEXTS().size(), 1u);
  // A new job tells it again.
  job.end();
  JobGateHold next = JobGate::begin("The fit", 0, refusal);
  // Another new index, so this write too counts as a fresh fit, now within a new job.
  MINIMISERS::REPLICATEINDEX = 3;
  Write();
  EXPECT_EQ(boxes_.size(), 2u);
  // Both records are shared by the whole program, and TearDown does not reset them.
  UNITTABLE::UNIT_OPENFAILURES_CLEAR();
  COMMON_UNCLASSIFIED::STOPWANTED = 0;
}

TEST_F(MinimumFileWrite, EquilibriumFilesListEveryScanOnEveryLine) {
  // This test does not go through VelocityRun, so it frees the arrays itself before allocating its
  // own shapes.
  Release();
  FITINFO::EQUILIBRIUMFIT = 1;
  RUNINFO::NRUNS = 1;
  // Equilibrium scans stand alone and are not paired, so there are three data sets and the arrays
  // below are sized by scans.
  RUNINFO::NSCANS(1) = 3;
  RUNINFO::NWL(1) = RUNINFO::NWAVELENGTHS(1) = 1;
  RUNINFO::ISMULTIWL(1) = 0;
  SCANDATA::MAXRADII = 4;
  for (int32_t s = 1; s <= 3; ++s) {
    // Scan 1 covers points 1 to 3, scan 2 points 2 to 3 and scan 3 point 3 alone. The file's rows
    // run from the lowest start to the highest end, although the arrays have four points.
    RUNINFO::NSTART(s, 1) = s;
    RUNINFO::NCUTOFF(s, 1) = 3;
  }
  ASSERT_EQ(OBJECTIVE::SIMRADIUS.allocate(4, 1, 1), 0);
  ASSERT_EQ(SCANDATA::SCANSEQ.allocate(4, 1, 3, 1), 0);
  ASSERT_EQ(CLAVERIEINFO::SCANSEQHAT.allocate(4, 1, 3, 1), 0);
  ASSERT_EQ(SCANDATA::WT.allocate(4, 1, 3, 1), 0);
  ASSERT_EQ(SCANDATA::RADII.allocate(4, 3, 1), 0);
  SCANDATA::WT.fill(1.0f);
  // Observed 1 and calculated 0.75 give the deviation of 0.25 in every group.
  SCANDATA::SCANSEQ.fill(1.0);
  CLAVERIEINFO::SCANSEQHAT.fill(0.75);
  SCANDATA::RADII.fill(7.0);
  Write();
  const V lines = FileLines(MINFILENAME(1));
  ASSERT_EQ(lines.size(), 11u);  // six head records, the heading, points 1..3, the names
  EXPECT_EQ(lines[6].substr(0, 18), "      #   Radius:1");
  const std::string group = "   7.00000    1.00000E+00    7.50000E-01    2.50000E-01";
  // Unlike a velocity file, which leaves out a pair beyond its range, the row for point 1 has a
  // group for each scan.
  EXPECT_EQ(lines[7], "       1" + group + group + group);  // scans 2 and 3 too, outside their ranges

  SCANDATA::SCANSEQ.fill(0.0);  // and back as a replicate without noise
  FITINFO::MONTECARLOSTDDEV = 0.0;
  ASSERT_EQ(FITDATA::MINIMUMFILE_READ(2).status, FITDATA::kMinimumFileRead);
  // Also covers points outside the fitted ranges, such as point 1 of scan 3: what was listed is
  // read back.
  for (int32_t s = 1; s <= 3; ++s)
    for (int32_t j = 1; j <= 3; ++j) EXPECT_EQ(SCANDATA::SCANSEQ(j, 1, s, 1), 0.75);
}

}  // namespace
}  // namespace brunvel
