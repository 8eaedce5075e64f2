// The per-fit set-up steps, each on a small fixture of the core's records:
// start vectors and limits in log space, conversion codes of loading
// concentrations, concentration-dependence codes, analytic reaction schemes,
// scans to plot, data-point counts and the user equations' symbols.
#include "core/fit/setup/model_setup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/model_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_info.h"
#include "core/data/records/self_association_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/equation_services.h"
#include "core/data/services/unit_table.h"
#include "core/fit/fstatistics_module.h"
#include "core/ode/bulirsch_stoer.h"
#include "core/ode/ode_trace.h"
#include "core/ode/odeint.h"
#include "core/output/output_names.h"
#include "tests/support/scoped_table.h"
#include "tests/support/temp_dir.h"

namespace {

using COMMON_PARAMETERS::PARAMTABLE;

// The steps under test read and write global records, so SetUp puts the ones listed there back
// before each test. Records not listed, such as RUNINFO::NSCANS or KINETICS::KINETICANALYTICMODEL,
// keep what an earlier test left, so a test that depends on them has to set them itself.
class ModelSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    MODELINFO::MODEL = MODELINFO::MODELDATATYPE{};
    // Without a species name a label comes out as "M()", which the log-fit test expects; a test
    // that wants a name in the label sets one.
    for (int32_t s = 1; s <= brunvel::kMaxSpecies; ++s) MODELINFO::MODEL.SPECIESNAME(s) = "";
    FITINFO::DEVELOPEROPTIONS = {};
    FITINFO::EQUILIBRIUMFIT = 0;
    FITINFO::SIMULATION = 0;
    COMMON_SPECIES::NSPECIES = 2;
    COMMON_SPECIES::SCONCFORCE = 0;
    COMMON_SPECIES::DCONCFORCE = 0;
    COMMON_SPECIES::COMPONENTOFSPECIES = {};
    KINETICS::NRXNS = 0;
    KINETICS::GROUPMETHSLOT = {};
    KINETICS::STOICH = {};
    RUNINFO::NRUNS = 1;
    COMMON_PARAMETERS::PARAMINDEX = {};
  }
  void TearDown() override { PARAMETERS_DEALLOCATE(); }

  // A table of the given records; the first `fitted` are fitted.
  static void Table(int32_t fitted, const std::vector<PARAMETERDATATYPE>& records) {
    // The loops call this again while a table already exists, so allocation has to succeed then
    // too. On failure ASSERT_EQ leaves this helper but not the calling test.
    ASSERT_EQ(PARAMETERS_ALLOCATE(static_cast<int32_t>(records.size())), 0);
    // NPARAMS counts from the front of the table, so fitted records must come before held ones.
    // NPARAMTABLE covers both.
    COMMON_PARAMETERS::NPARAMS = fitted;
    COMMON_PARAMETERS::NPARAMTABLE = static_cast<int32_t>(records.size());
    for (size_t k = 0; k < records.size(); ++k) PARAMTABLE(static_cast<int32_t>(k) + 1) = records[k];
  }
  // The limits of 0 and 100 are what the log-fit test expects as the lowest double and log(100).
  // PARAMINDEX is not filled from the id; tests that need the link set it by hand.
  static PARAMETERDATATYPE Record(int32_t type, int32_t id, double best, bool log = false) {
    PARAMETERDATATYPE r{};
    r.PTYPE = type;
    r.ID = id;
    r.BESTVALUE0 = best;
    r.USELOG = log ? 1 : 0;
    r.PARAMLIMITLO = 0.0;
    r.PARAMLIMITHI = 100.0;
    r.BRIEFNAME = "M";
    return r;
  }
  // One reaction of the model over the first species.
  static void Reaction(int32_t r, std::vector<int32_t> coefficients) {
    // Negative coefficients are consumed and positive ones formed: {-2, 1} is two of species 1
    // giving one of species 2. Species beyond the list are not written, so STOICH must be zero
    // beforehand.
    for (size_t s = 0; s < coefficients.size(); ++s) KINETICS::STOICH(static_cast<int32_t>(s) + 1, r) = coefficients[s];
  }
};

