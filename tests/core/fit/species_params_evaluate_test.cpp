// The species step of an evaluation against values the tests compute: the
// Svedberg and Stokes relations, reaction-constant completion, g/L to mol/L,
// extinction equations, the n-mer cache, and the ways an evaluation ends.
#include "core/fit/species_params_evaluate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_setup_records.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_info.h"
#include "core/data/records/self_association_records.h"
#include "core/data/records/species_evaluation_records.h"
#include "core/data/records/species_records.h"
#include "core/data/records/simulated_output_records.h"
#include "core/data/services/unit_table.h"
#include "core/fit/fit_error_stop.h"
#include "core/fit/kratio_compute.h"
#include "core/output/output_names.h"
#include "tests/core/chemistry/equilibrium_models.h"
#include "tests/core/fit/fake_equations.h"
#include "tests/core/kinetics/kinetic_models.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace {

namespace CS = COMMON_SPECIES;
namespace SA = SELFASSOCINFO;
using COMMON_CONCENTRATIONL::CONCINIT;
using COMMON_CONCENTRATIONL::CONCLOAD;

// Runs SPECIESPARAMS_EVALUATE on small set-ups in the global records and compares what it leaves
// there with values worked out here. The fixture describes the parameters in params_ and gives the
// equation symbols to a fake equation service; the first Evaluate copies params_ into the
// parameter table, builds its index and runs the step. Later calls reuse that table, so a test
// either edits it through Value or edits params_ and clears built_. Tests of bad input look at the
// status, the stop flag and the log or status text together. Two further tests check
// KRATIO_COMPUTE by itself.
constexpr double kR = 83144720.0;
constexpr double kT = 293.15;

// One row of the parameter table. The id is a species or reaction number, or for quantities of a
// run 1000 times the run plus a number: 1002 is run 1, species 2, and 2001 belongs to run 2.
struct Param {
  int32_t type, id;
  const char* symbol;
  double value;
};

// Packs the equations one after another, separated by NUL. The fill supplies the separators and
// the end, so the copy need not write them, and an empty list leaves no equation. The texts with
// their separators must fit the buffer.
void SetEquations(const std::vector<std::string>& texts) {
  DATAXFERCONTROL::XF_EQUATIONS.fill('\0');
  size_t at = 0;
  for (const std::string& t : texts) {
    std::memcpy(DATAXFERCONTROL::XF_EQUATIONS.data() + at, t.data(), t.size());
    at += t.size() + 1;
  }
}

// One velocity run at 50,000 rpm, two species given by M, s and density
// increment (code 7), loaded at 1 and 0.5 g/L; no reactions.
class SpeciesParams : public ::testing::Test {
 protected:
  // Some tests call this again inside a loop, so params_ is assigned afresh and loses earlier
  // additions. It leaves built_ alone; a test that repeats the set-up has to clear that itself.
  void SetUp() override {
    RUNINFO::NRUNS = 1;
    RUNINFO::RPM(1) = 50000.0;
    RUNINFO::ISMULTIWL.fill(0);
    CS::NSPECIES = 2;
    CS::NCOMPONENTS = 2;
    for (int32_t s = 1; s <= 2; ++s) CS::COMPONENTISSPECIES(s) = CS::COMPONENTOFSPECIES(s) = s;
    CS::SPECIESNAME(1) = "Monomer";
    CS::SPECIESNAME(2) = "Dimer";
    CS::COMPRESSIBILITYUSED = 0;
    CLAVERIEINFO::NRADII = 20;
    KINETICS::NRXNS = 0;
    KINETICS::NOKINETICS = 1;
    KINETICS::KINETICANALYTICMODEL.fill(0);
    SA::NSELFASSN = 0;
    FITINFO::MOLPARSETCODE = 7;
    FITINFO::EQUILIBRIUMFIT = 0;
    FITINFO::KINETICCALCULATOR = 0;
    FITINFO::GNLOG = FITINFO::SHOWSYMBOLS = 0;
    FITINFO::DEVELOPEROPTIONS.fill(0);
    DATAXFERCONTROL::XF_OPARCONCT.PRODUCE = 0;
    COMMON_UNCLASSIFIED::STOPWANTED = 0;
    FITDRIVER::ERRORSTOP = 0;
    SetEquations({});
    // Tests address these rows by position, from 0 in params_ and from 1 in the table: s of
    // species 1 is params_[2] and Value(3).
    params_ = {{4, 1, "M", 20000.0},  {4, 2, "M", 40000.0},   {30, 1, "s", 2e-13},   {30, 2, "s", 3e-13},
               {15, 1, "di", 0.26},   {15, 2, "di", 0.27},    {1, 1001, "T", kT},    {2, 1001, "visc", 1.0},
               {3, 1001, "dens", 0.99823}, {16, 1001, "men", 6.0}, {17, 1001, "bas", 7.2}};
    // L takes the run first and CONCINIT the species first, so L(1, 2) = 0.5 arrives in
    // CONCINIT(2, 1).
    eq_.symbols["L(1, 1)"] = 1.0;
    eq_.symbols["L(1, 2)"] = 0.5;
  }
  // The table and the extinction coefficients are global allocations and must be gone before the
  // next set-up allocates them again. Loops call this as well, so it may run twice in a row.
  void TearDown() override {
    PARAMETERS_DEALLOCATE();
    CS::EXTCOEFF.deallocate();
    COMMON_UNCLASSIFIED::STOPWANTED = 0;
  }

