// Parsing of format texts and the editing of each item; the exact decimal
// digits come from std::to_chars, which rounds the binary value correctly with
// ties to even and never looks at the locale.
#include "core/data/text/fortran_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <unordered_map>

#include "core/data/text/blank_trim.h"

namespace brunvel {

// Turns format texts into trees of nodes and writes lists of items through them. Parser builds the
// tree once; Writer then walks it, takes an item for each data descriptor, has Editor shape the
// field and places the field at the current position of the record. Editor gets its decimal digits
// from Digits. A format of "*" has no tree and takes the list-directed path instead.
// FortranWriteItems keeps the parsed formats per thread, so a repeated text is parsed once as long
// as it stays in the cache.
struct FortranFormat::Node {
  enum class Type { Group, Integer, Fixed, Exponent, Scientific, General, Text, Logical, Skip, TabTo, TabLeft,
                    Slash, Colon, Literal };
  Type type = Type::Group;
  int repeat = 1;  // groups only; -1 for an unlimited group
  // Also holds the number of columns for Skip and TabLeft, and the column, counted from 1, for
  // TabTo.
  int w = 0;
  int d = 0;
  int m = -1;  // minimum digits of Iw.m, -1 when absent
  int e = 0;   // exponent digits of Ee, 0 when absent
  bool hasWidth = false;  // A and Aw differ
  bool hasData = false;   // groups: holds a data descriptor somewhere
  // Read when items are left over at the end of the format, to find the group at which writing
  // resumes.
  bool parenthesized = false;  // a group written in parentheses, not a repeated descriptor
  std::string literal;
  std::vector<Node> children;
};

namespace {

using Node = FortranFormat::Node;
using Type = Node::Type;

Node Simple(Type type, int w = 0) {
  Node node;
  node.type = type;
  node.w = w;
  return node;
}

[[noreturn]] void Fail(std::string_view format, std::string_view what) {
  throw std::invalid_argument("format " + std::string(format) + ": " + std::string(what));
}

// ---------------------------------------------------------------- parsing

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  Node parseTop() {
    skipBlanks();
    if (!take('(')) Fail(text_, "must begin with '('");
    // The root stays a plain group with repeat 1 and parenthesized false; its children alone are
    // searched for the group to resume at.
    Node root;
    root.children = parseList();
    skipBlanks();
    if (pos_ != text_.size()) Fail(text_, "text after the closing ')'");
    root.hasData = std::any_of(root.children.begin(), root.children.end(), [](const Node& n) { return n.hasData; });
    return root;
  }

 private:
  // Items up to and including the ')' that closes the list.
  std::vector<Node> parseList() {
    std::vector<Node> list;
    for (;;) {
      skipBlanks();
      if (pos_ >= text_.size()) Fail(text_, "missing ')'");
      const char c = text_[pos_];
      if (c == ')') {
        ++pos_;
        return list;
      }
      // Commas are merely passed over, so they matter only where two neighbours would otherwise
      // run together.
      if (c == ',') {
        ++pos_;
        continue;
      }
      parseItem(list);
    }
  }

