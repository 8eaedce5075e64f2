// The deconvolution job end to end without a window: rows checked and
// compacted, spectra read into the core, every scan solved, one cell data
// file per species read back with the mixing concentrations; listings,
// detail output and the failures the user is told about.
#include "files/deconvolution/deconvolution_job.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <sstream>

#include "core/analysis/deconvolution_arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/run_data_services.h"
#include "files/cell_data_core_services.h"
#include "files/cell_data_file_reader.h"
#include "files/deconvolution/deconvolution_listing.h"
#include "files/deconvolution/deconvolution_output.h"
#include "tests/support/file_text.h"
#include "tests/support/files/mixed_spectra_run.h"
#include "tests/support/scoped_table.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

using brunvel::testing::FileText;

namespace brunvel {
namespace {

using testruns::MixedConcentration;
using testruns::MixedRunShape;

// Solves runs whose three species have known concentrations, so that each result can be compared
// with MixedConcentration. Deconvolve in the fixture passes the rows through
// DeconvolutionRowsCheck into job_, gives the job its run, sets up the core and solves;
// DeconvolutionOutputsWrite follows, and Load reads its files back. Solved values and radius grids
// are held by the core's DECONVOLUTION arrays, so tests look at them only after Deconvolve. Debug
// and detail settings must be in job_ before that call, while a different output folder is set
// after it, because the row check is given the folder. Callers of Load assert that its result is
// not null.
std::unique_ptr<CellScanData2> Load(const std::filesystem::path& path) {
  std::unique_ptr<CellScanData2> run;
  uint32_t tagBits = 0, statusBits = 0;
  EXPECT_EQ(CellDataFileLoad(path.string(), false, false, false, false, tagBits, run, statusBits, nullptr), 0)
      << path;
  return run;
}

// Members are constructed before SetUp runs, so services_ takes hold of the services table before
// InstallRunDataServices changes it. prompts_ is built on answers_ and must stay declared after
// it, since members are constructed in declaration order and destroyed in reverse.
class DeconvolutionJobTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallRunDataServices(); }

  // The rows of the three species with a blank row between the first two.
  std::vector<DeconvolutionRow> Rows(const MixedRunShape& shape) {
    const std::vector<std::string> spectra = testruns::MixedSpectrumFiles(dir_.path(), shape);
    // The three output names cover three spellings: "a" has no suffix and becomes a.abr, "b.ABR"
    // keeps its capitals, and " c.abr " loses its blanks. The empty second row takes no species
    // number, so beta is species 2 although it stands in row 3.
    return {{"alpha", spectra[0], "a"}, {}, {"beta", spectra[1], "b.ABR"}, {"gamma", spectra[2], " c.abr "}};
  }

  // Checks the rows, fills the core and runs the worker on a copy of run.
  DeconvolutionOutcome Deconvolve(const CellScanData2& run, const MixedRunShape& shape) {
    // EXPECT rather than ASSERT, here and below: ASSERT needs a function returning void, and this
    // one returns the outcome. A failed check is therefore recorded, but the later steps still
    // run.
    EXPECT_EQ(DeconvolutionRowsCheck(Rows(shape), dir_.path().string(), job_), "");
    // The job gets its own copy, so the caller's run keeps the original radii for the comparisons
    // made after the job has worked.
    job_.run = std::make_shared<CellScanData2>(run);
    EXPECT_EQ(DeconvolutionCoreSetUp(job_), "");
    return DeconvolutionRun(job_, {}, {});
  }

  testing::ScopedTable<RunDataServices> services_{runDataServices()};
  testing::ScriptedAnswerer answers_;
  testing::ScopedCorePrompt prompts_{answers_};
  testing::TempDir dir_;
  DeconvolutionJob job_;
};

