// The equation services: parameter names, publishing and taking back,
// model-like equations with values computed here, the missing-value rule,
// the error box and its answers, the table listing, and hostile texts.
#include "equations/eqn_services.h"

#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "core/data/values/core_capacities.h"
#include "core/data/services/equation_services.h"
#include "core/data/services/job_gate.h"
#include "core/data/services/prompt_services.h"
#include "equations/eqn_core_services.h"
#include "equations/eqn_symbol_names.h"
#include "tests/equations/expr_test_support.h"
#include "tests/support/scripted_answerer.h"

namespace brunvel::testing {
namespace {

PARAMETERDATATYPE Param(int32_t type, int32_t id, const char* symbol, double value) {
  PARAMETERDATATYPE p{};
  p.PTYPE = type;
  p.ID = id;
  p.SYMBOL = symbol;
  p.VALUE = value;
  return p;
}

// Boxes go to the scripted answerer, which keeps their texts.
class EqnServicesTest : public ExprTest {
 protected:
  void SetUp() override {
    ExprTest::SetUp();
    EqnSymbolsClear();  // a new span of refusals
    prompt_ = std::make_unique<ScopedCorePrompt>(answerer);
    InstallEquationServices();
  }
  void TearDown() override {
    prompt_.reset();
    equationServices() = EquationServices{};
    ExprTest::TearDown();
  }
  int32_t ValueOf(const std::string& text, EqnValueRecord& record, std::string* area = nullptr) {
    int32_t position = 1;
    char message[200];
    const int32_t result = EqnValueOf(text, 1, position, record, message, sizeof message);
    if (area != nullptr) *area = std::string(message, sizeof message);
    return result;
  }
  double Real(const std::string& name) {
    EqnValueRecord record;
    ValueOf(name + "@", record);
    return record.type == kExprReal ? record.real() : NO_VALUE;
  }

  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const PromptRequest& request : answerer.messages()) texts.push_back(request.text);
    return texts;
  }

  ScriptedAnswerer answerer;

 private:
  std::unique_ptr<ScopedCorePrompt> prompt_;
};

TEST(EqnSymbolNames, OneRuleForEveryParameter) {
  const struct { int32_t type, id; const char* symbol; const char* name; } cases[] = {
      {1, 2000, "", "T(2)"},        {41, 1001, "", "cmpr(1)"},   {6, 3002, "th      ", "th(3, 2)"},
      {7, 5, "L", "L(5)"},          {7, 2005, "L", "L(2, 5)"},   {11, 0, "", "kr(0)"},
      {8, 4, "", "?\?\?(4)"},         {16, 3005, "", "m(3)"},      {15, 2004, "d", "d(2, 4)"},
      {7, 12, "L", "L(12)"},        {30, 1002, "s", "s(2)"},     {10, 5, "", "kf(5)"},
      {12, -1, "", "K"},            {4, 3, "M", "M(3)"},         {99, 7, "", "?\?\?(7)"},
      {5, 1, "longsymbolname", "longsymb(1)"},
  };
  for (const auto& c : cases) EXPECT_EQ(EqnSymbolNameForParamText(c.type, c.id, 0, 0, c.symbol), c.name);
  EXPECT_EQ(EqnSymbolNameForParam(6, 3002, 0, 0, "th      ", 8), "th(3, 2)");
  std::string base;
  int32_t subscripts[kEqnMaxSubscripts];
  EXPECT_EQ(EqnSubscriptsParse("d(2, 4)", base, subscripts), 2);
  EXPECT_EQ(base, "d");
  EXPECT_EQ(subscripts[1], 4);
  EXPECT_EQ(EqnSubscriptsParse("d(2,4)", base, subscripts), 2);
  EXPECT_EQ(EqnSubscriptsParse("x", base, subscripts), 0);
  EXPECT_EQ(EqnSubscriptsParse("x(1,2,3,4,5,6,7,8,9,10,11,12)", base, subscripts), kEqnMaxSubscripts);
}

