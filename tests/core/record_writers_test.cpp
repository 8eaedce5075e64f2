// Every value the program reads from the core's process-wide records has a
// writer in the program. Where two parts of the program name one value
// differently, each side can be built and unit-tested (a test sets the record
// it reads) while nothing joins them; this test reads the source tree and
// lists each record field that program code (outside tests/ and bench/)
// reads and no program code writes. A field may stay on that list only in the
// allow-list below, with its reason.
//
// The reading is textual: a field is a namespace-scope `inline` variable of a
// header under core/ (or the name a record struct's member keeps there, its
// member declaration counting as neither); an occurrence writes it when it is assigned (also
// through an index, a member or a compound operator), incremented,
// decremented, has its address or a non-const reference taken, is filled,
// allocated, stored or cleared through a member call, or is the target of a
// fixed-text or memory fill. Any other occurrence reads it.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kProgramFolders = {"core",    "files",  "config",   "models", "equations",
                                                  "util",    "screens", "platform", "ui",     "app"};

// Fields read without a program writer, each with its reason.
const std::map<std::string, std::string> kAllowedWithoutWriter = {
    {"CONCTOTALNMERIN", "the self-association's input totals: the design gives it no writer; the state dump lists them"},
    {"DCONCFORCE", "a species switch meant to come with the hand-over, but no control key carries it"},
    {"SCONCFORCE", "a species switch meant to come with the hand-over, but no control key carries it"},
    {"DECONSPECIES", "the deconvolution records of a fit's run arrays: allocated and released, the design gives them no writer"},
    {"DECONVRHSSAVE", "the deconvolution's saved right-hand sides: the design gives it no writer"},
    {"DUMPWRITTEN", "the state dump's once-only flag: the design gives it no writer"},
    {"EQUILITERATIONS", "the equilibrium fit's iteration count of the Claverie window: the design gives it no counter"},
    {"FUNCEVALS", "the function-evaluation count of the Claverie window: the design gives it no counter"},
    {"KINCALCOUT", "the kinetic calculator's ratio: the kinetics step's output argument, bound by reference"},
    {"ISOEQITERMAX", "the isodesmic equilibrium's iteration cap: the design gives it no value"},
    {"KINCALCTOTAL", "the kinetic calculator's totals: the design gives it no writer"},
    {"PARSPVOL", "a species' partial specific volume copy: the design gives it no writer"},
    {"RUNSIMULATIONHOOK", "a seam of the objective that only tests fill; the program runs the simulation itself"},
    {"RXNSUBSET", "the reactions of a recognised closed-form scheme: the design gives the subset no writer"},
    {"SIMSPECIESPROFILE", "the per-species simulation profile: the design gives it no writer"},
    {"SPECIESSUBSET", "the species of a recognised closed-form scheme: the design gives the subset no writer"},
    {"XF_IBITS", "a hand-over word with no writer in the design; only the state dump reads it"},
    {"WANTBANDSOLVE", "the Lamm step's band-solver switch: the design gives it no writer"},

};

