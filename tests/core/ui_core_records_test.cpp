// No window reads or writes the core's process-wide records. The core's
// records serve one job at a time: a job's inputs are written by widget-free
// code after the job gate grants the job, and its results and progress reach
// a window through the screen's engine in screens/, which reads them at the
// times the job allows; a window stops a job through the gate
// (JobGate::stop). A window that writes a record itself bypasses the gate's
// reset and races the job's worker; one that reads a record ties its drawing
// to the core's layout and to the job's timing. So this test reads the
// sources of ui/ and lists every file and line that includes a header of
// core/data/records/ that declares a record, or names a record. What windows
// may share with the core without reaching a record (the capacities, the fit
// screen's style type, the residuals snapshot a window draws from) lives in
// core/data/values/, which declares no record.
//
// The records are found in core/'s headers, not in a list: the variables (not
// constants) that a header declares inline at namespace scope, by the
// namespace that holds them (the module namespaces RUNINFO, FITPLOTS, ..., and
// the few the core keeps in namespace brunvel, such as FitScreenStyleCore). A
// use in ui/ names one when it is qualified by its namespace, or unqualified in
// a file that opens the namespace (`namespace X {`, `using namespace X;`,
// `using X::NAME;`). What counts as a write is the shared textual reading of
// tests/support/source_code_reading.h. Limits of reading text: a `using
// namespace` inside a function counts for the whole file; a record reached
// through a pointer or reference kept from a header outside core/, a name
// reached through a namespace alias, and a record reached through a core
// function that returns a reference to it are not seen; of writes, also a
// record passed to a function that takes a non-const reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/source_code_reading.h"

namespace {

namespace fs = std::filesystem;
using brunvel::testing::FileText;
using brunvel::testing::IdentifierChar;
using brunvel::testing::SourceCode;
using brunvel::testing::SourceCodeOf;
using brunvel::testing::WritesAt;

// Record names by the (innermost) namespace that declares them.
using CoreRecords = std::map<std::string, std::set<std::string>>;

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// "B" of "A::B".
std::string LastComponent(const std::string& path) {
  const size_t last = path.rfind("::");
  return last == std::string::npos ? path : path.substr(last + 2);
}

// The code with its preprocessor lines blanked: they end no statement.
std::string WithoutPreprocessorLines(std::string code) {
  size_t lineStart = 0;
  while (lineStart < code.size()) {
    const size_t lineEnd = std::min(code.find('\n', lineStart), code.size());
    const size_t first = code.find_first_not_of(" \t", lineStart);
    if (first < lineEnd && code[first] == '#')
      for (size_t i = first; i < lineEnd; ++i) code[i] = ' ';
    lineStart = lineEnd + 1;
  }
  return code;
}

// The head of an inline declaration that starts at `from` (after the
// keyword): its text up to the first `=`, `{` or `;` outside brackets, and
// where that is.
std::pair<std::string, size_t> DeclarationHead(const std::string& code, size_t from) {
  int depth = 0;
  for (size_t i = from; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '(' || c == '[' || c == '<') ++depth;
    if (c == ')' || c == ']' || c == '>') --depth;
    if (depth <= 0 && (c == '=' || c == '{' || c == ';')) return {code.substr(from, i - from), i};
  }
  return {code.substr(from), code.size()};
}

// The names an inline declaration head declares: none for a function or a
// constant, else the last identifier of each declarator ("inline double A, B").
std::vector<std::string> DeclaredVariables(const std::string& rawHead) {
  static const std::regex constant(R"re(^(constexpr|const|consteval|static|namespace)\b)re");
  static const std::regex qualifiers(R"re(\s*\b(const|noexcept|override)\s*$)re");
  std::string head = Trimmed(rawHead);
  if (head.empty() || std::regex_search(head, constant)) return {};
  while (std::regex_search(head, qualifiers)) head = std::regex_replace(head, qualifiers, "");
  if (head.empty() || head.back() == ')') return {};
  std::vector<std::string> names;
  int depth = 0;
  std::string declarator;  // the current one, without its array bounds
  for (size_t i = 0; i <= head.size(); ++i) {
    const char c = i < head.size() ? head[i] : ',';
    if (c == '(' || c == '[' || c == '<') ++depth;
    if (depth == 0 && c != ',') declarator += c;
    if (c == ')' || c == ']' || c == '>') --depth;
    if (c != ',' || depth > 0) continue;
    size_t end = declarator.size();
    while (end > 0 && !IdentifierChar(declarator[end - 1])) --end;
    size_t start = end;
    while (start > 0 && IdentifierChar(declarator[start - 1])) --start;
    if (start < end && std::isdigit(static_cast<unsigned char>(declarator[start])) == 0)
      names.push_back(declarator.substr(start, end - start));
    declarator.clear();
  }
  return names;
}