TEST_F(EqnServicesTest, SetRealCreatesOrKeepsArrays) {
  EqnSymbolSetReal("kf(12)", 3.0);
  EXPECT_EQ(SymbolBlock(SymbolFind("kf"))->high[0], 100);
  const int32_t low = 1, high = 95;
  EqnSymbolDeclareArray("kf", 1, &low, &high, kExprReal);
  EqnSymbolSetReal("kf(12)", 4.0);
  const SymbolArrayBlock& block = *SymbolBlock(SymbolFind("kf"));
  EXPECT_EQ(block.low[0], 1);
  EXPECT_EQ(block.reals[11], 4.0);
  EqnSymbolSetReal("K", 2.5);
  PARAMETERDATATYPE k = Param(12, -1, "", 0.0);
  EqnParamsRetrieve(1, &k);
  EXPECT_EQ(k.VALUE, 2.5);
}

TEST_F(EqnServicesTest, DensityIncrementPublishedForEveryRun) {
  PARAMETERDATATYPE d = Param(15, 2004, "d", 0.27);
  EqnParamsPublish(1, &d, 3);
  for (int run = 1; run <= 3; ++run) EXPECT_EQ(Real("d(" + std::to_string(run) + ", 4)"), 0.27);
}

TEST_F(EqnServicesTest, ModelEquationsGiveTheValuesComputedHere) {
  EqnSymbolsClear();
  const int32_t one = 1, two = 2, three = 3, runs = 2;
  EqnSymbolDeclareArray("K", 1, &one, &two, kExprReal);
  EqnSymbolDeclareArray("kf", 1, &one, &two, kExprReal);
  EqnSymbolDeclareArray("kr", 1, &one, &two, kExprReal);
  EqnSymbolDeclareArray("M", 1, &one, &three, kExprReal);
  const int32_t lows[2] = {1, 1}, highs[2] = {runs, 3};
  EqnSymbolDeclareArray("d", 2, lows, highs, kExprReal);
  std::vector<PARAMETERDATATYPE> params = {
      Param(12, 1, "", 3.0e4),     // K(1)
      Param(11, 2, "", 0.02),      // kr(2)
      Param(10, 2, "", NO_VALUE),  // kf(2), dependent
      Param(4, 1, "M", 66000.0),   // M(1)
      Param(4, 2, "M", NO_VALUE),  // M(2), dependent
      Param(15, 1001, "d", 0.25),  // d(r, 1)
      Param(15, 1003, "d", NO_VALUE),
  };
  EqnParamsPublish(static_cast<int32_t>(params.size()), params.data(), runs);
  const char* equations[] = {
      "kf(2) = K(1)*kr(2)",
      "M(2) = 2*M(1)",
      "d(2, 3) = sqrt(pow(d(1, 1), 2.0)) + min(d(2, 1), 0.1)",
      "M(3) = abs(-M(1)) / 3",
  };
  for (const char* equation : equations) {
    EqnValueRecord record;
    ASSERT_EQ(ValueOf(std::string(equation) + "+0.0@", record), 1) << equation;
    EXPECT_EQ(record.type, kExprReal);
  }
  EXPECT_TRUE(Boxes().empty());
  EqnParamsRetrieve(static_cast<int32_t>(params.size()), params.data());
  EXPECT_DOUBLE_EQ(params[2].VALUE, 3.0e4 * 0.02);
  EXPECT_DOUBLE_EQ(params[4].VALUE, 132000.0);
  EXPECT_DOUBLE_EQ(Real("d(2, 3)"), 0.25 + 0.1);
  EXPECT_DOUBLE_EQ(Real("M(3)"), 22000.0);
  EXPECT_EQ(params[6].VALUE, NO_VALUE);  // d(1, 3) was never set: the marker

  // A parameter at the missing-value marker leaves every dependent target
  // and result at exactly that marker.
  params[0].VALUE = NO_VALUE;
  EqnParamsPublish(static_cast<int32_t>(params.size()), params.data(), runs);
  EqnValueRecord record;
  EXPECT_EQ(ValueOf("kf(2) = K(1)*kr(2)+0.0@", record), 1);
  EXPECT_EQ(record.real(), NO_VALUE);
  EXPECT_EQ(ValueOf("x = kf(2) * 2.0 + 0.0@", record), 1);
  EXPECT_EQ(record.real(), NO_VALUE);
  EqnParamsRetrieve(static_cast<int32_t>(params.size()), params.data());
  EXPECT_EQ(params[2].VALUE, NO_VALUE);
  EXPECT_EQ(Real("x"), NO_VALUE);
  EXPECT_TRUE(Boxes().empty());
}

