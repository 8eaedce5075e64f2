// The textual reading of sources shared by the tree-wide record tests.
#include "tests/support/source_code_reading.h"

#include <cctype>
#include <fstream>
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
  // Qualified names count from the first qualifier.
  while (begin >= 2 && code.compare(begin - 2, 2, "::") == 0) {
    size_t q = begin - 2;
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
  // The target of a fill.
  static const std::regex fill(
      R"re((FixedFieldSet|FixedFieldSetWithEnd|AssignFixedText|std::fill|std::fill_n|std::copy|std::copy_n|std::memcpy|std::memset|std::swap)\s*\(\s*$)re");
  if (std::regex_search(head, fill)) return true;
  // After the name: indices and members, then an assignment or a changing call.
  size_t i = SkipBlanks(code, end);
  for (;;) {
    if (i < code.size() && (code[i] == '(' || code[i] == '[')) {
      i = SkipBlanks(code, AfterBalanced(code, i));
    } else if (i < code.size() && code[i] == '.' && i + 1 < code.size() && IdentifierChar(code[i + 1])) {
      size_t member = i + 1;
      while (member < code.size() && IdentifierChar(code[member])) ++member;
      static const std::set<std::string> kChanging = {"store", "fetch_add", "fetch_sub", "exchange", "allocate",
                                                      "deallocate", "fill", "clear", "assign", "data", "push_back",
                                                      "resize", "reset", "emplace_back", "insert", "erase"};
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
