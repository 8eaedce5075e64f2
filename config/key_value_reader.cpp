// Statements of key-and-value files: lines, continuations, comments, keys
// with subscripts and values by type code. Every store stays inside the
// storage its record declares; a statement that would go beyond it is refused
// whole with a message naming its line.
#include "config/key_value_reader.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include <fmt/printf.h>

#include "config/debug_output_files.h"
#include "config/preference_ranges.h"
#include "core/data/numerics/fraction.h"
#include "core/data/services/prompt_services.h"
#include "core/data/text/number_text.h"
#include "core/data/text/tab_columns.h"
#include "util/program_texts.h"
#include "util/box_list.h"
#include "util/text_helpers.h"
#include "util/value_text_formats.h"

namespace brunvel {

namespace {

constexpr int64_t kMissingSubscript = -999999999;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n'; }

// Reads a text the way the file's writers expect a C scanf to read it: each
// conversion skips white space first; a word stops at white space or after
// its maximum length.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool Word(std::string& out, size_t maxLength) {
    SkipBlanks();
    const size_t start = pos_;
    while (pos_ < text_.size() && !IsBlank(text_[pos_]) && pos_ - start < maxLength) ++pos_;
    out.assign(text_.substr(start, pos_ - start));
    return pos_ > start;
  }

  bool Integer(long long& out) {
    SkipBlanks();
    size_t at = pos_;
    if (at < text_.size() && text_[at] == '+') ++at;
    const auto result = std::from_chars(text_.data() + at, text_.data() + text_.size(), out);
    if (result.ec != std::errc()) return false;
    pos_ = static_cast<size_t>(result.ptr - text_.data());
    return true;
  }

  bool Real(double& out) {
    SkipBlanks();
    size_t at = pos_;
    if (at < text_.size() && text_[at] == '+') ++at;
    size_t digit = at;
    if (digit < text_.size() && text_[digit] == '-') ++digit;
    if (digit >= text_.size() || !(std::isdigit(static_cast<unsigned char>(text_[digit])) || text_[digit] == '.')) {
      return false;  // no "inf" or "nan" from a file
    }
    const auto result = std::from_chars(text_.data() + at, text_.data() + text_.size(), out);
    if (result.ec != std::errc()) return false;
    pos_ = static_cast<size_t>(result.ptr - text_.data());
    return true;
  }

  // Consumes one character when it is c.
  bool Literal(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

 private:
  void SkipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  }

  std::string_view text_;
  size_t pos_ = 0;
};

bool TrueWord(const std::string& word) { return !word.empty() && (word[0] == 'T' || word[0] == 't' || word[0] == '1'); }

std::string QuotedText(const std::string& text) {
  std::string quoted;
  std::string rest;
  QuotedValueSplit(text, quoted, rest);
  return quoted;
}

template <typename T>
T& ElementRef(void* pointer, int64_t i) {
  return static_cast<T*>(pointer)[i];
}

bool IsArrayType(int32_t type) {
  switch (type) {
    case kPrefFloatArray:
    case kPrefDoubleArray:
    case kPrefDoubleFlagArray:
    case kPrefDoubleFitModeArray:
    case kPrefBoolArray:
    case kPrefTextArray:
    case kPrefInt32Array:
    case kPrefInt32ArrayFrom0:
    case kPrefConcRatio:
    case kPrefFractionsArray:
    case kPrefIsodesmicArray:
    case kPrefKeywordArray:
    case kPrefTextBufferArray:
    case kPrefColourArray:
    case kPrefDebugOutputFiles: return true;
    default: return false;
  }
}

// A statement is refused when applying it would store beyond its record.
struct Refusal {};

// One statement being applied, with what its messages need.
class StatementParser {
 public:
  StatementParser(const KeyTableLine& statement, KeyTableReader& reader, KeyTableReaderState& state,
                  PreferenceRecord& record, int64_t index, std::string value)
      : statement_(statement), reader_(reader), state_(state), record_(record), index_(index),
        value_(std::move(value)) {}

  bool Apply();