  // Builds the table from params_ and runs the step.
  double Evaluate(int32_t& status) {
    if (!built_) {
      ASSERT_TABLE();
      built_ = true;
    }
    return SPECIESPARAMS_EVALUATE(status);
  }
  // A void function of its own, because a failing ASSERT returns without a value, which Evaluate
  // with its double result could not do.
  void ASSERT_TABLE() {
    const int32_t n = static_cast<int32_t>(params_.size());
    ASSERT_EQ(PARAMETERS_ALLOCATE(n), 0);
    COMMON_PARAMETERS::NPARAMTABLE = n;
    for (int32_t i = 1; i <= n; ++i) {
      PARAMETERDATATYPE& p = COMMON_PARAMETERS::PARAMTABLE(i);
      p.PTYPE = params_[i - 1].type;
      p.ID = params_[i - 1].id;
      p.SYMBOL = params_[i - 1].symbol;
      p.VALUE = params_[i - 1].value;
    }
    // The index comes last, when every row has its type and ID.
    PARAMINDEX_BUILD();
  }
  double& Value(size_t i) { return COMMON_PARAMETERS::PARAMTABLE(static_cast<int32_t>(i)).VALUE; }

  std::vector<Param> params_;
  brunvel::testing::FakeEquations eq_;
  bool built_ = false;
};