// Publishing remembers each parameter's name and place in the table; a
// cleared table, symbols moved by a deletion and a parameter that changed
// identity in the same position must still reach the right element.
TEST_F(EqnServicesTest, PublishedParametersFollowTheTableAsItChanges) {
  std::vector<PARAMETERDATATYPE> params = {Param(7, 2001, "L", 0.4), Param(4, 1, "M", 24000.0)};  // L(2, 1), M(1)
  const auto publishThenRead = [&](double scale) {
    for (PARAMETERDATATYPE& p : params) p.VALUE *= scale;
    EqnParamsPublish(2, params.data(), 2);
    EqnSymbolSetReal("M(1)", params[1].VALUE * 2.0);  // an equation's change reaches the parameter
    EqnParamsRetrieve(2, params.data());
  };
  publishThenRead(1.0);
  EXPECT_EQ(Real("L(2, 1)"), 0.4);
  EXPECT_EQ(params[1].VALUE, 48000.0);

  EqnSymbolsClear();
  EqnSymbolSetReal("first", 1.0);  // the parameters' symbols come back at other places
  publishThenRead(0.5);
  EXPECT_EQ(Real("L(2, 1)"), 0.2);
  EXPECT_EQ(params[1].VALUE, 48000.0);

  SymbolDelete(SymbolFind("first"));  // every later symbol moves down one place
  publishThenRead(1.0);
  EXPECT_EQ(Real("L(2, 1)"), 0.2);
  EXPECT_EQ(params[1].VALUE, 96000.0);

  params[0] = Param(7, 3002, "L", 0.7);  // the same position now names L(3, 2)
  publishThenRead(1.0);
  EXPECT_EQ(Real("L(3, 2)"), 0.7);
  EXPECT_EQ(Real("L(2, 1)"), 0.2);

  const int32_t lows[2] = {1, 1}, highs[2] = {4, 4};
  EqnSymbolDeclareArray("L", 2, lows, highs, kExprReal);  // new storage for L, every element unset
  publishThenRead(2.0);
  EXPECT_EQ(Real("L(3, 2)"), 1.4);
  EXPECT_EQ(Real("L(2, 1)"), NO_VALUE);
}

// The make-up count that lets a fit leave out a publication that would store
// what every place holds: it moves with every new symbol and new or dropped
// array storage, and stays while values are stored and taken back.
TEST_F(EqnServicesTest, TheMakeUpCountMovesWithTheTablesShapeAndNotWithItsValues) {
  std::vector<PARAMETERDATATYPE> params = {Param(7, 2001, "L", 0.4), Param(15, 1001, "d", 0.26)};
  uint64_t count = EqnSymbolsMakeUp();
  const auto moved = [&count] {
    const uint64_t now = EqnSymbolsMakeUp();
    return std::exchange(count, now) != now;
  };
  EqnParamsPublish(2, params.data(), 2);
  EXPECT_TRUE(moved()) << "the first publication defines L and d and makes their arrays";
  EqnParamsRetrieve(2, params.data());
  params[0].VALUE = 0.5;
  EqnParamsPublish(2, params.data(), 2);
  EqnSymbolSetReal("L(2, 1)", 0.6);
  EqnParamsRetrieve(2, params.data());
  EXPECT_FALSE(moved()) << "values stored and taken back";
  EXPECT_EQ(params[0].VALUE, 0.6);
  EXPECT_EQ(CoreEqnSymbolsMakeUp(), std::optional<uint64_t>(count)) << "the core reads the same count";
  EqnSymbolSetReal("x", 1.0);
  EXPECT_TRUE(moved()) << "a new symbol";
  const int32_t lows[2] = {1, 1}, highs[2] = {4, 4};
  EqnSymbolDeclareArray("L", 2, lows, highs, kExprReal);
  EXPECT_TRUE(moved()) << "new storage for L";
  EqnSymbolSetReal("L", 2.0);
  EXPECT_TRUE(moved()) << "a single value in place of L's array";
  equationServices() = EquationServices{};
  EXPECT_EQ(CoreEqnSymbolsMakeUp(), std::nullopt) << "nothing installed";
}

