// Building records and giving a table's variables their defaults.
#include "config/preference_record.h"

#include <cstring>
#include <string>

#include "core/data/numerics/fraction.h"
#include "util/value_text_formats.h"

namespace brunvel {

namespace {

// Fills the records of a preferences table, gives the variables they point at their defaults, and
// finds a record by name. A table is an array of records closed by one with an empty name; the
// loops over it have no other bound, so that closing record must be there. The pointers in a
// record are untyped, and its type code alone decides what they are cast to, so code and storage
// must agree.
void CopyCut(char* target, size_t capacity, const char* source) {
  std::memset(target, 0, capacity);
  if (source != nullptr) std::strncpy(target, source, capacity - 1);
}

bool IsKeepValue(double value) { return std::memcmp(&value, &KEEP_VALUE, sizeof value) == 0; }

template <typename T>
T* As(void* pointer) {
  return static_cast<T*>(pointer);
}

}  // namespace

// The variable and companion pointers are stored as given, so their targets must outlive the
// record's use. Name and description are copied, cut to fit and always terminated; a null or empty
// name turns the record into the table's end.
void PreferenceRecordInit(PreferenceRecord& record, const char* name, int32_t typeCode, void* variable,
                          void* companion, int32_t extentMiddle, int32_t extentLast, int32_t elementCount,
                          int32_t intDefault, double doubleDefault, bool boolDefault, bool subscriptRequired,
                          bool notWritten, int32_t size, int32_t sinceVersion, const char* description,
                          int32_t capacity) {
  CopyCut(record.name, sizeof record.name, name);
  record.typeCode = typeCode;
  record.variable = variable;
  record.companion = companion;
  record.extentMiddle = extentMiddle;
  record.extentLast = extentLast;
  record.elementCount = elementCount;
  record.intDefault = intDefault;
  record.doubleDefault = doubleDefault;
  record.boolDefault = boolDefault;
  record.subscriptRequired = subscriptRequired;
  record.notWritten = notWritten;
  record.size = size;
  record.sinceVersion = sinceVersion;
  CopyCut(record.description, sizeof record.description, description);
  record.capacity = capacity;
}

// An explicit capacity wins, then the element count, and the result is at least 1: capacity 0 with
// 20 elements gives 20, with 0 elements gives 1.
int32_t PreferenceCapacity(const PreferenceRecord& record) {
  if (record.capacity > 0) return record.capacity;
  return record.elementCount > 0 ? record.elementCount : 1;
}

// Returns the number of records before the closing one, including those skipped, because continue
// still runs the loop's increment.
int32_t PreferenceDefaultsSet(PreferenceRecord* table) {
  int32_t count = 0;
  for (PreferenceRecord* record = table; record->name[0] != '\0'; ++record, ++count) {
    // The marker sits in doubleDefault for every type, integers and texts included, and leaves
    // both variable and companion untouched.
    if (IsKeepValue(record->doubleDefault)) continue;
    void* variable = record->variable;
    void* companion = record->companion;
    const int type = record->typeCode;
    // For lists the variable is the int32 count and the companion holds the elements. Only the
    // first element is reset, to false, NO_VALUE or -1.
    if (type == kPrefBoolList || type == kPrefDoubleList || type == kPrefIntList || type == kPrefIntListFrom0) {
      if (variable != nullptr && record->elementCount == 0) *As<int32_t>(variable) = 0;
      if (companion == nullptr) continue;
      if (type == kPrefBoolList) As<bool>(companion)[0] = false;
      if (type == kPrefDoubleList) As<double>(companion)[0] = NO_VALUE;
      if (type == kPrefIntList || type == kPrefIntListFrom0) As<int32_t>(companion)[0] = -1;
      continue;
    }
    if (variable == nullptr) continue;
    // A scalar may have an element count of 0 and still gets its one default.
    const int32_t elements = record->elementCount > 0 ? record->elementCount : 1;
    for (int32_t i = 0; i < elements; ++i) {
      switch (type) {
        case kPrefInt8: As<int8_t>(variable)[i] = static_cast<int8_t>(record->intDefault); break;
        case kPrefInt32:
        case kPrefColour:
        case kPrefFitCriterion:
        case kPrefOptics:
        case kPrefGridType:
        case kPrefErrorEstimation:
        case kPrefInt32Array:
        case kPrefInt32ArrayFrom0:
        case kPrefIsodesmic:
        case kPrefIsodesmicArray:
        case kPrefKeyword:
        case kPrefKeywordArray:
        case kPrefColourArray: As<int32_t>(variable)[i] = record->intDefault; break;
        case kPrefInt64: As<int64_t>(variable)[i] = record->intDefault; break;
        case kPrefFloat: As<float>(variable)[i] = static_cast<float>(record->doubleDefault); break;
        case kPrefDouble:
        case kPrefDoubleArray: As<double>(variable)[i] = record->doubleDefault; break;
        case kPrefDoubleFlag:
        case kPrefDoubleFlagArray:
          As<double>(variable)[i] = record->doubleDefault;
          // The companion runs parallel to the values, one flag per element, and may be absent.
          if (companion != nullptr) As<bool>(companion)[i] = record->boolDefault;
          break;
        case kPrefDoubleFitMode:
        case kPrefDoubleFitModeArray:
          As<double>(variable)[i] = record->doubleDefault;
          if (companion != nullptr) As<uint8_t>(companion)[i] = record->boolDefault ? 1 : 0;
          break;
        case kPrefBool:
        case kPrefBoolArray: As<bool>(variable)[i] = record->boolDefault; break;
        case kPrefText:
        case kPrefTextArray: As<std::string>(variable)[i].clear(); break;
        case kPrefString: As<std::string>(variable)[i].clear(); break;
        case kPrefAnalysisKind: As<uint8_t>(variable)[i] = record->boolDefault ? 1 : 0; break;
        case kPrefFractions:
        case kPrefFractionsArray:
          for (int f = 0; f < 4; ++f) {
            // Each element owns four consecutive fractions, so element 1 fills indexes 4 to 7. The
            // second member comes from doubleDefault cut to an integer: 1 and 3.0 give {1, 3}.
            As<FRACTION>(variable)[4 * i + f] = FRACTION{record->intDefault, static_cast<int32_t>(record->doubleDefault)};
          }
          break;
        case kPrefTextList:
        case kPrefTextBuffer:
          // A zero first character empties the whole buffer; with size 0 nothing is written.
          if (record->size > 0) As<char>(variable)[0] = '\0';
          break;
        case kPrefTextBufferArray:
          if (i < record->size) As<char>(variable)[i] = '\0';
          break;
        case kPrefChar: As<char>(variable)[i] = static_cast<char>(record->intDefault); break;
        default: break;  // 1, 3, 13, 29, 35, 36, 38, 42, 47, 48 have no default
      }
    }
  }
  return count;
}

// Matching is exact and case-sensitive, and the first of duplicate names wins. The result points
// into the table itself; an unknown or empty name gives null.
PreferenceRecord* PreferenceRecordFind(PreferenceRecord* table, const std::string& name) {
  for (PreferenceRecord* record = table; record->name[0] != '\0'; ++record) {
    if (name == record->name) return record;
  }
  return nullptr;
}

OutputFileSpec OutputFileSpecMake(int32_t kind, int32_t type, int32_t produce2, bool produce, bool numberSeq,
                                  double r0, double r1, int32_t freq) {
  // Value-initialised, so members not assigned below start at zero.
  OutputFileSpec spec{};
  spec.KIND = kind;
  spec.TYPE = type;
  spec.PRODUCE2 = produce2;
  spec.PRODUCE = produce ? 1 : 0;
  spec.NUMBERSEQ = numberSeq ? 1 : 0;
  spec.R0 = r0;
  spec.R1 = r1;
  spec.FREQ = freq;
  return spec;
}

}  // namespace brunvel