 private:
  void Refuse() { throw Refusal{}; }
  void CheckCount(long long count) {
    if (count < 0 || count > Capacity()) Refuse();
  }
  int64_t Capacity() const {
    const bool list = record_.typeCode >= kPrefBoolList && record_.typeCode <= kPrefIntListFrom0;
    if (list && record_.companion == nullptr) return 0;
    return PreferenceCapacity(record_);
  }
  std::string Word(size_t maxLength) {
    std::string word;
    Scanner(value_).Word(word, maxLength);
    return word;
  }
  void* Variable() const { return record_.variable; }
  void* Companion() const { return record_.companion; }

  bool CountedList();
  bool Real();
  template <typename T>
  bool CheckedInteger(int64_t element, long long shift, bool storeWithoutNumber);
  bool Checked(double value, double lowest, double highest);
  void ReplacedTell(const std::string& shown, double defaultValue);
  bool Fractions();
  bool OutputFile();
  bool TextList();
  bool Keyword();
  bool Addendum();
  bool DebugOutput();
  bool Quadruples();
  void TextBuffer(int64_t start);

  const KeyTableLine& statement_;
  KeyTableReader& reader_;
  KeyTableReaderState& state_;
  PreferenceRecord& record_;
  int64_t index_;
  std::string value_;
};

bool StatementParser::CountedList() {
  Scanner scan(value_);
  long long count = 0;
  if (!scan.Integer(count)) count = 0;
  CheckCount(count);
  const int type = record_.typeCode;
  bool numbers = true;
  for (long long k = 0; k < count; ++k) {
    if (type == kPrefBoolList) {
      std::string word;
      scan.Word(word, 50);
      ElementRef<bool>(Companion(), k) = TrueWord(word);
    } else if (type == kPrefDoubleList) {
      double value = NO_VALUE;
      if (numbers && !scan.Real(value)) {
        std::string word;
        // "[none]" stands for one unset value; any other text ends the numbers.
        numbers = scan.Word(word, 50) && word == "[none]";
        value = NO_VALUE;
      }
      ElementRef<double>(Companion(), k) = numbers ? value : NO_VALUE;
    } else {
      long long value = -1;
      if (numbers && !scan.Integer(value)) numbers = false;
      if (!numbers) value = -1;
      else if (type == kPrefIntListFrom0) value -= 1;
      ElementRef<int32_t>(Companion(), k) = static_cast<int32_t>(value);
    }
  }
  if (record_.elementCount == 0) ElementRef<int32_t>(Variable(), 0) = static_cast<int32_t>(count);
  return true;
}

bool StatementParser::Real() {
  std::string word;
  Scanner(value_).Word(word, 300);
  double value = NO_VALUE;
  if (word != "[none]") {
    Scanner number(word);
    if (!number.Real(value)) return true;  // no number: the value stays
  }
  const int64_t element = record_.typeCode == kPrefFloatArray || record_.typeCode == kPrefDoubleArray ? index_ : 0;
  const bool single = record_.typeCode == kPrefFloat || record_.typeCode == kPrefFloatArray;
  if (value != NO_VALUE && !Checked(value, single ? -std::numeric_limits<float>::max() : -std::numeric_limits<double>::max(),
                                    single ? std::numeric_limits<float>::max() : std::numeric_limits<double>::max())) {
    ReplacedTell(word, record_.doubleDefault);
    value = record_.doubleDefault;
  }
  if (single) {
    ElementRef<float>(Variable(), element) = value == NO_VALUE ? NO_VALUE_FLOAT : static_cast<float>(value);
  } else {
    ElementRef<double>(Variable(), element) = value;
  }
  return true;
}

bool StatementParser::Fractions() {
  const std::string column = std::string(TabColumn(statement_.text, 2).substr(0, 300));
  Scanner scan(column);
  FRACTION parsed[4];
  int count = 0;
  long long numerator = 0;
  while (scan.Integer(numerator)) {
    long long denominator = 1;
    if (scan.Literal('/') && !scan.Integer(denominator)) denominator = 1;
    if (count == 4) Refuse();
    parsed[count++] = FRACTION{static_cast<int32_t>(numerator), static_cast<int32_t>(denominator)};
  }
  const int64_t element = record_.typeCode == kPrefFractionsArray ? index_ : 0;
  for (int f = 0; f < count; ++f) ElementRef<FRACTION>(Variable(), 4 * element + f) = parsed[f];
  return true;
}

