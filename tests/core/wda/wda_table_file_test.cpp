// The WDA table file: its name, header and sections, which wavelengths get
// one, and that parallel wavelengths each write their own.
#include "core/wda/wda_table_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data/records/run_info.h"
#include "core/data/text/fortran_format.h"
#include "core/dcdt/dcdt_arrays.h"
#include "core/output/output_header.h"
#include "core/output/output_names.h"
#include "core/wda/wda_dump_sections.h"
#include "core/wda/wda_settings.h"
#include "tests/core/data/trace_recorder.h"
#include "tests/core/wda/wda_run.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

using brunvel::testing::FileLines;

namespace {

using namespace brunvel::testing;
using namespace WDA_ANALYSIS;

// The text right-justified in a field of width characters.
std::string Right(std::string_view text, size_t width) {
  // The text must fit the field: the blank count is an unsigned difference, so a text longer than
  // width would ask for an enormous string.
  return std::string(width - text.size(), ' ') + std::string(text);
}

std::string Repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

size_t CountStartingWith(const std::vector<std::string>& lines, std::string_view start) {
  // A line shorter than start compares unequal, so short and empty lines need no separate check.
  return static_cast<size_t>(std::count_if(
      lines.begin(), lines.end(), [&](const std::string& l) { return l.compare(0, start.size(), start) == 0; }));
}

// A three-wavelength run with two radial points and every debug output on.
WdaRun ListedRun() {
  WdaRun run;
  run.nWL = 3;
  run.scansAtSpeed = {30};
  run.menisci = {6.0};
  run.bases = {7.2};
  const double omegaSq = OmegaSquared(50000);
  // Thirty scans at 1000, 1300, ... 9700 s. The time is stored multiplied by omega^2, and
  // FaxenSignal divides it out again.
  for (int32_t i = 0; i < 30; ++i) run.omegaSqT.push_back(omegaSq * (1000.0 + 300.0 * i));
  // The negative radius makes point 2 a skipped one, so valid points 1 and 3 are not neighbours
  // and a wrong index shows.
  run.radii = {6.4, -1, 6.6};
  // omegaSqT is captured by copy because the lambda outlives this function's local run. The factor
  // w gives each wavelength its own signal level, so data taken from the wrong wavelength differ.
  run.signal = [omegaSq, omegaSqT = run.omegaSqT](int32_t i, double r, int32_t w) {
    return w * FaxenSignal(r, omegaSqT[static_cast<size_t>(i - 1)], omegaSq, 5e-13, 5e-8, 1.0, 6.0);
  };
  return run;
}

// The tables are written from global settings, names and run arrays, so SetUp gives every test the
// same starting state and TearDown clears it for whatever runs next in the process.
class WdaTableFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first: it also sets sCorr to 1 and the dump flags to 0, and would undo the values
    // assigned further down.
    WdaSettingsReset();
    // The trailing blanks imitate a blank-padded Fortran string. The file names expected below
    // have none, so they must be dropped before the suffix is added.
    OUTPUTNAMES::OUTPUTBASE = (dir / "cell2").string() + "   ";
    OUTPUTHEADERDATA::OUTPUTHEADERLINES(1) = "Brunvel header one";
    OUTPUTHEADERDATA::OUTPUTHEADERLINES(2) = "Control file: run.dbc";
    OUTPUTHEADERDATA::NOUTPUTHEADERLINES = 2;
    RUNINFO::WAVELENGTHFLAGS.deallocate();
    ASSERT_EQ(RUNINFO::WAVELENGTHFLAGS.allocate(3, 1), 0);
    // Tags are wavelengths in tenths of a nanometre: 2800 is 280.0 nm and 2305 is 230.5 nm. The
    // third, 10005, has five digits and therefore yields no file name; tests that need three
    // listings replace it.
    RUNINFO::WAVELENGTHFLAGS(1, 1) = 2800;
    RUNINFO::WAVELENGTHFLAGS(2, 1) = 2305;
    RUNINFO::WAVELENGTHFLAGS(3, 1) = 10005;
    RUNINFO::NWAVELENGTHFLAGS = 3;
    wdaViscosityRatio = 1.02;
    wdaDensity = 1.0051;
    wdaPsv = 0.73;
    sCorr = 1.5;
  }
  void TearDown() override {
    DcdtArraysFree();
    RUNINFO::WAVELENGTHFLAGS.deallocate();
    RUNINFO::NWAVELENGTHFLAGS = 0;
    OUTPUTNAMES::OUTPUTBASE.clear();
    OUTPUTHEADERDATA::NOUTPUTHEADERLINES = 0;
    WdaSettingsReset();
  }
  // A header of radial points 1..n at 6.0 + 0.01 j cm (point 2 skipped), 40 scans each.
  std::vector<std::string> Header(int32_t n, bool floating) {
    DCDT::nRadialPoints = n;
    int32_t* counts = nullptr;
    NScansAllocate(n, counts);
    RadialPoints radii;
    for (int32_t j = 1; j <= n; ++j) {
      // counts is a plain pointer indexed from 0, while radii is indexed from 1.
      counts[j - 1] = 40;
      radii(j) = j == 2 ? -1 : 6.0 + 0.01 * j;
    }
    nSpeeds = 2;
    rpmOfSpeed(1) = 30000;
    rpmOfSpeed(2) = 50000;
    flotation = floating;
    RadiusOfSpeed meniscus, base;
    meniscus(1) = 5.9;
    meniscus(2) = 5.91;
    base(1) = 7.2;
    base(2) = 7.21;
    brunvel::WdaTableFile table;
    TABLEFILEOPEN(table, 1, meniscus, base, n, radii);
    // The file is closed before it is read back, so that everything written has reached the disk.
    table.Close();
    return FileLines(dir / "cell2_WDAdata_wl2800.txt");
  }
  TempDir dir;
};