// The direct read answers only where the evaluator would give the same real;
// every other reference is left to the evaluator and changes nothing.
TEST_F(EqnServicesTest, DirectReadsAgreeWithTheEvaluatorOrDecline) {
  const int32_t lows[2] = {1, 1}, highs[2] = {3, 2};
  EqnSymbolDeclareArray("L", 2, lows, highs, kExprReal);
  EqnSymbolSetReal("L(2, 1)", 0.4);
  EqnSymbolSetReal("vfc", 1.5);
  EqnSymbolDeclareArray("n", 1, lows, highs, kExprInteger);
  EqnSymbolSetReal("a_b", 2.0);
  EqnSymbolSetReal("a", 7.0);
  EqnSymbolSetReal("b", 3.0);
  struct Case {
    const char* name;
    std::vector<int32_t> subscripts;
    bool direct;
  };
  const Case cases[] = {
      {"L", {2, 1}, true},  {"L", {3, 2}, true},  // the second never set: the missing-value marker
      {"vfc", {}, true},    {"a_b", {}, true},    {"L", {4, 1}, false}, {"L", {0, 1}, false},
      {"L", {2}, false},    {"L", {}, false},     {"vfc", {1}, false},  {"n", {1}, false},
      {"sqrt", {}, false},  {"true", {}, false},  {"unknown", {}, false}, {"a-b", {}, false},
      {"1a", {}, false},    {"", {}, false},
  };
  for (const Case& c : cases) {
    const int32_t count = TheSymbolTable().count;
    double value = -1.0;
    EXPECT_EQ(EqnSymbolReal(c.name, static_cast<int32_t>(c.subscripts.size()), c.subscripts.data(), value), c.direct)
        << c.name;
    EXPECT_EQ(TheSymbolTable().count, count) << c.name << ": a declined read defines nothing";
    if (!c.direct) continue;
    std::string text = c.name;
    for (size_t k = 0; k < c.subscripts.size(); ++k) text += (k == 0 ? "(" : ", ") + std::to_string(c.subscripts[k]);
    if (!c.subscripts.empty()) text += ")";
    EXPECT_EQ(value, Real(text)) << text;
  }
  EXPECT_TRUE(Boxes().empty());
}

// What the user reads in the box: circular equations name the variable that
// has no value, once; the equation is quoted as written, without the ending
// the control screen and the fit append; an equation of thousands of
// characters is quoted in short lines, its middle left out, the reason last.
TEST_F(EqnServicesTest, TheErrorBoxNamesTheVariableAndQuotesTheEquationAsWritten) {
  const auto boxOf = [&](const std::string& equation) {
    const size_t before = answerer.messages().size();
    int32_t position = 1;
    ExprValue value;
    ExprToken terminator;
    std::string message;
    EqnEvaluateText(equation + std::string(kEquationEnding), 1, position, value, terminator, message);
    EXPECT_EQ(answerer.messages().size(), before + 1) << equation;
    return answerer.messages().size() > before ? answerer.messages().back().text : std::string();
  };
  EXPECT_EQ(boxOf("qa=qb+1"), "There is an error in the equation\n\n\"qa=qb+1\"\n"
                              "Undefined variable \"qb\": nothing has given it a value");
  EqnSymbolsClear();
  EXPECT_EQ(boxOf("qb=qa+1"), "There is an error in the equation\n\n\"qb=qa+1\"\n"
                              "Undefined variable \"qa\": nothing has given it a value");

  std::string nested = "z=";
  for (int k = 0; k < 4400; ++k) nested += '(';
  nested += "1";
  for (int k = 0; k < 4399; ++k) nested += ')';
  EqnSymbolsClear();
  const std::string box = boxOf(nested);
  std::vector<std::string> lines;
  for (size_t start = 0; start <= box.size();) {
    const size_t end = std::min(box.find('\n', start), box.size());
    lines.push_back(box.substr(start, end - start));
    start = end + 1;
  }
  EXPECT_LE(lines.size(), 12u) << box;
  for (const std::string& line : lines) EXPECT_LE(line.size(), 90u) << line;
  EXPECT_NE(box.find("[... " + std::to_string(nested.size()) + " characters in all ...]"), std::string::npos) << box;
  EXPECT_EQ(box.find("+0.0"), std::string::npos);
  EXPECT_EQ(lines[2], "\"" + nested.substr(0, 80)) << "the equation's start, as written";
  EXPECT_FALSE(lines.back().empty()) << "the reason ends the box";
}

