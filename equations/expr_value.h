// The typed value of the expression language and its text form.
#pragma once

#include <cstdint>
#include <string>

namespace brunvel {

// Value type codes; the numbers are those messages and the core's records use.
enum ExprType : int32_t {
  kExprUndefined = 0,
  kExprInteger = 1,
  kExprReal = 2,
  kExprBoolean = 3,
  kExprTime = 4,
  kExprString = 5,
  kExprPointer = 6,
  kExprSetUndefined = 11,
};

// An instant: seconds since 1970-01-01 00:00:00 UTC (unsigned 32 bits) and
// milliseconds 0..999. Ordered by seconds, then milliseconds.
struct ExprTime {
  int32_t milliseconds = 0;
  uint32_t seconds = 0;
};

bool ExprTimeLess(const ExprTime& a, const ExprTime& b);

// The marker of an unset integer element.
inline constexpr int32_t kExprUnsetInteger = INT32_MIN;

// One value. A whole array is never copied into a value: isArray only tells
// that a symbol's value stands for its array, whose block the symbol owns.
struct ExprValue {
  int32_t type = kExprUndefined;
  bool isArray = false;
  int32_t integer = 0;  // integer, pointer-to-symbol index, function code
  double real = 0.0;
  bool boolean = false;
  ExprTime time;
  std::string text;

  static ExprValue Integer(int32_t v);
  static ExprValue Real(double v);
  static ExprValue Boolean(bool v);
  static ExprValue Time(ExprTime v);
  static ExprValue String(std::string v);
};

// The word that messages use for a type code ("integer", "real", ...).
const char* ExprTypeWord(int32_t type);

// The text form of a value ("int 42", "real 0.1", ...). With checkUndefined a
// real equal to the missing-value marker reads "real [undefined]".
std::string ExprValueToText(const ExprValue& value, bool checkUndefined);

// Locale-independent "%.16g".
std::string ExprRealText(double x);

}  // namespace brunvel