// Record 1 is fitted in log space: 50000 becomes about 10.82 and the upper limit 100 about 4.61.
// The start lies above that limit and is still accepted, so this step does not check starts
// against limits. Record 2 is fitted directly and keeps 4.5 and 0.
TEST_F(ModelSetup, LogFittedStartsFromLogarithmWithLogLimits) {
  Table(2, {Record(4, 1, 50000.0, true), Record(30, 1, 4.5)});
  brunvel::ConcDependenceFlags flags = brunvel::ConcDependenceFlagsFind();
  // An empty string means the set-up went through; otherwise the text says which parameter was
  // refused.
  EXPECT_EQ(brunvel::FittedParametersSet(flags), "");
  EXPECT_DOUBLE_EQ(COMMON_PARAMETERS::PARAMS(1, 1), std::log(50000.0));
  // Zero has no finite logarithm, so a lower limit of 0 turns into the lowest finite double, which
  // leaves the fit unbounded below.
  EXPECT_EQ(COMMON_PARAMETERS::PARAMLIMITS(1, 1), -std::numeric_limits<double>::max());
  EXPECT_DOUBLE_EQ(COMMON_PARAMETERS::PARAMLIMITS(1, 2), std::log(100.0));
  EXPECT_EQ(COMMON_PARAMETERS::PARAMS(2, 1), 4.5);
  EXPECT_EQ(COMMON_PARAMETERS::PARAMLIMITS(2, 1), 0.0);
  EXPECT_EQ(COMMON_PARAMETERS::PARAMNAME(1).trimmed(), "M()");

  // A later fit starts from the logarithm of the best value of the first.
  PARAMTABLE(1).BESTVALUE0 = 60000.0;
  // The start is taken anew from BESTVALUE0. The limit must still be log(100), about 4.61; taking
  // the logarithm of the already converted limit would give about 1.53.
  EXPECT_EQ(brunvel::ModelSetupStartFromBest(), "");
  EXPECT_DOUBLE_EQ(COMMON_PARAMETERS::PARAMS(1, 1), std::log(60000.0));
  EXPECT_DOUBLE_EQ(COMMON_PARAMETERS::PARAMLIMITS(1, 2), std::log(100.0));
}

// Zero, a negative number and a missing value have no usable logarithm. Both entry points must
// refuse them with the label of the parameter, and the start must be NO_VALUE instead of a NaN or
// an infinity.
TEST_F(ModelSetup, LogFittedWithoutPositiveStartIsRefusedByName) {
  MODELINFO::MODEL.SPECIESNAME(1) = "Mono";
  for (const double start : {0.0, -1.0, NO_VALUE}) {
    Table(1, {Record(4, 1, start, true)});
    brunvel::ConcDependenceFlags flags = brunvel::ConcDependenceFlagsFind();
    const std::string refused = brunvel::FittedParametersSet(flags);
    EXPECT_NE(refused.find("M(Mono)"), std::string::npos) << refused;
    EXPECT_EQ(COMMON_PARAMETERS::PARAMS(1, 1), NO_VALUE);
    EXPECT_NE(brunvel::ModelSetupStartFromBest().find("M(Mono)"), std::string::npos);
  }
}

