// The equilibrium run simulator against closed forms: one ideal species, an
// ideal monomer-dimer, and a non-ideal species checked point by point
// against its Boltzmann relation, each with the loaded amount conserved.
#include "core/equilibrium/eq_run_sim.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/chemistry/boltzmann_residuals.h"
#include "core/chemistry/equilibrium_slot.h"
#include "core/claverie/simulation_output.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/equilibrium_run_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_setup_records.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/run_info.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/self_association_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/xml_element_writer.h"
#include "core/equilibrium/eq_run_xml.h"
#include "core/equilibrium/evaluation_setup.h"
#include "core/equilibrium/isodesmic_amount.h"
#include "core/equilibrium/mass_conservation.h"
#include "core/equilibrium/radial_moment.h"
#include "tests/core/chemistry/equilibrium_models.h"

namespace EQUILIBRIUMRUNSIMULATE {
namespace {

using EQUILIBRIUMSOLVERS::EQCONCOUT;
using namespace equilibrium_test;

constexpr int32_t kSimRun = 2;
constexpr int32_t kSimPoints = 513;
constexpr double kSimMeniscus = 6.75, kSimBase = 7.25;
constexpr double kSimStep = 1.0 / 1024.0;  // exact in binary, so the steps are equal and Simpson's rule applies
constexpr double kR = 8.314472e7, kT = 293.15;
constexpr double kM1 = 50000.0, kBuoyancy = 0.27;  // 1 − v̄ρ
constexpr double kYOffset = 0.01;
const double kOmSq = std::pow(2.0 * M_PI * 20000.0 / 60.0, 2);
const double kSigma1 = kM1 * kBuoyancy * kOmSq / (kR * kT);
const double kXiB = (kSimBase * kSimBase - kSimMeniscus * kSimMeniscus) / 2.0;

// ∫ r·exp(s·(r² − rm²)/2) dr over the cell.
double Weight(double s) { return std::expm1(s * kXiB) / s; }
double Xi(double r) { return (r * r - kSimMeniscus * kSimMeniscus) / 2.0; }

class EqRunSim : public ::testing::Test {
 protected:
  void SetUp() override {
    COMMON_UNCLASSIFIED::CURRENTRUN = kSimRun;
    for (int32_t k = 1; k <= kSimPoints; ++k) RADIUSGRID(k, kSimRun) = kSimMeniscus + (k - 1) * kSimStep;
    CLAVERIEINFO::SCANSEQHAT.deallocate();
    CLAVERIEINFO::SCANSEQHAT.allocate(kSimPoints, 2, 1, brunvel::kMaxRuns);
    CLAVERIEINFO::SCANSEQHAT.fill(-7.0);
    FITINFO::DEVELOPEROPTIONS(33) = 0;
    FITINFO::SIMULATION = 0;
    SELFASSOCINFO::NSELFASSN = 0;
    KINETICS::ISODESMICMODEL = 0;
    KINETICS::ISODESMICTOTAL = 0;
    COMMON_SPECIES::BM1MATRIXUSED = 0;
    COMMON_SPECIES::LNGAMMALIMITON = 0;
    COMMON_SPECIES::ETAMINUSED = 0;  // the set-up caps ln γ from it
    COMMON_SPECIES::DCONCDEPENDENTUSED(1) = 0;
    for (int32_t j = 1; j <= 2; ++j) {
      COMMON_SPECIES::BM1(j) = COMMON_SPECIES::CM1(j) = COMMON_SPECIES::VOLFRAC(j) = 0.0;
    }
  }
  void TearDown() override {
    CLAVERIEINFO::SCANSEQHAT.deallocate();
    for (int32_t j = 1; j <= 2; ++j) COMMON_SPECIES::BM1(j) = 0.0;
  }

  // One species of molar mass M loaded at cLoadGPerL, simulated.
  void SingleSpeciesRun(double cLoadGPerL) {
    ModelClear(1, 0, 1);
    Component(1, 1);
    Amount(1, 1, Frac(1));
    Term(1, 1, Frac(1), {}, {});
    COMMON_SPECIES::MOLARMASS(1) = kM1;
    TablesBuild();
    COMMON_CONCENTRATIONL::CONCLOAD(1, kSimRun) = cLoadGPerL / kM1;  // the simulator works in mol/L
    s2d_ = {kR * kT / (kM1 * kBuoyancy)};
    ext_ = {1.2, 0.4};  // (species, wavelength)
    Simulate(2);
  }

