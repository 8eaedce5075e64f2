// Checking and applying the statements of a fitting control file. The checks
// refuse every statement the engine would store beyond its record or read as
// something else than written, so the engine itself never has to refuse one.
#include "files/control/control_file_statements.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "config/key_value_reader.h"
#include "core/data/text/tab_columns.h"
#include "files/control/bit_set_text.h"
#include "util/program_texts.h"
#include "util/text_helpers.h"

namespace brunvel {

namespace {

// Filters the statements of a control file before the key-and-value engine parses them.
// ControlStatementsApply sets the defaults, then passes the statements to one StatementApplier,
// whose Apply finds the key's table record, checks subscripts and value, and either stores the
// text itself (equations, schedule, strings) or hands the line to PreferenceLineParse. A failed
// check throws Refused, which Apply turns into a warning so that the walk goes on. Line order
// matters: a "sample#" line sets the data set that later keys without a subscript use.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The blank- or TAB-separated words of a text.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    const size_t start = at;
    while (at < text.size() && !IsBlank(text[at])) ++at;
    // Trailing blanks leave start at the end of the text; without this test they would add an
    // empty last word.
    if (at > start) words.emplace_back(text.substr(start, at - start));
  }
  return words;
}

// from_chars takes no leading plus sign, so one is stepped over, and the whole word must be used
// up: "+12" gives 12, while "12x", "1.5", an empty word and a number too large for long long fail.
// *value is written only on success, so a caller's default survives a failure.
bool IsInteger(const std::string& word, long long* value = nullptr) {
  long long parsed = 0;
  const char* first = word.data() + (word.starts_with('+') ? 1 : 0);
  const auto result = std::from_chars(first, word.data() + word.size(), parsed);
  if (result.ec != std::errc() || result.ptr != word.data() + word.size()) return false;
  if (value != nullptr) *value = parsed;
  return true;
}

// Works as IsInteger does, with one more test: from_chars reads "inf" and "nan" as valid doubles,
// and isfinite turns them away.
bool IsReal(const std::string& word, double* value = nullptr) {
  double parsed = 0.0;
  const char* first = word.data() + (word.starts_with('+') ? 1 : 0);
  const auto result = std::from_chars(first, word.data() + word.size(), parsed);
  if (result.ec != std::errc() || result.ptr != word.data() + word.size() || !std::isfinite(parsed)) return false;
  if (value != nullptr) *value = parsed;
  return true;
}

// Counts subscripts as the distance between the parentheses, which holds for table names with
// nothing but commas between them: "x()" gives 1, "x(,)" gives 2, "x(,,)" gives 3, and a name
// without parentheses gives 0.
int Dimensions(const char* name) {
  const char* open = std::strchr(name, '(');
  if (open == nullptr) return 0;
  const char* close = std::strchr(open, ')');
  return close == nullptr ? 0 : static_cast<int>(close - open);
}

// A range test over the type codes, so a code inserted between these two counts as a list here and
// gets the count checks of CheckValue.
bool IsListType(int32_t type) { return type >= kPrefBoolList && type <= kPrefIntListFrom0; }

bool IsIntegerType(int32_t type) {
  return type == kPrefInt8 || type == kPrefInt32 || type == kPrefInt64 || type == kPrefInt32Array ||
         type == kPrefInt32ArrayFrom0;
}

bool IsRealType(int32_t type) {
  return type == kPrefFloat || type == kPrefDouble || type == kPrefDoubleArray || type == kPrefDoubleFlag ||
         type == kPrefDoubleFitModeArray;
}

// One statement refused: the reason goes into the warning.
struct Refused {
  // A clause without a final stop, since Apply appends "; the line is not loaded" to it.
  std::string reason;
};

// Serves one pass over one file. It keeps references to objects of the caller, which must outlive
// it, and carries the equation sizes and the schedule flag from statement to statement; nothing
// resets these, so each file needs a new object.
class StatementApplier {
 public:
  StatementApplier(ControlKeyTable& table, ControlReadStaging& staging, ControlFileRecord& record,
                   KeyTableReader& reader, KeyTableReaderState& state, std::vector<std::string>& warnings)
      : table_(table), staging_(staging), record_(record), reader_(reader), state_(state), warnings_(warnings) {}

  void Apply(const KeyTableLine& statement);

