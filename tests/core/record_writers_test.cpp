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
// member declaration counting as neither); whether an occurrence writes or reads it is the shared
// reading of tests/support/source_code_reading.h.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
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

// Whether the occurrence at [begin, end) declares the field as a member of
// its record struct ("Type NAME;", "Type NAME = value;", "Type NAME{value};",
// "Type NAME[count];"), which is neither a read nor a write.
bool MemberDeclaration(const std::string& code, size_t lineStart, size_t begin, size_t end) {
  static const std::regex type(R"re(^\s*(?!return\b)[A-Za-z_][\w:]*(<.*>)?\s+$)re");
  size_t after = end;
  while (after < code.size() && (code[after] == ' ' || code[after] == '\t')) ++after;
  if (after < code.size() && code[after] == '[') after = code.find(']', after) + 1;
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
        if (field != fields.end() && !member) {
          const size_t lineStart = code.rfind('\n', i) == std::string::npos ? 0 : code.rfind('\n', i) + 1;
          const bool declared = code.compare(lineStart, 7, "inline ") == 0 ||
                                code.substr(lineStart, i - lineStart).find("inline ") != std::string::npos ||
                                (file == field->second.declaredIn && MemberDeclaration(code, lineStart, i, end));
          if (!declared) {
            if (brunvel::testing::WritesAt(code, i, end)) {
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
