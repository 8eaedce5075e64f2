// The textual reading of sources shared by the tree-wide record tests.
#include "tests/support/source_code_reading.h"

#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace brunvel::testing {

namespace {

// The position after the balanced bracket that opens at `at`.
size_t AfterBalanced(const std::string& code, size_t at) {
  int depth = 0;
  for (size_t i = at; i < code.size(); ++i) {
    if (code[i] == '(' || code[i] == '[') ++depth;
    if (code[i] == ')' || code[i] == ']') {
      if (--depth == 0) return i + 1;
    }
  }
  return code.size();
}

size_t SkipBlanks(const std::string& code, size_t i) {
  while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i])) != 0) ++i;
  return i;
}

// The algorithms that write through one of their arguments, and which one
// (from 0): the destination of a copy, the range of a fill.
const std::map<std::string, std::set<int>>& WritingArguments() {
  static const std::map<std::string, std::set<int>> kArguments = {
      {"copy", {2}},   {"copy_n", {2}},   {"copy_backward", {2}}, {"copy_if", {2}},  {"move", {2}},
      {"transform", {2, 3}}, {"fill", {0}}, {"fill_n", {0}},       {"iota", {0}},     {"generate", {0}},
      {"generate_n", {0}},   {"memcpy", {0}}, {"memmove", {0}},     {"memset", {0}},   {"swap", {0, 1}},
      {"FixedFieldSet", {0}}, {"FixedFieldSetWithEnd", {0}}, {"AssignFixedText", {0}}, {"RecordsToInitial", {0}},
      {"StorageZeroWithoutTouching", {0}}};
  return kArguments;
}

// Whether the use that starts at `begin` opens an argument of a call to one
// of those algorithms in the place it writes: `std::copy(a, b, FIELD.begin())`,
// `std::fill_n(&FIELD(1), n, 0)`, `std::fill(std::begin(FIELD), ...)`.
bool WritingArgument(const std::string& code, size_t begin) {
  // The argument's start: only blanks, '&', '(' and std::begin/std::data may come before the name.
  size_t i = begin;
  for (;;) {
    while (i > 0 && (std::isspace(static_cast<unsigned char>(code[i - 1])) != 0 || code[i - 1] == '&')) --i;
    static const std::regex wrapper(R"re((std::)?(begin|data|addressof)\s*\($)re");
    if (i > 0 && code[i - 1] == '(') {
      std::smatch wrapped;
      const std::string head = code.substr(i >= 40 ? i - 40 : 0, i >= 40 ? 40 : i);
      if (std::regex_search(head, wrapped, wrapper)) {
        i -= static_cast<size_t>(wrapped.length(0));
        continue;
      }
    }
    break;
  }
  if (i == 0 || (code[i - 1] != ',' && code[i - 1] != '(')) return false;
  // Count the arguments before it, back to the call's opening bracket.
  int depth = 0, index = 0;
  for (; i > 0; --i) {
    const char c = code[i - 1];
    if (c == ')' || c == ']' || c == '}') ++depth;
    if (c == '[' || c == '{' || c == ';') {
      if (depth == 0) return false;
      --depth;
    }
    if (c == '(') {
      if (depth == 0) break;
      --depth;
    }
    if (c == ',' && depth == 0) ++index;
  }
  if (i == 0) return false;
  size_t end = i - 1;
  while (end > 0 && std::isspace(static_cast<unsigned char>(code[end - 1])) != 0) --end;
  size_t start = end;
  while (start > 0 && IdentifierChar(code[start - 1])) --start;
  const auto found = WritingArguments().find(code.substr(start, end - start));
  return found != WritingArguments().end() && found->second.contains(index);
}

// Whether the use at `begin` is what a one-line accessor returning a
// non-const reference returns: `T& Name(...) { return FIELD; }`, through
// which its callers write.
bool ReturnedAsReference(const std::string& code, size_t before) {
  const std::string head = code.substr(before >= 240 ? before - 240 : 0, before >= 240 ? 240 : before);
  static const std::regex accessor(
      R"re((^|[^\w:])((const\s+)?[A-Za-z_][\w:]*(<[^;{}]*>)?)\s*&\s*[A-Za-z_]\w*\s*\([^;{}]*\)\s*(noexcept\s*)?\{\s*return\s*$)re");
  std::smatch returned;
  return std::regex_search(head, returned, accessor) && !returned[3].matched;
}

}  // namespace