  // Reads one item with its optional count and appends it to the list. Descriptors that take no
  // data return early; those that do leave the switch and share the ending.
  void parseItem(std::vector<Node>& list) {
    int repeat = 1;
    bool counted = false;
    bool unlimited = false;
    if (take('*')) {
      unlimited = true;
    } else if (isDigit(peek())) {
      repeat = number();
      counted = true;
      if (repeat < 1) Fail(text_, "repeat count below 1");
    }
    skipBlanks();
    const char c = upper(peek());
    if (c == '(') {
      ++pos_;
      Node group;
      group.repeat = unlimited ? -1 : repeat;
      group.parenthesized = true;
      group.children = parseList();
      group.hasData = std::any_of(group.children.begin(), group.children.end(), [](const Node& n) { return n.hasData; });
      // A round of such a group would use up no item, so repeating it could never finish the list.
      if (unlimited && !group.hasData) Fail(text_, "unlimited group without a data descriptor");
      list.push_back(std::move(group));
      return;
    }
    if (unlimited) Fail(text_, "'*' must precede a group");
    if (c == '\'' || c == '"') {
      if (counted) Fail(text_, "repeat count before a literal");
      list.push_back(literal());
      return;
    }
    if (c == '/') {
      ++pos_;
      // The count is spelled out, so "3/" becomes three nodes and the writer needs no count for a
      // slash.
      for (int i = 0; i < repeat; ++i) list.push_back(Simple(Type::Slash));
      return;
    }
    if (c == ':') {
      ++pos_;
      list.push_back(Simple(Type::Colon));
      return;
    }
    ++pos_;
    Node node;
    switch (c) {
      case 'X':
        // The count becomes the width: "5X" is a single skip of 5 columns, and a bare "X" skips 1.
        list.push_back(Simple(Type::Skip, repeat));
        return;
      case 'T': {
        const char next = upper(peek());
        if (next == 'L' || next == 'R') ++pos_;
        const int n = requiredNumber("position");
        if (next == 'L') {
          list.push_back(Simple(Type::TabLeft, n));
        } else if (next == 'R') {
          // TR moves right just as X does, so both share one node type.
          list.push_back(Simple(Type::Skip, n));
        } else {
          if (n < 1) Fail(text_, "T position below 1");
          list.push_back(Simple(Type::TabTo, n));
        }
        return;
      }
      case 'I':
        node.type = Type::Integer;
        node.w = requiredNumber("width");
        // Without the '.' the value stays -1, which differs from an explicit 0: Iw.0 writes a zero
        // as blanks.
        if (take('.')) node.m = requiredNumber("minimum digits");
        break;
      case 'F':
        node.type = Type::Fixed;
        widthAndDecimals(node);
        break;
      case 'E':
        // The letter after E decides: "ES" is taken as one descriptor before the width is read.
        node.type = take('S') ? Type::Scientific : Type::Exponent;
        widthAndDecimals(node);
        exponentDigits(node);
        if (node.w == 0) Fail(text_, "E and ES need a width");
        // The E form asks for d - 1 decimals from the conversion, so d = 0 would ask for -1.
        if (node.type == Type::Exponent && node.d == 0) Fail(text_, "E needs at least one decimal");
        break;
      case 'G':
        node.type = Type::General;
        widthAndDecimals(node);
        exponentDigits(node);
        if (node.w == 0) Fail(text_, "G needs a width");
        break;
      case 'A':
        node.type = Type::Text;
        // A bare A takes the length of the item, which is known only when writing, so the presence
        // of a width is recorded separately.
        if (isDigit(peekAfterBlanks())) {
          node.w = requiredNumber("width");
          node.hasWidth = true;
          if (node.w < 1) Fail(text_, "A width below 1");
        }
        break;
      case 'L':
        node.type = Type::Logical;
        node.w = requiredNumber("width");
        if (node.w < 1) Fail(text_, "L width below 1");
        break;
      default:
        Fail(text_, std::string("unknown descriptor '") + c + "'");
    }
    // Only descriptors that use up an item get here. The flag is passed up through the enclosing
    // groups and guards against loops that take no items.
    node.hasData = true;
    if (repeat == 1) {
      list.push_back(std::move(node));
    } else {
      // "3F8.2" becomes a group of repeat 3 around one F8.2 node. As parenthesized stays false,
      // leftover items do not resume at it.
      Node group;
      group.repeat = repeat;
      group.hasData = true;
      group.children.push_back(std::move(node));
      list.push_back(std::move(group));
    }
  }

  Node literal() {
    const char quote = text_[pos_++];
    Node node = Simple(Type::Literal);
    for (;;) {
      if (pos_ >= text_.size()) Fail(text_, "unterminated literal");
      const char c = text_[pos_++];
      if (c == quote) {
        // A doubled quote stands for one quote character: 'it''s' gives it's. A single one ends
        // the literal.
        if (pos_ < text_.size() && text_[pos_] == quote) {
          node.literal.push_back(quote);
          ++pos_;
          continue;
        }
        return node;
      }
      node.literal.push_back(c);
    }
  }

  void widthAndDecimals(Node& node) {
    node.w = requiredNumber("width");
    skipBlanks();
    if (!take('.')) Fail(text_, "missing '.' and decimals");
    node.d = requiredNumber("decimals");
  }

