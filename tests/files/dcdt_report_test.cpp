// The dc/dt report against texts written out by hand from its layout, for a
// single-wavelength run with weight averages and a two-wavelength run
// without them; the failed open; the log-scale service.
#include "files/dcdt_report.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/data/values/core_capacities.h"
#include "core/dcdt/dcdt_arrays.h"
#include "core/dcdt/report_inputs.h"
#include "core/output/output_header.h"
#include "tests/core/dcdt/synthetic_run.h"
#include "tests/support/file_text.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

using brunvel::testing::FileText;

namespace {

using brunvel::testing::SyntheticRun;

// Six grid points s* = 0..5 S; at wavelength w g = 0.5 j w, gHat = 0.25 j and
// the standard deviation of the mean of g 0.01 j (per svedberg), eight scans.
class DcdtReport : public ::testing::Test {
 protected:
  // A failed ASSERT ends SetUp and skips the test body, but TearDown still runs. The arrays,
  // header lines and report settings filled here are globals shared between tests, so a value one
  // test changes, such as reportFlotation, has to be set again here.
  void SetUp() override {
    DCDT::nDcdtSGridPoints = 6;
    // Allocation must come before the loops below, which write with one-based indices. The last
    // size is two wavelengths, so the single-wavelength tests also hold a filled second wavelength
    // that must stay out of their reports.
    ASSERT_EQ(DcdtAllocate(6, 4, 2), 0);
    ASSERT_EQ(GHatGAllocate(6, 1, 2), 0);
    ASSERT_EQ(DcdtAvgAllocate(6, 2), 0);
    int32_t* first = nullptr;
    ASSERT_EQ(NScansAllocate(1, first), 0);
    DCDT::nScans(1) = 8;
    for (int32_t j = 1; j <= 6; ++j) {
      // One svedberg is 1e-13 s, so point 1 lies at zero, where no logarithm exists, and point 3
      // at 2 S.
      DCDT::sStarDcdtGrid(j) = (j - 1) * 1e-13;
      for (int32_t w = 1; w <= 2; ++w) {
        // A density per second is 1e13 times the density per svedberg, so point 3 prints as 1.5.
        // Only g depends on w, which lets a report that mixes up the wavelengths show in the g
        // column.
        DCDT::g(j, 1, w) = 0.5 * j * w * 1e13;
        DCDT::gHat(j, 1, w) = 0.25 * j * 1e13;
        DCDT::stdDevMeanGs(j, w) = 0.01 * j * 1e13;
      }
    }
    OUTPUTHEADERDATA::OUTPUTHEADERLINES(1) = "Brunvel   header line one";
    OUTPUTHEADERDATA::OUTPUTHEADERLINES(2) = "Control file: \\[no control file]";
    OUTPUTHEADERDATA::NOUTPUTHEADERLINES = 2;
    DCDT::RunDescriptionText = "Velocity run";
    DCDT::reportFlotation = 0;
    DCDT::reportSCorrection = 1.5;
    run.header.nSpeeds = 1;
    run.header.meniscus[0] = 5.95f;
    run.header.speedRpm = 50000;
    run.header.viscosityRatio = 1.02f;
    run.header.partialSpecificVolume = 0.73f;
    run.header.density = 1.0f;
    run.header.dataType = 'A';
  }
  // Header lines are counted by a global that would otherwise reach into the next test, and the
  // arrays outlive the fixture object too.
  void TearDown() override {
    DcdtArraysFree();
    DcdtAvgFree();
    OUTPUTHEADERDATA::NOUTPUTHEADERLINES = 0;
  }
  // Callers vary the name, the logarithm, the point range and the two average records. The other
  // arguments are fixed because Head spells out their printed form.
  int32_t Write(const std::string& name, uint8_t log10, int32_t first, int32_t count,
                const DCDT::WeightAverageRecord& r1, const DCDT::WeightAverageRecord& r2) {
    // A call that never sets the status leaves -99, which the tests expecting 0 then report as a
    // failure.
    int32_t status = -99;
    // The integral in the header is the product of two of these arguments: 2.5e7 * 1800.4 =
    // 4.5010E+10. The time itself prints rounded, as 1800.
    DCDT_OUTPUTWRITE(&run, "/data/run7.abr", name, log10, first, 3, 1.234567e10, 10, 2.5e10, count, 2.5e7, 1800.4, r1,
                     r2, 0.002, 1e-13, 4e-13, status);
    return status;
  }
  SyntheticRun run;
  brunvel::testing::TempDir dir;
  brunvel::testing::ScriptedAnswerer answerer;
  // Built from answerer, so it has to be declared after it; destruction in reverse order then
  // removes the prompt before the object it refers to.
  brunvel::testing::ScopedCorePrompt prompts{answerer};
};

// The lines common to both runs, up to the weight-average block. Minimal-width
// fixed fields of values below 1 have no leading zero (".730000").
std::string Head(const std::string& name) {
  // The escapes such as \xB2 are single bytes, not UTF-8 sequences, and lines end in CR LF. The
  // description is padded to 85 characters; "Velocity run" has 12, which leaves 73 spaces.
  return "Brunvel   header line one\r\n"
         "Control file: \\[no control file]\r\n"
         "This is file " +
         name +
         "\r\n"
         "Input is from file /data/run7.abr\r\n"
         "Velocity run" +
         std::string(85 - 12, ' ') +
         "\r\n"
         "dc/dt zero at    0.200E-02     Averages computed from 1.000 to 4.000 S\r\n"
         "Processed scan 3 (w\xB2t=  1.234567E+10) to 10 (w\xB2t=  2.500000E+10)\r\n"
         "sed time=   1800.\r\n"
         "meniscus=  5.9500\r\n"
         "integral{w2 dt}=4.5010E+10\r\n"
         "speed=  50000.\r\n"
         "skip=   4\r\n"
         "number of scans used=   8\r\n"
         "smoothing window (fraction of total number of points) = none\r\n"
         "Viscosity ratio=1.020000   Partial specific volume (v-bar)=.730000   Density=1.000000   "
         "sCorrection=1.500000\r\n";
}

TEST_F(DcdtReport, ASingleWavelengthRunWithWeightAverages) {
  // Four averages come first, then their four errors, then the concentration. The averages are in
  // seconds and print in svedbergs, 2e-13 as 2.000. The concentration 1.0 is the Cp that divides
  // the last two columns.
  DCDT::WeightAverageRecord r1{2e-13, 2.5e-13, 3e-13, 3.5e-13, 0.01e-13, 0.02e-13, 0.03e-13, 0.04e-13, 1.0};
  // 12345 S needs nine characters with three decimals, one more than the field of eight, so the
  // report fills the field with asterisks. The concentration 2.0 is the Co divisor.
  DCDT::WeightAverageRecord r2{2.2e-13, 2.7e-13, 3.2e-13, 12345e-13, 0.01e-13, 0.02e-13, 0.03e-13, 0.04e-13, 2.0};
  const std::string name = (dir / "run7.dcdt.txt").string();
  // The range starts at zero-based point 3, so the rows are the one-based points 3, 4, 5.
  ASSERT_EQ(Write(name, 1, 3, 3, r1, r2), 0);
  const std::string t = "\t";
  // Point 5, the last row, shows the derived columns best: s* is 4 and gHat 1.25, so their product
  // is 5 and over Co 2.5; the error gives 4 * 0.05 / 2 = 0.1. The S.E.M./5 columns hold the full
  // error 0.05 at point 5 and zero at points 3 and 4.
  const std::string expected =
      Head(name) +
      "Sn   =   2.000 \xB1   0.010  for     interacting systems\r\n"
      "Sw   =   2.500 \xB1   0.020\r\n"
      "Sz   =   3.000 \xB1   0.030\r\n"
      "Sz+1 =   3.500 \xB1   0.040\r\n"
      "Cp =  1.0000  (i.e. referred to plateau concentration)\r\n"
      " \r\n"
      "Sn   =   2.200 \xB1   0.010  for non-interacting systems\r\n"
      "Sw   =   2.700 \xB1   0.020\r\n"
      "Sz   =   3.200 \xB1   0.030\r\n"
      "Sz+1 =******** \xB1   0.040\r\n"
      "Co =  2.0000  (i.e. referred to load concentration)\r\n"
      "s*  (svedbergs)\t<g(s*)> (A.U./svedberg)\tS.E.M.\tS.E.M./5\t<g^(s*)> (A.U./svedberg)\tS.E.M./5\tlog10(s*)\t"
      "s*\xB7g(s*)\ts*\xB7g(s*)/Co (1/svedberg)\ts*\xB7S.E.M./5\t<g(s*)/Co> (1/svedberg)\t<g^(s*)/Cp> (1/svedberg)\t"
      "S.E.M.N./5\r\n"
      // s*, g, sem, sem/5, gHat, sem/5, log10 s*, s* gHat, / Co, s* sem/5 / Co, g / Co, gHat / Cp, sem/5 / Cp
      "   2.000000E+00\t   1.500000E+00\t   3.000000E-02\t   0.000000E+00\t   7.500000E-01\t   0.000000E+00\t"
      "   3.010300E-01\t   1.500000E+00\t   7.500000E-01\t   0.000000E+00\t   7.500000E-01\t   7.500000E-01\t"
      "   0.000000E+00\r\n"
      "   3.000000E+00\t   2.000000E+00\t   4.000000E-02\t   0.000000E+00\t   1.000000E+00\t   0.000000E+00\t"
      "   4.771213E-01\t   3.000000E+00\t   1.500000E+00\t   0.000000E+00\t   1.000000E+00\t   1.000000E+00\t"
      "   0.000000E+00\r\n"
      "   4.000000E+00\t   2.500000E+00\t   5.000000E-02\t   5.000000E-02\t   1.250000E+00\t   5.000000E-02\t"
      "   6.020600E-01\t   5.000000E+00\t   2.500000E+00\t   1.000000E-01\t   1.250000E+00\t   1.250000E+00\t"
      "   5.000000E-02\r\n";
  EXPECT_EQ(FileText(name), expected);
  EXPECT_TRUE(answerer.messages().empty());
}

// An average the range holds no distribution for (and its error, and an area
// that does not exist) is written as the no-value text in its field, never as
// the marker scaled to a signed zero.
TEST_F(DcdtReport, AnAverageWithoutAValueIsWrittenAsNone) {
  // Here sn and its error both lack a value while sz has one, so the block is still written and
  // only these fields change.
  DCDT::WeightAverageRecord r1{NO_VALUE, 2.5e-13, 3e-13, 3.5e-13, NO_VALUE, 0.02e-13, 0.03e-13, 0.04e-13, 1.0};
  DCDT::WeightAverageRecord r2{NO_VALUE, 2.7e-13, 3.2e-13, 3.7e-13, 0.01e-13, 0.02e-13, 0.03e-13, 0.04e-13, NO_VALUE};
  const std::string name = (dir / "run7.dcdt.txt").string();
  ASSERT_EQ(Write(name, 1, 3, 3, r1, r2), 0);
  const std::string text = FileText(name);
  // The text [none] is right-aligned in the same eight characters as a number, and the Sw line
  // after it must be unaffected.
  EXPECT_NE(text.find("Sn   =  [none] \xB1  [none]  for     interacting systems\r\n"
                      "Sw   =   2.500 \xB1   0.020\r\n"),
            std::string::npos)
      << text;
  // The error has a value of its own here, so it prints although its average does not.
  EXPECT_NE(text.find("Sn   =  [none] \xB1   0.010  for non-interacting systems\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Co =  [none]  (i.e. referred to load concentration)\r\n"), std::string::npos) << text;
}

TEST_F(DcdtReport, AMultiWavelengthRunWithoutWeightAverages) {
  run.header.flags = brunvel::DcdtCellHeader::kMultiWavelength;
  run.header.dataType = 'P';
  run.columns = 2;
  // Wavelengths are held in tenths of a nanometre: 2605 prints as 260.5 nm.
  run.wavelengths = {2300, 2605};
  run.dcdtColumns = {0, 1};
  run.scans.resize(1);
  run.scans[0].r = {{6.0f}, {6.0f}};
  DCDT::reportFlotation = 1;  // the grid is a sedimentation grid: every row has s* >= 0
  DCDT::WeightAverageRecord none;
  // A missing sz marks the whole record as not calculated, unlike a missing sn, which only blanks
  // its own field.
  none.sz = NO_VALUE;
  const std::string name = (dir / "multi.txt").string();
  ASSERT_EQ(Write(name, 0, 3, 2, none, none), 0);
  std::string head = Head(name);
  // The flotation line is the sole difference in the header, placed just before the sedimentation
  // time.
  head.insert(head.find("sed time="), "Flotation experiment\r\n");
  std::string block = "[weight averages were not calculated]\r\n";
  // Nine dotted lines and the two bracketed ones make eleven, as many as the block takes when the
  // averages exist.
  for (int i = 0; i < 9; ++i) block += "               .\r\n";
  block += "[end weight averages not calculated]\r\n";
  // Without averages there is no Co or Cp to divide by, so the five columns from s*g/Co onwards
  // are absent and eight remain.
  const std::string heading =
      "s*  (svedbergs)\t<g(s*)> (fringes/svedberg)\tS.E.M.\tS.E.M./5\t<g^(s*)> (fringes/svedberg)\tS.E.M./5\t"
      "ln(-s*)\ts*\xB7g(s*)\r\n";
  // Between the two sections only g changes, from 1.5 to 3 at point 3, since gHat and the errors
  // were filled alike for both wavelengths.
  const std::string expected =
      head + block + "\r\nWavelength = 230.0 nm\r\n" + heading +
      "   2.000000E+00\t   1.500000E+00\t   3.000000E-02\t   0.000000E+00\t   7.500000E-01\t   0.000000E+00\t"
      "   0.000000E+00\t   0.000000E+00\r\n"
      "   3.000000E+00\t   2.000000E+00\t   4.000000E-02\t   0.000000E+00\t   1.000000E+00\t   0.000000E+00\t"
      "   0.000000E+00\t   0.000000E+00\r\n"
      "\r\nWavelength = 260.5 nm\r\n" +
      heading +
      "   2.000000E+00\t   3.000000E+00\t   3.000000E-02\t   0.000000E+00\t   7.500000E-01\t   0.000000E+00\t"
      "   0.000000E+00\t   0.000000E+00\r\n"
      "   3.000000E+00\t   4.000000E+00\t   4.000000E-02\t   0.000000E+00\t   1.000000E+00\t   0.000000E+00\t"
      "   0.000000E+00\t   0.000000E+00\r\n";
  EXPECT_EQ(FileText(name), expected);
}

TEST_F(DcdtReport, AFailedOpenShowsItsMessageAndWritesNothing) {
  // The parent folder does not exist, so the open has to fail.
  const std::filesystem::path name = dir / "missing" / "report.txt";
  DCDT::WeightAverageRecord none;
  none.sz = NO_VALUE;
  EXPECT_NE(Write(name.string(), 0, 1, 5, none, none), 0);
  // ASSERT stops the test here if no message came, before the element is indexed below.
  ASSERT_EQ(answerer.messages().size(), 1u);
  EXPECT_EQ(answerer.messages()[0].caption, "Error opening dc/dt report file");
  // rfind with position 0 tests for a prefix; the status number after it is left open because it
  // depends on the platform.
  EXPECT_EQ(answerer.messages()[0].text.rfind("File=" + name.string() + "  Unit=80  I/O status=", 0), 0u);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(KeyedValues, LogarithmsOfSStarInSvedbergs) {
  // The last element is already a logarithm, ln of 10 S in seconds, and is used only by the final
  // call.
  const double x[4] = {1e-13, -2e-13, 0.0, std::log(1e-12)};
  const double y[4] = {1, 2, 3, 4};
  double logs[4], ys[4];
  const int32_t sStar = 0, lnSStar = 1, screen = 0, asIs = 1, three = 3, one = 1;
  const uint8_t yes = 1, no = 0;
  KeyedValuesGet(screen, three, sStar, x, y, no, yes, logs, ys);
  EXPECT_NEAR(logs[0], 0.0, 1e-12);
  EXPECT_EQ(logs[1], 0.0);  // s* <= 0: no value
  EXPECT_EQ(ys[1], 0.0);
  // The logarithm of 1 S is 0, the same number a point without a value gets, so y is what tells
  // the two apart: 1 here, 0 for the negative point.
  EXPECT_EQ(ys[0], 1.0);
  KeyedValuesGet(screen, three, sStar, x, y, yes, no, logs, ys);  // flotation turns -2e-13 into 2e-13
  EXPECT_NEAR(logs[1], std::log(2.0), 1e-12);
  // The sign change that makes the second point usable turns the first into -1 S, which now has no
  // value.
  EXPECT_EQ(ys[0], 0.0);
  KeyedValuesGet(asIs, three, sStar, x, y, yes, no, logs, ys);  // a = 1 never changes the sign
  EXPECT_NEAR(logs[0], 0.0, 1e-12);
  // Passing x + 3 makes the fourth element the first of a one-point array. Its ln(1e-12) less
  // ln(1e-13) is ln 10, which is 1 in base 10.
  KeyedValuesGet(asIs, one, lnSStar, x + 3, y + 3, no, yes, logs, ys);
  EXPECT_NEAR(logs[0], 1.0, 1e-12);
  EXPECT_EQ(ys[0], 4.0);
}

}  // namespace