  void Simulate(int32_t nWl) {
    EQRUNSIM_EVALUATIONSETUP(kSimPoints, brunvel::kMaxRuns);
    const double tempC = kT - 273.15, rpm = 20000.0, scanTime = 0.0;
    EQRUNSIM(kSimRun, kSimPoints, s2d_.data(), nWl, tempC, kOmSq, ext_.data(), kYOffset, kSimMeniscus, kSimBase, rpm,
             &scanTime);
  }

  // ∫ r·y dr over the run's points, y(k) for k = 1..kSimPoints.
  double CellAmount(const std::vector<double>& y) {
    return RadialAmount(kSimPoints, &RADIUSGRID(1, kSimRun), y.data());
  }

  std::vector<double> s2d_, ext_;
};

TEST_F(EqRunSim, IdealSpeciesFollowsItsBoltzmannProfileAndKeepsTheLoadedAmount) {
  const double cLoadGPerL = 0.5, cLoad = cLoadGPerL / kM1;
  SingleSpeciesRun(cLoadGPerL);
  EXPECT_EQ(IRADFIRST(kSimRun), 1);
  EXPECT_EQ(IRADLAST(kSimRun), kSimPoints);
  EXPECT_EQ(PASSCOUNT(kSimRun), 1);
  EXPECT_DOUBLE_EQ(COMMON_CONCENTRATIONL::CTOT(kSimRun), cLoadGPerL);
  // Conservation over the sector: c_m·∫ r·exp(σξ) dr = c_load·ξB.
  const double cm = cLoad * kXiB / Weight(kSigma1);
  EXPECT_NEAR(EQCONCOUT(1, kSimRun), cm, 1e-12 * cm);
  std::vector<double> c(kSimPoints);
  for (int32_t k = 1; k <= kSimPoints; ++k) {
    const double r = RADIUSGRID(k, kSimRun);
    const double expected = cm * std::exp(kSigma1 * Xi(r));
    c[k - 1] = expected;
    // The signal is the absorbance of the mass concentration at each wavelength.
    for (int32_t w = 1; w <= 2; ++w) {
      EXPECT_NEAR(CLAVERIEINFO::SCANSEQHAT(k, w, 1, kSimRun), kYOffset + kM1 * expected * ext_[w - 1], 1e-12)
          << "point " << k << " wavelength " << w;
    }
  }
  // Simpson's rule on this grid is good to about 1e-9 of the amount.
  EXPECT_NEAR(CellAmount(c), cLoad * kXiB, 1e-8 * cLoad * kXiB);
  EXPECT_DOUBLE_EQ(EQUILIBRIUMRUNSIMULATE::GAMMAREF(1, kSimRun), 1.0);
}

TEST_F(EqRunSim, SimulationCopiesTheProfileAndHandsItToTheOutputAsOneScan) {
  RUNINFO::ISMULTIWL(1) = 0;
  FITINFO::SIMULATIONWRITESSCANS = 0;
  FITINFO::SIMULATIONWRITESABR = 0;
  std::vector<int32_t> plotted;
  auto& writers = brunvel::simulatedOutputWriters();
  const auto kept = writers.plotUpdate;
  writers.plotUpdate = [&](int32_t scan) { plotted.push_back(scan); };
  SingleSpeciesRun(0.5);  // a fit: no output
  EXPECT_TRUE(plotted.empty());
  FITINFO::SIMULATION = 1;
  SingleSpeciesRun(0.5);
  FITINFO::SIMULATION = 0;
  writers.plotUpdate = kept;
  EXPECT_EQ(plotted, std::vector<int32_t>{1});
  for (int32_t k : {1, 250, kSimPoints}) {
    const double expected = EQCONCOUT(1, kSimRun) * std::exp(kSigma1 * Xi(RADIUSGRID(k, kSimRun)));
    EXPECT_NEAR(CLAVERIEINFO::CM(k, 1, kSimRun), expected, 1e-12 * expected);
  }
}

TEST_F(EqRunSim, IdealMonomerDimerMeetsTheConservationQuadratic) {
  const double K = 2e5;  // L/mol
  DimerModel(K);
  COMMON_SPECIES::MOLARMASS(1) = kM1;
  COMMON_SPECIES::MOLARMASS(2) = 2.0 * kM1;
  TablesBuild();
  const double cLoadGPerL = 0.8, cLoad = cLoadGPerL / kM1;
  COMMON_CONCENTRATIONL::CONCLOAD(1, kSimRun) = cLoad;
  COMMON_CONCENTRATIONL::CONCLOAD(2, kSimRun) = 0.0;
  s2d_ = {kR * kT / (kM1 * kBuoyancy), kR * kT / (2.0 * kM1 * kBuoyancy)};
  ext_ = {1.0, 1.0};
  Simulate(1);
  EXPECT_EQ(PASSCOUNT(kSimRun), 1);
  // Monomer units: a·W(σ) + 2K·a²·W(2σ) = c_load·ξB, solved for the meniscus monomer a.
  const double X = cLoad * kXiB, W1 = Weight(kSigma1), W2 = Weight(2.0 * kSigma1);
  const double a = 2.0 * X / (W1 + std::sqrt(W1 * W1 + 8.0 * K * W2 * X));
  EXPECT_NEAR(EQCONCOUT(1, kSimRun), a, 1e-9 * a);
  std::vector<double> units(kSimPoints);
  for (int32_t k = 1; k <= kSimPoints; ++k) {
    const double e = std::exp(kSigma1 * Xi(RADIUSGRID(k, kSimRun)));
    const double c1 = a * e, c2 = K * a * a * e * e;
    // Signal of one wavelength, extinction 1 L/g: the total mass concentration.
    const double signal = CLAVERIEINFO::SCANSEQHAT(k, 1, 1, kSimRun) - kYOffset;
    EXPECT_NEAR(signal, kM1 * (c1 + 2.0 * c2), 1e-8 * signal) << "point " << k;
    units[k - 1] = signal / kM1;
  }
  EXPECT_NEAR(CellAmount(units), X, 5e-8 * X);
}

TEST_F(EqRunSim, DimerProfileHoldsTheMassActionLawAtEveryPoint) {
  const double K = 2e5;
  DimerModel(K);
  COMMON_SPECIES::MOLARMASS(1) = kM1;
  COMMON_SPECIES::MOLARMASS(2) = 2.0 * kM1;
  TablesBuild();
  COMMON_CONCENTRATIONL::CONCLOAD(1, kSimRun) = 0.3 / kM1;
  COMMON_CONCENTRATIONL::CONCLOAD(2, kSimRun) = 0.3 / (2.0 * kM1);
  s2d_ = {kR * kT / (kM1 * kBuoyancy), kR * kT / (2.0 * kM1 * kBuoyancy)};
  ext_ = {1.0, 1.0};
  FITINFO::SIMULATION = 1;
  Simulate(1);
  FITINFO::SIMULATION = 0;
  std::vector<double> units(kSimPoints);
  for (int32_t k = 1; k <= kSimPoints; ++k) {
    const double c1 = CLAVERIEINFO::CM(k, 1, kSimRun), c2 = CLAVERIEINFO::CM(k, 2, kSimRun);
    EXPECT_NEAR(c2, K * c1 * c1, 1e-9 * c2) << "point " << k;
    units[k - 1] = c1 + 2.0 * c2;
  }
  // Both loaded species count in monomer units.
  const double X = (0.3 / kM1 + 2.0 * 0.3 / (2.0 * kM1)) * kXiB;
  EXPECT_NEAR(CellAmount(units), X, 5e-8 * X);
}

TEST_F(EqRunSim, NonIdealSpeciesSatisfiesItsBoltzmannRelationAndKeepsItsAmount) {
  COMMON_SPECIES::BM1(1) = 0.2;  // 2·BM1·M·c ≈ 0.2 at the load
  FITINFO::SIMULATION = 1;
  const double cLoadGPerL = 0.5, cLoad = cLoadGPerL / kM1;
  SingleSpeciesRun(cLoadGPerL);
  FITINFO::SIMULATION = 0;
  EXPECT_GE(PASSCOUNT(kSimRun), 2);
  EXPECT_LT(PASSCOUNT(kSimRun), 1000);
  const double b = 0.2 * kM1;  // L/mol
  const double cm = EQCONCOUT(1, kSimRun);
  // γ at the meniscus and at each point from the virial form, by hand.
  const double upsilon = std::exp(2.0 * b * cm);
  EXPECT_NEAR(EQUILIBRIUMRUNSIMULATE::GAMMAREF(1, kSimRun), upsilon, 1e-12 * upsilon);
  std::vector<double> c(kSimPoints);
  for (int32_t k = 1; k <= kSimPoints; ++k) {
    const double ck = CLAVERIEINFO::CM(k, 1, kSimRun);
    const double expected = cm * upsilon * std::exp(kSigma1 * Xi(RADIUSGRID(k, kSimRun)) - 2.0 * b * ck);
    EXPECT_NEAR(ck, expected, 1e-9 * ck) << "point " << k;
    c[k - 1] = ck;
  }
  // The weights come from the same rule, so the grid amount is held exactly.
  EXPECT_NEAR(CellAmount(c), cLoad * kXiB, 1e-9 * cLoad * kXiB);
  // Non-ideality flattens the profile: less at the base than the ideal one.
  EXPECT_LT(c[kSimPoints - 1], cLoad * kXiB / Weight(kSigma1) * std::exp(kSigma1 * kXiB));
}

TEST_F(EqRunSim, IsodesmicChainHoldsTheLoadedAmountAlongItsMonomerProfile) {
  const double K = 5e4;  // L/mol
  SELFASSOCINFO::NSELFASSN = 1;
  KINETICS::ISODESMICMODEL = 1;
  KINETICS::ISODESMICTOTAL = 1;
  KINETICS::KEQ(1) = K;
  FITINFO::SIMULATION = 1;
  const double cLoadGPerL = 0.5, cLoad = cLoadGPerL / kM1;
  SingleSpeciesRun(cLoadGPerL);
  FITINFO::SIMULATION = 0;
  SELFASSOCINFO::NSELFASSN = 0;
  KINETICS::ISODESMICMODEL = 0;
  KINETICS::ISODESMICTOTAL = 0;
  ISODESMICARRAYS_FREE();
  // The meniscus monomer m from the meniscus total m/(1 − K·m)², the smaller root.
  const double total = CLAVERIEINFO::CM(1, 1, kSimRun);
  const double m = (2.0 * K * total + 1.0 - std::sqrt(4.0 * K * total + 1.0)) / (2.0 * K * K * total);
  std::vector<double> c(kSimPoints);
  for (int32_t k = 1; k <= kSimPoints; ++k) {
    const double c1 = m * std::exp(kSigma1 * Xi(RADIUSGRID(k, kSimRun)));
    const double expected = c1 / ((1.0 - K * c1) * (1.0 - K * c1));
    c[k - 1] = CLAVERIEINFO::CM(k, 1, kSimRun);
    // The monomer comes from the point solve, good to its tolerance of 1e-8;
    // the total magnifies that by d ln total / d ln c1 = (1 + K·c1)/(1 − K·c1).
    const double gain = (1.0 + K * c1) / (1.0 - K * c1);
    EXPECT_NEAR(c[k - 1], expected, 1e-8 * gain * expected) << "point " << k;
  }
  EXPECT_GT(K * m * std::exp(kSigma1 * kXiB), 0.1);  // association matters at the base
  EXPECT_NEAR(CellAmount(c), cLoad * kXiB, 1e-9 * cLoad * kXiB);
}

TEST_F(EqRunSim, NonFiniteConcentrationPostsDivergenceAndLeavesTheSignal) {
  // A species that does not sediment (infinite S2D) has the start value 0/0.
  ModelClear(1, 0, 1);
  Component(1, 1);
  Amount(1, 1, Frac(1));
  Term(1, 1, Frac(1), {}, {});
  COMMON_SPECIES::MOLARMASS(1) = kM1;
  TablesBuild();
  COMMON_CONCENTRATIONL::CONCLOAD(1, kSimRun) = 0.5 / kM1;
  s2d_ = {INFINITY};
  ext_ = {1.0};
  FITSTATUS::FITSTATUSSET("");
  const std::string path = ::testing::TempDir() + "eqrunsim_nan_log_" + std::to_string(getpid()) + ".txt";
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(UNITTABLE::kGeneralLogUnit, path, "general log"), 0);
  FITINFO::GNLOG = 1;
  Simulate(1);
  FITINFO::GNLOG = 0;
  UNITTABLE::UNIT_CLOSE(UNITTABLE::kGeneralLogUnit);
  std::ifstream in(path);
  int32_t firstNan = 0;
  for (std::string line; std::getline(in, line);) firstNan += line.rfind("First NaN: iRadius = 1  iSpecies = 1 ", 0) == 0;
  EXPECT_EQ(firstNan, 1);
  EXPECT_EQ(FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1), kDivergedText);
  EXPECT_EQ(FITSTATUS::FITDETAILCOPY.INTEGERS[0], kSimRun);
  EXPECT_EQ(FITSTATUS::FITDETAILCOPY.INTEGERS[1], 1);
  EXPECT_EQ(FITSTATUS::FITPROGRESSCOPY[0], NO_VALUE);
  EXPECT_EQ(PASSCOUNT(kSimRun), 1);
  EXPECT_EQ(CLAVERIEINFO::SCANSEQHAT(1, 1, 1, kSimRun), -7.0);
}

