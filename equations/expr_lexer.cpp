// The lexer of the expression language: tokens, system variables and the
// clock they read.
#include "equations/expr_lexer.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <system_error>

#include "equations/symbol_table.h"

namespace brunvel {

// Returns the stored function itself, so assigning to the result replaces the clock for the system
// variables and time constants alike. It must yield whole seconds since the epoch.
std::function<int64_t()>& ExprClock() {
  static std::function<int64_t()> clock = [] {
    return static_cast<int64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
  };
  return clock;
}

namespace {

// The cast is needed because isalpha is undefined for negative values, which a plain char above
// 127 can have.
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }

// The system variables are split in UTC, while time constants go through local time in
// TimeConstantRead.
std::tm UtcParts(int64_t seconds) {
  const time_t t = static_cast<time_t>(seconds);
  std::tm parts{};
  gmtime_r(&t, &parts);
  return parts;
}

// Counts days with 1 January 1841 as day 1, in groups of four years of 1461 days. The fourth year
// of a group (r == 3) is the leap year, which adds a day from March on.
int32_t DayNumber(const std::tm& parts) {
  static constexpr int32_t kStart[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const int32_t y = parts.tm_year + 59;
  const int32_t q = y / 4;
  const int32_t r = y - 4 * q;
  int32_t day = 365 * r + 1461 * q + kStart[parts.tm_mon % 12] + parts.tm_mday;
  if (parts.tm_mon >= 2 && r == 3) ++day;
  // 1900 falls on r == 3 but had no 29 February. 28 February 1900 gives 1095 + 20454 + 31 + 28 =
  // 21608, and 1 March first gives 21610, so later days are lowered by one.
  if (day > 21608) --day;
  return day;
}

void SystemVariableRead(std::string_view name, ExprToken& token) {
  // The clock is read once, so that the time of day and the midnight derived from it belong to the
  // same moment.
  const int64_t now = ExprClock()();
  const std::tm parts = UtcParts(now);
  const int32_t timeOfDay = (parts.tm_hour * 60 + parts.tm_min) * 60 + parts.tm_sec;
  if (name == "CurrentTime") {
    token.type = tt_TimeConst;
    token.time = {0, static_cast<uint32_t>(now)};
  } else if (name == "DayNumber") {
    token.type = tt_IntConst;
    token.integer = DayNumber(parts);
  } else if (name == "TimeOfDay") {
    token.type = tt_IntConst;
    token.integer = timeOfDay;
  } else if (name == "CurrentMidnight") {
    token.type = tt_TimeConst;
    token.time = {0, static_cast<uint32_t>(now - timeOfDay)};
  } else if (name == "CheckoutMode") {
    token.type = tt_IntConst;
    token.integer = ExprCheckoutMode != 0 ? 1 : 0;
  } else if (name == "TimeZoneDiff") {
    token.type = tt_IntConst;
    token.integer = ExprTimeZoneDiff;
  } else if (name == "Undefined") {
    token.type = tt_Undefined;
  } else {
    token.type = tt_Error;
    // A complaint about the $ itself, made before the name was read, is kept.
    if (token.error.empty()) token.error = "No such system variable";
  }
}

// Reads the seven numbers of year.month.day.hour:minute:second.ms.
bool TimeFieldsRead(const std::string& text, int32_t fields[7]) {
  static constexpr char kAfter[7] = {'.', '.', '.', ':', ':', '.', '\0'};
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int k = 0; k < 7; ++k) {
    const auto result = std::from_chars(p, end, fields[k]);
    if (result.ec != std::errc()) return false;
    p = result.ptr;
    if (k < 6) {
      if (p == end || *p != kAfter[k]) return false;
      ++p;
    }
  }
  return true;
}

void TimeConstantRead(std::string_view written, int dots, int colons, ExprToken& token) {
  token.type = tt_TimeConst;
  token.time = {};
  const std::string text(written);
  std::string full;
  // Each accepted form is filled up to the full seven numbers. 14:30 becomes
  // 0000.0.0.14:30:00.000, where year 0 means that no date was written.
  if (colons == 0 && dots == 2) full = text + ".00:00:00.000";
  else if (colons == 1 && dots == 0) full = "0000.0.0." + text + ":00.000";
  else if (colons == 1 && dots == 3) full = text + ":00.000";
  else if (colons == 2 && dots == 0) full = "0000.0.0." + text + ".000";
  else if (colons == 2 && dots == 1) full = "0000.0.0." + text;
  else if (colons == 2 && dots == 3) full = text + ".000";
  else if (colons == 2 && dots == 4) full = text;
  else {
    token.error = colons <= 1 ? "Bad format time constant (1)"
                  : colons == 2 ? "Bad format time constant (2)"
                                : "Bad format time constant (3)";
    return;
  }
  int32_t f[7];
  if (!TimeFieldsRead(full, f)) {
    token.error = "Bad format time constant (4)";
    return;
  }
  const int64_t now = ExprClock()();
  std::tm parts{};
  if (f[0] == 0) {
    const time_t t = static_cast<time_t>(now);
    localtime_r(&t, &parts);
  } else {
    parts.tm_year = f[0] - 1900;
    parts.tm_mon = f[1] - 1;
    parts.tm_mday = f[2];
  }
  parts.tm_hour = f[3];
  parts.tm_min = f[4];
  parts.tm_sec = f[5];
  // Lets mktime find out whether daylight saving time applies.
  parts.tm_isdst = -1;
  // mktime rewrites its argument, so parts is kept unchanged for a second attempt.
  std::tm copy = parts;
  int64_t seconds = static_cast<int64_t>(mktime(&copy));
  // A time without a date means its next occurrence: at 15:00, 14:30 is tomorrow's. Adding one to
  // the day also works at the end of a month, because mktime carries it over.
  if (f[0] == 0 && seconds < now) {
    copy = parts;
    copy.tm_mday += 1;
    copy.tm_isdst = -1;
    seconds = static_cast<int64_t>(mktime(&copy));
  }
  token.time = {f[6], static_cast<uint32_t>(seconds)};
}

void NumberRead(std::string_view text, int32_t& position, ExprToken& token) {
  const size_t start = static_cast<size_t>(position);
  size_t p = start;
  int dots = 0, colons = 0;
  // Takes digits, dots and colons in one run and decides afterwards by their counts: 12 is an
  // integer, 1.5 a real, 1.2.3 and 12:30 are times.
  while (p < text.size() && (IsDigit(text[p]) || text[p] == '.' || text[p] == ':')) {
    if (text[p] == '.') ++dots;
    if (text[p] == ':') ++colons;
    ++p;
  }
  bool exponent = false;
  // An E belongs to the number just when the text so far can be a real.
  if (dots < 2 && colons == 0 && p < text.size() && (text[p] == 'E' || text[p] == 'e')) {
    exponent = true;
    ++p;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
    while (p < text.size() && IsDigit(text[p])) ++p;
  }
  position = static_cast<int32_t>(p);
  const std::string_view written = text.substr(start, p - start);
  if (IsDigit(written.front()) && dots == 0 && colons == 0 && !exponent) {
    token.type = tt_IntConst;
    int32_t value = 0;
    const auto result = std::from_chars(written.data(), written.data() + written.size(), value);
    // from_chars leaves value alone when the number does not fit, so the token goes on as an
    // integer 0 with an error attached.
    if (result.ec == std::errc::result_out_of_range) token.error = "Integer out of range";
    token.integer = value;
  } else if (colons == 0 && (dots == 1 || exponent)) {
    token.type = tt_RealConst;
    double value = 0.0;
    const auto result = std::from_chars(written.data(), written.data() + written.size(), value);
    if (result.ec == std::errc::result_out_of_range) token.error = "Real out of range";
    token.real = value;
  } else {
    TimeConstantRead(written, dots, colons, token);
  }
}

void StringRead(std::string_view text, int32_t& position, ExprToken& token) {
  size_t p = static_cast<size_t>(position);  // after the opening quote
  const size_t start = p;
  token.type = tt_StringConst;
  while (p < text.size()) {
    if (text[p] == '"') {
      token.text = std::string(text.substr(start, p - start));
      position = static_cast<int32_t>(p + 1);
      return;
    }
    // The text is kept as written and the E tells the evaluator to resolve the escapes. Skipping
    // both characters keeps an escaped quote from closing the string.
    if (text[p] == '\\' && ExprEscapesEnabled) {
      token.lexeme = 'E';
      if (p + 1 >= text.size()) {
        token.error = "unfinished escape seq";
        break;
      }
      p += 2;
      continue;
    }
    ++p;
  }
  if (token.error.empty()) token.error = "unclosed string";
  token.text.clear();
  position = static_cast<int32_t>(text.size());
}

// A minus is unary where an operand is still expected. In a - -b the first follows a name and
// subtracts, the second follows an operator and negates.
bool MinusIsUnary(int32_t before) {
  switch (before) {
    case tt_None: case tt_OpAnd: case tt_OpOr: case tt_OpRel: case tt_OpAdd: case tt_OpMul: case tt_LParen:
    case tt_Comma: case tt_OpUnary: case tt_OpAssign: case tt_EndStmt: case tt_LBrace:
      return true;
    default:
      return false;
  }
}

}  // namespace