// With two fitted records, the loading concentration is record 1, record 2 is a fitted M and
// record 3 a held M. The code tells the three sources of M apart by an offset: 2 stays 2, 3
// becomes 3 + 4413 = 4416, and a missing record gives 1 + 8826 = 8827.
TEST_F(ModelSetup, LoadingConcentrationConversionCodes) {
  struct Case {
    int32_t calcType;
    int32_t units;
    int32_t molarMassRecord;  // PARAMINDEX(4, 0, 1)
    int32_t expected;
  };
  const std::vector<Case> cases = {
      {3, 1, 2, -1},        // a ratio
      {0, 1, 2, 2},         // M of the species is fitted
      {0, 1, 3, 3 + 4413},  // M of the species is held
      {0, 1, 0, 1 + 8826},  // the species has no M record
      {0, 0, 2, 77},        // other units leave the code alone
  };
  for (const Case& c : cases) {
    PARAMETERDATATYPE load = Record(7, 1001, 1.0);
    load.CALCTYPE = c.calcType;
    load.CONCUNITS = c.units;
    // The preset 77 shows whether the step wrote a code at all; the case with other units expects
    // it back.
    load.PARAMCONVERT = 77;
    Table(2, {load, Record(4, 1, 1000.0), Record(4, 2, 2000.0)});
    // This chooses which M record species 1 points to, and so whether the case sees a fitted, a
    // held or no molar mass. Table() does not set it, so it has to be set before the parameters
    // are set up.
    COMMON_PARAMETERS::PARAMINDEX(4, 0, 1) = c.molarMassRecord;
    brunvel::ConcDependenceFlags flags = brunvel::ConcDependenceFlagsFind();
    brunvel::FittedParametersSet(flags);
    EXPECT_EQ(PARAMTABLE(1).PARAMCONVERT, c.expected) << c.calcType << " " << c.units << " " << c.molarMassRecord;
  }
}

TEST_F(ModelSetup, ConcentrationDependenceCodes) {
  struct Case {
    std::vector<int32_t> options;
    std::vector<PARAMETERDATATYPE> records;  // all held
    bool forceS;
    int32_t s, d, any;
  };
  // The S and D codes are decided separately: forcing S gives 3 for S and 0 for D, while a type 81
  // record gives the reverse. DCONCDEPENDENTANY is not simply "D code above zero" either, since
  // option 22 gives D code 5 with the flag at 0.
  const std::vector<Case> cases = {
      {{}, {Record(4, 1, 1.0)}, false, 0, 0, 0},
      {{}, {Record(80, 1, 0.0)}, false, 0, 0, 0},  // a zero coefficient is not used
      {{}, {Record(80, 2, 0.01)}, false, 3, 3, 1},
      {{}, {Record(81, 1, 0.01)}, false, 0, 3, 1},  // BM1 acts on D only
      {{}, {}, true, 3, 0, 0},
      {{7}, {Record(78, 1, 0.01)}, false, 4, 4, 1},
      {{24}, {}, false, 6, 6, 1},
      {{22}, {}, false, 0, 5, 0},
  };
  for (const Case& c : cases) {
    FITINFO::DEVELOPEROPTIONS = {};
    for (const int32_t k : c.options) FITINFO::DEVELOPEROPTIONS(k) = 1;
    std::vector<PARAMETERDATATYPE> records = c.records;
    // An unrelated M record is added so that the cases without records still have a table to
    // search.
    records.push_back(Record(4, 2, 1.0));
    Table(0, records);
    COMMON_SPECIES::SCONCFORCE = c.forceS ? 1 : 0;
    // Nothing is fitted here, so the flags go straight to the codes without passing through
    // FittedParametersSet.
    brunvel::ConcDependenceCodesSet(brunvel::ConcDependenceFlagsFind());
    EXPECT_EQ(COMMON_SPECIES::SCONCDEPENDENTUSED(1), c.s);
    // The fixture has two species, yet entry 96 must match entry 1: the codes are filled beyond
    // the species in use.
    EXPECT_EQ(COMMON_SPECIES::SCONCDEPENDENTUSED(96), c.s);
    EXPECT_EQ(COMMON_SPECIES::DCONCDEPENDENTUSED(1), c.d);
    EXPECT_EQ(COMMON_SPECIES::DCONCDEPENDENTANY, c.any);
  }
}