TEST_F(EqRunSim, StopRequestEndsANonIdealRunAtTheWeightUpdate) {
  COMMON_SPECIES::BM1(1) = 0.2;
  COMMON_UNCLASSIFIED::STOPWANTED = 1;
  FITSTATUS::FITSTATUSSET("");
  SingleSpeciesRun(0.5);
  COMMON_UNCLASSIFIED::STOPWANTED = 0;
  EXPECT_EQ(PASSCOUNT(kSimRun), 1);
  EXPECT_EQ(FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1), "");
  EXPECT_NE(CLAVERIEINFO::SCANSEQHAT(kSimPoints, 1, 1, kSimRun), -7.0);  // the first pass's signal stays
}

TEST_F(EqRunSim, RunsSimulatedInParallelEqualSerialOnes) {
  COMMON_SPECIES::BM1(1) = 0.2;
  SingleSpeciesRun(0.5);  // sets the model up; run kSimRun serially
  constexpr int32_t kOther = kSimRun + 1;
  for (int32_t k = 1; k <= kSimPoints; ++k) RADIUSGRID(k, kOther) = RADIUSGRID(k, kSimRun);
  COMMON_CONCENTRATIONL::CONCLOAD(1, kOther) = 0.3 / kM1;
  const double tempC = kT - 273.15, rpm = 20000.0, scanTime = 0.0;
  auto simulate = [&](int32_t run) {
    EQRUNSIM(run, kSimPoints, s2d_.data(), 2, tempC, kOmSq, ext_.data(), kYOffset, kSimMeniscus, kSimBase, rpm,
             &scanTime);
  };
  simulate(kOther);
  std::vector<double> serial[2];
  for (int32_t k = 1; k <= kSimPoints; ++k) {
    serial[0].push_back(CLAVERIEINFO::SCANSEQHAT(k, 1, 1, kSimRun));
    serial[1].push_back(CLAVERIEINFO::SCANSEQHAT(k, 1, 1, kOther));
  }
  CLAVERIEINFO::SCANSEQHAT.fill(-7.0);
  std::thread first(simulate, kSimRun), second(simulate, kOther);
  first.join();
  second.join();
  for (int32_t k = 1; k <= kSimPoints; ++k) {
    EXPECT_EQ(CLAVERIEINFO::SCANSEQHAT(k, 1, 1, kSimRun), serial[0][k - 1]) << "point " << k;
    EXPECT_EQ(CLAVERIEINFO::SCANSEQHAT(k, 1, 1, kOther), serial[1][k - 1]) << "point " << k;
  }
}

