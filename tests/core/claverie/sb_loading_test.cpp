// The synthetic-boundary loading: each source onto the run's grid, the signal
// turned into concentrations (one species, ratios, a dimerising species), the
// log block, the refusals, and a simulated run that starts at its I-scan and
// keeps the layered amount.
#include "core/claverie/sb_conc_init.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/chemistry/equilibrium_slot.h"
#include "core/chemistry/equilibrium_tables.h"
#include "core/claverie/sb_load_from_signal.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/species_evaluation_records.h"
#include "core/data/services/run_data_services.h"
#include "core/data/services/unit_table.h"
#include "core/dcdt/dcdt_arrays.h"
#include "tests/core/chemistry/equilibrium_models.h"
#include "tests/core/claverie/claverie_world.h"
#include "tests/support/scoped_table.h"
#include "tests/support/scripted_answerer.h"

namespace brunvel::testing {
namespace {

using CLAVERIEINFO::CM;

// A scan file's first scan, served in place of the file reader.
struct FakeScan {
  // The two vectors run in parallel: entry k of each describes the same scan point.
  std::vector<double> r, y;
  int32_t rpm = 60000;
  float w2t = 1.0e10f;
  int32_t reads = 0;
};

class SbLoading : public ::testing::Test {
 protected:
  SbLoading() : services_(runDataServices()), prompts_(answerer_) {
    runDataServices().centrifugeScanFileRead = [this](const char*, int32_t, int32_t capacity, int32_t& count,
                                                      double* radii, double* signal, CentrifugeParams& params,
                                                      int32_t&) {
      ++scan_.reads;
      // The count is the full size of the scan even when it exceeds the capacity, while the copy
      // below stops at the capacity. A scan that is too long can therefore be reported with its
      // true length without writing past the caller's arrays.
      count = static_cast<int32_t>(scan_.r.size());
      for (int32_t k = 0; k < std::min(count, capacity); ++k) {
        radii[k] = scan_.r[static_cast<size_t>(k)];
        signal[k] = scan_.y[static_cast<size_t>(k)];
      }
      params.speedRpm = scan_.rpm;
      params.w2t = scan_.w2t;
      return count;
    };
  }
  ~SbLoading() override {
    // These are globals that outlive the fixture. A stop left at 1 would silence the message box
    // of a refusal in a later test.
    COMMON_UNCLASSIFIED::STOPWANTED = 0;
    RUNINFO::SBSTART.fill(0);
  }

  // Run 1 loads from a scan file whose points are grid radii from..to.
  void ScanFileSet(int32_t from, int32_t to, double (*signal)(double)) {
    RUNINFO::SBSTART(1) = -1;
    // SBSCAN selects the source: -2 a scan file, -3 a concentrations file, and a positive number,
    // as in the data-scan test, a scan already held in r_SB and y_SB.
    RUNINFO::SBSCAN(1) = -2;
    RUNINFO::SYNBNDYINITPATH(1) = "iscan.ra1";
    scan_.r.clear();
    scan_.y.clear();
    for (int32_t i = from; i <= to; ++i) {
      // The points lie exactly on grid radii, so a loaded value can be compared with the signal
      // itself, without an allowance for interpolation.
      scan_.r.push_back(world_.radius(i));
      scan_.y.push_back(signal(world_.radius(i)));
    }
  }

  // The file at a fresh path holding text; run 1 loads from it.
  std::string ConcFileSet(const std::string& text) {
    // The counter gives each call a new path. A file is not read again while it stays as it is, so
    // reusing a path could blur which text a test has loaded.
    const std::string path = ::testing::TempDir() + "sb_loading_" + std::to_string(getpid()) + "_" + std::to_string(++files_) + ".txt";
    std::ofstream(path) << text;
    RUNINFO::SBSTART(1) = -1;
    RUNINFO::SBSCAN(1) = -3;
    RUNINFO::SYNBNDYINITPATH(1) = path;
    return path;
  }