bool StatementParser::OutputFile() {
  Scanner scan(value_);
  std::string w1, w2, w3, w4;
  double radiusFirst = 0.0;
  double radiusLast = 0.0;
  long long frequency = 0;
  int n = 0;
  if (scan.Word(w1, 6)) ++n;
  if (n == 1 && scan.Word(w2, 6)) ++n;
  if (n == 2 && scan.Word(w3, 7)) ++n;
  if (n == 3 && scan.Word(w4, 6)) ++n;
  if (n == 4 && scan.Real(radiusFirst)) ++n;
  if (n == 5 && scan.Real(radiusLast)) ++n;
  if (n == 6 && scan.Integer(frequency)) ++n;
  if (n < 4) {
    state_.messages.push_back(fmt::sprintf("The %s file line \"%s\" describing output files has invalid format",
                                           reader_.kindName, statement_.text));
    return false;
  }
  OutputFileSpec& choice = ElementRef<OutputFileSpec>(Variable(), 0);
  const std::string name = record_.name;
  if (name == "reportOutput") {
    choice.TYPE = w3 == "RTF" ? 0 : (w3 == "ASCII" ? 1 : 2);
  } else {
    choice.TYPE = w3 == "GPerL" ? 0 : (w3 == "MolPerL" ? 1 : (w3 == "ScanUn" ? 2 : 99));
  }
  if (n >= 5) choice.R0 = radiusFirst;
  if (n >= 6) choice.R1 = radiusLast;
  if (n >= 7) choice.FREQ = static_cast<int32_t>(frequency);
  if (name == "logsOutput" && w1 == "UNUSED") {
    choice.PRODUCE = 0;
    long long option = 0;
    choice.PRODUCE2 = Scanner(w2).Integer(option) ? static_cast<int32_t>(option) : 0;
  } else if (name == "logsOutput") {
    choice.PRODUCE2 = (w1 == "TRUE" ? 1 : 0) + (w2 == "TRUE" ? 2 : 0);
  } else {
    choice.PRODUCE = w1 == "TRUE" ? 1 : 0;
    choice.PRODUCE2 = w2 == "TRUE" ? 1 : 0;
  }
  choice.NUMBERSEQ = w4 == "TRUE" ? 1 : 0;
  return true;
}

bool StatementParser::TextList() {
  const size_t tab = statement_.text.find('\t');
  const std::string text = tab == std::string::npos ? statement_.text : statement_.text.substr(tab + 1);
  char* buffer = static_cast<char*>(Variable());
  const int64_t size = record_.size;
  // The list is texts, each with its terminator, ended by an empty text.
  int64_t end = 0;
  while (end < size && buffer[end] != '\0') end += static_cast<int64_t>(strnlen(buffer + end, size - end)) + 1;
  if (end + static_cast<int64_t>(text.size()) + 2 > size) Refuse();
  std::memcpy(buffer + end, text.data(), text.size());
  buffer[end + text.size()] = '\0';
  buffer[end + text.size() + 1] = '\0';
  return true;
}

bool StatementParser::Keyword() {
  const std::string word = Word(50);
  const KeywordEntry* entries = static_cast<const KeywordEntry*>(Companion());
  if (entries == nullptr || record_.size < 1) return true;
  int32_t code = entries[0].code;
  for (int32_t e = 0; e < record_.size; ++e) {
    if (word == std::string(entries[e].name, strnlen(entries[e].name, sizeof entries[e].name))) {
      code = entries[e].code;
      break;
    }
  }
  ElementRef<int32_t>(Variable(), record_.typeCode == kPrefKeyword ? 0 : index_) = code;
  return true;
}

bool StatementParser::Addendum() {
  int32_t counter = 0;
  PreferenceAddendumRead(reader_, statement_.text, static_cast<AddendumBlock*>(Variable()), counter);
  state_.linesConsumed = counter;
  ++state_.addendumCount;
  return true;
}