  void exponentDigits(Node& node) {
    skipBlanks();
    // The digit must follow the E directly. In "E12.4ES10.3" the second E is followed by S, so it
    // is left for the next descriptor.
    if (upper(peek()) == 'E' && isDigit(peekAt(pos_ + 1))) {
      ++pos_;
      node.e = requiredNumber("exponent digits");
      if (node.e < 1) Fail(text_, "exponent digits below 1");
    }
  }

  int requiredNumber(std::string_view what) {
    skipBlanks();
    if (!isDigit(peek())) Fail(text_, std::string("missing ") + std::string(what));
    return number();
  }

  // Widths up to 10^8 are accepted; anything larger is a malformed format.
  int number() {
    long long value = 0;
    while (isDigit(peek())) {
      value = value * 10 + (text_[pos_++] - '0');
      // Testing after each digit keeps the value small enough for the cast to int, however long
      // the digit string is.
      if (value > 100000000) Fail(text_, "number too large");
      // Blanks inside a number do not end it: "1 2" reads as 12. So "I3 2X" reads as I32 and X,
      // and the comma in "I3,2X" is needed.
      skipBlanks();
    }
    return static_cast<int>(value);
  }

  void skipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }
  // Skips blanks, then consumes the character only if it matches in either case. The blanks stay
  // consumed even when it does not.
  bool take(char c) {
    skipBlanks();
    if (pos_ < text_.size() && upper(text_[pos_]) == upper(c)) {
      ++pos_;
      return true;
    }
    return false;
  }
  char peek() const { return peekAt(pos_); }
  // Past the end it gives a zero character, which is no digit and no descriptor, so callers can
  // look ahead without a bounds test.
  char peekAt(size_t at) const { return at < text_.size() ? text_[at] : '\0'; }
  char peekAfterBlanks() {
    skipBlanks();
    return peek();
  }
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }
  static char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

  std::string_view text_;
  size_t pos_ = 0;
};

// ---------------------------------------------------------------- editing

// Decimal digits of |value| from to_chars, in a buffer on the stack; only very
// long fields (hundreds of decimals) take one from the heap.
class Digits {
 public:
  // Fixed notation with the given decimals: "123.4560", or "123" for none.
  std::string_view fixed(double magnitude, int decimals) {
    // The largest double has 309 digits before the point; 330 leaves room for them and the point
    // beside the decimals.
    return convert(magnitude, std::chars_format::fixed, decimals, 330 + static_cast<size_t>(decimals));
  }
  // Scientific notation: mantissa digits (without the point) and exponent.
  void scientific(double magnitude, int decimals, std::string& mantissa, int& exponent) {
    const std::string_view text =
        convert(magnitude, std::chars_format::scientific, decimals, 40 + static_cast<size_t>(decimals));
    const size_t e = text.find('e');
    mantissa.clear();
    // Dropping the point leaves bare digits: 123.456 with 3 decimals is "1.235e+02", giving
    // mantissa "1235" and exponent 2.
    for (size_t i = 0; i < e; ++i)
      if (text[i] != '.') mantissa.push_back(text[i]);
    size_t at = e + 1;
    // from_chars accepts a minus sign but not a plus sign.
    if (text[at] == '+') ++at;
    std::from_chars(text.data() + at, text.data() + text.size(), exponent);
  }

 private:
  // The result points into a buffer of this object and holds only until the next conversion. The
  // error code is not read, so the room passed in must cover the longest possible text.
  std::string_view convert(double magnitude, std::chars_format style, int precision, size_t room) {
    char* begin = stack_;
    size_t size = sizeof stack_;
    if (room > size) {
      if (heap_.size() < room) heap_.resize(room);
      begin = heap_.data();
      size = heap_.size();
    }
    const auto result = std::to_chars(begin, begin + size, magnitude, style, precision);
    return std::string_view(begin, static_cast<size_t>(result.ptr - begin));
  }
  char stack_[400];
  std::string heap_;
};

// Editing of one value into a field; every function leaves the field's text in
// `out` (replacing what was there).
class Editor {
 public:
  static void Stars(std::string& out, int w) { out.assign(static_cast<size_t>(w), '*'); }

  // Right-justifies the body in w characters (w = 0: the body as it is).
  static void Justify(std::string& out, std::string_view body, int w) {
    if (w == 0) {
      out.assign(body);
    } else if (body.size() > static_cast<size_t>(w)) {
      // A number that does not fit is never cut, as a shortened number would read as a different
      // value.
      Stars(out, w);
    } else {
      out.assign(static_cast<size_t>(w) - body.size(), ' ');
      out.append(body);
    }
  }