// A held coefficient of zero can be ignored, but a fitted one may move away from its zero start,
// so it must switch the dependence on from the beginning. With option 7 off the S code is 3,
// against 4 for the same type in the case above.
TEST_F(ModelSetup, FittedCoefficientCountsAsUsed) {
  Table(1, {Record(78, 1, 0.0)});
  brunvel::ConcDependenceFlags flags = brunvel::ConcDependenceFlagsFind();
  brunvel::FittedParametersSet(flags);
  brunvel::ConcDependenceCodesSet(flags);
  EXPECT_EQ(COMMON_SPECIES::SCONCDEPENDENTUSED(1), 3);
}

// With choice 0 the scheme is recognised from the stoichiometry alone; with another choice the
// model decides, so {-2, 1} gives 3 for choice 0, 7 for choice 8 and 9 for choice 10. Slot 2 goes
// with a scheme found and slot 1 with none. Species order matters: dimerisation counts for species
// 1 but not for species 2.
TEST_F(ModelSetup, AnalyticSchemes) {
  struct Case {
    const char* name;
    int32_t species;
    std::vector<std::vector<int32_t>> reactions;
    int32_t choice;  // the model's first analytic-model value
    int32_t kam;
    int32_t slot;
    bool isodesmic = false;  // one self-association with one constant
  };
  const std::vector<Case> cases = {
      {"isomerisation", 2, {{-1, 1}}, 0, 1, 2},
      {"association", 3, {{-1, -1, 1}}, 0, 5, 2},
      {"dimerisation", 2, {{-2, 1}}, 0, 3, 2},
      {"dimerisation of species 2", 3, {{0, -2, 1}}, 0, 0, 1},
      {"two reactions", 3, {{-1, 1, 0}, {0, -1, 1}}, 0, 0, 1},
      {"trimerisation", 2, {{-3, 1}}, 0, 0, 1},
      {"one reaction, choice 8", 2, {{-2, 1}}, 8, 7, 2, true},
      {"one reaction, choice 10", 2, {{-2, 1}}, 10, 9, 2},
      {"three reactions, choice 12", 4, {{-1, 1}, {-1, 0, 1}, {-1, 0, 0, 1}}, 12, 11, 2},
      {"three reactions, choice 13", 4, {{-1, 1}, {-1, 0, 1}, {-1, 0, 0, 1}}, 13, 13, 2},
  };
  for (const Case& c : cases) {
    // Reaction() writes just the coefficients it is given, so those of the previous case would
    // otherwise remain and change the recognised scheme.
    KINETICS::STOICH = {};
    KINETICS::GROUPMETHSLOT = {};
    // Starting from slot 1 makes a 2 afterwards proof that detection moved the group to the
    // analytic slot.
    KINETICS::GROUPMETHSLOT(1) = 1;
    KINETICS::ISODESMICTOTAL = 0;
    COMMON_SPECIES::NSPECIES = c.species;
    KINETICS::NRXNS = static_cast<int32_t>(c.reactions.size());
    for (size_t r = 0; r < c.reactions.size(); ++r) Reaction(static_cast<int32_t>(r) + 1, c.reactions[r]);
    MODELINFO::MODEL.KINETICANALYTICMODEL(1) = c.choice;
    brunvel::AnalyticSchemeDetect();
    // The detected scheme is written to all five groups, though the choice was set for the first
    // alone.
    for (int32_t g = 1; g <= 5; ++g) EXPECT_EQ(KINETICS::KINETICANALYTICMODEL(g), c.kam) << c.name;
    EXPECT_EQ(KINETICS::GROUPMETHSLOT(1), c.slot) << c.name;
    EXPECT_EQ(KINETICS::ISODESMICMODEL != 0, c.isodesmic) << c.name;
  }
  // These checks stand after the loop and see the records as the whole series of cases left them,
  // so reordering the cases may affect them.
  EXPECT_EQ(SELFASSOCINFO::SELFASSNNCONS(1), 1);
  EXPECT_EQ(SELFASSOCINFO::SELFASSNCONS(1, 1), 2);
  EXPECT_EQ(SELFASSOCINFO::SWEIGHTED(2, 32), -1.0);  // weight averages not yet computed
  EXPECT_EQ(SELFASSOCINFO::DWEIGHTED(1, 1), -1.0);
}

