// Tests of the rate-constant constraints: parsing, completion while typing
// and the check before storing.
#include "screens/control/model_constraint.h"

#include <gtest/gtest.h>

#include "core/data/values/core_capacities.h"

namespace brunvel {
namespace {

// The constants count from 0 in the stored text. With kf 2 and 3 and kr 4 and 1.5 the cycle gives
// 2 * 3 / 4 / 1.5 = 1, the value a kept constraint must have.
const std::string kCycle = "kf(0)*kf(1)/kr(0)/kr(1)";

// Fills two reactions and leaves both Keq open, so the tests rest on kf and kr alone unless one
// sets a Keq itself.
KineticValues Values(double kf0, double kf1, double kr0, double kr1) {
  return {{NO_VALUE, NO_VALUE}, {kf0, kf1}, {kr0, kr1}};
}

TEST(ModelConstraintTest, OnlyProductsAndQuotientsOfTheModelsConstantsParse) {
  const auto factors = ConstraintParse(kCycle, 2);
  ASSERT_TRUE(factors.has_value());
  ASSERT_EQ(factors->size(), 4u);
  // Factors keep the order of the text, so entry 3 is kr(1). In a reference the flag true means
  // kr, and the index counts from 0.
  EXPECT_EQ((*factors)[3].ref, (KineticRef{true, 1}));
  EXPECT_TRUE((*factors)[2].divides);
  EXPECT_FALSE((*factors)[1].divides);
  EXPECT_TRUE(ConstraintParse(" kf( 0 ) * kr(1) ", 2).has_value());
  const auto grouped = ConstraintParse("(kf(0)*kf(1))/(kr(0)*kr(1))", 2);
  ASSERT_TRUE(grouped.has_value());
  ASSERT_EQ(grouped->size(), 4u);
  EXPECT_FALSE((*grouped)[1].divides);
  EXPECT_TRUE((*grouped)[3].divides) << "the whole group after the slash divides";
  // Refused in turn: an index not below the reaction count, a sum, an unknown constant, a missing
  // bracket, a negative index, no text, a trailing operator, a quotient inside a group and an
  // unclosed group.
  for (const char* bad : {"kf(2)*kr(0)", "kf(0)+kr(1)", "kf(0)*K(1)", "kf(0", "kf(-1)", "", "kf(0)*", "(kf(0)/kr(0))", "(kf(0)"})
    EXPECT_FALSE(ConstraintParse(bad, 2).has_value()) << bad;
  EXPECT_EQ(ConstraintTextToOneBased(kCycle), "kf(1)*kf(2)/kr(1)/kr(2)");
  // The whole number is raised, not its last digit, so the text may grow by a character: 9 becomes
  // 10 and 19 becomes 20.
  EXPECT_EQ(ConstraintTextToOneBased("kr(9)/kf(19)"), "kr(10)/kf(20)");
}

TEST(ModelConstraintTest, TheOneOpenConstantOrTheEditedPartnerIsCompleted) {
  // The last two arguments name the box being edited: 1 for kf or 2 for kr, then the reaction
  // counted from 0. A single open constant is solved for first; with none open, the partner in the
  // same reaction is recomputed so that the product is 1 again.
  const auto factors = *ConstraintParse("(kf(0)*kf(1))/(kr(0)*kr(1))", 2);
  // kr of reaction 2 open and after "/": G = (2 * 3 / 4) / 1.0.
  auto completion = ConstraintComplete(factors, Values(2, 3, 4, NO_VALUE), 1, 0);
  ASSERT_TRUE(completion.has_value());
  EXPECT_EQ(completion->target, (KineticRef{true, 1}));
  EXPECT_DOUBLE_EQ(completion->value, 1.5);
  // Everything known: kf of reaction 1 edited gives its partner kr(1) = 2 * 3 / 1.5.
  completion = ConstraintComplete(factors, Values(2, 3, 4, 1.5), 1, 0);
  ASSERT_TRUE(completion.has_value());
  EXPECT_EQ(completion->target, (KineticRef{true, 0}));
  EXPECT_DOUBLE_EQ(completion->value, 4.0);
  // kr edited gives its kf, which is in the numerator: 1 / (3 / 4 / 1.5).
  completion = ConstraintComplete(factors, Values(2, 3, 4, 1.5), 2, 0);
  ASSERT_TRUE(completion.has_value());
  EXPECT_DOUBLE_EQ(completion->value, 2.0);
  EXPECT_FALSE(ConstraintComplete(factors, Values(2, NO_VALUE, 4, NO_VALUE), 1, 0).has_value())
      << "two open constants are left alone";
  EXPECT_FALSE(ConstraintComplete(*ConstraintParse("kf(0)/kr(0)", 3), Values(2, 3, 2, 1), 1, 2).has_value())
      << "a reaction the constraint does not mention";
  KineticValues withKeq = Values(2, NO_VALUE, 4, NO_VALUE);
  withKeq.Keq[1] = 5.0;
  EXPECT_FALSE(ConstraintComplete(factors, withKeq, 1, 0).has_value())
      << "a Keq makes kf(1) and kr(1) known, but they have no value to compute with";
}

// The tolerance lies between the two near misses: a deviation of 1e-15 passes and 2e-15 is
// refused. An empty message means the constraints hold, and an empty list of constraints gives
// that too.
TEST(ModelConstraintTest, CheckAcceptsOneWithinItsTolerance) {
  const int reactions = 2;
  EXPECT_EQ(ModelConstraintMessage({}, Values(1, 1, 1, 1), reactions), "");
  EXPECT_EQ(ModelConstraintMessage({kCycle}, Values(2, 3, 4, 1.5), reactions), "");
  EXPECT_EQ(ModelConstraintMessage({"kf(0)"}, Values(1.000000000000001, 1, 1, 1), reactions), "");
  EXPECT_EQ(ModelConstraintMessage({"kf(0)"}, Values(1.000000000000002, 1, 1, 1), reactions),
            "The model constraint\nkf(0)\nhas the value 1.000000000000002 instead of the correct value 1.0\n\nYou "
            "must edit the kf and kr to obey the constraint before you can store the control file.");
  // With two reactions kf(7) does not parse. The check then answers with an error message of its
  // own instead of a computed value.
  EXPECT_NE(ModelConstraintMessage({"kf(7)"}, Values(1, 1, 1, 1), reactions).find("An error\n'"), std::string::npos);
}

}  // namespace
}  // namespace brunvel
