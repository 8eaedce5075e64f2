// The typed value of the expression language and its text form.
#include "equations/expr_value.h"

#include <cstdio>
#include <ctime>

#include "core/data/values/core_capacities.h"
#include "core/data/text/number_text.h"

namespace brunvel {

// Builds the typed values of the expression language and turns them into text for people to read.
// Each factory starts from a default value and sets the type code and the one field belonging to
// it. The other fields keep their defaults, and a reader must look at the type before choosing a
// field, as the text function does. Instants are ordered by whole seconds first, so milliseconds
// matter only within the same second.
bool ExprTimeLess(const ExprTime& a, const ExprTime& b) {
  if (a.seconds != b.seconds) return a.seconds < b.seconds;
  // Compared as unsigned, so a negative millisecond count sorts after 0..999 instead of before it.
  return static_cast<uint32_t>(a.milliseconds) < static_cast<uint32_t>(b.milliseconds);
}

ExprValue ExprValue::Integer(int32_t v) {
  ExprValue x;
  x.type = kExprInteger;
  x.integer = v;
  return x;
}
ExprValue ExprValue::Real(double v) {
  ExprValue x;
  x.type = kExprReal;
  x.real = v;
  return x;
}
ExprValue ExprValue::Boolean(bool v) {
  ExprValue x;
  x.type = kExprBoolean;
  x.boolean = v;
  return x;
}
ExprValue ExprValue::Time(ExprTime v) {
  ExprValue x;
  x.type = kExprTime;
  x.time = v;
  return x;
}
ExprValue ExprValue::String(std::string v) {
  ExprValue x;
  x.type = kExprString;
  x.text = std::move(v);
  return x;
}

const char* ExprTypeWord(int32_t type) {
  switch (type) {
    case 0: return "undefined";
    case 1: return "integer";
    case 2: return "real";
    case 3: return "boolean";
    case 4: return "time";
    case 5: return "string";
    case 6: return "ptr to symbol";
    case 7: return "array of integers";
    case 8: return "array of reals or integers";
    case 9: return "array of reals";
    case 10: return "array of booleans";
    default: return "???";
  }
}

// Sixteen significant digits do not tell all doubles apart: 0.1 + 0.2 reads "0.3".
std::string ExprRealText(double x) { return FormatNumberC(x, NumberStyle::General, 16); }

std::string ExprValueToText(const ExprValue& value, bool checkUndefined) {
  char buffer[80];
  switch (value.type) {
    case kExprUndefined: return "UNDEFINED";
    case kExprInteger: return "int " + std::to_string(value.integer);
    case kExprReal:
      // The comparison is exact, and without checkUndefined the marker is printed like an ordinary
      // number.
      if (checkUndefined && value.real == NO_VALUE) return "real [undefined]";
      return "real " + ExprRealText(value.real);
    case kExprBoolean: return value.boolean ? "bool true" : "bool false";
    case kExprTime: {
      const time_t seconds = static_cast<time_t>(value.time.seconds);
      std::tm parts{};
      if (gmtime_r(&seconds, &parts) == nullptr) return "[invalid time]";
      // Fields are zero-padded: 86400 seconds and 5 milliseconds give "time
      // 1970.01.02.00:00:00.005 UTC".
      std::snprintf(buffer, sizeof buffer, "time %04d.%02d.%02d.%02d:%02d:%02d.%03d UTC", parts.tm_year + 1900,
                    parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                    static_cast<int>(value.time.milliseconds));
      return buffer;
    }
    case kExprString: return "\"" + value.text + "\"";
    case kExprSetUndefined: return "[set to undefined]";
    default: {
      std::snprintf(buffer, sizeof buffer, "unknown type %x", static_cast<unsigned>(value.integer));
      return buffer;
    }
  }
}

}  // namespace brunvel
