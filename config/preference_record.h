// One typed key of a key-and-value table (the preferences file, the fitting
// and the dc/dt control files), the auxiliary records some types hold, and
// the pass that gives every variable of a table its default.
#pragma once

#include <cstdint>
#include <string>

#include "core/data/records/data_transfer_control.h"

namespace brunvel {

// A real default that makes the defaults pass leave the variable alone.
inline constexpr double KEEP_VALUE = -8.76543e-35;

// A keyword of types 40 and 41.
struct KeywordEntry {
  int32_t code;
  char name[12];
};

// An output-file setting of a fit (type 35): the core's 48-byte output switch.
// KIND 0 report, 1 minimum file, 2 conc(r), 3 conc(t), 4 log files; TYPE for
// the report 0 rich text, 1 plain text, 2 other, else 0 GPerL, 1 MolPerL,
// 2 ScanUn, 99 other; PRODUCE2 for the report multiple fits, for the minimum
// file brief, for the log files the log level; R0, R1 and FREQ the radius
// range and frequency of conc(r).
using OutputFileSpec = OUTPUTSWITCHTYPE;
// An output switch with its unused bytes and padding zero.
OutputFileSpec OutputFileSpecMake(int32_t kind, int32_t type, int32_t produce2, bool produce, bool numberSeq,
                                  double r0, double r1, int32_t freq);

// One slot of an addendum block of a control file (type 42 holds two).
struct AddendumBlock {
  std::string name;
  int32_t code = 0;
  int32_t code2 = 0;
  int32_t values[5] = {0, 0, 0, 0, 0};
  std::string text;  // lines joined by line feeds
};

// Type codes of a record: how the value is held, written and read.
enum PreferenceType : int32_t {
  kPrefRetired = 1,
  kPrefInt8 = 2,
  kPrefInt16 = 3,
  kPrefInt32 = 4,
  kPrefInt64 = 5,
  kPrefColour = 6,
  kPrefBoolList = 7,
  kPrefDoubleList = 8,
  kPrefIntList = 9,
  kPrefIntListFrom0 = 10,
  kPrefFloat = 11,
  kPrefDouble = 12,
  kPrefFloatArray = 13,
  kPrefDoubleArray = 14,
  kPrefDoubleFlag = 15,
  kPrefDoubleFlagArray = 16,
  kPrefDoubleFitMode = 17,
  kPrefDoubleFitModeArray = 18,
  kPrefBool = 19,
  kPrefBoolArray = 20,
  kPrefFitCriterion = 21,
  kPrefOptics = 22,
  kPrefGridType = 23,
  kPrefErrorEstimation = 24,
  kPrefText = 25,
  kPrefTextArray = 26,
  kPrefInt32Array = 27,
  kPrefInt32ArrayFrom0 = 28,
  kPrefConcRatio = 29,
  kPrefAnalysisKind = 30,
  kPrefFractions = 31,
  kPrefFractionsArray = 32,
  kPrefIsodesmic = 33,
  kPrefIsodesmicArray = 34,
  kPrefOutputFile = 35,
  kPrefTypeError = 36,
  kPrefTextList = 37,
  kPrefComment = 38,
  kPrefChar = 39,
  kPrefKeyword = 40,
  kPrefKeywordArray = 41,
  kPrefAddendum = 42,
  kPrefTextBuffer = 43,
  kPrefTextBufferArray = 44,
  kPrefColourArray = 45,
  kPrefString = 46,
  kPrefDebugOutputFiles = 47,
  kPrefQuadrupleList = 48,
};

// How each type's variable is held:
//   2 int8_t, 3 int16_t, 4/6/21-24/33 int32_t, 5 int64_t, 11 float, 12 double,
//   13 float[], 14 double[], 19 bool, 20 bool[], 27/28/34/41/45 int32_t[],
//   25/46 std::string, 26 std::string[], 30 uint8_t, 39 char,
//   31 FRACTION[4], 32 FRACTION[4 x n], 35 OutputFileSpec, 42 AddendumBlock[2],
//   37/43/44 char[size], 47 DebugOutputFile[];
//   7/8/9/10: int32_t count, companion bool[] / double[] / int32_t[];
//   15/16: double (array) with companion bool[]; 17/18: double (array) with companion uint8_t[];
//   29: int32_t with companion int32_t; 40: int32_t with companion KeywordEntry[size].
struct PreferenceRecord {
  char name[25];  // a key of an array ends in "()", "(,)" or "(,,)"; empty ends a table
  int32_t typeCode;
  void* variable;
  void* companion;
  int32_t extentMiddle;  // middle extent of a three-dimensional array
  int32_t extentLast;    // last extent of a two- or three-dimensional array
  int32_t elementCount;  // 0 scalar, n elements, -1 read but never written
  int32_t intDefault;
  double doubleDefault;
  bool boolDefault;
  bool subscriptRequired;
  bool notWritten;
  int32_t size;  // 25/26: longest text kept; 37/43/44: buffer bytes; 40/41: keyword entries
  int32_t sinceVersion;
  char description[100];
  // Elements the storage holds (the array, or the companion of a counted
  // list); 0 means elementCount. Every store of the reader stays inside it.
  int32_t capacity;
};

// Fills a record; a null description gives an empty one. Names are cut at 24
// characters, descriptions at 99.
void PreferenceRecordInit(PreferenceRecord& record, const char* name, int32_t typeCode, void* variable,
                          void* companion, int32_t extentMiddle, int32_t extentLast, int32_t elementCount,
                          int32_t intDefault, double doubleDefault, bool boolDefault, bool subscriptRequired,
                          bool notWritten, int32_t size, int32_t sinceVersion, const char* description,
                          int32_t capacity = 0);

// The elements a record's storage holds (arrays and counted lists).
int32_t PreferenceCapacity(const PreferenceRecord& record);

// Sets every variable of the table to its default; returns the number of
// records before the empty one.
int32_t PreferenceDefaultsSet(PreferenceRecord* table);

// The record whose name equals the text exactly, or null.
PreferenceRecord* PreferenceRecordFind(PreferenceRecord* table, const std::string& name);

}  // namespace brunvel