// Adds the records that one header's code declares.
void RecordsDeclaredIn(const std::string& headerCode, CoreRecords& records) {
  const std::string code = WithoutPreprocessorLines(headerCode);
  static const std::regex namespaceHead(R"re(^\s*(inline\s+)?namespace\s+([\w:]*)\s*$)re");
  static const std::regex externHead(R"re(^\s*extern\s*""\s*$)re");
  // Per open brace: the namespace it opens, or nothing for any other brace.
  std::vector<std::optional<std::string>> braces;
  const auto atNamespaceScope = [&] {
    return std::all_of(braces.begin(), braces.end(), [](const auto& brace) { return brace.has_value(); });
  };
  size_t statementStart = 0;
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '{') {
      const std::string before = code.substr(statementStart, i - statementStart);
      std::smatch named;
      if (std::regex_search(before, named, namespaceHead)) {
        braces.emplace_back(LastComponent(named[2]));
      } else if (std::regex_search(before, externHead) && !braces.empty()) {
        braces.push_back(braces.back());
      } else {
        braces.emplace_back(std::nullopt);
      }
      statementStart = i + 1;
    } else if (c == '}') {
      if (!braces.empty()) braces.pop_back();
      statementStart = i + 1;
    } else if (c == ';') {
      statementStart = i + 1;
    } else if (code.compare(i, 6, "inline") == 0 && (i + 6 >= code.size() || !IdentifierChar(code[i + 6])) &&
               Trimmed(code.substr(statementStart, i - statementStart)).empty() && !braces.empty() &&
               atNamespaceScope() && !braces.back()->empty()) {
      const auto [head, headEnd] = DeclarationHead(code, i + 6);
      for (const std::string& name : DeclaredVariables(head)) records[*braces.back()].insert(name);
      i = headEnd - 1;  // an initializer's braces and the semicolon follow as usual
    }
  }
}

CoreRecords CoreRecordsOfTree(const fs::path& root) {
  CoreRecords records;
  for (const auto& entry : fs::recursive_directory_iterator(root / "core"))
    if (entry.is_regular_file() && entry.path().extension() == ".h") RecordsDeclaredIn(SourceCode(entry.path()), records);
  return records;
}

// One use of a core record in a file's code.
struct CoreRecordUse {
  std::string text;  // "line: NAMESPACE::NAME"
  bool writes = false;
};

// Every use of a core record in one file's code, in order.
std::vector<CoreRecordUse> CoreRecordUsesIn(const std::string& code, const CoreRecords& records) {
  std::set<std::string> opened;
  static const std::regex opening(R"re(\b(using\s+namespace|namespace)\s+([\w:]+)\s*[;{])re");
  for (auto it = std::sregex_iterator(code.begin(), code.end(), opening); it != std::sregex_iterator(); ++it)
    opened.insert(LastComponent((*it)[2]));
  std::map<std::string, std::string> usedNames;  // using X::NAME;
  static const std::regex usingName(R"re(\busing\s+(?:[\w]+::)*(\w+)::(\w+)\s*;)re");
  for (auto it = std::sregex_iterator(code.begin(), code.end(), usingName); it != std::sregex_iterator(); ++it)
    usedNames[(*it)[2]] = (*it)[1];
  const auto declares = [&](const std::string& space, const std::string& name) {
    const auto found = records.find(space);
    return found != records.end() && found->second.contains(name);
  };

  std::vector<CoreRecordUse> uses;
  int line = 1;
  for (size_t i = 0; i < code.size();) {
    if (code[i] == '\n') ++line;
    if (!IdentifierChar(code[i]) || (i > 0 && IdentifierChar(code[i - 1]))) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < code.size() && IdentifierChar(code[end])) ++end;
    const std::string name = code.substr(i, end - i);
    const bool member = i > 0 && (code[i - 1] == '.' || (i > 1 && code.compare(i - 2, 2, "->") == 0));
    const bool qualifier = code.compare(end, 2, "::") == 0;
    std::string space;
    if (i >= 2 && code.compare(i - 2, 2, "::") == 0) {
      size_t q = i - 2;
      while (q > 0 && IdentifierChar(code[q - 1])) --q;
      if (declares(code.substr(q, i - 2 - q), name)) space = code.substr(q, i - 2 - q);
    } else if (!member && !qualifier) {
      for (const std::string& open : opened)
        if (declares(open, name)) space = open;
      if (const auto used = usedNames.find(name); used != usedNames.end() && declares(used->second, name))
        space = used->second;
    }
    if (!space.empty() && !qualifier)
      uses.push_back({std::to_string(line) + ": " + space + "::" + name, WritesAt(code, i, end)});
    i = end;
  }
  return uses;
}