TEST_F(DeconvolutionJobTest, EachSpeciesFileHoldsItsConcentrationsAtTheRunsRadii) {
  const MixedRunShape shape{.scans = 3, .points = 25};
  CellScanData2 run = testruns::MixedRun(shape);
  // A deleted point (its stored value spoilt) is interpolated: exact, since
  // the concentrations are linear in radius.
  run.scans[1].columns[4].points[10].signal = 99.0f;
  // The mark uses the same zero-based scan, column and point as the line that spoils the signal.
  // Without it the value 99 would enter the solution and push the concentrations at that radius
  // far outside the 5e-5 margin.
  run.ScanMarkAdd(1, 4, 10);
  const DeconvolutionOutcome outcome = Deconvolve(run, shape);
  EXPECT_TRUE(outcome.unsolvedScans.empty());
  EXPECT_EQ(outcome.failure, "");
  std::vector<int> progress;
  std::string error;
  ASSERT_TRUE(DeconvolutionOutputsWrite(job_, CellDataWriteRequest{}, [&](int i) { progress.push_back(i); }, error))
      << error;
  // One call per species, counted from 0 in row order. The blank row causes no call, so the
  // numbers run without a gap.
  EXPECT_EQ(progress, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(answers_.messages().empty());

  const char* names[] = {"a.abr", "b.ABR", "c.abr"};
  for (int k = 1; k <= 3; ++k) {
    const std::unique_ptr<CellScanData2> read = Load(dir_ / names[k - 1]);
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->IsMultiWavelength());
    // The file of one species is an ordinary single-wavelength file that only remembers where it
    // came from: the deconvolved flag is set, the multi-wavelength flag is cleared, and a single
    // column 0 with wavelength 0 remains.
    EXPECT_NE(read->cellInfo.flags & kCellMwlDeconvolved, 0);
    EXPECT_EQ(read->cellInfo.flags & kCellMultiWavelength, 0);
    EXPECT_EQ(read->columnWavelengths, (std::map<uint16_t, uint16_t>{{0, 0}}));
    EXPECT_EQ(read->nDeconvSpecies, 0);
    ASSERT_EQ(read->ScanCount(), 3);
    for (int s = 0; s < 3; ++s) {
      ASSERT_EQ(read->scans[s].columns.size(), 1u);
      const std::vector<ScanPoint>& points = read->scans[s].columns[0].points;
      ASSERT_EQ(points.size(), 25u);
      for (int p = 0; p < 25; ++p) {
        // Radii are compared exactly here, because the columns share one set of radii and it must
        // come back from the file unchanged. The test with resampled radii needs a margin instead.
        EXPECT_EQ(points[p].radius, run.scans[s].columns[0].points[p].radius);
        EXPECT_NEAR(points[p].signal, MixedConcentration(k, points[p].radius, s), 5e-5)
            << "species " << k << " scan " << s << " point " << p;
      }
    }
  }
}

// With ownRadii the columns do not share their radii, so the signals have to be brought onto one
// grid per scan before the wavelengths can be solved together.
TEST_F(DeconvolutionJobTest, ColumnsWithTheirOwnRadiiAreSolvedOnTheScansGrid) {
  const MixedRunShape shape{.scans = 2, .points = 20, .ownRadii = true};
  CellScanData2 run = testruns::MixedRun(shape);
  run.scans[0].columns[7].points[5].signal = -3.0f;  // deleted: left out of the resampling
  run.ScanMarkAdd(0, 7, 5);
  const DeconvolutionOutcome outcome = Deconvolve(run, shape);
  EXPECT_TRUE(outcome.unsolvedScans.empty());
  std::string error;
  ASSERT_TRUE(DeconvolutionOutputsWrite(job_, CellDataWriteRequest{}, {}, error)) << error;
  for (int s = 0; s < 2; ++s) {
    const float* grid = DECONVOLUTION::DECONVRADII_COLUMN(s);
    ASSERT_NE(grid, nullptr);
    // The grid starts at the first radius that all columns have reached. Any smaller radius would
    // lie before the first point of column 29, where there is nothing to interpolate from.
    EXPECT_EQ(grid[0], run.scans[s].columns[29].points[0].radius);  // the largest first radius
    const std::unique_ptr<CellScanData2> read = Load(dir_ / "b.ABR");
    ASSERT_NE(read, nullptr);
    const std::vector<ScanPoint>& points = read->scans[s].columns[0].points;
    // The grid's last radius is the first column's last: no value there.
    ASSERT_EQ(points.size(), 19u);
    for (int p = 0; p < 19; ++p) {
      // Rounding to steps of 0.0001 moves a radius by at most 0.5e-4; the extra 0.1e-4 leaves room
      // for float error. The expected concentration is taken at the grid radius, where the
      // solution was made, and not at the rounded one.
      EXPECT_NEAR(points[p].radius, grid[p], 0.6e-4);  // the file keeps 0.0001 cm steps
      EXPECT_NEAR(points[p].signal, MixedConcentration(2, grid[p], s), 5e-5) << s << " " << p;
    }
  }
}