bool StatementParser::DebugOutput() {
  std::vector<std::string> pieces = StringSplit(statement_.text, '"');
  if (pieces.size() < 11) Refuse();
  DebugOutputFile& file = ElementRef<DebugOutputFile>(Variable(), index_);
  auto piece = [&pieces](int n) -> const std::string& { return pieces[static_cast<size_t>(n - 1)]; };
  file.description = piece(2);
  file.baseFileName = piece(4);
  Scanner flags(piece(5));
  std::string enabled;
  long long numbering = file.numbering;
  long long number = file.number;
  flags.Word(enabled, 50);
  file.enabled = !enabled.empty() && std::toupper(static_cast<unsigned char>(enabled[0])) == 'T';
  if (flags.Integer(numbering)) file.numbering = static_cast<int32_t>(numbering);
  if (flags.Integer(number)) file.number = static_cast<int32_t>(number);
  for (int p = 1; p <= DebugOutputFile::kParamCount; ++p) {
    DebugOutputParam& param = file.params[p - 1];
    param.name = piece(4 + 2 * p);
    Scanner setting(piece(5 + 2 * p));
    long long kind = 0;
    double value = 0.0;
    if (setting.Integer(kind)) param.kind = static_cast<int32_t>(kind);
    if (setting.Real(value)) {
      if (param.kind == 1) {
        param.intValue = static_cast<int32_t>(value);
      } else {
        param.doubleValue = value;
      }
    }
  }
  return true;
}

bool StatementParser::Quadruples() {
  const size_t gap = statement_.text.find_first_of(" \t");
  const std::string rest = gap == std::string::npos ? std::string() : statement_.text.substr(gap + 1);
  const std::vector<std::string> pieces = StringSplit(rest, ',');
  if (!reader_.owner) return true;
  for (size_t k = 0; k + 3 < pieces.size(); k += 4) {
    long long a = 0;
    long long b = 0;
    double c = 0.0;
    double d = 0.0;
    Scanner(pieces[k]).Integer(a);
    Scanner(pieces[k + 1]).Integer(b);
    Scanner(pieces[k + 2]).Real(c);
    Scanner(pieces[k + 3]).Real(d);
    reader_.owner(KeyTableQuadruple{static_cast<int32_t>(b - 1), static_cast<int32_t>(10 * a), c, d});
  }
  return true;
}

// Whether value may be stored: within the storage's range [lowest, highest]
// and, when the reader checks ranges, within its key's range. Without range
// checks every value is taken as before.
bool StatementParser::Checked(double value, double lowest, double highest) {
  if (!reader_.checkRanges) return true;
  if (!(value >= lowest && value <= highest)) return false;
  const std::optional<PreferenceRange> range = PreferenceRangeFind(record_.name);
  return !range.has_value() || range->Holds(value);
}

// One line for a value replaced by its default, in one message for the read
// that names the file; a key is named once however often the file gives it.
void StatementParser::ReplacedTell(const std::string& shown, double defaultValue) {
  std::string key = record_.name;
  if (const size_t paren = key.find('('); paren != std::string::npos) key.resize(paren);
  if (!state_.replacedKeys.insert(key).second) return;
  std::string range;
  if (const std::optional<PreferenceRange> found = PreferenceRangeFind(key)) {
    range = " lies outside " + FormatNumberShortestC(found->low) + " - " + FormatNumberShortestC(found->high);
  } else {
    range = " is not a value Brunvel can hold";
  }
  const std::string line = "line " + std::to_string(statement_.lineNumber) + ": " + key + " " +
                           shown + range + "; " + FormatNumberShortestC(defaultValue) + " is used";
  if (state_.replacedMessage < 0) {
    state_.replacedMessage = static_cast<int32_t>(state_.messages.size());
    state_.messages.push_back("The " + reader_.kindName + " file " + reader_.path +
                              " holds values Brunvel cannot use. Each is replaced by its default while Brunvel "
                              "runs; the file is not changed:");
  }
  state_.messages[static_cast<size_t>(state_.replacedMessage)] += "\n" + line;
}

