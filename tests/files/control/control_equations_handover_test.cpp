// Constraint rewriting, equation packing with its buffer boundary and the
// usage flags, each against texts worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/records/data_transfer_control.h"
#include "core/data/records/model_records.h"
#include "files/control/control_equations_handover.h"

namespace brunvel {
namespace {

using namespace DATAXFERCONTROL;

// The packed texts of XF_EQUATIONS up to the closing empty text.
std::vector<std::string> Packed() {
  std::vector<std::string> texts;
  const char* at = XF_EQUATIONS.data();
  // Texts lie back to back, each closed by a NUL, and a NUL where the next text would begin ends
  // the list. Stepping by the length plus one therefore lands on the next text or on that closing
  // NUL.
  while (*at != '\0') {
    texts.emplace_back(at);
    at += texts.back().size() + 1;
  }
  return texts;
}

std::vector<bool> Needed(int count) {
  std::vector<bool> flags;
  // The flags count from 1, and any nonzero value is taken as true because the core stores true as
  // -1.
  for (int i = 1; i <= count; ++i) flags.push_back(XF_EQNNEEDED(i) != 0);
  return flags;
}

// A kf over the kr of the same index goes to the left side and a kr over its kf to the right, and
// index i becomes K(i+1): in "(kf(2)*kr(4))/(kr(2)*kf(4))" index 2 gives K3 on the left and index
// 4 gives K5 on the right. A side without factors stays empty, hence " = K2".
TEST(ConstraintRewriteTest, ProductsOfRateConstantsBecomeRelationsOfEquilibriumConstants) {
  const struct {
    const char* text;
    const char* relation;
  } cases[] = {
      {"(kf(0)*kr(1))/(kr(0)*kf(1))", "K1 = K2"},
      {"(kf(2)*kr(4))/(kr(2)*kf(4))", "K3 = K5"},
      {"(kf(0)*kr(1)*kf(2))/(kr(0)*kf(1)*kr(2))", "K1*K3 = K2"},
      {"(kf( -0)*kr(1))/(kf(+1)*kr(0))", "K1 = K2"},
      {"(kr(1))/(kf(1))", " = K2"},
  };
  for (const auto& c : cases) EXPECT_EQ(ConstraintRewrite(c.text, 5).value_or("<refused>"), c.relation) << c.text;
}

// The second argument bounds the index: with 5, indices 0 to 4 pass and kf(5) is refused. A
// missing parenthesis, a sum and even a trailing blank are refused as well.
TEST(ConstraintRewriteTest, MalformedTextsAreRefusedNotLooped) {
  for (const char* text : {"", "(", "kf(0)/kr(0)", "(kf0)/(kr(0))", "(kf(0)*kr(1))/(kr(0)*kf(1)",
                           "(kf(0)*kr(1))(kr(0)*kf(1))", "(kf(0)+kr(1))/(kr(0))", "(kf(x))/(kr(0))",
                           "(kf(0))/(kr(0)) ", "(kf(5))/(kr(0))", "(kf(-1))/(kr(0))", "(kr(0)"}) {
    EXPECT_FALSE(ConstraintRewrite(text, 5).has_value()) << text;
  }
}

// The second constraint lacks the parenthesis that closes its numerator. It leaves an empty string
// in its own place, so the third keeps its number, and the status names it.
TEST(ConstraintRewriteTest, HandOverFillsModelStringsAndNamesAMalformedConstraint) {
  HandOverStatus status;
  ConstraintsHandOver({"(kf(0)*kr(1))/(kr(0)*kf(1))", "(kf(0)*kr(1)/(kr(0))", "(kf(1)*kr(2))/(kr(1)*kf(2))"}, 3,
                      status);
  ASSERT_EQ(MODELINFO::MODELSTRINGS.size(), 3);
  const auto text = [](int i) {
    const auto& s = MODELINFO::MODELSTRINGS(i);
    return s.length() == 0 ? std::string() : std::string(s.TEXT.data(), static_cast<size_t>(s.length()));
  };
  EXPECT_EQ(text(1), "K1 = K2");
  EXPECT_EQ(text(2), "");
  EXPECT_EQ(text(3), "K2 = K3");
  EXPECT_EQ(status.code, 5);
  EXPECT_NE(status.message.find("Constraint 2"), std::string::npos) << status.message;
}

// The position is that of the opening parenthesis. The first "(0)" and the first "(0," are judged
// separately: in "x+(0)+f(0,1)" the "(0)" follows an operator and does not count, but "(0," at 7
// does, while "x+(0)+g(0)" gives none because the second "(0)" is not tried.
TEST(CellZeroRefFindTest, OnlyTheFirstCandidatesCount) {
  const struct {
    const char* text;
    int position;  // -1: none
  } cases[] = {
      {"s(0)=s0*2", 1},   {"f(0,2)+g(0)", 1}, {"x+(0)", -1}, {"(0)=1", 0},       {"a_(0)", 2},
      {"x+(0)+f(0,1)", 7}, {"x+(0)+g(0)", -1}, {"s0=1", -1},   {"s(10)=1", -1}, {"g(0)+f(0,1)", 1},
  };
  for (const auto& c : cases) {
    const std::optional<size_t> found = CellZeroRefFind(c.text);
    EXPECT_EQ(found ? static_cast<int>(*found) : -1, c.position) << c.text;
  }
}

TEST(EquationsPackTest, ModelTextsReferringToDataSetZeroArePackedOncePerDataSet) {
  HandOverStatus status;
  EquationsPack({{"s(0)=s0*2", "f(0,2)+g(0)=x+(0)", "a=b*2"}, {"eq(0,1)=2"}, {"u(0)=3"}}, 3, status);
  EXPECT_EQ(status.code, 0);
  EXPECT_EQ(Packed(), (std::vector<std::string>{"s(1)=s0*2", "s(2)=s0*2", "s(3)=s0*2", "f(1,2)+g(1)=x+(0)",
                                                "f(2,2)+g(2)=x+(0)", "f(3,2)+g(3)=x+(0)", "a=b*2", "eq(0,1)=2",
                                                "u(0)=3"}));
  // Two of the three model texts become three copies each and "a=b*2" stays single: 3 + 3 + 1 = 7.
  // The other two sources are copied as they stand, zeros included.
  EXPECT_EQ(XF_NMODELEQNS, 7);
  EXPECT_EQ(XF_NEQNS, 1);
  EXPECT_EQ(XF_NEQNSU, 1);

  // Twelve data sets make the inserted number two digits long, so a copy may be longer than its
  // source text.
  EquationsPack({{"f(0,2)+g(0)=1"}, {}, {}}, 12, status);
  EXPECT_EQ(Packed()[11], "f(12,2)+g(12)=1");

  EquationsPack({{"s(0)=s0*2", "a=1", "", "after=2"}, {}, {}}, 0, status);
  EXPECT_EQ(Packed(), std::vector<std::string>{"a=1"});  // dropped without data sets; the empty text ends the source
}

TEST(EquationsPackTest, BufferBoundaryGivesStatusThreeAndLaterSourcesAreStillTried) {
  // 194,318 characters leave exactly two positions, 194,319 for the text's own NUL and 194,320 for
  // the closing empty text. One character more no longer fits.
  const std::string fits(194318, 'x');
  HandOverStatus status;
  EquationsPack({{fits}, {}, {}}, 1, status);
  EXPECT_EQ(status.code, 0);
  EXPECT_EQ(XF_NMODELEQNS, 1);
  EXPECT_EQ(XF_EQUATIONS(194319), '\0');
  EXPECT_EQ(XF_EQUATIONS(194320), '\0');

  HandOverStatus over;
  EquationsPack({{fits + "x", "b=2"}, {"c=3"}, {}}, 1, over);
  EXPECT_EQ(over.code, 3);
  EXPECT_EQ(XF_NMODELEQNS, 0);  // the rest of the source is dropped
  EXPECT_EQ(XF_NEQNS, 1);
  EXPECT_EQ(Packed(), std::vector<std::string>{"c=3"});
}

TEST(EquationsPackTest, APerDataSetCopyThatOverflowsIsCutAndCounted) {
  // 194,300 characters used, then "s(0)=12345": data set 1 fits whole, data set 2 is cut.
  const std::string filler(194299, 'y');
  HandOverStatus status;
  // The first copy takes 11 positions and ends at 194,311. "s(2" then reaches 194,314, and the
  // seven characters of ")=12345" would run to 194,321, past the last position.
  EquationsPack({{filler, "s(0)=12345"}, {}, {}}, 2, status);
  EXPECT_EQ(status.code, 1);
  EXPECT_EQ(XF_NMODELEQNS, 3);
  const std::vector<std::string> texts = Packed();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[1], "s(1)=12345");
  EXPECT_EQ(texts[2], "s(2");  // the copy ends before the piece that did not fit