// Choice 8 takes the isodesmic chain's equilibrium and non-ideality from its total.
TEST_F(ModelSetup, OneReactionChoiceEightTakesTheIsodesmicChainFromItsTotal) {
  // No coefficients are set, so STOICH is all zero and the choice alone must switch the total on.
  // The second detection, with choice 7, shows that the total is also switched off again and does
  // not linger from an earlier model.
  KINETICS::NRXNS = 1;
  MODELINFO::MODEL.KINETICANALYTICMODEL(1) = 8;
  brunvel::AnalyticSchemeDetect();
  EXPECT_NE(KINETICS::ISODESMICTOTAL, 0);
  MODELINFO::MODEL.KINETICANALYTICMODEL(1) = 7;
  brunvel::AnalyticSchemeDetect();
  EXPECT_EQ(KINETICS::ISODESMICTOTAL, 0);
}

TEST_F(ModelSetup, TwentyEightReactionsNeverGetAScheme) {
  COMMON_SPECIES::NSPECIES = 29;
  KINETICS::NRXNS = 28;
  for (int32_t r = 1; r <= 28; ++r) {
    // Reaction r turns species 1 into species r + 1, so the 28th forms species 29, which is why
    // NSPECIES is 29.
    KINETICS::STOICH(1, r) = -1;
    KINETICS::STOICH(r + 1, r) = 1;
  }
  KINETICS::KINETICANALYTICMODEL = {};
  // A leftover scheme number is planted so that the expected 0 shows detection clearing it, not
  // merely leaving it alone.
  KINETICS::KINETICANALYTICMODEL(1) = 4;
  brunvel::AnalyticSchemeDetect();
  EXPECT_EQ(KINETICS::KINETICANALYTICMODEL(1), 0);
}

TEST_F(ModelSetup, KineticsCopyTransposesTheModelsStoichiometry) {
  // The model stores reaction first and species second, the kinetics species first and reaction
  // second. An entry off the diagonal is used because a diagonal one would look right without the
  // swap.
  MODELINFO::MODEL.STOICH(1, 2) = -2;  // reaction 1, species 2
  MODELINFO::MODEL.NRXNGROUPS = 2;
  MODELINFO::MODEL.KINETICANALYTICMODEL(1) = 0;
  MODELINFO::MODEL.KINETICANALYTICMODEL(2) = 3;
  KINETICS::NRXNS = 1;
  brunvel::KineticsFromModel();
  EXPECT_EQ(KINETICS::STOICH(2, 1), -2);
  EXPECT_EQ(KINETICS::STOICHR8(2, 1), -2.0);
  // The slot follows the group's analytic model: 0 gives slot 1, and 3 gives slot 2.
  EXPECT_EQ(KINETICS::GROUPMETHSLOT(1), 1);
  EXPECT_EQ(KINETICS::GROUPMETHSLOT(2), 2);
  EXPECT_EQ(KINETICS::KINETICMODEL(1), 1);
}

