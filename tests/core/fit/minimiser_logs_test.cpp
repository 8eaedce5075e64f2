// The Levenberg-Marquardt and simplex logs against their expected text, and
// the second minimisation appending to the same file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/records/fit_info.h"
#include "core/fit/lm_fit.h"
#include "core/fit/simplex_fit.h"
#include "core/fit/simplex_log.h"
#include "core/output/output_header.h"
#include "core/output/output_names.h"
#include "tests/core/fit/minpack_problems.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

using brunvel::testing::FileLines;

namespace {

using namespace brunvel;

// Writes minimiser logs to a temporary directory and compares them line by line with the expected
// text. The fixture puts the output base name and two header lines into globals, from which the
// logs build their file names and opening lines. Each test then switches a log on, runs a fit or
// drives the log directly, and reads the file back. Two tests minimise twice to show that a new
// block is added after the old one. The log flags are global too and are cleared after each test.
class MinimiserLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string base = (dir_ / "run7").string();
    OUTPUTNAMES::OUTPUTBASE = base;
    OUTPUTNAMES::OUTPUTBASELEN = static_cast<int32_t>(base.size());
    // The number appears with three digits in the Levenberg-Marquardt log name, so 3 gives
    // LMLog003; the simplex log name does not carry it.
    OUTPUTNAMES::OUTPUTNUMBER = 3;
    OUTPUTHEADERDATA::OUTPUTHEADERLINES(1) = "Brunvel test header";
    OUTPUTHEADERDATA::OUTPUTHEADERLINES(2) = "Control file: run7.ctl";
    OUTPUTHEADERDATA::NOUTPUTHEADERLINES = 2;
  }
  void TearDown() override {
    // Without this, fits in later tests of the same program would go on logging.
    FITINFO::LMLOG = 0;
    FITINFO::SXLOG = 0;
    OUTPUTHEADERDATA::NOUTPUTHEADERLINES = 0;
  }
  brunvel::testing::TempDir dir_;
};

// f = x - 2 from x = 0: one exact Gauss-Newton step, then a zero gradient.
void OneStepFit() {
  brunvel::testing::MinimiserStateReset(1, 1);
  FITINFO::LMLOG = 1;
  MINIMISERS::REPLICATEINDEX = 1;
  std::vector<double> x{0.0}, diag(1), qtf(1);
  std::vector<int32_t> ipvt(1);
  double fbest = 0.0;
  int32_t count = 0;
  // At 0 the residual is -2 and the criterion 4. The slope is 1, so the step is +2 and lands on a
  // residual of zero.
  LMFIT([](int32_t, int32_t, std::span<const double> p, std::span<double> f, int32_t&) {
          f[0] = p[0] - 2.0;
          return f[0] * f[0];
        },
        1, 1, x, 1e-10, 1e-10, 0.0, 100, 0.0, diag, 1, 100.0, 0, fbest, count, ipvt, qtf);
}

TEST_F(MinimiserLogTest, LevenbergMarquardtLogBlocksAppend) {
  OneStepFit();
  OneStepFit();
  const std::vector<std::string> lines = FileLines(dir_ / "run7_LMLog003.txt");
  // The four evaluations are the start, the first Jacobian, the trial at 2 and the second
  // Jacobian, whose zero gradient ends the fit in iteration 2.
  const std::vector<std::string> block{
      "Brunvel test header",
      "Control file: run7.ctl",
      "",
      "",  // title, checked below
      "Params=1 1: 0.0000000000000000E+00 fn= 4.0000000000000000E+00",
      "Iteration 1 LMpar= 0.0000000000000000E+00 1:-2.0000000000000000E+00",
      "Direction x+p 1: 2.0000000000000000E+00",
      "Function at x+p =  0.0000000000000000E+00",
      "Iteration 1  Ratio= 1.000     good 1: 2.0000000000000000E+00 fn= 0.0000000000000000E+00",
      "Levenberg-Marquardt termination with info=4 (The cosine of the angle between fvec and any column of the "
      "Jacobian is at most gtol in absolute value.)       2 iterations and 4 function evaluations",
  };
  // Each block has 10 lines, so two fits give 20; overwriting the file would leave 10.
  ASSERT_EQ(lines.size(), 2 * block.size());
  for (size_t k = 0; k < lines.size(); ++k) {
    const size_t i = k % block.size();
    if (i == 3) {
      const std::string title = "Levenberg-Marquardt log for the fit of Original data starting ";
      EXPECT_EQ(lines[k].substr(0, title.size()), title);
      // The start time differs from run to run, so only its length of 22 characters is checked.
      EXPECT_EQ(lines[k].size(), title.size() + 22);
    } else {
      EXPECT_EQ(lines[k], block[i]) << k;
    }
  }
}