// Stores an integer statement in element of a T: the first word read whole as
// an integer, or as a real of whole value ("1e9"); a value the reader's checks
// refuse takes the key's default. Without checks the leading integer is
// stored as before. A word that is no number stores -1 when
// storeWithoutNumber, otherwise nothing. shift is subtracted before storing.
template <typename T>
bool StatementParser::CheckedInteger(int64_t element, long long shift, bool storeWithoutNumber) {
  long long number = 0;
  const bool read = Scanner(value_).Integer(number);
  if (!reader_.checkRanges) {
    if (read || storeWithoutNumber) ElementRef<T>(Variable(), element) = static_cast<T>(read ? number - shift : -1);
    return true;
  }
  const std::string word = Word(300);
  std::optional<double> value;
  if (const std::optional<long long> whole = ParseIntegerC(word)) {
    value = static_cast<double>(*whole);
  } else if (const std::optional<double> real = ParseDoubleC(word)) {
    value = *real;
  } else if (read || storeWithoutNumber) {
    value = read ? static_cast<double>(number) : -1.0;  // "[none]" and the like: unset
  } else {
    return true;
  }
  const bool whole = std::floor(*value) == *value;
  if (!whole || !Checked(*value, static_cast<double>(std::numeric_limits<T>::min()),
                         static_cast<double>(std::numeric_limits<T>::max()))) {
    ReplacedTell(word, record_.intDefault);
    ElementRef<T>(Variable(), element) = static_cast<T>(record_.intDefault);
    return true;
  }
  ElementRef<T>(Variable(), element) = static_cast<T>(static_cast<long long>(*value) - shift);
  return true;
}

void StatementParser::TextBuffer(int64_t start) {
  const int64_t size = record_.size;
  if (start < 0 || start >= size) Refuse();
  std::string text = QuotedText(statement_.text);
  const int64_t room = size - start - 1;
  if (static_cast<int64_t>(text.size()) > room) text.resize(static_cast<size_t>(room));
  char* buffer = static_cast<char*>(Variable()) + start;
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
}