  void integer(std::string& out, int64_t value, int w, int m) {
    // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude does
    // not fit in the signed type.
    const uint64_t magnitude = value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    std::string_view text(digits, static_cast<size_t>(end - digits));
    body_.clear();
    if (value < 0) body_.push_back('-');
    // With m = 0 a zero has no digits at all, so the field is all blanks.
    if (m == 0 && value == 0) text = {};
    // The zeros go between sign and digits: -7 under I6.3 becomes "-007", then two blanks in
    // front.
    if (m > 0 && text.size() < static_cast<size_t>(m)) body_.append(static_cast<size_t>(m) - text.size(), '0');
    body_.append(text);
    Justify(out, body_, w);
  }

  // Infinity and NaN as the runtime writes them: "Infinity" when it fits,
  // else "Inf", the minus sign in front when negative.
  static void InfinityOrNaN(std::string& out, double value, int w) {
    const bool negative = std::signbit(value);
    int nb = w;
    // With width 0 the field takes the shortest form, 4 characters for "-Inf" and 3 otherwise.
    if (nb == 0) nb = std::isnan(value) ? 3 : (negative ? 4 : 3);
    // NaN is written without a sign, so 3 columns are enough for it even when the sign bit is set.
    if (nb < 3 || (std::isinf(value) && negative && nb == 3)) return Stars(out, nb);
    std::string_view body = "NaN";
    if (std::isinf(value)) {
      if (negative) body = nb > 8 ? "-Infinity" : "-Inf";
      else body = nb > 7 ? "Infinity" : "Inf";
    }
    Justify(out, body, nb);
  }

  void fixed(std::string& out, double value, int w, int d) {
    if (!std::isfinite(value)) return InfinityOrNaN(out, value, w);
    const std::string_view text = digits_.fixed(std::fabs(value), d);
    // With no decimals the text has no point; the whole text then counts as the integer part and
    // the point is added below, giving "123.".
    const size_t point = std::min(text.find('.'), text.size());
    const std::string_view whole = text.substr(0, point);
    // The zero before the point may be dropped to save a column: 0.5 is ".50" under F3.2 and
    // "0.50" under F4.2. With no decimals it must stay, or no digit would be left.
    const bool zeroOptional = whole == "0" && d > 0;
    body_.clear();
    // The sign comes from the value before rounding, so -0.001 under F6.2 gives "-0.00".
    if (std::signbit(value)) body_.push_back('-');
    const size_t signLength = body_.size();
    if (!zeroOptional) body_.append(whole);
    body_.push_back('.');
    if (point < text.size()) body_.append(text.substr(point + 1));
    if (zeroOptional && w > 0 && body_.size() < static_cast<size_t>(w)) body_.insert(signLength, 1, '0');
    Justify(out, body_, w);
  }

  // Ew.d[Ee]: 0.dddd with the exponent of that form.
  void exponent(std::string& out, double value, int w, int d, int e) {
    if (!std::isfinite(value)) return InfinityOrNaN(out, value, w);
    int x = 0;
    // This form has no digit before the point, so d digits mean d - 1 decimals in the conversion
    // and an exponent one higher. 123.456 under E12.4 gives digits "1235" and x = 2, written as
    // "0.1235E+03" after two blanks.
    digits_.scientific(std::fabs(value), d - 1, mantissa_, x);
    // Zero keeps exponent 0; adding 1 would write it as E+01.
    const int power = value == 0.0 ? 0 : x + 1;
    body_.clear();
    if (std::signbit(value)) body_.push_back('-');
    const size_t signLength = body_.size();
    body_.push_back('.');
    body_.append(mantissa_);
    if (!appendExponent(power, e)) return Stars(out, w);
    // The zero before the point is added only when a column is left for it, and it goes after the
    // sign.
    if (body_.size() < static_cast<size_t>(w)) body_.insert(signLength, 1, '0');
    Justify(out, body_, w);
  }

