// The page rules of the model editor: stoichiometry entries and reaction
// texts, self-associations, species roles, counts, field readers, dependent
// reactions and the "Reset components" chain.
#include <gtest/gtest.h>

#include "screens/models/model_editor_rules.h"
#include "tests/screens/models/model_editor_test_support.h"

namespace brunvel::testing {
namespace {

// Works on a bare record with four species, A to D, so the rules run without an editor or a model
// file. Four leaves room for reactions with species on both sides; tests that need another count
// set it themselves.
class ModelEditorRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EditorBlankModel(model_);
    model_.speciesCount = 4;
  }
  // Enters the numbers one species at a time from species 0, as a user would. The returned list is
  // that of the last entry alone, and species beyond the given numbers keep what they had.
  std::vector<int> Set(int reaction, std::initializer_list<int> numbers) {
    std::vector<int> zeroed;
    int s = 0;
    for (int v : numbers) {
      zeroed = StoichiometrySet(model_, reaction, s++, v);
    }
    return zeroed;
  }

  // Must stay declared before prompt_, which keeps a reference to it: members are destroyed in
  // reverse order, so the prompts are put back while the answerer still lives.
  ScriptedAnswerer answerer_;
  EditorPrompts prompt_{answerer_};
  ModelRecord model_;
};

TEST_F(ModelEditorRulesTest, ABlankModelHasOneSpeciesAndTheStandardTables) {
  ModelRecord blank;
  EditorBlankModel(blank);
  EXPECT_EQ(blank.speciesCount, 1);
  EXPECT_EQ(blank.reactionCount, 0);
  EXPECT_EQ(blank.componentCount, 1);
  EXPECT_EQ(blank.velocityParams.paramCount, 4);
  EXPECT_EQ(blank.equilibriumParams.paramCount, 3);
  // Index 94 is the last of the 95 reactions, which shows that the tables are filled to their end.
  EXPECT_EQ(blank.kineticValues[1][1][94], 1e15);
  EXPECT_EQ(blank.copyFrom[2][0], -1);
  EXPECT_EQ(blank.intermediateSpecies[11], -1);
  EXPECT_EQ(blank.reactionNames[94], "Reaction 95");
}

TEST_F(ModelEditorRulesTest, ReactionTextsFollowTheNumbers) {
  struct Case {
    std::initializer_list<int> numbers;
    const char* text;
  };
  // Negative numbers go to the left side and positive ones to the right, a 1 is not written and a
  // 0 drops the species. So 1, -3, 0, 2 gives "3B = A + 2D", with C missing.
  const Case cases[] = {
      {{-1, -1, 1, 0}, "A + B = C"},  {{-2, 1, 0, 0}, "2A = B"}, {{-1, 2, 0, 0}, "A = 2B"}, {{0, 0, 0, 0}, ""},
      {{1, -3, 0, 2}, "3B = A + 2D"},
  };
  for (const Case& c : cases) {
    Set(0, c.numbers);
    EXPECT_EQ(model_.reactionNames[0], c.text);
  }
  // Renamed species give the texts anew.
  Set(0, {-1, -1, 1, 0});
  // The name is written straight into the record, so the text has to be rebuilt by a call of its
  // own.
  model_.speciesNames[0] = "Mon";
  ReactionTextBuild(model_, 0);
  EXPECT_EQ(model_.reactionNames[0], "Mon + B = C");
}