TEST_F(EqRunSim, GeneralLogHoldsTheStartTableAndTheProfileOfTheDebugPoints) {
  const std::string path = ::testing::TempDir() + "eqrunsim_log_" + std::to_string(getpid()) + ".txt";
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(UNITTABLE::kGeneralLogUnit, path, "general log"), 0);
  FITINFO::GNLOG = 1;
  SingleSpeciesRun(0.5);
  FITINFO::GNLOG = 0;
  UNITTABLE::UNIT_CLOSE(UNITTABLE::kGeneralLogUnit);
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Species lines (5), start table (3), the ideal start and the one pass (4), profile (3 + header + 20).
  ASSERT_EQ(lines.size(), 5u + 3u + 4u + 24u);
  EXPECT_EQ(lines[0].substr(0, 28), "$x0$ iRun=2 iSpecies=1 x0 = ");
  EXPECT_EQ(lines[1], "$DLimit$ iRun=2 iSpecies=1 DLimit not being used");
  EXPECT_EQ(lines[2].substr(0, 31), "$cM$ iRun=2 iSpecies=1 sigma = ");
  EXPECT_EQ(lines[3].substr(0, 15), "$cM cont rM =  ");
  EXPECT_EQ(lines[4].substr(0, 19), "$cM cont cLoad =  1");
  EXPECT_EQ(lines[5].substr(0, 32), "EqRunSim: iRun = 2 nSpecies = 1 ");
  EXPECT_EQ(lines[6].substr(0, 21), " i                s2D");
  EXPECT_EQ(lines[7].substr(0, 1), "1");
  const char* labels[] = {"$cM2$ M =", "$cM3$ M =", "$cM4$ M =", "$cM5$ M ="};
  for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(lines[8 + k].substr(0, 9), labels[k]);
  EXPECT_NE(lines[8].find(" mol/L = 5.0000000000000000E-01 g/L    cMen ="), std::string::npos)
      << lines[8];
  EXPECT_EQ(lines[12], "Species:" + std::string(22, ' ') + std::string(22, ' ') + "1");
  // An ideal run: factor 1 at the meniscus, ln γ 0 everywhere.
  EXPECT_EQ(lines[14], "Meniscus non-ideal (upsilon):  1.0000000000000000E+00");
  EXPECT_NE(lines[15].find("c(1), mol/L"), std::string::npos) << lines[15];
  EXPECT_NE(lines[15].find("IdlExp=a(1)*r**2+b(1)"), std::string::npos) << lines[15];
  EXPECT_EQ(lines[16].substr(0, 6), "     1");
  EXPECT_EQ(lines[18].substr(0, 6), "     3");
  EXPECT_EQ(lines[35].substr(0, 6), "   513");
  EXPECT_NE(lines[16].find("  0.0000000000000000E+00 "), std::string::npos) << lines[16];
}

}  // namespace
}  // namespace EQUILIBRIUMRUNSIMULATE