// The text of a source file without comments and with string and character
// literals emptied, so that neither counts as a use.
std::string CodeOf(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream whole;
  whole << in.rdbuf();
  const std::string text = whole.str();
  std::string code;
  code.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "//") == 0) {
      while (i < text.size() && text[i] != '\n') ++i;
      code += '\n';
    } else if (text.compare(i, 2, "/*") == 0) {
      const size_t end = text.find("*/", i + 2);
      i = end == std::string::npos ? text.size() : end + 1;
      code += ' ';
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

bool IdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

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

// Whether the occurrence of a field at [begin, end) writes it.
bool Writes(const std::string& code, size_t begin, size_t end) {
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

// Whether the occurrence at [begin, end) declares the field as a member of
// its record struct ("Type NAME;", "Type NAME = value;", "Type NAME{value};"),
// which is neither a read nor a write.
bool MemberDeclaration(const std::string& code, size_t lineStart, size_t begin, size_t end) {
  static const std::regex type(R"re(^\s*(?!return\b)[A-Za-z_][\w:]*(<.*>)?\s+$)re");
  const size_t after = SkipBlanks(code, end);
  return after < code.size() && (code[after] == '=' || code[after] == '{' || code[after] == ';') &&
         std::regex_match(code.substr(lineStart, begin - lineStart), type);
}

struct FieldUse {
  std::string declaredIn;
  int reads = 0;
  int writes = 0;
};

// The fields of the core's records: namespace-scope inline variables of the
// headers under core/ (constants excepted).
std::map<std::string, FieldUse> RecordFields(const fs::path& root) {
  static const std::regex declaration(
      R"re(^\s*inline\s+(?!constexpr\b)(?!const\b)(?!static\b)[^;={]*?\b([A-Z][A-Z0-9_]*[A-Z0-9])\s*(\{[^;]*\})?\s*(=[^;]*)?;)re");
  static const std::regex listed(R"re(\b([A-Z][A-Z0-9_]*[A-Z0-9])\s*,)re");
  std::map<std::string, FieldUse> fields;
  for (const auto& entry : fs::recursive_directory_iterator(root / "core")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      std::smatch match;
      if (!std::regex_search(line, match, declaration)) continue;
      const std::string declaredIn = fs::relative(entry.path(), root).generic_string();
      fields[match[1]].declaredIn = declaredIn;
      // The names before it in a list ("inline double A, B;").
      std::smatch earlier;
      std::string before = match.prefix().str() + line.substr(static_cast<size_t>(match.position(0)),
                                                              static_cast<size_t>(match.position(1) - match.position(0)));
      // Only the declarators after the type (whose template arguments hold commas too).
      const size_t typeEnd = before.find_last_of(">)");
      if (typeEnd != std::string::npos) before = before.substr(typeEnd + 1);
      while (std::regex_search(before, earlier, listed)) {
        fields[earlier[1]].declaredIn = declaredIn;
        before = earlier.suffix();
      }
    }
  }
  return fields;
}

TEST(RecordWriters, EveryRecordFieldTheProgramReadsHasAWriter) {
  const fs::path root = BRUNVEL_SOURCE_DIR;
  std::map<std::string, FieldUse> fields = RecordFields(root);
  ASSERT_GT(fields.size(), 300u) << "the records' declarations were not found";
  for (const std::string& folder : kProgramFolders) {
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
      const std::string code = CodeOf(entry.path());
      const std::string file = fs::relative(entry.path(), root).generic_string();
      for (size_t i = 0; i < code.size();) {
        if (!IdentifierChar(code[i]) || (i > 0 && IdentifierChar(code[i - 1]))) {
          ++i;
          continue;
        }
        size_t end = i;
        while (end < code.size() && IdentifierChar(code[end])) ++end;
        const auto field = fields.find(code.substr(i, end - i));
        // A member of another record with the same name is not this field.
        const bool member = i > 0 && (code[i - 1] == '.' || (i > 1 && code.compare(i - 2, 2, "->") == 0));
        if (field != fields.end() && !member) {
          const size_t lineStart = code.rfind('\n', i) == std::string::npos ? 0 : code.rfind('\n', i) + 1;
          const bool declared = code.compare(lineStart, 7, "inline ") == 0 ||
                                code.substr(lineStart, i - lineStart).find("inline ") != std::string::npos ||
                                (file == field->second.declaredIn && MemberDeclaration(code, lineStart, i, end));
          if (!declared) {
            if (Writes(code, i, end)) {
              ++field->second.writes;
            } else {
              ++field->second.reads;
            }
          }
        }
        i = end;
      }
    }
  }
  std::vector<std::string> unwritten;
  for (const auto& [name, use] : fields) {
    if (use.reads == 0 || use.writes > 0) continue;
    if (kAllowedWithoutWriter.count(name) != 0) continue;
    unwritten.push_back(name + " (" + use.declaredIn + ")");
  }
  EXPECT_TRUE(unwritten.empty()) << [&] {
    std::string list = "read by the program, written by no program code:";
    for (const std::string& field : unwritten) list += "\n  " + field;
    return list;
  }();
  // An allowed field that gained a writer, or is no longer read, leaves the list.
  for (const auto& [name, reason] : kAllowedWithoutWriter) {
    const auto field = fields.find(name);
    EXPECT_TRUE(field != fields.end() && field->second.reads > 0 && field->second.writes == 0)
        << name << " is on the allow-list but is written, no longer read or no longer a field";
  }
}

}  // namespace
