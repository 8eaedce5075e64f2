// Every value the program reads from the core's process-wide records has a
// writer in the program. Where two parts of the program name one value
// differently, each side can be built and unit-tested (a test sets the record
// it reads) while nothing joins them; this test reads the source tree and
// lists each record field that program code (outside tests/ and bench/)
// reads and no program code writes. A field may stay on that list only in the
// allow-list below, with its reason. The windows' own structs get the same
// check: a member with a default value that some code reads and none sets.
//
// The reading is textual: a field is a namespace-scope `inline` variable of a
// header under core/ (or the name a record struct's member keeps there, its
// member declaration counting as neither), whatever its case; a window-side
// field is a member with a default value declared in a header under ui/, and
// it counts through member accesses too. Whether an occurrence writes or
// reads it is the shared reading of tests/support/source_code_reading.h. Names
// are compared, not declarations: another variable of the same name that is
// written hides an unwritten field, never the other way round.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/source_code_reading.h"

namespace {

namespace fs = std::filesystem;
using brunvel::testing::IdentifierChar;

const std::vector<std::string> kProgramFolders = {"core",    "files",  "config",   "models", "equations",
                                                  "util",    "screens", "platform", "ui",     "app"};

// Fields read without a program writer, each with its reason.
const std::map<std::string, std::string> kAllowedWithoutWriter = {
    {"CONCTOTALNMERIN", "the self-association's input totals: the design gives it no writer; the state dump lists them"},
    {"DCONCFORCE", "a species switch meant to come with the hand-over, but no control key carries it"},
    {"SCONCFORCE", "a species switch meant to come with the hand-over, but no control key carries it"},
    {"DECONSPECIES", "the deconvolution records of a fit's run arrays: allocated and released, the design gives them no writer"},
    {"KINCALCOUT", "the kinetic calculator's ratio: the kinetics step's output argument, bound by reference"},
    {"KINCALCTOTAL", "the kinetic calculator's totals: the design gives it no writer"},
    {"PARSPVOL", "a species' partial specific volume copy: the design gives it no writer"},
    {"RUNSIMULATIONHOOK", "a seam of the objective that only tests fill; the program runs the simulation itself"},
    {"RXNSUBSET", "the reactions of a recognised closed-form scheme: the design gives the subset no writer"},
    {"SIMSPECIESPROFILE", "the per-species simulation profile: the design gives it no writer"},
    {"SPECIESSUBSET", "the species of a recognised closed-form scheme: the design gives the subset no writer"},
    {"XF_IBITS", "a hand-over word with no writer in the design; only the state dump reads it"},
    {"WANTBANDSOLVE", "the Lamm step's band-solver switch: the design gives it no writer"},
    // Written through a function that takes them by non-const reference.
    {"cAvg", "allocated by the dc/dt arrays' Allocate, which takes the array by reference"},
    {"iGrid0", "the WDA's first filled grid index per radial point, the grid interpolation's output argument"},
    {"iGrid1", "the WDA's last filled grid index per radial point, the grid interpolation's output argument"},
    {"refitIterations", "the F-statistics refit's iteration count, the minimisers' output argument"},
    {"refitWork", "allocated by the F-statistics arrays' set-up, which takes each array by reference"},
    // Window-side structs.
    {"colourIndex", "a plot legend entry's colour, given by aggregate initialisation"},
    {"initialWidth", "the F-statistics plot's width at its creation, given by aggregate initialisation"},
    {"edidRoot", "the system's display folder, its default; tests point it elsewhere"},
    {"lineExtension", "a colour swatch header's grid-line extension: no caller uses it, 0 is the only length"},
};

// Whether the occurrence at [begin, end) declares the field as a member of
// its record struct ("Type NAME;", "Type NAME = value;", "Type NAME{value};",
// "Type NAME[count];"), which is neither a read nor a write.
bool MemberDeclaration(const std::string& code, size_t lineStart, size_t begin, size_t end) {
  static const std::regex type(R"re(^\s*(?!return\b)[A-Za-z_][\w:]*(<.*>)?\s*[*&]*\s+$)re");
  size_t after = end;
  while (after < code.size() && (code[after] == ' ' || code[after] == '\t')) ++after;
  if (after < code.size() && code[after] == '[') after = code.find(']', after) + 1;
  return after < code.size() && (code[after] == '=' || code[after] == '{' || code[after] == ';') &&
         std::regex_match(code.substr(lineStart, begin - lineStart), type);
}

struct FieldUse {
  std::string declaredIn;
  bool windowSide = false;  // a member of a window's struct, used through member access
  int reads = 0;
  int writes = 0;
};

// The fields of the core's records: namespace-scope inline variables of the
// headers under core/ (constants excepted).
std::map<std::string, FieldUse> RecordFields(const fs::path& root) {
  static const std::regex declaration(
      R"re(^\s*inline\s+(?!constexpr\b)(?!const\b)(?!static\b)[^;={]*?\b([A-Za-z_]\w*)\s*(\{[^;]*\})?\s*(=[^;]*)?;)re");
  static const std::regex listed(R"re(\b([A-Za-z_]\w*)\s*,)re");
  std::map<std::string, FieldUse> fields;
  for (const auto& entry : fs::recursive_directory_iterator(root / "core")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      std::smatch match;
      // A lock is no value to be written.
      if (!std::regex_search(line, match, declaration) || line.find("mutex") != std::string::npos) continue;
      // A parameter's default value ("inline void F(int x = 3);") declares no field.
      const std::string head = match.prefix().str() + line.substr(static_cast<size_t>(match.position(0)),
                                                                    static_cast<size_t>(match.position(1) - match.position(0)));
      if (std::count(head.begin(), head.end(), '(') != std::count(head.begin(), head.end(), ')')) continue;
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

// Adds the window-side fields: the members with a default value ("  Type
// name = value;", "  Type name{value};") of the structs in the headers under
// ui/, the values that windows hand each other and the program (a class's
// members are its own business). A core field of the same name stays the core's.
void WindowFieldsAdd(const fs::path& root, std::map<std::string, FieldUse>& fields) {
  static const std::regex member(
      R"re(^  (?!return\b|using\b|static\b|constexpr\b|inline\b|friend\b|typedef\b|explicit\b|virtual\b|const\b)[A-Za-z_][^;=(){}]*?[\s*&>]([A-Za-z_]\w*)\s*(=[^;=][^;]*|\{[^;]*\})\s*;)re");
  for (const auto& entry : fs::recursive_directory_iterator(root / "ui")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
    const std::string declaredIn = fs::relative(entry.path(), root).generic_string();
    std::ifstream in(entry.path());
    // Per open brace: whether it opens a struct's body.
    std::vector<bool> structBodies;
    static const std::regex structHead(R"re(^\s*struct\s+\w+[^;(]*\{)re");
    for (std::string line; std::getline(in, line);) {
      const bool inStruct = !structBodies.empty() && structBodies.back();
      const bool opensStruct = std::regex_search(line, structHead);
      for (size_t k = 0; k < line.size(); ++k) {
        if (line[k] == '{') structBodies.push_back(opensStruct && k == line.find('{'));
        if (line[k] == '}' && !structBodies.empty()) structBodies.pop_back();
      }
      std::smatch match;
      if (!inStruct || !std::regex_search(line, match, member) || fields.contains(match[1])) continue;
      static const std::set<std::string> kNotNames = {"int", "bool", "double", "float", "char", "auto", "long", "unsigned"};
      if (kNotNames.contains(match[1]) || line.find("mutex") != std::string::npos) continue;
      fields[match[1]] = {declaredIn, true};
    }
  }
}

TEST(RecordWriters, WritesThroughAlgorithmsAccessorsAndExchangesAreSeen) {
  struct Case {
    const char* code;
    bool writes;  // the use of FIELD
  };
  const Case cases[] = {
      {"std::copy(a.begin(), a.end(), FIELD.begin());", true},
      {"std::copy(FIELD.begin(), FIELD.end(), out.begin());", false},
      {"std::copy_n(a, n, &FIELD(1, 2));", true},
      {"std::fill_n(FIELD.data(), n, 0);", true},
      {"std::fill_n(out, FIELD, 0);", false},
      {"std::fill(std::begin(FIELD), std::end(other), 0.0);", true},
      {"std::transform(a, b, FIELD.begin(), op);", true},
      {"std::copy(a, b, out + FIELD);", false},
      {"brunvel::RecordsToInitial(FIELD);", true},
      {"while (!FIELD.compare_exchange_weak(seen, n)) {}", true},
      {"if (FIELD.load() > 2) {}", false},
      {"std::atomic<int32_t>& Count() { return FITPROGRESS::FIELD; }", true},
      {"const std::atomic<int32_t>& Count() { return FIELD; }", false},
      {"int32_t Count() { return FIELD; }", false},
      {"auto& alias = FIELD;", true},
      {"const auto& alias = FIELD;", false},
  };
  for (const Case& c : cases) {
    const std::string code = brunvel::testing::SourceCodeOf(c.code);
    const size_t at = code.find("FIELD");
    EXPECT_EQ(brunvel::testing::WritesAt(code, at, at + 5), c.writes) << c.code;
  }
}

TEST(RecordWriters, EveryRecordFieldTheProgramReadsHasAWriter) {
  const fs::path root = BRUNVEL_SOURCE_DIR;
  std::map<std::string, FieldUse> fields = RecordFields(root);
  ASSERT_GT(fields.size(), 300u) << "the records' declarations were not found";
  // Lower-case names and the windows' structs are read too.
  ASSERT_TRUE(fields.contains("wdaChosen") || fields.contains("directionEnabled"));
  WindowFieldsAdd(root, fields);
  ASSERT_TRUE(fields.contains("noCursorChanges") && fields.at("noCursorChanges").windowSide);
  for (const std::string& folder : kProgramFolders) {
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
      const std::string code = brunvel::testing::SourceCode(entry.path());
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
        if (field != fields.end() && (!member || field->second.windowSide)) {
          const size_t lineStart = code.rfind('\n', i) == std::string::npos ? 0 : code.rfind('\n', i) + 1;
          const bool declared = code.compare(lineStart, 7, "inline ") == 0 ||
                                code.substr(lineStart, i - lineStart).find("inline ") != std::string::npos ||
                                (file == field->second.declaredIn && MemberDeclaration(code, lineStart, i, end));
          // A constructor's initialiser list sets a window's member: ": name_(value)", ", name_{value}".
          const auto initialised = [&] {
            size_t before = i, after = end;
            while (before > 0 && std::isspace(static_cast<unsigned char>(code[before - 1])) != 0) --before;
            while (after < code.size() && std::isspace(static_cast<unsigned char>(code[after])) != 0) ++after;
            return field->second.windowSide && before > 0 && (code[before - 1] == ':' || code[before - 1] == ',') &&
                   (before < 2 || code[before - 2] != ':') && after < code.size() &&
                   (code[after] == '(' || code[after] == '{');
          };
          if (!declared) {
            if (brunvel::testing::WritesAt(code, i, end) || initialised()) {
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