TEST_F(ModelEditorRulesTest, SaMarksASelfAssociationAndClearsTheRestOfItsReaction) {
  // Gives species 1 and 2 numbers that the mark has to clear. Species 3 is 0 already and therefore
  // does not appear in the list of zeroed species below.
  Set(0, {0, -1, 2, 0});
  // Starts as true, so the check below proves that the reader resets it. The leading blank and the
  // small letters of the entry must not matter either.
  bool clamped = true;
  const int mark = StoichiometryEntryRead(" sa", clamped);
  EXPECT_EQ(mark, kIsodesmicMark);
  EXPECT_FALSE(clamped);
  const std::vector<int> zeroed = StoichiometrySet(model_, 0, 0, mark);
  EXPECT_EQ(zeroed, (std::vector<int>{1, 2}));
  EXPECT_EQ(model_.stoichiometry[0][1], 0);
  EXPECT_EQ(model_.reactionNames[0], "A + A = A2 / A2 + A = A3 / ...");
  EXPECT_EQ(SelfAssociationSpecies(model_, 0), 0);

  // True swaps the isodesmic mark for the isoenthalpic one in place; the reaction text has the
  // same form for both.
  SelfAssociationKindSet(model_, 0, true);
  EXPECT_EQ(model_.stoichiometry[0][0], kIsoenthalpicMark);
  model_.speciesNames[0] = "P";
  ReactionTextBuild(model_, 0);
  EXPECT_EQ(model_.reactionNames[0], "P + P = P2 / P2 + P = P3 / ...");
  // A reaction without a mark keeps its numbers.
  Set(1, {-1, 1, 0, 0});
  SelfAssociationKindSet(model_, 1, true);
  EXPECT_EQ(model_.stoichiometry[1][0], -1);
}

TEST_F(ModelEditorRulesTest, EntriesBeyondNinetyNineAreClampedWithTheMessage) {
  struct Case {
    const char* text;
    int value;
    bool clamped;
  };
  // The limit itself passes unclamped. Reading stops at the first character that is no part of a
  // number, so "-3y" gives -3, and "x" gives 0 without a message.
  const Case cases[] = {{"150", 99, true}, {"-150", -99, true}, {"99", 99, false}, {"x", 0, false}, {"-3y", -3, false}};
  for (const Case& c : cases) {
    bool clamped = false;
    EXPECT_EQ(StoichiometryEntryRead(c.text, clamped), c.value) << c.text;
    EXPECT_EQ(clamped, c.clamped) << c.text;
  }
  // One message each for 150 and -150; the other three entries stay silent.
  EXPECT_EQ(answerer_.messages().size(), 2u);
  EXPECT_EQ(answerer_.messages()[0].text,
            "Stoichiometric numbers cannot exceed ±99; use \"SA\" for infinite self-association");
}

TEST_F(ModelEditorRulesTest, ComponentsAndIntermediatesKeepAscendingOrderAndTheirLoadSettings) {
  model_.speciesCount = 20;
  model_.componentCount = 0;
  // The load settings are derived from the species number, so a setting that ends up beside the
  // wrong species shows at once.
  for (int species : {3, 4, 5}) SpeciesRoleSet(model_, species, SpeciesRole::Component, species, species * 10.0);
  // Species 2 belongs in front of 3, 4 and 5, so the three entries and their load settings have to
  // move up one place together.
  SpeciesRoleSet(model_, 2, SpeciesRole::Component, 0.5, 7.0);
  ASSERT_EQ(model_.componentCount, 4);
  const int expected[] = {2, 3, 4, 5};
  const double lows[] = {0.5, 3, 4, 5};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(model_.componentSpecies[k], expected[k]);
    EXPECT_EQ(model_.loadConcentrations[k].rangeLow, lows[k]);
  }
  // The value 1 makes ComponentsRecompute prefer the listed species, as a later test shows.
  EXPECT_EQ(model_.componentsChosen, 1);

  // A species has one role at a time: becoming an intermediate takes 3 out of the components. The
  // entries behind it close the gap, 4 moving to place 1, and the freed last place goes back to
  // -1.
  SpeciesRoleSet(model_, 3, SpeciesRole::Intermediate, 0, 0);
  EXPECT_EQ(model_.componentCount, 3);
  EXPECT_EQ(model_.componentSpecies[1], 4);
  EXPECT_EQ(model_.loadConcentrations[1].rangeLow, 4);
  EXPECT_EQ(model_.componentSpecies[3], -1);
  EXPECT_EQ(SpeciesRoleOf(model_, 3), SpeciesRole::Intermediate);
  SpeciesRoleSet(model_, 3, SpeciesRole::Neither, 0, 0);
  EXPECT_EQ(model_.intermediateCount, 0);
  EXPECT_EQ(SpeciesRoleOf(model_, 3), SpeciesRole::Neither);

  // Twelve at most: a thirteenth keeps the twelve lowest species.
  for (int species = 6; species < 16; ++species) SpeciesRoleSet(model_, species, SpeciesRole::Component, 1, 2);
  // 2, 4, 5 and 6..14 make twelve; 15 found the list full.
  EXPECT_EQ(model_.componentCount, 12);
  EXPECT_EQ(model_.componentSpecies[11], 14);
  // A lower species still gets into a full list: 1 goes in front and the highest, 14, falls off
  // the end, which leaves 13 last.
  SpeciesRoleSet(model_, 1, SpeciesRole::Component, 1, 2);
  EXPECT_EQ(model_.componentCount, 12);
  EXPECT_EQ(model_.componentSpecies[0], 1);
  EXPECT_EQ(model_.componentSpecies[11], 13);
  // 19 lies above all twelve listed species, so the full list stays as it is.
  SpeciesRoleSet(model_, 19, SpeciesRole::Component, 1, 2);
  EXPECT_EQ(model_.componentSpecies[11], 13);
}