TEST_F(SpeciesParams, VelocityRunGetsSvedbergDStokesFrictionAndItsConditions) {
  int32_t status = -1;
  EXPECT_EQ(Evaluate(status), 0.0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(FITINFO::NEQNEVAL, 0);
  const double na = 6.02214076e23, eta = 0.01002, rho = 0.99823;
  const double m[] = {20000.0, 40000.0}, s[] = {2e-13, 3e-13}, b[] = {0.26, 0.27};
  for (int32_t k = 1; k <= 2; ++k) {
    // Svedberg relation with the density increment b in place of 1 - vbar * rho. Species 1 gives
    // 2e-13 * 2.4374e10 / (20000 * 0.26), about 9.37e-7.
    const double d = s[k - 1] * kR * kT / (m[k - 1] * b[k - 1]);
    EXPECT_NEAR(CS::DIFF0(k, 1), d, 1e-12 * d) << k;
    EXPECT_NEAR(CS::DOVERS(k, 1), d / s[k - 1], 1e-12 * d / s[k - 1]) << k;
    // Solves b = 1 - vbar * rho for vbar; 0.26 gives 0.74 / 0.99823, about 0.741.
    const double vbar = (1.0 - b[k - 1]) / rho;
    // Stokes friction of a smooth sphere with the mass and partial volume of the species. FRICT is
    // the friction that follows from D divided by this.
    const double f0 = 6 * std::numbers::pi * eta * std::cbrt(3 * vbar * m[k - 1] / (4 * std::numbers::pi * na));
    const double ratio = kR * kT / (na * d) / f0;
    EXPECT_NEAR(CS::FRICT(k), ratio, 1e-5 * ratio) << k;
  }
  EXPECT_EQ(RUNINFO::TAVG(1), kT);
  EXPECT_EQ(RUNINFO::RM(1), 6.0);
  EXPECT_EQ(RUNINFO::RB(1), 7.2);
  // Revolutions per minute become radians per second, about 5236 for 50,000 rpm.
  const double omega = 2 * std::numbers::pi * 50000.0 / 60.0;
  EXPECT_NEAR(RUNINFO::OMEGASQ(1), omega * omega, 1e-15 * omega * omega);
  EXPECT_EQ(CONCINIT(1, 1), 1.0);
  EXPECT_EQ(CONCINIT(2, 1), 0.5);
  EXPECT_EQ(COMMON_CONCENTRATIONL::CTOT(1), 1.5);
  // The last of the 20 radii is read, to see the loading reach the end of the grid.
  EXPECT_EQ(COMMON_CONCENTRATIONL::CONC(20, 2, 1), 0.5);
  EXPECT_EQ(CS::VOLFRAC(1), 0.0);  // no volFrac symbol
  EXPECT_EQ(CS::VFC(3), NO_VALUE);
}

TEST_F(SpeciesParams, EquationResultsReachTheQuantitiesAndTheTable) {
  SetEquations({"s(1) = 2*s(2)", "x = 3"});
  // s(2) is 3e-13, so the equation must replace the 2e-13 that params_ gave s(1) by 6e-13.
  eq_.equations["s(1) = 2*s(2)"] = [](auto& sym) { return sym["s(1)"] = 2 * sym["s(2)"]; };
  eq_.equations["x = 3"] = [](auto& sym) { return sym["x"] = 3.0; };
  int32_t status = -1;
  Evaluate(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(FITINFO::NEQNEVAL, 2);
  EXPECT_EQ(FITINFO::EQNVALUE(1), 6e-13);
  EXPECT_EQ(FITINFO::EQNVALUE(2), 3.0);
  EXPECT_EQ(CS::SED0(1), 6e-13);
  EXPECT_EQ(Value(3), 6e-13);  // read back into the parameter's VALUE
}

TEST_F(SpeciesParams, SyntheticBoundaryFractionOfTheComponentsWithAParameter) {
  // Per component: SBfr(0, species); per run: SBfr(run, species).
  params_.push_back({42, 2, "SBfr", 0.4});
  // The two symbols get different values, so the result tells which of them was read.
  eq_.symbols["SBfr(0, 2)"] = 0.4;
  eq_.symbols["SBfr(1, 2)"] = 0.6;
  // -1 marks a fraction nobody wrote. Component 1 has no SBfr parameter and must keep it.
  RUNINFO::SBFRACTION(1, 1) = RUNINFO::SBFRACTION(2, 1) = -1.0;
  RUNINFO::SBPERCELL = 0;
  int32_t status = -1;
  Evaluate(status);
  EXPECT_EQ(RUNINFO::SBFRACTION(1, 1), -1.0);
  EXPECT_EQ(RUNINFO::SBFRACTION(2, 1), 0.4);
  RUNINFO::SBPERCELL = 1;
  // The ID changes to the form for run 1, species 2, and the table has to be released and rebuilt,
  // because its index was made from the old ID.
  params_.back().id = 1002;
  built_ = false;
  PARAMETERS_DEALLOCATE();
  Evaluate(status);
  EXPECT_EQ(RUNINFO::SBFRACTION(2, 1), 0.6);
  RUNINFO::SBPERCELL = 0;
}

TEST_F(SpeciesParams, ReactionConstantsAreCompletedFromAnyTwo) {
  KINETICS::NRXNS = 4;
  // This is the kr a reaction takes when K alone is given: reaction 1 then has kf = 5 * 0.01 =
  // 0.05.
  KINETICS::AKIN.KREQUILIBRIUM = 0.01;
  // Reaction 1: K only; 2: kf and K; 3: kr and K; 4: kf and kr.
  params_.insert(params_.end(), {{12, 1, "K", 5.0}, {12, 2, "K", 4.0}, {10, 2, "kf", 8.0}, {12, 3, "K", 3.0},
                                 {11, 3, "kr", 0.5}, {10, 4, "kf", 6.0}, {11, 4, "kr", 2.0}});
  int32_t status = -1;
  Evaluate(status);
  ASSERT_EQ(status, 0);
  // Columns are K, kf and kr, tied by K = kf / kr. Reaction 2 gets kr = 8 / 4 = 2, reaction 3 kf =
  // 3 * 0.5 = 1.5, and reaction 4 K = 6 / 2 = 3.
  const double expected[4][3] = {{5.0, 0.05, 0.01}, {4.0, 8.0, 2.0}, {3.0, 1.5, 0.5}, {3.0, 6.0, 2.0}};
  for (int32_t n = 1; n <= 4; ++n) {
    EXPECT_DOUBLE_EQ(KINETICS::KEQ(n), expected[n - 1][0]) << n;
    EXPECT_DOUBLE_EQ(KINETICS::KF(n), expected[n - 1][1]) << n;
    EXPECT_DOUBLE_EQ(KINETICS::KR(n), expected[n - 1][2]) << n;
  }
}

TEST_F(SpeciesParams, BaseBelowMeniscusIsThePenaltyAndNamesTheRun) {
  brunvel::testing::TempDir dir;
  const std::string path = (dir / "log.txt").string();
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(9, path, "details of fit"), 0);
  FITINFO::GNLOG = 1;
  // Rows 10 and 9 are the base and the meniscus, here in the wrong order.
  params_[10].value = 6.9;
  params_[9].value = 7.0;
  int32_t status = -1;
  EXPECT_EQ(Evaluate(status), 2.999999894026671e30);
  // Failures that stop the fit return 998 too. What sets this one apart is the huge criterion and
  // the stop flag left at 0.
  EXPECT_EQ(status, 998);
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED, 0);  // a bad point, not a stop
  FITINFO::GNLOG = 0;
  // The log is closed before it is read back, so that buffered lines have reached the disk.
  UNITTABLE::UNIT_CLOSE(9);
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "_SetParams: Values for run 1/1 .........................");
  EXPECT_EQ(lines[1], "Base=   6.9000000000000004E+00 < meniscus=   7.0000000000000000E+00 for run 1");
}