// The uses of CoreRecordUsesIn that write, or all of them, as their texts.
std::vector<std::string> CoreRecordUseTexts(const std::string& code, const CoreRecords& records, bool writesOnly) {
  std::vector<std::string> texts;
  for (const CoreRecordUse& use : CoreRecordUsesIn(code, records))
    if (use.writes || !writesOnly) texts.push_back(use.text);
  return texts;
}

// The headers of core/data/records/ that declare a record, as a file includes them.
std::set<std::string> RecordHeadersOfTree(const fs::path& root) {
  std::set<std::string> headers;
  for (const auto& entry : fs::recursive_directory_iterator(root / "core/data/records")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
    CoreRecords declared;
    RecordsDeclaredIn(SourceCode(entry.path()), declared);
    if (!declared.empty()) headers.insert(fs::relative(entry.path(), root).generic_string());
  }
  return headers;
}

// The record headers (of recordHeaders) a file includes, as "line: header".
std::vector<std::string> RecordHeadersIncludedIn(const std::string& text, const std::set<std::string>& recordHeaders) {
  static const std::regex include(R"re(^\s*#\s*include\s*[<"](core/data/records/[^>"]+)[>"])re");
  std::vector<std::string> headers;
  std::istringstream lines(text);
  int line = 0;
  for (std::string row; std::getline(lines, row);) {
    ++line;
    std::smatch found;
    if (std::regex_search(row, found, include) && recordHeaders.contains(found[1].str()))
      headers.push_back(std::to_string(line) + ": " + found[1].str());
  }
  return headers;
}


// The header shapes the core uses: module values, lists, a struct's fields
// kept under the module's names, functions, constants and structs beside them.
constexpr const char* kHeaderFixture = R"cpp(
#pragma once
#include <atomic>
namespace RUNINFO {
inline constexpr int32_t kRuns = 32;
inline std::atomic<int32_t> NRUNS{0};
inline FixedArray<double, Dim1(kRuns), Dim1(2)> RRANGE0, RRANGE1;
inline std::array<double, 32> FITSTAT = [] { std::array<double, 32> v{}; v.fill(1); return v; }();
inline std::function<void(int32_t run)> REPLOT;
inline int32_t Count() { return NRUNS; }
inline char* Name(int run) noexcept;
inline double LIMITS[2][32], COUNT;
struct Row { int32_t NROWS = 0; inline static int32_t shared = 0; };
}  // namespace RUNINFO
namespace DCDT {
struct Records { bool wdaChosen = false; };
inline Records theRecords;
inline const bool theRecordsJoined = true;
inline auto& wdaChosen = theRecords.wdaChosen;
namespace {
inline int hidden = 0;
}
}  // namespace DCDT
namespace brunvel {
inline FitScreenStyleRecord FitScreenStyleCore;
}
)cpp";

TEST(UiCoreRecords, TheCoresRecordsAreFoundByTheirNamespaceInItsHeaders) {
  CoreRecords records;
  RecordsDeclaredIn(SourceCodeOf(kHeaderFixture), records);
  const CoreRecords expected = {{"RUNINFO", {"NRUNS", "RRANGE0", "RRANGE1", "FITSTAT", "REPLOT", "LIMITS", "COUNT"}},
                                {"DCDT", {"theRecords", "wdaChosen"}},
                                {"brunvel", {"FitScreenStyleCore"}}};
  EXPECT_EQ(records, expected);
}