TEST_F(WdaTableFileTest, NameFromTheOutputBaseAndTheWavelength) {
  // Trailing blanks of the base are cut and the tag is padded to four digits, 35 becoming 0035. A
  // tag that is negative or needs a fifth digit gives an empty path.
  EXPECT_EQ(brunvel::WdaTableFilePath("cell2  ", 2800), "cell2_WDAdata_wl2800.txt");
  EXPECT_EQ(brunvel::WdaTableFilePath("/d/run", 35), "/d/run_WDAdata_wl0035.txt");
  EXPECT_EQ(brunvel::WdaTableFilePath("cell2", 10000), "");
  EXPECT_EQ(brunvel::WdaTableFilePath("cell2", -1), "");
}

TEST_F(WdaTableFileTest, HeaderOfAllComputedRadii) {
  const std::vector<std::string> lines = Header(25, false);
  // Two header lines, wavelength, parameters, output title, two lines of radii, two of scan
  // counts, speeds and meniscus make 11. Lists break after 20 values, so 25 points take 20 + 5.
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "Brunvel header one");
  EXPECT_EQ(lines[1], "Control file: run.dbc");
  EXPECT_EQ(lines[2], "----- Wavelength = 280.0 nm (iWL = 1) -----");
  // The PSV has no zero before the point, as Fortran writes a value below 1 in a field of minimal
  // width.
  EXPECT_EQ(lines[3], "Viscosity ratio = 1.020000  Density = 1.005100  PSV = .730000  sCorrection = 1.500000");
  EXPECT_EQ(lines[4], "Output is for all 25 computed radii");
  // Each value takes 11 characters, so 33 cover the first three points. Without a selection the
  // skipped point 2 is still listed, with its -1, and counts among the 25.
  EXPECT_EQ(lines[5].substr(0, 33), "   6.010000  -1.000000   6.030000");
  EXPECT_EQ(lines[5].size(), 20u * 11);
  EXPECT_EQ(lines[6], "   6.210000   6.220000   6.230000   6.240000   6.250000");
  EXPECT_EQ(lines[7], "nScans = " + std::string(6, ' ') + Repeat("         40", 20));
  EXPECT_EQ(lines[8], Repeat("         40", 5));
  EXPECT_EQ(lines[9], "nSpeeds =     2      30000      50000");
  EXPECT_EQ(lines[10], "meniscus = " + std::string(4, ' ') + "   5.900000   5.910000");
}

TEST_F(WdaTableFileTest, HeaderOfThePlottedRadiiOnAFlotationRun) {
  wdaDumpSelectedOnly = true;
  wdaRadiusSelected(3) = wdaRadiusSelected(7) = 1;
  wdaRadiusSelected(2) = 1;  // skipped: negative radius
  // Point 5 is not marked as selected but is listed all the same, because it is the dump radius.
  // With 3 and 7 selected and 2 dropped for its negative radius, three radii remain: 6.03, 6.05
  // and 6.07.
  wdaDumpRadius = 5;
  const std::vector<std::string> lines = Header(8, true);
  // Two lines fewer than with 25 points, since three values fit on one line for both radii and
  // scan counts. The base adds no line: on a flotation run it follows the meniscus on the same
  // one.
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[4], "Output is for only the 3 plotted radii");
  EXPECT_EQ(lines[5], "   6.030000   6.050000   6.070000");
  EXPECT_EQ(lines[6], "nScans = " + std::string(6, ' ') + Repeat("         40", 3));
  EXPECT_EQ(lines[8],
            "meniscus =     "
            "   5.900000   5.910000"
            "     base =     "
            "   7.200000   7.210000");
}