TEST_F(ModelSetup, ScansToPlotAndDataPoints) {
  RUNINFO::NRUNS = 2;
  RUNINFO::NSCANS(1) = 7;
  RUNINFO::NSCANS(2) = 1;
  for (int32_t r = 1; r <= 2; ++r) {
    for (int32_t k = 1; k <= 7; ++k) {
      RUNINFO::NSTART(k, r) = 11;
      RUNINFO::NCUTOFF(k, r) = 20;  // 10 points a scan
    }
  }
  brunvel::ModelSetupCommonTail();
  // Outside equilibrium fits scans are used in pairs: 7 scans make 3 pairs and the odd one is
  // dropped. A single scan makes no pair, but the last scan to plot is still held at 1.
  EXPECT_EQ(COMMON_UNCLASSIFIED::PLOTSCAN(2, 1), 3);
  EXPECT_EQ(COMMON_UNCLASSIFIED::PLOTSCAN(2, 2), 1);
  EXPECT_EQ(brunvel::FitDataPointCount(), 30);  // three pairs of run 1, none of run 2

  // An equilibrium fit takes scans singly, so all 7 can be plotted and the count is (7 + 1) scans
  // times 10 points = 80.
  FITINFO::EQUILIBRIUMFIT = 1;
  brunvel::ModelSetupCommonTail();
  EXPECT_EQ(COMMON_UNCLASSIFIED::PLOTSCAN(1, 1), 1);
  EXPECT_EQ(COMMON_UNCLASSIFIED::PLOTSCAN(2, 1), 7);
  EXPECT_EQ(brunvel::FitDataPointCount(), 80);
  EXPECT_EQ(COMMON_UNCLASSIFIED::EQUILIBRIUMFITU.load(), 1);

  // EQUILIBRIUMFIT is still 1 here, so the drop from 7 to 1 shows that simulation takes
  // precedence.
  FITINFO::SIMULATION = 1;
  brunvel::ModelSetupCommonTail();
  EXPECT_EQ(COMMON_UNCLASSIFIED::PLOTSCAN(2, 1), 1);
  FITINFO::SIMULATION = 0;
  FITINFO::EQUILIBRIUMFIT = 0;
}

TEST_F(ModelSetup, CalculatorPresets) {
  // Four scans make two pairs, so the ranges of entries 1 and 2 suffice: points 1 to 5, both ends
  // included, give 2 * 5 = 10.
  RUNINFO::NSCANS(1) = 4;
  RUNINFO::NSTART(1, 1) = 1;
  RUNINFO::NCUTOFF(1, 1) = 5;
  RUNINFO::NSTART(2, 1) = 1;
  RUNINFO::NCUTOFF(2, 1) = 5;
  PARAMETERDATATYPE second = Record(30, 1, 4.0);
  // The level sits on the second record, so a calculator reading the first record alone would miss
  // it. The expectation widens 0.95f because the float differs slightly from the double 0.95.
  second.FPROB = 0.95f;
  Table(2, {Record(4, 1, 1.0), second});
  DATAXFERCONTROL::XF_FFORMULA = 3;
  // A leftover user value, which the presets must put back to 0.
  FSTATISTICSMODULE::fUserValue = 2.5;
  brunvel::FCalculatorDefaultsSet();
  EXPECT_EQ(FSTATISTICSMODULE::calcNPoints.load(), 10);
  EXPECT_EQ(FSTATISTICSMODULE::calcNParams.load(), 2);
  EXPECT_EQ(FSTATISTICSMODULE::fFormula.load(), 3);
  EXPECT_DOUBLE_EQ(FSTATISTICSMODULE::calcConfLevel.load(), static_cast<double>(0.95f));
  EXPECT_EQ(FSTATISTICSMODULE::fUserValue.load(), 0.0);
}

TEST_F(ModelSetup, MolecularParameterKinds) {
  Table(0, {Record(4, 1, 1.0), Record(30, 1, 1.0), Record(20, 1, 1.0), Record(4, 2, 1.0)});
  // Each kind adds one bit, so the code is 11; the second M record adds neither a bit nor a count.
  // In the next table three records give just two kinds, with code 20.
  EXPECT_EQ(brunvel::MolecularParameterKindsFind().code, 1 + 2 + 8);
  EXPECT_EQ(brunvel::MolecularParameterKindsFind().count, 3);
  Table(0, {Record(5, 1, 1.0), Record(15, 1, 1.0), Record(21, 1, 1.0)});
  EXPECT_EQ(brunvel::MolecularParameterKindsFind().code, 4 + 16);
  EXPECT_EQ(brunvel::MolecularParameterKindsFind().count, 2);
}