bool StatementParser::Apply() {
  const int type = record_.typeCode;
  if (type != kPrefRetired && type != kPrefTypeError && type != kPrefComment && type != kPrefQuadrupleList &&
      Variable() == nullptr) {
    return true;  // a record without storage takes nothing
  }
  if (IsArrayType(type) && (index_ < 0 || index_ >= Capacity())) Refuse();
  Scanner scan(value_);
  switch (type) {
    case kPrefRetired: return true;
    case kPrefInt8: return CheckedInteger<int8_t>(0, 0, false);
    case kPrefInt16: return CheckedInteger<int16_t>(0, 0, false);
    case kPrefInt32:
    case kPrefColour: return CheckedInteger<int32_t>(0, 0, true);
    case kPrefInt32Array:
    case kPrefColourArray: return CheckedInteger<int32_t>(index_, 0, true);
    case kPrefInt32ArrayFrom0: return CheckedInteger<int32_t>(index_, 1, true);
    case kPrefInt64: return CheckedInteger<int64_t>(0, 0, true);
    case kPrefBoolList:
    case kPrefDoubleList:
    case kPrefIntList:
    case kPrefIntListFrom0: return CountedList();
    case kPrefFloat:
    case kPrefDouble:
    case kPrefFloatArray:
    case kPrefDoubleArray: return Real();
    case kPrefDoubleFlag:
    case kPrefDoubleFlagArray:
    case kPrefDoubleFitMode:
    case kPrefDoubleFitModeArray: {
      const bool array = type == kPrefDoubleFlagArray || type == kPrefDoubleFitModeArray;
      const int64_t element = array ? index_ : 0;
      std::string word;
      double value = NO_VALUE;
      if (!scan.Real(value)) {
        scan.Word(word, 300);
        if (word != "[none]") return true;  // no number: the value stays
      } else if (!Checked(value, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max())) {
        ReplacedTell(Word(300), record_.doubleDefault);
        value = record_.doubleDefault;
      }
      ElementRef<double>(Variable(), element) = value;
      if (Companion() != nullptr) {
        scan.Word(word, 6);
        if (type == kPrefDoubleFlag || type == kPrefDoubleFlagArray) {
          ElementRef<bool>(Companion(), element) = TrueWord(word);
        } else {
          ElementRef<uint8_t>(Companion(), element) = word == "FITLOG" ? 2 : (word == "CONST" ? 1 : 0);
        }
      }
      return true;
    }
    case kPrefBool: ElementRef<bool>(Variable(), 0) = TrueWord(value_); return true;
    case kPrefBoolArray: ElementRef<bool>(Variable(), index_) = TrueWord(value_); return true;
    case kPrefFitCriterion: {
      const std::string word = Word(50);
      ElementRef<int32_t>(Variable(), 0) = word == "Standard_deviation"           ? 1
                                   : word == "Sum_of_absolute_deviations" ? 2
                                   : word == "Variance"                   ? 3
                                   : word == "Chi2"                       ? 4
                                                                          : 0;
      return true;
    }
    case kPrefOptics: {
      const std::string word = Word(50);
      if (word == "ABSORB") ElementRef<int32_t>(Variable(), 0) = 1;
      if (word == "INTERF") ElementRef<int32_t>(Variable(), 0) = 0;
      return true;
    }
    case kPrefGridType: {
      const std::string word = Word(50);
      if (word == "NOGRID") ElementRef<int32_t>(Variable(), 0) = 0;
      if (word == "TICKS") ElementRef<int32_t>(Variable(), 0) = 1;
      if (word == "GRID") ElementRef<int32_t>(Variable(), 0) = 2;
      return true;
    }
    case kPrefErrorEstimation: {
      const std::string word = Word(50);
      const char* const names[] = {"NONE", "BOOTSTRAP", "MONTECARLO", "FSTATS"};
      for (int code = 0; code < 4; ++code) {
        if (word == names[code]) ElementRef<int32_t>(Variable(), 0) = code;
      }
      return true;
    }
    case kPrefText:
    case kPrefTextArray: {
      std::string text = QuotedText(statement_.text);
      if (record_.size > 0 && static_cast<int64_t>(text.size()) > record_.size) text.resize(record_.size);
      ElementRef<std::string>(Variable(), type == kPrefText ? 0 : index_) = std::move(text);
      return true;
    }
    case kPrefConcRatio: {
      std::string first;
      std::string second;
      scan.Word(first, 6);
      scan.Word(second, 6);
      ElementRef<int32_t>(Variable(), index_) = first == "ratio" ? 3 : 0;
      if (Companion() != nullptr) ElementRef<int32_t>(Companion(), index_) = second == "mol/L" ? 1 : 0;
      return true;
    }
    case kPrefAnalysisKind: {
      const std::string word = Word(50);
      if (word == "EQUIL") ElementRef<uint8_t>(Variable(), 0) = 1;
      if (word == "SEDVEL") ElementRef<uint8_t>(Variable(), 0) = 0;
      return true;
    }
    case kPrefFractions:
    case kPrefFractionsArray: return Fractions();
    case kPrefIsodesmic:
    case kPrefIsodesmicArray: {
      const std::string word = Word(50);
      const char* const names[] = {"ISODES", "ISOENR", "ISOENL", "ISOENLR", "ISODES2"};
      for (int code = 0; code < 5; ++code) {
        if (word == names[code]) ElementRef<int32_t>(Variable(), type == kPrefIsodesmic ? 0 : index_) = code;
      }
      return true;
    }
    case kPrefOutputFile: return OutputFile();
    case kPrefTextList: return TextList();
    case kPrefChar: {
      const std::string column = std::string(TabColumn(statement_.text, 2));
      ElementRef<char>(Variable(), 0) = column.empty() ? '\0' : column[0];
      return true;
    }
    case kPrefKeyword:
    case kPrefKeywordArray: return Keyword();
    case kPrefAddendum: return Addendum();
    case kPrefTextBuffer: TextBuffer(0); return true;
    case kPrefTextBufferArray: TextBuffer(index_); return true;
    case kPrefString: {
      std::string quoted;
      std::string rest;
      QuotedValueSplit(std::string(TabColumn(statement_.text, 2)), quoted, rest);
      ElementRef<std::string>(Variable(), 0) = quoted;
      return true;
    }
    case kPrefDebugOutputFiles: return DebugOutput();
    case kPrefQuadrupleList: return Quadruples();
    default:
      state_.messages.push_back(fmt::sprintf("Brunvel has made a type error in %s file line \"%s\"; expected type=%d",
                                             reader_.kindName, statement_.text, type));
      return false;
  }
}

int Dimensions(const char* name) {
  const char* open = std::strchr(name, '(');
  if (open == nullptr) return 0;
  const char* close = std::strchr(open, ')');
  return close == nullptr ? 0 : static_cast<int>(close - open);
}

}  // namespace

void KeyTableReaderReset(KeyTableReaderState& state) { state = KeyTableReaderState{}; }