TEST_F(SpeciesParams, CancelAtAnEquationErrorStopsTheFit) {
  brunvel::testing::TempDir dir;
  const std::string path = (dir / "log.txt").string();
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(9, path, "details of fit"), 0);
  FITINFO::GNLOG = 1;
  SetEquations({"x = 3", "y = ?", "z = 4"});
  eq_.equations["x = 3"] = [](auto& sym) { return sym["x"] = 3.0; };
  // The key is the text as the service receives it, with +0.0 added to the equation. The 2 is the
  // answer Cancel.
  eq_.failing["y = ?+0.0"] = 2;
  int32_t status = -1;
  EXPECT_EQ(Evaluate(status), 0.0);
  EXPECT_EQ(status, 999);
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED, 1);
  // The first equation counts, the failed one does not, and z = 4 is not reached.
  EXPECT_EQ(FITINFO::NEQNEVAL, 1);
  FITINFO::GNLOG = 0;
  UNITTABLE::UNIT_CLOSE(9);
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "Eqn  1               x =  3.0000000000000000E+00");
  EXPECT_EQ(lines[2], "There is an error in the equation \"bad equation\"");
  EXPECT_EQ(lines[3], "Fit terminated at user request.");
}

TEST_F(SpeciesParams, EquilibriumLoadingBecomesMolarAndLogsGramsAgain) {
  brunvel::testing::TempDir dir;
  const std::string path = (dir / "log.txt").string();
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(9, path, "details of fit"), 0);
  FITINFO::GNLOG = 1;
  FITINFO::EQUILIBRIUMFIT = 1;
  params_.push_back({9, 1001, "yOff", 0.01});
  int32_t status = -1;
  Evaluate(status);
  ASSERT_EQ(status, 0);
  // Dividing g/L by the molar mass gives mol/L: 1 / 20000 = 5e-5.
  EXPECT_DOUBLE_EQ(CONCINIT(1, 1), 1.0 / 20000.0);
  EXPECT_DOUBLE_EQ(CONCLOAD(2, 1), 0.5 / 40000.0);
  EXPECT_EQ(RUNINFO::YOFFSET(1), 0.01);
  // D over s is RT / (M * b), so s itself drops out.
  EXPECT_DOUBLE_EQ(CS::DOVERS(2, 1), kR * kT / (40000.0 * 0.27));
  FITINFO::GNLOG = 0;
  UNITTABLE::UNIT_CLOSE(9);
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[1], "Calculated D and F from M, s and d for run 1");
  EXPECT_EQ(lines[3], " 1 Monomer          2.0000000000000000E+04   0.26000 293.15000");
  // The records hold mol/L by now, yet the log shows the loading in g/L first and the molar values
  // beneath it.
  EXPECT_EQ(lines[5], "Init g/L   1.00000000E+00   5.00000000E-01");
  EXPECT_EQ(lines[6], "   mol/L   5.00000000E-05   1.25000000E-05");
}