  // The default grid has 121 points, 0.01 cm apart, from 6.00 to 7.20 cm; the point numbers in the
  // tests rest on this.
  ClaverieWorld world_{ClaverieRunSpec{}};
  ScopedTable<RunDataServices> services_;
  ScriptedAnswerer answerer_;
  // Must stay below answerer_, since members are built in the order of their declaration and this
  // one takes the answerer.
  ScopedCorePrompt prompts_;
  FakeScan scan_;
  int32_t files_ = 0;
};

// A smooth step centred at 6.5 cm: about 1e-7 at 6.10, 0.5 at 6.50 and practically 1 at 7.00. A
// scan that ends at 7.00 thus ends on a high signal, and its cut-off is plain to see.
double Layer(double r) { return 0.5 * (1.0 + std::tanh((r - 6.5) / 0.05)); }

TEST_F(SbLoading, ScanFileGivesTheSignalOverTheExtinctionWithinItsRange) {
  COMMON_SPECIES::EXTCOEFF(1, 1, 1) = 0.5;
  ScanFileSet(11, 101, Layer);  // 6.10 .. 7.00 cm
  ASSERT_TRUE(CLAVSIM_SUBS::SBCONCINIT(1));
  // The time follows from the scan's own header as w2t/ω². At 60000 rpm ω is 2π·1000 = 6283.19
  // rad/s and ω² is 3.94784e7, so 1e10 gives 253.303 s.
  EXPECT_DOUBLE_EQ(CLAVERIEINFO::SBTIME(1), 253.30295910584442);
  EXPECT_EQ(CLAVERIEINFO::SBW2T(1), 1.0e10);
  for (int32_t i = 1; i <= 121; ++i) {
    const double r = world_.radius(i);
    double expected = 0.0;
    if (i >= 11 && i <= 101) expected = Layer(r) / 0.5;
    // The last signal is held for 0.01 cm past the end of the scan, which is one grid step.
    if (i > 101 && r <= world_.radius(101) + 0.01) expected = Layer(world_.radius(101)) / 0.5;  // the appended point
    EXPECT_EQ(CM(i, 1, 1), expected) << "point " << i;
  }
  // The bound in the loop is a comparison of rounded sums, so these two checks pin it down: point
  // 102 is still loaded and point 103 is not.
  EXPECT_GT(CM(102, 1, 1), 0.0);
  EXPECT_EQ(CM(103, 1, 1), 0.0);
}

TEST_F(SbLoading, DataScanHasNoAppendedPointAndIsRefusedInASimulation) {
  COMMON_SPECIES::EXTCOEFF(1, 1, 1) = 2.0;
  RUNINFO::SBSTART(1) = -1;
  RUNINFO::SBSCAN(1) = 3;
  CLAVERIEINFO::SBNPOINTS(1) = 51;
  DCDT::r_SB.deallocate();
  DCDT::y_SB.deallocate();
  DCDT::r_SB.allocate(100, 1);
  DCDT::y_SB.allocate(100, 1);
  // Scan point k sits on grid point 20 + k, so the scan covers points 21 to 71. With an extinction
  // of 2 the first gives 0.1/2 = 0.05 and the last 5.1/2 = 2.55.
  for (int32_t k = 1; k <= 51; ++k) {
    DCDT::r_SB(k, 1) = world_.radius(20 + k);
    DCDT::y_SB(k, 1) = 0.1 * k;
  }
  ASSERT_TRUE(CLAVSIM_SUBS::SBCONCINIT(1));
  EXPECT_EQ(CM(20, 1, 1), 0.0);
  EXPECT_EQ(CM(21, 1, 1), 0.05);
  EXPECT_DOUBLE_EQ(CM(71, 1, 1), 2.55);
  // A scan file would still have filled this point with its held last signal; a data scan ends
  // sharply.
  EXPECT_EQ(CM(72, 1, 1), 0.0);
  // Nothing but this flag differs from the call that has just succeeded, so the refusal can come
  // from it alone.
  FITINFO::SIMULATION = 1;
  EXPECT_FALSE(CLAVSIM_SUBS::SBCONCINIT(1));
  FITINFO::SIMULATION = 0;
  // Cleaned up ahead of the checks, because a failing ASSERT leaves the function at once and would
  // skip it.
  DCDT::r_SB.deallocate();
  DCDT::y_SB.deallocate();
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 1);
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_NE(answerer_.messages()[0].text.find("a simulation needs a scan file or a concentrations file"),
            std::string::npos);
}

TEST_F(SbLoading, ALongScanOrAFaultyFileStopsTheRunWithOneMessageAndKeepsCm) {
  ScanFileSet(1, 121, Layer);
  // One point more than the limit of 9999. The grid points stay in front and the rest is padding.
  scan_.r.resize(10000, 7.2);
  scan_.y.resize(10000, 0.0);
  // A negative concentration serves as a marker that loading this signal could not produce; if it
  // survives, the refusal came before anything was written to CM.
  CM(5, 1, 1) = -3.0;
  EXPECT_FALSE(CLAVSIM_SUBS::SBCONCINIT(1));
  EXPECT_EQ(CM(5, 1, 1), -3.0);
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_EQ(answerer_.messages()[0].text,
            "The scan file iscan.ra1 has 10000 points; a synthetic-boundary scan may have at most 9999.");

  // Without this reset the next refusal would stay silent, as the repeated call below does while
  // the stop is still set.
  COMMON_UNCLASSIFIED::STOPWANTED = 0;
  ConcFileSet("Brunvel concentrations v1\n6.0 1\n6.0 2\n");
  EXPECT_FALSE(CLAVSIM_SUBS::SBCONCINIT(1));
  EXPECT_FALSE(CLAVSIM_SUBS::SBCONCINIT(1));  // the evaluation's other runs add no box
  ASSERT_EQ(answerer_.messages().size(), 2u);
  EXPECT_EQ(answerer_.messages()[1].text, "Lines must be strictly increasing in radius");
  EXPECT_EQ(answerer_.messages()[1].caption, "Error reading synthetic boundary concentrations file");
  EXPECT_EQ(CM(5, 1, 1), -3.0);

  COMMON_UNCLASSIFIED::STOPWANTED = 0;
  COMMON_SPECIES::NCOMPONENTS = 1;
  // The file itself is well formed, so this refusal comes from comparing its two columns with the
  // model and not from the reader.
  const std::string path = ConcFileSet("Brunvel concentrations v1\n6.0 1 2\n");
  EXPECT_FALSE(CLAVSIM_SUBS::SBCONCINIT(1));
  ASSERT_EQ(answerer_.messages().size(), 3u);
  EXPECT_EQ(answerer_.messages()[2].text,
            "The concentrations file " + path + " has 2 component columns, but the model has 1 components.");
}

TEST_F(SbLoading, ConcentrationsFileOfAReactingModelHoldsMassActionEverywhere) {
  using namespace equilibrium_test;
  const double K = 3e4, M1 = 50000.0;  // L/mol, g/mol
  DimerModel(K);
  COMMON_SPECIES::MOLARMASS(1) = M1;
  COMMON_SPECIES::MOLARMASS(2) = 2.0 * M1;
  // Species 1 is component 1, the one column of the file. The dimer has 0, being no component, so
  // its concentration must come from mass action.
  COMMON_SPECIES::COMPONENTOFSPECIES(1) = 1;
  COMMON_SPECIES::COMPONENTOFSPECIES(2) = 0;
  TablesBuild();
  // A leftover time that the loading has to replace: a concentrations file carries no scan time,
  // so the run starts from 0.
  CLAVERIEINFO::SBTIME(1) = 99.0;
  ConcFileSet("Brunvel concentrations v1 // monomer\n6.2 0.0\n6.5 0.4\n6.8 0.8\n");
  ASSERT_TRUE(CLAVSIM_SUBS::SBCONCINIT(1));
  EXPECT_EQ(CLAVERIEINFO::SBTIME(1), 0.0);
  // By mass: c2 = K·(M2/M1²)·c1², from K in L/mol.
  const double kMass = K * 2.0 * M1 / (M1 * M1);
  for (int32_t i = 1; i <= 121; ++i) {
    const double r = world_.radius(i);
    const double c1 = CM(i, 1, 1);
    // The small margin keeps the grid points at 6.2 and 6.8 cm on the inside whichever way their
    // radii were rounded.
    if (r < 6.2 - 1e-12 || r > 6.8 + 1e-12) {
      EXPECT_EQ(c1, 0.0) << "point " << i;
    } else {
      // The three file lines lie on one straight line, 0.4 at 6.5 being half of 0.8, so a single
      // formula covers both intervals.
      EXPECT_NEAR(c1, 0.8 * (r - 6.2) / 0.6, 1e-12) << "point " << i;
    }
    // The tolerance is relative. Where c1 is 0 it is 0 as well, and the dimer must vanish exactly.
    EXPECT_NEAR(CM(i, 2, 1), kMass * c1 * c1, 1e-12 * kMass * c1 * c1) << "point " << i;
  }
  // The file is read once while it stays as it is.
  CM(40, 1, 1) = -1.0;
  // Skipping the second read must not skip the loading: CM has to be filled again from the values
  // kept.
  ASSERT_TRUE(CLAVSIM_SUBS::SBCONCINIT(1));
  EXPECT_GE(CM(40, 1, 1), 0.0);
}

TEST_F(SbLoading, SignalIsSharedByRatiosWithComponentsInAnyOrder) {
  using namespace equilibrium_test;
  ModelClear(2, 0, 2);
  CLAVERIEINFO::NRADII = 1;
  struct Case {
    int32_t first, second;  // species of components 1 and 2
    double c1, c2;          // expected species 1 and 2
  };
  // Ratios go by component, extinctions by species. In the first case c·1 + 0.5c·2 = 1 gives c =
  // 0.5, so the species get 0.5 and 0.25. In the second, component 1 is species 2: c·2 + 0.5c·1 =
  // 1 gives c = 0.4 there and 0.2 in species 1.
  for (const Case& c : {Case{1, 2, 0.5, 0.25}, Case{2, 1, 0.2, 0.4}}) {
    COMMON_SPECIES::COMPONENTISSPECIES(1) = c.first;
    COMMON_SPECIES::COMPONENTISSPECIES(2) = c.second;
    CLAVSIM_SUBS::SbLoadState load;
    load.LOADEXTCOEFF[0] = 1.0;
    load.LOADEXTCOEFF[1] = 2.0;
    // C is both input and output: the signal comes in through the first entry and is overwritten,
    // and the -9 must be replaced too.
    double C[2] = {1.0, -9.0};
    const double ratio[2] = {1.0, 0.5};
    CLAVSIM_SUBS::ConcInitFromScan1(load, 1, C, 1, ratio);
    EXPECT_DOUBLE_EQ(C[0], c.c1);
    EXPECT_DOUBLE_EQ(C[1], c.c2);
  }
  ModelClear(1, 0, 1);
  CLAVSIM_SUBS::SbLoadState load;
  load.LOADEXTCOEFF[0] = 0.5;
  double C[1] = {1.0};
  const double ratio[1] = {1.0};
  CLAVSIM_SUBS::ConcInitFromScan1(load, 1, C, 1, ratio);
  EXPECT_EQ(C[0], 2.0);
}

TEST_F(SbLoading, ADimerisingSpeciesIsSolvedAtEveryPointAsItsQuadratic) {
  using namespace equilibrium_test;
  const double K = 1e5, M1 = 40000.0;
  DimerModel(K);
  COMMON_SPECIES::MOLARMASS(1) = M1;
  COMMON_SPECIES::MOLARMASS(2) = 2.0 * M1;
  COMMON_SPECIES::COMPONENTOFSPECIES(1) = 1;
  COMMON_SPECIES::COMPONENTOFSPECIES(2) = 0;
  TablesBuild();
  EQUILIBRIUMSOLVERS::EQCONCOUT(1, 1) = 1e-5;
  EQUILIBRIUMSOLVERS::EQCONCOUT(2, 1) = 1e-5;
  constexpr int32_t kPoints = 60;
  CLAVERIEINFO::NRADII = kPoints;
  CLAVSIM_SUBS::SbLoadState load;
  load.LOADRUN = 1;
  load.LOADEXTCOEFF[0] = 1.0;
  load.LOADEXTCOEFF[1] = 1.4;  // both forms absorb, the dimer more
  // One column of kPoints per species, the monomer first. The signal enters in the monomer's
  // column and the dimer's starts empty.
  std::vector<double> C(2 * kPoints, 0.0);
  for (int32_t i = 0; i < kPoints; ++i) C[static_cast<size_t>(i)] = 0.02 * i;
  const double ratio[1] = {1.0};
  CLAVSIM_SUBS::ConcInitFromScan1(load, 1, C.data(), kPoints, ratio);
  EXPECT_EQ(load.unconverged, 0);
  const double kMass = K * 2.0 * M1 / (M1 * M1);
  for (int32_t i = 0; i < kPoints; ++i) {
    // 1.0·c1 + 1.4·k·c1² = S.
    const double S = 0.02 * i, a = 1.4 * kMass;
    // The positive root, written so that no two nearly equal numbers are subtracted when S is
    // small. Here k is 5 and a is 7; at S = 1 the root is 2/(1 + √29) = 0.3132, the dimer is
    // 0.4906, and 0.3132 + 1.4·0.4906 gives the signal back.
    const double c1 = S == 0.0 ? 0.0 : 2.0 * S / (1.0 + std::sqrt(1.0 + 4.0 * a * S));
    EXPECT_NEAR(C[static_cast<size_t>(i)], c1, 1e-9 + 1e-7 * c1) << "point " << i;
    EXPECT_NEAR(C[static_cast<size_t>(kPoints + i)], kMass * c1 * c1, 1e-9 + 1e-6 * kMass * c1 * c1) << "point " << i;
  }
}

TEST_F(SbLoading, LogBlockDocumentsTheLoading) {
  const std::string path = ::testing::TempDir() + "sb_loading_log_" + std::to_string(getpid()) + ".txt";
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(UNITTABLE::kGeneralLogUnit, path, "general log"), 0);
  COMMON_SPECIES::SPECIESNAME(1) = "Monomer";
  COMMON_SPECIES::COMPONENTOFSPECIES(1) = 1;
  COMMON_SPECIES::NCOMPONENTS = 1;
  RUNINFO::SBFRACTION(1, 1) = 1.0;
  COMMON_SPECIES::EXTCOEFF(1, 1, 1) = 0.125;
  ScanFileSet(1, 121, Layer);
  FITINFO::GNLOG = 1;
  ASSERT_TRUE(CLAVSIM_SUBS::SBCONCINIT(1));
  FITINFO::GNLOG = 0;
  // The log is closed first so that everything written to it can be read back below.
  UNITTABLE::UNIT_CLOSE(UNITTABLE::kGeneralLogUnit);
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Title, species heading, one species, column heading, five radii and the end line.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "=== Synthetic boundary (SB) info for run 1 ===");
  EXPECT_EQ(lines[1], "                  Species            Mass ext coeff      Ratio conc to comp 1");
  EXPECT_EQ(lines[2], "                  Monomer    1.2500000000000000E-01    1.0000000000000000E+00");
  EXPECT_EQ(lines[3], "  iRad                         r        Signal from I-scan                 Weighting   "
                      "                Monomer");
  // The middle rows: radius, signal, weight 1 inside the scan, and signal/extinction.
  const std::vector<std::string> row = {lines[6].substr(9, 23), lines[6].substr(35, 23), lines[6].substr(61, 23),
                                        lines[6].substr(87, 23)};
  EXPECT_DOUBLE_EQ(std::stod(row[0]), world_.radius(60));
  EXPECT_DOUBLE_EQ(std::stod(row[1]), Layer(world_.radius(60)));
  EXPECT_EQ(row[2], " 1.0000000000000000E+00");
  EXPECT_DOUBLE_EQ(std::stod(row[3]), Layer(world_.radius(60)) / 0.125);
  const int32_t rows[] = {1, 30, 60, 90, 121};
  for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(std::stoi(lines[4 + k].substr(0, 6)), rows[k]);
  EXPECT_EQ(lines[9], "=== End synthetic boundary (SB) info for run 1 ===");
}

