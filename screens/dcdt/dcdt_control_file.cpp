// The dc/dt control file's key table, name, text and reading.
#include "screens/dcdt/dcdt_control_file.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

#include <fmt/format.h>

#include "config/key_value_reader.h"
#include "config/key_value_writer.h"
#include "config/preference_ranges.h"
#include "core/data/numerics/physical_constants.h"
#include "core/data/values/core_capacities.h"
#include "core/data/text/number_text.h"
#include "files/control/bit_set_text.h"
#include "files/control/control_file_format.h"
#include "files/read_diagnostics.h"
#include "util/text_helpers.h"

namespace brunvel {

DcdtControlValues::DcdtControlValues() : smoothPct(NO_VALUE), xAvgRange0(NO_VALUE), xAvgRange1(NO_VALUE) {}

std::vector<PreferenceRecord> DcdtControlKeys(DcdtControlValues& v) {
  std::vector<PreferenceRecord> table(20);
  size_t k = 0;
  // Defaults are never applied to this table, so every default field is 0.
  const auto add = [&table, &k](const char* name, int32_t type, void* variable, void* companion, int32_t elements,
                                const char* description, int32_t capacity = 0) {
    PreferenceRecordInit(table[k++], name, type, variable, companion, 0, 0, elements, 0, 0, false, false, false, 0, 0,
                         description, capacity);
  };
  add("experimentPath", kPrefText, &v.experimentPath, nullptr, 0, "experiment folder");
  add("cellDataFile", kPrefText, &v.cellDataFile, nullptr, 0, "preprocessed scan file");
  add("smoothPct", kPrefDouble, &v.smoothPct, nullptr, 0,
      "% of points/total scans to be smoothed for g(s*)/wide distribution");
  add("doWide", kPrefBool, &v.doWide, nullptr, 0, "true if WDA was chosen");
  add("wtAvg", kPrefBool, &v.wtAvg, nullptr, 0, "true if weight averages are to be calculated");
  add("interpolate", kPrefBool, &v.interpolate, nullptr, 0, "true if interpolation is to be used (WDA only)");
  add("flotation", kPrefBool, &v.flotation, nullptr, 0, "true if this is a flotation experiment");
  add("logPlot", kPrefBool, &v.logPlot, nullptr, 0, "true if log plot is to be used");
  add("logBase10", kPrefBool, &v.logBase10, nullptr, 0, "true base 10 logs are used (natural logs if false)");
  add("ds", kPrefDouble, &v.ds, nullptr, 0, "spacing for s* grid");
  add("userChoseDeltaS", kPrefBool, &v.userChoseDeltaS, nullptr, 0, "user-selected ds");
  add("dcdt0", kPrefDouble, &v.dcdt0, nullptr, 0, "the constant to be subtracted from dc/dt before calculating gHat");
  add("xAvgRange0", kPrefDouble, &v.xAvgRange0, nullptr, 0, "lowest s* to be used for computations");
  add("xAvgRange1", kPrefDouble, &v.xAvgRange1, nullptr, 0, "highest s* to be used for computations");
  add("nRadialPoints", kPrefInt32, &v.nRadialPoints, nullptr, 0, "# radial points");
  add("radialPoints", kPrefDoubleList, &v.nRadialPoints, v.radialPoints.data(), 0, "WDA radial points",
      kDcdtControlRadii);
  add("radialPlotOn()", kPrefBoolArray, v.radialPlotOn.data(), nullptr, kDcdtControlRadii, "radius selected");
  add("numScansTaken", kPrefInt32, &v.numScansTaken, nullptr, 0, "# of scans in the cell data file");
  add("scansToFit", kPrefText, &v.scansToFit, nullptr, 0, "encoded string representing the selected scans");
  return table;
}

std::string DcdtControlFileName(const std::string& stem) {
  const size_t underscore = stem.find('_');
  if (stem.empty() || underscore == std::string::npos) return "dcdt control file.dbc";
  return stem.substr(underscore + 1) + ".dbc";
}

std::string DcdtControlFileText(const std::string& path, DcdtControlValues& values) {
  std::string text;
  ControlFileHeaderWrite(path, values.doWide ? 'W' : 'D', text);
  std::vector<PreferenceRecord> table = DcdtControlKeys(values);
  std::ostringstream keys;
  PreferenceTableWrite(table.data(), keys);
  return text + keys.str();
}

namespace {

// What a statement of the file gave for a key: its first word (the quoted
// text of a text key) and its line. A key given twice is applied twice by the
// engine, so the last statement is the one in force.
struct GivenWord {
  std::string word;
  int32_t line = 0;
};
using GivenWords = std::map<std::string, GivenWord, std::less<>>;

GivenWords GivenWordsOf(KeyTableReader& reader) {
  GivenWords given;
  KeyTableReaderState walk;
  KeyTableReaderReset(walk);
  reader.nextLine = 0;
  PreferenceStatementsWalk(reader, walk, [&given](const KeyTableLine& statement) {
    const std::string& text = statement.text;
    const size_t keyEnd = std::min(text.find_first_of(" \t"), text.size());
    const size_t wordStart = std::min(text.find_first_not_of(" \t", keyEnd), text.size());
    std::string word = text.substr(wordStart, text.find_first_of(" \t", wordStart) - wordStart);
    if (word.starts_with('"')) {
      std::string rest;
      QuotedValueSplit(text, word, rest);
    }
    // The engine counts from the line after the header; the message names
    // the line as an editor numbers the file, the header being line 1.
    given[text.substr(0, keyEnd)] = {std::move(word), statement.lineNumber + 1};
  });
  return given;
}

// One line of the read's message for a value replaced.
class Refusals {
 public:
  explicit Refusals(const GivenWords& given) : given_(given) {}
  const GivenWord* Given(std::string_view key) const {
    const auto found = given_.find(key);
    return found == given_.end() ? nullptr : &found->second;
  }
  void Add(std::string_view key, const std::string& why, const std::string& used) {
    const GivenWord& given = *Given(key);
    lines_.push_back("line " + std::to_string(given.line) + ": " + std::string(key) + " " +
                     LineForMessage(given.word) + " " + why + "; " + used);
  }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  const GivenWords& given_;
  std::vector<std::string> lines_;
};

std::string RangeText(double low, double high, const std::string& unit = "") {
  return "lies outside " + FormatNumberShortestC(low) + " - " + FormatNumberShortestC(high) + unit;
}

// A number key the screen uses: its range (the one the dc/dt pages enforce
// where they enforce one, with the value that stands for "automatic" beside
// it), whether the file may leave it unset ("[none]"), and what stands in for
// a value outside. The file may hold a value in other units than the page
// shows it: the range is checked and named in the page's units.
struct NumberRule {
  const char* key;
  double DcdtControlValues::*member;
  PreferenceRange range;
  bool unsetAllowed;
  double replacement;
  const char* used;
  double pageUnitsPerFileUnit = 1;
  const char* unit = "";
};

std::vector<NumberRule> NumberRules() {
  constexpr double kMost = std::numeric_limits<double>::max();
  const PreferenceRange any{-kMost, kMost, false, std::nullopt};
  using V = DcdtControlValues;
  return {
      {"smoothPct", &V::smoothPct, PreferenceRangeOf("dcdtSmoothingPercent"), true, NO_VALUE,
       "the default smoothing is used"},
      // The file holds the spacing in seconds; the page and the screen in S.
      {"ds", &V::ds, PreferenceRangeOf("dcdtSSpacing"), false, 0, "the automatic spacing is used", kSvedbergsPerSecond,
       " S"},
      {"dcdt0", &V::dcdt0, any, false, 0, "0 is used"},
      {"xAvgRange0", &V::xAvgRange0, any, true, NO_VALUE, "no range is set"},
      {"xAvgRange1", &V::xAvgRange1, any, true, NO_VALUE, "no range is set"},
  };
}

void NumbersBound(DcdtControlValues& v, Refusals& refusals) {
  for (const NumberRule& rule : NumberRules()) {
    const GivenWord* given = refusals.Given(rule.key);
    if (given == nullptr) continue;
    double& value = v.*rule.member;
    std::string why;
    if (given->word == "[none]") {
      if (!rule.unsetAllowed) why = "is no number";
    } else if (!ParseDoubleC(given->word)) {
      why = "is no number";
    } else if (const double shown = value * rule.pageUnitsPerFileUnit; !rule.range.Holds(shown)) {
      why = RangeText(rule.range.low, rule.range.high, rule.unit);
      if (*rule.unit != '\0') why = fmt::format("({:g}{}) ", shown, rule.unit) + why;
    }
    if (why.empty()) continue;
    refusals.Add(rule.key, why, rule.used);
    value = rule.replacement;
    if (rule.member == &DcdtControlValues::ds) v.userChoseDeltaS = false;
  }
}

// A switch is written TRUE or FALSE; any other word is read by its first
// letter, which the message names.
void SwitchesBound(DcdtControlValues& v, Refusals& refusals) {
  using V = DcdtControlValues;
  const std::pair<const char*, bool V::*> switches[] = {
      {"doWide", &V::doWide},   {"wtAvg", &V::wtAvg},       {"interpolate", &V::interpolate},
      {"flotation", &V::flotation}, {"logPlot", &V::logPlot}, {"logBase10", &V::logBase10},
      {"userChoseDeltaS", &V::userChoseDeltaS}};
  for (const auto& [key, member] : switches) {
    const GivenWord* given = refusals.Given(key);
    if (given == nullptr || StringUpper(given->word) == "TRUE" || StringUpper(given->word) == "FALSE") continue;
    refusals.Add(key, "is neither TRUE nor FALSE", std::string(v.*member ? "TRUE" : "FALSE") + " is used");
  }
}

// The stored scan choice: a count a run can hold and a text of exactly that
// many flags, or a count of 0 without a choice, as a screen without a run
// writes it. Either refused, the screen chooses the scans as for a new file.
void ScanChoiceBound(DcdtControlValues& v, Refusals& refusals) {
  constexpr const char* kUsed = "the scans are chosen as for a new file";
  bool countRefused = false;
  if (const GivenWord* count = refusals.Given("numScansTaken")) {
    const std::optional<long long> number = ParseIntegerC(count->word);
    const bool noChoice = number == 0 && v.scansToFit.empty();
    if (!number || (!noChoice && (*number < 1 || *number > kMaxScans))) {
      refusals.Add("numScansTaken", number ? RangeText(1, kMaxScans) : "is no whole number", kUsed);
      countRefused = true;
    }
  }
  if (countRefused) {
    v.numScansTaken = 0;
    v.scansToFit.clear();
    return;
  }
  if (refusals.Given("scansToFit") == nullptr || v.scansToFit.empty()) return;
  const size_t characters = static_cast<size_t>(std::max(v.numScansTaken, 0) + 5) / 6;
  if (BitTextIsValid(v.scansToFit) && v.scansToFit.size() == characters) return;
  refusals.Add("scansToFit", "is no choice of " + std::to_string(v.numScansTaken) + " scans", kUsed);
  v.scansToFit.clear();
}

// The values the screen can use: one the file gives outside is replaced and
// named in one message of the read, which leaves the file as it is.
void ValuesBound(DcdtControlValues& v, const std::string& path, const GivenWords& given,
                 KeyTableReaderState& state) {
  Refusals refusals(given);
  NumbersBound(v, refusals);
  SwitchesBound(v, refusals);
  ScanChoiceBound(v, refusals);
  if (refusals.Lines().empty()) return;
  std::string message = "The dc/dt control file " + path +
                        " holds values Brunvel cannot use. Each is replaced while "
                        "Brunvel runs; the file is not changed:";
  for (const std::string& line : refusals.Lines()) message += "\n" + line;
  state.messages.push_back(message);
}

}  // namespace

int32_t DcdtControlFileRead(std::istream& file, const std::string& path, DcdtControlValues& values) {
  std::string first;
  std::getline(file, first);
  int32_t version = 0, programVersion = 0;
  char letter = ' ';
  if (!ControlFileHeaderParse(first, version, programVersion, letter)) version = 0;
  values.dcdt0 = 0;
  std::vector<PreferenceRecord> table = DcdtControlKeys(values);
  // The engine gives every key its default before it reads; here the default
  // is the value held, so that a key the file lacks keeps it.
  for (PreferenceRecord& record : table) {
    if (record.typeCode == kPrefDouble) record.doubleDefault = KEEP_VALUE;
    if (record.typeCode == kPrefBool) record.boolDefault = *static_cast<const bool*>(record.variable);
    if (record.typeCode == kPrefInt32) record.intDefault = *static_cast<const int32_t*>(record.variable);
  }
  KeyTableReader reader;
  reader.kindName = "dc/dt control";
  reader.file = &file;
  reader.path = path;
  reader.fileVersion = version;
  reader.highestVersion = kControlFormatVersion;
  reader.table = table.data();
  KeyTableReaderState state;
  KeyTableReaderReset(state);
  PreferenceFileParse(reader, state);
  ValuesBound(values, path, GivenWordsOf(reader), state);
  KeyTableMessagesShow(state);
  return version;
}

}  // namespace brunvel
