// The kinetic calculator's small services: unit factors against hand values,
// conservation membership and totals by the reactions, the no-change test, the two-digit
// rounding, and the plot legends.
#include "core/kinetics/conc_units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/data/records/species_records.h"
#include "core/kinetics/calculator_data.h"
#include "tests/core/chemistry/equilibrium_models.h"

namespace {

using namespace EQUILIBRATEMODULE;

// Species A (20000 g/mol), B (50000) and AB (70000) with extinction
// coefficients 0.8, 1.6, 2.4 (scan units per g/L) at wavelength 1 of run 2.
void ThreeSpecies() {
  COMMON_SPECIES::NSPECIES = 3;
  const double masses[3] = {2e4, 5e4, 7e4};
  const char* names[3] = {"A", "B", "AB"};
  auto& e = COMMON_SPECIES::EXTCOEFF;
  if (e.allocated()) e.deallocate();
  ASSERT_EQ(e.allocate(3, 2, 2), 0);
  for (int32_t s = 1; s <= 3; ++s) {
    COMMON_SPECIES::MOLARMASS(s) = masses[s - 1];
    COMMON_SPECIES::SPECIESNAME(s) = names[s - 1];
    e(s, 1, 2) = 0.8 * s;
    e(s, 2, 2) = 99.0;  // another wavelength: never used
  }
}

TEST(ConcUnits, FactorsFromHeldUnitToOutputUnit) {
  ThreeSpecies();
  // (mode, units, label, factors of A, B, AB): hand values.
  struct Case {
    int32_t mode, units;
    const char* label;
    double f[3];
  };
  const Case cases[] = {
      {0, 0, "g/L", {1, 1, 1}},          {0, 1, "mol/L", {1 / 2e4, 1 / 5e4, 1 / 7e4}},
      {0, 2, "scanUn", {0.8, 1.6, 2.4}}, {1, 1, "mol/L", {1, 1, 1}},
      {1, 0, "g/L", {2e4, 5e4, 7e4}},    {2, 0, "g/L", {1 / 0.8, 1 / 1.6, 1 / 2.4}},
      {2, 2, "scanUn", {1, 1, 1}},       {1, 2, "scanUn", {2e4 * 0.8, 5e4 * 1.6, 7e4 * 2.4}},
      {0, 3, "???", {0, 0, 0}},          {5, 0, "g/L", {0, 0, 0}},
  };
  CONCUNITFACTOR(4) = 42.0;
  for (const Case& c : cases) {
    CONCUNITSSET(2, c.mode, c.units);
    EXPECT_EQ(CONCUNITLABEL.trimmed(), c.label) << c.mode << "," << c.units;
    for (int32_t s = 1; s <= 3; ++s)
      EXPECT_NEAR(CONCUNITFACTOR(s), c.f[s - 1], 1e-15 * std::fabs(c.f[s - 1])) << c.mode << "," << c.units << " " << s;
  }
  EXPECT_EQ(CONCUNITFACTOR(4), 42.0);  // beyond the species count: kept
}

TEST(ConcUnits, CalculatorOutputUnitByCode) {
  ThreeSpecies();
  struct Case {
    int32_t code;
    const char* label;
    double f[3];
  };
  const Case cases[] = {{0, "g/L", {1, 1, 1}},
                        {1, "mol/L", {1 / 2e4, 1 / 5e4, 1 / 7e4}},
                        {2, "scanUn", {0.8, 1.6, 2.4}},
                        {7, "???", {0, 0, 0}}};
  for (const Case& c : cases) {
    CONCUNITFACTORSET(2, 0, c.code);
    EXPECT_EQ(CONCUNITLABEL.trimmed(), c.label);
    for (int32_t s = 1; s <= 3; ++s) EXPECT_DOUBLE_EQ(CONCUNITFACTOR(s), c.f[s - 1]) << c.code << " " << s;
  }
  COMMON_SPECIES::MOLARMASS(2) = 0.0;
  CONCUNITFACTORSET(2, 0, 1);
  EXPECT_TRUE(std::isinf(CONCUNITFACTOR(2)));
}

TEST(ConservationTable, MembersAndTotalsFollowTheReactions) {
  // A + 2B = AB2 and AB2 + A = A2B2, beside an unrelated ATP that no
  // reaction reaches: membership is what the reactions conserve, not names.
  const char* names[5] = {"A", "B", "AB2", "ATP", "A2B2"};
  const double masses[5] = {100.0, 10.0, 120.0, 500.0, 220.0};
  equilibrium_test::ModelClear(5, 2, 2);
  for (int32_t s = 1; s <= 5; ++s) {
    COMMON_SPECIES::SPECIESNAME(s) = names[s - 1];
    COMMON_SPECIES::MOLARMASS(s) = masses[s - 1];
  }
  for (const auto& [r, species, nu] : {std::tuple{1, 1, -1}, {1, 2, -2}, {1, 3, 1}, {2, 3, -1}, {2, 1, -1}, {2, 5, 1}})
    equilibrium_test::Stoich(r, species, nu);
  equilibrium_test::Component(1, 1);
  equilibrium_test::Component(2, 2);
  CONSNMEMBER(3) = 77;
  CONSERVATIONTABLESET();
  EXPECT_EQ(CONSNCOMP, 2);
  EXPECT_EQ(CONSNAME(2).trimmed(), "B");
  const struct {
    int32_t component;
    std::vector<std::pair<int32_t, int32_t>> members;  // species, amount
  } expected[] = {{1, {{1, 1}, {3, 1}, {5, 2}}}, {2, {{2, 1}, {3, 2}, {5, 2}}}};
  for (const auto& e : expected) {
    ASSERT_EQ(CONSNMEMBER(e.component), static_cast<int32_t>(e.members.size())) << e.component;
    for (size_t k = 0; k < e.members.size(); ++k) {
      const int32_t m = static_cast<int32_t>(k) + 1;
      EXPECT_EQ(CONSMEMBER(m, e.component), e.members[k].first);
      EXPECT_TRUE(FRACTION_EQ_INT(CONSAMOUNT(m, e.component), e.members[k].second)) << e.component << " " << m;
    }
  }
  EXPECT_EQ(CONSNMEMBER(3), 77);  // beyond NCOMPONENTS: kept

  // 1 mmol/L A, 2 of B, 3 of AB2, 0.5 of A2B2 and some ATP, held in g/L: in
  // mol/L the totals are 1 + 3 + 2·0.5 = 5 mmol/L of A and 2 + 2·3 + 2·0.5 = 9
  // of B; in g/L the same amounts at A's and B's own molar masses.
  const double conc[5] = {1e-3 * 100.0, 2e-3 * 10.0, 3e-3 * 120.0, 1.0, 0.5e-3 * 220.0};
  const struct {
    int32_t units;
    double a, b;
  } cases[] = {{1, 5e-3, 9e-3}, {0, 5e-3 * 100.0, 9e-3 * 10.0}};
  for (const auto& c : cases) {
    CONCUNITSSET(1, 0, c.units);
    EXPECT_NEAR(CONSERVATIONTOTAL(1, conc), c.a, 1e-15 * c.a) << "units " << c.units;
    EXPECT_NEAR(CONSERVATIONTOTAL(2, conc), c.b, 1e-15 * c.b) << "units " << c.units;
  }
}

TEST(ConcsChanged, RelativeToleranceSmallValuesAndNaN) {
  const double nan = std::nan("");
  const double a[3] = {1.0, 2e-9, 3.0};
  const double same[3] = {1.0, 5e-9, 3.0 * (1 + 5e-9)};
  const double moved[3] = {1.0, 2e-9, 3.0 * (1 + 2e-8)};
  const double withNaN[3] = {1.0, 2e-9, nan};
  EXPECT_FALSE(CONCSCHANGED(3, a, a));
  EXPECT_FALSE(CONCSCHANGED(3, same, a));
  EXPECT_TRUE(CONCSCHANGED(3, moved, a));
  EXPECT_TRUE(CONCSCHANGED(3, withNaN, a));
  EXPECT_TRUE(CONCSCHANGED(3, a, withNaN));
  EXPECT_FALSE(CONCSCHANGED(0, withNaN, a));
}

TEST(RoundTwoSig, TwoDigitsJustBelowTheProduct) {
  const double f = static_cast<double>(0.01f);
  struct Case {
    double a, b, expected;
  };
  const Case cases[] = {
      {1234.0, 1.0, 12 * f * 1e4},   // 1200
      {0.0678, 1.0, 67 * f * 1e-1},  // 0.067
      {99.99, 1.0, 99 * f * 1e2},    // 99
      {0.0, 5.0, 0.0},
      {1.0, 2.0, 1.9999999552965164},
      {1.9999999552965164, 2.0, 3.899999912828207},
      {3.899999912828207, 2.0, 7.699999827891588},
      {7.699999827891588, 2.0, 14.999999664723873},
      {1.0, 0.75, 0.7499999832361937},
      {1.0, 0.6, 0.5999999865889549},
  };
  for (const Case& c : cases) EXPECT_NEAR(ROUNDTWOSIG(c.a, c.b), c.expected, 1e-15 * c.expected) << c.a << "*" << c.b;
  // Never above a positive product, and within two digits of it.
  for (double x = 1e-12; x < 1e12; x *= 1.37) {
    const double r = ROUNDTWOSIG(x, 1.0);
    EXPECT_LE(r, x) << x;
    EXPECT_GT(r, x * 0.9) << x;
  }
}

TEST(CalcLegends, TextsPositionsAndStyles) {
  COMMON_SPECIES::NSPECIES = 12;
  for (int32_t s = 1; s <= 12; ++s) COMMON_SPECIES::SPECIESNAME(s) = "S" + std::to_string(s);
  std::string name = "Caf\xE9 \x80";  // Windows-1252 e acute and euro sign
  name.append(20, 'x');               // 25 characters in all
  COMMON_SPECIES::SPECIESNAME(1) = name;
  COMMON_SPECIES::SPECIESNAME(11) = "Eleven";
  CalcLegendsSet();
  EXPECT_EQ(NCALCLEGENDS, 12);
  const CalcLegendEntry& first = CALCLEGENDS(1);
  EXPECT_EQ(first.text[3], u'\u00E9');
  EXPECT_EQ(first.text[5], u'\u20AC');
  EXPECT_EQ(first.text[24], u'x');
  EXPECT_EQ(first.text[25], u'\0');
  EXPECT_EQ(first.x, 0);
  EXPECT_EQ(first.y, 0);
  EXPECT_EQ(first.identifier, 0);
  // Each entry in the style of its curve, curve 0 black as the pane draws it.
  EXPECT_EQ(first.colour, 0x000000);
  EXPECT_EQ(first.penStyle, 0);
  EXPECT_EQ(CALCLEGENDS(2).colour, 0x0000FF);
  EXPECT_EQ(first.backColour, 0xFFFFFF);
  EXPECT_EQ(first.alignment, 17);
  EXPECT_EQ(first.sampleOffset, 120);
  EXPECT_EQ(first.sampleLength, 40);
  EXPECT_EQ(CALCLEGENDS(7).x, 0);
  EXPECT_EQ(CALCLEGENDS(7).y, 108);
  EXPECT_EQ(CALCLEGENDS(8).x, 200);
  EXPECT_EQ(CALCLEGENDS(8).y, 0);
  EXPECT_EQ(CALCLEGENDS(12).colour, 0);  // curve 11: black, dashed
  EXPECT_EQ(CALCLEGENDS(12).penStyle, 1);
  EXPECT_EQ(CALCLEGENDS(12).identifier, 11);
  // A long name keeps 31 characters and its NUL.
  const auto text = LegendText(std::string(40, 'n'));
  EXPECT_EQ(text[30], u'n');
  EXPECT_EQ(text[31], u'\0');
}

}  // namespace

namespace {

TEST(CalculatorArrays, SizesNeverNegativeAndReplaced) {
  using namespace EQUILIBRATEMODULE;
  CONCTIMESALLOC(-3);
  EXPECT_TRUE(CONCTIMES.allocated());
  EXPECT_EQ(CONCTIMES.size(), 0);
  CONCTIMESALLOC(5);
  EXPECT_EQ(CONCTIMES.size(), 5);
  CONCVALUESALLOC(4, -1);
  EXPECT_EQ(CONCVALUES.size(), 0);
  CONCVALUESALLOC(4, 3);
  EXPECT_EQ(CONCVALUES.extent(1), 4);
  EXPECT_EQ(CONCVALUES.extent(2), 3);
}

}  // namespace