void QuotedValueSplit(const std::string& line, std::string& quoted, std::string& rest) {
  quoted.clear();
  rest.clear();
  const size_t open = line.find('"');
  if (open == std::string::npos) return;
  const size_t close = line.find('"', open + 1);
  if (close == std::string::npos) {
    quoted = line.substr(open + 1);
    return;
  }
  quoted = line.substr(open + 1, close - open - 1);
  rest = line.substr(close + 1);
}

bool PreferenceLineRead(KeyTableReader& reader, KeyTableLine& line) {
  while (reader.nextLine < reader.lines.size()) {
    std::string text = reader.lines[reader.nextLine++];
    ++line.lineNumber;
    CStringCommentStrip(text);
    StringTrimChars(text, " \t\r\n");
    if (text.empty()) continue;
    line.atEnd = false;
    line.continues = text[0] == '&';
    line.text = line.continues ? text.substr(1) : text;
    return true;
  }
  line.text = "END";
  line.atEnd = true;
  line.continues = false;
  return false;
}

void PreferenceAddendumRead(KeyTableReader& reader, const std::string& keyLine, AddendumBlock blocks[2],
                            int32_t& counter) {
  const std::string name = QuotedText(keyLine);
  AddendumBlock* slot = nullptr;
  for (size_t at = reader.statementEnd; at < reader.lines.size(); ++at) {
    std::string text = reader.lines[at];
    if (!text.empty() && text.back() == '\r') text.pop_back();
    ++counter;
    if (text.rfind("AddendumEnd", 0) == 0) break;
    if (text.rfind("//", 0) == 0) continue;
    if (slot == nullptr) {
      Scanner scan(text);
      long long numbers[7] = {0, 0, 0, 0, 0, 0, 0};
      for (long long& number : numbers) {
        if (!scan.Integer(number)) break;
      }
      slot = &blocks[numbers[0] == 2 ? 1 : 0];
      slot->name = name;
      slot->code = static_cast<int32_t>(numbers[0]);
      slot->code2 = static_cast<int32_t>(numbers[1]);
      for (int v = 0; v < 5; ++v) slot->values[v] = static_cast<int32_t>(numbers[2 + v]);
      slot->text.clear();
      continue;
    }
    if (!slot->text.empty()) slot->text += '\n';
    slot->text += text;
  }
}

bool PreferenceLineParse(const KeyTableLine& statement, KeyTableReader& reader, KeyTableReaderState& state) {
  const std::string& text = statement.text;
  const size_t keyEnd = std::min(text.find_first_of(" \t"), text.size());
  const std::string key = text.substr(0, keyEnd);
  const size_t paren = key.find('(');

  PreferenceRecord* record = nullptr;
  int64_t subscripts[3] = {kMissingSubscript, kMissingSubscript, kMissingSubscript};
  int given = 0;
  if (key.size() <= 30) {
    for (PreferenceRecord* candidate = reader.table; candidate->name[0] != '\0'; ++candidate) {
      const std::string name = candidate->name;
      const size_t nameParen = name.find('(');
      if (paren == std::string::npos) {
        if (name.substr(0, nameParen) != key) continue;
        if (nameParen != std::string::npos && candidate->subscriptRequired) continue;
        record = candidate;
        if (nameParen != std::string::npos) {
          subscripts[0] = state.currentIndex;
          given = 1;
        }
        break;
      }
      if (nameParen == std::string::npos || name.compare(0, nameParen + 1, key, 0, paren + 1) != 0 ||
          nameParen != paren) {
        continue;
      }
      record = candidate;
      Scanner scan(std::string_view(key).substr(paren + 1));
      long long value = 0;
      while (given < 3 && scan.Integer(value)) {
        subscripts[given++] = value;
        if (!scan.Literal(',')) break;
      }
      break;
    }
  }

  if (record == nullptr) {
    state.unknownLines.push_back(text.size() >= 924 ? text.substr(0, 925) + "..." : text);
    long long version = 0;
    if (!Scanner(std::string(TabColumn(text, 4))).Integer(version)) version = 0;
    if (version <= kProgramVersion && reader.reportUnknownKeys) {
      state.messages.push_back(fmt::sprintf(
          "The %s file line %d\n\"%s\"\nbegins with the unrecognized symbol \"%s\"It will be ignored\n\nPath: %s",
          reader.kindName, statement.lineNumber, text, key, reader.path));
    }
    return false;
  }

  const int dimensions = Dimensions(record->name);
  if (paren != std::string::npos && given > dimensions) {
    state.messages.push_back(
        fmt::sprintf("The %s file line \"%s\" has too many subscripts\nIt will be ignored", reader.kindName, text));
    return false;
  }
  // Subscripts are right-aligned: i, j, k are the first, middle and last.
  int64_t i = kMissingSubscript;
  int64_t j = kMissingSubscript;
  int64_t k = kMissingSubscript;
  if (given == 1) k = subscripts[0];
  if (given == 2) j = subscripts[0], k = subscripts[1];
  if (given == 3) i = subscripts[0], j = subscripts[1], k = subscripts[2];
  for (int missing = given; missing < dimensions; ++missing) {
    i = j;
    j = k;
    k = record->extentLast;
  }
  const int64_t index = ((i - 1) * record->extentMiddle + (j - 1)) * record->extentLast + (k - 1);
  const bool outside = (given > 0 || dimensions > 0) &&
                       (k < 1 || (record->extentLast > 0 && k > record->extentLast) ||
                        (record->extentMiddle > 0 && (j < 1 || j > record->extentMiddle)));

  std::string value = text.substr(keyEnd);
  StringTrimChars(value, " \t");
  StatementParser parser(statement, reader, state, *record, outside ? -1 : index, std::move(value));
  try {
    return parser.Apply();
  } catch (const Refusal&) {
    state.messages.push_back("The " + reader.kindName + " file line " + std::to_string(statement.lineNumber) +
                             "\n\"" + text + "\"\nholds more than Brunvel can store\nIt will be ignored\n\nPath: " +
                             reader.path);
    return false;
  }
}

