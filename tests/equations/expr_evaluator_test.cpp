// The lexer, the evaluator and the built-in functions, driven through whole
// expressions: value type, value and message list, under a fixed clock.
#include "equations/expr_evaluator.h"

#include <cmath>

#include "core/data/values/core_capacities.h"
#include "tests/equations/expr_test_support.h"

namespace brunvel::testing {
namespace {

using Errors = std::vector<std::string>;

// One row of a table: the text to evaluate and everything expected from it. For a type other than
// integer, real or boolean the number is not compared, so the 0 in such rows is only a filler.
struct Case {
  const char* text;
  int32_t type;
  double number;  // integer, real or boolean (0/1) as a double
  Errors errors;
};

class ExprEvaluatorTest : public ExprTest {
 protected:
  // The whole message list is compared, so an extra message fails a row just as a missing one
  // does. The checks are EXPECTs, so one bad row does not hide the rows after it.
  void Check(const Case& c) {
    const Outcome out = Eval(c.text);
    EXPECT_EQ(out.errors, c.errors) << c.text;
    EXPECT_EQ(out.value.type, c.type) << c.text;
    if (out.value.type == kExprInteger) {
      // Every 32-bit integer is exact as a double, so this comparison loses nothing, even at
      // INT32_MIN.
      EXPECT_EQ(out.value.integer, c.number) << c.text;
    } else if (out.value.type == kExprReal) {
      EXPECT_DOUBLE_EQ(out.value.real, c.number) << c.text;
    } else if (out.value.type == kExprBoolean) {
      EXPECT_EQ(out.value.boolean ? 1.0 : 0.0, c.number) << c.text;
    }
  }
};

TEST_F(ExprEvaluatorTest, ArithmeticLogicAndAssignment) {
  // An operation that is refused yields its left operand with that operand's type: 1/0.0 is the
  // integer 1, and 1 + true is 1. Integer arithmetic wraps at 32 bits, so 65536 * 65536 = 2^32
  // gives 0. "false && false || true" is false because it groups as false && (false || true),
  // unlike in C. An assignment is itself a value, so "1 + z = 2;" sets z and gives 3. A number out
  // of range counts as 0, which is why 1e999 + 1.0 is 1.
  const Case cases[] = {
      {"1+2*3@", kExprInteger, 7, {}},
      {"(1+2)*3@", kExprInteger, 9, {}},
      {"2-3-4@", kExprInteger, -5, {}},
      {"7/2@", kExprInteger, 3, {}},
      {"-7/2@", kExprInteger, -3, {}},
      {"7/2.0@", kExprReal, 3.5, {}},
      {"2*-3@", kExprInteger, -6, {}},
      {"3-2@", kExprInteger, 1, {}},
      {"false && false || true@", kExprBoolean, 0, {}},
      {"1 < 2 && 2 < 3@", kExprBoolean, 1, {}},
      {"!(1 >= 2) && 2 != 3 && 2 <= 2 && 3 > 2 && 2 == 2@", kExprBoolean, 1, {}},
      {"x = 5@", kExprInteger, 5, {}},
      {"1 + z = 2;", kExprInteger, 3, {}},
      {"2147483647 + 1@", kExprInteger, INT32_MIN, {}},
      {"(-2147483647-1) / -1@", kExprInteger, INT32_MIN, {}},
      {"-(-2147483647-1)@", kExprInteger, INT32_MIN, {}},
      {"65536 * 65536@", kExprInteger, 0, {}},
      {"1/0@", kExprInteger, 1, {"Integer/integer divide by 0 attempted"}},
      {"1.0/0@", kExprReal, 1, {"Real/integer divide by 0 attempted"}},
      {"1/0.0@", kExprInteger, 1, {"Integer/real divide by 0 attempted"}},
      {"1.0/0.0@", kExprReal, 1, {"Real/real divide by 0 attempted"}},
      {"u + 1@", kExprUndefined, 0, {"Undefined variable \"u\": nothing has given it a value"}},
      {"\"a\" < \"b\"@", kExprBoolean, 0, {"Cannot use this relational operator with this combination of data types"}},
      {"true < false@", kExprBoolean, 0, {"Cannot use this relational operator with this combination of data types"}},
      {"1 + true@", kExprInteger, 1, {"Incompatible operand types"}},
      {"\"a\" * \"b\"@", kExprString, 0, {"Cannot use this arithmetic operator with this combination of data types"}},
      {"1 && 2@", kExprInteger, 1, {"Logical AND on non-boolean"}},
      {"-true@", kExprBoolean, 1, {"Unary negation of non-numeric type"}},
      {"!1@", kExprInteger, 1, {"Unary not of non-boolean"}},
      {"1 2@", kExprUndefined, 0, {"Expression error"}},
      {"sin 2@", kExprUndefined, 0, {"Expression error"}},
      {"{1}@", kExprUndefined, 0, {"Illegal operator type for precedence", "Expression error"}},
      {"1+2", kExprUndefined, 0, {kExprNoEndMark}},
      {"1 | 2@", kExprUndefined, 0, {kExprIllegalCharacter}},
      {"1 # 2@", kExprUndefined, 0, {kExprIllegalCharacter}},
      {"$Foo@", kExprUndefined, 0, {"No such system variable"}},
      {"$ x@", kExprUndefined, 0, {"Bad format for system variable"}},
      {"99999999999@", kExprInteger, 0, {"Integer out of range"}},
      {"1e999 + 1.0@", kExprReal, 1, {"Real out of range"}},
  };
  // The rows share one symbol table, and assignments such as "x = 5@" stay in it. The row that
  // expects u to be undefined therefore relies on no earlier row assigning u.
  for (const Case& c : cases) Check(c);
}

TEST_F(ExprEvaluatorTest, BuiltinFunctions) {
  // A wrong argument type or count hands back the first argument, so pow(2.0) is 2, while a domain
  // error such as log(0.0) gives 0. RealToInteger cuts toward zero and gives INT32_MIN for 1e10,
  // which does not fit. ApproxEqual without a third argument is strict enough to tell 1.0 from 1.0
  // + 1e-15, yet takes 0.0 and 1e-17 as equal. TimeToInteger packs hours, minutes, seconds and
  // milliseconds into digits: 06:00:00.000 becomes 60000000.
  const Case cases[] = {
      {"sqrt(2.0)@", kExprReal, std::sqrt(2.0), {}},
      {"sqrt(2)@", kExprInteger, 2, {"Argument 1of function sqrt is type integer, but must be real"}},
      {"sqrt(-1.0)@", kExprReal, 0, {"sqrt cannot have arg < 0"}},
      {"log(0.0)@", kExprReal, 0, {"log cannot have arg <= 0"}},
      {"atan2(0.0, 0.0)@", kExprReal, 0, {"atan2 cannot have both args=0.0"}},
      {"atan2(1.0, 0.0)@", kExprReal, 1.5707963267948966, {}},
      {"sin(1.0, 2.0)@", kExprReal, 1, {"Function sin requires 1 argument, not2"}},
      {"pow(2.0)@", kExprReal, 2, {"Function pow requires 2 arguments, not1"}},
      {"pow(2.0, 10.0)@", kExprReal, 1024, {}},
      {"exp(0.0) + cos(0.0) + tan(0.0) + acos(1.0) + atan(0.0)@", kExprReal, 2, {}},
      {"abs(-3)@", kExprInteger, 3, {}},
      {"abs(-2.5)@", kExprReal, 2.5, {}},
      {"min(3, 2.5)@", kExprReal, 2.5, {}},
      {"max(4, 4)@", kExprInteger, 4, {}},
      {"max(1, true)@", kExprUndefined, 0, {"arguments of min must be integer or real, or both time"}},
      {"min(1)@", kExprInteger, 1, {"Function min requires 2 arguments, not1"}},
      {"abs(1, 2)@", kExprInteger, 1, {"Function abs requires 1 argument, not2"}},
      {"RealToInteger(-2.7)@", kExprInteger, -2, {}},
      {"RealToInteger(1e10)@", kExprInteger, INT32_MIN, {}},
      {"BoolToInteger(1 < 2)@", kExprInteger, 1, {}},
      {"ApproxEqual(1.0, 1.0)@", kExprBoolean, 1, {}},
      {"ApproxEqual(1.0, 1.0 + 1e-15)@", kExprBoolean, 0, {}},
      {"ApproxEqual(1.0, 1.001, 0.01)@", kExprBoolean, 1, {}},
      {"ApproxEqual(0.0, 1e-17)@", kExprBoolean, 1, {}},
      {"ApproxEqual(1e-17, 1.0)@", kExprBoolean, 0, {}},
      {"ApproxEqual(1, 2)@",
       kExprInteger,
       1,
       {"Argument 1of function ApproxEqual is type integer, but must be real",
        "Argument 2of function ApproxEqual is type integer, but must be real"}},
      {"ConvertToReal(\"%lf\", \"2.5\")@", kExprReal, 2.5, {}},
      {"ConvertToReal(\"x=%le;\", \"x= 1e3\")@", kExprReal, 1000, {}},
      {"ConvertToReal(\"%lf\", \"abc\")@", kExprReal, -9.87e-65, {}},
      {"ConvertToReal(\"%d\", \"2\")@", kExprReal, -9.87e-65, {"Invalid format for ConvertToReal"}},
      {"DateToInteger($CurrentTime)@", kExprInteger, 20240301, {}},
      {"TimeToInteger($CurrentTime)@", kExprInteger, 60000000, {}},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(ExprEvaluatorTest, ConvertToStringParsesTheFormat) {
  // A format may hold one conversion that matches the value's type, plus literal text and %%.
  // Formats such as %n, %*d or a second %d would make a printf-style call use arguments that were
  // not passed, so they are refused. The result is then the format text itself, still a string.
  const struct { const char* text; const char* result; Errors errors; } cases[] = {
      {"ConvertToString(\"%.2f\", 3.14159)@", "3.14", {}},
      {"ConvertToString(\"%d\", 42)@", "42", {}},
      {"ConvertToString(\"[%5s]%%\", \"ab\")@", "[   ab]%", {}},
      {"ConvertToString(\"%d\", true)@", "1", {}},
      {"ConvertToString(\"%120d\", 1)@", "%120d", {"Invalid format for ConvertToString"}},
      {"ConvertToString(\"%64d%56d\", 1)@", "%64d%56d", {"Invalid format for ConvertToString"}},
      {"ConvertToString(\"%60d|%60d\", 1)@", "%60d|%60d", {"Invalid format for ConvertToString"}},
      {"ConvertToString(\"%n\", 1)@", "%n", {"Invalid format for ConvertToString"}},
      {"ConvertToString(\"%*d\", 1)@", "%*d", {"Invalid format for ConvertToString"}},
      {"ConvertToString(\"%s\", 1)@", "%s", {"Invalid format for ConvertToString"}},
      {"ConvertToString(\"%d %d\", 1)@", "%d %d", {"Invalid format for ConvertToString"}},
      {"ConvertToString(\"%ld\", 1)@", "%ld", {"Invalid format for ConvertToString"}},
  };
  for (const auto& c : cases) {
    const Outcome out = Eval(c.text);
    EXPECT_EQ(out.errors, c.errors) << c.text;
    EXPECT_EQ(out.value.type, kExprString) << c.text;
    EXPECT_EQ(out.value.text, c.result) << c.text;
  }
  // Two conversions are refused for a single value, even though each width of 60 is accepted on
  // its own.
  const Outcome wide = Eval("ConvertToString(\"%60d%60s\", 1)@");
  EXPECT_EQ(wide.errors, Errors{"Invalid format for ConvertToString"});
  // A lone %60s filled by exactly 60 characters passes, and joining an empty string to the result
  // adds no message.
  const Outcome long120 = Eval("ConvertToString(\"%60s\", \"" + std::string(60, 'a') + "\") + \"\"@");
  EXPECT_TRUE(long120.errors.empty());
  // The joined format is only 6 + 59 = 65 characters, so it passes whole. Its output is 60 + 1 +
  // 59 = 120, because %% prints one character, and that is what gets cut to 99.
  const Outcome cut = Eval("ConvertToString(\"%60d%%\" + \"" + std::string(59, '-') + "\", 7)@");
  EXPECT_EQ(cut.errors, Errors{"Result of ConvertToString is 120characters; truncated to 99"});
  EXPECT_EQ(cut.value.text.size(), 99u);
}

TEST_F(ExprEvaluatorTest, AssignmentsArraysAndUndefined) {
  EXPECT_EQ(Eval("x = 5@").value.integer, 5);
  const Outcome y = Eval("y = x + 0.5@");
  EXPECT_EQ(y.value.type, kExprReal);
  EXPECT_EQ(y.value.real, 5.5);
  // Count and index are taken while x and y both exist, so the effect of the deletion can be
  // measured against them.
  const int32_t count = TheSymbolTable().count;
  const int32_t yIndex = SymbolFind("y");
  // Assigning $Undefined deletes the symbol. The table closes the gap, so y moves down one place:
  // an index kept from before a deletion may point at another symbol.
  const Outcome removed = Eval("x = $Undefined@");
  EXPECT_TRUE(removed.errors.empty());
  EXPECT_EQ(removed.value.type, kExprSetUndefined);
  EXPECT_EQ(SymbolFind("x"), -1);
  EXPECT_EQ(SymbolFind("y"), yIndex - 1);
  EXPECT_EQ(TheSymbolTable().count, count - 1);

  // Assigning to an element of an unknown name creates the array, here with subscripts 0 to 10.
  const Outcome a = Eval("a(3) = 2.5@");
  EXPECT_TRUE(a.errors.empty());
  EXPECT_EQ(SymbolBlock(SymbolFind("a"))->high[0], 10);
  EXPECT_EQ(Eval("a(3)@").value.real, 2.5);
  // An element that was never set reads as the missing-value marker, and the negative position
  // tells the caller that something undefined was used.
  const Outcome missing = Eval("a(4)@");
  EXPECT_EQ(missing.value.real, NO_VALUE);
  EXPECT_LT(missing.position, 0);
  // A subscript outside the range falls back to the low bound, so a(12) reads a(0) and reports it.
  const Outcome outside = Eval("a(12)@");
  EXPECT_EQ(outside.errors, Errors{"Subscript 1 (value 12) not in range 0- 10; assumed 0"});
  const Outcome fraction = Eval("a(1.5)@");
  EXPECT_EQ(fraction.errors, Errors{"Subscript 1is not an integer; assumed 1"});
  EXPECT_EQ(Eval("a(1, 2)@").errors, Errors{"Array has 1subscripts; your array reference has 2"});
  // The array holds reals, so the integer 4 is converted when stored and reads back as 4.0. A
  // string cannot be converted and is refused.
  EXPECT_EQ(Eval("a(2) = 4@").errors, Errors{});
  EXPECT_EQ(Eval("a(2)@").value.real, 4.0);
  EXPECT_EQ(Eval("a(2) = \"text\"@").errors, Errors{"Array element type mismatch"});
  // The array name yields no value, so the addition then reports an undefined operand as well: one
  // mistake, two messages.
  EXPECT_EQ(Eval("a + 1@").errors, (Errors{"Whole array used as a value", "Undefined variable"}));
  // The missing operand is found at the end mark, before a closing parenthesis, inside an argument
  // list and right after the equals sign, with a single message each time.
  for (const char* broken : {"x = 2 *@", "x = (1 +)@", "x = max(1, -)@", "x =@"})
    EXPECT_EQ(Eval(broken).errors, Errors{"An operator has no operand after it"}) << broken;
  EXPECT_EQ(Eval("b = a@").errors, Errors{"Whole array used as a value"});
  // Unlike an assignment, reading an element of an unknown name does not create an array.
  EXPECT_EQ(Eval("q(1)@").errors, Errors{"Array reference undefined"});
  EXPECT_EQ(Eval("1 + $Undefined@").errors, Errors{"$Undefined can only be assigned to a name"});
  EXPECT_EQ(Eval("&(1)@").errors, Errors{"Operator & must be followed by a name"});
  // A pointer is the symbol's index in the table, so it stays right only while no earlier symbol
  // is deleted.
  const Outcome pointer = Eval("&a@");
  EXPECT_EQ(pointer.value.type, kExprPointer);
  EXPECT_EQ(pointer.value.integer, SymbolFind("a"));
}

TEST_F(ExprEvaluatorTest, EmptyExpressionsAndCommaLists) {
  // An expression with nothing before its terminator is not an error; it gives a value of string
  // type.
  const Outcome empty = Eval(";");
  EXPECT_TRUE(empty.errors.empty());
  EXPECT_EQ(empty.value.type, kExprString);
  const std::string text = "1, 2@";
  Outcome first = Eval(text);
  EXPECT_EQ(first.value.integer, 1);
  // The comma is at index 1 and the position returned is the one after it. Passing it back in
  // evaluates the next item of the list.
  EXPECT_EQ(first.position, 2);
  Outcome second = Eval(text, first.position);
  EXPECT_EQ(second.value.integer, 2);
}

TEST_F(ExprEvaluatorTest, StringsAndConcatenation) {
  // The script text holds a single backslash, as the doubling is C++ escaping. The lexer keeps it
  // as an ordinary character and reads no escape sequences.
  EXPECT_EQ(Eval("\"a\\b\"@").value.text, "a\\b");
  // The parts have 60 and 50 characters, both under 99, so only the joining can cause this
  // message.
  const Outcome joined = Eval("\"" + std::string(60, 'a') + "\" + \"" + std::string(50, 'b') + "\"@");
  EXPECT_EQ(joined.errors, Errors{"Result string length 110 is too long; truncated to 99"});
  EXPECT_EQ(joined.value.text.size(), 99u);
  const Outcome literal = Eval("\"" + std::string(120, 'c') + "\"@");
  EXPECT_EQ(literal.errors, Errors{"String in script is 120 characters; truncated to 99"});
  // The open string swallows the @ too, so the missing end mark is reported along with the
  // unclosed string.
  EXPECT_EQ(Eval("\"abc@").errors, (Errors{"unclosed string", kExprNoEndMark}));
}

TEST_F(ExprEvaluatorTest, SystemVariablesUnderAFixedClock) {
  EXPECT_EQ(Eval("$DayNumber@").value.integer, 66900);  // 2024-03-01
  now = 946684800;                                      // 2000-01-01 00:00:00 UTC
  // From 2000-01-01 to 2024-03-01 there are 8826 days, and 66900 - 8826 = 58074.
  EXPECT_EQ(Eval("$DayNumber@").value.integer, 58074);
  // The checks below count from the fixed moment, 06:00, so the clock has to be put back: 6 x 3600
  // = 21600.
  now = kFixedNow;
  EXPECT_EQ(Eval("$TimeOfDay@").value.integer, 21600);
  // Subtracting two times gives an integer number of seconds, not another time.
  EXPECT_EQ(Eval("$CurrentTime - $CurrentMidnight@").value.integer, 21600);
  EXPECT_EQ(Eval("min($CurrentTime, $CurrentMidnight) == $CurrentMidnight@").value.boolean, true);
  EXPECT_EQ(Eval("$CheckoutMode + $TimeZoneDiff@").value.integer, 0);
  EXPECT_EQ(Eval("$$x@").errors.front(), "Bad format for system variable");
}

TEST_F(ExprEvaluatorTest, TimeConstantsInLocalTime) {
  // The fixed clock stands at 06:00, so kFixedNow - 21600 is that day's midnight and 10:30 adds
  // 37800 seconds. The digits after the point are a count of milliseconds, not a decimal fraction:
  // "15.5" is 15 seconds and 5 ms.
  const struct { const char* text; int64_t seconds; int32_t ms; Errors errors; } cases[] = {
      {"2024.1.15@", 1705276800, 0, {}},
      {"2024.1.15.10:30@", 1705276800 + 37800, 0, {}},
      {"10:30@", kFixedNow - 21600 + 37800, 0, {}},
      {"05:00@", kFixedNow - 21600 + 86400 + 18000, 0, {}},  // already past: tomorrow
      {"10:30:15.5@", kFixedNow - 21600 + 37815, 5, {}},
      {"1:2:3:4@", 0, 0, {"Bad format time constant (3)"}},
      {"1.2.3.4@", 0, 0, {"Bad format time constant (1)"}},
  };
  for (const auto& c : cases) {
    const Outcome out = Eval(c.text);
    EXPECT_EQ(out.errors, c.errors) << c.text;
    // For a malformed constant only the message is pinned; its value and type are left open.
    if (!c.errors.empty()) continue;
    EXPECT_EQ(out.value.type, kExprTime) << c.text;
    EXPECT_EQ(out.value.time.seconds, static_cast<uint32_t>(c.seconds)) << c.text;
    EXPECT_EQ(out.value.time.milliseconds, c.ms) << c.text;
  }
  // A time minus one 1.6 s earlier rounds to 2, minus one 1.4 s earlier to 1.
  EXPECT_EQ(Eval("10:30:15.800 - 10:30:14.200@").value.integer, 2);
  EXPECT_EQ(Eval("10:30:15.600 - 10:30:14.200@").value.integer, 1);
}

TEST_F(ExprEvaluatorTest, LexerTokens) {
  // A name counts as an array reference only when the parenthesis follows it directly; with a
  // blank between, it is a plain variable. A minus is binary after a constant but unary after an
  // operator or at the start. A single | and an empty text both give an error token.
  const struct { const char* text; std::vector<int32_t> types; } cases[] = {
      {"x(", {tt_ArrayRef, tt_LParen}},
      {"x (", {tt_Variable, tt_LParen}},
      {"3-2", {tt_IntConst, tt_OpAdd, tt_IntConst}},
      {"3*-2", {tt_IntConst, tt_OpMul, tt_OpUnary, tt_IntConst}},
      {"-2", {tt_OpUnary, tt_IntConst}},
      {"12. .5 1e3 1.5E-3", {tt_RealConst, tt_RealConst, tt_RealConst, tt_RealConst}},
      {"a||b", {tt_Variable, tt_OpOr, tt_Variable}},
      {"a|b", {tt_Variable, tt_Error}},
      {"sin(", {tt_Function, tt_LParen}},
      {"", {tt_Error}},
  };
  for (const auto& c : cases) {
    // Both tokens are new for each text, so a leading minus sees nothing before it. Within a text
    // the loop never sets previous itself: ExprTokenRead has to keep it up to date, or the minus
    // in "3-2" would come out unary.
    ExprToken previous, token;
    int32_t position = 0;
    std::vector<int32_t> types;
    for (size_t i = 0; i < c.types.size(); ++i) {
      ExprTokenRead(c.text, position, previous, token);
      types.push_back(token.type);
    }
    EXPECT_EQ(types, c.types) << c.text;
    // Reading must not move past the end of the text, not even for the empty one.
    EXPECT_LE(position, static_cast<int32_t>(std::string_view(c.text).size()));
  }
}

TEST_F(ExprEvaluatorTest, EvaluateNumeric) {
  Errors errors;
  // The position is both input and output, so it goes back to 0 before each new text.
  int32_t position = 0;
  EXPECT_EQ(ExprEvaluateNumeric("3*2@", position, nullptr, errors), 6.0);
  position = 0;
  // An undefined or non-numeric result comes back as 0.0, which a valid expression can give too,
  // so a caller has to look at the messages to tell them apart.
  EXPECT_EQ(ExprEvaluateNumeric("nothing@", position, nullptr, errors), 0.0);
  EXPECT_EQ(errors, Errors{"Expression contains one or more undefined variables"});
  position = 0;
  EXPECT_EQ(ExprEvaluateNumeric("true@", position, nullptr, errors), 0.0);
  // The list is not cleared between the calls, yet it holds just this one message, so each call
  // replaces what the last one left.
  EXPECT_EQ(errors, Errors{"Expression must be numeric (integer or real)"});
}

}  // namespace
}  // namespace brunvel::testing
