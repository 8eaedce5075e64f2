// The parameter-list helpers: appending with default limits, scales and
// F-statistics steps, the molar mass of a species by the Svedberg relation,
// the switch of loading concentrations between units, and unit names.
#include "core/fit/setup/fit_parameter_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "core/data/values/core_capacities.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/model_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/species_records.h"
#include "core/data/services/alloc_status_check.h"
#include "core/fit/setup/parameter_lookup.h"

namespace {

using COMMON_PARAMETERS::NPARAMTABLE;
using COMMON_PARAMETERS::PARAMTABLE;

// R in erg/(mol K), written out here rather than taken from the code.
constexpr double kGasConstant = 8.314472e7;

class FitParameterList : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(PARAMETERS_ALLOCATE(10), 0);
    NPARAMTABLE = 0;
    MODELINFO::MODEL.PARPERSPECIES = 2;
    MODELINFO::MODEL.PTYPE(1) = kParamMolarMass;
    MODELINFO::MODEL.PTYPE(2) = kParamSedimentation;
    MODELINFO::MODEL.MOLPARSCALE(1) = 1;
    MODELINFO::MODEL.MOLPARSCALE(2) = 1e-13;
  }
  void TearDown() override {
    PARAMETERS_DEALLOCATE();
    NPARAMTABLE = 0;
    MODELINFO::MODEL.PARPERSPECIES = 0;
    FITINFO::FITREPEAT = 0;
    FITINFO::FSTATISTICSWANTED = 0;
    ALLOCFAILURE_CLEAR();
  }
  // Appends a parameter with a best value, as a fit's set-up leaves it.
  static void Add(int32_t type, int32_t id, double value) {
    PARAMETERADD(type, id, 1, 99, value, NO_VALUE, NO_VALUE, 0.0);
  }
  static const PARAMETERDATATYPE& Last() { return PARAMTABLE(NPARAMTABLE); }
};

TEST_F(FitParameterList, DefaultLimitsByType) {
  struct Case {
    int32_t type;
    double low, high;
  };
  for (const Case& c :
       {Case{7, 1e-20, 200}, Case{9, -10, 10}, Case{16, 5, 7}, Case{17, 6, 8}, Case{4, 0, 1e50}, Case{81, 0, 1e50}}) {
    double low = -1, high = -1;
    PARAMETERLIMITS_DEFAULT(c.type, low, high);
    EXPECT_EQ(low, c.low) << c.type;
    EXPECT_EQ(high, c.high) << c.type;
    PARAMETERADD(c.type, 1001, 0, 99, 0.5, NO_VALUE, NO_VALUE, 0.0);
    EXPECT_EQ(Last().PARAMLIMITLO, c.low) << c.type;
    EXPECT_EQ(Last().PARAMLIMITHI, c.high) << c.type;
  }
}

TEST_F(FitParameterList, AddScalesByTheModelsSlotButNotTheDefaultLimits) {
  EXPECT_EQ(FITTEDPARAM_POSITION(kParamSedimentation), 2);
  EXPECT_EQ(FITTEDPARAM_POSITION(kParamDiffusion), 0);
  PARAMETERADD(kParamSedimentation, 2, 1, 99, 4.5, 1.0, NO_VALUE, 0.0);
  const PARAMETERDATATYPE& s = Last();
  EXPECT_EQ(NPARAMTABLE, 1);
  EXPECT_EQ(s.PTYPE, kParamSedimentation);
  EXPECT_EQ(s.ID, 2);
  EXPECT_EQ(s.FIT, 1);
  EXPECT_EQ(s.CONCUNITS, 99);
  for (const double v : {s.USERVALUE, s.VALUE, s.INITVALUE, s.BESTVALUE, s.BESTVALUE0}) EXPECT_EQ(v, 4.5 * 1e-13);
  EXPECT_EQ(s.PARAMLIMITLO, 1e-13);
  EXPECT_EQ(s.PARAMLIMITHI, 1e50);

  PARAMETERADD(kParamMeniscus, 1001, 1, 99, 5.9, 5.8, 6.0, 0.0);
  EXPECT_EQ(Last().VALUE, 5.9);
  EXPECT_EQ(Last().PARAMLIMITLO, 5.8);
  EXPECT_EQ(Last().PARAMLIMITHI, 6.0);
}