 private:
  size_t FindRecord(const std::string& key, bool subscripted) const;
  std::vector<int64_t> Subscripts(const std::string& key, size_t paren, size_t record);
  void CheckValue(const PreferenceRecord& record, const std::string& key, const std::string& value);
  void EquationLine(const std::string& text, bool user);
  void Schedule(const std::string& text);
  void NumDataSets(KeyTableLine& statement, const std::string& first);
  void ValueText(const PreferenceRecord& record, const std::string& text);
  void EngineApply(KeyTableLine& statement, const PreferenceRecord& record, const std::string& value,
                   size_t fieldWords);

  ControlKeyTable& table_;
  ControlReadStaging& staging_;
  ControlFileRecord& record_;
  KeyTableReader& reader_;
  KeyTableReaderState& state_;
  std::vector<std::string>& warnings_;
  bool scheduleRead_ = false;  // the first schedule line replaces the schedule held before
  // Characters taken so far by the equations, one line end counted for each; eqnU lines have their
  // own count and their own limit.
  size_t eqnBytes_ = 0;
  size_t eqnUBytes_ = 0;
  // Set together with key_ at the start of Apply, so that every warning about the statement can
  // name its place.
  int32_t fileLine_ = 0;
  std::string key_;
};

// The record a key reaches, as the engine finds it: the first whose name
// fits; a key without subscripts skips records that require them.
size_t StatementApplier::FindRecord(const std::string& key, bool subscripted) const {
  const size_t paren = key.find('(');
  // The table has no length here: the record with an empty name ends it and must be present.
  for (size_t r = 0; table_.records[r].name[0] != '\0'; ++r) {
    const std::string name = table_.records[r].name;
    const size_t nameParen = name.find('(');
    if (!subscripted) {
      if (name.substr(0, nameParen) != key) continue;
      if (nameParen != std::string::npos && table_.records[r].subscriptRequired) continue;
      return r;
    }
    // Compares up to and including the parenthesis, so "molPar(2,1)" fits a record "molPar(,)" but
    // not "molParLo(,)". The number of subscripts is not compared here; Subscripts checks it
    // against the record found.
    if (nameParen == paren && name.compare(0, nameParen + 1, key, 0, paren + 1) == 0) return r;
  }
  return std::string::npos;
}

// The subscripts of a key, each checked against its range; a key without
// subscripts of a one-subscript array takes the current data set.
std::vector<int64_t> StatementApplier::Subscripts(const std::string& key, size_t paren, size_t r) {
  const PreferenceRecord& record = table_.records[r];
  const std::array<int32_t, 3>& ranges = table_.ranges[r];
  const int dimensions = Dimensions(record.name);
  std::vector<int64_t> given;
  if (paren == std::string::npos) {
    if (dimensions == 0) return given;
    if (dimensions > 1) throw Refused{"the key needs its subscripts"};
    // currentIndex starts at -1 and becomes positive only through an accepted "sample#" line.
    if (state_.currentIndex < 1) throw Refused{"the line comes before the first \"sample#\" line, which names its data set"};
    given.push_back(state_.currentIndex);
  } else {
    // Must come before the split: with a closing parenthesis at the end, the length key.size() -
    // paren - 2 cannot fall below zero. For "molPar(2,3)" it is 11 - 6 - 2 = 3, which cuts out
    // "2,3".
    if (key.back() != ')') throw Refused{"the subscripts cannot be read"};
    for (const std::string& piece : StringSplit(key.substr(paren + 1, key.size() - paren - 2), ',')) {
      long long value = 0;
      if (!IsInteger(piece, &value)) throw Refused{"the subscripts cannot be read"};
      given.push_back(value);
    }
    if (static_cast<int>(given.size()) > dimensions) throw Refused{"the key has too many subscripts"};
    // Only the all-cells form of the molecular parameters leaves a subscript out.
    const bool allCells = ranges[2] == kStagedCellColumns && given.size() == 2;
    if (static_cast<int>(given.size()) < dimensions && !allCells) throw Refused{"the key has too few subscripts"};
  }
  // The current data set taken from a "sample#" line passes through this range check as well, so a
  // key whose array is shorter than that number is refused.
  for (size_t n = 0; n < given.size(); ++n) {
    if (given[n] < 1 || given[n] > ranges[n]) {
      throw Refused{"subscript " + std::to_string(given[n]) + " lies outside 1 to " + std::to_string(ranges[n])};
    }
  }
  return given;
}