  // ESw.d[Ee]: d.ddd with the exponent of that form.
  void scientific(std::string& out, double value, int w, int d, int e) {
    if (!std::isfinite(value)) return InfinityOrNaN(out, value, w);
    int x = 0;
    digits_.scientific(std::fabs(value), d, mantissa_, x);
    body_.clear();
    if (std::signbit(value)) body_.push_back('-');
    body_.push_back(mantissa_[0]);
    body_.push_back('.');
    body_.append(std::string_view(mantissa_).substr(1));
    // The digit before the point is already part of this form, so x is used unchanged: 123.456
    // under ES12.4 is "1.2346E+02".
    if (!appendExponent(value == 0.0 ? 0 : x, e)) return Stars(out, w);
    Justify(out, body_, w);
  }

  // Gw.d[Ee]: the value rounded to d significant digits decides. From 0.1 up
  // to below 10^d it is written as F(w-n).(d-1-x) followed by n blanks (n = 4,
  // or e + 2 with Ee), x being the decimal exponent of the rounded value; zero
  // as F(w-n).(d-1); everything else in E form, or ES form under the scale
  // factor 1 of list-directed output.
  void general(std::string& out, double value, int w, int d, int e, bool scaled) {
    if (!std::isfinite(value)) return InfinityOrNaN(out, value, w);
    // Tested here and not in parsing, because the decimals play no part when G edits an integer, a
    // logical or a text.
    if (d < 1) throw std::invalid_argument("G editing of a real needs at least one significant digit");
    const int n = e > 0 ? e + 2 : 4;
    int decimals = d - 1;
    if (value != 0.0) {
      int x = 0;
      // Rounding comes before the choice of form. Under G12.4, 9999.7 rounds to 1.000e+04, so x =
      // 4 exceeds d - 1 = 3 and the E form is used.
      digits_.scientific(std::fabs(value), d - 1, mantissa_, x);
      if (x < -1 || x > d - 1) {
        // ES gets d - 1 decimals because its leading digit counts as one of the d significant
        // digits.
        return scaled ? scientific(out, value, w, d - 1, e) : exponent(out, value, w, d, e);
      }
      // Under G12.4, 123.456 has x = 2, which leaves 1 decimal: F8.1 gives "123.5" right-justified
      // in 8 columns, followed by 4 blanks.
      decimals = d - 1 - x;
    }
    // A width of 0 passed on to the F editing would mean a field of free width, so it is caught
    // first.
    if (w - n < 1) return Stars(out, w);
    fixed(out, value, w - n, decimals);
    // Overflow in the F part fills only w - n columns; the stars have to cover the whole field.
    if (out.front() == '*') return Stars(out, w);
    out.append(static_cast<size_t>(n), ' ');
  }

 private:
  // Exponent part: with Ee "E", sign and e digits; without, "E" and two digits
  // up to 99, sign and three digits up to 999. False when it does not fit.
  bool appendExponent(int power, int e) {
    const int magnitude = std::abs(power);
    const char sign = power < 0 ? '-' : '+';
    int digits = 2;
    if (e > 0) {
      digits = e;
      // The exponent of a double has at most three digits, so 9 or more always suffice, and the
      // power of ten could overflow an int.
      if (e < 9) {
        int limit = 1;
        for (int i = 0; i < e; ++i) limit *= 10;
        if (magnitude >= limit) return false;
      }
      body_.push_back('E');
    } else if (magnitude <= 99) {
      body_.push_back('E');
    } else if (magnitude <= 999) {
      // Three digits take the place of the letter, keeping the part 4 characters wide: 1.5e120
      // under E12.4 ends in "+121".
      digits = 3;
    } else {
      return false;
    }
    body_.push_back(sign);
    char text[12];
    const auto end = std::to_chars(text, text + sizeof text, magnitude).ptr;
    const size_t length = static_cast<size_t>(end - text);
    if (length < static_cast<size_t>(digits)) body_.append(static_cast<size_t>(digits) - length, '0');
    body_.append(text, length);
    return true;
  }

  Digits digits_;
  // This buffer and the next are scratch space that keeps its capacity between calls; their
  // contents mean nothing once an editing function has returned.
  std::string mantissa_;
  std::string body_;
};

// ---------------------------------------------------------------- writing

class Writer {
 public:
  // Text already in the output is kept, and columns are counted from its end.
  Writer(std::span<const FortranItem> items, std::string& out) : items_(items), out_(out), start_(out.size()) {}