TEST_F(SpeciesParams, MissingOrNonFiniteQuantityStopsNamingQuantitySpeciesAndRun) {
  struct Case {
    // Position in params_, counted from 0: 2 is s and 0 is M of species 1, and 6 is the
    // temperature of run 1.
    size_t param;
    double value;
    const char* words;
  } cases[] = {{2, NO_VALUE, "the sedimentation coefficient"},
               {0, std::nan(""), "the molar mass"},
               {6, std::numeric_limits<double>::infinity(), "the temperature"}};
  for (const Case& c : cases) {
    // Restores the good parameters, so that a case has just its own bad value.
    SetUp();
    built_ = false;
    params_[c.param].value = c.value;
    int32_t status = -1;
    // The result is 0.0, not the penalty of a bad point: the fit ends here and STOPWANTED says so.
    EXPECT_EQ(Evaluate(status), 0.0);
    EXPECT_EQ(status, 998) << c.words;
    EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED, 1) << c.words;
    const std::string text = FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
    // The failure's display code first, so that the screen shows the text whole;
    // the stop is the error's, not the user's.
    EXPECT_EQ(text.rfind("\bFit stopped: " + std::string(c.words) + " is not set", 0), 0u) << text;
    EXPECT_EQ(FITDRIVER::ERRORSTOP, 1) << c.words;
    EXPECT_NE(text.find("run 1"), std::string::npos) << text;
    // The temperature belongs to the run, so its message names no species.
    if (c.param != 6) {
      EXPECT_NE(text.find("species 1 \"Monomer\""), std::string::npos) << text;
    }
    TearDown();
  }
}

TEST_F(SpeciesParams, ExtinctionEquationRunsOverTheWavelengths) {
  RUNINFO::ISMULTIWL(1) = 1;
  RUNINFO::NWL(1) = 3;
  CS::EXTCOEFF.deallocate();
  ASSERT_EQ(CS::EXTCOEFF.allocate(2, 3, 1), 0);
  // Species 1 gets 0.5, 1.0 and 1.5 at the three wavelengths, and half of each is expected for
  // species 2. EXTCOEFF is indexed by species, wavelength and run, while e(1, 2) in the equation
  // names the run first.
  for (int32_t w = 1; w <= 3; ++w) CS::EXTCOEFF(1, w, 1) = 0.5 * w;
  SetEquations({"e(1, 2) = 0.5*e(1, 1)"});
  int32_t status = -1;
  Evaluate(status);
  ASSERT_EQ(status, 0);
  for (int32_t w = 1; w <= 3; ++w) EXPECT_DOUBLE_EQ(CS::EXTCOEFF(2, w, 1), 0.25 * w) << w;
  EXPECT_NE(SIMULATEDOUTPUT::EXTCOEFFDERIVED(2, 1), 0);
  std::vector<std::string> work;
  // Picks out the work equations that stand for the extinction equation, which start with z=.
  for (const std::string& t : eq_.evaluated)
    if (t.rfind("z=", 0) == 0) work.push_back(t);
  // One evaluation per wavelength, with the reference e(1, 1) replaced by the number at that
  // wavelength.
  EXPECT_EQ(work, (std::vector<std::string>{"z= 0.5* 5.0000000000000000E-01@", "z= 0.5* 1.0000000000000000E+00@",
                                            "z= 0.5* 1.5000000000000000E+00@"}));
  // An ordinary equation is sent with +0.0 added; these must go without it.
  for (const std::string& t : eq_.evaluated) EXPECT_EQ(t.find("+0.0@"), std::string::npos) << t;
}

TEST_F(SpeciesParams, ANameEndingInEBeforeItsBracketIsNotAnExtinctionCoefficient) {
  RUNINFO::ISMULTIWL(1) = 1;
  RUNINFO::NWL(1) = 1;
  ASSERT_EQ(CS::EXTCOEFF.allocate(2, 1, 1), 0);
  CS::EXTCOEFF.fill(0.5);
  // Kde(1,1) ends in the same letters as a coefficient reference. A search for e( alone would put
  // a number inside this name.
  SetEquations({"e(1, 2) = Kde(1,1)*e(1, 1)"});
  int32_t status = -1;
  Evaluate(status);
  bool seen = false;
  for (const std::string& t : eq_.evaluated)
    if (t.rfind("z=", 0) == 0) {
      seen = true;
      EXPECT_NE(t.find("Kde(1,1)*"), std::string::npos) << t;
      EXPECT_EQ(t.find("*e(1, 1)"), std::string::npos) << t;  // the coefficient itself is replaced
    }
  // Without this the loop would pass even if no work equation had been evaluated.
  EXPECT_TRUE(seen);
}

TEST_F(SpeciesParams, ExtinctionReferenceOutsideTheFitIsAnEquationError) {
  RUNINFO::ISMULTIWL(1) = 1;
  RUNINFO::NWL(1) = 2;
  CS::EXTCOEFF.deallocate();
  ASSERT_EQ(CS::EXTCOEFF.allocate(2, 2, 1), 0);
  CS::EXTCOEFF.fill(1.0);
  // There is one run and two species, so the first equation reads from a run 4 and the second
  // assigns to a species 7, neither of which exists.
  SetEquations({"e(1, 2) = 0.5*e(4, 1)", "e(1, 7) = 2*e(1, 1)"});
  // The reference that cannot be resolved stays in the text as written, which is why the key still
  // contains e(4, 1).
  eq_.failing["z= 0.5*e(4, 1)"] = 1;  // OK: go on
  eq_.failing["z=e(1, 7)"] = 2;      // Cancel
  int32_t status = -1;
  Evaluate(status);
  EXPECT_EQ(status, 999);
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED, 1);
  EXPECT_EQ(CS::EXTCOEFF(2, 1, 1), NO_VALUE);  // the failed evaluation gave no real
  // 2 species by 2 wavelengths by 1 run: the assignment to species 7 did not enlarge the array.
  EXPECT_EQ(CS::EXTCOEFF.size(), 4);
}