TEST_F(DeconvolutionJobTest, RowsAreCheckedInOrderWithTheirMessages) {
  const std::string spectrum = testruns::MixedSpectrumFiles(dir_.path(), {})[0];
  const std::string missing = (dir_ / "none.txt").string();
  const std::string folder = dir_.path().string();
  struct Case {
    std::vector<DeconvolutionRow> rows;
    std::string directory;
    std::string message;
  };
  // Line numbers in the messages count from 1. Wholly blank rows are passed over, but a row with
  // only an output name is not blank: the third case is refused for its path although its species
  // name is missing too, so the path is tested before the name.
  const Case cases[] = {
      {{{"a", spectrum, "a"}}, folder + "/bad|folder", "The output directory path " + folder + "/bad|folder is invalid."},
      {{{}, {}}, folder, "You haven't specified any species to be deconvolved"},
      {{{"a", spectrum, "a"}, {"", "", "out"}}, folder, "The extinction coefficient path  is invalid in line 2."},
      {{{"a", missing, "a"}}, folder,
       "Extinction coefficient filename \"" + missing + "\" was not found, or filename is illegal.\nComplete path was \"" +
           missing + "\" (length=" + std::to_string(missing.size()) + ")"},
      {{{"a", spectrum, ""}}, folder, "Output filename is missing in line 1."},
      {{{"a", spectrum, "sub/x"}}, folder, "The output filename sub/x is invalid in line 1."},
      {{{"a", spectrum, ".."}}, folder, "The output filename .. is invalid in line 1."},
      {{{"a", spectrum, "a"}, {"", spectrum, "b"}}, folder, "A species name is missing in line 2."},
  };
  for (const Case& c : cases) {
    DeconvolutionJob job;
    EXPECT_EQ(DeconvolutionRowsCheck(c.rows, c.directory, job), c.message);
    // In the third and last cases the first row is good and the second is not. The job must still
    // hold no species, so a refused table never leaves a partly filled job.
    EXPECT_TRUE(job.species.empty());
  }
}

// The suffix is recognised in either case and left as typed, but it needs its dot: "abr" alone
// counts as a name and becomes "abr.abr".
TEST(DeconvolutionOutputName, EndsInAbrWithoutSurroundingBlanks) {
  EXPECT_EQ(DeconvolutionOutputName("run5"), "run5.abr");
  EXPECT_EQ(DeconvolutionOutputName("Run5.ABR"), "Run5.ABR");
  EXPECT_EQ(DeconvolutionOutputName("  x.abr "), "x.abr");
  EXPECT_EQ(DeconvolutionOutputName("abr"), "abr.abr");
  EXPECT_EQ(DeconvolutionOutputNameWarning("run5"), "");
  for (const char* typed : {"a/b", "a\\b"}) {
    EXPECT_EQ(DeconvolutionOutputNameWarning(typed),
              std::string("The output run (.abr) filename \"") + typed +
                  "\" must be a filename only (no directories or subdirectories).\nSpecify the remainder of the path "
                  "in the Output directory window.");
  }
}

TEST_F(DeconvolutionJobTest, DebugListsEveryFortiethScanInBothListings) {
  const MixedRunShape shape{.scans = 100, .points = 12, .wavelengths = 8};
  job_.debug = true;
  Deconvolve(testruns::MixedRun(shape), shape);
  const std::string worker = FileText(dir_ / "DeconvolveDebug.txt");
  const std::string solver = FileText(dir_ / "DeconvolveSolutionDebug.txt");
  for (int s = 0; s < 100; ++s) {
    // Scans 0, 40 and 80 of the 100 are listed. The worker's listing counts scans from 0 and the
    // solver's from 1, so scan index 40 is "iScan=40" in one and "iScan = 41" in the other. The
    // blank after the number matters: without it, looking for scan 4 would also find 41.
    const bool listed = s % 40 == 0;
    EXPECT_EQ(worker.find("iScan=" + std::to_string(s) + " iRadius=0") != std::string::npos, listed) << s;
    EXPECT_EQ(solver.find("Solution for iScan = " + std::to_string(s + 1) + " ") != std::string::npos, listed) << s;
  }
  EXPECT_NE(worker.find("  1 253.0 "), std::string::npos);
  // The residual line of a solution is the sum of the squares listed above it.
  std::istringstream lines(solver.substr(solver.find("Solution for iScan = 1 ")));
  // norm2 starts at -1, which no sum of squares can give, so a listing without a residual line
  // fails the check for a value of at least 0.
  double sum = 0.0, norm2 = -1.0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("norm2 = ", 0) == 0) {
      norm2 = std::stod(line.substr(8));
      break;
    }
    std::istringstream fields(line);
    int row = 0;
    double ax = 0, b = 0, residual = 0, square = 0;
    // Only lines that begin with five numbers are added up; headings fail the extraction and leave
    // the sum alone.
    if (fields >> row >> ax >> b >> residual >> square) sum += square;
  }
  EXPECT_GE(norm2, 0.0);
  // The margin is relative because the residuals of an exact mixture are tiny. The added 1e-30
  // keeps it above zero if every listed square is 0.
  EXPECT_NEAR(norm2, sum, 1e-6 * sum + 1e-30);
}