namespace EQUILIBRIUMRUNSIMULATE {
namespace {

std::vector<std::string> FileLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
  return lines;
}

// The numbers of a listing row (the tokens that read whole as numbers).
std::vector<double> Numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> values;
  for (std::string token; in >> token;) {
    size_t used = 0;
    try {
      const double value = std::stod(token, &used);
      if (used == token.size()) values.push_back(value);
    } catch (const std::exception&) {
    }
  }
  return values;
}

class EqRunSimListings : public EqRunSim {
 protected:
  // Opens unit on a fresh file in the test folder and returns its path.
  std::string UnitOpen(int32_t unit, const std::string& name) {
    const std::string path = ::testing::TempDir() + name;
    EXPECT_EQ(UNITTABLE::UNIT_OPEN(unit, path, name), 0);
    return path;
  }
  // The run's radii: nPoints points from the meniscus to the base along
  // r = rm + L·(u + bend·u·(1 − u)), u evenly spaced; bend 0 gives equal steps.
  void GridSet(int32_t nPoints, double bend) {
    const double L = kSimBase - kSimMeniscus;
    for (int32_t k = 1; k <= nPoints; ++k) {
      const double u = static_cast<double>(k - 1) / (nPoints - 1);
      RADIUSGRID(k, kSimRun) = kSimMeniscus + L * (u + bend * u * (1.0 - u));
    }
  }
  // The meniscus concentration of a non-ideal single species on a grid.
  double NonIdealMeniscus(int32_t nPoints, double bend) {
    GridSet(nPoints, bend);
    COMMON_SPECIES::BM1(1) = 0.2;
    SingleSpeciesRun(0.5);
    const double tempC = kT - 273.15, rpm = 20000.0, scanTime = 0.0;
    EQRUNSIM(kSimRun, nPoints, s2d_.data(), 2, tempC, kOmSq, ext_.data(), kYOffset, kSimMeniscus, kSimBase, rpm,
             &scanTime);
    return EQCONCOUT(1, kSimRun);
  }
};