  bool itemsLeft() const { return next_ < items_.size(); }

  // Runs a group; true when output stopped for want of items.
  bool run(const Node& group, size_t firstChild = 0) {
    for (int round = 0; group.repeat < 0 || round < group.repeat; ++round) {
      const size_t before = next_;
      for (size_t i = firstChild; i < group.children.size(); ++i) {
        if (step(group.children[i])) return true;
      }
      // Normally an unlimited group ends when a data descriptor finds no item. This stops a round
      // that took none, which would otherwise repeat for ever.
      if (group.repeat < 0 && next_ == before) return true;
    }
    return false;
  }

  void newRecord() {
    out_.push_back('\n');
    // Columns now count from after the line feed, so T and TL cannot reach back into the previous
    // record. A skip not yet followed by text is dropped.
    start_ = out_.size();
    position_ = 0;
  }

  void listDirected() {
    bool first = true;
    bool afterText = false;
    for (const FortranItem& item : items_) {
      const bool text = item.kind() == FortranItem::Kind::Text;
      // Two texts in a row are joined without a blank: "a", "b", 5 begins " ab", and then the
      // blank before the number follows.
      if (first || !text || !afterText) out_.push_back(' ');
      first = false;
      afterText = text;
      switch (item.kind()) {
        // Widths 11 and 20 just hold the smallest 4-byte and 8-byte integers with their minus
        // signs, so no integer of its kind turns into stars.
        case FortranItem::Kind::Integer4: editor_.integer(field_, item.integer(), 11, -1); break;
        case FortranItem::Kind::Integer8: editor_.integer(field_, item.integer(), 20, -1); break;
        case FortranItem::Kind::Real8: editor_.general(field_, item.real(), 25, 17, 3, true); break;
        case FortranItem::Kind::Real4: editor_.general(field_, item.real(), 16, 9, 2, true); break;
        case FortranItem::Kind::Text: field_.assign(item.text()); break;
        case FortranItem::Kind::Logical: field_.assign(item.logical() ? "T" : "F"); break;
      }
      out_.append(field_);
    }
  }

 private:
  bool step(const Node& node) {
    switch (node.type) {
      case Type::Group: return run(node);
      // Ends the output when the items are used up, so literals after the colon are not written.
      case Type::Colon: return !itemsLeft();
      case Type::Slash: newRecord(); return false;
      case Type::Literal: put(node.literal); return false;
      case Type::Skip: position_ += static_cast<size_t>(node.w); return false;
      // T counts columns from 1, position_ from 0.
      case Type::TabTo: position_ = static_cast<size_t>(node.w - 1); return false;
      case Type::TabLeft:
        // Moving left stops at the first column, which also keeps the unsigned position from
        // wrapping round.
        position_ -= std::min(position_, static_cast<size_t>(node.w));
        return false;
      default:
        // Output ends at the first data descriptor without an item, so literals before it are
        // still written.
        if (!itemsLeft()) return true;
        edit(node, items_[next_++]);
        put(field_);
        return false;
    }
  }

  // Leaves the edited text in field_. A case that matches the item returns; a break means
  // descriptor and item do not agree and leads to the exception at the end.
  void edit(const Node& node, const FortranItem& item) {
    using Kind = FortranItem::Kind;
    const Kind kind = item.kind();
    const bool integer = kind == Kind::Integer4 || kind == Kind::Integer8;
    const bool real = kind == Kind::Real4 || kind == Kind::Real8;
    switch (node.type) {
      case Type::Integer:
        if (!integer) break;
        return editor_.integer(field_, item.integer(), node.w, node.m);
      case Type::Fixed:
        if (!real) break;
        return editor_.fixed(field_, item.real(), node.w, node.d);
      case Type::Exponent:
        if (!real) break;
        return editor_.exponent(field_, item.real(), node.w, node.d, node.e);
      case Type::Scientific:
        if (!real) break;
        return editor_.scientific(field_, item.real(), node.w, node.d, node.e);
      case Type::General:
        if (real) return editor_.general(field_, item.real(), node.w, node.d, node.e, false);
        // G edits integers, logicals and texts by its width alone, ignoring decimals and exponent
        // digits.
        if (integer) return editor_.integer(field_, item.integer(), node.w, -1);
        if (kind == Kind::Logical) return text(item.logical() ? "T" : "F", node.w);
        return text(item.text(), node.w);
      case Type::Text:
        if (kind != Kind::Text) break;
        return text(item.text(), node.hasWidth ? node.w : static_cast<int>(item.text().size()));
      case Type::Logical:
        if (kind != Kind::Logical) break;
        return text(item.logical() ? "T" : "F", node.w);
      default:
        break;
    }
    throw std::invalid_argument("format item cannot edit the output item of this type");
  }

