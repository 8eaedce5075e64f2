// Concentration profile files: name and header lines, the rows of the radius
// window by FREQ, and the self-association columns, whose totals must equal
// the sum of n x c_n and, in a velocity run, the simulated total.
#include "core/claverie/writers/conc_profile_write.h"

#include <cmath>
#include <sstream>

#include "core/data/values/core_capacities.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/model_records.h"
#include "core/data/records/self_association_records.h"
#include "core/data/records/species_records.h"
#include "core/data/text/fortran_format.h"
#include "core/kinetics/calculator_data.h"
#include "core/output/output_names.h"
#include "tests/core/claverie/writers/sim_output_fixture.h"

namespace brunvel {
namespace {

std::vector<double> Numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> values;
  for (double v; in >> v;) values.push_back(v);
  return values;
}

// Ten points 6.0 .. 6.9 cm; species 1 "A" at CM = 0.1 x i, species 2 "B" at 0.5.
class ConcProfile : public SimOutputTest {
 protected:
  void SetUp() override {
    SimOutputTest::SetUp();
    Grid(
        10, 0.1, 1, 3, [](double, int32_t, int32_t, int32_t) { return 0.0; }, 2);
    COMMON_SPECIES::NSPECIES = 2;
    COMMON_SPECIES::SPECIESNAME(1) = "A";
    COMMON_SPECIES::SPECIESNAME(2) = "B";
    COMMON_SPECIES::MOLARMASS(1) = 50000.0;
    COMMON_SPECIES::MOLARMASS(2) = 20000.0;
    MODELINFO::MODEL.MODELNAME = "Two species";
    SELFASSOCINFO::NSELFASSN = 0;
    CLAVERIEINFO::VARIABLEGRID = 0;
    for (int32_t i = 1; i <= 10; ++i) {
      CLAVERIEINFO::CM(i, 1, 1) = 0.1 * i;
      CLAVERIEINFO::CM(i, 2, 1) = 0.5;
    }
    OUTPUTNAMES::OUTPUTSTEM = "MyRun";
    Window(0.0, 100.0, 1);
    DATAXFERCONTROL::XF_OPARCONCR.TYPE = 0;
  }
  void TearDown() override {
    SELFASSOCINFO::NSELFASSN = 0;
    SimOutputTest::TearDown();
  }
  static void Window(double r0, double r1, int32_t freq) {
    DATAXFERCONTROL::XF_OPARCONCR.R0 = r0;
    DATAXFERCONTROL::XF_OPARCONCR.R1 = r1;
    DATAXFERCONTROL::XF_OPARCONCR.FREQ = freq;
  }
  std::vector<std::string> Write(int32_t velocity = 1, double time = 1234.5) {
    CONCPROFILEWRITE(velocity, 1, 3, time);
    return Lines(dir_ / "MyRun_00003.TXT");
  }
  // One monomer species "M" (species 1) associating through reaction `rxn`.
  static void SelfAssociation(int32_t rxn, int32_t maxNmers) {
    COMMON_SPECIES::NSPECIES = 1;
    COMMON_SPECIES::SPECIESNAME(1) = "M";
    SELFASSOCINFO::NSELFASSN = 1;
    SELFASSOCINFO::SELFASSNSPECIES(1) = 1;
    SELFASSOCINFO::SELFASSNRXN(1) = rxn;
    SELFASSOCINFO::MAXNMERS(1) = maxNmers;
  }
};

TEST_F(ConcProfile, GoldenHeaderAndRow) {
  const std::vector<std::string> lines = Write();
  ASSERT_EQ(lines.size(), 4u + 10u);
  EXPECT_EQ(lines[0], "(Put your description here)");
  EXPECT_EQ(lines[1], "Model: Two species" + std::string(101 - 11, ' ') + "     Time =    1234.5000 sec");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "   r,_cm  " + std::string(24 - 8, ' ') + "A(g/L),_" + std::string(24 - 8, ' ') + "B(g/L),_");
  EXPECT_EQ(lines[4], "  6.000000 1.0000000000000001E-001 5.0000000000000000E-001");
}

TEST_F(ConcProfile, RowsOfTheWindowByFrequency) {
  struct Case {
    double r0, r1;
    int32_t freq;
    std::vector<double> radii;
  };
  for (const Case& c : {Case{0.0, 100.0, 1, {6.0, 6.1, 6.2, 6.3, 6.4, 6.5, 6.6, 6.7, 6.8, 6.9}},
                        Case{5.0, 6.85, 3, {6.0, 6.3, 6.6, 6.9}}, Case{6.35, 6.2, 1, {6.4}},
                        Case{6.55, 6.75, 0, {6.6, 6.7, 6.8}}, Case{7.5, 8.0, 1, {}},
                        // Unset radii (the default record) are the whole grid.
                        Case{NO_VALUE, NO_VALUE, 1, {6.0, 6.1, 6.2, 6.3, 6.4, 6.5, 6.6, 6.7, 6.8, 6.9}},
                        Case{6.65, NO_VALUE, 2, {6.7, 6.9}}}) {
    Window(c.r0, c.r1, c.freq);
    const std::vector<std::string> lines = Write();
    ASSERT_EQ(lines.size(), 4 + c.radii.size()) << c.r0;
    for (size_t k = 0; k < c.radii.size(); ++k) EXPECT_NEAR(Numbers(lines[4 + k])[0], c.radii[k], 1e-9) << c.r0;
  }
}

