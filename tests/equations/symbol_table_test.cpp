// The symbol table: built-in symbols, capacity, automatic array bounds,
// offsets, typed elements and the text form of values.
#include "equations/symbol_table.h"

#include "core/data/values/core_capacities.h"
#include "tests/equations/expr_test_support.h"

namespace brunvel::testing {
namespace {

using SymbolTableTest = ExprTest;

// SetUp has just rebuilt the table, so the 22 built-ins hold indices 0 to 21. The numbers are
// spelled out here, so adding or reordering a built-in means updating them.
TEST_F(SymbolTableTest, BuiltinsTakeTheFirstIndices) {
  EXPECT_EQ(SymbolFind("true"), 0);
  EXPECT_EQ(SymbolFind("false"), 1);
  EXPECT_EQ(SymbolFind("sin"), 2);
  EXPECT_EQ(SymbolFind("TimeToInteger"), 21);
  EXPECT_EQ(TheSymbolTable().count, 22);
  EXPECT_EQ(TheSymbolTable().SymbolBuiltinCount, 22);
  EXPECT_EQ(TheSymbolTable().SymbolOptions, 17);
}

TEST_F(SymbolTableTest, CapacityAndExistingNames) {
  const int32_t x = SymbolDefine("x", ExprValue::Integer(3), 0);
  // Defining a name that exists returns its old index and changes nothing: the real 1.0 and the
  // kind 12 are dropped, and the integer with kind 0 stays.
  EXPECT_EQ(SymbolDefine("x", ExprValue::Real(1.0), 12), x);
  EXPECT_EQ(TheSymbolTable().records[x].value.type, kExprInteger);
  EXPECT_EQ(TheSymbolTable().records[x].kind, 0);
  // Naming each symbol after the current count keeps the names distinct. A repeated name would
  // return an existing index without raising the count, and the loop would not end.
  while (TheSymbolTable().count < kSymbolCapacity)
    ASSERT_GE(SymbolDefine("s" + std::to_string(TheSymbolTable().count), ExprValue{}, 0), 0);
  EXPECT_EQ(SymbolDefine("one_more", ExprValue{}, 0), -1);
  EXPECT_EQ(TheSymbolTable().count, kSymbolCapacity);
}

TEST_F(SymbolTableTest, BoundsChosenFromTheFirstSubscript) {
  // A first subscript up to 10 gives 0 to 10, one up to 100 gives 0 to 100, and a larger one gives
  // the block of a hundred around it: 250 lies in 200 to 299.
  const struct { int32_t d, low, high; } cases[] = {
      {7, 0, 10}, {10, 0, 10}, {11, 0, 100}, {57, 0, 100}, {100, 0, 100}, {101, 100, 199}, {250, 200, 299},
      {1000, 1000, 1099}};
  for (const auto& c : cases) {
    const int32_t index = SymbolDefine("a" + std::to_string(c.d), ExprValue{}, 0);
    // Both are overwritten with the chosen bounds, so they start afresh for each symbol.
    int32_t low = -1, high = 0;
    ASSERT_EQ(SymbolArrayCreate(index, 1, &c.d, &low, &high, kExprReal), ArrayCreateResult::Ok);
    EXPECT_EQ(low, c.low) << c.d;
    EXPECT_EQ(high, c.high) << c.d;
    EXPECT_EQ(SymbolBlock(index)->elementCount(), c.high - c.low + 1);
  }
}

TEST_F(SymbolTableTest, OffsetsAndOutOfRangeSubscripts) {
  const int32_t index = SymbolDefine("g", ExprValue{}, 0);
  int32_t low[2] = {0, 0}, high[2] = {10, 100};
  ASSERT_EQ(SymbolArrayCreate(index, 2, nullptr, low, high, kExprInteger), ArrayCreateResult::Ok);
  int32_t s1[2] = {2, 5};
  // The last subscript runs fastest: the second dimension has 101 elements, so (2, 5) is at 2 *
  // 101 + 5 = 207.
  EXPECT_EQ(SymbolSubscriptOffset(2, s1, *SymbolBlock(index)), 207);
  int32_t s2[2] = {12, 5};
  // 12 is above the upper bound 10, so the caller's own subscript is set to 0 and the offset
  // becomes 0 * 101 + 5.
  EXPECT_EQ(SymbolSubscriptOffset(2, s2, *SymbolBlock(index)), 5);
  EXPECT_EQ(s2[0], 0);
}

TEST_F(SymbolTableTest, NewElementsReadTheirUnsetMarkers) {
  const int32_t d = 3;
  const struct { int32_t type; const char* name; } cases[] = {{kExprInteger, "i"}, {kExprReal, "r"}, {kExprString, "t"}};
  for (const auto& c : cases) {
    const int32_t index = SymbolDefine(c.name, ExprValue{}, 0);
    int32_t low = -1, high = 0;
    SymbolArrayCreate(index, 1, &d, &low, &high, c.type);
    ExprValue out;
    SymbolElementGet(index, 4, out);
    EXPECT_EQ(out.type, c.type);
    if (c.type == kExprInteger) {
      EXPECT_EQ(out.integer, INT32_MIN);
    } else if (c.type == kExprReal) {
      // NO_VALUE is an ordinary number, not a NaN, so a plain comparison finds it.
      EXPECT_EQ(out.real, NO_VALUE);
    } else {
      EXPECT_EQ(out.text, "[undefined]");
    }
  }
}

TEST_F(SymbolTableTest, ElementsKeepTheirTypeAndLongTextsReadCut) {
  const int32_t d = 1;
  const int32_t index = SymbolDefine("r", ExprValue{}, 0);
  int32_t low = -1, high = 0;
  SymbolArrayCreate(index, 1, &d, &low, &high, kExprReal);
  // An integer is converted to the array's real type and reads back as 4.0; a string has no such
  // conversion and is refused.
  EXPECT_EQ(SymbolElementSet(index, 1, ExprValue::Integer(4)), ElementSetResult::Ok);
  EXPECT_EQ(SymbolElementSet(index, 2, ExprValue::String("x")), ElementSetResult::TypeMismatch);
  ExprValue out;
  SymbolElementGet(index, 1, out);
  EXPECT_EQ(out.type, kExprReal);
  EXPECT_EQ(out.real, 4.0);
  const int32_t texts = SymbolDefine("t", ExprValue{}, 0);
  // low and high still hold the 0 and 10 that the first array was given.
  SymbolArrayCreate(texts, 1, &d, &low, &high, kExprString);
  SymbolElementSet(texts, 0, ExprValue::String(std::string(150, 'q')));
  SymbolElementGet(texts, 0, out);
  EXPECT_EQ(out.text, std::string(100, 'q'));
}

TEST_F(SymbolTableTest, TooLargeArraysAllocateNothing) {
  const int32_t index = SymbolDefine("big", ExprValue{}, 0);
  // Each dimension has 2^31 elements, 2^62 together, so a size worked out in 32 bits would
  // overflow before it could be compared with a limit.
  int32_t low[2] = {0, 0}, high[2] = {INT32_MAX, INT32_MAX};
  EXPECT_EQ(SymbolArrayCreate(index, 2, nullptr, low, high, kExprReal), ArrayCreateResult::TooLarge);
  EXPECT_EQ(SymbolBlock(index), nullptr);
  // Eleven dimensions of one element make a single element, so it is the number of dimensions that
  // is refused here.
  int32_t lows[11] = {}, highs[11] = {};
  EXPECT_EQ(SymbolArrayCreate(index, 11, nullptr, lows, highs, kExprReal), ArrayCreateResult::TooLarge);
}

TEST_F(SymbolTableTest, DeleteMovesLaterSymbolsDown) {
  SymbolTableReinitialise();
  // Dropping the built-ins makes n0 the symbol at index 0, so the number in a name equals its
  // index until the deletion.
  TheSymbolTable().count = 0;  // a table of ten plain symbols
  for (int i = 0; i < 10; ++i) SymbolDefine("n" + std::to_string(i), ExprValue::Integer(i), 0);
  // n4 to n9 each move down one place, so an index kept from before the deletion now names the
  // following symbol.
  SymbolDelete(3);
  EXPECT_EQ(TheSymbolTable().count, 9);
  EXPECT_EQ(TheSymbolTable().records[3].name, "n4");
  EXPECT_EQ(TheSymbolTable().records[3].value.integer, 4);
}

TEST(ExprValueText, Forms) {
  ExprValue time;
  time.type = kExprTime;
  // Reads as 5 milliseconds after the start of 1970.
  time.time = {5, 0};
  ExprValue pointer;
  pointer.type = kExprPointer;
  // 26 is 1a in hexadecimal, the form in which the text shows it.
  pointer.integer = 26;
  ExprValue marker;
  marker.type = kExprSetUndefined;
  const struct { ExprValue value; const char* text; } cases[] = {
      {ExprValue{}, "UNDEFINED"},
      {ExprValue::Integer(42), "int 42"},
      {ExprValue::Real(0.1), "real 0.1"},
      {ExprValue::Real(1.0 / 3.0), "real 0.3333333333333333"},
      {ExprValue::Real(NO_VALUE), "real [undefined]"},
      {ExprValue::Boolean(false), "bool false"},
      {ExprValue::String("abc"), "\"abc\""},
      {time, "time 1970.01.01.00:00:00.005 UTC"},
      {marker, "[set to undefined]"},
      {pointer, "unknown type 1a"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExprValueToText(c.value, true), c.text);
  // With the flag off, the marker is written as the number it is stored as.
  EXPECT_EQ(ExprValueToText(ExprValue::Real(NO_VALUE), false), "real -9.87654e-35");
}

}  // namespace
}  // namespace brunvel::testing