  HandOverStatus digits;
  const std::string nearlyFull(194315, 'y');  // leaves room for "s(" and no digits
  EquationsPack({{nearlyFull, "s(0)"}, {}, {}}, 1, digits);
  // The code tells where a copy was cut: 2 when the data set number did not fit, 1 above when the
  // text after it did not.
  EXPECT_EQ(digits.code, 2);
  EXPECT_EQ(Packed().back(), "s(");
}

TEST(EquationsPackTest, MoreThanTheCoreEvaluatesIsRefused) {
  std::vector<std::string> many(kMaxPackedEquations + 1, "a=1");
  HandOverStatus status;
  EquationsPack({{}, {}, many}, 1, status);
  EXPECT_EQ(status.code, 5);
  EXPECT_EQ(XF_NEQNSU, kMaxPackedEquations);
}

// An equation is needed when it sets a symbol of the core, such as s(1) or K(3), or a name that a
// later equation uses. An earlier use does not count, as "x=a*2" before "a=1" shows, and names
// match whole: "ab" is no use of "a", but "q2+q" does use "q".
TEST(EquationUsageFlagsTest, SymbolsAndNamesUsedLaterAreNeeded) {
  const struct {
    std::vector<std::string> texts;
    std::vector<bool> needed;
  } cases[] = {
      {{"a=b*2", "s(1)=a+1"}, {true, true}},
      {{"x=a*2", "a=1"}, {false, false}},
      {{"a=1", "s(1)=ab+1"}, {false, true}},
      {{"K(3) = 1e5"}, {true}},
      {{"volFracX=1", "y=volFracX*2"}, {true, true}},
      {{"volFracX=1"}, {false}},
      {{"q(2)=1", "s(1)= 3*q(2)"}, {true, true}},
      {{"q=1", "s(1)=q2+q"}, {true, true}},
      {{"no equals", "s(1)=1"}, {false, true}},
  };
  for (const auto& c : cases) {
    HandOverStatus status;
    EquationsPack({{}, {}, c.texts}, 1, status);
    EXPECT_EQ(Needed(static_cast<int>(c.texts.size())), c.needed) << c.texts.front();
  }
  // This reads the flags left by the last case of the table, so that case must keep a needed
  // second equation.
  EXPECT_EQ(XF_EQNNEEDED(2), -1);  // true is all bits set
}

}  // namespace
}  // namespace brunvel
