// Value texts by type code and the line layout of key-and-value files.
#include "config/key_value_writer.h"

#include <cstdint>
#include <cstring>

#include "config/debug_output_files.h"
#include "core/data/numerics/fraction.h"
#include "core/data/text/number_text.h"
#include "files/control/control_file_format.h"
#include "platform/trace.h"
#include "util/program_texts.h"
#include "util/text_helpers.h"
#include "util/value_text_formats.h"

namespace brunvel {

namespace {

template <typename T>
const T& ElementOf(const void* pointer, int32_t i) {
  return static_cast<const T*>(pointer)[i];
}

// The shortest text that reads back as the same number.
std::string ExactNumber(double value) { return FormatNumberShortestC(value); }

std::string Quoted(const PreferenceRecord& record, const std::string& text) {
  if (!KeyValueTextStorable(text)) {
    TraceLine(std::string("Key ") + record.name + ": a text with a double quote or line end is not written");
    return {};
  }
  return "\"" + text + "\"";
}

std::string FractionsText(const FRACTION* fractions) {
  std::string text;
  for (int f = 0; f < 4; ++f) {
    const std::string one = FRACTION_TO_TEXT(fractions[f]).trimmed();
    if (f > 0) text += ' ';
    text += one;
  }
  return text;
}

std::string OutputFileText(const OutputFileSpec& choice) {
  switch (choice.KIND) {
    case 0:
      return BoolText(choice.PRODUCE != 0) + " " + BoolText((choice.PRODUCE2 & 1) != 0) + " " +
             (choice.TYPE != 0 ? "ASCII" : "RTF") + " " + BoolText(choice.NUMBERSEQ != 0);
    case 1:
      return BoolText(choice.PRODUCE != 0) + " " + BoolText((choice.PRODUCE2 & 1) != 0) + " " +
             ConcUnitsKeyword(choice.TYPE) + " " + BoolText(choice.NUMBERSEQ != 0);
    case 2:
      return BoolText(choice.PRODUCE != 0) + " UNUSED " + ConcUnitsKeyword(choice.TYPE) + " UNUSED " +
             DoubleText(choice.R0) + " " + DoubleText(choice.R1) + " " + IntTextNone(choice.FREQ);
    case 3: return BoolText(choice.PRODUCE != 0) + " UNUSED " + ConcUnitsKeyword(choice.TYPE) + " UNUSED";
    case 4: return "UNUSED " + std::to_string(choice.PRODUCE2);
    default: return {};
  }
}

std::string DebugOutputText(const DebugOutputFile& record) {
  for (const std::string* text : {&record.description, &record.baseFileName, &record.params[0].name,
                                  &record.params[1].name, &record.params[2].name}) {
    if (!KeyValueTextStorable(*text)) return {};
  }
  std::string line = "\"" + record.description + "\"\t\"" + record.baseFileName + "\" " + BoolText(record.enabled) +
                     " " + std::to_string(record.numbering) + " " + std::to_string(record.number);
  for (const auto& param : record.params) {
    line += " \"" + param.name + "\" " + std::to_string(param.kind) + " " +
            (param.kind == 1 ? std::to_string(param.intValue) : ExactNumber(param.doubleValue));
  }
  return line;
}

// The counted lists write their count and then every stored value.
std::string CountedListText(const PreferenceRecord& record) {
  if (record.companion == nullptr || record.variable == nullptr) return {};
  int32_t count = record.elementCount != 0 ? record.elementCount : ElementOf<int32_t>(record.variable, 0);
  if (count < 0) count = 0;
  if (count > PreferenceCapacity(record)) count = PreferenceCapacity(record);
  std::string text = std::to_string(count);
  for (int32_t i = 0; i < count; ++i) {
    if (record.typeCode == kPrefDoubleList) {
      // Exact rather than six fixed decimals, so that small radii and
      // coefficients read back unchanged.
      text += " " + ExactNumber(ElementOf<double>(record.companion, i));
    } else {
      text += " " + std::to_string(ElementOf<int32_t>(record.companion, i) + (record.typeCode == kPrefIntListFrom0 ? 1 : 0));
    }
  }
  return text;
}

std::string ValueText(const PreferenceRecord& record, int32_t i) {
  const void* v = record.variable;
  const void* c = record.companion;
  if (v == nullptr && record.typeCode != kPrefComment) return {};
  switch (record.typeCode) {
    case kPrefInt8: return IntTextNone(ElementOf<int8_t>(v, 0));
    case kPrefInt16: return IntTextNone(static_cast<uint16_t>(ElementOf<int16_t>(v, 0)));
    case kPrefInt32:
    case kPrefColour: return IntTextNone(ElementOf<int32_t>(v, 0));
    case kPrefInt32Array:
    case kPrefColourArray: return IntTextNone(ElementOf<int32_t>(v, i));
    case kPrefInt64: return Int64TextNone(ElementOf<int64_t>(v, 0));
    case kPrefDoubleList:
    case kPrefIntList:
    case kPrefIntListFrom0: return CountedListText(record);
    case kPrefFloat: return FloatText(ElementOf<float>(v, 0));
    case kPrefDouble: return DoubleText(ElementOf<double>(v, 0));
    case kPrefDoubleArray: return DoubleText(ElementOf<double>(v, i));
    case kPrefDoubleFlag:
    case kPrefDoubleFlagArray: {
      const int32_t e = record.typeCode == kPrefDoubleFlag ? 0 : i;
      if (c == nullptr) return {};
      return DoubleText(ElementOf<double>(v, e)) + " " + BoolText(ElementOf<bool>(c, e));
    }
    case kPrefBool: return BoolText(ElementOf<bool>(v, 0));
    case kPrefBoolArray: return BoolText(ElementOf<bool>(v, i));
    case kPrefGridType: return GridTypeName(ElementOf<int32_t>(v, 0));
    case kPrefText: return Quoted(record, ElementOf<std::string>(v, 0));
    case kPrefTextArray: return Quoted(record, ElementOf<std::string>(v, i));
    case kPrefTextBuffer: {
      const char* buffer = static_cast<const char*>(v);
      return record.size > 0 ? Quoted(record, std::string(buffer, strnlen(buffer, record.size))) : std::string();
    }
    case kPrefFractions: return FractionsText(static_cast<const FRACTION*>(v));
    case kPrefIsodesmic: return IsodesmicModelKeyword(ElementOf<int32_t>(v, 0));
    case kPrefOutputFile: return OutputFileText(ElementOf<OutputFileSpec>(v, 0));
    case kPrefChar: {
      const char character = ElementOf<char>(v, 0);
      return character == '\0' ? std::string() : std::string(1, character);
    }
    case kPrefKeyword:
    case kPrefKeywordArray: {
      const int32_t position = ElementOf<int32_t>(v, record.typeCode == kPrefKeyword ? 0 : i);
      if (c == nullptr || position < 0 || position >= record.size) return {};
      const KeywordEntry& entry = ElementOf<KeywordEntry>(c, position);
      return std::string(entry.name, strnlen(entry.name, sizeof entry.name));
    }
    case kPrefDebugOutputFiles: {
      const DebugOutputFile& file = ElementOf<DebugOutputFile>(v, i);
      return file.IsInUse() ? DebugOutputText(file) : std::string();
    }
    default: return {};  // read-only types have no text form
  }
}

bool IsSubscriptedArray(int32_t type) {
  switch (type) {
    case kPrefDoubleArray:
    case kPrefDoubleFlagArray:
    case kPrefBoolArray:
    case kPrefTextArray:
    case kPrefInt32Array:
    case kPrefKeywordArray:
    case kPrefColourArray:
    case kPrefDebugOutputFiles: return true;
    default: return false;
  }
}

}  // namespace

bool KeyValueTextStorable(std::string_view text) { return text.find_first_of("\"\r\n") == std::string_view::npos; }

void PreferenceLineWrite(const std::string& value, const std::string& subscript, const std::string placeholders[5],
                         const PreferenceRecord& record, std::ostream& file) {
  std::string description = record.description;
  for (int k = 0; k < 5; ++k) StringReplaceAll(description, "%" + std::to_string(k), placeholders[k]);
  if (record.typeCode == kPrefComment) {
    file << (description.empty() ? "//" : "// " + description) << '\n';
    return;
  }
  if (value.empty()) return;
  std::string key = record.name;
  if (!subscript.empty()) StringReplaceAll(key, "()", "(" + subscript + ")");
  file << key << '\t' << value << '\t' << description;
  if (record.sinceVersion != 0) file << '\t' << record.sinceVersion;
  file << '\n';
}

void PreferenceTableWrite(const PreferenceRecord* table, std::ostream& file) {
  for (const PreferenceRecord* record = table; record->name[0] != '\0'; ++record) {
    if (record->notWritten || record->elementCount < 0) continue;
    const bool list = record->typeCode == kPrefDoubleList || record->typeCode == kPrefIntList ||
                      record->typeCode == kPrefIntListFrom0;
    const int32_t elements = list ? 1 : (record->elementCount > 0 ? record->elementCount : 1);
    for (int32_t i = 0; i < elements; ++i) {
      const std::string placeholders[5] = {std::to_string(i + 1), "", "", "", ""};
      const std::string subscript = IsSubscriptedArray(record->typeCode) ? std::to_string(i + 1) : std::string();
      PreferenceLineWrite(ValueText(*record, i), subscript, placeholders, *record, file);
    }
  }
}

}  // namespace brunvel