TEST_F(EqnServicesTest, RetrievalWithAWrongSubscriptCountKeepsTheValue) {
  const int32_t lows[2] = {1, 1}, highs[2] = {2, 2};
  EqnSymbolDeclareArray("s", 2, lows, highs, kExprReal);
  PARAMETERDATATYPE s = Param(30, 1002, "s", 4.4);  // named s(2)
  EqnParamsRetrieve(1, &s);
  EXPECT_EQ(s.VALUE, 4.4);
}

TEST_F(EqnServicesTest, ErrorBoxAndAnswers) {
  EqnValueRecord record;
  std::string area;
  EXPECT_EQ(ValueOf("x = 5@", record, &area), 1);
  EXPECT_EQ(record.type, kExprReal);
  EXPECT_EQ(record.real(), 5.0);
  EXPECT_EQ(area, std::string(200, ' '));
  EXPECT_TRUE(Boxes().empty());

  EXPECT_EQ(ValueOf("3 + 4@", record, &area), 1);
  ASSERT_EQ(answerer.messages().size(), 1u);
  const PromptRequest box = answerer.messages()[0];
  EXPECT_EQ(box.text, "There is an error in the equation\n\n\"3 + 4\"\nThe equation is missing an \"=\" sign");
  EXPECT_EQ(box.buttons, PromptButtons::OkCancel);
  EXPECT_EQ(box.icon, PromptIcon::Error);
  EXPECT_EQ(area.substr(0, box.text.size()), box.text);

  // The same kind of error again is not asked about; in a new span it is.
  answerer.nextMessageAnswer(PromptAnswer::Cancel);
  EXPECT_EQ(ValueOf("5 + 6@", record), 1);
  EXPECT_EQ(answerer.messages().size(), 1u);
  EqnSymbolsClear();
  EXPECT_EQ(ValueOf("y@", record), 2);
  EXPECT_EQ(answerer.messages().size(), 2u);
  EXPECT_EQ(record.type, kExprUndefined);

  int32_t position = 1;
  ExprValue value;
  ExprToken terminator;
  std::string message;
  EXPECT_EQ(EqnEvaluateText("\"abc\"@", 0, position, value, terminator, message), 1);
  EXPECT_EQ(value.text, "abc");
  EXPECT_EQ(position, 7);
  ValueOf("t = \"abc\"@", record);
  EXPECT_EQ(record.type, kExprString);
}