// A fit of a plain run and a multi-wavelength run, in either order, with the
// multi-wavelength run's extinction equation: the runs share every parameter
// value, so a step that left out a run's equations whenever the parameter
// table came back unchanged would keep that run's coefficients of the
// evaluation before. Every evaluation derives them from the coefficients it
// finds, and the plain run takes its coefficient from its parameter.
TEST_F(SpeciesParams, MultiWavelengthRunDerivesItsCoefficientsInEveryEvaluationBesideAPlainRun) {
  for (const int32_t multi : {1, 2}) {
    SetUp();
    // Gives the other run: 2 when multi is 1, and 1 when it is 2.
    const int32_t plain = 3 - multi;
    RUNINFO::NRUNS = 2;
    RUNINFO::RPM(2) = 40000.0;
    RUNINFO::ISMULTIWL(multi) = 1;
    RUNINFO::NWL(multi) = 3;
    RUNINFO::NWL(plain) = 1;
    for (const Param p : {Param{1, 2001, "T", kT}, Param{2, 2001, "visc", 1.0}, Param{3, 2001, "dens", 0.99823},
                          Param{16, 2001, "men", 6.1}, Param{17, 2001, "bas", 7.1}})
      params_.push_back(p);
    // The ID combines the plain run with species 1, so this e is a single value for that run.
    params_.push_back({6, plain * 1000 + 1, "e", 0.8});
    eq_.symbols["L(2, 1)"] = 0.7;
    eq_.symbols["L(2, 2)"] = 0.2;
    // The equation services' make-up stays put, as it does between the runs of a fit.
    brunvel::equationServices().symbolsMakeUp = [] { return uint64_t{7}; };
    const std::string m = std::to_string(multi);
    SetEquations({"e(" + m + ", 2) = 0.5*e(" + m + ", 1)"});
    ASSERT_EQ(CS::EXTCOEFF.allocate(2, 3, 2), 0);
    // The second pass changes the source coefficients and nothing in the parameter table. At
    // wavelength 1 it must give 1.5; a result kept from the first pass would still be 0.5.
    for (const double base : {1.0, 3.0}) {
      for (int32_t w = 1; w <= 3; ++w) CS::EXTCOEFF(1, w, multi) = base * w;
      int32_t status = -1;
      Evaluate(status);
      ASSERT_EQ(status, 0) << "multi-wavelength run " << multi;
      for (int32_t w = 1; w <= 3; ++w)
        EXPECT_DOUBLE_EQ(CS::EXTCOEFF(2, w, multi), 0.5 * base * w) << "run " << multi << ", wavelength " << w;
      EXPECT_EQ(CS::EXTCOEFF(1, 1, plain), 0.8) << "plain run " << plain;
    }
    TearDown();
    built_ = false;
  }
}

TEST_F(SpeciesParams, KineticCalculatorPreparesRunOneAndStops) {
  FITINFO::KINETICCALCULATOR = 1;
  COMMON_UNCLASSIFIED::CONCTREADY = 0;
  RUNINFO::NRUNS = 2;
  COMMON_CONCENTRATIONL::CALCINITCONC(1, 1) = 7e-6;      // mol/L, as the calculator page asks
  COMMON_CONCENTRATIONL::CALCINITCONC(2, 1) = NO_VALUE;  // left blank: none at the start
  // A marker that would be overwritten if run 2 were prepared as well.
  RUNINFO::TAVG(2) = -1.0;
  int32_t status = -1;
  EXPECT_EQ(Evaluate(status), 0.0);
  // 998 with the stop flag raised is the planned end of a calculator run, not a failure.
  EXPECT_EQ(status, 998);
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED, 1);
  EXPECT_EQ(COMMON_UNCLASSIFIED::CONCTREADY, 1);  // no reaction: the course is ready at once
  EXPECT_EQ(RUNINFO::DENSITY(1), 0.99823);
  EXPECT_EQ(RUNINFO::VISCOSITYRATIO(1), 1.0);
  EXPECT_EQ(RUNINFO::TAVG(1), 293.15);
  // 7e-6 mol/L times 20000 g/mol is 0.14 g/L.
  EXPECT_NEAR(CONCINIT(1, 1), 7e-6 * 20000.0, 1e-15);  // g/L through the molar mass
  EXPECT_EQ(CONCINIT(2, 1), 0.0);
  EXPECT_EQ(RUNINFO::TAVG(2), -1.0);  // run 2 is not prepared
  FITINFO::KINETICCALCULATOR = 0;
}