TEST(UiCoreRecords, WritesAreToldFromReads) {
  CoreRecords records;
  RecordsDeclaredIn(SourceCodeOf(kHeaderFixture), records);
  struct Case {
    const char* code;
    std::vector<std::string> writes;
  };
  const std::vector<Case> cases = {
      {"RUNINFO::NRUNS = 2;", {"1: RUNINFO::NRUNS"}},
      {"int n = RUNINFO::NRUNS; if (RUNINFO::NRUNS == n || RUNINFO::NRUNS != 3) {}", {}},
      {"RUNINFO::RRANGE0(1, 2) += 0.5;\nRUNINFO::FITSTAT[3] = 1;", {"1: RUNINFO::RRANGE0", "2: RUNINFO::FITSTAT"}},
      {"++RUNINFO::NRUNS; RUNINFO::NRUNS--;", {"1: RUNINFO::NRUNS", "1: RUNINFO::NRUNS"}},
      {"RUNINFO::NRUNS.store(1); int n = RUNINFO::NRUNS.load();", {"1: RUNINFO::NRUNS"}},
      {"std::atomic<int32_t>& n = RUNINFO::NRUNS;\nconst auto& r = RUNINFO::RRANGE0;", {"1: RUNINFO::NRUNS"}},
      {"Take(&RUNINFO::NRUNS); Take(a && RUNINFO::NRUNS);", {"1: RUNINFO::NRUNS"}},
      {"std::fill(RUNINFO::FITSTAT.begin(), RUNINFO::FITSTAT.end(), 0.0);", {"1: RUNINFO::FITSTAT"}},
      {"RUNINFO::RRANGE1.allocate(3, 1); RUNINFO::FITSTAT.fill(0);", {"1: RUNINFO::RRANGE1", "1: RUNINFO::FITSTAT"}},
      {"RUNINFO::REPLOT = [] {}; if (RUNINFO::REPLOT) RUNINFO::REPLOT(1);", {"1: RUNINFO::REPLOT"}},
      // Unqualified names count where the file opens their namespace.
      {"void F() {\n  using namespace DCDT;\n  wdaChosen = true;\n}", {"3: DCDT::wdaChosen"}},
      {"using DCDT::wdaChosen;\nvoid F() { wdaChosen = true; }", {"2: DCDT::wdaChosen"}},
      {"namespace brunvel {\nvoid F() { FitScreenStyleCore = {}; }\n}", {"2: brunvel::FitScreenStyleCore"}},
      {"void F() { int NRUNS = 0; NRUNS = 2; wdaChosen = 1; }", {}},
      // Another record's member, another namespace, comments and texts.
      {"void F(Row& row, Row* p) { row.NRUNS = 2; p->NRUNS = 3; OTHER::NRUNS = 4; }", {}},
      {"// RUNINFO::NRUNS = 2;\n/* RUNINFO::NRUNS = 2; */ Say(\"RUNINFO::NRUNS = 2\");", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CoreRecordUseTexts(SourceCodeOf(c.code), records, true), c.writes) << c.code;
}

TEST(UiCoreRecords, EveryUseAndEveryIncludedRecordHeaderIsListed) {
  CoreRecords records;
  RecordsDeclaredIn(SourceCodeOf(kHeaderFixture), records);
  const std::string text =
      "#include \"core/data/records/run_info.h\"\n"
      "#include \"core/data/services/job_gate.h\"\n"
      "  #  include <core/data/values/core_capacities.h>\n"
      "// #include \"core/data/records/fit_info.h\"\n"
      "int n = RUNINFO::NRUNS + RUNINFO::kRuns;\n"
      "void F() { using namespace DCDT; if (wdaChosen) RUNINFO::REPLOT(n); }\n"
      "// RUNINFO::NRUNS\n"
      "Say(\"RUNINFO::NRUNS\"); row.NRUNS = 1;\n";
  const std::set<std::string> recordHeaders = {"core/data/records/run_info.h", "core/data/records/fit_info.h"};
  EXPECT_EQ(RecordHeadersIncludedIn(text, recordHeaders), (std::vector<std::string>{"1: core/data/records/run_info.h"}));
  EXPECT_EQ(CoreRecordUseTexts(SourceCodeOf(text), records, false),
            (std::vector<std::string>{"5: RUNINFO::NRUNS", "6: DCDT::wdaChosen", "6: RUNINFO::REPLOT"}));
}

// The program's window sources (ui/), relative to the source folder, in order.
std::vector<std::string> WindowSources(const fs::path& root) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root / "ui")) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp"))
      files.push_back(fs::relative(entry.path(), root).generic_string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

CoreRecords CoreRecordsHeld(const fs::path& root) {
  const CoreRecords records = CoreRecordsOfTree(root);
  // The rule must have something to hold: the module records and the fit screen's copy.
  EXPECT_TRUE(records.contains("RUNINFO") && records.at("RUNINFO").contains("NRUNS"));
  EXPECT_TRUE(records.contains("brunvel") && records.at("brunvel").contains("FitScreenStyleCore"));
  return records;
}

std::string Listed(const std::string& heading, const std::vector<std::string>& offenders) {
  std::string list = heading;
  for (const std::string& offender : offenders) list += "\n  " + offender;
  return list;
}

TEST(UiCoreRecords, NoWindowWritesACoreRecord) {
  const fs::path root = BRUNVEL_SOURCE_DIR;
  const CoreRecords records = CoreRecordsHeld(root);
  std::vector<std::string> offenders;
  for (const std::string& file : WindowSources(root))
    for (const std::string& write : CoreRecordUseTexts(SourceCode(root / file), records, true))
      offenders.push_back(file + ":" + write);
  EXPECT_TRUE(offenders.empty()) << Listed("windows that write the core's records:", offenders);
}

// The shared constants and value types hold no process-wide record, so a
// window may include them.
TEST(UiCoreRecords, TheCoresValueTypesDeclareNoRecord) {
  const fs::path root = BRUNVEL_SOURCE_DIR;
  std::vector<std::string> declaring;
  int headers = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root / "core/data/values")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
    ++headers;
    CoreRecords declared;
    RecordsDeclaredIn(SourceCode(entry.path()), declared);
    if (!declared.empty()) declaring.push_back(fs::relative(entry.path(), root).generic_string());
  }
  EXPECT_GT(headers, 0);
  EXPECT_TRUE(declaring.empty()) << Listed("headers of core/data/values/ that declare a record:", declaring);
}