TEST_F(EqnServicesTest, ABoxFromAWorkerDoesNotBlockTheTable) {
  // The worker's box waits until this thread has evaluated: a lock held while
  // the box shows would deadlock here.
  std::promise<void> evaluated;
  std::shared_future<void> done = evaluated.get_future().share();
  std::promise<void> boxShown;
  std::once_flag boxShownOnce;
  promptServices().message = [done, &boxShown, &boxShownOnce](const PromptRequest&) {
    std::call_once(boxShownOnce, [&] { boxShown.set_value(); });
    done.wait();
    return PromptAnswer::Cancel;
  };
  auto worker = std::async(std::launch::async, [] {
    int32_t position = 1;
    EqnValueRecord record;
    char area[200];
    return EqnValueOf("1 +@", 1, position, record, area, sizeof area);
  });
  ASSERT_EQ(boxShown.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EqnSymbolSetReal("z", 1.0);
  std::vector<std::string> errors;
  int32_t position = 0;
  ExprValue value;
  {
    std::lock_guard lock(SymbolTableMutex());
    ExprReduce("z * 2.0@", position, value, errors);
  }
  evaluated.set_value();
  ASSERT_EQ(worker.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(worker.get(), 2);
  EXPECT_EQ(value.real, 2.0);
}

TEST_F(EqnServicesTest, Listing) {
  std::vector<char> buffer(32767);
  EqnSymbolsDump(buffer.data(), static_cast<int32_t>(buffer.size()), 1);
  EXPECT_EQ(buffer[0], '\0');
  const int32_t one = 1, thirtyTwo = 32;
  EqnSymbolDeclareArray("m", 1, &one, &thirtyTwo, kExprReal);
  EqnSymbolSetReal("m(2)", 6.5);
  EqnSymbolSetReal("w", 0.5);
  EqnSymbolsDump(buffer.data(), static_cast<int32_t>(buffer.size()), 1);
  std::vector<std::string> lines;
  for (const char* p = buffer.data(); *p != '\0'; p += std::strlen(p) + 1) lines.emplace_back(p);
  EXPECT_EQ(lines, (std::vector<std::string>{" 22          m(1:32)", "  2 real 6.5", " 23          w real 0.5"}));
  // A buffer too short for the header keeps only what fits.
  char small[21];
  EqnSymbolsDump(small, sizeof small, 1);
  EXPECT_STREQ(small, "  2 real 6.5");
}

TEST_F(EqnServicesTest, HostileTextsGiveShortErrorLists) {
  EqnSymbolSetReal("r(1)", 1.0);
  const struct { std::string text; std::string message; } cases[] = {
      {std::string(40, '(') + "1" + std::string(40, ')') + "@", "Expression token stack oflo"},
      {"x = " + std::string(20000, '1') + "@", "Equation text is longer than 9000 characters"},
      {"\"open@", "unclosed string"},
      {"a | b@", kExprIllegalCharacter},
      {"$@", "Bad format for system variable"},
      {"q = r@", "Whole array used as a value"},
      {"r(1) = \"text\"@", "Array element type mismatch"},
      {"n(2147483647) = 1@", "Array too large"},
      {"t(1,1,1,1,1,1,1,1,1,1,1,1) = 1@", "Array too large"},
      {"(-2147483647-1) / -1 + 0.5@", ""},
      {"ConvertToString(\"%n\", 1)@", "Invalid format for ConvertToString"},
      {"ConvertToString(\"%*d\", 1)@", "Invalid format for ConvertToString"},
      {"ConvertToString(\"%d%d\", 1)@", "Invalid format for ConvertToString"},
      {"1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1@", ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> errors;
    int32_t position = 0;
    ExprValue value;
    ExprReduce(c.text, position, value, errors);
    if (c.message.empty()) {
      EXPECT_LE(errors.size(), 1u) << c.text.substr(0, 60);
    } else {
      ASSERT_FALSE(errors.empty()) << c.text.substr(0, 60);
      EXPECT_NE(std::find(errors.begin(), errors.end(), c.message), errors.end()) << c.text.substr(0, 60);
      EXPECT_LE(errors.size(), 4u) << c.text.substr(0, 60);
    }
    EXPECT_LE(std::abs(position), static_cast<int32_t>(c.text.size())) << c.text.substr(0, 60);
  }
  EXPECT_EQ(SymbolBlock(SymbolFind("n")), nullptr);
  EXPECT_EQ(SymbolBlock(SymbolFind("t")), nullptr);
}

// Statements that each make an array of a million elements, as a hostile
// control file or script may hold: the arrays together stay within their
// memory, and the user is asked once about the first statement refused; the
// others, refused for the same reason, reach only the message area. Evaluated
// again (as a fit does at every step), none is asked about again.
TEST_F(EqnServicesTest, ArraysTogetherStayWithinTheirMemory) {
  const struct {
    const char* name;
    const char* assigned;
    int statements;
  } cases[] = {{"s", " = \"x\";", 60}, {"q", "=1.0;", 325}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EqnSymbolsClear();
    const size_t boxesBefore = answerer.messages().size();
    int made = 0, refused = 0;
    std::string firstRefused;
    for (int n = 1; n <= 2 * c.statements; ++n) {
      const int k = (n - 1) % c.statements + 1;
      const std::string subscripts = c.name[0] == 's' ? "(99999, 99999, 99999)" : "(99999,99999,99999)";
      const std::string statement = c.name + std::to_string(k) + subscripts + c.assigned;
      int32_t position = 1;
      ExprValue value;
      ExprToken terminator;
      std::string message;
      EqnEvaluateText(statement, 0, position, value, terminator, message);
      if (message.empty()) {
        ++made;
      } else {
        ++refused;
        EXPECT_NE(message.find(statement.substr(0, statement.size() - 1)), std::string::npos);
        if (firstRefused.empty()) firstRefused = statement;
      }
      ASSERT_LE(SymbolArraysBytes(), kSymbolArraysMaxBytes);
    }
    EXPECT_GE(made, 1);
    EXPECT_GE(refused, c.statements);
    ASSERT_FALSE(firstRefused.empty());
    ASSERT_EQ(answerer.messages().size() - boxesBefore, 1u);
    EXPECT_EQ(answerer.messages()[boxesBefore].text,
              "There is an error in the equation\n\n\"" + firstRefused.substr(0, firstRefused.size() - 1) +
                  "\"\nArray not made: the arrays of the equations would take more than 256 MB");
  }
  // Arrays taken away give their memory back.
  SymbolTableReinitialise();
  EXPECT_EQ(SymbolArraysBytes(), 0);
}

// In a fit the symbol table is cleared at every fit of the job; a refusal
// met in one fit is not asked about again in the next, only in a new job.
TEST_F(EqnServicesTest, RefusalsAreAskedOncePerJob) {
  const auto evaluate = [](const std::string& statement) {
    EqnSymbolsClear();
    int32_t position = 1;
    ExprValue value;
    ExprToken terminator;
    std::string message;
    EqnEvaluateText(statement, 1, position, value, terminator, message);
    return message;
  };
  for (int job = 1; job <= 2; ++job) {
    std::string refusal;
    JobGateHold hold = JobGate::begin("The fit", kFitJob, refusal);
    ASSERT_TRUE(hold) << refusal;
    const size_t boxesBefore = answerer.messages().size();
    for (int fit = 0; fit < 3; ++fit) {
      EXPECT_NE(evaluate("w = nothing@"), "");
      EXPECT_NE(evaluate("u = nothing@"), "");  // the same kind: undefined
      EXPECT_NE(evaluate("3 + 4@"), "");        // another kind: no "="
    }
    EXPECT_EQ(answerer.messages().size() - boxesBefore, 2u) << "job " << job;
  }
}

// Refusals that name their own values (a subscript, each statement another)
// are one kind: one box in a job, and the statements after it tell the
// kind's count and its first statements in their message area.
TEST_F(EqnServicesTest, RefusalsNamingTheirOwnValuesAreOneKind) {
  std::string refusal;
  JobGateHold hold = JobGate::begin("The fit", kFitJob, refusal);
  ASSERT_TRUE(hold) << refusal;
  const int32_t low[1] = {1}, high[1] = {3};
  EqnSymbolDeclareArray("a", 1, low, high, kExprReal);
  std::string last;
  for (int k = 4; k <= 760; ++k) {
    int32_t position = 1;
    ExprValue value;
    ExprToken terminator;
    EqnEvaluateText("a(" + std::to_string(k) + ") = 1@", 1, position, value, terminator, last);
  }
  ASSERT_EQ(answerer.messages().size(), 1u);
  EXPECT_EQ(answerer.messages()[0].text.rfind(
                "There is an error in the equation\n\n\"a(4) = 1\"\nSubscript 1 (value 4) not in range 1- 3; assumed 1",
                0),
            0u)
      << answerer.messages()[0].text;
  EXPECT_NE(last.find("(757 equations with this kind of error in this job; the first:\n\"a(4) = 1\"\n\"a(5) = 1\"\n"
                      "\"a(6) = 1\")"),
            std::string::npos)
      << last;
}

TEST_F(EqnServicesTest, RandomTextsNeverBreakTheEvaluator) {
  static constexpr char kAlphabet[] = "abxy01239.,;@()=+-*/<>!&|\"$ {}_eE:KkfrMd";
  std::mt19937 random(35);
  std::uniform_int_distribution<int> length(0, 80), letter(0, sizeof kAlphabet - 2);
  for (int round = 0; round < 4000; ++round) {
    if (TheSymbolTable().count > 300) SymbolTableReinitialise();
    std::string text;
    for (int i = length(random); i > 0; --i) text += kAlphabet[letter(random)];
    std::vector<std::string> errors;
    int32_t position = 0;
    ExprValue value;
    ExprReduce(text, position, value, errors);
    ASSERT_LE(std::abs(position), static_cast<int32_t>(text.size())) << text;
    ASSERT_LE(errors.size(), 64u) << text;
  }
}

}  // namespace
}  // namespace brunvel::testing