// A missing end position is filled from the run, and both limits close on it, replacing 0 and 100
// by 6.9. A position already present wins: the base stays at 7.1 although the run has 7.2.
TEST_F(ModelSetup, EquilibriumEndsTakeTheRunsPositions) {
  PARAMETERDATATYPE meniscus = Record(16, 1000, 0.0);
  meniscus.VALUE = NO_VALUE;
  PARAMETERDATATYPE base = Record(17, 1000, 0.0);
  base.VALUE = 7.1;
  Table(0, {meniscus, base});
  COMMON_PARAMETERS::PARAMINDEX(16, 1, 1) = 1;
  COMMON_PARAMETERS::PARAMINDEX(17, 1, 1) = 2;
  RUNINFO::RM(1) = 6.9;
  RUNINFO::RB(1) = 7.2;
  brunvel::EquilibriumEndsFill();
  EXPECT_EQ(PARAMTABLE(1).VALUE, 6.9);
  EXPECT_EQ(PARAMTABLE(1).PARAMLIMITLO, 6.9);
  EXPECT_EQ(PARAMTABLE(1).PARAMLIMITHI, 6.9);
  EXPECT_EQ(PARAMTABLE(2).VALUE, 7.1);
}

TEST_F(ModelSetup, EquationSymbolsWithTheirBounds) {
  brunvel::testing::ScopedTable<brunvel::EquationServices> scoped(brunvel::equationServices());
  std::map<std::string, std::vector<int32_t>> declared;
  std::map<std::string, double> reals;
  bool cleared = false;
  // The callbacks write into locals of this test by reference, so they must not be called once it
  // has ended.
  brunvel::equationServices().symbolsClear = [&] { cleared = true; };
  brunvel::equationServices().symbolDeclareArray = [&](std::string_view name, int32_t n, const int32_t* low,
                                                       const int32_t* high, int32_t type) {
    EXPECT_EQ(type, 2);
    std::vector<int32_t> bounds;
    for (int32_t k = 0; k < n; ++k) {
      EXPECT_EQ(low[k], 1);
      bounds.push_back(high[k]);
    }
    declared[std::string(name)] = bounds;
  };
  brunvel::equationServices().symbolSetReal = [&](std::string_view name, double x) { reals[std::string(name)] = x; };

  // Runs, species and reactions get different counts so that each bound shows its origin: 2 is per
  // reaction, 4 per species, 3 per run, and {3, 4} per run and species.
  RUNINFO::NRUNS = 3;
  COMMON_SPECIES::NSPECIES = 4;
  KINETICS::NRXNS = 2;
  MODELINFO::MODEL.PARPERSPECIES = 2;
  MODELINFO::MODEL.PTYPE(1) = 30;
  MODELINFO::MODEL.SPECIESPARAMETERSYMBOL(1) = "s";
  MODELINFO::MODEL.PTYPE(2) = 6;
  MODELINFO::MODEL.SPECIESPARAMETERSYMBOL(2) = "eps";
  brunvel::EquationSymbolsDeclare();
  EXPECT_TRUE(cleared);
  const std::map<std::string, std::vector<int32_t>> expected = {
      {"K", {2}},       {"kf", {2}},  {"kr", {2}},   {"s", {4}},    {"eps", {3, 4}}, {"M", {4}},
      {"volFrac", {4}}, {"vfc", {6}}, {"L", {3, 4}}, {"r", {3, 4}}, {"rw", {3, 4}},  {"m", {3}},
      {"b", {3}},       {"y", {3}},   {"p", {3}},    {"v", {3}},    {"T", {3}}};
  // Comparing whole maps also catches a symbol declared in excess, not just a missing one or a
  // wrong bound.
  EXPECT_EQ(declared, expected);
  EXPECT_EQ(reals.at("vfc(3)"), 18.36);
  EXPECT_EQ(reals.at("vfc(6)"), 56.5);

  // A model with a molar mass declares it through its own symbol only.
  declared.clear();
  MODELINFO::MODEL.PTYPE(1) = 4;
  MODELINFO::MODEL.SPECIESPARAMETERSYMBOL(1) = "MW";
  brunvel::EquationSymbolsDeclare();
  EXPECT_EQ(declared.count("M"), 0u);
  EXPECT_EQ(declared.at("MW"), std::vector<int32_t>{4});
}