// Whether code declares a function outside its types: the types' bodies
// are taken out, and any name followed by its parameter list and a ';' or a
// body is left.
bool DeclaresAFunction(std::string code) {
  static const std::regex typeHead(R"(\b(struct|class|union|enum)\b[^;{}]*\{)");
  for (std::smatch head; std::regex_search(code, head, typeHead);) {
    const size_t open = static_cast<size_t>(head.position(0) + head.length(0)) - 1;
    size_t close = open;
    for (int depth = 0; close < code.size(); ++close) {
      if (code[close] == '{') ++depth;
      if (code[close] == '}' && --depth == 0) break;
    }
    code.erase(static_cast<size_t>(head.position(0)), close + 1 - static_cast<size_t>(head.position(0)));
  }
  static const std::regex assertion(R"(\bstatic_assert\s*\([^;]*;)");
  code = std::regex_replace(code, assertion, "");
  static const std::regex function(R"(\b[A-Za-z_]\w*\s*\([^;{}()]*(\([^;{}()]*\)[^;{}()]*)*\)\s*(const\s*)?(noexcept\s*)?[;{])");
  return std::regex_search(code, function);
}

// And the other way: a header among the records declares a record or the
// functions that reach one (their allocation, release, locked copies), so a
// value type a window may share is never kept where windows may not look.
TEST(UiCoreRecords, EveryRecordHeaderDeclaresARecordOrItsFunctions) {
  const fs::path root = BRUNVEL_SOURCE_DIR;
  std::vector<std::string> valueOnly;
  for (const auto& entry : fs::recursive_directory_iterator(root / "core/data/records")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
    const std::string code = SourceCode(entry.path());
    CoreRecords declared;
    RecordsDeclaredIn(code, declared);
    if (declared.empty() && !DeclaresAFunction(code))
      valueOnly.push_back(fs::relative(entry.path(), root).generic_string());
  }
  // The rule is read correctly: a value type with member functions is still
  // only a value type.
  EXPECT_FALSE(DeclaresAFunction("struct V { double real() const { return 0; } };\nstatic_assert(sizeof(V) == 8);"));
  EXPECT_TRUE(DeclaresAFunction("namespace N { void Free(int& status); }"));
  std::sort(valueOnly.begin(), valueOnly.end());
  EXPECT_TRUE(valueOnly.empty()) << Listed("headers of core/data/records/ that declare no record (their place is "
                                           "core/data/values/):",
                                           valueOnly);
}

TEST(UiCoreRecords, NoWindowIncludesARecordHeaderOrNamesARecord) {
  const fs::path root = BRUNVEL_SOURCE_DIR;
  const CoreRecords records = CoreRecordsHeld(root);
  const std::set<std::string> recordHeaders = RecordHeadersOfTree(root);
  // The rule must have something to hold: a header of module records.
  EXPECT_TRUE(recordHeaders.contains("core/data/records/run_info.h"));
  std::vector<std::string> offenders;
  for (const std::string& file : WindowSources(root)) {
    for (const std::string& read : RecordHeadersIncludedIn(FileText(root / file), recordHeaders))
      offenders.push_back(file + ":" + read);
    for (const std::string& use : CoreRecordUseTexts(SourceCode(root / file), records, false))
      offenders.push_back(file + ":" + use);
  }
  EXPECT_TRUE(offenders.empty()) << Listed("windows that include a header of the core's records or name a record:",
                                           offenders);
}

}  // namespace
