// The parameter-table and reaction-side checks, case by case, and the
// dependent equations the writer derives from the calculation types.
#include "models/model_checks.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/data/services/prompt_services.h"
#include "models/model_record_io.h"
#include "tests/support/scoped_table.h"

namespace brunvel {
namespace {

// Runs the parameter-table and reaction-side checks on small hand-built records and compares both
// the result code and the text the user would see. The fixture puts its own message hook into the
// prompt services, so messages collect in messages_ and are answered Ok. One test writes a whole
// record to a temporary stream and searches it for the derived equations. prompts_ is declared
// after messages_ and so is destroyed before it, while the vector the hook fills still exists.
class ModelChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    promptServices().message = [this](const PromptRequest& request) {
      messages_.push_back(request.text);
      return PromptAnswer::Ok;
    };
  }
  std::vector<std::string> messages_;
  testing::ScopedTable<PromptServices> prompts_{promptServices()};
};

// Builds 2A = B, with reactants negative and products positive. The name "m" matters because a
// test below compares a complete message that quotes it.
ModelRecord TwoSpecies() {
  ModelRecord record;
  record.name = "m";
  record.speciesCount = 2;
  record.reactionCount = 1;
  record.speciesNames[0] = "A";
  record.speciesNames[1] = "B";
  record.stoichiometry[0][0] = -2;
  record.stoichiometry[0][1] = 1;
  return record;
}

// The sign of the result separates usable tables (1 or 2) from refused ones, and a refusal must
// give exactly one message. With 'V', types {4, 30, 6} count as two of the required three, while
// {4, 30, 20, 21, 6} count as four; both end in -3. A type given twice is -2 and an illegal one
// -1.
TEST_F(ModelChecks, ParameterSets) {
  struct Case {
    char analysis;
    std::vector<int> types;
    int result;
    const char* text;  // part of the message, when one is expected
  };
  const Case cases[] = {
      {'V', {4, 30, 5, 6}, 1, nullptr},
      {'V', {4, 30, 6}, -3, "You have 2; exactly 3 of (M,s,di,D,f/fo) are required."},
      {'V', {4, 20, 21, 6}, -3, "The combination M, D and f/fo cannot be used."},
      {'V', {4, 30, 20, 21, 6}, -3, "You have 4; exactly 3"},
      {'V', {4, 5, 15, 6}, 2, nullptr},
      {'E', {4, 5, 6}, 1, nullptr},
      {'E', {4, 15, 6}, 2, nullptr},
      {'E', {4, 6}, -3, "M and di are required"},
      {'E', {4, 5, 30, 6}, -3, "M and di are required"},
      {'V', {4, 30, 5, 6, 6}, -2, "you have 2 parameters of type \"Mass extinction coeff.\"; only one is allowed"},
      {'V', {4, 30, 5, 99}, -1, "illegal parameter type"},
      {'V', {4, 30, 5}, -3, "must have extinction coefficient"},
  };
  const ModelRecord record = TwoSpecies();
  for (const Case& c : cases) {
    // Messages pile up in the fixture, so they are emptied here; otherwise the count of one below
    // would include those of earlier cases.
    messages_.clear();
    ModelParamTable table;
    table.analysis = c.analysis;
    table.paramCount = static_cast<int>(c.types.size());
    for (size_t p = 0; p < c.types.size(); ++p) table.types[p] = c.types[p];
    EXPECT_EQ(ModelParamTableCheck(record, table, true), c.result) << c.types.size();
    if (c.text == nullptr) {
      EXPECT_TRUE(messages_.empty());
    } else {
      ASSERT_EQ(messages_.size(), 1u);
      EXPECT_NE(messages_[0].find(c.text), std::string::npos) << messages_[0];
    }
  }
}

TEST_F(ModelChecks, StoichiometricCalculationNeedsASpeciesAloneOnOneSide) {
  ModelRecord record = TwoSpecies();
  record.speciesCount = 3;
  record.speciesNames[2] = "C";
  // Zeroes the row taken over from TwoSpecies before A + B = C is entered.
  record.stoichiometry[0] = {};
  record.stoichiometry[0][0] = -1;
  record.stoichiometry[0][1] = -1;
  record.stoichiometry[0][2] = 1;
  ModelParamTable table;
  table.analysis = 'V';
  table.paramCount = 4;
  table.types = {4, 30, 5, 6};
  table.names[0] = "molar mass";
  table.calcType[0][1] = 1;  // B occurs only beside A
  // The last argument governs the message, not the verdict: both calls return -3, but this one
  // must stay silent.
  EXPECT_EQ(ModelParamTableCheck(record, table, false), -3);
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(ModelParamTableCheck(record, table, true), -3);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0],
            "For model \"m\":\n\nIn the sedimentation velocity section of your model,\nyou specified the molecular "
            "parameter molar mass for species B was to\nbe calculated by stoichiometric sum, but there is no "
            "reaction\nwith only species B on one side.");
  table.calcType[0][1] = 0;
  // C stands alone on the right side of the reaction, so the same table passes once the calculated
  // species is C instead of B.
  table.calcType[0][2] = 2;
  EXPECT_EQ(ModelParamTableCheck(record, table, true), 1);
}

