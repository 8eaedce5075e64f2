// The velocity simulation's developer diagnostics: a reacting run with every
// listing on writes each listing and each per-point file and simulates the
// very same signal as with the listings off; the listing routines' point
// choices, hourly triggers, per-species tables and thread report; the
// negative-concentration check file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/claverie/claverie_state.h"
#include "core/claverie/neg_check_write.h"
#include "core/claverie/simulation_listings.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_info.h"
#include "core/data/services/unit_table.h"
#include "core/output/output_names.h"
#include "tests/core/claverie/claverie_world.h"
#include "tests/core/kinetics/kinetic_models.h"

namespace brunvel::testing {
namespace {

namespace fs = std::filesystem;

// Returns the whole file as one string. A file that cannot be opened gives an empty string, so a
// test that expects content fails without a separate check for existence.
std::string Contents(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Splits the file at line ends. A line end after the last line adds no empty entry, so the exact
// line counts below hold, and a file that cannot be opened gives no lines.
std::vector<std::string> Lines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A folder of its own and the debug units 70 + n of the outputs asked for.
class DebugListings : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test processes that run at the same time out of each
    // other's folders.
    dir_ = fs::temp_directory_path() / ("brunvel_clavdiag_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The simulation builds its own file names from this base, so the check file appears in the
    // folder as control_ClavSimNegCheck.txt and the per-point files land beside it.
    OUTPUTNAMES::OUTPUTBASE = (dir_ / "control").string();
  }
  void TearDown() override {
    // Closes what a test left open when a failed assertion ended it before CloseAll(). After
    // CloseAll() the map is empty, so no unit is closed twice.
    for (const auto& [n, unit] : units_) {
      UNITTABLE::UNIT_CLOSE(unit);
      CLAVERIEINFO::DEBUGOUTPUTENABLED(n) = 0;
    }
    OUTPUTNAMES::OUTPUTBASE = "";
    std::error_code ec;
    // The form with an error code does not throw, so a folder that cannot be removed does not turn
    // into a test failure.
    fs::remove_all(dir_, ec);
  }
  // Opens a file for each output, such as unit 77 and listing7.txt for output 7, and switches the
  // output on. Call it after building the ClaverieWorld, whose constructor switches the debug
  // outputs off. A failed open ends this function but not the calling test.
  void Open(std::initializer_list<int32_t> outputs) {
    for (const int32_t n : outputs) {
      const int32_t unit = 70 + n;
      ASSERT_EQ(UNITTABLE::UNIT_OPEN(unit, Listing(n).string(), "debug listing"), 0);
      UNITTABLE::DEBUGOUTPUTUNIT(n) = unit;
      CLAVERIEINFO::DEBUGOUTPUTENABLED(n) = 1;
      units_[n] = unit;
    }
  }
  // Tests call this before reading a listing, so that buffered lines have reached the file. It
  // also switches the outputs off and forgets their units, so units_ must not be used for them
  // afterwards.
  void CloseAll() {
    for (const auto& [n, unit] : units_) {
      UNITTABLE::UNIT_CLOSE(unit);
      CLAVERIEINFO::DEBUGOUTPUTENABLED(n) = 0;
    }
    units_.clear();
  }
  fs::path Listing(int32_t n) const { return dir_ / ("listing" + std::to_string(n) + ".txt"); }
  fs::path dir_;
  // Maps the output number to its open unit. An entry is added only after the unit was opened, so
  // the clean-up closes nothing that failed to open.
  std::map<int32_t, int32_t> units_;
};

// Two species reacting A ⇌ B through 4000 s (steps past the first hour).
ClaverieRunSpec ReactingRun() {
  ClaverieRunSpec p;
  p.points = 61;
  p.species = 2;
  // The last two scans lie past 3600 s, which the listing that starts at the first hour needs in
  // order to write anything.
  p.scanTimes = {1800.0, 3700.0, 4000.0};
  p.dt0 = 20.0;
  p.growth = 1.5;
  return p;
}

// Must run after the ClaverieWorld is built, because its constructor gives the species equal
// sedimentation coefficients and switches the kinetics off. Species 2 is made faster than species
// 1, so the two separate while they react.
void ReactionSet() {
  COMMON_SPECIES::SED0(2) = 8e-13;
  kinetic_test::IsomerModel(1e-3, 1e-3);
  kinetic_test::Controls(1e-9);
  kinetic_test::OneGroup(0);
  KINETICS::AKIN.RUNEQUILKINMETH = kinetic_test::Methods(2, 2);
  KINETICS::NOKINETICS = 0;
}

// Copies the signal of run 1, scan after scan. The copy is needed because the next simulation
// writes its results into the same array.
std::vector<double> Signal(int32_t points, int32_t scans) {
  std::vector<double> v;
  for (int32_t s = 1; s <= scans; ++s)
    for (int32_t i = 1; i <= points; ++i) v.push_back(SCANDATA::SIM(i, 1, s, 1));
  return v;
}

// Simulates the same run twice, first with the outputs off and then with them on, and compares the
// signals exactly. A listing that changed a step, a concentration or the order of the arithmetic
// would show up as a difference.
TEST_F(DebugListings, EveryListingIsWrittenAndTheRunIsUnchanged) {
  const ClaverieRunSpec p = ReactingRun();
  ClaverieWorld world(p);
  ReactionSet();
  COMMON_SPECIES::SPECIESNAME(1) = "A";
  // The slash cannot stand in a file name: the per-point files must use B_x, while listing 10
  // keeps the name as B/x.
  COMMON_SPECIES::SPECIESNAME(2) = "B/x";
  CLAVERIEINFO::DUMPWRITTEN.fill(0);  // no species' dump written yet, whatever an earlier test marked
  FITINFO::DEVELOPERPARAMS(5) = 0.0;  // dump window of output 12: the first 100 s
  FITINFO::DEVELOPERPARAMS(6) = 100.0;
  RUNINFO::WLFITTEMP_FREE(0);  // no fitted wavelength list: the run's own wavelength heads output 10
  RUNINFO::WAVELENGTHNM(1) = 280.5;
  world.simulate();
  const std::vector<double> quiet = Signal(p.points, 3);

  const std::initializer_list<int32_t> outputs = {1, 2, 5, 6, 7, 9, 10, 12, 13, 16, 18, 19, 24};
  Open(outputs);
  // The first simulation left its last scan in CONC, so without loading again the second would
  // start from a sedimented profile and could not match.
  world.load();
  world.simulate();
  CloseAll();
  const std::vector<double> listed = Signal(p.points, 3);
  ASSERT_EQ(listed.size(), quiet.size());
  for (size_t i = 0; i < quiet.size(); ++i) ASSERT_EQ(listed[i], quiet[i]) << i;  // bit for bit

  for (const int32_t n : outputs) {
    if (n == 2) continue;  // written only for a negative concentration
    EXPECT_FALSE(Contents(Listing(n)).empty()) << n;
  }
  EXPECT_EQ(Contents(Listing(1)).rfind("ClavSim started ", 0), 0u);
  EXPECT_NE(Contents(Listing(1)).find("**======== iTime = 1 t+dt = "), std::string::npos);
  EXPECT_NE(Contents(Listing(7)).find("Before KineticStep"), std::string::npos);
  EXPECT_NE(Contents(Listing(7)).find("After KineticStep"), std::string::npos);
  EXPECT_NE(Contents(Listing(12)).find("*** TOTALS:"), std::string::npos);
  EXPECT_NE(Contents(Listing(13)).find("   r(iRad, iSpec, iRun)        Cm(iRad, jSpec)        Cm(iRad, jSpec)"),
            std::string::npos);
  // The step times around 3700 s must be listed, while times that begin with 1, such as the 1800 s
  // scan, must not.
  EXPECT_NE(Contents(Listing(19)).find(" t=  3.7"), std::string::npos);  // from the first hour on
  EXPECT_EQ(Contents(Listing(19)).find(" t=  1."), std::string::npos);
  EXPECT_NE(Contents(Listing(18)).find("OMP th0/1"), std::string::npos);
  EXPECT_NE(Contents(Listing(10)).find("B/x      scansHat 280.5 nm\n"), std::string::npos);
  // The per-point files of output 5: the last three points of each species,
  // a record per step ending at the run's last time.
  for (const char* species : {"A", "B_x"}) {
    // With 61 points the last three are 59 to 61, padded to five digits in the file names.
    for (const int32_t point : {59, 60, 61}) {
      char name[64];
      std::snprintf(name, sizeof name, "ClavSim_run1_%s_pt%05d.txt", species, point);
      const std::vector<std::string> records = Lines(dir_ / name);
      ASSERT_FALSE(records.empty()) << name;
      // Only the last record is parsed: its first number is the time, which must equal the last
      // scan time.
      std::istringstream last(records.back());
      double t = 0.0, c = 0.0;
      last >> t >> c;
      EXPECT_DOUBLE_EQ(t, 4000.0) << name;
    }
  }
}

// Runs simulated at once write whole blocks: every concentration listing's
// header is followed by its own run's 51 lines.
TEST_F(DebugListings, BlocksStayWholeUnderParallelRuns) {
  // Three runs are simulated one after the other for reference, then again at the same time with
  // listings on. This checks both that the signals agree exactly and that no thread writes its
  // lines into another's block.
  ClaverieRunSpec p = ReactingRun();
  p.runs = 3;
  p.scanTimes = {600.0, 1200.0};
  ClaverieWorld world(p);
  ReactionSet();
  COMMON_SPECIES::SPECIESNAME(1) = "A";
  COMMON_SPECIES::SPECIESNAME(2) = "B";
  for (int32_t run = 1; run <= 3; ++run) world.simulate(run);
  // Copies the signal of all three runs, not just run 1 as Signal() does.
  const std::vector<double> serial(SCANDATA::SIM.data(), SCANDATA::SIM.data() + SCANDATA::SIM.size());
  Open({5, 7, 13});
  world.load();
#pragma omp parallel for num_threads(3) schedule(static, 1)
  // The static schedule with chunks of 1 gives each of the three threads one run, so the runs
  // really overlap when three threads are available.
  for (int32_t run = 1; run <= 3; ++run) world.simulate(run);
  CloseAll();
  const std::vector<double> listed(SCANDATA::SIM.data(), SCANDATA::SIM.data() + SCANDATA::SIM.size());
  EXPECT_EQ(listed, serial);

  const std::vector<std::string> lines = Lines(Listing(7));
  ASSERT_FALSE(lines.empty());
  size_t blocks = 0;
  // Walks the listing block by block: a header naming the run, a line of column titles, then 50
  // rows, 52 lines together. Any foreign line would put a wrong run number in a row or something
  // other than a header at the next start.
  for (size_t k = 0; k < lines.size();) {
    ASSERT_EQ(lines[k].rfind("--- Th", 0), 0u) << k;
    const int32_t run = std::stoi(lines[k].substr(lines[k].find("iRun=") + 5));
    // Checked before the rows are read, so a block cut short at the end fails the test instead of
    // reading past the vector.
    ASSERT_LE(k + 52, lines.size());
    for (size_t j = k + 2; j < k + 52; ++j) ASSERT_EQ(std::stoi(lines[j].substr(0, 2)), run) << j;
    k += 52;
    ++blocks;
  }
  // More than three blocks for three runs means that at least one run wrote more than once, so the
  // check covers more than single blocks.
  EXPECT_GT(blocks, 3u);
  for (const int32_t run : {1, 2, 3}) EXPECT_TRUE(fs::exists(dir_ / ("ClavSim_run" + std::to_string(run) + "_B_pt00061.txt")));
}

// A fast species on a coarse grid with long steps and no base check dips
// below zero at the meniscus: output 2 documents a failing point of the run.
TEST_F(DebugListings, NegativeConcentrationsOfARunAreDocumented) {
  ClaverieRunSpec p;
  p.points = 41;
  p.s = 1e-11;
  p.D = 1e-8;
  p.dt0 = 200.0;
  p.scanTimes = {1000.0};
  ClaverieWorld world(p);
  // Both settings come after the world, which sets 5 tries and no continuing. With them the run
  // goes on past negative values, so it reaches its end with negative concentrations still
  // present.
  CLAVERIEINFO::NTIMESTEPTRIES = 0;
  CLAVERIEINFO::NEGATIVECONTINUE = 1;
  world.simulate();
  const std::vector<double> quiet = Signal(p.points, 1);
  Open({2});
  world.load();
  world.simulate();
  CloseAll();
  EXPECT_EQ(Signal(p.points, 1), quiet);
  // The details go to the check file under the output base, not to the listing file opened for
  // output 2.
  const std::vector<std::string> lines = Lines(dir_ / "control_ClavSimNegCheck.txt");
  ASSERT_GT(lines.size(), 3u);
  size_t at = 0;
  while (at < lines.size() && lines[at].find(" errors at t=") == std::string::npos) ++at;
  ASSERT_LT(at, lines.size());
  // Skips the nine characters of "iRadius =" and reads the number after the blanks.
  const int32_t point = std::stoi(lines[at].substr(lines[at].find("iRadius =") + 9));
  // Since a later failing call replaces the file, the point belongs to the last failure, and the
  // profile left after the run must still be negative there.
  EXPECT_LT(CLAVERIEINFO::CM(point, 1, 1), 0.0);
}

// The 50 points are the first 20, the last 20 and ten between them, 41 apart. For a grid of 30
// points, shorter than that list, the test asks only that each index lies on the grid.
TEST(ShowConcsPoints, FiftyPointsOfALongGrid) {
  std::vector<int32_t> expected;
  for (int32_t i = 1; i <= 20; ++i) expected.push_back(i);
  for (const int32_t i : {62, 103, 144, 185, 226, 267, 308, 349, 390, 431}) expected.push_back(i);
  for (int32_t i = 481; i <= 500; ++i) expected.push_back(i);
  EXPECT_EQ(CLAVSIM_SUBS::ShowConcsPoints(500), expected);
  for (const int32_t i : CLAVSIM_SUBS::ShowConcsPoints(30)) EXPECT_TRUE(i >= 1 && i <= 30);
}

TEST_F(DebugListings, ShowConcsWritesATablePerSpeciesOnOwnGrids) {
  ClaverieRunSpec p;
  p.points = 60;
  p.species = 3;
  ClaverieWorld world(p);
  for (int32_t k = 1; k <= 3; ++k)
    for (int32_t i = 1; i <= 60; ++i) OBJECTIVE::SIMRADIUS(i, k, 1) = 6.0 + 0.01 * i + k;
  CLAVERIEINFO::VARIABLEGRID = 1;
  Open({7});
  CLAVSIM_SUBS::SHOWCONCS(3, 12, 0, 0, "2026-12-14", "22:00:00.000", 1);
  CloseAll();
  // The switch is a global record and would otherwise stay on for a later test that builds no
  // world.
  CLAVERIEINFO::VARIABLEGRID = 0;
  const std::vector<std::string> lines = Lines(Listing(7));
  // One header for the call, then for each of three species a name line, a title line and 50 rows:
  // 157 lines.
  ASSERT_EQ(lines.size(), 1u + 3u * (1u + 1u + 50u));
  EXPECT_EQ(lines[0].rfind("--- Th0: CallCount=12 iRun=1 iSpecies=0 After KineticStep 2026-12-14 22:00:00.000  Sed time=",
                           0),
            0u)
      << lines[0];
  for (int32_t k = 1; k <= 3; ++k) {
    const size_t at = 1 + static_cast<size_t>(k - 1) * 52;
    EXPECT_EQ(lines[at], "Species " + std::to_string(k));
    EXPECT_EQ(lines[at + 1], "Ru  Sp   iR                      r                     Cm");
    std::istringstream row(lines[at + 2]);
    int32_t run = 0, species = -1, i = 0;
    double r = 0.0, c = 0.0;
    row >> run >> species >> i >> r >> c;
    EXPECT_EQ(i, 1);
    EXPECT_DOUBLE_EQ(r, 6.01 + k);
  }
}

TEST_F(DebugListings, IsodesmicListingStartsAtTheFirstHour) {
  ClaverieRunSpec p;
  ClaverieWorld world(p);
  // The routine reads the time and the listed radii from the calling thread's state. No simulation
  // runs here, so the test sets them directly.
  ClaverieState& st = ClaverieThreadState();
  st.ctx.debugRadii = {1, 2};
  const std::vector<double> totals(static_cast<size_t>(p.points), 1.0);
  Open({19});
  st.ctx.t = 3599.9;
  CLAVSIM_SUBS::ISODESMICSHOW(0, 1, 1, totals.data());
  // The mark separates the two calls: at 3599.9 s nothing may be written before it, and at 3600 s
  // the listing must follow it.
  UNITTABLE::UnitWrite(units_[19], "mark");
  st.ctx.t = 3600.0;
  CLAVSIM_SUBS::ISODESMICSHOW(0, 1, 1, totals.data());
  CloseAll();
  const std::vector<std::string> lines = Lines(Listing(19));
  // The mark, two heading lines and one row for each of the two radii, so the first row of values
  // is at index 3.
  ASSERT_EQ(lines.size(), 1u + 2u + 2u);
  EXPECT_EQ(lines[0], "mark");
  EXPECT_EQ(lines[1].rfind("Th0 iRun=1 iSpecies= 1 t=", 0), 0u) << lines[1];
  std::istringstream row(lines[3]);
  int32_t m = 0;
  row >> m;
  EXPECT_EQ(m, 1);
}

TEST_F(DebugListings, ThreadReportListsTheFittedParameters) {
  // Released first, since an earlier test may have left a table of another size.
  COMMON_PARAMETERS::PARAMTABLE.deallocate();
  COMMON_PARAMETERS::PARAMTABLE.allocate(2);
  COMMON_PARAMETERS::NPARAMTABLE = 2;
  COMMON_PARAMETERS::PARAMTABLE(1).FIT = 1;
  COMMON_PARAMETERS::PARAMTABLE(1).BRIEFNAME = "s";
  COMMON_PARAMETERS::PARAMTABLE(1).VALUE = 4.5e-13;
  COMMON_PARAMETERS::PARAMTABLE(2).FIT = 0;
  COMMON_PARAMETERS::PARAMTABLE(2).BRIEFNAME = "D";
  Open({18});
  CLAVSIM_SUBS::OMPTHREADREPORT(7, 2, 3, units_[18]);
  CloseAll();
  // The table and its count are global, so both are emptied again and later tests do not see these
  // two parameters.
  COMMON_PARAMETERS::PARAMTABLE.deallocate();
  COMMON_PARAMETERS::NPARAMTABLE = 0;
  const std::vector<std::string> lines = Lines(Listing(18));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "");
  // D is not marked as fitted, so it must not appear. The call is made outside a parallel region,
  // which is why the thread shows as 0 of 1.
  EXPECT_EQ(lines[1], "         7 Run 2 Species 3   OMP th0/1  s = 4.5000000000000000E-13");
}

// The check file: errors below −tolerance or NaN; each failing call replaces
// the file with its own point.
TEST_F(DebugListings, NegativeCheckFileDocumentsTheLastFailingPoint) {
  struct Case {
    std::vector<double> conc;
    double tolerance;
    int32_t errors;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A value of -0.005 lies within the tolerance of 0.01, while -0.02 does not. NaN counts as an
  // error even with a tolerance of 1e9, which needs care because any ordinary comparison with NaN
  // is false.
  for (const Case& c : {Case{{0.5, -0.005}, 0.01, 0}, Case{{0.5, -0.02}, 0.01, 1}, Case{{nan, -1.0}, 1e9, 1},
                        Case{{-1.0, -2.0}, 0.0, 2}}) {
    EXPECT_EQ(CLAVSIM_SUBS::NegCheckErrors(c.conc.data(), 2, c.tolerance), c.errors);
  }
  CLAVSIM_SUBS::NegCheckSnapshot step;
  step.nPoints = 3;
  step.nSpecies = 2;
  step.dt = 0.5;
  const std::vector<double> quiet = {0.5, -0.005};
  // A call without errors returns 0 and creates no file, so the file's existence alone tells that
  // something failed.
  EXPECT_EQ(CLAVSIM_SUBS::NEGCHECKWRITE(quiet.data(), 2, 3, 2, 10.0, 1, 0.01, step), 0);
  EXPECT_FALSE(fs::exists(dir_ / "control_ClavSimNegCheck.txt"));
  const std::vector<double> first = {-1.0, -2.0}, second = {0.5, -0.02};
  EXPECT_EQ(CLAVSIM_SUBS::NEGCHECKWRITE(first.data(), 2, 3, 2, 10.0, 1, 0.01, step), 2);
  // The second failing call must replace the first one's text: the file then names point 3 and t =
  // 20 instead of point 2 and t = 10.
  EXPECT_EQ(CLAVSIM_SUBS::NEGCHECKWRITE(second.data(), 2, 3, 3, 20.0, 1, 0.01, step), 1);
  const std::string text = Contents(dir_ / "control_ClavSimNegCheck.txt");
  EXPECT_NE(text.find("   1 errors at t= 2.0000000000000000E+01  iRadius =   3  ClavSim loc 1"), std::string::npos)
      << text;
  EXPECT_NE(text.find("Cm^ before      1                      2"), std::string::npos) << text;
  const std::vector<std::string> lines = Lines(dir_ / "control_ClavSimNegCheck.txt");
  // Cm before at i = 0..4, after, Cp in three columns of one line, bands,
  // G, and Z, Y, Xt of two species per point.
  size_t rowsBefore = 0;
  for (size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].rfind("Cm^ before", 0) == 0) rowsBefore = k;
  }
  EXPECT_EQ(lines[rowsBefore + 6], "");
  EXPECT_EQ(lines[rowsBefore + 7].rfind("Cm^ after", 0), 0u);
}

}  // namespace
}  // namespace brunvel::testing