  // Aw: the leftmost w characters, or the text right-justified in w.
  void text(std::string_view value, int w) {
    const size_t width = static_cast<size_t>(w);
    if (value.size() >= width) {
      field_.assign(value.substr(0, width));
    } else {
      field_.assign(width - value.size(), ' ');
      field_.append(value);
    }
  }

  // Writes at the current position of the record; a gap left by X or T is
  // filled with blanks only when something is written after it.
  void put(std::string_view text) {
    const size_t at = start_ + position_;
    if (out_.size() < at) out_.append(at - out_.size(), ' ');
    // After a move to the left, existing characters are overwritten and those beyond stay: "XY"
    // put at position 2 of "abcdef" gives "abXYef". The padding above ensures that the subtraction
    // cannot go below zero.
    const size_t overlap = std::min(text.size(), out_.size() - at);
    out_.replace(at, overlap, text.substr(0, overlap));
    out_.append(text.substr(overlap));
    position_ += text.size();
  }

  std::span<const FortranItem> items_;
  std::string& out_;
  size_t start_;
  size_t position_ = 0;
  size_t next_ = 0;
  Editor editor_;
  std::string field_;
};

}  // namespace

FortranFormat::FortranFormat(std::string_view text) {
  // For "*" the root stays null, which write() takes as the sign for list-directed output.
  if (BlanksTrimmed(text) == "*") return;
  root_ = std::make_unique<Node>(Parser(text).parseTop());
}

// The destructor and the moves are defined here because Node is complete only in this file.
FortranFormat::~FortranFormat() = default;
FortranFormat::FortranFormat(FortranFormat&&) noexcept = default;
FortranFormat& FortranFormat::operator=(FortranFormat&&) noexcept = default;

void FortranFormat::write(std::span<const FortranItem> items, std::string& out) const {
  Writer writer(items, out);
  if (!root_) return writer.listDirected();
  if (writer.run(*root_) || !writer.itemsLeft()) return;
  // Reversion: a new record, resuming at the last top-level group in
  // parentheses (or at the start when there is none).
  size_t resume = 0;
  // The last match wins. In "(I3,2(F5.1,I2),A)" writing resumes at the group, with its count of 2,
  // and goes on to A; the I3 is not used again.
  for (size_t i = 0; i < root_->children.size(); ++i)
    if (root_->children[i].parenthesized) resume = i;
  const auto& children = root_->children;
  // Without a data descriptor from there on, the loop below would add records for ever and never
  // use an item.
  if (std::none_of(children.begin() + static_cast<std::ptrdiff_t>(resume), children.end(),
                   [](const Node& n) { return n.hasData; }))
    throw std::invalid_argument("format resumes at a group without a data descriptor");
  while (writer.itemsLeft()) {
    writer.newRecord();
    if (writer.run(*root_, resume)) return;
  }
}

std::string FortranFormat::write(std::span<const FortranItem> items) const {
  std::string out;
  write(items, out);
  return out;
}

namespace {

// With is_transparent and std::equal_to<> the cache can be searched by string_view, without
// building a std::string for each lookup.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

}  // namespace

std::string FortranWriteItems(std::string_view format, std::span<const FortranItem> items) {
  // Parsed formats of this thread; the core uses a few dozen distinct texts.
  thread_local std::unordered_map<std::string, FortranFormat, TextHash, std::equal_to<>> cache;
  auto found = cache.find(format);
  if (found == cache.end()) {
    // Clearing comes before the insertion, so the entry used below is never the one removed. It
    // bounds the memory when callers build ever new format texts.
    if (cache.size() > 1000) cache.clear();
    // A malformed format throws before anything is stored, so it is parsed again and throws again
    // at each call.
    found = cache.emplace(std::string(format), FortranFormat(format)).first;
  }
  return found->second.write(items);
}

}  // namespace brunvel
