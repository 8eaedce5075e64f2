// The equilibrium check: an ideal species at sedimentation equilibrium gives
// LHS = RHS in every row; the kind follows the scan count; what is missing is
// named and nothing is written.
#include "screens/preprocessor/equilibrium_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>

#include "tests/screens/preprocessor/synthetic_runs.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

// The profile is computed from these values and they are also stored in simInfo, so the signal and
// the parameters the check reads back stay in step. Changing one here moves both sides of the
// balance together.
constexpr double kM = 50000.0, kDensInc = 0.25, kExt = 1.5, kTemp = 20.0;
constexpr int kRpm = 12000;
constexpr float kMeniscus = 6.05f, kBase = 6.35f;

// c(r) = c0 exp(sigma (r^2 - rm^2) / 2), as signal = ext * c.
CellScanData2 EquilibriumRun(int scans) {
  const double g = kDensInc * kM / ((kTemp + 273.15) * 83144720.0);
  // kRpm / 60 * 2 pi is the angular speed, about 1256.6 rad/s; its square times g gives a sigma of
  // about 0.81. The signal then climbs from 0.6 at the meniscus to about 2.7 at the base.
  const double sigma = std::pow(kRpm / 60.0 * 2.0 * std::numbers::pi, 2.0) * g;
  CellScanData2 run = testing::SyntheticCellRun(
      scans, 40,
      [&](int, float r) {
        return static_cast<float>(kExt * 0.4 * std::exp(sigma * (r * r - kMeniscus * kMeniscus) / 2.0));
      },
      kRpm);
  run.cellInfo.xMeniscus[0] = kMeniscus;
  run.cellInfo.xCellBase[0] = kBase;
  // A non-zero length is what marks the run as carrying simulation information; set back to 0, the
  // same run is refused.
  run.cellInfo.simInfoLength = SimInfoRecord::kBytes;
  run.simInfo.temperatureDegC = kTemp;
  const int types[] = {4, 15, 6};
  const double values[] = {kM, kDensInc, kExt};
  for (int p = 0; p < 3; ++p) {
    // Type and value are paired by row p, and column 0 belongs to the single species. Clearing the
    // type in row 2 is enough to make the extinction coefficient count as missing, even though its
    // value stays in molPars.
    run.simInfo.PTYPE[p] = types[p];
    run.simInfo.molPars[p][0] = values[p];
  }
  run.simControlFilePath = "ctl.txt";
  run.simModelName = "Ideal";
  return run;
}

class EquilibriumCheckTest : public ::testing::Test {
 protected:
  EquilibriumCheckTest() { std::filesystem::create_directory(dir_ / "SIM 1 COMP NONIDEAL"); }
  testing::TempDir dir_;
  testing::ScriptedAnswerer answerer_;
  // Declared after answerer_ because it is built from it; members are destroyed in reverse, so the
  // prompt goes before the object it refers to.
  testing::ScopedCorePrompt prompt_{answerer_};
};

TEST_F(EquilibriumCheckTest, AnIdealSpeciesAtEquilibriumBalancesInEveryRow) {
  const std::optional<std::string> path = EquilibriumCheckWrite(EquilibriumRun(4), dir_.path().string());
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(std::filesystem::path(*path).filename(), "EquilibriumCheck_SE.txt");
  std::ifstream in(*path);
  std::string line, all;
  int rows = 0, firstRow = -1;
  while (std::getline(in, line)) {
    all += line + "\n";
    int i = 0;
    double v[10];
    // A table row converts 11 items, the point number and ten values. Headings and other text
    // convert fewer and are skipped here, after they have been kept in "all" for the text searches
    // below.
    if (std::sscanf(line.c_str(), "%d %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf", &i, &v[0], &v[1], &v[2], &v[3], &v[4],
                    &v[5], &v[6], &v[7], &v[8], &v[9]) != 11)
      continue;
    // -1 stands for no row seen yet, since 0 could be a real point number.
    if (firstRow < 0) firstRow = i;
    EXPECT_EQ(v[4], 0.0);                        // 2 BM1 c with BM1 = 0
    EXPECT_NEAR(v[6], v[3], 1e-12);              // LHS = ln(c)
    // The signal is stored as float, so the two sides agree only to within its rounding. The LHS
    // column above can be held to 1e-12 because with BM1 = 0 it is the same number as ln(c).
    EXPECT_NEAR(v[8], 0.0, 2e-5) << line;        // LHS - RHS
    ++rows;
  }
  EXPECT_NE(all.find("SIMULATED SE with params"), std::string::npos);
  EXPECT_NE(all.find("using control file ctl.txt and model \"Ideal\""), std::string::npos);
  // Points 5 (6.05, the meniscus) up to, not including, 35 (6.35, the base).
  EXPECT_EQ(firstRow, 5);
  EXPECT_EQ(rows, 30);
  EXPECT_TRUE(answerer_.messages().empty());
}

// The run differs from the four-scan one only in its scan count, so the new file name can come
// from nothing else.
TEST_F(EquilibriumCheckTest, FiveScansMakeTheVelocityKind) {
  const std::optional<std::string> path = EquilibriumCheckWrite(EquilibriumRun(5), dir_.path().string());
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(std::filesystem::path(*path).filename(), "EquilibriumCheck_SV.txt");
}

TEST_F(EquilibriumCheckTest, WhatIsMissingIsNamedAndNothingWritten) {
  CellScanData2 plain = EquilibriumRun(4);
  plain.cellInfo.simInfoLength = 0;
  CellScanData2 noExtinction = EquilibriumRun(4);
  noExtinction.simInfo.PTYPE[2] = 0;
  CellScanData2 pastBase = EquilibriumRun(4);
  // A meniscus at 9.0 lies beyond the base at 6.35, which leaves no points between the two.
  pastBase.cellInfo.xMeniscus[0] = 9.0f;
  struct Case {
    const CellScanData2* run;
    std::string root;
    std::string named;
  } cases[] = {{&plain, dir_.path().string(), "simulation information"},
               {&noExtinction, dir_.path().string(), "extinction coefficient"},
               {&pastBase, dir_.path().string(), "meniscus"}};
  for (const Case& c : cases) {
    EXPECT_FALSE(EquilibriumCheckWrite(*c.run, c.root).has_value());
    ASSERT_FALSE(answerer_.messages().empty());
    // Messages pile up over the cases, so the newest one is the one to compare.
    EXPECT_NE(answerer_.messages().back().text.find(c.named), std::string::npos) << c.named;
  }
  CellScanData2 good = EquilibriumRun(4);
  // The run is complete this time, so the refusal must come from the root folder that does not
  // exist.
  EXPECT_FALSE(EquilibriumCheckWrite(good, (dir_ / "none").string()).has_value());
  EXPECT_NE(answerer_.messages().back().text.find("output folder"), std::string::npos);
  // The runs in this test have four scans, so a file written by mistake would carry the SE name.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "SIM 1 COMP NONIDEAL" / "EquilibriumCheck_SE.txt"));
}

}  // namespace
}  // namespace brunvel