TEST_F(MinimiserLogTest, SimplexListingAndStepLines) {
  brunvel::testing::MinimiserStateReset(8, 0);
  using namespace COMMON_PARAMETERS;
  for (int32_t c = 1; c <= 9; ++c) {
    // Each value identifies its place: parameter 8 of vertex 9 is 9 + 4 = 13. Eight parameters
    // need nine vertices.
    for (int32_t i = 1; i <= 8; ++i) PARAMS(i, c) = c + 0.5 * i;
    // A negative value and a very large one check that the columns keep their width; the minus
    // sign takes up one of the separating blanks.
    FUNCVALUE(c) = c == 9 ? 1e38 : -0.25 * c;
  }
  FITINFO::SXLOG = 1;
  SimplexLog log;
  log.open();
  // INIT marks its rows with an I, while the blank label leaves that column empty and shows the
  // count 12.
  log.SIMPLEXLIST("INIT", 9, 0);
  log.SIMPLEXLIST(" ", 9, 12);
  const std::vector<double> p{1.0, -2.5};
  // The second word is padded to eight characters but the first is not, so the colon moves with
  // the length of the first.
  log.step("Expand-", "good", p, 3.0);
  log.step("Contract-", "accept", p, 3.0);
  log.newPoint(3, p, 1e38);
  log.close();
  const std::vector<std::string> lines = FileLines(dir_ / "run7_SimplexLog.txt");
  // Three opening lines, two listings of nine vertices with two rows each, and three step lines
  // make 42. A row holds seven values, so the eighth parameter and the function value wrap to the
  // next.
  ASSERT_EQ(lines.size(), 3u + 2 * 9 * 2 + 3);
  EXPECT_EQ(lines[0], "Brunvel test header");
  EXPECT_EQ(lines[2].substr(0, 36), "SimplexLog.txt for the fit starting ");
  EXPECT_EQ(lines[3],
            "I   0  1        1.5000000E+00  2.0000000E+00  2.5000000E+00  3.0000000E+00  3.5000000E+00  4.0000000E+00"
            "  4.5000000E+00");
  EXPECT_EQ(lines[4], "                5.0000000E+00 -2.5000000E-01");
  EXPECT_EQ(lines[19], "I   0  9        9.5000000E+00  1.0000000E+01  1.0500000E+01  1.1000000E+01  1.1500000E+01  "
                       "1.2000000E+01  1.2500000E+01");
  EXPECT_EQ(lines[20], "                1.3000000E+01  1.0000000E+38");
  EXPECT_EQ(lines[21].substr(0, 16), "   12  1        ");
  EXPECT_EQ(lines[39], "Expand-good    : P**:  1.0000000E+00 -2.5000000E+00  y**=  3.0000000E+00");
  EXPECT_EQ(lines[40], "Contract-accept  : P**:  1.0000000E+00 -2.5000000E+00  y**=  3.0000000E+00");
  EXPECT_EQ(lines[41], "New point  3:    1.0000000E+00 -2.5000000E+00  y**=  1.0000000E+38");
}

TEST_F(MinimiserLogTest, SimplexFitAppendsOneBlockPerMinimisation) {
  for (int run = 0; run < 2; ++run) {
    brunvel::testing::MinimiserStateReset(1, 0);
    FITINFO::SXLOG = 1;
    COMMON_PARAMETERS::RELSTDDEVTOEXIT = 1e-6;
    COMMON_PARAMETERS::SIMPLEXINITMETHOD = 1;
    // The start goes into vertex 1 before SIMPLEXSTART is called. The reset at the top of the loop
    // makes both passes begin alike.
    COMMON_PARAMETERS::PARAMS(1, 1) = 0.0;
    SIMPLEXSTART();
    int32_t iteration = 0, count = 0, status = 0;
    double value = 0.0;
    std::vector<double> best(1);
    SIMPLEXFIT(1, [](int32_t, std::span<const double> x) { return 1.0 + (x[0] - 1.0) * (x[0] - 1.0); }, 1000,
               iteration, best, value, count, status);
    EXPECT_EQ(status, 1);
  }
  const std::vector<std::string> lines = FileLines(dir_ / "run7_SimplexLog.txt");
  int titles = 0, initial = 0, iterations = 0;
  for (const std::string& line : lines) {
    titles += line.rfind("SimplexLog.txt for the fit starting ", 0) == 0;
    initial += line.rfind("I   0", 0) == 0;
    // Counts the vertex 1 rows of listings after the initial ones: the count fills the first five
    // characters and the vertex number the next three. The length test comes first so that substr
    // never sees a line that is too short.
    iterations += line.size() > 8 && line[0] == ' ' && line.substr(5, 3) == "  1";
  }
  EXPECT_EQ(titles, 2);
  EXPECT_EQ(initial, 2 * 2 * 2);  // per minimisation two listings of two vertices
  EXPECT_GT(iterations, 2);
}

}  // namespace