TEST_F(FitParameterList, ConfidenceLevelSetsTheTypesFirstStep) {
  DATAXFERCONTROL::XF_FSTATERRINCONF = 0.001;
  for (int32_t slot = 1; slot <= 20; ++slot) {
    DATAXFERCONTROL::XF_FINITIALGUESS(slot).ABSOLUTE = slot % 2;
    DATAXFERCONTROL::XF_FINITIALGUESS(slot).VALUE = slot / 100.0;
  }
  // Type and the slot of its step in the hand-over (0: none, the default step).
  struct Case {
    int32_t type, slot;
  };
  const std::vector<Case> cases = {{4, 1},   {30, 2},  {15, 3}, {20, 4}, {21, 5}, {6, 6},   {10, 7},  {11, 7},
                                   {12, 7},  {7, 8},   {16, 9}, {17, 9}, {9, 10}, {80, 11}, {81, 12}, {78, 13},
                                   {79, 14}, {40, 15}, {1, 16}, {3, 17}, {2, 18}, {18, 0},  {42, 0}};
  FITINFO::FITREPEAT = 3;
  for (const Case& c : cases) {
    PARAMETERADD(c.type, 1, 1, 99, 1.0, NO_VALUE, NO_VALUE, 0.95);
    const PARAMETERDATATYPE& r = Last();
    EXPECT_EQ(r.FPROB, 0.95f) << c.type;
    EXPECT_EQ(r.FPRECISION, 0.001f) << c.type;
    EXPECT_EQ(r.FINITIALGUESS.ABSOLUTE, c.slot == 0 ? 0 : c.slot % 2) << c.type;
    EXPECT_EQ(r.FINITIALGUESS.VALUE, c.slot == 0 ? 0.01 : c.slot / 100.0) << c.type;
    NPARAMTABLE = 0;
  }
  EXPECT_EQ(FITINFO::FSTATISTICSWANTED, 1);
  FITINFO::FITREPEAT = 2;
  PARAMETERADD(10, 1, 1, 99, 1.0, NO_VALUE, NO_VALUE, 0.5);
  EXPECT_EQ(FITINFO::FSTATISTICSWANTED, 0);

  // Level 0: no precision, no step, FPROB as it was.
  PARAMTABLE(2).FPROB = 0.25f;
  PARAMETERADD(10, 1, 1, 99, 1.0, NO_VALUE, NO_VALUE, 0.0);
  EXPECT_EQ(Last().FPRECISION, 0.0f);
  EXPECT_EQ(Last().FINITIALGUESS.ABSOLUTE, 0);
  EXPECT_EQ(Last().FINITIALGUESS.VALUE, 0.0);
  EXPECT_EQ(Last().FPROB, 0.25f);
}

TEST_F(FitParameterList, AFullTableRefusesAndRecordsTheFailure) {
  for (int i = 0; i < 10; ++i) Add(kParamMeniscus, 1001 + 1000 * i, 6.0);
  EXPECT_EQ(ALLOCFAILURE_ANY(), 0);
  Add(kParamBase, 1001, 7.0);
  EXPECT_EQ(NPARAMTABLE, 10);
  EXPECT_EQ(ALLOCFAILURE_ANY(), 1);
  PARAMETERS_DEALLOCATE();
  NPARAMTABLE = 0;
  Add(kParamBase, 1001, 7.0);
  EXPECT_EQ(NPARAMTABLE, 0);
}

// Bovine serum albumin at 20 degrees C in water: s = 4.4 S, D = 5.9e-7 cm2/s,
// vbar = 0.735 mL/g, rho = 0.9982 g/mL.
TEST_F(FitParameterList, MolarMassBySvedbergRelation) {
  MODELINFO::MODEL.PARPERSPECIES = 0;
  const double s = 4.4e-13, d = 5.9e-7, vbar = 0.735, rho = 0.9982, t = 293.15;
  Add(kParamSedimentation, 3, s);
  Add(kParamDiffusion, 3, d);
  Add(kParamPartialSpecificVolume, 3, vbar);
  Add(kParamTemperature, 2001, t);
  Add(kParamDensity, 2001, rho);
  const double expected = s * kGasConstant * t / (d * (1 - vbar * rho));
  EXPECT_NEAR(SPECIESMOLARMASS(2, 3), expected, 1e-12 * expected);
  EXPECT_GT(expected, 60000.0);  // near the 66.4 kg/mol of the albumin monomer
  EXPECT_LT(expected, 72000.0);

  // A density increment replaces 1 - vbar rho; a molar-mass parameter is taken as it is.
  Add(kParamDensityIncrement, 3, 0.25);
  EXPECT_NEAR(SPECIESMOLARMASS(2, 3), s * kGasConstant * t / (d * 0.25), 1e-12 * expected);
  Add(kParamMolarMass, 3, 66400.0);
  EXPECT_EQ(SPECIESMOLARMASS(2, 3), 66400.0);
  // Missing D gives no finite molar mass.
  EXPECT_FALSE(std::isfinite(SPECIESMOLARMASS(2, 4)));
}