TEST_F(EqRunSimListings, XmlLogHoldsTheStartElementAndWithTheTextLogTheProfile) {
  const std::string xml = UnitOpen(kXmlLogUnit, "eqrunsim_xml_only.xml");
  FITINFO::XMLLOG = 1;
  XMLWRITER::XMLDEPTH = 0;  // a log of its own, not nested in one an earlier test left open
  SingleSpeciesRun(0.5);
  UNITTABLE::UNIT_CLOSE(kXmlLogUnit);
  std::vector<std::string> lines = FileLines(xml);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("<EqRunSim ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("Run=\"2\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("<Init "), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("SpeciesNum=\"1\""), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("</EqRunSim>"), std::string::npos) << lines[2];

  const std::string both = UnitOpen(kXmlLogUnit, "eqrunsim_xml_both.xml");
  UnitOpen(UNITTABLE::kGeneralLogUnit, "eqrunsim_xml_text.txt");
  FITINFO::GNLOG = 1;
  SingleSpeciesRun(0.5);
  FITINFO::GNLOG = 0;
  FITINFO::XMLLOG = 0;
  UNITTABLE::UNIT_CLOSE(kXmlLogUnit);
  UNITTABLE::UNIT_CLOSE(UNITTABLE::kGeneralLogUnit);
  lines = FileLines(both);
  // EqRunSim (3 lines), then the profile: its opening, one EqConc, 20 points
  // of three lines each, its closing.
  ASSERT_EQ(lines.size(), 3u + 1u + 1u + 60u + 1u);
  EXPECT_NE(lines[3].find("<EqConcProfile Iter=\"1\""), std::string::npos) << lines[3];
  EXPECT_NE(lines[4].find("<EqConc "), std::string::npos) << lines[4];
  EXPECT_NE(lines[5].find("<RadConcs iRadius=\"1\""), std::string::npos) << lines[5];
  EXPECT_NE(lines[6].find("<Species "), std::string::npos) << lines[6];
  EXPECT_NE(lines.back().find("</EqConcProfile>"), std::string::npos) << lines.back();
  EXPECT_EQ(XMLWRITER::XMLDEPTH, 0);
}