// The calculator's own unit, whose rule the file borrows, is left as it was.
TEST_F(ConcProfile, UnitIsTheConcROutputsUnit) {
  DATAXFERCONTROL::XF_OPARCONCR.TYPE = 1;
  EQUILIBRATEMODULE::CONCUNITLABEL = "scanUn";
  EQUILIBRATEMODULE::CONCUNITFACTOR(1) = 7.0;
  const std::vector<std::string> lines = Write();
  EXPECT_NE(lines[3].find("A(mol/L),_"), std::string::npos);
  EXPECT_NEAR(Numbers(lines[4])[1], 0.1 / 50000.0, 1e-20);
  EXPECT_EQ(EQUILIBRATEMODULE::CONCUNITLABEL.trimmed(), "scanUn");
  EXPECT_EQ(EQUILIBRATEMODULE::CONCUNITFACTOR(1), 7.0);
}

// Velocity: CM is the total in g/L and K = KEQ / MOLARMASS; the file's total
// equals the simulated total and Σ n·c_n, and c_n = c1·x^(n−1).
TEST_F(ConcProfile, VelocityTotalsEqualTheSimulatedTotals) {
  SelfAssociation(1, 40);
  KINETICS::KEQ(1) = 1.0e5;  // K = 2 L/g
  const std::vector<std::string> lines = Write();
  std::string header = "   r,_cm" + std::string(24 - 12, ' ') + "M(g/L_tot),_";
  for (int n = 1; n <= 40; ++n) header += FortranWrite("(I20)", n) + "-mer";
  EXPECT_EQ(lines[3], header);
  for (int32_t i = 1; i <= 10; ++i) {
    const std::vector<double> v = Numbers(lines[static_cast<size_t>(3 + i)]);
    ASSERT_EQ(v.size(), 42u);
    const double total = CLAVERIEINFO::CM(i, 1, 1);
    double sum = 0.0;
    for (int n = 1; n <= 40; ++n) sum += n * v[static_cast<size_t>(1 + n)];
    EXPECT_NEAR(v[1], total, 1e-12 * total) << i;
    EXPECT_NEAR(sum, total, 1e-12 * total) << i;
    const double x = 2.0 * v[2];
    EXPECT_NEAR(v[4] / v[3], x, 1e-12 * x) << i;
  }
}

TEST_F(ConcProfile, MonomerOnlyAssociationHasTotalEqualToItsOneMer) {
  SelfAssociation(1, 1);
  KINETICS::KEQ(1) = 1.0e5;
  const std::vector<double> v = Numbers(Write()[4]);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[1], v[2]);
  EXPECT_DOUBLE_EQ(v[1], 0.1);
}

// Equilibrium: CM is the monomer and K the constant of the association's own
// reaction; a negative time is an equilibrium profile. The values are molar.
TEST_F(ConcProfile, EquilibriumUsesTheOwnReactionsConstant) {
  SelfAssociation(2, 3);
  DATAXFERCONTROL::XF_OPARCONCR.TYPE = 1;
  KINETICS::KEQ(1) = 999.0;
  KINETICS::KEQ(2) = 10.0;
  const std::vector<std::string> lines = Write(0, -1.0);
  EXPECT_EQ(lines[1], "Model: Two species" + std::string(101 - 11, ' ') + "     Equilibrium");
  const std::vector<double> v = Numbers(lines[4]);  // c1 = 0.1, x = 1
  ASSERT_EQ(v.size(), 5u);
  EXPECT_DOUBLE_EQ(v[2], 0.1);
  EXPECT_DOUBLE_EQ(v[3], 0.1);
  EXPECT_DOUBLE_EQ(v[4], 0.1);
  EXPECT_DOUBLE_EQ(v[1], 0.6);
}

TEST_F(ConcProfile, OwnGridPerSpeciesListsEachSpecies) {
  CLAVERIEINFO::VARIABLEGRID = 1;
  for (int32_t i = 1; i <= 10; ++i) OBJECTIVE::SIMRADIUS(i, 2, 1) = 7.0 + 0.01 * i;
  Window(0.0, 100.0, 5);
  const std::vector<std::string> lines = Write();
  ASSERT_EQ(lines.size(), 4u + 2 * 3u);
  EXPECT_EQ(lines[4], "Species 1");
  EXPECT_NEAR(Numbers(lines[6])[0], 6.5, 1e-9);
  EXPECT_EQ(lines[7], "Species 2");
  EXPECT_NEAR(Numbers(lines[9])[0], 7.06, 1e-9);
}

TEST(SelfAssociationMonomer, SolvesTheTruncatedSeries) {
  for (const double total : {1e-6, 0.3, 5.0}) {
    const double c1 = SelfAssociationMonomer(total, 2.0, 7);
    double sum = 0.0;
    for (int n = 1; n <= 7; ++n) sum += n * std::pow(2.0 * c1, n - 1) * c1;
    EXPECT_NEAR(sum, total, 1e-13 * total);
  }
  EXPECT_EQ(SelfAssociationMonomer(-0.1, 2.0, 7), -0.1);
}

}  // namespace
}  // namespace brunvel