// A loading concentration of species 2 in run 1 with value 10 and limits
// 1..100 in the given units and calculation type.
class LoadConcUnits : public FitParameterList {
 protected:
  void SetUp() override {
    FitParameterList::SetUp();
    MODELINFO::MODEL.PARPERSPECIES = 0;
    COMMON_SPECIES::NCOMPONENTS = 1;
    COMMON_SPECIES::COMPONENTISSPECIES(1) = 1;
    Add(kParamMolarMass, 1, 20000.0);
    Add(kParamMolarMass, 2, 50000.0);
    PARAMETERADD(kParamLoadingConcentration, 1001, 0, 1, 0.4, NO_VALUE, NO_VALUE, 0.0);  // C1
  }
  void TearDown() override {
    COMMON_SPECIES::NCOMPONENTS = 0;
    COMMON_SPECIES::COMPONENTISSPECIES(1) = 0;
    FitParameterList::TearDown();
  }
  PARAMETERDATATYPE& Concentration(int32_t calcType, int32_t units) {
    PARAMETERADD(kParamLoadingConcentration, 1002, 1, units, 10.0, 1.0, 100.0, 0.0);
    PARAMETERDATATYPE& r = PARAMTABLE(NPARAMTABLE);
    r.CALCTYPE = calcType;
    return r;
  }
  static void ExpectScaled(const PARAMETERDATATYPE& r, double factor) {
    for (const double v : {r.VALUE, r.INITVALUE, r.BESTVALUE, r.BESTVALUE0}) EXPECT_DOUBLE_EQ(v, 10.0 * factor);
    EXPECT_DOUBLE_EQ(r.PARAMLIMITLO, 1.0 * factor);
    EXPECT_DOUBLE_EQ(r.PARAMLIMITHI, 100.0 * factor);
    EXPECT_EQ(r.USERVALUE, 10.0);
  }
};

TEST_F(LoadConcUnits, AbsoluteConcentrationsConvertByTheMolarMass) {
  PARAMETERDATATYPE& grams = Concentration(0, 0);
  LOADCONCUNITS_SWITCH(NPARAMTABLE, 1, false);
  ExpectScaled(grams, 1 / 50000.0);
  EXPECT_EQ(grams.PARAMCONVERT, 2 + 17652);
  EXPECT_EQ(grams.BRIEFNAME.str(), "Ld    ");
  EXPECT_EQ(grams.SYMBOL.str(), "L       ");
  EXPECT_EQ(grams.CONCUNITS, 0);

  PARAMETERDATATYPE& moles = Concentration(0, 1);
  LOADCONCUNITS_SWITCH(NPARAMTABLE, 0, false);
  ExpectScaled(moles, 50000.0);
  EXPECT_EQ(moles.PARAMCONVERT, 2 + 8826);
  EXPECT_EQ(moles.BRIEFNAME.trimmed(), "Lc");

  PARAMETERDATATYPE& same = Concentration(0, 1);
  LOADCONCUNITS_SWITCH(NPARAMTABLE, 1, false);
  ExpectScaled(same, 1.0);
  EXPECT_EQ(same.PARAMCONVERT, 0);
  EXPECT_EQ(same.BRIEFNAME.trimmed(), "Lc");
}

TEST_F(LoadConcUnits, RatiosConvertByMolarMassesAndTheReferenceConcentration) {
  struct Case {
    int32_t units, target;
    bool toAbsolute;
    double factor;
    const char* brief;
  };
  const double m1 = 20000, mi = 50000, c1 = 0.4;
  for (const Case& c : {Case{1, 1, true, c1, "r"}, Case{1, 1, false, 1, "r"}, Case{0, 1, false, m1 / mi * c1, "rw"},
                        Case{1, 0, false, mi / m1, "r"}, Case{0, 0, true, 1, "rw"}}) {
    SCOPED_TRACE(::testing::Message() << c.units << " to " << c.target);
    PARAMETERDATATYPE& r = Concentration(3, c.units);
    LOADCONCUNITS_SWITCH(NPARAMTABLE, c.target, c.toAbsolute);
    ExpectScaled(r, c.factor);
    EXPECT_EQ(r.BRIEFNAME.trimmed(), c.brief);
    EXPECT_EQ(r.SYMBOL.trimmed(), c.brief);
    EXPECT_EQ(r.PARAMCONVERT, 0);
  }
}

TEST_F(LoadConcUnits, OtherKindsAndUnitsAreLeftAlone) {
  for (const auto& [calcType, units, target] : {std::tuple{1, 0, 1}, std::tuple{0, 2, 1}, std::tuple{0, 0, 99}}) {
    PARAMETERDATATYPE& r = Concentration(calcType, units);
    r.VALUE = -3;
    LOADCONCUNITS_SWITCH(NPARAMTABLE, target, false);
    EXPECT_EQ(r.VALUE, -3);
    EXPECT_TRUE(r.BRIEFNAME.blank());
  }
  LOADCONCUNITS_SWITCH(0, 1, false);
  LOADCONCUNITS_SWITCH(99, 1, false);
}

TEST(ConcUnitsText, NamesOfTheUnitCodes) {
  struct Case {
    int32_t code;
    const char* text;
  };
  for (const Case& c : {Case{0, "g/L   "}, Case{1, "mol/L "}, Case{2, "scanUn"}, Case{99, "unk   "}, Case{5, "???   "},
                        Case{-1, "???   "}})
    EXPECT_EQ(CONCUNITSTEXT(c.code).str(), c.text) << c.code;
}

}  // namespace