void ExprTokenRead(std::string_view text, int32_t& position, ExprToken& previous, ExprToken& token) {
  // The caller must pass the last token read in token, since it becomes the previous one here.
  // Fields not reset below keep their old contents, so they count just for the types that set
  // them.
  previous = token;
  token.lexeme = ' ';
  token.error.clear();
  if (position < 0) position = 0;
  size_t p = static_cast<size_t>(position);
  bool system = false;
  for (;;) {
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
    // A second $ or one without a letter right after it leaves an error, but reading goes on to
    // the name.
    if (p >= text.size() || text[p] != '$') break;
    if (system || p + 1 >= text.size() || !IsLetter(text[p + 1])) token.error = "Bad format for system variable";
    system = true;
    ++p;
  }
  if (p >= text.size()) {
    position = static_cast<int32_t>(text.size());
    token.type = tt_Error;
    // Running out of text is an error, so an expression has to be closed by a ; or @ or a comma.
    if (token.error.empty()) token.error = kExprNoEndMark;
    return;
  }
  const char c = text[p];
  const char next = p + 1 < text.size() ? text[p + 1] : '\0';
  position = static_cast<int32_t>(p + 1);
  if (IsLetter(c) || c == '_') {
    size_t end = p;
    while (end < text.size() && IsNameChar(text[end])) ++end;
    const std::string_view name = text.substr(p, end - p);
    position = static_cast<int32_t>(end);
    if (system) {
      SystemVariableRead(name, token);
      return;
    }
    // Reading a name is enough to enter it in the symbol table; the token carries its index, not
    // its text.
    const int32_t index = SymbolDefine(name, ExprValue{}, kSymbolKindOrdinary);
    if (index < 0) {
      token.error = "Symbol table oflo";
      token.type = tt_Error;
      return;
    }
    token.integer = index;
    const SymbolRecord& record = TheSymbolTable().records[index];
    if (record.kind == kSymbolKindFunction) {
      token.type = tt_Function;
      token.lexeme = record.value.integer;
    } else {
      // The ( must follow the name without a blank. In a (1) the name is a plain variable, and the
      // evaluator then refuses the bracket.
      token.type = end < text.size() && text[end] == '(' ? tt_ArrayRef : tt_Variable;
    }
    return;
  }
  if (IsDigit(c) || c == '.') {
    // NumberRead needs the first character too, so the position goes back to it.
    position = static_cast<int32_t>(p);
    NumberRead(text, position, token);
    return;
  }
  switch (c) {
    case '"':
      StringRead(text, position, token);
      return;
    case '=':
      if (next == '=') {
        token.type = tt_OpRel;
        token.lexeme = '=';
        ++position;
      } else {
        token.type = tt_OpAssign;
      }
      return;
    case '-':
      token.type = MinusIsUnary(previous.type) ? tt_OpUnary : tt_OpAdd;
      token.lexeme = '-';
      return;
    case '+':
      // There is no unary plus: +5 becomes an addition that finds one operand missing.
      token.type = tt_OpAdd;
      token.lexeme = '+';
      return;
    case '*': case '/':
      token.type = tt_OpMul;
      token.lexeme = c;
      return;
    case '<': case '>': case '!':
      if (next == '=') {
        token.type = tt_OpRel;
        // Relations of two characters get a letter, so that one lexeme is enough: L for <=, G for
        // >=, N for !=.
        token.lexeme = c == '<' ? 'L' : c == '>' ? 'G' : 'N';
        ++position;
      } else {
        token.type = c == '!' ? tt_OpUnary : tt_OpRel;
        token.lexeme = c;
      }
      return;
    case '&':
      if (next == '&') {
        token.type = tt_OpAnd;
        ++position;
      } else {
        token.type = tt_OpUnary;
        token.lexeme = '&';
      }
      return;
    case '|':
      if (next == '|') {
        token.type = tt_OpOr;
        ++position;
      } else {
        token.type = tt_Error;
        token.error = kExprIllegalCharacter;
      }
      return;
    case '(': token.type = tt_LParen; return;
    case ')': token.type = tt_RParen; return;
    // Braces have no class in the precedence table, so one inside an expression ends the
    // evaluation with an error.
    case '{': token.type = tt_LBrace; return;
    case '}': token.type = tt_RBrace; return;
    case ',': token.type = tt_Comma; return;
    case ';': case '@':
      // Both end a statement; the lexeme lets the caller see in the terminator which one it was.
      token.type = tt_EndStmt;
      token.lexeme = c;
      return;
    default:
      token.type = tt_Error;
      token.error = kExprIllegalCharacter;
      return;
  }
}

}  // namespace brunvel
