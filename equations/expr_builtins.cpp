// The built-in functions of the expression language: their names and codes,
// argument checks and evaluation.
#include "equations/expr_builtins.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <locale.h>

namespace brunvel {

namespace {

// Evaluates the built-in functions on a value stack: the table ties each name to the code that the
// switch in ExprFunctionCall acts on. A call finds its arguments on top of the stack, and the Call
// helper checks their count and then their types before the function reads them. Whatever happens,
// the arguments are replaced by exactly one value, so an expression can go on being evaluated
// after an error. Errors are gathered as texts in the caller's list. The two format routines serve
// the conversions between text and values, independently of the process locale.
constexpr BuiltinFunction kFunctions[] = {
    {"sin", 0},           {"cos", 1},          {"tan", 2},         {"exp", 3},          {"log", 4},
    {"pow", 5},           {"sqrt", 6},         {"abs", 7},         {"acos", 8},         {"atan", 9},
    {"atan2", 10},        {"RealToInteger", 21}, {"ApproxEqual", 23}, {"min", 24},      {"max", 25},
    {"BoolToInteger", 26}, {"ConvertToReal", 17}, {"ConvertToString", 18}, {"DateToInteger", 19},
    {"TimeToInteger", 20},
};

const char* FunctionName(int32_t code) {
  for (const BuiltinFunction& f : kFunctions)
    if (f.code == code) return f.name;
  return "???";
}

// The arguments of one call: the top values of the stack from base on.
class Call {
 public:
  // The clamps keep given_ between 0 and the stack's size, so the subtraction of given_ from that
  // size, used throughout the class, cannot wrap below zero.
  Call(int32_t code, ExprValueStack& stack, int32_t given, std::vector<std::string>& errors)
      : name_(FunctionName(code)), stack_(stack), given_(given), errors_(errors) {
    if (given_ < 0) given_ = 0;
    if (static_cast<size_t>(given_) > stack_.size()) given_ = static_cast<int32_t>(stack_.size());
  }

  bool count(int32_t required) {
    const bool ok = given_ == required;
    if (!ok) {
      errors_.push_back(std::string("Function ") + name_ + " requires " + std::to_string(required) + " argument" +
                        (required > 1 ? "s" : "") + ", not" + std::to_string(given_));
    }
    const size_t base = stack_.size() - static_cast<size_t>(given_);
    // Surplus arguments fall off the top and missing ones are filled with default values, so the
    // arguments match the required number before keepFirst reduces them to one. With 3 given and 2
    // required, the third goes first, then the second.
    stack_.resize(base + static_cast<size_t>(required));
    given_ = required;
    if (!ok) keepFirst();
    return ok;
  }

  // One required type per argument, 0 for any.
  bool types(std::initializer_list<int32_t> required) {
    bool ok = true;
    int32_t i = 0;
    for (const int32_t type : required) {
      // The increment inside the call makes i the 1-based number that the message below shows.
      // Every mismatch is reported before the arguments are collapsed.
      const ExprValue& v = arg(i++);
      if (type == 0 || v.type == type) continue;
      errors_.push_back("Argument " + std::to_string(i) + "of function " + name_ + " is type " + ExprTypeWord(v.type) +
                        ", but must be " + ExprTypeWord(type));
      ok = false;
    }
    if (!ok) keepFirst();
    return ok;
  }

  // Index 0 is the deepest argument, the first one written. The reference is good only until
  // result or keepFirst resizes the stack.
  ExprValue& arg(int32_t i) { return stack_[stack_.size() - static_cast<size_t>(given_) + static_cast<size_t>(i)]; }
  // Takes its value by copy or move because the resize destroys the arguments it may have come
  // from. Afterwards the result counts as the only argument left.
  void result(ExprValue value) {
    const size_t base = stack_.size() - static_cast<size_t>(given_);
    stack_.resize(base);
    stack_.push_back(std::move(value));
    given_ = 1;
  }
  // The call's value is its first argument (an undefined value when it has none).
  void keepFirst() {
    if (given_ == 0) {
      stack_.emplace_back();
    } else {
      stack_.resize(stack_.size() - static_cast<size_t>(given_) + 1);
    }
    given_ = 1;
  }
  void error(std::string message) { errors_.push_back(std::move(message)); }
  const char* name() const { return name_; }