// The calculator's A ⇌ A* whose forward rate is not a number: the
// equilibration asks whether to go on. Either way the evaluation ends the
// calculator run; its course is offered for plotting only after a Yes.
TEST_F(SpeciesParams, KineticCalculatorCourseIsReadyOnlyWhenTheUserGoesOn) {
  const brunvel::testing::TempDir dir;
  for (const auto answer : {brunvel::PromptAnswer::Yes, brunvel::PromptAnswer::No}) {
    // The fixture has already set up once, so a pass clears that state, or the state of the pass
    // before, ahead of its own set-up.
    TearDown();
    SetUp();
    built_ = false;
    kinetic_test::IsomerModel(std::nan(""), 0.3);
    kinetic_test::OneGroup(1);
    equilibrium_test::Component(1, 1);
    CS::COMPONENTOFSPECIES(1) = 1;
    // A* is formed by the reaction and belongs to no component, hence 0.
    CS::COMPONENTOFSPECIES(2) = 0;
    KINETICS::NOKINETICS = 0;
    kinetic_test::CalculatorIntegrationSet();
    OUTPUTNAMES::OUTPUTBASE = (dir / "run").string();
    params_[1].value = 20000.0;  // A* weighs what A weighs
    // The step takes the rate constants from the table, so the NaN for kf has to stand here as
    // well as in the model.
    params_.insert(params_.end(), {{10, 1, "kf", std::nan("")}, {11, 1, "kr", 0.3}});
    FITINFO::KINETICCALCULATOR = 1;
    COMMON_CONCENTRATIONL::CALCINITCONC(1, 1) = 5e-5;
    COMMON_CONCENTRATIONL::CALCINITCONC(2, 1) = NO_VALUE;
    COMMON_UNCLASSIFIED::CONCTREADY = 0;
    brunvel::testing::ScriptedAnswerer answerer;
    brunvel::testing::ScopedCorePrompt scoped(answerer);
    // The answer must be queued before Evaluate, which asks the question while it runs.
    answerer.nextMessageAnswer(answer);
    int32_t status = -1;
    EXPECT_EQ(Evaluate(status), 0.0);
    const bool goOn = answer == brunvel::PromptAnswer::Yes;
    ASSERT_EQ(answerer.messages().size(), 1u) << goOn;
    EXPECT_NE(answerer.messages()[0].text.find("Do you want to continue?"), std::string::npos);
    // Status and stop flag are the same for both answers; CONCTREADY alone tells them apart.
    EXPECT_EQ(status, 998) << goOn;
    EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED, 1) << goOn;
    EXPECT_EQ(COMMON_UNCLASSIFIED::CONCTREADY, goOn ? 1 : 0) << (goOn ? "Yes plots" : "No plots nothing");
  }
  FITINFO::KINETICCALCULATOR = 0;
}

TEST(KratioCompute, RatiosFollowTheShapeOfEachMethod) {
  // θ = 0 makes h(n) a power of n: n³, n⁶ or n⁵ (over 16).
  const int32_t powers[] = {3, 6, 5};
  for (int32_t method = 1; method <= 3; ++method) {
    std::vector<double> r(6, -1.0);
    ASSERT_TRUE(KRATIO_COMPUTE(6, method, 0.0, r.data()));
    // The entry for n sits at index n - 1. The one for the monomer is not written and keeps its
    // marker, and the dimer is the reference with ratio 1.
    EXPECT_EQ(r[0], -1.0);
    EXPECT_EQ(r[1], 1.0);
    for (int32_t n = 3; n <= 6; ++n) {
      const double p = powers[method - 1];
      // The constant 1/16 cancels in the quotient of h values. For method 1 and n = 3 both factors
      // are 0.75 to the power 0.75, so the ratio is about 0.650.
      const double expected =
          std::pow(n / (2.0 * (n - 1)), 0.75) * std::pow(std::pow(n / (n - 1.0), p) / std::pow(2.0, p), 0.25);
      EXPECT_NEAR(r[n - 1], expected, 1e-14) << method << " " << n;
    }
  }
  // Rods (method 1) with θ = 1 against the formula written out for n = 3.
  std::vector<double> r(3, 0.0);
  ASSERT_TRUE(KRATIO_COMPUTE(3, 1, 1.0, r.data()));
  // With these numbers h(1) = 1/9, h(2) = 49/18 and h(3) = 27, and the ratio for n = 3 comes to
  // about 0.643.
  const auto h = [](double n) { return n * n * n * std::pow(0.25 + n * n / 12.0, 2); };
  EXPECT_NEAR(r[2], std::pow(0.75, 0.75) * std::pow(h(3) * h(1) / (h(2) * h(2)), 0.25), 1e-14);
}

