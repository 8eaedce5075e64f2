// The WDA report and averages files against texts worked out from their
// layout (two radial points, a four-point grid, one wavelength), the two
// calls the screen makes, an append to a missing file, and the averages file
// found, listed and read back by the report library.
#include "files/dcdt_report_wide.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/dcdt/dcdt_arrays.h"
#include "core/dcdt/report_inputs.h"
#include "core/output/output_header.h"
#include "core/wda/wda_settings.h"
#include "files/report_library.h"
#include "tests/core/dcdt/synthetic_run.h"
#include "tests/support/file_text.h"
#include "tests/support/files/report_fixtures.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

using brunvel::testing::FileText;

namespace {

using brunvel::testing::SyntheticRun;

// The search resumes after the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty, since an empty one matches at every position and
// the loop would not end.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// Radial point 1 has grid data at 1..4, point 2 at 1..3; s* = (k + 1) S at
// grid point k; gHat = (k + j - 1.5) per S and g twice that at point j; their
// s* products 0.1 (k + j - 1.5) and twice that. Scan s* (i + 1) S, with
// 0 for scan 2 at point 2, and s* gHat 0.1 i j.
class WdaReport : public ::testing::Test {
 protected:
  // Wavelength w holds w times the curves of the first.
  void Prepare(int32_t nWL) {
    // The globals are filled through one-based accessors, and each allocation has to precede the
    // writes to its array. This is a separate method rather than SetUp because the number of
    // wavelengths differs between tests.
    DCDT::nRadialPoints = 2;
    ASSERT_EQ(SStarGridAllocate(4, 2, nWL), 0);
    ASSERT_EQ(SStarGridXGGridAllocate(4, 2, nWL), 0);
    ASSERT_EQ(GGridUAllocate(2, nWL), 0);
    ASSERT_EQ(SStarGridXGGridUAllocate(2, nWL), 0);
    for (int32_t k = 1; k <= 4; ++k) {
      DCDT::sStarGrid(k) = (k + 1) * 1e-13;
      // The logarithm is of s* in seconds, about -29.24 at the first point, whereas the tables
      // print the logarithm of s* in svedbergs, 0.693 for 2 S.
      DCDT::sStarLogGrid(k) = std::log(DCDT::sStarGrid(k));
      for (int32_t j = 1; j <= 2; ++j)
        for (int32_t w = 1; w <= nWL; ++w) {
          // The array with the U suffix gets the same numbers as the one without, so the expected
          // texts do not depend on which of the two a column is taken from.
          DCDT::gHatGrid(k, j, w) = DCDT::gHatGridU(k, j, w) = w * (k + j - 1.5) * 1e13;
          DCDT::gGrid(k, j, w) = DCDT::gGridU(k, j, w) = 2 * w * (k + j - 1.5) * 1e13;
          // This is not the product of the two curves above: at k = j = 1 that would be 2 * 0.5 =
          // 1, while 0.05 is stored. A report that multiplied for itself instead of reading this
          // array would therefore fail the comparison.
          DCDT::sStarGrid_x_gHatGrid(k, j, w) = DCDT::sStarGrid_x_gHatGridU(k, j, w) = 0.1 * w * (k + j - 1.5);
          DCDT::sStarGrid_x_gGrid(k, j, w) = DCDT::sStarGrid_x_gGridU(k, j, w) = 0.2 * w * (k + j - 1.5);
        }
    }
    ASSERT_EQ(SStarAllocate(3, 2), 0);
    ASSERT_EQ(GHatGAllocate(3, 2, nWL), 0);
    for (int32_t i = 1; i <= 3; ++i)
      for (int32_t j = 1; j <= 2; ++j) {
        // The WDA keeps a non-positive s* as its marker; the report shows that point as 0.
        DCDT::sStar(i, j) = i == 2 && j == 2 ? WDA_ANALYSIS::kNoSStar : (i + 1) * 1e-13;
        // Scan 2 at radial point 2 gets 0.4 here although its s* is the marker. The report must
        // print 0 for both cells, so the marker has to suppress the value as well.
        for (int32_t w = 1; w <= nWL; ++w) DCDT::sStar_x_gHat(i, j, w) = 0.1 * w * i * j;
      }
    int32_t* counts = nullptr;
    ASSERT_EQ(NScansAllocate(2, counts), 0);
    counts[0] = counts[1] = 3;
    // The second allocation points counts at another array, so the counts per radial point have to
    // be written before this line.
    ASSERT_EQ(NScansAtSpeedAllocate(1, counts), 0);
    counts[0] = 3;
    using namespace WDA_ANALYSIS;
    // The grid ranges are one-based and include both ends. Point 2 stops at 3, so grid point 4 is
    // covered by radial point 1 alone, which gives the blank cell in the report and the blank
    // errors in the averages.
    iGrid0(1) = iGrid0(2) = 1;
    iGrid1(1) = 4;
    iGrid1(2) = 3;
    wdaRadiusSelected(1) = wdaRadiusSelected(2) = 1;
    wdaSemUnsmoothed = true;
    // The smoothing line prints both settings as they stand, "0 points out of 4 points = 2.000 %";
    // the percentage is not worked out from the number of points.
    nSmoothPoints = 0;
    smoothPct = 2.0;
    nSpeeds = 1;
    rpmOfSpeed(1) = 50000;
    wdaViscosityRatio = 1;
    wdaPsv = 0.73;
    wdaDensity = 1;
    sCorr = 1;
    DCDT::WdaInterpolationSetting = 1;
    OUTPUTHEADERDATA::OUTPUTHEADERLINES(1) = "Brunvel   header line one";
    OUTPUTHEADERDATA::OUTPUTHEADERLINES(2) = "Control file: \\[no control file]";
    OUTPUTHEADERDATA::NOUTPUTHEADERLINES = 2;
    DCDT::RunDescriptionText = "Velocity run";
    run.scans.resize(3);
    // Only the first nRadialPoints entries of the array are set; the rest stay zero.
    positions[0] = 6.1;
    positions[1] = 6.5;
  }
  // What Prepare allocates and sets is global, so it is released here for the next test, even if
  // Prepare stopped at a failed ASSERT.
  void TearDown() override {
    DcdtArraysFree();
    SStarGridFree();
    OUTPUTHEADERDATA::NOUTPUTHEADERLINES = 0;
  }
  // The pair (0, 0) starts the report with the scan table, and (1, 1) appends the grid table and
  // writes the averages file. The return value is the writer's status, 0 for success.
  int32_t Write(int32_t append, int32_t gridData) {
    // Two records of nine lie end to end, one per wavelength: four averages, four errors and the
    // concentration. A run with one wavelength shows only the first nine numbers; the second
    // record starts at 4e-13 so that a wrong offset is visible.
    const double inter[18] = {2e-13, 2.5e-13, 3e-13, 3.5e-13, 0.01e-13, 0.02e-13, 0.03e-13, 0.04e-13, 1.0,
                              4e-13, 4.5e-13, 5e-13, 5.5e-13, 0.01e-13, 0.02e-13, 0.03e-13, 0.04e-13, 3.0};
    const double nonInter[18] = {2.2e-13, 2.7e-13, 3.2e-13, 3.7e-13, 0.01e-13, 0.02e-13, 0.03e-13, 0.04e-13, 2.0,
                                 4.2e-13, 4.7e-13, 5.2e-13, 5.7e-13, 0.01e-13, 0.02e-13, 0.03e-13, 0.04e-13, 4.0};
    const double menisci[1] = {6.0};
    const uint8_t ln = 0, everyPoint = 0;
    int32_t status = -99;
    // The limits 1.5 S and 4.5 S fall between grid points and enclose those at 2, 3 and 4 S. The
    // 10 turns up in the header padded to five digits, as cell1-00010.RA1.
    DCDT_OUTPUTWRITEWIDE(&run, append, gridData, "/data/run7.abr", report.string(), averages.string(), ln, positions,
                         everyPoint, 4, 1, std::log(1.5e-13), std::log(4.5e-13), inter, nonInter, menisci, 1, 10,
                         "/scans/run7/cell1.RA1", status);
    return status;
  }
  SyntheticRun run;
  double positions[200] = {};
  brunvel::testing::TempDir dir;
  // Both paths are built from dir, which must therefore be declared before them.
  std::filesystem::path report = dir / "wda.txt", averages = dir / "wda-avg.txt";
  brunvel::testing::ScriptedAnswerer answerer;
  // It refers to answerer, so it has to come after it and is destroyed before it.
  brunvel::testing::ScopedCorePrompt prompts{answerer};
};

TEST_F(WdaReport, TheScreensTwoCallsWriteTheReportAndThenTheAverages) {
  Prepare(1);
  ASSERT_EQ(Write(0, 0), 0);
  EXPECT_FALSE(std::filesystem::exists(averages));  // the scans were interpolated: the second call writes it
  ASSERT_EQ(Write(1, 1), 0);
  // The placeholder @DIR@ stands for the temporary folder, whose name is known only at run time.
  // In the scan table the second row of point 2 is 0 and 0, from the marker. In the grid table the
  // last row leaves the cells of point 2 blank, because its range ends at grid point 3.
  std::string expectedReport =
      "Brunvel   header line one\r\n"
      "Control file: \\[no control file]\r\n"
      "This is file [1]/wda.txt\r\n"
      "Input from [2]/run7.abr : [3]/cell1-00010.RA1                                                                 "
      "                                                                                                                "
      "                                                                                                                "
      "                           \r\n"
      "Velocity run                                                                         \r\n"
      "[1] @DIR@/\r\n"
      "[2] /data/\r\n"
      "[3] /scans/run7/\r\n"
      "Scans 1-3 are being used\r\n"
      "   Speed         Scans        Meniscus, cm\r\n"
      "   50000       1 -     3      6.00000\r\n"
      "Viscosity ratio=1.000000   Partial specific volume (v-bar)=.730000   Density=1.000000   sCorrection=1.000000\r\n"
      "\r\n"
      "Uninterpolated, unsmoothed scan data for 3 scans\r\n"
      "\r\n"
      "   ln(s*)    \t    6.10000  \t   ln(s*)    \t    6.50000\r\n"
      " 6.931472E-01\t 1.000000E-01\t 6.931472E-01\t 2.000000E-01\r\n"
      " 1.098612E+00\t 2.000000E-01\t 0.000000E+00\t 0.000000E+00\r\n"
      " 1.386294E+00\t 3.000000E-01\t 1.386294E+00\t 6.000000E-01\r\n"
      "\r\n"
      "Scans interpolated onto a log-uniform grid of 4 points\r\n"
      "\r\n"
      "Smoothing = 0 points out of 4 points = 2.000 %\r\n"
      "\r\n"
      "   ln(s*)    \t    6.10000  \t   ln(s*)    \t    6.50000\r\n"
      " 6.931472E-01\t 5.000000E-02\t 6.931472E-01\t 1.500000E-01\r\n"
      " 1.098612E+00\t 1.500000E-01\t 1.098612E+00\t 2.500000E-01\r\n"
      " 1.386294E+00\t 2.500000E-01\t 1.386294E+00\t 3.500000E-01\r\n"
      " 1.609438E+00\t 3.500000E-01\t             \t\r\n";
  // In the first row gHat is 0.5 and 1.5 at the two radial points: mean 1, standard error 0.5. The
  // mean product 0.1 divided by the factor 4 is 0.025, and times ln 10 it is 0.2302585. The factor
  // agrees with the trapezoid sum of mean gHat from 2 to 4 S, 1.5 + 2.5. The interpolation line
  // shows the logarithms of the grid ends, 2 S and 5 S, not of the limits passed in. Row 4
  // averages one point, so its errors are blank.
  std::string expectedAverages =
      "Brunvel   header line one\r\n"
      "Control file: \\[no control file]\r\n"
      "This is file [1]/wda-avg.txt\r\n"
      "Input from [2]/run7.abr : [3]/cell1-00010.RA1                                                                 "
      "                                                                                                                "
      "                                                                                                                "
      "                           \r\n"
      "Velocity run                                                                         \r\n"
      "[1] @DIR@/\r\n"
      "[2] /data/\r\n"
      "[3] /scans/run7/\r\n"
      "Scans 1-3 are being used\r\n"
      "   Speed         Scans        Meniscus, cm\r\n"
      "   50000       1 -     3      6.00000\r\n"
      "Viscosity ratio=1.000000   Partial specific volume (v-bar)=.730000   Density=1.000000   sCorrection=1.000000\r\n"
      "\r\n"
      "Scans interpolated onto a log-uniform grid of 4 points\r\n"
      "\r\n"
      "Smoothing = 0 points out of 4 points = 2.000 %\r\n"
      "\r\n"
      "\r\n"
      "Interpolating onto ln(s*) grid from -2.924046E+01 to -2.832417E+01\r\n"
      "Averaging the selected radial points  6.10  6.50\r\n"
      "normFactor =    4.000000E+00 (gHat),     8.000000E+00 (g)\r\n"
      "Sn   =   2.000 \xB1"
      "   0.010  for interacting systems\r\n"
      "Sw   =   2.500 \xB1"
      "   0.020\r\n"
      "Sz   =   3.000 \xB1"
      "   0.030\r\n"
      "Sz+1 =   3.500 \xB1"
      "   0.040\r\n"
      "Cp =  1.0000  (i.e. referred to plateau concentration)\r\n"
      "\r\n"
      "Sn   =   2.200 \xB1"
      "   0.010  for non-interacting systems\r\n"
      "Sw   =   2.700 \xB1"
      "   0.020\r\n"
      "Sz   =   3.200 \xB1"
      "   0.030\r\n"
      "Sz+1 =   3.700 \xB1"
      "   0.040\r\n"
      "Co =  2.0000  (i.e. referred to load concentration)\r\n"
      "\r\n"
      " iGrid\t nAvgd\t               s*   \t     ln(s*)         \t           gHat(s*) \t              S.E.M.\t        "
      "      g(s*) \t              S.E.M.\t      <s* gHat(s*)> \t              S.E.M.\t  Norm <s* gHat(s*)>\t          "
      "    S.E.M.\t <s* gHat(s*)>*ln 10\t              S.E.M.\t         <s* g(s*)> \t              S.E.M.\t     Norm "
      "<s* g(s*)>\t              S.E.M.\t    <s* g(s*)>*ln 10\t              S.E.M.\r\n"
      "     1\t     2\t        2.000000E+00\t        6.931472E-01\t        1.000000E+00\t        5.000000E-01\t        "
      "2.000000E+00\t        1.000000E+00\t        1.000000E-01\t        5.000000E-02\t        2.500000E-02\t        "
      "1.250000E-02\t        2.302585E-01\t        1.151293E-01\t        2.000000E-01\t        1.000000E-01\t        "
      "2.500000E-02\t        1.250000E-02\t        4.605170E-01\t        2.302585E-01\r\n"
      "     2\t     2\t        3.000000E+00\t        1.098612E+00\t        2.000000E+00\t        5.000000E-01\t        "
      "4.000000E+00\t        1.000000E+00\t        2.000000E-01\t        5.000000E-02\t        5.000000E-02\t        "
      "1.250000E-02\t        4.605170E-01\t        1.151293E-01\t        4.000000E-01\t        1.000000E-01\t        "
      "5.000000E-02\t        1.250000E-02\t        9.210340E-01\t        2.302585E-01\r\n"
      "     3\t     2\t        4.000000E+00\t        1.386294E+00\t        3.000000E+00\t        5.000000E-01\t        "
      "6.000000E+00\t        1.000000E+00\t        3.000000E-01\t        5.000000E-02\t        7.500000E-02\t        "
      "1.250000E-02\t        6.907755E-01\t        1.151293E-01\t        6.000000E-01\t        1.000000E-01\t        "
      "7.500000E-02\t        1.250000E-02\t        1.381551E+00\t        2.302585E-01\r\n"
      "     4\t     1\t        5.000000E+00\t        1.609438E+00\t        3.500000E+00\t                    \t        "
      "7.000000E+00\t                    \t        3.500000E-01\t                    \t        8.750000E-02\t          "
      "          \t        8.059048E-01\t                    \t        7.000000E-01\t                    \t        "
      "8.750000E-02\t                    \t        1.611810E+00\t                    \r\n";
  const std::string folder = dir.path().string();
  // The folder is put in before the comparison, which is byte for byte, including padding and line
  // ends.
  Replace(expectedReport, "@DIR@", folder);
  Replace(expectedAverages, "@DIR@", folder);
  EXPECT_EQ(FileText(report), expectedReport);
  EXPECT_EQ(FileText(averages), expectedAverages);
  EXPECT_TRUE(answerer.messages().empty());
}

// Each wavelength's sections follow its "Wavelength = " line in both files,
// with that wavelength's curves and weight averages.
TEST_F(WdaReport, AMultiWavelengthRunHasASectionPerWavelengthInBothFiles) {
  Prepare(2);
  // The flag, the column count, the wavelengths and the column list have to agree: two columns,
  // each with its wavelength in tenths of a nanometre.
  run.header.flags = brunvel::DcdtCellHeader::kMultiWavelength;
  run.columns = 2;
  run.wavelengths = {2300, 2605};
  run.dcdtColumns = {0, 1};
  run.scans[0].r = {{6.0f}, {6.0f}};
  ASSERT_EQ(Write(0, 0), 0);
  ASSERT_EQ(Write(1, 1), 0);
  const std::string text = FileText(report), means = FileText(averages);
  // The leading line breaks belong to the pattern, so the blank line before each wavelength
  // heading is checked too.
  const std::string first = "\r\n\r\nWavelength = 230.0 nm\r\n", second = "\r\n\r\nWavelength = 260.5 nm\r\n";
  // The report: two tables per wavelength (scans, then grid), in wavelength order per call.
  const size_t a = text.find(first), b = text.find(second), c = text.find(first, b), d = text.find(second, c);
  // Each search starts at the result of the one before, except the first two, and a search from
  // npos finds nothing. A found d therefore proves that the other three headings exist as well.
  ASSERT_NE(d, std::string::npos);
  EXPECT_TRUE(a < b && b < c && c < d);
  // Matches the scan table of the second wavelength, whose values are twice those of the first:
  // 0.2 and 0.4 in place of 0.1 and 0.2.
  EXPECT_NE(text.find(second + "\r\n   ln(s*)    \t    6.10000  \t   ln(s*)    \t    6.50000\r\n"
                               " 6.931472E-01\t 2.000000E-01\t 6.931472E-01\t 4.000000E-01\r\n"),
            std::string::npos);
  // The averages: each section with its own weight averages and curves.
  const size_t m1 = means.find(first), m2 = means.find(second);
  ASSERT_TRUE(m1 != std::string::npos && m2 != std::string::npos && m1 < m2);
  EXPECT_NE(means.find("Sn   =   2.000 \xB1", m1), std::string::npos);
  // The first wavelength's average must lie before the second heading; finding it somewhere after
  // m1 would not show that it is in the right section.
  EXPECT_LT(means.find("Sn   =   2.000 \xB1", m1), m2);
  // The 4.000 comes from the tenth number of inter, the start of the second record.
  EXPECT_NE(means.find("Sn   =   4.000 \xB1", m2), std::string::npos);
  // The factor scales with the curves, so doubling them turns 4 and 8 into 8 and 16.
  EXPECT_NE(means.find("normFactor =    8.000000E+00 (gHat),     1.600000E+01 (g)", m2), std::string::npos);
}

TEST_F(WdaReport, AnAppendToAMissingFileShowsItsMessageAndWritesNothing) {
  Prepare(1);
  // The appending call is made without the first one, so the report it should extend does not
  // exist.
  EXPECT_NE(Write(1, 1), 0);
  ASSERT_EQ(answerer.messages().size(), 1u);
  EXPECT_EQ(answerer.messages()[0].caption, "Error opening WDA report file");
  // Only the start of the text is compared, since the status number differs between platforms.
  EXPECT_EQ(answerer.messages()[0].text.rfind("File=" + report.string() + "  Unit=80  I/O status=", 0), 0u);
  // An append must not create the report, because the header is written by the first call. The
  // averages file must not appear either, so the failure has to end the call before that file is
  // started.
  EXPECT_FALSE(std::filesystem::exists(report));
  EXPECT_FALSE(std::filesystem::exists(averages));
}

TEST_F(WdaReport, TheAveragesFileIsListedParsedAndItsRowsReadBack) {
  Prepare(1);
  const std::filesystem::path root = dir / "data", library = dir / "library";
  // The files go into a subfolder of the root, so the rescan has to descend to find them. The
  // library has its own folder outside the root.
  std::filesystem::create_directories(root / "sub");
  std::filesystem::create_directories(library);
  const std::string cell = (root / "sub" / "run7.abr").string();
  brunvel::testing::ReportCellDataWrite(cell, "run seven", "20260101", "100000");
  const std::string wda = (root / "sub" / "run7_WDA.txt").string();
  const std::string avg = (root / "sub" / "run7_280_WDA-avg.txt").string();
  // One record is enough for one wavelength, and it serves for both kinds of averages, as the
  // numbers are not checked here.
  const double inter[9] = {2e-13, 2.5e-13, 3e-13, 3.5e-13, 0, 0, 0, 0, 1.0};
  const double menisci[1] = {6.0};
  const uint8_t ln = 0, everyPoint = 0;
  // The same number serves as append and gridData, which gives the two calls in their required
  // order.
  for (const int32_t call : {0, 1}) {
    int32_t status = -99;
    DCDT_OUTPUTWRITEWIDE(&run, call, call, cell, wda, avg, ln, positions, everyPoint, 4, 1, std::log(1.5e-13),
                         std::log(4.5e-13), inter, inter, menisci, 1, 10, "/scans/run7/cell1.RA1", status);
    ASSERT_EQ(status, 0) << call;
  }

  brunvel::ReportLibraryRescan(false, true, true, root.string(), library.string());
  std::vector<brunvel::ComparePlotRecord> records;
  // The list is read back from the library folder, so what is checked has passed through the file
  // the rescan wrote there.
  ASSERT_EQ(brunvel::ReportListRead(true, library.string(), records), 0);
  // The report lies beside the averages file but must not be listed, so a single record is
  // expected.
  ASSERT_EQ(records.size(), 1u);
  const brunvel::ComparePlotRecord& record = records[0];
  EXPECT_EQ(record.reportPath, avg);
  EXPECT_EQ(record.cellDataPath, cell);  // the writer's folder placeholders expanded
  EXPECT_EQ(record.description, "run seven");
  EXPECT_FALSE(record.xIsLog10);
  // A column that was not found would be negative and turn into a huge index in the casts below,
  // hence the ASSERT.
  ASSERT_GE(record.sStarColumn, 0);
  ASSERT_GE(record.lnSColumn, 0);

  const std::string bytes = FileText(avg);
  // The reader moves position on to the next row with each call, so the loop needs only this
  // starting offset.
  size_t position = record.dataStart;
  brunvel::ReportRow row{};
  for (int32_t k = 1; k <= 4; ++k) {
    ASSERT_EQ(brunvel::ReportDataRowRead(bytes, position, row), 0) << k;
    // Row k holds s* = k + 1 in svedbergs; the tolerance covers the six decimals kept in the text.
    EXPECT_NEAR(row[static_cast<size_t>(record.sStarColumn)], k + 1, 1e-5) << k;
    EXPECT_NEAR(row[static_cast<size_t>(record.lnSColumn)], std::log(k + 1.0), 1e-5) << k;  // s* in S
  }
  // After the four rows the reader returns 1 instead of 0, so nothing follows the last grid point.
  EXPECT_EQ(brunvel::ReportDataRowRead(bytes, position, row), 1);
  EXPECT_TRUE(answerer.messages().empty());
}

TEST(WdaReportCells, SemTextAndRowsWithPointsOutOfRange) {
  // A standard error needs at least two values, so a count of 1 gives a blank field, as does a
  // negative error in the next check. The blanks keep the width of 20 that a number has.
  EXPECT_EQ(SEMTEXT(0.5, 1), std::string(20, ' '));
  EXPECT_EQ(SEMTEXT(-1.0, 5), std::string(20, ' '));
  EXPECT_EQ(SEMTEXT(0.5, 2), "        5.000000E-01");
  const double x[4] = {0, 1.5, 2.5, 3.5}, y[4] = {0, 0.25, 0.5, 0.75};
  std::string row;
  // The listed points index x and y directly from zero, so point 1 is 1.5. Point 2 is flagged as
  // out of range and leaves 13 blanks, a tab and an empty value, which keeps point 3 in its
  // columns. The result 2 counts the points with values.
  EXPECT_EQ(WDAREPORTROW({1, 2, 3}, {false, false, true, false}, x, y, row), 2);
  EXPECT_EQ(row, " 1.500000E+00\t 2.500000E-01\t             \t\t 3.500000E+00\t 7.500000E-01");
  // With its only point out of range the row has no values and the result is 0. The string still
  // holds the previous row, which must be replaced, not extended.
  EXPECT_EQ(WDAREPORTROW({2}, {false, false, true, false}, x, y, row), 0);
  EXPECT_EQ(row, "             \t");
}

}  // namespace
