// The equilibrium information of reaction models, checked with the test's own
// arithmetic: conservation vectors annihilate every reaction, each formation
// row is its stated combination of reactions, and each derivative matches a
// finite difference of the concentrations that random constants give.
#include "core/equilibrium/equilibrium_info_build.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

namespace {

double FractionValue(const std::string& text) {
  const size_t bar = text.find('/');
  if (bar == std::string::npos) return std::stod(text);
  return std::stod(text.substr(0, bar)) / std::stod(text.substr(bar + 1));
}

// The numbers of a line after its first `skip` words, split at the bar.
void LineValues(const std::string& line, int skip, std::vector<double>& left, std::vector<double>& right) {
  std::istringstream words(line);
  std::string word;
  for (int i = 0; i < skip; ++i) words >> word;
  bool afterBar = false;
  while (words >> word) {
    if (word == "|") {
      afterBar = true;
      continue;
    }
    (afterBar ? right : left).push_back(FractionValue(word));
  }
}

struct Model {
  int species = 0;
  int reactions = 0;
  int components = 0;
  StoichiometryBytes stoich{};
  std::vector<int32_t> componentSpecies;
};

// Components first, then each reaction forms one new species from components
// and earlier products.
Model RandomModel(std::mt19937& random) {
  Model model;
  model.components = 1 + static_cast<int>(random() % 3);
  model.reactions = 1 + static_cast<int>(random() % 5);
  model.species = model.components + model.reactions;
  for (int k = 0; k < model.components; ++k) model.componentSpecies.push_back(k);
  for (int r = 0; r < model.reactions; ++r) {
    const int product = model.components + r;
    model.stoich[r][product] = 1;
    bool any = false;
    for (int s = 0; s < product; ++s) {
      if (random() % 3 == 0 || (!any && s == product - 1)) {
        model.stoich[r][s] = static_cast<int8_t>(-1 - static_cast<int>(random() % 2));
        any = true;
      }
    }
  }
  return model;
}

// Concentrations from free component concentrations and constants, reaction by reaction.
std::vector<double> Concentrations(const Model& model, const std::vector<double>& free, const std::vector<double>& K) {
  std::vector<double> c(free);
  c.resize(static_cast<size_t>(model.species), 0.0);
  for (int r = 0; r < model.reactions; ++r) {
    double value = K[r];
    for (int s = 0; s < model.components + r; ++s) value *= std::pow(c[s], -model.stoich[r][s]);
    c[model.components + r] = value;
  }
  return c;
}

TEST(EquilibriumInfoBuild, RandomModelsSatisfyTheirRelations) {
  std::mt19937 random(12345);
  for (int trial = 0; trial < 40; ++trial) {
    const Model model = RandomModel(random);
    EquilibriumInfoTexts texts;
    ASSERT_EQ(EQUILIBRIUMINFO_BUILD(model.species, model.reactions, model.components, model.stoich,
                                    model.componentSpecies.data(), texts),
              kEqInfoDone);
    // Conservation: position s is the species placed at row s.
    std::vector<int> atPosition(static_cast<size_t>(model.species));
    for (int j = 0; j < model.species; ++j) atPosition[texts.SPECIESORDER[j] - 1] = j;
    ASSERT_EQ(texts.CONSTEXT.size(), static_cast<size_t>(model.components));
    for (const std::string& line : texts.CONSTEXT) {
      std::vector<double> c, unused;
      LineValues(line, 2, c, unused);
      ASSERT_EQ(c.size(), static_cast<size_t>(model.species));
      for (int r = 0; r < model.reactions; ++r) {
        double sum = 0.0;
        for (int s = 0; s < model.species; ++s) sum += c[s] * model.stoich[r][atPosition[s]];
        EXPECT_NEAR(sum, 0.0, 1e-12) << line;
      }
    }
    // Formation rows: species part = -Σq Q(q)·S(·, q).
    for (const std::string& line : texts.RXNTEXT) {
      std::vector<double> q, t;
      LineValues(line, 4, q, t);
      ASSERT_EQ(t.size(), static_cast<size_t>(model.species));
      for (int i = 0; i < model.species; ++i) {
        double sum = 0.0;
        for (int r = 0; r < model.reactions; ++r) sum -= q[r] * model.stoich[r][i];
        EXPECT_NEAR(t[i], sum, 1e-12) << line;
      }
    }
    // Derivatives against central differences.
    std::uniform_real_distribution<double> logs(-1.0, 1.0);
    std::vector<double> free, K;
    for (int k = 0; k < model.components; ++k) free.push_back(std::exp(logs(random)));
    for (int r = 0; r < model.reactions; ++r) K.push_back(std::exp(logs(random)));
    const std::vector<double> c = Concentrations(model, free, K);
    for (int s = 0; s < model.species; ++s) {
      for (int k = 0; k < model.components; ++k) {
        std::vector<double> x1, x2;
        LineValues(texts.DCTEXT[static_cast<size_t>(s * model.components + k)], 3, x1, x2);  // "dc", "s/", "y"
        double derivative = x1[0];
        for (int r = 0; r < model.reactions; ++r) derivative *= std::pow(K[r], x1[r + 1]);
        for (int i = 0; i < model.species; ++i) derivative *= std::pow(c[i], x2[i]);
        const double h = 1e-6 * free[k];
        std::vector<double> up = free, down = free;
        up[k] += h;
        down[k] -= h;
        const double expected = (Concentrations(model, up, K)[s] - Concentrations(model, down, K)[s]) / (2 * h);
        EXPECT_NEAR(derivative, expected, 1e-6 * (1.0 + std::fabs(expected))) << "species " << s << " component " << k;
      }
    }
  }
}

TEST(EquilibriumInfoBuild, SmallModelByHand) {
  // A + B = C, components A and B.
  StoichiometryBytes stoich{};
  stoich[0][0] = -1;
  stoich[0][1] = -1;
  stoich[0][2] = 1;
  const int32_t components[] = {0, 1};
  EquilibriumInfoTexts texts;
  ASSERT_EQ(EQUILIBRIUMINFO_BUILD(3, 1, 2, stoich, components, texts), kEqInfoDone);
  EXPECT_EQ(texts.RXNTEXT[0], "Rxn  1 Species  3 1 |   1 1 -1");
  EXPECT_EQ(texts.DCTEXT[2 * 2 + 0], "dc  3/  1 1 1 |   0 1 0");
  EXPECT_EQ(texts.DCTEXT[0], "dc  1/  1 1 0 |   0 0 0");
  EXPECT_EQ(texts.DCTEXT[1], "dc  1/  2 0 0 |   0 0 0");
}

TEST(EquilibriumInfoBuild, NoReactionsGiveIdentities) {
  StoichiometryBytes stoich{};
  const int32_t components[] = {0, 1};
  EquilibriumInfoTexts texts;
  ASSERT_EQ(EQUILIBRIUMINFO_BUILD(2, 0, 2, stoich, components, texts), kEqInfoDone);
  EXPECT_EQ(texts.CONSTEXT, (std::vector<std::string>{"Cons 1 1 0", "Cons 2 0 1"}));
  EXPECT_EQ(texts.SPECIESORDER[1], 2);
  EXPECT_TRUE(texts.RXNTEXT.empty());
}

TEST(EquilibriumInfoBuild, RefusesModelsWithoutValidRelations) {
  StoichiometryBytes stoich{};
  const int32_t components[] = {0};
  EquilibriumInfoTexts texts;
  // A = B twice: dependent.
  stoich[0][0] = -1;
  stoich[0][1] = 1;
  stoich[1][0] = -1;
  stoich[1][1] = 1;
  EXPECT_EQ(EQUILIBRIUMINFO_BUILD(2, 2, 0, stoich, components, texts), kEqInfoDependent);
  // A + B = C with component C and B: pairs, A = C - B. With component A and
  // species D untouched by any reaction there is no pairing for D.
  StoichiometryBytes two{};
  two[0][0] = -1;
  two[0][1] = 1;
  two[1][0] = -1;
  two[1][2] = 1;
  const int32_t firstOnly[] = {3, 3};
  EXPECT_NE(EQUILIBRIUMINFO_BUILD(4, 2, 2, two, firstOnly, texts), kEqInfoDone);
  const int32_t pairless[] = {0, 1};
  EXPECT_EQ(EQUILIBRIUMINFO_BUILD(4, 2, 2, two, pairless, texts), kEqInfoNoPairing);
}

TEST(EquilibriumInfoBuild, SelfAssociationAddsAColumn) {
  StoichiometryBytes stoich{};
  stoich[0][0] = -128;
  const int32_t components[] = {0};
  EquilibriumInfoTexts texts;
  ASSERT_EQ(EQUILIBRIUMINFO_BUILD(1, 1, 1, stoich, components, texts), kEqInfoDone);
  EXPECT_EQ(texts.CONSTEXT[0].substr(0, 6), "Cons 1");
  std::vector<double> c, unused;
  LineValues(texts.CONSTEXT[0], 2, c, unused);
  EXPECT_EQ(c.size(), 2u);
}

}  // namespace
