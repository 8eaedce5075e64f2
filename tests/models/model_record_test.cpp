// The model record: defaults, equality, status words, reaction grouping with
// the analytic-solution codes, and the record's small texts.
#include "models/model_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace brunvel {
namespace {

// A record with the given reactions over the given number of species.
ModelRecord Reactions(int species, const std::vector<std::vector<int>>& rows) {
  // The record does not go through SetDefaults, so it carries just the counts, coefficients and
  // self-associations entered here.
  ModelRecord record;
  record.speciesCount = species;
  record.reactionCount = static_cast<int>(rows.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    // The coefficients are stored in 8 bits, where -128 is the lowest value that fits.
    for (size_t s = 0; s < rows[r].size(); ++s) record.stoichiometry[r][s] = static_cast<int8_t>(rows[r][s]);
    // Only rows of a single species are entered as self-associations. For wider rows the caller
    // has to set the self-association fields, as SelfAssociationSchemes does.
    if (rows[r].size() == 1 && rows[r][0] < kSelfAssociationMark) {
      record.selfAssociationReaction[record.selfAssociationCount] = static_cast<int>(r);
      // The count goes up only after both arrays have been filled at the old index, so the entries
      // stay paired.
      record.selfAssociationSpecies[record.selfAssociationCount++] = 0;
    }
  }
  return record;
}

TEST(ModelRecord, DefaultsGiveTheBlankModel) {
  ModelRecord record;
  record.SetDefaults();
  EXPECT_EQ(record.reactionCount, 95);
  EXPECT_EQ(record.speciesCount, 96);
  EXPECT_EQ(record.componentCount, 1);
  EXPECT_EQ(record.componentSpecies[0], 0);
  EXPECT_EQ(record.speciesNames[0], "A");
  EXPECT_EQ(record.speciesNames[26], "AA");
  EXPECT_EQ(record.speciesNames[52], "AAA");
  // Names go through the alphabet and gain a letter on each round: 95 = 3 * 26 + 17, so the letter
  // with index 17, R, is written 3 + 1 = 4 times.
  EXPECT_EQ(record.speciesNames[95], "RRRR");
  EXPECT_EQ(record.reactionNames[94], "Reaction 95");
  for (int kind = 0; kind < 3; ++kind) {
    EXPECT_EQ(record.kineticValues[kind][0][40], 0.0);
    EXPECT_EQ(record.kineticValues[kind][1][40], 1e20);
  }
  EXPECT_EQ(record.velocityParams.names[7], "Parameter 8");
  EXPECT_EQ(record.velocityParams.rangeHigh[3][95], 1e20);
  EXPECT_EQ(record.copyFrom[2][94], -1);
  // A denominator of 1 shows that untouched fractions start as valid numbers.
  EXPECT_EQ(record.equilibriumInfo.get().J(96, 12).Q(96).DENOMINATOR, 1);
}

TEST(ModelRecord, EqualityIgnoresStorageStampsButNotComments) {
  ModelRecord a;
  a.SetDefaults();
  a.comments = "Monomer-dimer";
  ModelRecord b = a;
  b.status = 3;
  b.modelNumber = 17;
  b.storedDate = {3, 14, 2023, 9, 5, 0};
  EXPECT_TRUE(a.IsEqual(b));
  // The texts differ only in the case of one letter. That is enough for IsEqual, while IsEqualBody
  // leaves comments out.
  b.comments = "monomer-dimer";
  EXPECT_FALSE(a.IsEqual(b));
  EXPECT_TRUE(a.IsEqualBody(b));
  // The codes 12 and 40 name different species to copy, yet the comparison takes them as equal.
  // Code 1, a sum, does differ from 40.
  b.velocityParams.calcType[1][2] = 12;
  a.velocityParams.calcType[1][2] = 40;
  EXPECT_TRUE(a.IsEqualBody(b));
  b.velocityParams.calcType[1][2] = 1;
  EXPECT_FALSE(a.IsEqualBody(b));
}

TEST(ModelRecord, ANotANumberNeverCompares) {
  ModelRecord a;
  a.SetDefaults();
  // By the floating-point rules NaN is unequal even to itself, so a record holding one differs
  // from its own copy. Equality therefore cannot prove such a record unchanged.
  a.kineticValues[1][0][3] = std::nan("");
  const ModelRecord copy = a;
  EXPECT_FALSE(a.IsEqualBody(copy));
}

TEST(ModelRecord, CopiesShareTheEquilibriumBlockUntilOneChanges) {
  ModelRecord a;
  a.equilibriumInfo.edit().CON(1, 1) = FRACTION{2, 3};
  ModelRecord b = a;
  // Equal addresses show that the copy shares one block. A write must go through edit(), which
  // gives b a block of its own first, so that a keeps 2/3 when b becomes 5/7.
  EXPECT_EQ(&a.equilibriumInfo.get(), &b.equilibriumInfo.get());
  b.equilibriumInfo.edit().CON(1, 1) = FRACTION{5, 7};
  EXPECT_EQ(a.equilibriumInfo.get().CON(1, 1).NUMERATOR, 2);
  EXPECT_EQ(b.equilibriumInfo.get().CON(1, 1).NUMERATOR, 5);
  ModelRecord c;
  c.Assign(b);
  EXPECT_EQ(c.equilibriumInfo.get().CON(1, 1).DENOMINATOR, 7);
}

// Unlike a plain copy, Assign takes names only up to the source's counts. With one reaction and
// three species, reaction name 0 is replaced, but reaction name 1 and species name 5 stay as the
// target had them.
TEST(ModelRecord, AssignKeepsEntriesBeyondTheSourceCounts) {
  ModelRecord target;
  target.SetDefaults();
  ModelRecord source;
  source.name = "A+B";
  source.reactionCount = 1;
  source.speciesCount = 3;
  source.reactionNames[0] = "bind";
  source.velocityParams.equationBlock = EquationBlockBuild({"x=1"});
  target.Assign(source);
  EXPECT_EQ(target.name, "A+B");
  EXPECT_EQ(target.reactionNames[0], "bind");
  EXPECT_EQ(target.reactionNames[1], "Reaction 2");
  EXPECT_EQ(target.speciesNames[5], "F");
  EXPECT_EQ(EquationBlockLines(target.velocityParams.equationBlock), std::vector<std::string>{"x=1"});
}

// Every field a model carries comes over, those outside the comparison too.
TEST(ModelRecord, AssignCopiesEveryField) {
  ModelRecord source;
  source.SetDefaults();
  source.name = "Dimer";
  source.alternateNames = {"2A = B", "A2"};
  source.comments = "from a package";
  source.packageName = "dimer";
  source.status = kModelNameChg;
  source.modelNumber = 12;
  source.linkValues = {1, 2, 3};
  source.storedDate = {5, 6, 2024, 13, 7, 9};
  source.reactionCount = 1, source.speciesCount = 2, source.componentCount = 1;
  source.componentSpecies[0] = 0;
  source.loadConcentrations[0] = {0.1, 9.0, 3, 1, 1};
  source.stoichiometry[0][0] = -2, source.stoichiometry[0][1] = 1;
  source.copyFrom[1][0] = 0;
  source.fitFlags[2][0] = 1;
  source.kineticValues[0][1][0] = 1e9;
  source.isKinetic = 1, source.intermediateCount = 1, source.intermediateSpecies[0] = 1;
  source.constraintCount = 1, source.constraintTexts[0] = "kf(0)/kr(0)";
  source.allowMeniscusFit = 1, source.allowBaseFit = 1;
  source.selfAssociationCount = 1, source.selfAssociationReaction[0] = 0, source.selfAssociationSpecies[0] = 0;
  source.velocityParams.scales[2] = 1e-13;
  source.equilibriumInfo.edit().CON(1, 1) = FRACTION{3, 4};
  // The groups are worked out from the reactions and self-association fields, so this call comes
  // after those are set.
  source.ReactionGroupsBuild();

  ModelRecord target;
  // Starting from the defaults, the target differs from the source in the fields checked below, so
  // a field that Assign skipped would show.
  target.SetDefaults();
  target.Assign(source);
  EXPECT_TRUE(target.IsEqual(source));
  EXPECT_EQ(target.packageName, "dimer");
  // IsEqual does not look at the status, number or date, so they need checks of their own.
  EXPECT_EQ(target.status, kModelNameChg);
  EXPECT_EQ(target.modelNumber, 12);
  EXPECT_EQ(target.linkValues, source.linkValues);
  EXPECT_EQ(target.storedDate, source.storedDate);
  EXPECT_EQ(target.loadConcentrations[0].rangeHigh, 9.0);
  EXPECT_EQ(target.loadConcentrations[0].units, 1);
  EXPECT_EQ(target.equilibriumInfo.get().CON(1, 1).DENOMINATOR, 4);
}

TEST(ModelRecord, StatusWordsRoundTrip) {
  for (int code = 1; code <= 6; ++code) EXPECT_EQ(ModelRecord::StatusParse(ModelRecord::StatusText(code)), code);
  EXPECT_EQ(ModelRecord::StatusText(9), "???");
  // Only the full word is accepted: Edit is not taken for Edited. The result 0 lies outside the
  // valid codes 1 to 6.
  EXPECT_EQ(ModelRecord::StatusParse("Edit"), 0);
}

TEST(ModelRecord, AnalyticSolutionsOfSingleReactions) {
  struct Case {
    int species;
    std::vector<std::vector<int>> rows;
    int code;
  };
  // Each row gives one coefficient per species, negative for those used up and positive for those
  // made. Single reactions such as A + B + C = D, which fit no analytic form, get code 0.
  const Case cases[] = {
      {3, {{-1, -1, 1}}, 5},      // A + B = C
      {2, {{-1, 1}}, 1},          // A = B
      {2, {{-2, 1}}, 3},          // 2A = B
      {4, {{-1, -1, -1, 1}}, 0},  // A + B + C = D
      {1, {{-128}}, 8},           // isodesmic
      {1, {{-127}}, 10},          // isoenthalpic
  };
  for (const Case& c : cases) {
    ModelRecord record = Reactions(c.species, c.rows);
    record.ReactionGroupsBuild();
    EXPECT_EQ(record.groupCount, 1);
    EXPECT_EQ(record.analyticSolution[0], c.code) << c.rows[0].size();
  }
}

// Reactions 0 and 2 share A and B and so join group 0, although reaction 1, with C and D, stands
// between them. Species E takes part in no reaction and gets -1.
TEST(ModelRecord, ReactionsWithoutSharedSpeciesFormSeparateGroups) {
  ModelRecord record = Reactions(5, {{-1, 1, 0, 0, 0}, {0, 0, -1, 1, 0}, {-2, 1, 0, 0, 0}});
  record.ReactionGroupsBuild();
  EXPECT_EQ(record.groupCount, 2);
  EXPECT_EQ(record.reactionGroup[0], 0);
  EXPECT_EQ(record.reactionGroup[1], 1);
  EXPECT_EQ(record.reactionGroup[2], 0);
  EXPECT_EQ(record.speciesGroup[4], -1);
  EXPECT_EQ(record.analyticSolution[0], 0);  // two reactions in the group
  EXPECT_EQ(record.analyticSolution[1], 1);
}

TEST(ModelRecord, SelfAssociationSchemes) {
  // One SA reaction: A + B = C, B + C = D, then B self-associating.
  ModelRecord one = Reactions(4, {{-1, -1, 1, 0}, {0, -1, -1, 1}, {0, -128, 0, 0}});
  // The self-associating row spans four species, so Reactions did not enter it: it is reaction 2,
  // on species 1.
  one.selfAssociationCount = 1;
  one.selfAssociationReaction[0] = 2;
  one.selfAssociationSpecies[0] = 1;
  one.ReactionGroupsBuild();
  EXPECT_EQ(one.analyticSolution[0], 14);
  // Two SA reactions: A self-associating, A + B = C, B self-associating.
  ModelRecord two = Reactions(3, {{-128, 0, 0}, {-1, -1, 1}, {0, -128, 0}});
  two.selfAssociationCount = 2;
  two.ReactionGroupsBuild();
  // With two self-associations the code is read from entry 2, while the scheme with one gives it
  // in entry 0.
  EXPECT_EQ(two.analyticSolution[2], 12);
  // Now A has the mark -128 and B has -127, and the mixed pair gives 999 instead of 12. The groups
  // must be built again after such a change, and the new result has to replace the old one.
  two.stoichiometry[2][1] = -127;
  two.ReactionGroupsBuild();
  EXPECT_EQ(two.analyticSolution[2], 999);
}

TEST(ModelRecordTexts, SelfAssociationNamesAreBracketedWhenLong) {
  EXPECT_EQ(SelfAssociationText("P"), "P + P = P2 / P2 + P = P3 / ...");
  // The brackets keep the name apart from the number that follows it. A one-letter name needs
  // none.
  EXPECT_EQ(SelfAssociationText("Mon"), "Mon + Mon = (Mon)2 / (Mon)2 + Mon = (Mon)3 / ...");
}

TEST(ModelRecordTexts, ConstraintTextsRoundTrip) {
  // An exponent of 2 puts kf(0) twice above and kr(0) twice below the line, -1 puts kr(2) above
  // and kf(2) below, and 0 leaves reaction 1 out.
  const int32_t exponents[] = {2, 0, -1};
  const std::string text = ConstraintTextBuild(3, exponents);
  EXPECT_EQ(text, "(kf(0)*kf(0)*kr(2))/(kr(0)*kr(0)*kf(2))");
  // The 9s show that the parser writes every entry, including the 0 for reaction 1, which the text
  // never mentions.
  int32_t back[3] = {9, 9, 9};
  ASSERT_TRUE(ConstraintTextParse(text, 3, back));
  EXPECT_EQ(std::vector<int32_t>(back, back + 3), std::vector<int32_t>({2, 0, -1}));
  const int32_t pair[] = {1, -1};
  EXPECT_EQ(ConstraintTextBuild(2, pair), "(kf(0)*kr(1))/(kr(0)*kf(1))");
}

TEST(ModelRecordTexts, ConstraintTextsWithBadReactionsAreRefused) {
  int32_t exponents[3];
  EXPECT_FALSE(ConstraintTextParse("(kf(200))/(kr(200))", 3, exponents));
  EXPECT_FALSE(ConstraintTextParse("(kf(x))/(kr(0))", 3, exponents));
  // Twenty digits do not even fit in 64 bits, so the parser must refuse the number and not let it
  // wrap round to a valid index.
  EXPECT_FALSE(ConstraintTextParse("(kf(99999999999999999999))/(kr(0))", 3, exponents));
  EXPECT_FALSE(ConstraintTextParse("(k", 3, exponents));
}

TEST(ModelRecordTexts, LooseComparison) {
  // The options are a global that other comparisons also use, so the old value is put back at the
  // end. The checks are EXPECTs, which let the test run on to that line after a failure.
  const int saved = LooseCompareOptions;
  LooseCompareOptions = 0;
  EXPECT_FALSE(StringCompareLoose("A + B", "A+B"));
  LooseCompareOptions = kLooseNoBlanksNearPunct;
  // This option drops the blanks around the plus sign but leaves case significant, as the next
  // check shows.
  EXPECT_TRUE(StringCompareLoose("A + B", "A+B"));
  EXPECT_FALSE(StringCompareLoose("a+b", "A+B"));
  LooseCompareOptions = kLooseIgnoreCase | kLooseSingleBlanks;
  // Both options are needed here: the tab and blank together count as one blank, and the letters
  // differ in case.
  EXPECT_TRUE(StringCompareLoose("mono\t dimer", "MONO DIMER"));
  LooseCompareOptions = saved;
}

}  // namespace
}  // namespace brunvel