// A negative radius closes the gate whatever else is set. Otherwise a point passes if the output
// is not limited to the selection, if it is the dump radius (4 here), or if it is marked as
// selected.
TEST_F(WdaTableFileTest, RadiusGate) {
  struct Case {
    int32_t j;
    double radius;
    bool selectedOnly, chosen, expected;
  };
  wdaDumpRadius = 4;
  for (const Case& c :
       {Case{1, 6.5, false, false, true}, Case{1, -1, false, true, false}, Case{4, -1, true, true, false},
        Case{4, 6.5, true, false, true}, Case{2, 6.5, true, false, false}, Case{2, 6.5, true, true, true}}) {
    wdaDumpSelectedOnly = c.selectedOnly;
    wdaRadiusSelected(c.j) = c.chosen;
    EXPECT_EQ(brunvel::WdaDumpRadiusGate(c.j, c.radius), c.expected) << c.j << " " << c.radius;
    // Points 1, 2 and 4 recur among the cases, so each mark is removed again.
    wdaRadiusSelected(c.j) = 0;
  }
}

TEST_F(WdaTableFileTest, InputDataOfAFlotationRunShowsTheBase) {
  flotation = true;
  const WdaRun run = [] {
    WdaRun r = ListedRun();
    r.scansAtSpeed = {10, 20};
    r.radii = {6.9};
    return r;
  }();
  run.Load();
  // Analyse is not called here, so the speed and the number of each scan are filled in by hand.
  // Numbers from 101 keep the scan number distinguishable from the scan index.
  for (int32_t i = 1; i <= 30; ++i) {
    speedOfScan(i) = i <= 10 ? 1 : 2;
    scanNumberOfScan(i) = 100 + i;
  }
  RadiusOfSpeed meniscus, base;
  // The menisci are set as well, so the test shows that flotation, not a missing meniscus, selects
  // the base column.
  meniscus(1) = meniscus(2) = 5.9;
  base(1) = 7.2;
  base(2) = 7.25;
  brunvel::WdaTableFile table;
  ASSERT_TRUE(table.Open((dir / "input.txt").string()));
  DUMPINPUTDATA(table, 2, meniscus, base, 1, radialPoints);
  table.Close();
  const std::vector<std::string> lines = FileLines(dir / "input.txt");
  // Title, column heads and 30 scan rows.
  ASSERT_EQ(lines.size(), 32u);
  // The offset steps over the 14 characters of scan index and number, a gap of 3, the 25 of cAvg
  // and another gap of 3, to reach the reference column.
  EXPECT_EQ(lines[1].substr(14 + 3 + 25 + 3, 25), Right("base      ", 25));
  EXPECT_EQ(lines[2].substr(0, 14), "     1     101");
  // Row 2 is scan 1 at the first speed and row 31 is scan 30 at the second, so each must show the
  // base of its own speed. With 17 significant digits 7.2 shows its binary rounding, while 7.25 is
  // exact.
  EXPECT_NE(lines[2].find("7.2000000000000002E+00"), std::string::npos);
  EXPECT_NE(lines[31].find("7.2500000000000000E+00"), std::string::npos);
  EXPECT_NE(lines[31].find(brunvel::FortranWrite("(ES25.16)", DCDT::cAvg(30, 1, 2))), std::string::npos);
}

TEST_F(WdaTableFileTest, AWavelengthWithoutATagGetsNoListing) {
  const TraceRecorder trace;
  brunvel::WdaTableFile table;
  RadiusOfSpeed radii;
  RadialPoints points;
  // Wavelength 3 carries the tag 10005, for which there is no file name. The table must stay
  // closed, the folder empty, and the trace must hold at least one line.
  TABLEFILEOPEN(table, 3, radii, radii, 0, points);
  EXPECT_FALSE(table.IsOpen());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);
  ASSERT_FALSE(trace.lines().empty());
}