 private:
  const char* name_;
  ExprValueStack& stack_;
  int32_t given_;
  std::vector<std::string>& errors_;
};

// The order matters: types reads an argument that only a successful count guarantees. When either
// fails, it has already left one value, so callers just return.
bool Real1(Call& call) { return call.count(1) && call.types({kExprReal}); }

std::tm UtcParts(uint32_t seconds, bool& ok) {
  const time_t t = static_cast<time_t>(seconds);
  std::tm parts{};
  ok = gmtime_r(&t, &parts) != nullptr;
  return parts;
}

void MinMax(Call& call, int32_t code) {
  if (!call.count(2)) return;
  // Copies are needed, since result removes both arguments from the stack.
  const ExprValue a = call.arg(0), b = call.arg(1);
  // True selects a. On a tie both comparisons are false, so b is taken.
  const auto pick = [code](bool aBelowB, bool bBelowA) { return code == 24 ? aBelowB : bBelowA; };
  if (a.type == kExprInteger && b.type == kExprInteger) {
    call.result(pick(a.integer < b.integer, b.integer < a.integer) ? a : b);
  } else if ((a.type == kExprInteger || a.type == kExprReal) && (b.type == kExprInteger || b.type == kExprReal)) {
    // One real argument makes the result real: the smaller of integer 2 and real 3.5 is the real
    // 2.0.
    const double x = a.type == kExprInteger ? a.integer : a.real;
    const double y = b.type == kExprInteger ? b.integer : b.real;
    call.result(ExprValue::Real(pick(x < y, y < x) ? x : y));
  } else if (a.type == kExprTime && b.type == kExprTime) {
    call.result(pick(ExprTimeLess(a.time, b.time), ExprTimeLess(b.time, a.time)) ? a : b);
  } else {
    call.error("arguments of min must be integer or real, or both time");
    call.result(ExprValue{});
  }
}

// A C-locale object for formatting with the user's conversions.
locale_t CLocale() {
  // Created once and kept for the life of the program; it fixes the decimal point as "." whatever
  // locale the process has set.
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

}  // namespace

std::span<const BuiltinFunction> BuiltinFunctions() { return kFunctions; }

// Splits the format into literal text and one conversion, and hands it to snprintf only when the
// conversion letter suits the value's type. For example, "x=%5.2f%%" with the real 3.14159 gives
// "x= 3.14%". On false, out is unchanged.
bool ExprFormat(std::string& out, const std::string& format, const ExprValue& value) {
  std::string prefix, suffix, conversion;
  char letter = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    std::string& literal = letter == 0 ? prefix : suffix;
    if (format[i] != '%') {
      literal += format[i];
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      // Stays doubled because the rebuilt format passes through snprintf, which turns it into a
      // single "%".
      literal += "%%";
      ++i;
      continue;
    }
    if (letter != 0) return false;  // a second conversion
    size_t j = i + 1;
    while (j < format.size() && std::string_view("-+ #0").find(format[j]) != std::string_view::npos) ++j;
    size_t digits = j;
    while (j < format.size() && format[j] >= '0' && format[j] <= '9') ++j;
    // Testing for at most two digits first keeps stoi from meeting a number too large for it.
    // Width and precision are each limited to 64.
    if (j - digits > 2 || (j > digits && std::stoi(format.substr(digits, j - digits)) > 64)) return false;
    if (j < format.size() && format[j] == '.') {
      digits = ++j;
      while (j < format.size() && format[j] >= '0' && format[j] <= '9') ++j;
      if (j - digits > 2 || (j > digits && std::stoi(format.substr(digits, j - digits)) > 64)) return false;
    }
    if (j >= format.size()) return false;
    letter = format[j];
    // A "*" or a length modifier such as "l" also ends up here and is refused, so the conversion
    // takes exactly one argument of the plain type passed below.
    if (std::string_view("dieEfgGs").find(letter) == std::string_view::npos) return false;
    conversion = format.substr(i, j - i + 1);
    i = j;
  }
  if (letter == 0) return false;
  const bool integerLetter = letter == 'd' || letter == 'i';
  const bool realLetter = std::string_view("eEfgG").find(letter) != std::string_view::npos;
  const std::string spec = prefix + conversion + suffix;
  char buffer[512];
  int length = -1;
  // uselocale affects the calling thread only. There must be no return before the previous locale
  // is put back.
  const locale_t previous = uselocale(CLocale());
  // A letter that does not suit the type leaves length at -1, which becomes false below. Booleans
  // print as 1 or 0 and times as their seconds.
  switch (value.type) {
    case kExprInteger:
      if (integerLetter) length = std::snprintf(buffer, sizeof buffer, spec.c_str(), static_cast<int>(value.integer));
      break;
    case kExprBoolean:
      if (integerLetter) length = std::snprintf(buffer, sizeof buffer, spec.c_str(), value.boolean ? 1 : 0);
      break;
    case kExprTime:
      if (integerLetter)
        length = std::snprintf(buffer, sizeof buffer, spec.c_str(), static_cast<int>(value.time.seconds));
      break;
    case kExprReal:
      if (realLetter) length = std::snprintf(buffer, sizeof buffer, spec.c_str(), value.real);
      break;
    case kExprString:
      if (letter == 's') length = std::snprintf(buffer, sizeof buffer, spec.c_str(), value.text.c_str());
      break;
    default: break;
  }
  uselocale(previous);
  if (length < 0) return false;
  out.assign(buffer, std::min<size_t>(static_cast<size_t>(length), sizeof buffer - 1));
  // Keeps the full length visible to the caller: a 600-character result holds its first 511
  // characters and then blanks, so a length message still says 600.
  if (static_cast<size_t>(length) >= sizeof buffer) out.resize(static_cast<size_t>(length), ' ');
  return true;
}

// Reads one real laid out as a literal prefix, "%lf", "%le" or "%lg", and a suffix. With "T=%lf",
// the text "T= 21.5 C" gives 21.5. Value changes only on Ok.
ExprReadResult ExprFormatRead(const std::string& format, const std::string& text, double& value) {
  const size_t at = format.find('%');
  if (at == std::string::npos || at + 2 >= format.size() + 0 || format[at + 1] != 'l' ||
      std::string_view("feg").find(format[at + 2]) == std::string_view::npos)
    return ExprReadResult::BadFormat;
  // The suffix is checked for a further "%" but never compared with the text, so whatever follows
  // the number is ignored.
  const std::string prefix = format.substr(0, at), suffix = format.substr(at + 3);
  if (prefix.find('%') != std::string::npos || suffix.find('%') != std::string::npos) return ExprReadResult::BadFormat;
  size_t t = 0;
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  for (const char c : prefix) {
    // A blank in the prefix matches any run of blanks in the text, including none.
    if (blank(c)) {
      while (t < text.size() && blank(text[t])) ++t;
    } else if (t < text.size() && text[t] == c) {
      ++t;
    } else {
      return ExprReadResult::NoMatch;
    }
  }
  while (t < text.size() && blank(text[t])) ++t;
  // from_chars does not accept a leading plus sign, so it is stepped over here.
  if (t < text.size() && text[t] == '+') ++t;
  double x = 0.0;
  const auto result = std::from_chars(text.data() + t, text.data() + text.size(), x);
  if (result.ec != std::errc() || result.ptr == text.data() + t) return ExprReadResult::NoMatch;
  value = x;
  return ExprReadResult::Ok;
}

void ExprFunctionCall(int32_t code, ExprValueStack& stack, int32_t given, std::vector<std::string>& errors) {
  // The tolerance is optional. Its default must be pushed before Call is built, because Call takes
  // the argument count at construction.
  if (code == 23 && given == 2) {
    stack.push_back(ExprValue::Real(2.220446049250313e-16));
    given = 3;
  }
  Call call(code, stack, given, errors);
  switch (code) {
    case 0: case 1: case 2: case 3: case 8: case 9: {
      if (!Real1(call)) return;
      const double x = call.arg(0).real;
      const double r = code == 0 ? std::sin(x) : code == 1 ? std::cos(x) : code == 2 ? std::tan(x)
                       : code == 3 ? std::exp(x) : code == 8 ? std::acos(x) : std::atan(x);
      call.result(ExprValue::Real(r));
      return;
    }
    case 4: case 6: {
      if (!Real1(call)) return;
      const double x = call.arg(0).real;
      // A refused argument still yields 0.0, so the expression keeps a real value beside the
      // error.
      if (code == 4 && x <= 0.0) {
        call.error("log cannot have arg <= 0");
        call.result(ExprValue::Real(0.0));
      } else if (code == 6 && x < 0.0) {
        call.error("sqrt cannot have arg < 0");
        call.result(ExprValue::Real(0.0));
      } else {
        call.result(ExprValue::Real(code == 4 ? std::log(x) : std::sqrt(x)));
      }
      return;
    }
    case 5:
      if (call.count(2) && call.types({kExprReal, kExprReal}))
        call.result(ExprValue::Real(std::pow(call.arg(0).real, call.arg(1).real)));
      return;
    case 7: {
      if (!call.count(1)) return;
      const ExprValue& v = call.arg(0);
      if (v.type == kExprInteger) {
        // Negating in 64 bits avoids overflow for -2147483648, whose result wraps back to the same
        // value in the cast below.
        const int64_t a = v.integer < 0 ? -static_cast<int64_t>(v.integer) : v.integer;
        call.result(ExprValue::Integer(static_cast<int32_t>(static_cast<uint32_t>(a))));
      } else if (call.types({kExprReal})) {
        call.result(ExprValue::Real(std::fabs(v.real)));
      }
      return;
    }
    case 10: {
      if (!call.count(2) || !call.types({kExprReal, kExprReal})) return;
      const double y = call.arg(0).real, x = call.arg(1).real;
      if (y == 0.0 && x == 0.0) {
        call.error("atan2 cannot have both args=0.0");
        // Leaves y, which is zero here, as the result.
        call.keepFirst();
      } else {
        call.result(ExprValue::Real(std::atan2(y, x)));
      }
      return;
    }
    case 21: {
      if (!Real1(call)) return;
      const double x = call.arg(0).real;
      // The cast drops the fraction, so 2.9 gives 2 and -2.9 gives -2. The open lower bound admits
      // values such as -2147483648.5, which still truncate into range; NaN, infinities and larger
      // magnitudes give INT32_MIN without an error.
      const bool fits = std::isfinite(x) && x > -2147483649.0 && x < 2147483648.0;
      call.result(ExprValue::Integer(fits ? static_cast<int32_t>(x) : INT32_MIN));
      return;
    }
    case 23: {
      if (!call.count(3) || !call.types({kExprReal, kExprReal, kExprReal})) return;
      const double x = call.arg(0).real, y = call.arg(1).real, tolerance = call.arg(2).real;
      bool equal = false;
      // Values below the tolerance count as zero and match only each other, which also keeps a
      // tiny x out of the division. Otherwise the difference is taken relative to x: 100 and 101
      // differ by 0.01, equal under a tolerance of 0.02.
      if (std::fabs(x) < tolerance) equal = std::fabs(y) < tolerance;
      else if (std::fabs(y) < tolerance) equal = false;
      else equal = std::fabs(x - y) / std::fabs(x) < tolerance;
      call.result(ExprValue::Boolean(equal));
      return;
    }
    case 24: case 25: MinMax(call, code); return;
    case 26:
      if (call.count(1) && call.types({kExprBoolean})) call.result(ExprValue::Integer(call.arg(0).boolean ? 1 : 0));
      return;
    case 19: case 20: {
      if (!call.count(1) || !call.types({kExprTime})) return;
      const ExprTime t = call.arg(0).time;
      bool ok = false;
      const std::tm parts = UtcParts(t.seconds, ok);
      int32_t r = 0;
      // tm_year counts from 1900 and tm_mon from 0, so 5 March 2024 in UTC becomes 20240305.
      if (ok && code == 19) r = (parts.tm_year + 1900) * 10000 + (parts.tm_mon + 1) * 100 + parts.tm_mday;
      // 14:07:09.250 becomes 140709250; the largest time of day still fits 32 bits. A failed
      // conversion leaves 0.
      if (ok && code == 20) r = ((parts.tm_hour * 100 + parts.tm_min) * 100 + parts.tm_sec) * 1000 + t.milliseconds;
      call.result(ExprValue::Integer(r));
      return;
    }
    case 17: {
      if (!call.count(2) || !call.types({kExprString, kExprString})) return;
      // This preset remains the result when the text does not match, which adds no error; a bad
      // format keeps it too, but is reported.
      double x = -9.87e-65;
      if (ExprFormatRead(call.arg(0).text, call.arg(1).text, x) == ExprReadResult::BadFormat)
        call.error("Invalid format for ConvertToReal");
      call.result(ExprValue::Real(x));
      return;
    }
    case 18: {
      if (!call.count(2) || !call.types({kExprString, 0})) return;
      std::string text;
      if (!ExprFormat(text, call.arg(0).text, call.arg(1))) {
        call.error("Invalid format for ConvertToString");
        // The format string itself becomes the value of the failed call.
        call.keepFirst();
        return;
      }
      if (text.size() >= 100) {
        // The length is put into the message before the cut, and the shortened text is still
        // returned as the result.
        call.error("Result of ConvertToString is " + std::to_string(text.size()) + "characters; truncated to 99");
        text.resize(99);
      }
      call.result(ExprValue::String(std::move(text)));
      return;
    }
    default:
      call.error("Program error-unimplemented function");
      call.keepFirst();
      return;
  }
}

}  // namespace brunvel