TEST_F(EqRunSimListings, SignalBySpeciesRowsAddUpToTheSignal) {
  const std::string path = UnitOpen(61, "eqrunsim_signal_by_species.txt");
  UNITTABLE::DEBUGOUTPUTUNIT(23) = 61;
  CLAVERIEINFO::DEBUGOUTPUTENABLED(23) = 1;
  DimerModel(2e5);
  COMMON_SPECIES::MOLARMASS(1) = kM1;
  COMMON_SPECIES::MOLARMASS(2) = 2.0 * kM1;
  TablesBuild();
  COMMON_CONCENTRATIONL::CONCLOAD(1, kSimRun) = 0.8 / kM1;
  COMMON_CONCENTRATIONL::CONCLOAD(2, kSimRun) = 0.0;
  s2d_ = {kR * kT / (kM1 * kBuoyancy), kR * kT / (2.0 * kM1 * kBuoyancy)};
  ext_ = {1.1, 0.9};
  Simulate(1);
  CLAVERIEINFO::DEBUGOUTPUTENABLED(23) = 0;
  UNITTABLE::UNIT_CLOSE(61);
  const std::vector<std::string> lines = FileLines(path);
  // A blank line, the run's line, the start table of two species, the heads,
  // then the 20 debug points of the one pass.
  ASSERT_EQ(lines.size(), 1u + 1u + 1u + 2u + 1u + 20u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1].rfind("EqRunSim: iRun = 2 nSpecies = 2 ", 0), 0u);
  EXPECT_NE(lines[5].find("c(2),_mol/L"), std::string::npos) << lines[5];
  EXPECT_NE(lines[5].find("z(2)"), std::string::npos) << lines[5];
  for (size_t k = 6; k < lines.size(); ++k) {
    const std::vector<double> v = Numbers(lines[k]);
    ASSERT_EQ(v.size(), 3u + 2u * 5u) << lines[k];
    const int32_t i = static_cast<int32_t>(v[0]);
    EXPECT_EQ(v[1], RADIUSGRID(i, kSimRun));
    double sum = 0.0;
    for (int32_t j = 0; j < 2; ++j) {
      const double* s = &v[3 + 5 * j];  // c, M, c·M, e, contribution
      EXPECT_NEAR(s[4], s[2] * s[3], 1e-14 * s[4]);
      sum += s[4];
    }
    EXPECT_NEAR(v[2], sum, 1e-14 * sum);
    EXPECT_NEAR(CLAVERIEINFO::SCANSEQHAT(i, 1, 1, kSimRun), kYOffset + sum, 1e-14 * sum);
  }
  EXPECT_EQ(Numbers(lines.back())[0], kSimPoints);
}

TEST_F(EqRunSimListings, VerificationListingRecoversTheProfileTheConstantAndTheAmount) {
  const std::string path = UnitOpen(62, "eqrunsim_verify.txt");
  UNITTABLE::DEBUGOUTPUTUNIT(27) = 62;
  CLAVERIEINFO::DEBUGOUTPUTENABLED(27) = 1;
  const double K = 2e5;
  DimerModel(K);
  COMMON_SPECIES::MOLARMASS(1) = kM1;
  COMMON_SPECIES::MOLARMASS(2) = 2.0 * kM1;
  TablesBuild();
  COMMON_CONCENTRATIONL::CONCLOAD(1, kSimRun) = 0.8 / kM1;
  COMMON_CONCENTRATIONL::CONCLOAD(2, kSimRun) = 0.0;
  s2d_ = {kR * kT / (kM1 * kBuoyancy), kR * kT / (2.0 * kM1 * kBuoyancy)};
  ext_ = {1.0, 1.0};
  Simulate(1);
  CLAVERIEINFO::DEBUGOUTPUTENABLED(27) = 0;
  UNITTABLE::UNIT_CLOSE(62);
  const std::vector<std::string> lines = FileLines(path);
  // Constants, heads, 25 debug radii as lines A and B, conserved quantities.
  ASSERT_EQ(lines.size(), 2u + 2u + 50u + 5u);
  EXPECT_EQ(lines[1], " Keq(1) =  2.00000000E+05");
  EXPECT_EQ(lines[3], " iRad        r     c(1), mol/L     c(2), mol/L Calc K(1)");
  for (size_t k = 4; k < 54; k += 2) {
    const std::vector<double> a = Numbers(lines[k]), b = Numbers(lines[k + 1]);
    ASSERT_EQ(a.size(), 5u) << lines[k];
    ASSERT_EQ(b.size(), 2u) << lines[k + 1];
    EXPECT_EQ(lines[k + 1].rfind(" calc ", 0), 0u);
    // An ideal profile is its own Boltzmann recomputation, and the dimer's
    // exponent is twice the monomer's, so the quotient is K everywhere.
    EXPECT_NEAR(b[0], a[2], 1e-7 * a[2]) << lines[k];
    EXPECT_NEAR(b[1], a[3], 1e-7 * a[3]) << lines[k];
    EXPECT_NEAR(a[4], K, 1e-7 * K) << lines[k];
  }
  EXPECT_EQ(lines[55], "Conserved quantities");
  const std::vector<double> init = Numbers(lines[57]), equil = Numbers(lines[58]);
  ASSERT_EQ(init.size(), 1u);
  ASSERT_EQ(equil.size(), 1u);
  EXPECT_NEAR(equil[0], init[0], 1e-7 * init[0]);
  EXPECT_NEAR(init[0], 0.8 / kM1 * kXiB, 1e-8 * init[0]);
}