void StatementApplier::CheckValue(const PreferenceRecord& record, const std::string& key, const std::string& value) {
  const int32_t type = record.typeCode;
  // Cutting at the first TAB keeps the words of the description out of the checks.
  const std::vector<std::string> words = Words(value.substr(0, value.find('\t')));
  const std::string first = words.empty() ? std::string() : words[0];
  // An empty value and "[none]" pass, here and for real numbers below; only a word that claims to
  // be a number is tested.
  if (IsIntegerType(type) && !first.empty() && first != "[none]" && !IsInteger(first)) {
    throw Refused{"\"" + first + "\" is not a whole number"};
  }
  if (IsRealType(type) && !first.empty() && first != "[none]" && !IsReal(first)) {
    throw Refused{"\"" + first + "\" is not a number"};
  }
  if (IsListType(type)) {
    long long count = 0;
    // A missing count leaves 0, which is accepted as an empty list.
    if (!first.empty() && !IsInteger(first, &count)) throw Refused{"the count \"" + first + "\" is not a whole number"};
    const int32_t capacity = PreferenceCapacity(record);
    if (count < 0 || count > capacity) {
      throw Refused{"the list holds " + std::to_string(count) + " values, more than the " + std::to_string(capacity) +
                    " it may hold"};
    }
    // Only as many words as the count announces are tested: "2 5 7 x" checks 5 and 7 and ignores
    // x. Fewer words than announced are not refused here.
    for (size_t k = 1; k < words.size() && static_cast<long long>(k) <= count; ++k) {
      // Words of a bool list pass as they are, "[none]" is allowed only among doubles, and integer
      // lists need whole numbers throughout.
      const bool number = type == kPrefBoolList || (type == kPrefDoubleList && (words[k] == "[none]" || IsReal(words[k]))) ||
                          ((type == kPrefIntList || type == kPrefIntListFrom0) && IsInteger(words[k]));
      if (!number) throw Refused{"\"" + words[k] + "\" is not a number"};
    }
  }
  if (type == kPrefFractionsArray) {
    if (words.size() > 4) throw Refused{"more than four fractions"};
    for (const std::string& item : words) {
      const size_t slash = item.find('/');
      long long denominator = 1;
      // Without a slash the whole item is the numerator and the denominator stays 1, so "2" and
      // "1/3" pass while "1/0" and "1/" are refused.
      if (!IsInteger(item.substr(0, slash)) ||
          (slash != std::string::npos && (!IsInteger(item.substr(slash + 1), &denominator) || denominator == 0))) {
        throw Refused{"\"" + item + "\" is not a fraction"};
      }
    }
  }
  if (type == kPrefOutputFile && words.empty()) throw Refused{"the output-file setting is empty"};
  // Tested by the start of the key, so that subscripted forms such as "scansToFit(3)" are caught
  // too.
  const bool bitText = key.starts_with("scansToFit") || key.starts_with("wavelengthsToFit") ||
                       key.starts_with("syntheticBoundaryScans");
  if (bitText) {
    std::string quoted;
    std::string rest;
    QuotedValueSplit(value, quoted, rest);
    if (!BitTextIsValid(quoted)) throw Refused{"the selection holds characters outside \"#\" to \"b\""};
  }
}

void StatementApplier::EquationLine(const std::string& text, bool user) {
  const size_t tab = text.find('\t');
  // The equation is everything after the first TAB, further TABs included; a line without a TAB
  // gives an empty equation, which still takes one character.
  const std::string equation = tab == std::string::npos ? std::string() : text.substr(tab + 1);
  size_t& used = user ? eqnUBytes_ : eqnBytes_;
  const size_t capacity = user ? kEqnUCapacity : kEqnCapacity;
  // Checked before the count grows, so a refused equation uses up no room. With 90 of 100
  // characters taken, an equation of 9 just fits and one of 10 is refused.
  if (used + equation.size() + 1 > capacity) {
    throw Refused{"the equations would hold more than " + std::to_string(capacity) + " characters"};
  }
  used += equation.size() + 1;
  if (user) {
    record_.eqnU.push_back(equation);
  } else {
    record_.eqn += equation;
    record_.eqn += '\n';
  }
}