TEST_F(ModelSetup, DeveloperOptionThirtyLimitsTheSpecies) {
  FITINFO::DEVELOPEROPTIONS(30) = 1;
  // 500 is cut to 96, while 12 below is taken as it is. The count is set, not just capped, since
  // it rises from the fixture's 2.
  SELFASSOCINFO::SIGNMERS(1) = 500;
  brunvel::ModelSetupDeveloperSwitches();
  EXPECT_EQ(COMMON_SPECIES::NSPECIES, 96);
  EXPECT_EQ(KINETICS::ISODESMICSPECIES, 1);
  SELFASSOCINFO::SIGNMERS(1) = 12;
  brunvel::ModelSetupDeveloperSwitches();
  EXPECT_EQ(COMMON_SPECIES::NSPECIES, 12);
}

// One decay step of the kinetic integrator, as the kinetics make it.
void DecayIntegrate() {
  auto decay = [](const double&, const double* y, double* dydx, double*) { dydx[0] = -y[0]; };
  // No real tolerance is negative, so the 1e-8 used below differs from the one remembered on this
  // thread.
  ODE_INTEGRATORS::BsStepStateOfThisThread().LASTTOL = -1.0;
  double y[1] = {1.0};
  // These two numbers reappear in the trace as "thread = 0 iRadius = 1".
  const int32_t thread[2] = {0, 1};
  double rpar[1] = {0.0};
  int32_t nok = 0, nbad = 0, fail = 0;
  char message[80];
  ODE_INTEGRATORS::ODEINT(y, 1, 0.0, 1.0, thread, rpar, 1e-8, 1.0, 1e-12, nok, nbad, decay, ODE_INTEGRATORS::BSSTEP, 1000, fail,
         message, 80);
}

// Developer option 5 sends the integrator's lines to "<control file>_ODEInt<n>.txt".
TEST_F(ModelSetup, DeveloperOptionFiveWritesTheIntegratorsLines) {
  brunvel::testing::TempDir dir;
  const std::string base = (dir / std::string("run")).string();
  OUTPUTNAMES::OUTPUTBASE = base;
  OUTPUTNAMES::OUTPUTBASELEN = static_cast<int32_t>(base.size());
  OUTPUTNAMES::OUTPUTNUMBER = 3;
  // The trace prints one rPar value per species, and DecayIntegrate passes an array of one, so the
  // fixture's two species would not fit it.
  COMMON_SPECIES::NSPECIES = 1;
  FITINFO::DEVELOPEROPTIONS(5) = 1;
  // The option takes effect here, so it has to be set, along with the output names, before this
  // call and the integration after it.
  brunvel::ModelSetupCommonTail();
  DecayIntegrate();
  // The file must be closed before it is read back, or lines still buffered could be missing.
  UNITTABLE::UNIT_CLOSE(10);
  std::ifstream in(base + "_ODEInt3.txt");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("ODEInt 1: thread = 0 iRadius = 1"), std::string::npos) << text;
  EXPECT_NE(text.find("\nrPar:"), std::string::npos) << "one value for the model's one species";

  // Without the option the next fit writes no lines.
  FITINFO::DEVELOPEROPTIONS(5) = 0;
  brunvel::ModelSetupCommonTail();
  EXPECT_EQ(ODE_INTEGRATORS::ODEDEBUG, 0);
}

}  // namespace
