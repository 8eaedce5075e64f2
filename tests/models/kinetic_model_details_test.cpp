// Kinetic-model constraints from the Horiuti analysis, checked against
// consistent random constants; the component choice by rank; the fraction helpers.
#include "models/kinetic_model_details.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/data/services/prompt_services.h"
#include "models/model_components.h"
#include "tests/support/scoped_table.h"

namespace brunvel {
namespace {

ModelRecord Kinetic(int species, const std::vector<std::vector<int>>& rows, std::vector<int> intermediates) {
  ModelRecord record;
  record.SetDefaults();
  record.isKinetic = 1;
  record.speciesCount = species;
  record.reactionCount = static_cast<int>(rows.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    record.stoichiometry[r].fill(0);
    for (size_t s = 0; s < rows[r].size(); ++s) record.stoichiometry[r][s] = static_cast<int8_t>(rows[r][s]);
  }
  record.intermediateCount = static_cast<int>(intermediates.size());
  for (size_t i = 0; i < intermediates.size(); ++i) record.intermediateSpecies[i] = intermediates[i];
  return record;
}

// Π K_r^e_r for the exponents of a constraint text.
double ConstraintProduct(const ModelRecord& record, int c, const std::vector<double>& K) {
  std::vector<int32_t> e(static_cast<size_t>(record.reactionCount));
  EXPECT_TRUE(ConstraintTextParse(record.constraintTexts[c], record.reactionCount, e.data()));
  double product = 1.0;
  for (int r = 0; r < record.reactionCount; ++r) product *= std::pow(K[r], e[r]);
  return product;
}

TEST(KineticModelDetails, ACycleThroughAnIntermediateGivesOneConstraint) {
  // A = I, I = B, A = B with I the intermediate: K3 = K1 K2.
  ModelRecord record = Kinetic(3, {{-1, 1, 0}, {0, -1, 1}, {-1, 0, 1}}, {1});
  const KineticModelDetailsText text = KineticModelDetails(record, true, 3);
  ASSERT_TRUE(text.analysed);
  ASSERT_EQ(record.constraintCount, 1);
  ASSERT_EQ(text.constraints.size(), 1u);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> logs(-3.0, 3.0);
  for (int trial = 0; trial < 10; ++trial) {
    const double K1 = std::exp(logs(random));
    const double K2 = std::exp(logs(random));
    EXPECT_NEAR(ConstraintProduct(record, 0, {K1, K2, K1 * K2}), 1.0, 1e-12);
  }
  EXPECT_NE(std::find(text.details.begin(), text.details.end(), "Overall rxn(s):"), text.details.end());
}

TEST(KineticModelDetails, FractionalHoriutiEntriesGiveIntegerExponents) {
  // 2A = I, I = 2B, A = B: the cycle is r1 + r2 = 2 r3, so K1 K2 = K3².
  ModelRecord record = Kinetic(3, {{-2, 1, 0}, {0, -1, 2}, {-1, 0, 1}}, {1});
  KineticModelDetails(record, false, 3);
  ASSERT_EQ(record.constraintCount, 1);
  std::mt19937 random(11);
  std::uniform_real_distribution<double> logs(-3.0, 3.0);
  for (int trial = 0; trial < 10; ++trial) {
    const double K1 = std::exp(logs(random));
    const double K2 = std::exp(logs(random));
    EXPECT_NEAR(ConstraintProduct(record, 0, {K1, K2, std::sqrt(K1 * K2)}), 1.0, 1e-12);
  }
}

TEST(KineticModelDetails, WithoutIntermediatesOrCyclesThereAreNoConstraints) {
  testing::ScopedTable<PromptServices> prompts(promptServices());
  std::vector<std::string> messages;
  promptServices().message = [&](const PromptRequest& request) {
    messages.push_back(request.text);
    return PromptAnswer::Ok;
  };
  ModelRecord none = Kinetic(2, {{-1, 1}}, {});
  none.constraintCount = 2;
  EXPECT_FALSE(KineticModelDetails(none, false, 1).analysed);
  EXPECT_EQ(none.constraintCount, 2);
  EXPECT_EQ(messages.size(), 1u);
  // A = I, I = B: one overall reaction, no cycle.
  ModelRecord chain = Kinetic(3, {{-1, 1, 0}, {0, -1, 1}}, {1});
  const KineticModelDetailsText text = KineticModelDetails(chain, false, 2);
  EXPECT_EQ(chain.constraintCount, 0);
  EXPECT_EQ(text.constraints, std::vector<std::string>{"No constraints"});
}

TEST(ModelComponents, CandidatesThatAddNothingAreSkipped) {
  // A + B = C: components A and B; C adds nothing once A and B are chosen.
  ModelRecord record = Kinetic(3, {{-1, -1, 1}}, {});
  record.isKinetic = 0;
  int32_t rank = 0;
  EXPECT_EQ(ModelComponentsSelect(record, {0, -1, 0, 1, 2}, rank), 0);
  EXPECT_EQ(rank, 3);
  EXPECT_EQ(record.componentCount, 2);
  EXPECT_EQ(record.componentSpecies[0], 0);
  EXPECT_EQ(record.componentSpecies[1], 1);
  // Isodesmic A: one pseudo-species; A alone completes the rank.
  ModelRecord isodesmic = Kinetic(1, {{-128}}, {});
  EXPECT_EQ(ModelComponentsSelect(isodesmic, {0}, rank), 0);
  EXPECT_EQ(isodesmic.selfAssociationCount, 1);
  EXPECT_EQ(isodesmic.componentCount, 1);
  // Too few candidates.
  EXPECT_NE(ModelComponentsSelect(record, {2}, rank), 0);
}

TEST(ModelComponents, FractionHelpers) {
  EXPECT_FALSE(FractionDiffersFromInt({0, 5}, 0));
  EXPECT_FALSE(FractionDiffersFromInt({3, 3}, 1));
  EXPECT_TRUE(FractionDiffersFromInt({1, 2}, 0));
  EXPECT_EQ(FractionFormat({-6, 4}, 6), "  -3/2");
  EXPECT_EQ(FractionFormat({4, 2}, 0), "2");
  EXPECT_EQ(FractionMatrixRank({{1, 2}, {2, 4}, {0, 1}}, 3, 2), 2);
  EXPECT_EQ(FractionMatrixRank({{1, 2}, {2, 4}}, 2, 2), 1);
  EXPECT_EQ(FractionMatrixRank({}, 0, 2), 0);
}

}  // namespace
}  // namespace brunvel