// "simSched" and groups of four numbers: wavelength (nm, one decimal),
// position from 1, two delays, each group written between braces.
void StatementApplier::Schedule(const std::string& text) {
  const size_t gap = text.find_first_of(" \t");
  std::string rest = gap == std::string::npos ? std::string() : text.substr(gap + 1);
  // With the braces blanked, the groups become one flat list of numbers separated by commas.
  for (char& c : rest) {
    if (c == '{' || c == '}') c = ' ';
  }
  std::vector<double> numbers;
  for (std::string piece : StringSplit(rest, ',')) {
    StringTrimChars(piece, " \t");
    // Empty pieces are skipped, so a comma at the end of the text adds no number.
    if (piece.empty()) continue;
    double value = 0.0;
    if (!IsReal(piece, &value)) throw Refused{"\"" + piece + "\" is not a number"};
    numbers.push_back(value);
  }
  // This test and the next come before the schedule is touched, so a refused line leaves it as it
  // was.
  if (numbers.size() % 4 != 0) throw Refused{"the schedule's last entry is incomplete"};
  std::vector<SimScheduleEntry>& schedule = record_.simSettings.schedule;
  const size_t before = scheduleRead_ ? schedule.size() : 0;
  if (before + numbers.size() / 4 > kScheduleCapacity) {
    throw Refused{"the schedule would hold more than " + std::to_string(kScheduleCapacity) + " entries"};
  }
  // The file's schedule replaces the one held before; later lines extend it.
  if (!scheduleRead_) schedule.clear();
  scheduleRead_ = true;
  for (size_t k = 0; k < numbers.size(); k += 4) {
    SimScheduleEntry entry;
    // Turns a written group into stored form, position from 0 and wavelength in tenths:
    // {280.5,3,10,20} is stored as 2, 2805, 10, 20. Rounding absorbs the binary error of the
    // product; ScheduleLines in the writer does the reverse.
    entry.values[0] = std::round(numbers[k + 1]) - 1.0;
    entry.values[1] = std::round(numbers[k] * 10.0);
    entry.values[2] = numbers[k + 2];
    entry.values[3] = numbers[k + 3];
    schedule.push_back(entry);
  }
}

// Mends the statement instead of refusing it: a count out of range is replaced by the nearer limit
// in the text the engine will parse, so -3 is read as 0. An empty or "[none]" count goes on
// unchanged.
void StatementApplier::NumDataSets(KeyTableLine& statement, const std::string& first) {
  long long count = 0;
  if (!IsInteger(first, &count)) return;
  if (count >= 0 && count <= kControlDataSets) return;
  const long long kept = count < 0 ? 0 : kControlDataSets;
  warnings_.push_back(ControlLineWarning(fileLine_, key_,
                                         std::to_string(count) + " data sets lie outside 0 to " +
                                             std::to_string(kControlDataSets) + "; " + std::to_string(kept) +
                                             " are read"));
  statement.text = "numDataSets\t" + std::to_string(kept);
}

// The value field, or the text between the first double quotes in it.
void StatementApplier::ValueText(const PreferenceRecord& record, const std::string& text) {
  // The record's variable must point to a std::string. What follows the closing quote lands in
  // rest and is dropped.
  const std::string field = std::string(TabColumn(text, 2));
  std::string quoted;
  std::string rest;
  QuotedValueSplit(field, quoted, rest);
  *static_cast<std::string*>(record.variable) = field.find('"') == std::string::npos ? field : quoted;
}

// The engine applies the statement; the description after the value field is
// never taken for a value the line does not hold.
void StatementApplier::EngineApply(KeyTableLine& statement, const PreferenceRecord& record, const std::string& value,
                                   size_t fieldWords) {
  // The type code decides how the untyped pointers are read; for types other than these two both
  // pointers stay null and the restoring steps below do nothing.
  bool* flag = record.typeCode == kPrefDoubleFlag ? static_cast<bool*>(record.companion) : nullptr;
  const bool flagBefore = flag != nullptr && *flag;
  auto* output = record.typeCode == kPrefOutputFile ? static_cast<OutputFileSpec*>(record.variable) : nullptr;
  const OutputFileSpec outputBefore = output != nullptr ? *output : OutputFileSpec{};
  if (output != nullptr) {
    // The engine reads four words.
    statement.text = key_ + "\t" + value.substr(0, value.find('\t'));
    // A field "TRUE FALSE" gains two filler words here; after the parse TYPE and NUMBERSEQ, the
    // third and fourth words, get back the values saved above.
    for (size_t k = fieldWords; k < 4; ++k) statement.text += " UNUSED";
  }
  PreferenceLineParse(statement, reader_, state_);
  // An increment without its flag word keeps the flag it had; output words
  // a line does not hold leave their fields as they were.
  if (flag != nullptr && fieldWords < 2) *flag = flagBefore;
  if (output != nullptr && fieldWords < 3) output->TYPE = outputBefore.TYPE;
  if (output != nullptr && fieldWords < 4) output->NUMBERSEQ = outputBefore.NUMBERSEQ;
}