TEST_F(ModelEditorRulesTest, CalculatedParametersNeedTwoSpeciesAndNoSelfAssociation) {
  const ModelParamTable& velocity = model_.velocityParams;  // M, s, d, e
  // The third argument is the parameter's row, counted from 0. Sum and average are offered for the
  // molar mass in row 0 but not for s in row 1, and row 4 lies past the four rows in use.
  ParamRowEnabling s = ParamRowEnablingOf(model_, velocity, 1, 0);
  EXPECT_TRUE(s.row && s.copy);
  EXPECT_FALSE(s.sumAndAverage);
  EXPECT_FALSE(s.omittedValue);  // the standard table requires every parameter
  EXPECT_TRUE(ParamRowEnablingOf(model_, velocity, 0, 0).sumAndAverage);
  EXPECT_FALSE(ParamRowEnablingOf(model_, velocity, 4, 0).row);
  model_.selfAssociationCount = 1;
  EXPECT_FALSE(ParamRowEnablingOf(model_, velocity, 0, 0).copy);
  model_.selfAssociationCount = 0;
  model_.speciesCount = 1;
  EXPECT_FALSE(ParamRowEnablingOf(model_, velocity, 0, 0).sumAndAverage);
  // With the parameter no longer required, a value for the case that it is omitted can be entered.
  model_.velocityParams.rq[0][0] = 0;
  EXPECT_TRUE(ParamRowEnablingOf(model_, velocity, 0, 0).omittedValue);
}

TEST_F(ModelEditorRulesTest, CountsAndFieldsAreReadAsTheEditorDoes) {
  EXPECT_EQ(ReactionCountLimit(120), 95);
  EXPECT_EQ(answerer_.messages().back().text, "A maximum of 95 reactions is available");
  EXPECT_EQ(SpeciesCountLimit(97), 96);
  EXPECT_EQ(answerer_.messages().back().text, "A maximum of 96 species can be modeled");
  // The limit itself is allowed and adds no message, so the count below stays at two.
  EXPECT_EQ(SpeciesCountLimit(96), 96);
  EXPECT_EQ(answerer_.messages().size(), 2u);

  EXPECT_EQ(EditDoubleGet(""), 0.0);
  EXPECT_EQ(EditDoubleGet("2.5e3"), 2500.0);
  // The text counts reactions from 1 and the result from 0, so "3" means index 2, the very
  // reaction being edited. The result -1 stands for no reaction to copy from.
  EXPECT_EQ(EditCopyFromGet("3", 2, 12), -1);  // its own reaction
  // The comma is skipped as a digit separator: "1,2" reads as 12, index 11. That needs 12
  // reactions, so with 11 the next call gives -1.
  EXPECT_EQ(EditCopyFromGet("1,2", 0, 12), 11);
  EXPECT_EQ(EditCopyFromGet("1,2", 0, 11), -1);
  EXPECT_EQ(EditCopyFromGet("[none]", 0, 11), -1);
  EXPECT_EQ(EditCopyFromGet("0", 0, 11), -1);
}