TEST_F(DeconvolutionJobTest, DetailOutputListsTheTimeAlignmentAroundTheChosenRadius) {
  const MixedRunShape shape{.scans = 3, .points = 25, .wavelengths = 6, .timeOffsetStep = 2.0f};
  job_.detail.baseFileName = "Deconv_Detail";
  job_.detail.enabled = true;
  job_.detail.directoryChoice = 2;
  // The scan is given counting from 1 but the wavelength column counting from 0, as the heading
  // "Scan 2 Wavelength = 253.0 nm (1)" shows.
  job_.detail.params[0].intValue = 2;        // scan 2
  job_.detail.params[1].intValue = 1;        // wavelength column 1
  job_.detail.params[2].doubleValue = 6.01;  // nearest point 14 at 6.0098 cm
  const CellScanData2 run = testruns::MixedRun(shape);
  Deconvolve(run, shape);
  std::istringstream text(FileText(dir_ / "Deconv_Detail.txt"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  // Three heading lines, then ten records around point 14: five before it, the point itself and
  // four after it, which makes points 9 to 18. The radii are 0.0007 cm apart, so point 9 is at
  // 6.0063 and point 18 at 6.0126.
  ASSERT_EQ(lines.size(), 3u + 10u);
  EXPECT_EQ(lines[0], run.ScanRangeText());
  EXPECT_EQ(lines[1].rfind("Scan 2 Wavelength = 253.0 nm (1) Nominal scan time = ", 0), 0u);
  EXPECT_EQ(lines[2], "       r        t0        t1           y0           y1            f     Result y ");
  EXPECT_EQ(lines[3].substr(0, 8), " 6.00630");  // point 9
  EXPECT_EQ(lines[12].substr(0, 8), " 6.01260");  // point 18
  std::vector<InterpolationRecord> none;
  EXPECT_EQ(DeconvolutionDetailText(run, 1, 0, 6.0, none),
            "Scan 2: no time-interpolation records for wavelength column 0\n");
}

// Two wavelengths give two equations for three unknown concentrations, so no scan has a unique
// solution. The outcome lists scans counting from 1.
TEST_F(DeconvolutionJobTest, ScansWithTooFewWavelengthsAreCountedAndReported) {
  const MixedRunShape shape{.scans = 2, .points = 10, .wavelengths = 2};
  const DeconvolutionOutcome outcome = Deconvolve(testruns::MixedRun(shape), shape);
  EXPECT_EQ(outcome.unsolvedScans, (std::vector<int>{1, 2}));
  EXPECT_EQ(DeconvolutionUnsolvedText(outcome).rfind("2 of 2 scans could not be deconvolved (scan 1, 2)", 0), 0u);
}

TEST_F(DeconvolutionJobTest, AScanWithAWavelengthWithoutKeptPointsIsReported) {
  const MixedRunShape shape{.scans = 2, .points = 6, .wavelengths = 8};
  CellScanData2 run = testruns::MixedRun(shape);
  for (int p = 0; p < 6; ++p) run.ScanMarkAdd(1, 3, p);  // scan 2, column 3: every point deleted
  const DeconvolutionOutcome outcome = Deconvolve(run, shape);
  // Seven of the eight wavelengths still have points, more than three species need, yet the scan
  // is given up as a whole.
  EXPECT_EQ(outcome.unsolvedScans, std::vector<int>{2});
  double value = 0;
  DECONVOLUTION::DECONVCONC_VALUE(0, 1, 0, value);
  // The middle index is the scan. The unsolved scan reads back as NO_VALUE rather than as a stale
  // or zero concentration, while the scan before it keeps its solution.
  EXPECT_EQ(value, NO_VALUE);
  DECONVOLUTION::DECONVCONC_VALUE(0, 0, 0, value);
  EXPECT_NEAR(value, MixedConcentration(1, 6.0, 0), 5e-5);
}

TEST_F(DeconvolutionJobTest, AnUnwritableFolderIsOneErrorNamingEveryFile) {
  const MixedRunShape shape{.scans = 1, .points = 10};
  Deconvolve(testruns::MixedRun(shape), shape);
  // Changed only now, because Deconvolve sets the job up with the existing temporary folder. The
  // folder "gone" is not created anywhere in the test.
  job_.outputDirectory = (dir_ / "gone").string();
  std::string error;
  EXPECT_FALSE(DeconvolutionOutputsWrite(job_, CellDataWriteRequest{}, {}, error));
  EXPECT_TRUE(answers_.messages().empty());  // the screen shows the error
  for (const char* name : {"a.abr", "b.ABR", "c.abr"}) EXPECT_NE(error.find((dir_ / "gone" / name).string()), std::string::npos);
  EXPECT_TRUE(job_.run->IsMultiWavelength());  // nothing was tried
}

}  // namespace
}  // namespace brunvel