std::string SourceCodeOf(const std::string& text) {
  std::string code;
  code.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "//") == 0) {
      while (i < text.size() && text[i] != '\n') ++i;
      code += '\n';
    } else if (text.compare(i, 2, "/*") == 0) {
      const size_t end = std::min(text.find("*/", i + 2), text.size());
      code += ' ';
      for (size_t j = i; j < end; ++j)
        if (text[j] == '\n') code += '\n';
      i = end == text.size() ? end : end + 1;
    } else if (text[i] == '"' || text[i] == '\'') {
      const char quote = text[i];
      code += quote;
      for (++i; i < text.size() && text[i] != quote; ++i)
        if (text[i] == '\\') ++i;
      code += quote;
    } else {
      code += text[i];
    }
  }
  return code;
}

std::string SourceCode(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream whole;
  whole << in.rdbuf();
  return SourceCodeOf(whole.str());
}

bool IdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

bool WritesAt(const std::string& code, size_t begin, size_t end) {
  // Qualified names and members count from the first qualifier or object:
  // "A::B::NAME", "object.name", "pointer->name".
  for (;;) {
    size_t q = begin;
    if (q >= 2 && (code.compare(q - 2, 2, "::") == 0 || code.compare(q - 2, 2, "->") == 0)) {
      q -= 2;
    } else if (q >= 1 && code[q - 1] == '.') {
      q -= 1;
    } else {
      break;
    }
    if (q == 0 || !IdentifierChar(code[q - 1])) break;
    while (q > 0 && IdentifierChar(code[q - 1])) --q;
    begin = q;
  }
  size_t before = begin;
  while (before > 0 && std::isspace(static_cast<unsigned char>(code[before - 1])) != 0) --before;
  if (before >= 2 && (code.compare(before - 2, 2, "++") == 0 || code.compare(before - 2, 2, "--") == 0)) return true;
  if (before >= 1 && code[before - 1] == '&' && (before < 2 || (code[before - 2] != '&' && !IdentifierChar(code[before - 2]) &&
                                                                code[before - 2] != ')' && code[before - 2] != ']')))
    return true;
  // A non-const reference bound to it: "Type& name = FIELD".
  const std::string head = code.substr(before >= 160 ? before - 160 : 0, before >= 160 ? 160 : before);
  static const std::regex alias(R"re((^|[^\w])([A-Za-z_][\w:]*(<[^;>]*>)?)\s*&\s*\w+\s*=$)re");
  std::smatch bound;
  if (std::regex_search(head, bound, alias) && bound[2].str() != "const") {
    const size_t start = static_cast<size_t>(bound.position(2));
    if (start < 6 || head.compare(start - 6, 6, "const ") != 0) return true;
  }
  if (WritingArgument(code, begin) || ReturnedAsReference(code, before)) return true;
  // After the name: indices and members, then an assignment or a changing call.
  size_t i = SkipBlanks(code, end);
  for (;;) {
    if (i < code.size() && (code[i] == '(' || code[i] == '[')) {
      i = SkipBlanks(code, AfterBalanced(code, i));
    } else if (i < code.size() && code[i] == '.' && i + 1 < code.size() && IdentifierChar(code[i + 1])) {
      size_t member = i + 1;
      while (member < code.size() && IdentifierChar(code[member])) ++member;
      static const std::set<std::string> kChanging = {
          "store",     "fetch_add", "fetch_sub",    "fetch_or",     "fetch_and", "exchange",
          "compare_exchange_weak",  "compare_exchange_strong",      "allocate",  "deallocate",
          "fill",      "clear",     "assign",       "data",         "push_back", "resize",
          "reset",     "emplace_back", "insert",    "erase"};
      const size_t open = SkipBlanks(code, member);
      if (open < code.size() && code[open] == '(' && kChanging.count(code.substr(i + 1, member - i - 1)) != 0)
        return true;
      i = SkipBlanks(code, member);
    } else {
      break;
    }
  }
  if (i >= code.size()) return false;
  if (code.compare(i, 2, "++") == 0 || code.compare(i, 2, "--") == 0) return true;
  if (code[i] == '=' && (i + 1 >= code.size() || code[i + 1] != '=')) return true;
  static const std::string kCompound = "+-*/|&^";
  return kCompound.find(code[i]) != std::string::npos && i + 1 < code.size() && code[i + 1] == '=';
}

}  // namespace brunvel::testing