void StatementApplier::Apply(const KeyTableLine& line) {
  // A copy, because NumDataSets and EngineApply rewrite the text; the reference below follows
  // those changes.
  KeyTableLine statement = line;
  const std::string& text = statement.text;
  // Adds the identification line, which is not among the lines walked.
  fileLine_ = statement.lineNumber + 1;
  const size_t keyEnd = std::min(text.find_first_of(" \t"), text.size());
  key_ = text.substr(0, keyEnd);
  std::string value = text.substr(keyEnd);
  StringTrimChars(value, " \t");
  // The value field ends at the TAB before the description.
  const std::vector<std::string> fieldWords = Words(value.substr(0, value.find('\t')));
  const std::string first = fieldWords.empty() ? std::string() : fieldWords[0];
  try {
    // The engine looks up no key longer than this.
    if (key_.size() > 30) throw Refused{"the key is longer than 30 characters"};
    const size_t paren = key_.find('(');
    const size_t r = FindRecord(key_, paren != std::string::npos);
    if (r == std::string::npos) {
      // A key of a later program version (its version in the fourth column) is passed over silently.
      const std::vector<std::string> versionWords = Words(std::string(TabColumn(text, 4)));
      long long version = 0;
      if (!versionWords.empty() && IsInteger(versionWords[0], &version) && version > kProgramVersion) return;
      throw Refused{"the key is not known"};
    }
    const PreferenceRecord& record = table_.records[r];
    // Called for its checks alone; the returned list is not used.
    Subscripts(key_, paren, r);
    CheckValue(record, key_, value);
    const std::string name = record.name;
    if (name == "eqn" || name == "eqnU") return EquationLine(text, name == "eqnU");
    if (name == "simSched") return Schedule(text);
    if (record.typeCode == kPrefString) return ValueText(record, text);
    if (name == "sample#") {
      long long number = 0;
      // CheckValue lets an empty value pass, so this is where a "sample#" line without a number is
      // refused, before the current data set changes.
      if (!IsInteger(first, &number) || number < 1 || number > kControlDataSets) {
        throw Refused{"the data set number must lie in 1 to " + std::to_string(kControlDataSets)};
      }
      state_.currentIndex = static_cast<int32_t>(number);
    }
    // Has to run before EngineApply, which parses the text that this call may replace.
    if (name == "numDataSets") NumDataSets(statement, first);
    EngineApply(statement, record, value, fieldWords.size());
    // Remembers which of the two reference keys came last. It stands after the engine call, so a
    // refused line changes nothing.
    if (name == "simIRefInt" || name == "simIRefFloat") staging_.iRefIntLast = name == "simIRefInt";
  } catch (const Refused& refused) {
    warnings_.push_back(ControlLineWarning(fileLine_, key_, refused.reason + "; the line is not loaded"));
  }
}

}  // namespace

std::string ControlLineWarning(int32_t line, const std::string& key, const std::string& reason) {
  return "Line " + std::to_string(line) + ", key \"" + key + "\": " + reason;
}

void ControlStatementsApply(std::vector<std::string> lines, ControlKeyTable& table, ControlReadStaging& staging,
                            ControlFileRecord& record, const std::string& path, std::vector<std::string>& warnings) {
  KeyTableReader reader;
  reader.kindName = "control";
  reader.path = path;
  reader.table = table.records.data();
  reader.lines = std::move(lines);
  KeyTableReaderState state;
  KeyTableReaderReset(state);
  state.recordCount = PreferenceDefaultsSet(reader.table);
  // Set after the reset, which could otherwise overwrite it.
  state.currentIndex = -1;  // no data set before the first "sample#" line
  // The schedule is not emptied here: Schedule replaces it at the first schedule line, so a file
  // without one keeps the schedule held before.
  record.eqn.clear();
  record.eqnU.clear();

  StatementApplier applier(table, staging, record, reader, state, warnings);
  PreferenceStatementsWalk(reader, state, [&](const KeyTableLine& statement) { applier.Apply(statement); });
  // The engine's own messages follow the refusals, so the list as a whole is not sorted by line
  // number.
  warnings.insert(warnings.end(), state.messages.begin(), state.messages.end());
  record.addendumCount = state.addendumCount;
}

}  // namespace brunvel