TEST_F(ModelEditorRulesTest, DependentReactionsAreCountedFromTheRank) {
  model_.speciesCount = 3;
  model_.reactionCount = 3;
  Set(0, {-1, 1, 0});
  Set(1, {0, -1, 1});
  // A = C is the sum of A = B and B = C. The three rows have rank 2, which leaves one dependent
  // reaction.
  Set(2, {-1, 0, 1});
  EXPECT_EQ(DependentReactionCount(model_), 1);
  EXPECT_NE(ComponentsRecompute(model_), 0);
  // Lowering the count is enough to leave out the third row, though its numbers stay in the table.
  // Three species less two independent reactions make one component.
  model_.reactionCount = 2;
  EXPECT_EQ(DependentReactionCount(model_), 0);
  EXPECT_EQ(ComponentsRecompute(model_), 0);
  EXPECT_EQ(model_.componentCount, 1);
}

TEST_F(ModelEditorRulesTest, ChosenComponentsArePreferredWhenTheUserChoseThem) {
  model_.speciesCount = 3;
  model_.reactionCount = 1;
  Set(0, {-1, -1, 1});
  model_.componentsChosen = 0;
  ASSERT_EQ(ComponentsRecompute(model_), 0);
  EXPECT_EQ(model_.componentSpecies[0], 0);
  EXPECT_EQ(model_.componentSpecies[1], 1);
  // C and B are put in descending order on purpose: a valid choice by the user must come back with
  // its species and their order untouched.
  model_.componentSpecies[0] = 2;
  model_.componentSpecies[1] = 1;
  model_.componentsChosen = 1;
  ASSERT_EQ(ComponentsRecompute(model_), 0);
  EXPECT_EQ(model_.componentSpecies[0], 2);
  EXPECT_EQ(model_.componentSpecies[1], 1);
}

TEST_F(ModelEditorRulesTest, ResetComponentsBuildsTheChainOfAFullModel) {
  model_.speciesCount = 96;
  model_.reactionCount = 95;
  EXPECT_EQ(ComponentsReset(model_), 0);
  // Twelve components is the most a model can have, so 96 species need 96 - 12 = 84 reactions.
  // Reaction r, counted from 0, makes species r + 13: the first gives A13 and the last, 83, gives
  // A96.
  EXPECT_EQ(model_.reactionCount, 84);
  EXPECT_EQ(model_.reactionNames[0], "A+A12=A13");
  EXPECT_EQ(model_.reactionNames[83], "A+A95=A96");
  EXPECT_EQ(model_.speciesNames[0], "A1");
  EXPECT_EQ(model_.speciesNames[95], "A96");
  EXPECT_EQ(model_.componentCount, 12);
  EXPECT_TRUE(answerer_.choices().empty());

  // Too many reactions for the species: the box says how many can be independent.
  ModelRecord crowded;
  EditorBlankModel(crowded);
  crowded.speciesCount = 2;
  crowded.reactionCount = 3;
  for (int r = 0; r < 3; ++r) {
    crowded.stoichiometry[r][0] = -1;
    crowded.stoichiometry[r][1] = 1;
  }
  EXPECT_NE(ComponentsReset(crowded), 0);
  ASSERT_EQ(answerer_.choices().size(), 1u);
  EXPECT_EQ(answerer_.choices()[0].caption, "Model editor components");
  EXPECT_EQ(answerer_.choices()[0].texts[1], "With 2 species, you cannot have\nmore than 2 independent reactions.");
}

}  // namespace
}  // namespace brunvel::testing
