// The model sections of the report: the model line, stoichiometry texts, the
// species table with its methods, the status summary, and the refusals of
// unsuitable molecular parameters shown to the user with the fit ended.
#include "core/fit/report/model_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/model_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/species_evaluation_records.h"
#include "core/data/records/species_records.h"
#include "tests/support/scripted_answerer.h"

namespace {

using COMMON_PARAMETERS::PARAMTABLE;

// Fixture for the report's model texts and checks, which read program-wide model, kinetics and
// parameter records. SetUp gives a plain velocity fit with two species and no reactions. A test
// then fills in stoichiometry, methods or parameter records, and calls Table where the parameter
// types matter.
class ModelReport : public ::testing::Test {
 protected:
  void SetUp() override {
    MODELINFO::MODEL = MODELINFO::MODELDATATYPE{};
    for (int32_t s = 1; s <= brunvel::kMaxSpecies; ++s) MODELINFO::MODEL.SPECIESNAME(s) = "";
    for (int32_t r = 1; r <= brunvel::kMaxReactions; ++r) MODELINFO::MODEL.RXNNAME(r) = "";
    FITINFO::DEVELOPEROPTIONS = {};
    FITINFO::EQUILIBRIUMFIT = 0;
    FITINFO::KINETICCALCULATOR = 0;
    COMMON_SPECIES::NSPECIES = 2;
    KINETICS::NRXNS = 0;
    KINETICS::GROUPMETHSLOT = {};
    // Chooses which entry of the method arrays the first group uses. Slot 1 is the default here;
    // the method test moves to slot 2.
    KINETICS::GROUPMETHSLOT(1) = 1;
    KINETICS::AKIN = KINETICS::AKINTYPE{};
    COMMON_UNCLASSIFIED::STOPWANTED = 0;
  }
  void TearDown() override {
    // Runs after every test, including those that never called Table, so it must accept a table
    // that was not allocated.
    PARAMETERS_DEALLOCATE();
    COMMON_UNCLASSIFIED::STOPWANTED = 0;
  }
  // Builds the parameter table from (type, id) pairs, with none of them fitted. Tests call it
  // several times, and once with an empty list, so the allocation must cope with an existing table
  // and with size 0.
  static void Table(const std::vector<std::pair<int32_t, int32_t>>& typesAndIds) {
    ASSERT_EQ(PARAMETERS_ALLOCATE(static_cast<int32_t>(typesAndIds.size())), 0);
    // Set to zero on each call: a test that needs a fitted parameter must set NPARAMS after Table,
    // not before.
    COMMON_PARAMETERS::NPARAMS = 0;
    COMMON_PARAMETERS::NPARAMTABLE = static_cast<int32_t>(typesAndIds.size());
    for (size_t k = 0; k < typesAndIds.size(); ++k) {
      PARAMTABLE(static_cast<int32_t>(k) + 1).PTYPE = typesAndIds[k].first;
      PARAMTABLE(static_cast<int32_t>(k) + 1).ID = typesAndIds[k].second;
    }
  }
};

TEST_F(ModelReport, ModelLine) {
  MODELINFO::MODEL.MODELNAME = "Dimer";
  // Month and day are printed without leading zeros and the time with them: 2024-3-7 but 09:05:30.
  MODELINFO::MODEL.LASTMODYR = 2024;
  MODELINFO::MODEL.LASTMODMON = 3;
  MODELINFO::MODEL.LASTMODDAY = 7;
  MODELINFO::MODEL.LASTMODHR = 9;
  MODELINFO::MODEL.LASTMODMIN = 5;
  MODELINFO::MODEL.LASTMODSEC = 30;
  EXPECT_EQ(brunvel::ModelLineText(), "Dimer        Last modified 2024-3-7    09:05:30");
  MODELINFO::MODEL.MODELNAME = "C:\\models\\A";  // a user's backslash is not markup
  // Each backslash is doubled in the report text, since a single one starts markup such as the \T
  // seen in the species table.
  EXPECT_EQ(brunvel::ModelLineText().substr(0, 14), "C:\\\\models\\\\A ");
}

TEST_F(ModelReport, StoichiometryTexts) {
  COMMON_SPECIES::NSPECIES = 3;
  MODELINFO::MODEL.SPECIESNAME(1) = "A";
  MODELINFO::MODEL.SPECIESNAME(2) = "A2";
  MODELINFO::MODEL.SPECIESNAME(3) = "B";
  // Indexed by reaction, then species. Negative numbers go to the left of the equals sign and
  // positive ones to the right, and a factor of 1 is not written: -2 and 1 give "2A = A2".
  MODELINFO::MODEL.STOICH(1, 1) = -2;
  MODELINFO::MODEL.STOICH(1, 2) = 1;
  EXPECT_EQ(brunvel::StoichiometryText(1), "2A = A2");
  MODELINFO::MODEL.STOICH(2, 1) = -1;
  MODELINFO::MODEL.STOICH(2, 3) = -1;
  // Each side lists its species in index order, so A (1) and B (3) stand on the left around the
  // gap left by A2.
  MODELINFO::MODEL.STOICH(2, 2) = 3;
  EXPECT_EQ(brunvel::StoichiometryText(2), "A + B = 3A2");
  // With nothing consumed, the left side stays empty but the equals sign remains.
  MODELINFO::MODEL.STOICH(3, 3) = 1;
  EXPECT_EQ(brunvel::StoichiometryText(3), " = B");
  // This value is a marker and not a count: it replaces the whole equation by a fixed text.
  MODELINFO::MODEL.STOICH(3, 3) = -127;
  EXPECT_EQ(brunvel::StoichiometryText(3), "Infinite self-association");
}

TEST_F(ModelReport, SpeciesTableRows) {
  COMMON_SPECIES::NSPECIES = 3;
  KINETICS::NRXNS = 2;
  MODELINFO::MODEL.SPECIESNAME(1) = "A";
  MODELINFO::MODEL.SPECIESNAME(2) = "A2";
  MODELINFO::MODEL.SPECIESNAME(3) = "A4";
  MODELINFO::MODEL.RXNNAME(1) = "Dimerisation";
  // Too long for its column, so the rest of the reaction's entry moves to a line of its own.
  // "Dimerisation" with 12 characters keeps everything on one line.
  MODELINFO::MODEL.RXNNAME(2) = "Tetramerisation of dimer";  // 24 characters
  MODELINFO::MODEL.STOICH(1, 1) = -2;
  MODELINFO::MODEL.STOICH(1, 2) = 1;
  MODELINFO::MODEL.STOICH(2, 2) = -2;
  MODELINFO::MODEL.STOICH(2, 3) = 1;
  // Record type 11 with id 2 makes reaction 2 kinetic. Reaction 1 has no such record and is listed
  // as equilibrium.
  Table({{4, 1}, {11, 2}});  // kr of reaction 2, even if it were derived
  const std::vector<std::string> expected = {
      "1  A\\T1  Dimerisation\\T2A = A2\\Tequilibrium\\TNewton-Raphson",
      "2  A2\\T2  Tetramerisation of dimer",
      "\\T\\T2A2 = A4\\Tkinetic\\TNewton-Raphson",
      "3  A4",
  };
  EXPECT_EQ(brunvel::SpeciesTableLines("Newton-Raphson"), expected);
}

TEST_F(ModelReport, MethodListsAndSummaries) {
  KINETICS::NRXNS = 1;
  Table({{4, 1}});
  // The same method for the initial and the run stage must be listed once, not twice.
  KINETICS::AKIN.INITIALEQUILKINMETH(1) = 3;
  KINETICS::AKIN.RUNEQUILKINMETH(1) = 3;
  std::vector<int32_t> methods = brunvel::ReactionMethodList();
  EXPECT_EQ(methods, std::vector<int32_t>{3});
  EXPECT_EQ(brunvel::MethodSummaryText(methods), "Newton-Raphson is being used to solve the chemical equilibria");

  // Now the stages differ, and the list gives the initial method first and the run method second.
  KINETICS::AKIN.RUNEQUILKINMETH(1) = 2;
  // A record of type 11 turns the closing words from "chemical equilibria" to "chemical kinetics".
  Table({{11, 1}});
  methods = brunvel::ReactionMethodList();
  EXPECT_EQ(brunvel::SolvedByText(methods), "Newton-Raphson, kinetic int (Bul-St)");
  EXPECT_EQ(brunvel::MethodSummaryText(methods),
            "Newton-Raphson, kinetic int (Bul-St) are being used to solve the chemical kinetics");

  // The closed-form slot of the first group picks the second entries;
  // developer option 15 makes the last method DOP853.
  KINETICS::GROUPMETHSLOT(1) = 2;
  KINETICS::AKIN.INITIALEQUILKINMETH(2) = 1;
  KINETICS::AKIN.RUNEQUILKINMETH(2) = 1;
  FITINFO::DEVELOPEROPTIONS(15) = 1;
  methods = brunvel::ReactionMethodList();
  EXPECT_EQ(methods, std::vector<int32_t>{5});
  // ReactionMethodList is more than a query: under option 15 it also writes the replaced method
  // back to the run record, changing 1 to 5.
  EXPECT_EQ(KINETICS::AKIN.RUNEQUILKINMETH(2), 5);
  EXPECT_EQ(brunvel::MethodSummaryText({1}), "Analytic solution is being used to solve the chemical kinetics");

  // This option overrides the list that is passed in: neither method's name appears in the text.
  FITINFO::DEVELOPEROPTIONS(25) = 1;
  EXPECT_EQ(brunvel::MethodSummaryText({1, 2}),
            "Developer option 25 uses direct integration are  to solve the chemical kinetics");

  FITINFO::EQUILIBRIUMFIT = 1;
  // An equilibrium fit takes its method from this array instead of the initial and run entries.
  // Option 15 is still on here, yet the 4 is kept.
  KINETICS::AKIN.EQUILIBFITEQUILKINMETH(2) = 4;
  EXPECT_EQ(brunvel::ReactionMethodList(), std::vector<int32_t>{4});
  EXPECT_EQ(brunvel::MethodSummaryText({4}),
            "Successive approximation is used to solve sedimentation and chemical equilibria ");
  // Having no reactions comes before all else, even in an equilibrium fit with a method given.
  KINETICS::NRXNS = 0;
  EXPECT_EQ(brunvel::MethodSummaryText({4}), "No chemical reactions or equilibria to solve");
}

TEST_F(ModelReport, MolecularParameterChecks) {
  // One model per case: the kind of fit, its parameter records and the refusal expected. The rules
  // differ by kind: velocity needs exactly three of the listed parameters, so both 4 and 0 are
  // refused, while the kinetic calculator asks for M alone. Type 4 by itself passes there, and
  // three records without it do not.
  struct Case {
    int32_t equilibrium;
    int32_t kinetic;
    std::vector<std::pair<int32_t, int32_t>> records;
    std::string text;  // empty: accepted
    std::string caption;
  };
  const std::string velocity = "Unable to process sedimentation velocity run";
  const std::string equilibrium = "Unable to process sedimentation equilibrium run";
  const std::vector<Case> cases = {
      {0, 0, {{4, 1}, {30, 1}, {20, 1}}, "", ""},
      {0,
       0,
       {{4, 1}, {30, 1}, {20, 1}, {21, 1}},
       "The model you are using has an invalid set of sedimentation parameters.  You have 4; exactly 3 of (M, s, "
       "either di or vBar, D, f/fo) are required.",
       velocity},
      {0,
       0,
       {},
       "The model you are using has an invalid set of sedimentation parameters.  You have 0; exactly 3 of "
       "(M, s, either di or vBar, D, f/fo) are required.",
       velocity},
      {1, 0, {{4, 1}, {5, 1}, {30, 1}}, "", ""},
      {1,
       0,
       {{4, 1}, {30, 1}},
       "The model you are using has an invalid set of molecular parameters.  You have 2; M and either di or vBar are "
       "required, and s, D and f/fo cannot be used.",
       equilibrium},
      {0, 1, {{4, 1}}, "", ""},
      {0,
       1,
       {{30, 1}, {20, 1}, {5, 1}},
       "The model you are using has an invalid set of molecular parameters.  M is required.",
       "Unable to process Kinetic calculator"},
  };
  for (const Case& c : cases) {
    FITINFO::EQUILIBRIUMFIT = c.equilibrium;
    FITINFO::KINETICCALCULATOR = c.kinetic;
    // Rebuilt for each case, so no record of the case before is counted.
    Table(c.records);
    const std::optional<brunvel::ModelRefusal> refusal = brunvel::MolecularParameterCheck();
    // No refusal is compared as an empty text, which is how the accepted cases are written.
    EXPECT_EQ(refusal ? refusal->text : "", c.text);
    EXPECT_EQ(refusal ? refusal->caption : "", c.caption);
  }
}

TEST_F(ModelReport, RefusedModelIsShownAndEndsTheFitWithAnError) {
  struct Case {
    int32_t equilibrium;
    int32_t kinetic;
    const char* caption;
  };
  for (const Case& c : {Case{0, 0, "Unable to process sedimentation velocity run"},
                        Case{1, 0, "Unable to process sedimentation equilibrium run"},
                        Case{0, 1, "Unable to process Kinetic calculator"}}) {
    // Made anew on each pass, so the count of one message below belongs to this kind of fit alone.
    brunvel::testing::ScriptedAnswerer answerer;
    brunvel::testing::ScopedCorePrompt prompt(answerer);
    FITINFO::EQUILIBRIUMFIT = c.equilibrium;
    FITINFO::KINETICCALCULATOR = c.kinetic;
    COMMON_UNCLASSIFIED::STOPWANTED = 0;
    // These two records are unsuitable for all three kinds of fit, so the passes differ in the
    // caption and not in whether the model is refused.
    Table({{30, 1}, {20, 1}});
    int32_t status = 0;
    brunvel::REPORTMODEL(1, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 1);
    ASSERT_EQ(answerer.messages().size(), 1u);
    EXPECT_EQ(answerer.messages()[0].caption, c.caption);
    EXPECT_EQ(answerer.messages()[0].icon, brunvel::PromptIcon::Error);
    // The box must show the same text the check returns, so the wording is kept in one place.
    EXPECT_EQ(answerer.messages()[0].text, brunvel::MolecularParameterCheck()->text);
  }
  // Read after the loop, so this is the code left by the last pass. All passes used the same two
  // records.
  EXPECT_EQ(FITINFO::MOLPARSETCODE, 2 + 8);
}

TEST_F(ModelReport, LaterFitWithoutPositiveLogStartEndsWithAnError) {
  brunvel::testing::ScriptedAnswerer answerer;
  brunvel::testing::ScopedCorePrompt prompt(answerer);
  Table({{4, 1}});
  // Table leaves no fitted parameters. This makes record 1 a fitted one, so that its start value
  // is looked at.
  COMMON_PARAMETERS::NPARAMS = 1;
  PARAMTABLE(1).USELOG = 1;
  // Zero is the boundary case: it has no logarithm, so a log-fitted parameter cannot start from
  // it.
  PARAMTABLE(1).BESTVALUE0 = 0.0;
  PARAMTABLE(1).BRIEFNAME = "M";
  MODELINFO::MODEL.SPECIESNAME(1) = "Mono";
  int32_t status = 0;
  // The first argument is 0 here and 1 in the test above. One record would also break the
  // three-parameter rule for velocity runs, yet the single box shown is the one naming the start
  // value.
  brunvel::REPORTMODEL(0, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 1);
  ASSERT_EQ(answerer.messages().size(), 1u);
  // The parameter is named by its brief name with the species name in brackets, the species being
  // found through the record's id of 1.
  EXPECT_NE(answerer.messages()[0].text.find("M(Mono)"), std::string::npos);
}

}  // namespace