TEST_F(EqRunSimListings, IsodesmicCheckFindsTheLoadedAmountInTheCell) {
  const std::string path = UnitOpen(UNITTABLE::kGeneralLogUnit, "eqrunsim_isodesmic_log.txt");
  const double K = 5e4;
  SELFASSOCINFO::NSELFASSN = 1;
  KINETICS::ISODESMICMODEL = 1;
  KINETICS::ISODESMICTOTAL = 1;
  KINETICS::KEQ(1) = K;
  FITINFO::GNLOG = 1;
  SingleSpeciesRun(0.5);
  FITINFO::GNLOG = 0;
  SELFASSOCINFO::NSELFASSN = 0;
  KINETICS::ISODESMICMODEL = 0;
  KINETICS::ISODESMICTOTAL = 0;
  ISODESMICARRAYS_FREE();
  UNITTABLE::UNIT_CLOSE(UNITTABLE::kGeneralLogUnit);
  const std::vector<std::string> lines = FileLines(path);
  size_t at = 0;
  while (at < lines.size() && lines[at] != "Isodesmic n-mer concs") ++at;
  ASSERT_LT(at + 22, lines.size());
  EXPECT_NE(lines[at + 1].find("c(10), mol/L"), std::string::npos) << lines[at + 1];
  const std::vector<double> first = Numbers(lines[at + 2]);
  ASSERT_EQ(first.size(), 11u);
  EXPECT_NEAR(first[2], K * first[1] * first[1], 1e-12 * first[2]);  // the dimer of the monomer
  EXPECT_EQ(lines[at + 23].rfind("iComp iSpecies", 0), 0u) << lines[at + 23];
  const std::vector<double> amounts = Numbers(lines[at + 24]);
  ASSERT_EQ(amounts.size(), 8u);
  // The component's amount found beside the amount loaded.
  EXPECT_EQ(amounts[6], amounts[4]);
  EXPECT_NEAR(amounts[7], 0.5 / kM1 * kXiB, 1e-12 * amounts[7]);
  // Every point against the concentration the Boltzmann relation gives back.
  EXPECT_EQ(lines[at + 26].rfind(" iRad", 0), 0u) << lines[at + 26];
  for (size_t k = at + 27; k < at + 47; ++k) {
    const std::vector<double> v = Numbers(lines[k]);
    ASSERT_EQ(v.size(), 7u) << lines[k];
    EXPECT_EQ(v[4], v[2] - v[3]);
  }
}

TEST_F(EqRunSimListings, NonIdealMeniscusConvergesAtFourthOrderOnEqualAndBentSteps) {
  // The amounts come from parabolas through pairs of steps, which converge at
  // order 4 whether the steps are equal or bent; a trapezoid on the bent
  // steps would converge at order 2 only, always from one side.
  struct Case {
    double bend;
    int32_t coarse, fine;
    double order;
  };
  for (const Case& c : {Case{0.0, 9, 33, 4.0}, Case{0.3, 17, 65, 4.0}}) {
    const double reference = NonIdealMeniscus(513, c.bend);
    const double coarse = NonIdealMeniscus(c.coarse, c.bend) - reference;
    const double fine = NonIdealMeniscus(c.fine, c.bend) - reference;
    const double order = std::log(std::fabs(coarse / fine)) / std::log((c.fine - 1.0) / (c.coarse - 1.0));
    EXPECT_NEAR(order, c.order, 0.15 * c.order) << "bend " << c.bend;
  }
}

}  // namespace
}  // namespace EQUILIBRIUMRUNSIMULATE