TEST_F(SbLoading, ASimulatedRunStartsAtItsIScanAndKeepsTheLayeredAmount) {
  ScanFileSet(1, 121, Layer);
  ASSERT_TRUE(CLAVSIM_SUBS::SBCONCINIT(1));
  const double loaded = world_.amount();
  world_.simulate();  // a fit: the scan times are the run's own
  EXPECT_DOUBLE_EQ(CLAVERIEINFO::TRUN(1), 600.0);
  FITINFO::SIMULATION = 1;
  world_.simulate();
  FITINFO::SIMULATION = 0;
  // A simulation counts time from the start of the experiment, so the 253.3 s at which the I-scan
  // was taken are added to the run's 600 s.
  EXPECT_DOUBLE_EQ(CLAVERIEINFO::TRUN(1), 253.30295910584442 + 600.0);
  EXPECT_EQ(answerer_.messages().size(), 0u);
  // Nothing leaves through the meniscus or the base, so transport may move the material but not
  // change its amount.
  EXPECT_NEAR(world_.amount(), loaded, 1e-6 * loaded);
  // At the meniscus the layer itself is only about 2e-9, so the bound is in effect 1e-3.
  EXPECT_LT(world_.conc(1), 0.5 * Layer(world_.radius(1)) / 1.0 + 1e-3);  // the boundary moved off the meniscus
}

}  // namespace
}  // namespace brunvel::testing