TEST_F(WdaTableFileTest, OnlyTheChosenWavelengthIsListedWithEverySection) {
  // With a four-digit tag wavelength 3 could have a file too, so its absence below results from
  // the choice of wavelength alone.
  RUNINFO::WAVELENGTHFLAGS(3, 1) = 5000;
  const WdaRun run = ListedRun();
  run.Load();
  wdaDumpFlags = 0xFF;
  // A negative value names the wavelength by its tag; the analysis replaces it with the index, as
  // checked after the run.
  wdaDumpWavelength = -2305;  // resolved to index 2
  run.Analyse(3);
  EXPECT_EQ(wdaDumpWavelength, 2);
  EXPECT_FALSE(std::filesystem::exists(dir / "cell2_WDAdata_wl2800.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir / "cell2_WDAdata_wl5000.txt"));
  const std::vector<std::string> lines = FileLines(dir / "cell2_WDAdata_wl2305.txt");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[2], "----- Wavelength = 230.5 nm (iWL = 2) -----");

  // Per-radius sections only for the two valid radial points, in the analysis order.
  for (std::string_view title :
       {"Input data: jRadius = ", "Transform cAvg, w2t to (s*, f): jRadius = ", "After Derivative2: jRadius = ",
        "After Wide_plateau: jRadius = ", "After Interp4: jRadius = ", "After Smooth3: jRadius = "}) {
    EXPECT_EQ(CountStartingWith(lines, title), 2u) << title;
    // The blank after the 2 ends the point number, so this looks for the skipped point 2 exactly.
    EXPECT_EQ(CountStartingWith(lines, std::string(title) + "2 "), 0u) << title;
  }
  EXPECT_EQ(CountStartingWith(lines, "Grid params, units of sec"), 1u);
  EXPECT_EQ(CountStartingWith(lines, "Log-uniform s* grid: nGridPoints = 1001"), 1u);
  EXPECT_EQ(CountStartingWith(lines, "Averages over all radii (not just selected):"), 1u);

  // The interpolation section of radial point 3 has one row per filled grid point.
  const auto title = std::find_if(lines.begin(), lines.end(),
                                  [](const std::string& l) { return l.rfind("After Interp4: jRadius = 3 ", 0) == 0; });
  ASSERT_NE(title, lines.end());
  EXPECT_NE(title->find(" nGridPts = 1001 [ order now reverse of scans]"), std::string::npos);
  // Rows start after the title and the column heads. Each is 61 characters wide (8 for the index,
  // 25, a gap of 3, 25), so the first line of another length ends the section.
  const auto rows =
      std::find_if(title + 2, lines.end(), [](const std::string& l) { return l.size() != 61; }) - (title + 2);
  // Both grid limits are inclusive, hence the + 1.
  EXPECT_EQ(rows, iGrid1(3) - iGrid0(3) + 1);
  EXPECT_EQ(*(title + 1), "iGrid   " + Right("sStarLog10Grid_(s*_in_S)", 25) + "   " + Right("sxgsGrid", 25));

  // The input-data block: scan numbers and the meniscus column.
  // G13.4 writes 6.4 as F9.3 and four blanks.
  const auto input =
      std::find(lines.begin(), lines.end(), "Input data: jRadius = 1   Actual radius  =     6.400       nScans = 30");
  ASSERT_NE(input, lines.end());
  EXPECT_EQ(*(input + 1),
            " iScan   Scan#   " + Right("cAvg", 25) + "   " + Right("meniscus  ", 25) + "   " + Right("OmSqT", 25));
  EXPECT_EQ((input + 2)->substr(0, 14), "     1       1");
  EXPECT_NE((input + 2)->find("6.0000000000000000E+00"), std::string::npos);
}

TEST_F(WdaTableFileTest, EveryWavelengthWritesItsOwnFile) {
  RUNINFO::WAVELENGTHFLAGS(3, 1) = 5000;
  const WdaRun run = ListedRun();
  run.Load();
  // Bit 7 alone switches on the averages over all radii; the per-radius input data must then stay
  // out of the files.
  wdaDumpFlags = 1 << 7;
  run.Analyse(3);
  for (const auto& [name, title] :
       {std::pair{"cell2_WDAdata_wl2800.txt", "----- Wavelength = 280.0 nm (iWL = 1) -----"},
        {"cell2_WDAdata_wl2305.txt", "----- Wavelength = 230.5 nm (iWL = 2) -----"},
        {"cell2_WDAdata_wl5000.txt", "----- Wavelength = 500.0 nm (iWL = 3) -----"}}) {
    const std::vector<std::string> lines = FileLines(dir / name);
    ASSERT_GT(lines.size(), 12u) << name;
    EXPECT_EQ(lines[2], title);
    // One header and one averages section in each file show that the wavelengths, run on three
    // threads, did not write into each other's tables.
    EXPECT_EQ(CountStartingWith(lines, "----- Wavelength"), 1u) << name;
    EXPECT_EQ(CountStartingWith(lines, "Averages over all radii"), 1u) << name;
    EXPECT_EQ(CountStartingWith(lines, "Input data"), 0u) << name;
  }
  // Nothing else was left in the folder (no temporary files).
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);
}

TEST_F(WdaTableFileTest, NoListingWithoutDebugOutputs) {
  // The dump flags are still 0 from SetUp, so even wavelengths with a valid tag must not create a
  // file.
  const WdaRun run = ListedRun();
  run.Load();
  run.Analyse();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);
}

}  // namespace