bool PreferenceFileParse(KeyTableReader& reader, KeyTableReaderState& state) {
  state.recordCount = PreferenceDefaultsSet(reader.table);
  state.addendumCount = 0;
  if (reader.highestVersion < reader.fileVersion) {
    CoreMessageShow(PromptIcon::Error,
                    fmt::sprintf("Preference file version is %d, but Brunvel only supports version <= %d",
                                 reader.fileVersion, reader.highestVersion));
  }
  reader.lines.clear();
  reader.nextLine = 0;
  if (reader.file != nullptr) {
    for (std::string physical; std::getline(*reader.file, physical);) {
      if (!physical.empty() && physical.back() == '\r') physical.pop_back();
      reader.lines.push_back(std::move(physical));
    }
  }

  bool allAccepted = true;
  PreferenceStatementsWalk(reader, state, [&](const KeyTableLine& statement) {
    if (!PreferenceLineParse(statement, reader, state)) allAccepted = false;
  });
  return allAccepted;
}

void KeyTableMessagesShow(const KeyTableReaderState& state) {
  if (state.messages.empty()) return;
  std::vector<std::string> lines;
  for (const std::string& message : state.messages) {
    if (!lines.empty()) lines.emplace_back();
    lines.push_back(message);
  }
  CoreMessageShow(PromptIcon::Warning, BoxListText(lines));
}

void PreferenceStatementsWalk(KeyTableReader& reader, KeyTableReaderState& state,
                              const std::function<void(const KeyTableLine&)>& apply) {
  KeyTableLine line;
  PreferenceLineRead(reader, line);
  while (!line.atEnd) {
    KeyTableLine statement = line;
    size_t statementEnd = reader.nextLine;
    int32_t lineCount = line.lineNumber;
    PreferenceLineRead(reader, line);
    while (line.continues) {
      statement.text += line.text;
      statementEnd = reader.nextLine;
      lineCount = line.lineNumber;
      PreferenceLineRead(reader, line);
    }
    state.linesConsumed = 0;
    reader.statementEnd = statementEnd;
    apply(statement);
    if (state.linesConsumed > 0) {
      // The block was read from the line after the statement: go on after it.
      reader.nextLine = statementEnd + static_cast<size_t>(state.linesConsumed);
      line.lineNumber = lineCount + state.linesConsumed;
      PreferenceLineRead(reader, line);
    }
  }
}

}  // namespace brunvel