// One record goes through five states. A lone -1 fails for want of a product, whereas a lone -128
// passes, so that value must not be treated as an ordinary reactant coefficient. The final list
// also proves that the two passing calls said nothing.
TEST_F(ModelChecks, ReactionSides) {
  ModelRecord record = TwoSpecies();
  EXPECT_TRUE(ModelReactionSidesCheck(record));
  record.stoichiometry[0] = {};
  EXPECT_FALSE(ModelReactionSidesCheck(record));
  record.stoichiometry[0][0] = -1;
  EXPECT_FALSE(ModelReactionSidesCheck(record));
  record.stoichiometry[0][0] = -128;
  EXPECT_TRUE(ModelReactionSidesCheck(record));
  record.stoichiometry[0][0] = 1;
  EXPECT_FALSE(ModelReactionSidesCheck(record));
  EXPECT_EQ(messages_, (std::vector<std::string>{"Reaction 1 has no reactants or products",
                                                 "Reaction 1 has no products", "Reaction 1 has no reactants"}));
}

TEST_F(ModelChecks, DependentEquationsOfSumsAndWeightAverages) {
  // A + B = 2C: the sum of C is halved, the weight average divided by twice the molar masses.
  ModelRecord record = TwoSpecies();
  record.speciesCount = 3;
  record.componentCount = 2;
  record.componentSpecies[0] = 0;
  record.componentSpecies[1] = 1;
  record.stoichiometry[0] = {};
  record.stoichiometry[0][0] = -1;
  record.stoichiometry[0][1] = -1;
  record.stoichiometry[0][2] = 2;
  // A reference, so the settings below land in the record that is written out.
  ModelParamTable& table = record.velocityParams;
  table.analysis = 'V';
  table.paramCount = 4;
  table.types = {4, 30, 5, 6};
  table.symbols = {"M", "s", "psv", "e"};
  // For the third species, type 1 asks for the sum of the first parameter and type 2 for the
  // weight average of the second. Record indices start at 0 and the written text at 1, so [0][2]
  // becomes M(3).
  table.calcType[0][2] = 1;
  table.calcType[1][2] = 2;
  FILE* stream = std::tmpfile();
  ASSERT_EQ(ModelRecordWrite(false, 0, false, record, stream), 0);
  std::rewind(stream);
  std::string text;
  for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) text.push_back(static_cast<char>(c));
  std::fclose(stream);
  // With M(1) = 10 and M(2) = 20 the expected equation gives M(3) = 30 / 2 = 15, as two C share
  // the mass of one A and one B. With s(1) = 4 and s(2) = 7, the next one gives 180 / 60 = 3.
  EXPECT_NE(text.find("\nM(3)=(M(1)+M(2))/2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\ns(3)=(M(1)*s(1)+M(2)*s(2))/(2*(M(1)+M(2)))\n"), std::string::npos);
  EXPECT_NE(text.find("\nd(0, 1)=1-psv(1)*p(0)\n"), std::string::npos);
  // M(3) and s(3) are absent from this list because they are calculated, while psv(3) has no
  // calculation type and stays.
  EXPECT_NE(text.find("\nK(1) kf(1) kr(1) M(1) M(2) s(1) s(2) psv(1) psv(2) psv(3) e(0, 1)"), std::string::npos);
}

// The second argument picks the table: 0 fills the velocity one, 1 the equilibrium one. Index 95
// shows that defaults reach far past the two species in use.
TEST_F(ModelChecks, StandardTablesPassTheCheck) {
  ModelRecord record = TwoSpecies();
  ModelParamTable::SetStandard(record, 0);
  ModelParamTable::SetStandard(record, 1);
  EXPECT_EQ(record.velocityParams.analysis, 'V');
  EXPECT_EQ(record.velocityParams.paramCount, 4);
  EXPECT_EQ(record.velocityParams.types[1], 30);
  EXPECT_EQ(record.velocityParams.scales[1], 1e-13);
  EXPECT_EQ(record.velocityParams.defaultValue[2][95], 0.275);
  EXPECT_EQ(record.velocityParams.rq[3][0], 1);
  EXPECT_EQ(record.equilibriumParams.symbols[1], "d");
  EXPECT_EQ(ModelParamTableCheck(record, record.velocityParams, true), 2);
  EXPECT_EQ(ModelParamTableCheck(record, record.equilibriumParams, true), 2);
  EXPECT_TRUE(messages_.empty());
}

}  // namespace
}  // namespace brunvel
