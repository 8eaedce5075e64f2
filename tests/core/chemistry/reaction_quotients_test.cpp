// Reaction quotients, mass-action rate terms and constraint sides.
#include "core/chemistry/reaction_quotients.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/core/chemistry/equilibrium_models.h"

namespace {

using namespace EQUILIBRIUMSOLVERS;
using namespace equilibrium_test;

void Constraints(const std::vector<std::string>& texts, int32_t nReactions) {
  MODELINFO::MODEL.NCONSTRAINTS = static_cast<int32_t>(texts.size());
  KINETICS::NRXNS = nReactions;
  auto& list = MODELINFO::MODELSTRINGS;
  if (list.allocated()) list.deallocate();
  ASSERT_EQ(list.allocate(static_cast<int64_t>(texts.size())), 0);
  for (size_t i = 0; i < texts.size(); ++i) {
    auto& text = list(static_cast<int64_t>(i + 1)).TEXT;
    ASSERT_EQ(text.allocate(static_cast<int64_t>(texts[i].size())), 0);
    std::memcpy(text.data(), texts[i].data(), texts[i].size());
  }
}

TEST(ReactionQuotients, AssociationQuotientAndRateTerms) {
  HeteroModel(2.0);
  KINETICS::KF(1) = 10.0;
  KINETICS::KR(1) = 5.0;
  double Q[95], RF[95], RR[95];
  const double conc[3] = {2.0, 3.0, 12.0};
  RXNQUOTIENTS(conc, Q, RF, RR);
  EXPECT_DOUBLE_EQ(Q[0], 2.0);
  EXPECT_DOUBLE_EQ(RF[0], 60.0);
  EXPECT_DOUBLE_EQ(RR[0], 60.0);
  EXPECT_EQ(Q[1], 1.0);  // beyond NRXNS
  EXPECT_EQ(RF[94], 1.0);

  // A reactant at zero is left out of Q (its inverse power is infinite), and
  // by mass action nothing reacts forward without it: RF = kf·0·3 = 0.
  const double noA[3] = {0.0, 3.0, 12.0};
  RXNQUOTIENTS(noA, Q, RF, RR);
  EXPECT_DOUBLE_EQ(Q[0], 4.0);
  EXPECT_EQ(RF[0], 0.0);
  EXPECT_DOUBLE_EQ(RR[0], 60.0);
}

TEST(ReactionQuotients, DimerUsesTheSquareAndMissingSidesGiveZeroRates) {
  DimerModel(1e3);
  KINETICS::KF(1) = 4.0;
  KINETICS::KR(1) = 0.5;
  double Q[95], RF[95], RR[95];
  const double conc[2] = {0.1, 0.02};
  RXNQUOTIENTS(conc, Q, RF, RR);
  EXPECT_DOUBLE_EQ(Q[0], 0.02 / (0.1 * 0.1));
  EXPECT_DOUBLE_EQ(RF[0], 4.0 * 0.1 * 0.1);
  EXPECT_DOUBLE_EQ(RR[0], 0.5 * 0.02);
  // Without the optional arguments only Q is written.
  double Qonly[95];
  RXNQUOTIENTS(conc, Qonly);
  EXPECT_DOUBLE_EQ(Qonly[0], Q[0]);

  // A source reaction (no reactant) has no forward term from concentrations
  // but keeps RF = 0 by the rule for a reaction without a reactant.
  ModelClear(1, 1, 1);
  Stoich(1, 1, 1);
  KINETICS::KF(1) = 7.0;
  KINETICS::KR(1) = 2.0;
  const double one[1] = {3.0};
  RXNQUOTIENTS(one, Q, RF, RR);
  EXPECT_EQ(RF[0], 0.0);
  EXPECT_DOUBLE_EQ(RR[0], 6.0);
}

TEST(ConstraintEval, ProductsOfConstantsOnEachSide) {
  Constraints({"K1*K2 = K3", "K1 K2=K3*K4", "K3", "K12=K1", "K 2 * 3.5 = -x K1"}, 12);
  const double K[12] = {2, 5, 10, 4, 1, 1, 1, 1, 1, 1, 1, 7};
  double sides[2];
  struct Case {
    int32_t n;
    double left, right;
  };
  for (const Case& c : {Case{1, 10, 10}, Case{2, 10, 40}, Case{3, 1, 10}, Case{4, 7, 2}, Case{5, 5, 2}}) {
    EXPECT_EQ(CONSTRAINTEVAL(c.n, K, sides), kConstraintOk) << c.n;
    EXPECT_DOUBLE_EQ(sides[0], c.left) << c.n;
    EXPECT_DOUBLE_EQ(sides[1], c.right) << c.n;
  }
}

TEST(ConstraintEval, MalformedTermsAndNumbersGiveNaNWithoutReadingOutsideK) {
  Constraints({"K1*K = K2", "K3=K1", "K0=K1", "Kx=K1", "K1=K2"}, 2);
  const double K[2] = {2, 5};
  double sides[2];
  for (int32_t n : {1, 2, 3, 4, 6, 0, -1}) {
    EXPECT_EQ(CONSTRAINTEVAL(n, K, sides), kConstraintMalformed) << n;
    EXPECT_TRUE(std::isnan(sides[0]) && std::isnan(sides[1])) << n;
  }
  EXPECT_EQ(CONSTRAINTEVAL(5, K, sides), kConstraintOk);
}

}  // namespace