TEST(KratioCompute, TwoNmersNeedNoMethodAndAnUnknownMethodIsRefused) {
  std::vector<double> r(4, -1.0);
  // Up to the dimer the ratio is fixed at 1, so method 7 is accepted although the shapes run from
  // 1 to 3.
  EXPECT_TRUE(KRATIO_COMPUTE(2, 7, 0.0, r.data()));
  EXPECT_EQ(r[1], 1.0);
  EXPECT_EQ(r[2], -1.0);
  EXPECT_FALSE(KRATIO_COMPUTE(4, 0, 0.0, r.data()));
  // A refused method leaves the caller's values as they were.
  EXPECT_EQ(r[2], -1.0);
}

TEST_F(SpeciesParams, NmerCoefficientsAreRecomputedOnlyWhenTheMonomerChanges) {
  KINETICS::KINETICANALYTICMODEL(1) = 10;
  SA::NSELFASSN = 1;
  SA::SELFASSNSPECIES(1) = 1;
  SA::MAXNMERS(1) = 5;
  SA::POLYMETH(1) = 3;
  SA::SEDA0(1) = 0.0;
  // With the other coefficients 0, s of an n-mer is the monomer's s times n to the power 2/3; the
  // tetramer gets about 2.52 times 2e-13.
  SA::SEDA1(1) = 2.0 / 3.0;
  SA::SEDA2(1) = SA::SEDA3(1) = 0.0;
  // No real monomer has -1, so the first evaluation sees a change and must fill the n-mer values.
  SA::SMONOMER(1, 1) = SA::DMONOMER(1, 1) = -1.0;
  int32_t status = -1;
  Evaluate(status);
  ASSERT_EQ(status, 0);
  for (int32_t n = 1; n <= 5; ++n) {
    const double s = 2e-13 * std::pow(n, 2.0 / 3.0);
    EXPECT_NEAR(SA::SNMER(n, 1, 1), s, 1e-12 * s) << n;
    // An n-mer weighs n monomers, so its D over s is the monomer's divided by n.
    EXPECT_NEAR(SA::DNMER(n, 1, 1), CS::DOVERS(1, 1) * s / n, 1e-12 * CS::DOVERS(1, 1) * s / n) << n;
  }
  EXPECT_EQ(SA::KRATIO(2, 1), 1.0);
  EXPECT_EQ(SA::EPSNMER(1), 1e-15);

  // Unchanged monomer: a marked value survives the next evaluation.
  SA::SNMER(4, 1, 1) = SA::DNMER(4, 1, 1) = 123.0;
  Evaluate(status);
  EXPECT_EQ(SA::SNMER(4, 1, 1), 123.0);
  EXPECT_EQ(SA::DNMER(4, 1, 1), 123.0);
  EXPECT_EQ(SA::DWEIGHTED(1, 1), -1.0);

  // A new monomer s recomputes both.
  Value(3) = 4e-13;
  Evaluate(status);
  EXPECT_NEAR(SA::SNMER(4, 1, 1), 4e-13 * std::pow(4.0, 2.0 / 3.0), 1e-25);
  EXPECT_NE(SA::DNMER(4, 1, 1), 123.0);
}

TEST_F(SpeciesParams, UnknownPolymerisationMethodStopsTheFit) {
  KINETICS::KINETICANALYTICMODEL(1) = 10;
  SA::NSELFASSN = 1;
  SA::SELFASSNSPECIES(1) = 1;
  // More than two n-mers are needed here, because up to the dimer an unknown method would be
  // accepted.
  SA::MAXNMERS(1) = 5;
  SA::POLYMETH(1) = 4;
  int32_t status = -1;
  EXPECT_EQ(Evaluate(status), 0.0);
  // KRATIO_COMPUTE refuses method 4, and the step turns that into a stop whose message names the
  // method.
  EXPECT_EQ(status, 998);
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED, 1);
  const std::string text = FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  EXPECT_NE(text.find("polymerisation method 4"), std::string::npos) << text;
}

}  // namespace
